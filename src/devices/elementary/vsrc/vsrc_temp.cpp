// The temperature pass of the voltage source: the AC defaults, the warning
// for a missing DC value and the AC phasor (source_params.h).
#include "devices/elementary/vsrc/vsrc.h"

#include "devices/common/dev_visit.h"
#include "devices/elementary/common/source_params.h"

ErrorCode VSRCtemp(ModelHeader* head, CircuitRecord*)
{
    return DEVvisitOwned<ModelHeader, VsrcInstance>(head, [](ModelHeader*, VsrcInstance* here) { SRCtemperature(here); });
}
