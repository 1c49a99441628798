// Setting the level-2 MOSFET's parameters: the rows of its tables
// (mos2_param.cpp), and the initial-condition vector, the sensitivity
// requests and the channel type, set here.
#include "devices/mos/mos2/mos2_defs.h"

#include "devices/mos/common/mos_set.h"

ErrorCode MOS2setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<Mos2Instance*>(instance);
    ErrorCode done = DEVsetParam(MOS2instanceTable, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case MOS2_IC:
        return MOSsetInitialConditions(value,
            { &here->icvds, &here->icvgs, &here->icvbs, MOS2_ICVDS_GIVEN, MOS2_ICVGS_GIVEN, MOS2_ICVBS_GIVEN },
            here->given);
    case MOS2_L_SENS:
    case MOS2_W_SENS:
        if (value->iValue) {
            DEVmarkGiven(here->given, id == MOS2_L_SENS ? MOS2_SENS_L : MOS2_SENS_W);
            here->senParmNo = 1;
        }
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode MOS2setModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<Mos2Model*>(header);
    ErrorCode done = DEVsetParam(MOS2modelTable, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case MOS2_MOD_NMOS:
    case MOS2_MOD_PMOS:
        MOSsetChannelType(id == MOS2_MOD_NMOS, value, &model->channelType, model->given, MOS2_TYPE_GIVEN);
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
