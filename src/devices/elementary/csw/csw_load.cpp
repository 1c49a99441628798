// The current-controlled switch's load.
#include "devices/elementary/csw/csw_defs.h"

#include "circuit/stamp.h"

ErrorCode cswload(ModelHeader* head, CircuitRecord* circuit)
{
    int previous = -1;
    for (ModelHeader* header = head; header; header = header->nextModel) {
        const auto* model = reinterpret_cast<const SwitchModel*>(header);
        for (InstanceHeader* instance = header->instances; instance; instance = instance->nextInstance) {
            if (instance->owner != processOwnerId)
                continue;
            auto* here = reinterpret_cast<SwitchInstance*>(instance);
            double c = circuit->rhsOld[here->controlBranch];
            previous = CSWapply(SWITCH_CURRENT_CONTROLLED, here, model, circuit, c, previous);
        }
    }
    return ERR_OK;
}
