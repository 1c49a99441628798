// Reading a two-dimensional device's initial state from a raw file (the
// instance's ic.file): the terminal voltages from the external-state plot,
// the node potentials and densities from the internal-state plot.
#include "grelt/support/globals.h"
#include "grelt/support/material.h"
#include "grelt/support/raw_state.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_geometry.h"
#include "grelt/twod/twod_setup.h"
#include "grelt/twod/twod_state.h"

#include <cstdio>
#include <vector>

// The state output subtracts this value and the loader adds it back. With VNorm 0.025 and a
// reference of 20, a node at 30 is written as 0.25 V and read back as 0.25 / 0.025 + 20 = 30.
double twoReferencePsi(const TwoDimDevice* device)
{
    // Elements lie between grid lines, so their indices end at nx - 1 and ny - 1. The result is 0
    // if no element qualifies.
    for (int x = 1; x < device->nx; ++x)
        for (int y = 1; y < device->ny; ++y) {
            const TwoDimElement* e = device->elementGrid[x][y];
            if (e && e->material->materialType == MATERIAL_SEMICONDUCTOR && e->material->refPsi != 0.0)
                return e->material->refPsi;
        }
    return 0.0;
}

double twoNodeMap(const TwoDimDevice* device, std::vector<TwoDimNode*>* nodes)
{
    const int points = device->nx * device->ny;
    std::vector<TwoDimNode*>& map = *nodes;
    map.assign(std::size_t(points), nullptr);
    for (int x = 1; x < device->nx; ++x)
        for (int y = 1; y < device->ny; ++y) {
            const TwoDimElement* e = device->elementGrid[x][y];
            if (!e)
                continue;
            for (int c = 0; c < 4; ++c)
                if (e->ownsNode[c]) {
                    TwoDimNode* node = e->corner[c];
                    // With ny = 3 the node at ix = 2, iy = 1 goes to entry 3. This is the order in
                    // which TWOwriteState writes its records.
                    map[std::size_t((node->ix - 1) * device->ny + node->iy - 1)] = node;
                }
        }
    return twoReferencePsi(device);
}

int TWOloadStateFile(const char* name, TwoDimDevice* device, int count, double* v1, double* v2, double* v3)
{
    RawStateRead read;
    double voltages[3] = {};
    const int points = device->nx * device->ny;
    // On failure the device and the outputs are left untouched.
    if (rawStateRead(&read, name, count, points, voltages) != 0)
        return -1;
    double* outputs[3] = {v1, v2, v3};
    // A caller may pass null for a voltage it does not want.
    for (int i = 0; i < 3; ++i)
        if (outputs[i])
            *outputs[i] = voltages[i];
    std::vector<TwoDimNode*> map;
    const double phi0 = twoNodeMap(device, &map);
    const GLOBvalues& g = currentGlobals;
    const double* psi = read.psi;
    const double* n = read.n;
    const double* p = read.p;
    for (int k = 0; k < points; ++k)
        if (TwoDimNode* node = map[std::size_t(k)]) {
            // Only nodes are filled. The solution vector is not set here.
            node->psi = psi[k] / g.VNorm + phi0;
            node->n = n[k] / g.NNorm;
            node->p = p[k] / g.NNorm;
        }
    return 0;
}
