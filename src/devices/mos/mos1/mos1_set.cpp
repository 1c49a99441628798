// Setting the level-1 MOSFET's parameters: the rows of its tables
// (mos1_param.cpp), and the initial-condition vector, the sensitivity
// requests and the channel type, set here.
#include "devices/mos/mos1/mos1_defs.h"

ErrorCode MOS1setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<Mos1Instance*>(instance);
    ErrorCode done = DEVsetParam(MOS1instanceTable, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case MOS1_IC: {
        // vds, then vgs, then vbs; one to three values.
        const int n = value->v.numValue;
        if (n < 1 || n > 3)
            return ERR_NO_PARAM;
        const double* v = value->v.vec.rVec;
        if (n >= 3) {
            here->icvbs = v[2];
            DEVmarkGiven(here->given, MOS1_ICVBS_GIVEN);
        }
        if (n >= 2) {
            here->icvgs = v[1];
            DEVmarkGiven(here->given, MOS1_ICVGS_GIVEN);
        }
        here->icvds = v[0];
        DEVmarkGiven(here->given, MOS1_ICVDS_GIVEN);
        return ERR_OK;
    }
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
        if (value->iValue) {
            model->channelType = id == MOS1_MOD_NMOS ? 1 : -1;
            DEVmarkGiven(model->given, MOS1_TYPE_GIVEN);
        }
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
