// The temperature pass of the current source: the AC defaults, the warning
// for a missing DC value and the AC phasor (source_params.h).
#include "devices/elementary/isrc/isrc.h"

#include "devices/common/dev_visit.h"
#include "devices/elementary/common/source_params.h"

ErrorCode ISRCtemp(ModelHeader* head, CircuitRecord*)
{
    return DEVvisitOwned<ModelHeader, IsrcInstance>(head, [](ModelHeader*, IsrcInstance* here) { SRCtemperature(here); });
}
