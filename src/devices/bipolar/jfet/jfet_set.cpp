// Setting the JFET's instance and model parameters: the rows of its tables
// (jfet_param.cpp), and the initial-condition vector and the njf and pjf
// flags, set here.
#include "devices/bipolar/jfet/jfet_defs.h"

ErrorCode JFETsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<JfetInstance*>(instance);
    ErrorCode done = DEVsetParam(JFETinstanceTable, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case JFET_IC: // ic=vds[,vgs]
        return FETsetInitialVector(value, &here->icVDS, &here->icVGS, here->given, JFET_ICVDS_GIVEN, JFET_ICVGS_GIVEN);
    default: return ERR_NO_PARAM;
    }
}

ErrorCode JFETsetModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<JfetModel*>(header);
    ErrorCode done = DEVsetParam(JFETmodelTable, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    // A zero flag leaves the type as it was.
    case JFET_MOD_NJF:
        if (value->iValue)
            model->channelType = 1;
        return ERR_OK;
    case JFET_MOD_PJF:
        if (value->iValue)
            model->channelType = -1;
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
