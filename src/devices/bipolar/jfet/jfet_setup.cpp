// Setting a JFET up: model and instance defaults, thirteen state slots, the
// internal source and drain nodes behind rs and rd, and the fifteen matrix
// elements.
#include "devices/bipolar/jfet/jfet_defs.h"

#include "devices/common/dev_visit.h"

ErrorCode JFETprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    DEVvisitModels<JfetModel>(head, [](JfetModel* model) {
        if (model->channelType != 1 && model->channelType != -1)
            model->channelType = 1;
        DEVapplyDefaults(JFETmodelTable, model);
        model->drainConductance = model->rd != 0.0 ? 1.0 / model->rd : 0.0;
        model->sourceConductance = model->rs != 0.0 ? 1.0 / model->rs : 0.0;
    });
    return FETprepareInstances<JfetModel, JfetInstance>(
        matrix, head, circuit, stateCount, JFETinstanceTable, JFET_STATE_COUNT);
}
