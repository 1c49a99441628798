// Setting BSIM1's parameters (bsim1_param.cpp and the shared rules of
// bsim_params.h), and the initial conditions from a solution.
#include "devices/mos/bsim1/bsim1_defs.h"

#include "devices/mos/common/bsim_params.h"

namespace {

constexpr BsimIcBits B1icBits { B1_ICVDS_GIVEN, B1_ICVGS_GIVEN, B1_ICVBS_GIVEN };
constexpr BsimModelBits B1modelBits { B1_MOD_XPART, B1_MOD_XPART - 101, B1_MOD_NMOS, B1_MOD_PMOS, B1_TYPE_GIVEN };

} // namespace

ErrorCode B1setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    return BSIMsetParam(B1instanceTable, B1icBits, id, value, instance);
}

ErrorCode B1setModelParam(int id, ParamValue* value, ModelHeader* header)
{
    return BSIMsetModelParam(B1modelTable, B1modelBits, id, value, header);
}

ErrorCode B1initialCond(ModelHeader* head, CircuitRecord* circuit)
{
    return BSIMinitialConditions<Bsim1Model, Bsim1Instance>(head, circuit, B1icBits);
}
