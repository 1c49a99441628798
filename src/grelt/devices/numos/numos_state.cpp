// The numerical MOS transistor's state files and statistics tables.
#include "grelt/devices/numos/numos_defs.h"

#include "grelt/devices/common/two_state.h"

namespace {

StateDumpCounters NUMOScounters {};

} // namespace

ErrorCode NUMOSstateDump(ModelHeader* head, CircuitRecord* circuit)
{
    return twoKindStateDump<NUMOSinstance>(head, circuit, &NUMOScounters, NUMOS_PRINT_GIVEN, NUMOSwriteExternalState);
}

ErrorCode NUMOSstatsPrint(ModelHeader* head, CircuitRecord*, FILE* stream)
{
    return twoKindStatsPrint<NUMOSinstance>(head, stream);
}
