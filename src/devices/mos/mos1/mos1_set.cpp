// Setting the level-1 MOSFET's parameters: the rows of its tables
// (mos1_param.cpp), and the initial-condition vector, the sensitivity
// requests and the channel type, set here.
#include "devices/mos/mos1/mos1_defs.h"

#include "devices/mos/common/mos_set.h"

ErrorCode MOS1setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<Mos1Instance*>(instance);
    ErrorCode done = DEVsetParam(MOS1instanceTable, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case MOS1_IC:
        return MOSsetInitialConditions(value,
            { &here->icvds, &here->icvgs, &here->icvbs, MOS1_ICVDS_GIVEN, MOS1_ICVGS_GIVEN, MOS1_ICVBS_GIVEN },
            here->given);
    case MOS1_L_SENS:
    case MOS1_W_SENS:
        if (value->iValue) {
            here->sensRequests |= id == MOS1_L_SENS ? 0x1 : 0x2;
            here->sensMarked = 1;
        }
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode MOS1setModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<Mos1Model*>(header);
    ErrorCode done = DEVsetParam(MOS1modelTable, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case MOS1_MOD_NMOS:
    case MOS1_MOD_PMOS:
        MOSsetChannelType(id == MOS1_MOD_NMOS, value, &model->channelType, model->given, MOS1_TYPE_GIVEN);
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
