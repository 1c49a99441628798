// The VBIC transistor's temperature pass: the model's tnom and the
// temperature exponents that default to xrb and xrc, and for every instance
// its temperature, its parameter vector mapped there (VBICtempMapping; the
// model equations read it as it stands) and the critical voltage of the
// junction limiting.
#include "devices/bipolar/vbic/vbic_defs.h"

#include "devices/common/dev_junction.h"
#include "devices/common/dev_size.h"
#include "devices/common/dev_visit.h"

namespace {

bool VBICgiven(const VbicModel* model, int id)
{
    return DEVgiven(model->given, VBICmodelGiven(id));
}

void VBICmodelTemperature(VbicModel* model, const CircuitRecord* circuit)
{
    if (!VBICgiven(model, VBIC_MOD_TNOM))
        model->par[VP_TNOM] = circuit->tnom - PHYS_KELVIN_OFFSET;
    if (VBICgiven(model, VBIC_MOD_XRB)) {
        if (!VBICgiven(model, VBIC_MOD_XRBI))
            model->par[VP_XRBI] = model->xrb;
        if (!VBICgiven(model, VBIC_MOD_XRBX))
            model->par[VP_XRBX] = model->xrb;
    }
    if (VBICgiven(model, VBIC_MOD_XRC)) {
        if (!VBICgiven(model, VBIC_MOD_XRCI))
            model->par[VP_XRCI] = model->xrc;
        if (!VBICgiven(model, VBIC_MOD_XRCX))
            model->par[VP_XRCX] = model->xrc;
    }
}

void VBICinstanceTemperature(const VbicModel* model, VbicInstance* here, const CircuitRecord* circuit)
{
    // The set temperature stays as given, so every pass agrees.
    here->temp = DEVgiven(here->given, VBIC_TEMP) ? here->setTemp : circuit->temp;
    if (DEVgiven(here->given, VBIC_DTEMP))
        here->temp += here->dtemp;
    VBICtempMapping(model->par, here->temp - PHYS_KELVIN_OFFSET, here->tPar);
    // The limiting's corner takes the unmapped is at the instance's own
    // temperature (without the model's dtemp).
    here->tVcrit = DEVcriticalVoltage(DEVthermalVoltage(here->temp), model->par[VP_IS], here->area * here->m);
}

} // namespace

ErrorCode VBICtemp(ModelHeader* head, CircuitRecord* circuit)
{
    DEVvisitModels<VbicModel>(head, [&](VbicModel* model) { VBICmodelTemperature(model, circuit); });
    return DEVvisitOwned<const VbicModel, VbicInstance>(
        head, [&](const VbicModel* model, VbicInstance* here) -> ErrorCode {
            if (ErrorCode error = DEVrefuseNegativeSizes(here, { DEVmultiplier(here->m) }))
                return error;
            VBICinstanceTemperature(model, here, circuit);
            return ERR_OK;
        });
}
