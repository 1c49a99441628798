// Setting the level-2 JFET's instance and model parameters: the rows of
// its tables (jfet2_param.cpp), and the initial-condition vector and the
// njf and pjf flags, set here.
#include "devices/bipolar/jfet2/jfet2_defs.h"

ErrorCode JFET2setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<Jfet2Instance*>(instance);
    ErrorCode done = DEVsetParam(JFET2instanceTable, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id == JFET2_IC) // ic=vds[,vgs]
        return FETsetInitialVector(
            value, &here->icVDS, &here->icVGS, here->given, JFET2_ICVDS_GIVEN, JFET2_ICVGS_GIVEN);
    return ERR_NO_PARAM;
}

ErrorCode JFET2setModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<Jfet2Model*>(header);
    ErrorCode done = DEVsetParam(JFET2modelTable, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    // A zero flag leaves the type as it was.
    case JFET2_MOD_NJF:
        if (value->iValue)
            model->channelType = 1;
        return ERR_OK;
    case JFET2_MOD_PJF:
        if (value->iValue)
            model->channelType = -1;
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
