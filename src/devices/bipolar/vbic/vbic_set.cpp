// Setting the VBIC transistor's instance and model parameters: the rows of
// its tables (vbic_param.cpp), and here the initial-condition vector, the
// temperature, the npn and pnp flags and the floors of the resistances.
#include "devices/bipolar/vbic/vbic_defs.h"

#include <algorithm>

ErrorCode VBICsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<VbicInstance*>(instance);
    ErrorCode done = DEVsetParam(VBICinstanceTable, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case VBIC_IC: {
        // ic=vbe[,vce]; any other count changes nothing.
        const int n = value->v.numValue;
        if (n != 1 && n != 2)
            return ERR_NO_PARAM;
        if (n == 2) {
            here->icvce = value->v.vec.rVec[1];
            DEVmarkGiven(here->given, VBIC_IC_VCE);
        }
        here->icvbe = value->v.vec.rVec[0];
        DEVmarkGiven(here->given, VBIC_IC_VBE);
        return ERR_OK;
    }
    case VBIC_TEMP:
        // The set temperature stays apart from the one every temperature
        // pass computes from it; temp asks it back before the first pass.
        here->setTemp = value->rValue + PHYS_KELVIN_OFFSET;
        here->temp = here->setTemp;
        DEVmarkGiven(here->given, VBIC_TEMP);
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode VBICsetModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<VbicModel*>(header);
    ErrorCode done = DEVsetParam(VBICmodelTable, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    // A zero flag leaves the type as it was; no given flag is kept.
    case VBIC_MOD_NPN:
        if (value->iValue)
            model->type = 1;
        return ERR_OK;
    case VBIC_MOD_PNP:
        if (value->iValue)
            model->type = -1;
        return ERR_OK;
    case VBIC_MOD_RCX:
    case VBIC_MOD_RCI:
    case VBIC_MOD_RBX:
    case VBIC_MOD_RBI:
    case VBIC_MOD_RE:
    case VBIC_MOD_RS:
    case VBIC_MOD_RBP: {
        // A value below the floor stores the floor (so rbx=0 makes the
        // extrinsic base node); the parameter is given either way.
        const double floor = id == VBIC_MOD_RE ? 0.01 : 0.1;
        model->par[VBICvectorIndex(id)] = std::max(value->rValue, floor);
        DEVmarkGiven(model->given, VBICmodelGiven(id));
        return ERR_OK;
    }
    default: return ERR_NO_PARAM;
    }
}
