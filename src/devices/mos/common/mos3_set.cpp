// Setting the level-3 and level-9 MOSFETs' parameters: the rows of their
// tables (mos3_param.cpp), and the initial-condition vector, the
// sensitivity requests, the channel type and the rows a card may not set,
// here.
#include "devices/mos/common/mos3_defs.h"

#include "devices/mos/common/mos_set.h"

ErrorCode MOS3setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<Mos3Instance*>(instance);
    ErrorCode done = DEVsetParam(MOS3instanceTable, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case MOS3_IC:
        return MOSsetInitialConditions(value,
            { &here->icvds, &here->icvgs, &here->icvbs, MOS3_ICVDS_GIVEN, MOS3_ICVGS_GIVEN, MOS3_ICVBS_GIVEN },
            here->given);
    case MOS3_L_SENS:
    case MOS3_W_SENS:
        if (value->iValue) {
            here->sensFlags |= id == MOS3_L_SENS ? MOS3_SENS_L : MOS3_SENS_W;
            here->senParmNo = 1;
        }
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

// xd, alpha and input_delta are derived or asked only: setting them gives
// 7, as an unknown id does.
ErrorCode MOS9setModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<Mos3Model*>(header);
    ErrorCode done = DEVsetParam(MOS3modelTable, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case MOS3_MOD_NMOS:
    case MOS3_MOD_PMOS:
        MOSsetChannelType(id == MOS3_MOD_NMOS, value, &model->channelType, model->given, MOS3_TYPE_GIVEN);
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
