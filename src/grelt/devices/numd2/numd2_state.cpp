// The two-dimensional numerical diode's state files and statistics tables.
#include "grelt/devices/numd2/numd2_defs.h"

#include "grelt/devices/common/two_state.h"

namespace {

StateDumpCounters NUMD2counters {};

} // namespace

ErrorCode NUMD2stateDump(ModelHeader* head, CircuitRecord* circuit)
{
    return twoKindStateDump<NUMD2instance>(head, circuit, &NUMD2counters, NUMD2_PRINT_GIVEN, NUMD2writeExternalState);
}

ErrorCode NUMD2statsPrint(ModelHeader* head, CircuitRecord*, FILE* stream)
{
    return twoKindStatsPrint<NUMD2instance>(head, stream);
}
