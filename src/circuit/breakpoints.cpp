// Insertion into and removal from the sorted breakpoint table.
#include "circuit/breakpoints.h"

#include "circuit/frontend_interface.h"
#include "circuit/util/memory.h"

#include <cstring>

namespace {

// The table resized to `count` entries; false (table unchanged) when the
// allocation fails.
bool CKTresizeBreakpoints(CircuitRecord* circuit, int count)
{
    // The size asked for is the exact entry count. Removals shift entries without shrinking the
    // block, so a table that dropped from 5 to 4 entries asks for 5 again at the next insertion.
    void* grown = mem_realloc(circuit->breakpoints, static_cast<size_t>(count) * sizeof(double));
    if (!grown)
        return false;
    circuit->breakpoints = static_cast<double*>(grown);
    return true;
}

} // namespace

ErrorCode CKTaddBreakpoint(CircuitRecord* circuit, double time)
{
    if (time < circuit->currentTime) {
        if (activeFrontEnd && activeFrontEnd->reportError)
            activeFrontEnd->reportError(ERR_PANIC, "breakpoint in the past - HELP!", nullptr);
        return ERR_IMPOSSIBLE;
    }
    const int count = circuit->breakpointCount;
    double* table = circuit->breakpoints;
    // Becomes the index of the first entry strictly after time, so an equal time is compared with
    // the entry before it. With entries 0, 5, 10 and minbreak 0.1, 5.05 gives later = 2 and is
    // absorbed by 5, while 4.96 gives later = 1 and turns 5 into 4.96.
    int later = 0;
    while (later < count && table[later] <= time)
        later++;

    if (later < count) {
        if (table[later] - time <= circuit->minbreak) {
            table[later] = time;
            return ERR_OK;
        }
        if (later > 0 && time - table[later - 1] <= circuit->minbreak)
            return ERR_OK;
    } else if (count > 0 && time - table[count - 1] <= circuit->minbreak) {
        return ERR_OK;
    }

    if (!CKTresizeBreakpoints(circuit, count + 1))
        return ERR_NO_MEMORY;
    // The resize may have moved the array, so the pointer taken before it must not be used again.
    table = circuit->breakpoints;
    std::memmove(table + later + 1, table + later, static_cast<size_t>(count - later) * sizeof(double));
    table[later] = time;
    circuit->breakpointCount = count + 1;
    return ERR_OK;
}

ErrorCode CKTdropBreakpoint(CircuitRecord* circuit)
{
    const int count = circuit->breakpointCount;
    if (count < 3) {
        if (count < 2) {
            // A table that lost its final time: both entries become it.
            if (!CKTresizeBreakpoints(circuit, 2))
                return ERR_NO_MEMORY;
            circuit->breakpoints[1] = circuit->finalTime;
            circuit->breakpointCount = 2;
        }
        // Shared by both short cases, which keep the count at 2: entries 3 and 10 with finalTime
        // 10 become 10 and 10.
        circuit->breakpoints[0] = circuit->breakpoints[1];
        circuit->breakpoints[1] = circuit->finalTime;
        return ERR_OK;
    }
    double* table = circuit->breakpoints;
    std::memmove(table, table + 1, static_cast<size_t>(count - 1) * sizeof(double));
    circuit->breakpointCount = count - 1;
    return ERR_OK;
}
