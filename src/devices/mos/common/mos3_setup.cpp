// Preparing the level-3 and level-9 MOSFETs: model and instance defaults,
// 17 state slots for every instance this process owns, the internal drain
// and source nodes behind non-zero series resistances, and the 22 matrix
// elements. A second preparation (the pole-zero analysis) keeps the
// internal nodes and their resistances and obtains the elements of its new
// matrix, so that its matrix equals the small-signal one. And the release
// of the records.
#include "devices/mos/common/mos3_defs.h"

#include "devices/common/dev_free.h"
#include "devices/common/dev_visit.h"
#include "devices/mos/common/mos_matrix.h"
#include "devices/mos/common/mos_prepare.h"

#include <cstdlib>

ErrorCode MOS9prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    DEVvisitModels<Mos3Model>(head, [](Mos3Model* model) {
        if (!DEVgiven(model->given, MOS3_TYPE_GIVEN))
            model->channelType = 1;
        DEVapplyDefaults(MOS3modelTable, model);
    });
    return DEVvisitAll<Mos3Model, Mos3Instance>(head, [&](Mos3Model* model, Mos3Instance* here) -> ErrorCode {
        if (here->head.header.owner == processOwnerId) {
            here->head.header.stateBase = *stateCount;
            *stateCount += MOSstateSlots(circuit);
        }
        if (!DEVgiven(here->given, MOS3_AD_GIVEN))
            here->ad = circuit->defad;
        DEVapplyDefaults(MOS3instanceTable, here);
        here->von = 0.0;
        here->vdsat = 0.0;
        here->conductionMode = 1;
        if (ErrorCode error = MOSinternalNodes(circuit, &here->head, MOShasResistance(model->rd, model->rsh, here->nrd),
                MOShasResistance(model->rs, model->rsh, here->nrs), "internal#drain", "internal#source"))
            return error;
        return MOSgetElements(matrix, here->head, &here->elements, &here->stamps);
    });
}

// Frees the instances of every model with their sensitivity work arrays,
// then the model.
ErrorCode MOS3freeAll(ModelHeader** head)
{
    DEVvisitAll<Mos3Model, Mos3Instance>(*head, [](Mos3Model*, Mos3Instance* here) {
        std::free(here->sensValues);
        here->sensValues = nullptr;
    });
    return MUTfreeAll(head);
}
