// Setting the MESA kind's instance and model parameters: the rows of its
// tables (mesa_param.cpp), and here the barrier heights (eV in, joule
// kept), the temperatures given in Celsius (kelvin kept), the level and the
// type flags.
#include "devices/bipolar/mesa/mesa_defs.h"

#include "circuit/util/constants.h"

#include <cstdio>

ErrorCode MESAsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    // Every instance row has its place in the table.
    return DEVsetParam(MESAinstanceTable, reinterpret_cast<MesaInstance*>(instance), id, value);
}

namespace {

void MESAstore(MesaModel* model, double MesaModel::*field, int given, double value)
{
    model->*field = value;
    DEVmarkGiven(model->given, given);
}

} // namespace

ErrorCode MESAsetModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<MesaModel*>(header);
    ErrorCode done = DEVsetParam(MESAmodelTable, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    const double x = value->rValue;
    switch (id) {
    case MESA_MOD_PHIB: MESAstore(model, &MesaModel::phib, MESA_PHIB_GIVEN, x * PHYS_CHARGE); return ERR_OK;
    case MESA_MOD_TPHIB: MESAstore(model, &MesaModel::tphib, MESA_TPHIB_GIVEN, x * PHYS_CHARGE); return ERR_OK;
    case MESA_MOD_TLAMBDA:
        MESAstore(model, &MesaModel::tlambda, MESA_TLAMBDA_GIVEN, x + PHYS_KELVIN_OFFSET);
        return ERR_OK;
    case MESA_MOD_TETA0: MESAstore(model, &MesaModel::teta0, MESA_TETA0_GIVEN, x + PHYS_KELVIN_OFFSET); return ERR_OK;
    case MESA_MOD_TETA1: MESAstore(model, &MesaModel::teta1, MESA_TETA1_GIVEN, x + PHYS_KELVIN_OFFSET); return ERR_OK;
    case MESA_MOD_TMU: MESAstore(model, &MesaModel::tmu, MESA_TMU_GIVEN, x + PHYS_KELVIN_OFFSET); return ERR_OK;
    case MESA_MOD_TF: MESAstore(model, &MesaModel::tf, MESA_TF_GIVEN, x + PHYS_KELVIN_OFFSET); return ERR_OK;
    // Only levels 2, 3 and 4 have a channel: any other value is refused
    // and leaves the level as it was.
    case MESA_MOD_LEVEL:
        if (x != 2.0 && x != 3.0 && x != 4.0)
            return ERR_BAD_VALUE;
        MESAstore(model, &MesaModel::level, MESA_LEVEL_GIVEN, x);
        return ERR_OK;
    // A zero flag changes nothing.
    case MESA_MOD_NMF:
        if (value->iValue)
            model->channelType = 1;
        return ERR_OK;
    case MESA_MOD_PMF:
        if (value->iValue) {
            std::fputs("Only nmf model type supported, set to nmf\n", stderr);
            model->channelType = 1;
        }
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
