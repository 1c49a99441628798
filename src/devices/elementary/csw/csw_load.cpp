// The current-controlled switch's load, and the small-signal and
// pole-zero load of both switch kinds.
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

ErrorCode CSWloadAc(ModelHeader* head, CircuitRecord* circuit)
{
    const double* states0 = circuit->stateVectors[0];
    for (ModelHeader* header = head; header; header = header->nextModel) {
        const auto* model = reinterpret_cast<const SwitchModel*>(header);
        for (InstanceHeader* instance = header->instances; instance; instance = instance->nextInstance) {
            if (instance->owner != processOwnerId)
                continue;
            auto* here = reinterpret_cast<SwitchInstance*>(instance);
            // The same rule as the load: a switch open inside the band
            // (state 2) stays open here too.
            int state = static_cast<int>(states0[instance->stateBase + SW_STATE_SWITCH]);
            double g = CSWstateConductance(model, state);
            CKTstampConductance(here->posPos, here->negNeg, here->posNeg, here->negPos, g);
        }
    }
    return ERR_OK;
}

ErrorCode CSWloadAc(ModelHeader* head, CircuitRecord* circuit, ComplexValue*)
{
    return CSWloadAc(head, circuit);
}
