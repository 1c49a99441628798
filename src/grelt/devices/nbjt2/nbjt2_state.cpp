// The two-dimensional numerical bipolar transistor's state files and statistics tables.
#include "grelt/devices/nbjt2/nbjt2_defs.h"

#include "grelt/devices/common/two_state.h"

namespace {

StateDumpCounters NBJT2counters {};

} // namespace

ErrorCode NBJT2stateDump(ModelHeader* head, CircuitRecord* circuit)
{
    return twoKindStateDump<NBJT2instance>(head, circuit, &NBJT2counters, NBJT2_PRINT_GIVEN, NBJT2writeExternalState);
}

ErrorCode NBJT2statsPrint(ModelHeader* head, CircuitRecord*, FILE* stream)
{
    return twoKindStatsPrint<NBJT2instance>(head, stream);
}
