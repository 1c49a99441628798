// Setting a level-2 JFET up: model defaults (hfgam takes lfgam's value
// after lfgam's own default), instance defaults, nineteen state slots, the
// internal source and drain nodes behind rs and rd, and the fifteen matrix
// elements. The series conductances come from the temperature pass.
#include "devices/bipolar/jfet2/jfet2_defs.h"

#include "devices/common/dev_visit.h"

ErrorCode JFET2prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    DEVvisitModels<Jfet2Model>(head, [](Jfet2Model* model) {
        if (model->channelType != 1 && model->channelType != -1)
            model->channelType = 1;
        DEVapplyDefaults(JFET2modelTable, model);
        if (!DEVgiven(model->given, JFET2_HFGAM_GIVEN))
            model->hfgam = model->lfgam;
    });
    return FETprepareInstances<Jfet2Model, Jfet2Instance>(
        matrix, head, circuit, stateCount, JFET2instanceTable, JFET2_STATE_COUNT);
}
