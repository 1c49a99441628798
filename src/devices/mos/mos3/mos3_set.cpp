// Setting the level-3 and level-9 MOSFETs' parameters: the rows of their
// tables (mos3_param.cpp), and the initial-condition vector, the
// sensitivity requests, the channel type and the rows a card may not set,
// here.
#include "devices/mos/mos3/mos3_defs.h"

ErrorCode MOS3setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<Mos3Instance*>(instance);
    ErrorCode done = DEVsetParam(MOS3instanceTable, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case MOS3_IC: {
        // vds, then vgs, then vbs; one to three values.
        const int n = value->v.numValue;
        if (n < 1 || n > 3)
            return ERR_NO_PARAM;
        const double* v = value->v.vec.rVec;
        if (n >= 3) {
            here->icvbs = v[2];
            DEVmarkGiven(here->given, MOS3_ICVBS_GIVEN);
        }
        if (n >= 2) {
            here->icvgs = v[1];
            DEVmarkGiven(here->given, MOS3_ICVGS_GIVEN);
        }
        here->icvds = v[0];
        DEVmarkGiven(here->given, MOS3_ICVDS_GIVEN);
        return ERR_OK;
    }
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
        if (value->iValue) {
            model->channelType = id == MOS3_MOD_NMOS ? 1 : -1;
            DEVmarkGiven(model->given, MOS3_TYPE_GIVEN);
        }
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
