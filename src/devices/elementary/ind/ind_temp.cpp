// The temperature passes of the inductor and of the mutual inductance.
// Both start again from their base values at every pass, so repeated runs
// and temperature sweeps give the same values at the same temperature.
#include "devices/elementary/ind/ind_defs.h"

#include "devices/elementary/res/res_defs.h"

#include <cmath>

ErrorCode INDtemp(ModelHeader* head, CircuitRecord* circuit)
{
    for (ModelHeader* header = head; header; header = header->nextModel) {
        auto* model = reinterpret_cast<InductorModel*>(header);
        for (InstanceHeader* instance = header->instances; instance; instance = instance->nextInstance) {
            if (instance->owner != processOwnerId)
                continue;
            auto* here = reinterpret_cast<InductorInstance*>(instance);
            RESinstanceTemperature(circuit, instance->instanceName, here->given & IND_TEMP_GIVEN,
                                   here->given & IND_DTEMP_GIVEN, &here->temp, &here->dtemp);
            if (!(here->given & IND_SCALE_GIVEN))
                here->scale = 1;
            if (!(here->given & IND_M_GIVEN))
                here->m = 1;
            if (!(here->given & IND_NT_GIVEN))
                here->nt = 0;

            double base;
            if (here->given & IND_IND_GIVEN)
                base = here->inductance;
            else if (here->given & IND_NT_GIVEN)
                base = here->nt * here->nt * model->specInd;
            else
                base = model->ind;
            double factor = RESpolynomialFactor(model->tc1, model->tc2, here->temp + here->dtemp - model->tnom);
            here->effectiveInductance = factor * base * here->scale / here->m;
        }
    }
    return ERR_OK;
}

// Runs after INDtemp: the device list puts the inductor kind before the
// mutual kind, and the temperature pass visits the kinds in list order.
ErrorCode MUTtemp(ModelHeader* head, CircuitRecord*)
{
    for (ModelHeader* model = head; model; model = model->nextModel) {
        for (InstanceHeader* instance = model->instances; instance; instance = instance->nextInstance) {
            if (instance->owner != processOwnerId)
                continue;
            auto* here = reinterpret_cast<MutualInstance*>(instance);
            if (!here->ind1 || !here->ind2) {
                here->factor = 0;
                continue;
            }
            here->factor =
                here->k * std::sqrt(here->ind1->effectiveInductance * here->ind2->effectiveInductance);
        }
    }
    return ERR_OK;
}
