// The resistor's temperature pass: model defaults, the resistance from the
// geometry when none is given, and the conductances with the model's
// temperature coefficients.
#include "devices/elementary/res/res_defs.h"

#include "circuit/frontend_interface.h"

#include <cstdio>

void RESinstanceTemperature(const CircuitRecord* circuit, const char* name, int tempGiven, int dtempGiven,
                            double* temp, double* dtemp)
{
    if (tempGiven) {
        if (dtempGiven)
            std::fprintf(stdout, "%s: Instance temperature specified, dtemp ignored\n", name);
        *dtemp = 0;
        return;
    }
    *temp = circuit->temp;
    if (!dtempGiven)
        *dtemp = 0;
}

namespace {

void RESmodelDefaults(ResistorModel* model, const CircuitRecord* circuit)
{
    if (!(model->given & RES_MODEL_TNOM_GIVEN))
        model->tnom = circuit->tnom;
    if (!(model->given & RES_MODEL_TC1_GIVEN))
        model->tc1 = 0;
    if (!(model->given & RES_MODEL_TC2_GIVEN))
        model->tc2 = 0;
    if (!(model->given & RES_MODEL_RSH_GIVEN))
        model->rsh = 0;
    if (!(model->given & RES_MODEL_DEFW_GIVEN))
        model->defw = 1e-5;
    if (!(model->given & RES_MODEL_NARROW_GIVEN))
        model->narrow = 0;
    if (!(model->given & RES_MODEL_SHORT_GIVEN))
        model->shortening = 0;
    if (!(model->given & RES_MODEL_KF_GIVEN))
        model->kf = 0;
    if (!(model->given & RES_MODEL_AF_GIVEN))
        model->af = 1;
}

void RESinstanceDefaults(ResistorInstance* here, const ResistorModel* model)
{
    if (!(here->given & RES_WIDTH_GIVEN))
        here->width = model->defw;
    if (!(here->given & RES_LENGTH_GIVEN))
        here->length = 0;
    if (!(here->given & RES_SCALE_GIVEN))
        here->scale = 1;
    if (!(here->given & RES_M_GIVEN))
        here->m = 1;
    if (!(here->given & RES_NOISY_GIVEN))
        here->noisy = 1;
}

void RESwarnDefaultResistance(const ResistorInstance* here)
{
    if (!activeFrontEnd || !activeFrontEnd->reportError)
        return;
    const char* names[] = { here->header.instanceName };
    activeFrontEnd->reportError(ERR_WARNING, "%s: resistance = 0 ohm, set to 1000 ohm", names);
}

} // namespace

ErrorCode REStemp(ModelHeader* head, CircuitRecord* circuit)
{
    for (ModelHeader* header = head; header; header = header->nextModel) {
        auto* model = reinterpret_cast<ResistorModel*>(header);
        RESmodelDefaults(model, circuit);
        for (InstanceHeader* instance = header->instances; instance; instance = instance->nextInstance) {
            if (instance->owner != processOwnerId)
                continue;
            auto* here = reinterpret_cast<ResistorInstance*>(instance);
            RESinstanceTemperature(circuit, instance->instanceName, here->given & RES_TEMP_GIVEN,
                                   here->given & RES_DTEMP_GIVEN, &here->temp, &here->dtemp);
            RESinstanceDefaults(here, model);

            if (!(here->given & RES_RESISTANCE_GIVEN)) {
                if ((model->given & RES_MODEL_RSH_GIVEN) && model->rsh != 0 && here->length != 0) {
                    here->resistance =
                        model->rsh * (here->length - model->shortening) / (here->width - model->narrow);
                } else {
                    RESwarnDefaultResistance(here);
                    here->resistance = 1000;
                }
            }

            double factor = RESpolynomialFactor(model->tc1, model->tc2, here->temp + here->dtemp - model->tnom);
            here->conductance = 1.0 / (here->resistance * factor * here->scale);
            if (here->given & RES_AC_GIVEN) {
                here->acConductance = 1.0 / (here->acResistance * factor * here->scale);
            } else {
                here->acConductance = here->conductance;
                here->acResistance = here->resistance;
            }
        }
    }
    return ERR_OK;
}
