// The state files and statistics tables of the numerical kinds: each
// instance's external state (the kind's writer on its state slots)
// followed by the device's internal state, and the device's memory and
// time tables, by the operations of its device type.
#pragma once

#include "grelt/devices/common/one_kind.h"
#include "grelt/devices/common/state_dump.h"
#include "grelt/support/globals.h"

// The stateDump of a kind (after every output point, the state files of
// the instances with save or print) whose external state
// writeExternal(stream, name, point, slots) writes; the kind's file
// counters are its own.
template <typename Instance, const auto& ops, int printGivenBit,
          void (*writeExternal)(FILE*, const char*, const StateDumpPoint*, const double*)>
ErrorCode numericalKindStateDump(ModelHeader* head, CircuitRecord* circuit)
{
    static StateDumpCounters counters {};
    return numericalStateDump<Instance>(
        head, circuit, &counters, printGivenBit,
        [&](NumericalModel* model, Instance* here, FILE* file, const StateDumpPoint* point) {
            restoreGlobals(&here->globals);
            writeExternal(file, here->header.instanceName, point, circuit->stateVectors[0] + here->header.stateBase);
            ops.writeState(file, here->device, model->outputCard);
        });
}

// The statsPrint of a kind: the statistics tables when the output card
// asks for them.
template <typename Instance, const auto& ops>
ErrorCode numericalKindStatsPrint(ModelHeader* head, CircuitRecord*, FILE* stream)
{
    return numericalStatsPrint<Instance>(head, stream, [](Instance* here, FILE* out) {
        ops.memoryTable(here->device, out);
        ops.timeTable(here->device, out);
    });
}
