// Setting a voltage-controlled switch up: model defaults, state slots and
// the four matrix elements.
#include "devices/elementary/sw/sw_defs.h"

#include "devices/common/dev_visit.h"

ErrorCode SWprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    return DEVvisitModels<SwitchModel>(head, [&](SwitchModel* model) {
        CSWmodelDefaults(model, circuit);
        return DEVvisitAllOf<SwitchModel, SwitchInstance>(model, [&](SwitchModel*, SwitchInstance* here) -> ErrorCode {
            return CSWprepareInstance(matrix, here, stateCount);
        });
    });
}
