// Setting the level-6 MOSFET's parameters: the rows of its tables
// (mos6_param.cpp), and the initial-condition vector, the sensitivity
// requests and the channel type, set here.
#include "devices/mos/mos6/mos6_defs.h"

ErrorCode MOS6setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<Mos6Instance*>(instance);
    ErrorCode done = DEVsetParam(MOS6instanceTable, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case MOS6_IC: {
        // vds, then vgs, then vbs; one to three values.
        const int n = value->v.numValue;
        if (n < 1 || n > 3)
            return ERR_NO_PARAM;
        const double* v = value->v.vec.rVec;
        if (n >= 3) {
            here->icvbs = v[2];
            DEVmarkGiven(here->given, MOS6_ICVBS_GIVEN);
        }
        if (n >= 2) {
            here->icvgs = v[1];
            DEVmarkGiven(here->given, MOS6_ICVGS_GIVEN);
        }
        here->icvds = v[0];
        DEVmarkGiven(here->given, MOS6_ICVDS_GIVEN);
        return ERR_OK;
    }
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
        if (value->iValue) {
            model->type = id == MOS6_MOD_NMOS ? 1 : -1;
            DEVmarkGiven(model->given, MOS6_TYPE_GIVEN);
        }
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
