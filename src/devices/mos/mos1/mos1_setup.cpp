// Preparing the level-1 MOSFET: model and instance defaults, 17 state
// slots for every instance this process owns, the internal drain and
// source nodes behind non-zero series resistances, and the 22 matrix
// elements. A second preparation (the pole-zero analysis) keeps the
// internal nodes and obtains the elements of its new matrix.
#include "devices/mos/mos1/mos1_defs.h"

#include "devices/mos/common/mos_matrix.h"
#include "devices/mos/common/mos_prepare.h"
#include "devices/common/dev_visit.h"

ErrorCode MOS1prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    DEVvisitModels<Mos1Model>(head, [](Mos1Model* model) {
        if (!DEVgiven(model->given, MOS1_TYPE_GIVEN))
            model->channelType = 1;
        DEVapplyDefaults(MOS1modelTable, model);
    });
    return DEVvisitAll<Mos1Model, Mos1Instance>(head, [&](Mos1Model* model, Mos1Instance* here) -> ErrorCode {
        if (here->head.header.owner == processOwnerId) {
            here->head.header.stateBase = *stateCount;
            *stateCount += MOS_STATE_COUNT;
        }
        DEVapplyDefaults(MOS1instanceTable, here);
        here->von = 0.0;
        here->vdsat = 0.0;
        if (ErrorCode error = MOSinternalNodes(circuit, &here->head,
                MOShasResistance(model->rd, model->rsh, here->nrd), MOShasResistance(model->rs, model->rsh, here->nrs),
                "drain", "source"))
            return error;
        return MOSgetElements(matrix, here->head, &here->elements, &here->stamps);
    });
}
