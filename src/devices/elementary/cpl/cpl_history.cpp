// The history of a coupled line's end quantities, its program-wide free
// list, the delayed-sample search, and the end-node records shared by node
// name, released once no line refers to them.
#include "devices/elementary/cpl/cpl_defs.h"
#include "devices/elementary/common/line_shared.h"

#include "circuit/util/memory.h"

#include <cstdio>

namespace {

CplHistoryEntry* CPLfreeEntries = nullptr;

// The name tree of the end-node records: names kept whole, ordered by
// unsigned byte comparison.
struct CplNameEntry {
    char* name;
    CplNameEntry* children[2];
    CplEndNode* node;
};

static_assert(std::is_trivial_v<CplNameEntry>);

CplNameEntry* CPLnameRoot = nullptr;

// Accepted states, over every circuit of the program, that refer to
// end-node records of the tree.
int CPLlinkedStates = 0;

} // namespace

void CPLcountLinkedStates(int change)
{
    CPLlinkedStates += change;
}

void CPLhistoryReset()
{
    LINEreleaseUnused(&CPLlinkedStates, &CPLnameRoot, &CplNameEntry::node, &CPLfreeEntries);
}

CplEndNode* CPLendNode(const char* name)
{
    CplNameEntry* entry = LINEnameFind(&CPLnameRoot, name ? name : "");
    if (!entry->node)
        entry->node = mem_alloc_array<CplEndNode>(1);
    return entry->node;
}

CplHistoryEntry* CPLhistoryEntry()
{
    return LINEtakeEntry(&CPLfreeEntries);
}

void CPLhistoryRecycle(CplHistoryEntry* entry)
{
    LINErecycleEntry(&CPLfreeEntries, entry);
}

void CPLhistoryClear(CplInstance* here)
{
    LINErecycleChain(&CPLfreeEntries, here->historyFirst);
    here->historyFirst = here->historyLast = nullptr;
    for (CplLineState* state : { here->accepted, here->tentative }) {
        if (state)
            state->oldestNeeded = nullptr;
    }
}

ErrorCode CPLhistorySample(const CplHistoryEntry* first, int n, double time, double* sample,
                           const CplHistoryEntry** before)
{
    const CplHistoryEntry* previous = nullptr;
    const CplHistoryEntry* entry = first;
    while (entry && static_cast<double>(entry->time) < time) {
        previous = entry;
        entry = entry->next;
    }
    if (!entry) {
        std::fputs("your maximum time step\tis too large for tau.\n", stderr);
        std::fputs("decrease max time step\tin .tran card and try again\n", stderr);
        return ERR_TIMESTEP_TOO_SMALL;
    }
    const double* to[4] = { entry->inputVoltage, entry->outputVoltage, entry->inputCurrent, entry->outputCurrent };
    if (!previous) {
        for (int part = 0; part < 4; part++) {
            for (int k = 0; k < n; k++)
                sample[part * n + k] = to[part][k];
        }
        *before = entry;
        return ERR_OK;
    }
    const double* from[4] = { previous->inputVoltage, previous->outputVoltage, previous->inputCurrent,
                              previous->outputCurrent };
    double span = static_cast<double>(entry->time - previous->time);
    double f = span > 0 ? (time - static_cast<double>(previous->time)) / span : 1;
    for (int part = 0; part < 4; part++) {
        for (int k = 0; k < n; k++)
            sample[part * n + k] = from[part][k] + f * (to[part][k] - from[part][k]);
    }
    *before = previous;
    return ERR_OK;
}
