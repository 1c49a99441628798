// Setting a current-controlled switch up: model defaults, the controlling
// branch, state slots and the four matrix elements.
#include "devices/elementary/csw/csw_defs.h"

#include "circuit/models.h"
#include "devices/common/dev_visit.h"
#include "devices/elementary/common/elt_branch.h"

// Readies the switches model by model: the model's defaults come first, then each instance's
// controlling branch, then CSWprepareInstance, which receives the matrix and the state counter.
ErrorCode CSWprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    return DEVvisitModels<SwitchModel>(head, [&](SwitchModel* model) {
        CSWmodelDefaults(model, circuit);
        return DEVvisitAllOf<SwitchModel, SwitchInstance>(model, [&](SwitchModel*, SwitchInstance* here) -> ErrorCode {
            here->controlBranch = here->control ? CKTlookupBranch(circuit, here->control) : 0;
            // Branch 0 stands for both a missing control name and a lookup without result; either
            // way the name is reported and the instance is not prepared.
            if (here->controlBranch == 0) {
                ELTreportUnknownControl(here->header.instanceName, here->control);
                return ERR_NO_PARAM;
            }
            return CSWprepareInstance(matrix, here, stateCount);
        });
    });
}
