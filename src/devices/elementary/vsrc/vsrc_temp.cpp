// The temperature pass of the voltage source: AC defaults, the warning for
// a missing DC value and the AC phasor.
#include "devices/elementary/vsrc/vsrc.h"

#include "circuit/frontend_interface.h"

#include <cmath>

ErrorCode VSRCtemp(ModelHeader* head, CircuitRecord*)
{
    constexpr double kPi = 3.14159265358979323846;
    for (ModelHeader* model = head; model; model = model->nextModel) {
        for (InstanceHeader* instance = model->instances; instance; instance = instance->nextInstance) {
            if (instance->owner != processOwnerId)
                continue;
            auto* here = reinterpret_cast<VsrcInstance*>(instance);
            if (here->acGiven && !here->acMagGiven)
                here->acMag = 1;
            if (here->acGiven && !here->acPhaseGiven)
                here->acPhase = 0;
            if (!here->dcGiven && activeFrontEnd && activeFrontEnd->reportError) {
                const char* names[] = { instance->instanceName };
                activeFrontEnd->reportError(ERR_WARNING,
                    here->functionGiven ? "%s: no DC value, transient time 0 value used"
                                        : "%s: has no value, DC 0 assumed",
                    names);
            }
            double phase = here->acPhase * kPi / 180.0;
            here->acReal = here->acMag * std::cos(phase);
            here->acImag = here->acMag * std::sin(phase);
        }
    }
    return ERR_OK;
}
