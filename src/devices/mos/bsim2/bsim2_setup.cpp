// Preparing BSIM2: model and instance defaults (kf and af keep a new
// model's 0), then per instance its states, internal nodes and matrix
// elements (bsim_setup.h).
#include "devices/mos/bsim2/bsim2_defs.h"

#include "devices/common/dev_visit.h"
#include "devices/mos/common/bsim_setup.h"

ErrorCode B2prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    DEVvisitModels<Bsim2Model>(head, [](Bsim2Model* model) {
        if (!DEVgiven(model->given, B2_TYPE_GIVEN))
            model->channelType = 1;
        DEVapplyDefaults(B2modelTable, model);
    });
    return DEVvisitAll<Bsim2Model, Bsim2Instance>(head, [&](Bsim2Model* model, Bsim2Instance* here) {
        DEVapplyDefaults(B2instanceTable, here);
        return BSIMprepareInstance(matrix, circuit, here, model->rsh, model->js, stateCount);
    });
}
