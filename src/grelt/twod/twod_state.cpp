// Reading a two-dimensional device's initial state from a raw file (the
// instance's ic.file): the terminal voltages from the external-state plot,
// the node potentials and densities from the internal-state plot.
#include "circuit/util/hooks.h"
#include "circuit/util/memory.h"
#include "grelt/support/globals.h"
#include "grelt/support/material.h"
#include "grelt/support/solver_support.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_geometry.h"
#include "grelt/twod/twod_setup.h"

#include <cstdio>
#include <vector>

namespace {

// The fetched vectors of one read, released however the read ends.
struct TwoFetched {
    double* values[6] = {};
    ~TwoFetched()
    {
        for (double* v : values)
            mem_release(v);
    }
};

struct TwoPlots {
    void* list = nullptr;
    ~TwoPlots()
    {
        if (list && utilHooks.releasePlots)
            utilHooks.releasePlots(list);
    }
};

}  // namespace

int TWOloadStateFile(const char* name, TwoDimDevice* device, int count, double* v1, double* v2, double* v3)
{
    if (!utilHooks.rawfilePlots || !utilHooks.nextPlot)
        return -1;
    TwoPlots plots;
    plots.list = utilHooks.rawfilePlots(name);
    void* internal = plots.list;
    void* external = internal ? utilHooks.nextPlot(internal) : nullptr;
    if (!external)
        return -1;
    TwoFetched fetched;
    double voltages[3] = {};
    for (int i = 1; i <= count && i <= 3; ++i) {
        char vector[32];
        std::snprintf(vector, sizeof vector, "v%d%d", i, count + 1);
        fetched.values[i - 1] = fetchPlotVector(external, vector, 1);
        if (!fetched.values[i - 1])
            return -1;
        voltages[i - 1] = fetched.values[i - 1][0];
    }
    const int points = device->nx * device->ny;
    const char* names[3] = {"psi", "n", "p"};
    for (int k = 0; k < 3; ++k) {
        fetched.values[3 + k] = fetchPlotVector(internal, names[k], points);
        if (!fetched.values[3 + k])
            return -1;
    }
    double* outputs[3] = {v1, v2, v3};
    for (int i = 0; i < 3; ++i)
        if (outputs[i])
            *outputs[i] = voltages[i];
    // The nodes by grid position, and the reference potential: the first
    // non-zero one of a semiconductor element in grid order.
    std::vector<TwoDimNode*> map(std::size_t(points), nullptr);
    double phi0 = 0.0;
    for (int x = 1; x < device->nx; ++x)
        for (int y = 1; y < device->ny; ++y) {
            const TwoDimElement* e = device->elementGrid[x][y];
            if (!e)
                continue;
            if (phi0 == 0.0 && e->material->materialType == MATERIAL_SEMICONDUCTOR)
                phi0 = e->material->refPsi;
            for (int c = 0; c < 4; ++c)
                if (e->ownsNode[c]) {
                    TwoDimNode* node = e->corner[c];
                    map[std::size_t((node->ix - 1) * device->ny + node->iy - 1)] = node;
                }
        }
    const GLOBvalues& g = currentGlobals;
    const double* psi = fetched.values[3];
    const double* n = fetched.values[4];
    const double* p = fetched.values[5];
    for (int k = 0; k < points; ++k)
        if (TwoDimNode* node = map[std::size_t(k)]) {
            node->psi = psi[k] / g.VNorm + phi0;
            node->n = n[k] / g.NNorm;
            node->p = p[k] / g.NNorm;
        }
    return 0;
}
