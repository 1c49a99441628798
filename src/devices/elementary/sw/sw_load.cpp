// The voltage-controlled switch's load and truncation.
#include "devices/elementary/sw/sw_defs.h"

namespace {

constexpr double SW_MARGIN = 0.05;  // volts beyond the switching level

} // namespace

ErrorCode swload(ModelHeader* head, CircuitRecord* circuit)
{
    const double* x = circuit->rhsOld;
    int previous = -1;
    for (ModelHeader* header = head; header; header = header->nextModel) {
        const auto* model = reinterpret_cast<const SwitchModel*>(header);
        for (InstanceHeader* instance = header->instances; instance; instance = instance->nextInstance) {
            if (instance->owner != processOwnerId)
                continue;
            auto* here = reinterpret_cast<SwitchInstance*>(instance);
            double c = x[instance->terminalNodes[2]] - x[instance->terminalNodes[3]];
            previous = CSWapply(SWITCH_VOLTAGE_CONTROLLED, here, model, circuit, c, previous);
        }
    }
    return ERR_OK;
}

ErrorCode SWtrunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    return CSWtruncate(head, circuit, timeStep, SW_MARGIN);
}
