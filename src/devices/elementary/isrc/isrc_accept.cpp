// After every accepted time point: the breakpoints of each current
// source's waveform and the renewals of its random states.
#include "devices/elementary/isrc/isrc.h"

#include "devices/elementary/common/source_kind.h"

ErrorCode ISRCstepAccepted(CircuitRecord* circuit, ModelHeader* head)
{
    return SRCstepAccepted(circuit, head, ISRCwaveform);
}
