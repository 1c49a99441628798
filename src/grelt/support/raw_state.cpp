/*
 * Fetches a saved state through the front end's hooks. RawPlots hands the plot list back on every
 * return, while the arrays pass to RawStateRead, whose destructor releases them.
 */
#include "grelt/support/raw_state.h"

#include "grelt/support/solver_support.h"

#include "circuit/util/hooks.h"
#include "circuit/util/memory.h"

#include <cstdio>

namespace {

struct RawPlots {
    void* list = nullptr;
    ~RawPlots()
    {
        if (list && utilHooks.releasePlots)
            utilHooks.releasePlots(list);
    }
};

} // namespace

RawStateRead::~RawStateRead()
{
    mem_release(psi);
    mem_release(n);
    mem_release(p);
}

int rawStateRead(RawStateRead* read, const char* name, int count, int points, double* voltages)
{
    if (!utilHooks.rawfilePlots || !utilHooks.nextPlot)
        return -1;
    RawPlots plots;
    plots.list = utilHooks.rawfilePlots(name);
    void* internal = plots.list;
    void* external = internal ? utilHooks.nextPlot(internal) : nullptr;
    if (!external)
        return -1;
    // With count = 2 the names are v13 and v23. The bound of 3 also limits the writes to voltages.
    for (int i = 1; i <= count && i <= 3; ++i) {
        char vector[32];
        std::snprintf(vector, sizeof vector, "v%d%d", i, count + 1);
        double* value = fetchPlotVector(external, vector, 1);
        if (!value)
            return -1;
        voltages[i - 1] = value[0];
        mem_release(value);
    }
    // A failure from here on leaves voltages filled and the arrays fetched so far in the record,
    // so only a return of 0 means a complete state.
    read->psi = fetchPlotVector(internal, "psi", points);
    if (!read->psi)
        return -1;
    read->n = fetchPlotVector(internal, "n", points);
    if (!read->n)
        return -1;
    read->p = fetchPlotVector(internal, "p", points);
    return read->p ? 0 : -1;
}
