// The truncation estimate of the capacitor's charges, from the rows.
#include "devices/elementary/cap/cap_defs.h"

#include "devices/common/dev_visit.h"
#include "devices/elementary/common/elt_trunc.h"

ErrorCode CAPtruncRows(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    return ELTtruncBatched(circuit, timeStep, [head](auto&& take) {
        DEVvisitLoadRows<CapacitorModel>(head, [&](const CapacitorLoadRow& row) { take(row.stateBase); });
    });
}
