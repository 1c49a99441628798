// The resistor's temperature pass: model defaults, the resistance from the
// geometry when none is given, and the conductances with the model's
// temperature coefficients.
#include "devices/elementary/res/res_defs.h"

#include "circuit/frontend_interface.h"
#include "devices/common/dev_size.h"
#include "devices/common/dev_visit.h"

namespace {

// The defaults of the tables' columns, the circuit's tnom and the model's
// default width.
void RESmodelDefaults(ResistorModel* model, const CircuitRecord* circuit)
{
    if (!DEVgiven(model->given, RES_MODEL_TNOM_GIVEN))
        model->tnom = circuit->tnom;
    DEVapplyDefaults(RESmodelTable, model);
}

// The width falls back on the model's defw, so RESmodelDefaults must have run on the model first.
void RESinstanceDefaults(ResistorInstance* here, const ResistorModel* model)
{
    if (!DEVgiven(here->given, RES_WIDTH_GIVEN))
        here->width = model->defw;
    DEVapplyDefaults(RESinstanceTable, here);
}

void RESwarnDefaultResistance(const ResistorInstance* here)
{
    // Without a front end or its callback, the default resistance is applied silently.
    if (!activeFrontEnd || !activeFrontEnd->reportError)
        return;
    const char* names[] = { here->header.instanceName };
    activeFrontEnd->reportError(ERR_WARNING, "%s: resistance = 0 ohm, set to 1000 ohm", names);
}

} // namespace

// Each model's defaults come before its instances, which read defw, tnom and the coefficients from
// it. A refused size returns its error before that instance's resistance and conductances are
// computed.
ErrorCode REStemp(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitModels<ResistorModel>(head, [&](ResistorModel* model) {
        RESmodelDefaults(model, circuit);
        return DEVvisitOwnedOf<ResistorModel, ResistorInstance>(
            model, [&](ResistorModel*, ResistorInstance* here) -> ErrorCode {
                ELTinstanceTemperature(circuit, here->header.instanceName, DEVgiven(here->given, RES_TEMP_GIVEN),
                    DEVgiven(here->given, RES_DTEMP_GIVEN), &here->temp, &here->dtemp);
                RESinstanceDefaults(here, model);
                if (ErrorCode error = DEVrefuseNegativeSizes(here->header.instanceName,
                        { DEVwidth(here->width), DEVlength(here->length), DEVmultiplier(here->m) }))
                    return error;

                // The computed value is not marked as given, so the next temperature pass derives
                // it again from the geometry.
                if (!DEVgiven(here->given, RES_RESISTANCE_GIVEN)) {
                    if (DEVgiven(model->given, RES_MODEL_RSH_GIVEN) && model->rsh != 0 && here->length != 0) {
                        // With rsh 100, length 10u, width 2u and no shortening or narrowing: 100 *
                        // 10u / 2u = 500 ohm.
                        here->resistance
                            = model->rsh * (here->length - model->shortening) / (here->width - model->narrow);
                    } else {
                        RESwarnDefaultResistance(here);
                        here->resistance = 1000;
                    }
                }

                double factor = ELTpolynomialFactor(model->tc1, model->tc2, here->temp + here->dtemp - model->tnom);
                // Factor and scale multiply the resistance: 1000 ohm, factor 1.1 and scale 2 give
                // 1/2200 siemens. The multiplier m is not included here.
                here->conductance = 1.0 / (here->resistance * factor * here->scale);
                here->loadConductance = RESloadConductance(here, here->conductance);
                // The load row holds copies of the conductances taken at setup, so new values must
                // be carried over to it.
                RESrefreshLoadRow(here);
                if (DEVgiven(here->given, RES_AC_GIVEN)) {
                    // A separate AC resistance gets the same factor and scale as the DC one.
                    here->acConductance = 1.0 / (here->acResistance * factor * here->scale);
                } else {
                    // This conductance already contains factor and scale, while the resistance
                    // copied below is the unscaled one.
                    here->acConductance = here->conductance;
                    here->acResistance = here->resistance;
                }
                return ERR_OK;
            });
    });
}
