// The numerical bipolar transistor's state files and statistics tables.
#include "grelt/devices/nbjt/nbjt_defs.h"

#include "grelt/devices/common/state_dump.h"
#include "grelt/oned/one_dim.h"
#include "grelt/oned/one_state.h"

namespace {

// Shared by the dumps of all NBJT models and kept between calls; starts at zero.
StateDumpCounters NBJTcounters {};

} // namespace

ErrorCode NBJTstateDump(ModelHeader* head, CircuitRecord* circuit)
{
    return numericalStateDump<NBJTinstance>(
        head, circuit, &NBJTcounters, NBJT_PRINT_GIVEN,
        [&](NumericalModel* model, NBJTinstance* here, FILE* file, const StateDumpPoint* point) {
            // Each instance has its own globals, so they are put back before its state is written;
            // otherwise those of another instance could still be in force.
            restoreGlobals(&here->globals);
            // Passes the instance's own slots, starting at stateBase in state vector 0.
            NBJTwriteExternalState(file, here->header.instanceName, point,
                                    circuit->stateVectors[0] + here->header.stateBase);
            ONEwriteState(model->outputCard, file, here->device);
        });
}

ErrorCode NBJTstatsPrint(ModelHeader* head, CircuitRecord*, FILE* stream)
{
    return numericalStatsPrint<NBJTinstance>(head, stream, [](NBJTinstance* here, FILE* out) {
        ONEmemoryTable(here->device, out);
        ONEtimeTable(here->device, out);
    });
}
