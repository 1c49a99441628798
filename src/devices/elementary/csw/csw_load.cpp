// The current-controlled switch's load.
#include "devices/elementary/csw/csw_defs.h"

#include "devices/common/dev_visit.h"

// Hands CSWapply the controlling branch's current from rhsOld for each visited switch; previous
// outlives the callback, so each result feeds the next call, starting at -1.
ErrorCode cswload(ModelHeader* head, CircuitRecord* circuit)
{
    int previous = -1;
    return DEVvisitOwned<SwitchModel, SwitchInstance>(head, [&](SwitchModel* model, SwitchInstance* here) {
        double c = circuit->rhsOld[here->controlBranch];
        previous = CSWapply(SWITCH_CURRENT_CONTROLLED, here, model, circuit, c, previous);
    });
}
