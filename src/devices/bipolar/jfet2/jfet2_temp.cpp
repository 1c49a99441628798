// The level-2 JFET's temperature pass: the group's junction values
// (bipolar/common/fet_temp.h), then the terms of its own channel and
// charge laws.
#include "devices/bipolar/jfet2/jfet2_defs.h"

#include "devices/bipolar/common/fet_temp.h"
#include "devices/common/dev_size.h"
#include "devices/common/dev_visit.h"

#include <cmath>

// Needs gatePotentialT, so it runs after FETinstanceTemperature. saturationShape depends on z
// alone, so each instance of a model writes the same value.
void JFET2tempTerms(Jfet2Model* model, Jfet2Instance* here)
{
    // With gatePotentialT at 1 and the defaults vto = -2, xi = 1000 and p = q = 2, w is 3,
    // xiPotential 3000, chargeSmoothing about 2.25 and powerLawScale 1.
    const double w = here->gatePotentialT - model->vto;
    here->xiPotential = model->xi * w;
    model->saturationShape = 0.5 * std::sqrt(1.0 + model->z);
    const double smooth = here->xiPotential / (model->xi + 1.0);
    here->chargeSmoothing = 0.25 * smooth * smooth;
    here->powerLawScale = (model->p / model->q) / std::pow(w, model->p - model->q);
}

ErrorCode JFET2temp(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitModels<Jfet2Model>(head, [&](Jfet2Model* model) {
        FETmodelTemperature<JFET2_TNOM_GIVEN>(model, circuit);
        return DEVvisitOwnedOf<Jfet2Model, Jfet2Instance>(model, [&](Jfet2Model*, Jfet2Instance* here) -> ErrorCode {
            // A refused multiplier returns here, before any of this instance's temperature values
            // are computed.
            if (ErrorCode error = DEVrefuseNegativeSizes(here, { DEVmultiplier(here->m) }))
                return error;
            FETinstanceTemperature<JFET2_TEMP_GIVEN, JFET2_DTEMP_GIVEN>(model, here, circuit);
            JFET2tempTerms(model, here);
            return ERR_OK;
        });
    });
}
