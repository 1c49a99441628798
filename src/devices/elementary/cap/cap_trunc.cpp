// The truncation estimate of the capacitor's charges, in row order.
#include "devices/elementary/cap/cap_defs.h"

#include "devices/common/dev_visit.h"
#include "devices/elementary/common/elt_trunc.h"

ErrorCode CAPtruncRows(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    return ELTtruncBatched(circuit, timeStep, [head](auto&& take) {
        DEVvisitModels<CapacitorModel>(head, [&](CapacitorModel* model) {
            const DEVloadRowArray<CapacitorLoadRow>& array = model->loadRows;
            if (model->chargesInOrder) {
                for (int i = 0; i < array.count; i++)
                    take(model->firstCharge + CAP_STATE_COUNT * i);
            } else {
                for (int i = 0; i < array.count; i++)
                    take(array.rows[i].stateBase + CAP_STATE_CHARGE);
            }
        });
    });
}
