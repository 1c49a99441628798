// The temperature passes of the inductor and of the mutual inductance.
// Both start again from their base values at every pass, so repeated runs
// and temperature sweeps give the same values at the same temperature.
#include "devices/elementary/ind/ind_defs.h"

#include "devices/common/dev_size.h"
#include "devices/common/dev_visit.h"
#include "devices/elementary/common/elt_temp.h"

#include <cmath>

// The instance defaults of the table come here, at every pass.
ErrorCode INDtemp(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<InductorModel, InductorInstance>(
        head, [&](InductorModel* model, InductorInstance* here) -> ErrorCode {
            ELTinstanceTemperature(circuit, here->header.instanceName, DEVgiven(here->given, IND_TEMP_GIVEN),
                DEVgiven(here->given, IND_DTEMP_GIVEN), &here->temp, &here->dtemp);
            DEVapplyDefaults(INDinstanceTable, here);
            if (ErrorCode error = DEVrefuseNegativeSizes(here->header.instanceName, { DEVmultiplier(here->m) }))
                return error;

            double base;
            if (DEVgiven(here->given, IND_IND_GIVEN))
                base = here->inductance;
            else if (DEVgiven(here->given, IND_NT_GIVEN))
                base = here->nt * here->nt * model->specInd;
            else
                base = model->ind;
            double factor = ELTpolynomialFactor(model->tc1, model->tc2, here->temp + here->dtemp - model->tnom);
            here->effectiveInductance = factor * base * here->scale / here->m;
            return ERR_OK;
        });
}

// Runs after INDtemp: the device list puts the inductor kind before the
// mutual kind, and the temperature pass visits the kinds in list order.
ErrorCode MUTtemp(ModelHeader* head, CircuitRecord*)
{
    return DEVvisitOwned<ModelHeader, MutualInstance>(head, [](ModelHeader*, MutualInstance* here) {
        if (!here->ind1 || !here->ind2) {
            here->factor = 0;
            return;
        }
        here->factor = here->k * std::sqrt(here->ind1->effectiveInductance * here->ind2->effectiveInductance);
    });
}
