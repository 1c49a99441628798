// After every accepted time point: the breakpoints of each voltage
// source's waveform and the renewals of its random states.
#include "devices/elementary/vsrc/vsrc.h"

#include "devices/elementary/common/source_kind.h"

ErrorCode VSRCstepAccepted(CircuitRecord* circuit, ModelHeader* head)
{
    return SRCstepAccepted(circuit, head, VSRCwaveform);
}
