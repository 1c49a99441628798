// Preparing BSIM1: model and instance defaults, then per instance its
// states, internal nodes and matrix elements (bsim_setup.h).
#include "devices/mos/bsim1/bsim1_defs.h"

#include "devices/common/dev_visit.h"
#include "devices/mos/common/bsim_setup.h"

ErrorCode B1prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    DEVvisitModels<Bsim1Model>(head, [](Bsim1Model* model) {
        if (!DEVgiven(model->given, B1_TYPE_GIVEN))
            model->channelType = 1;
        DEVapplyDefaults(B1modelTable, model);
    });
    return DEVvisitAll<Bsim1Model, Bsim1Instance>(head, [&](Bsim1Model* model, Bsim1Instance* here) {
        DEVapplyDefaults(B1instanceTable, here);
        return BSIMprepareInstance(matrix, circuit, here, model->rsh, model->js, stateCount);
    });
}
