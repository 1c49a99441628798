// Setting the level-6 MOSFET's parameters: the rows of its tables
// (mos6_param.cpp), and the initial-condition vector, the sensitivity
// requests and the channel type, set here.
#include "devices/mos/mos6/mos6_defs.h"

#include "devices/mos/common/mos_set.h"

ErrorCode MOS6setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<Mos6Instance*>(instance);
    ErrorCode done = DEVsetParam(MOS6instanceTable, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case MOS6_IC:
        return MOSsetInitialConditions(value,
            { &here->icvds, &here->icvgs, &here->icvbs, MOS6_ICVDS_GIVEN, MOS6_ICVGS_GIVEN, MOS6_ICVBS_GIVEN },
            here->given);
    case MOS6_L_SENS:
    case MOS6_W_SENS:
        // A false value changes nothing.
        if (value->iValue) {
            here->sensFlags |= id == MOS6_L_SENS ? MOS6_SENS_L : MOS6_SENS_W;
            here->senParmNo = 1;
        }
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode MOS6setModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<Mos6Model*>(header);
    ErrorCode done = DEVsetParam(MOS6modelTable, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case MOS6_MOD_NMOS:
    case MOS6_MOD_PMOS:
        MOSsetChannelType(id == MOS6_MOD_NMOS, value, &model->channelType, model->given, MOS6_TYPE_GIVEN);
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
