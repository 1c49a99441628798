// The truncation estimate of the capacitor's charge (and, with the same
// code, of the inductor's flux).
#include "devices/elementary/cap/cap_defs.h"

#include "circuit/integrate.h"

ErrorCode CAPtrunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    for (ModelHeader* model = head; model; model = model->nextModel) {
        for (InstanceHeader* instance = model->instances; instance; instance = instance->nextInstance) {
            if (instance->owner == processOwnerId)
                CKTchargeTruncation(instance->stateBase, circuit, timeStep);
        }
    }
    return ERR_OK;
}
