// The numerical diode's state files and statistics tables.
#include "grelt/devices/numd/numd_defs.h"

#include "grelt/devices/common/state_dump.h"
#include "grelt/oned/one_dim.h"
#include "grelt/oned/one_state.h"

namespace {

// Static storage keeps the counts from one dump to the next; they start at zero and are shared by
// every call of NUMDstateDump.
StateDumpCounters NUMDcounters {};

} // namespace

ErrorCode NUMDstateDump(ModelHeader* head, CircuitRecord* circuit)
{
    return numericalStateDump<NUMDinstance>(
        head, circuit, &NUMDcounters, NUMD_PRINT_GIVEN,
        [&](NumericalModel* model, NUMDinstance* here, FILE* file, const StateDumpPoint* point) {
            // Each instance has its own normalisation, so it is made current before anything of
            // that device is written.
            restoreGlobals(&here->globals);
            // The pointer is moved to the instance's own slots: with stateBase 6 the writer's slot
            // 0 is element 6 of the current state vector.
            NUMD2writeExternalState(file, here->header.instanceName, point,
                                    circuit->stateVectors[0] + here->header.stateBase);
            ONEwriteState(model->outputCard, file, here->device);
        });
}

ErrorCode NUMDstatsPrint(ModelHeader* head, CircuitRecord*, FILE* stream)
{
    return numericalStatsPrint<NUMDinstance>(head, stream, [](NUMDinstance* here, FILE* out) {
        ONEmemoryTable(here->device, out);
        ONEtimeTable(here->device, out);
    });
}
