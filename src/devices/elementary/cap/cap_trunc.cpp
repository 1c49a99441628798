// The truncation estimate of the capacitor's charges, in row order.
#include "devices/elementary/cap/cap_defs.h"

#include "circuit/integrate.h"
#include "devices/common/dev_visit.h"

// The same value as lowering the step with CKTchargeTruncation on every
// charge in row order: the slots of the charges are gathered once a run
// (the rows and their states do not change while it goes on), so that
// the estimate reuses the differences of the last point it has again.
ErrorCode CAPtruncRows(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    CKTtruncationPlan plan;
    CKTtruncationPrepare(circuit, &plan);
    if (!plan.order)
        return ERR_OK;
    CKTtruncationSlots* list = CKTtruncationSlotsOfRun(circuit, head->modelType, [head](auto&& add) {
        DEVvisitModels<CapacitorModel>(head, [&](CapacitorModel* model) {
            const DEVloadRowArray<CapacitorLoadRow>& array = model->loadRows;
            if (model->chargesInOrder) {
                for (int i = 0; i < array.count; i++)
                    add(model->firstCharge + CAP_STATE_COUNT * i);
            } else {
                for (int i = 0; i < array.count; i++)
                    add(array.rows[i].stateBase + CAP_STATE_CHARGE);
            }
        });
    });
    *timeStep = CKTtruncationFold(plan, list, *timeStep);
    return ERR_OK;
}
