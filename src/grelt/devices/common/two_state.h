// The state files and statistics tables of the two-dimensional kinds:
// each instance's external state (the kind's writer on its state slots)
// followed by the device's internal state on the mesh, and the device's
// memory and time tables.
#pragma once

#include "grelt/devices/common/state_dump.h"
#include "grelt/support/globals.h"
#include "grelt/twod/twod_state.h"

// The stateDump of a two-dimensional kind whose external state
// writeExternal(stream, name, point, slots) writes.
template <typename Instance>
ErrorCode twoKindStateDump(ModelHeader* head, CircuitRecord* circuit, StateDumpCounters* counters, int printGivenBit,
                           void (*writeExternal)(FILE*, const char*, const StateDumpPoint*, const double*))
{
    return numericalStateDump<Instance>(
        head, circuit, counters, printGivenBit,
        [&](NumericalModel* model, Instance* here, FILE* file, const StateDumpPoint* point) {
            restoreGlobals(&here->globals);
            writeExternal(file, here->header.instanceName, point, circuit->stateVectors[0] + here->header.stateBase);
            TWOwriteState(file, here->device, model->outputCard);
        });
}

// The statsPrint of a two-dimensional kind.
template <typename Instance>
ErrorCode twoKindStatsPrint(ModelHeader* head, FILE* stream)
{
    return numericalStatsPrint<Instance>(head, stream, [](Instance* here, FILE* out) {
        TWOmemoryTable(here->device, out);
        TWOtimeTable(here->device, out);
    });
}
