// Setting BSIM2's parameters (bsim2_param.cpp and the shared rules of
// bsim_params.h), and the initial conditions from a solution.
#include "devices/mos/bsim2/bsim2_defs.h"

#include "devices/mos/common/bsim_params.h"

namespace {

constexpr BsimIcBits B2icBits { B2_ICVDS_GIVEN, B2_ICVGS_GIVEN, B2_ICVBS_GIVEN };
constexpr BsimModelBits B2modelBits { B2_MOD_XPART, B2_MOD_XPART - 101, B2_MOD_NMOS, B2_MOD_PMOS, B2_TYPE_GIVEN };

} // namespace

ErrorCode B2setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    return BSIMsetParam(B2instanceTable, B2icBits, id, value, instance);
}

ErrorCode B2setModelParam(int id, ParamValue* value, ModelHeader* header)
{
    return BSIMsetModelParam(B2modelTable, B2modelBits, id, value, header);
}

ErrorCode B2initialCond(ModelHeader* head, CircuitRecord* circuit)
{
    return BSIMinitialConditions<Bsim2Model, Bsim2Instance>(head, circuit, B2icBits);
}
