// The one-dimensional device solver on uniform-mesh diodes of 250, 1,000,
// 4,000 and 16,000 nodes (NA = ND = 1e16, 10 um per 250 nodes so the
// spacing stays 40 nm), a sweep of 20 bias points from 0.3 to 0.6 V, each
// point solved from the last one:
//   time per bias point and per Newton iteration, and per node and
//   iteration (aim: under 1 us), split into terms + load and factor +
//   solve (aim: the load no dearer than factor + solve), with the
//   iteration count;
//   the heap growth and the operator new calls of the sweep after its
//   first point (aim: none), and the peak resident memory.
// The time per point should grow near-linearly with the node count
// (16,000 / 250 nodes within 1.3 x 64) at the same iteration count.
#include "grelt/input/doping_profile.h"
#include "grelt/input/mesh_card.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/input/structure_cards.h"
#include "grelt/oned/one_dim.h"
#include "grelt/oned/one_solve.h"
#include "grelt/support/globals.h"
#include "grelt/support/material.h"

#include "circuit/frontend_interface.h"
#include "circuit/util/memory.h"

#include "device_bench.h"

#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <vector>

namespace {

constexpr double SPACING = 4e-6;  // cm

FrontEndInterface benchFrontEnd {};

// Storage behind one device: build points the device at stateVectors, which point into states, and
// chains profiles by address, so a Diode must stay where it was built for as long as its device is
// in use.
struct Diode {
    OneDimDevice* device;
    std::vector<double> states[2];
    double* stateVectors[2];
    MeshLineRec* lines;
    DopingProfile profiles[2];
    DomainBoxRec domain;
    MaterialInfo silicon;
    GLOBvalues globals;
};

// Nodes count from 1. Node k is the left end of element k, but the last node has no element to its
// right, so it is taken as the right end of the one before: of 250 nodes, number 250 is
// elements[249]->rightNode.
OneDimNode* nodeAt(const OneDimDevice* device, int number)
{
    return number == device->nodeCount ? device->elements[number - 1]->rightNode : device->elements[number]->leftNode;
}

void build(Diode& d, int nodes)
{
    MeshLineRec* head = nullptr;
    // Built from the last line back, so that putting each at the head leaves the list in ascending
    // order.
    for (int i = nodes; i >= 1; i--) {
        auto* line = static_cast<MeshLineRec*>(mem_alloc(sizeof(MeshLineRec)));
        line->number = i;
        line->position = (i - 1) * SPACING;
        line->link = head;
        head = line;
    }
    d.lines = head;
    double length = (nodes - 1) * SPACING;
    d.domain = DomainBoxRec { nullptr, 1, -1, nodes, -1, 1, 1 };
    d.silicon = MaterialInfo {};
    d.silicon.id = 1;
    d.silicon.materialKind = MATERIAL_SILICON;
    materialDefaults(&d.silicon);
    computeGlobals(&d.globals, 300.15);
    OneDimDevice* device = static_cast<OneDimDevice*>(mem_alloc(sizeof(OneDimDevice)));
    device->statistics = static_cast<SolverStatistics*>(mem_alloc(sizeof(SolverStatistics)));
    device->nodeCount = nodes;
    // Elements are indexed 1 to nodes - 1, so an array of nodes pointers has room for all of them
    // and slot 0 goes unused.
    device->elements = static_cast<OneDimElement**>(mem_alloc(sizeof(OneDimElement*) * static_cast<size_t>(nodes)));
    // The device gets its own copy of the material; the temperature update below works on that
    // copy and leaves d.silicon at its defaults.
    device->materials = static_cast<MaterialInfo*>(mem_alloc(sizeof(MaterialInfo)));
    *device->materials = d.silicon;
    device->abstol = 1e-12;
    device->reltol = 1e-3;
    device->area = 1e-4;
    ONEmeshSetup(d.lines, device, &d.domain, device->materials);
    int slots = 0;
    ONEstateOffsets(&slots, device);
    for (int k = 0; k < 2; k++) {
        d.states[k].assign(static_cast<size_t>(slots), 0.0);
        d.stateVectors[k] = d.states[k].data();
    }
    device->devStates = d.stateVectors;
    updateMaterialTemp(device->materials, 300.15);
    d.profiles[0] = DopingProfile {};
    d.profiles[0].kind = PROFILE_UNIFORM;
    d.profiles[0].conc = -1e16;
    d.profiles[0].xLow = 0.0;
    d.profiles[0].xHigh = 0.5 * length;
    d.profiles[0].charLength = 1.0;
    d.profiles[0].ratioLat = 1.0;
    d.profiles[0].link = &d.profiles[1];
    // The copy also takes over the link, which now points at this same profile; it has to be
    // cleared below or the list would never end.
    d.profiles[1] = d.profiles[0];
    d.profiles[1].conc = 1e16;
    // The halves meet between two nodes, as each node count here is even: with 250 nodes the
    // middle is at 4.98e-4 cm, node 125 at 4.96e-4 and node 126 at 5.00e-4.
    d.profiles[1].xLow = 0.5 * length + 1e-12;
    d.profiles[1].xHigh = length;
    d.profiles[1].link = nullptr;
    ONEnodeDoping(d.profiles, device, nullptr);
    ONEmaterialParams(device);
    ONEboundarySetup(nullptr, device, nullptr);
    ONEscaleQuantities(device);
    d.device = device;
}

// Linux gives ru_maxrss in kilobytes. It is the peak of the whole process and never falls.
long rssKilobytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void sweep(int nodes)
{
    Diode d {};
    build(d, nodes);
    OneDimDevice* device = d.device;
    numericalSettingsReset();
    numericalSettings.srh = 1;
    numericalSettings.dcDebug1D = 0;
    numericalSettings.itlim = 50;
    ONEequilSolve(device);
    ONEbiasSolve(device, 50, false, nullptr);
    OneDimNode* last = nodeAt(device, nodes);
    SolverStatistics before = *device->statistics;
    const int points = 20;
    double start = 0.0;
    long allocations = 0;
    long heapGrowth = 0;
    int converged = 0;
    for (int k = 0; k < points; k++) {
        double v = 0.3 + 0.3 * k / (points - 1);
        // Lowering the potential of the n-side contact biases the diode forward. The value is set
        // from psiEquil, not from the last point, so steps don't add up; psi is in units of VNorm.
        last->psi = last->psiEquil - v / d.globals.VNorm;
        long newsBefore = benchAllocations;
        size_t heapBefore = mallinfo2().uordblks;
        // The clock starts at the second point, keeping whatever the first solve sets up out of
        // the time.
        if (k == 1)
            start = bench_now();
        ONEbiasSolve(device, 50, false, nullptr);
        if (k >= 1) {
            allocations += benchAllocations - newsBefore;
            heapGrowth += static_cast<long>(mallinfo2().uordblks) - static_cast<long>(heapBefore);
        }
        converged += device->converged;
        // Snapshot after the first point, so that the differences below cover the same 19 points
        // as the clock.
        if (k == 0)
            before = *device->statistics;
    }
    double seconds = bench_now() - start;
    const SolverStatistics& s = *device->statistics;
    int iterations = s.iterations[STAT_DC] - before.iterations[STAT_DC];
    double load = s.loadTime[STAT_DC] - before.loadTime[STAT_DC];
    double factorSolve = s.factorTime[STAT_DC] - before.factorTime[STAT_DC] + s.solveTime[STAT_DC] -
                         before.solveTime[STAT_DC];
    int measured = points - 1;
    std::printf("%6d nodes: %9.1f us/point  %5.2f it/point  %8.1f us/it  %6.3f us/node/it  load %7.1f  "
                "factor+solve %7.1f us/it  %ld new, %ld heap bytes  %d/%d converged  peak %ld kB\n",
                nodes, seconds * 1e6 / measured, static_cast<double>(iterations) / measured,
                seconds * 1e6 / iterations, seconds * 1e6 / iterations / nodes, load * 1e6 / iterations,
                factorSolve * 1e6 / iterations, allocations, heapGrowth, converged, points, rssKilobytes());
    ONEdestroy(device);
    for (MeshLineRec* line = d.lines; line;) {
        MeshLineRec* next = line->link;
        mem_release(line);
        line = next;
    }
}

} // namespace

int main()
{
    computeMachineLimits();
    benchFrontEnd.elapsedSeconds = bench_now;
    activeFrontEnd = &benchFrontEnd;
    // Ascending order matters for the memory figure: a small mesh run after a larger one would
    // report the larger one's peak.
    for (int nodes : { 250, 1000, 4000, 16000 })
        sweep(nodes);
    return 0;
}
