// Setting the level-2 MOSFET's parameters: the rows of its tables
// (mos2_param.cpp), and the initial-condition vector, the sensitivity
// requests and the channel type, set here.
#include "devices/mos/mos2/mos2_defs.h"

ErrorCode MOS2setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<Mos2Instance*>(instance);
    ErrorCode done = DEVsetParam(MOS2instanceTable, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case MOS2_IC: {
        // vds, then vgs, then vbs; one to three values.
        const int n = value->v.numValue;
        if (n < 1 || n > 3)
            return ERR_NO_PARAM;
        const double* v = value->v.vec.rVec;
        if (n >= 3) {
            here->icvbs = v[2];
            DEVmarkGiven(here->given, MOS2_ICVBS_GIVEN);
        }
        if (n >= 2) {
            here->icvgs = v[1];
            DEVmarkGiven(here->given, MOS2_ICVGS_GIVEN);
        }
        here->icvds = v[0];
        DEVmarkGiven(here->given, MOS2_ICVDS_GIVEN);
        return ERR_OK;
    }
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
        if (value->iValue) {
            model->channelType = id == MOS2_MOD_NMOS ? 1 : -1;
            DEVmarkGiven(model->given, MOS2_TYPE_GIVEN);
        }
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
