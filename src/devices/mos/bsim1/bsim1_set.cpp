// Setting BSIM1's parameters: the rows of its tables (bsim1_param.cpp),
// and the initial-condition vector, the partition flag and the channel
// type here; the initial conditions from a solution.
#include "devices/mos/bsim1/bsim1_defs.h"

#include "devices/common/dev_visit.h"

namespace {

constexpr BsimIcBits B1icBits { B1_ICVDS_GIVEN, B1_ICVGS_GIVEN, B1_ICVBS_GIVEN };

} // namespace

ErrorCode B1setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<Bsim1Instance*>(instance);
    ErrorCode done = DEVsetParam(B1instanceTable, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id == B1_IC)
        return BSIMsetIc(value, here, here->given, B1icBits);
    return ERR_NO_PARAM;
}

ErrorCode B1setModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<Bsim1Model*>(header);
    ErrorCode done = DEVsetParam(B1modelTable, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case B1_MOD_XPART:
        model->xpart = value->iValue != 0;
        DEVmarkGiven(model->given, B1_MOD_XPART - 101);
        return ERR_OK;
    case B1_MOD_NMOS:
    case B1_MOD_PMOS:
        if (value->iValue) {
            model->channelType = id == B1_MOD_NMOS ? 1 : -1;
            DEVmarkGiven(model->given, B1_TYPE_GIVEN);
        }
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode B1initialCond(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<Bsim1Model, Bsim1Instance>(head, [circuit](Bsim1Model*, Bsim1Instance* here) {
        BSIMinitialCond(circuit->rhs, here, here->given, B1icBits);
    });
}
