// The two-dimensional device solver on MOS meshes of 20 x 15, 40 x 30,
// 80 x 60 and 160 x 120 nodes (gate oxide on the top two lines, p 1e16
// silicon below with n+ source and drain boxes; 3 unknowns per silicon
// node), solved at one bias (drain 1 V, gate 1.5 V) with SRH and field-
// dependent mobility. After the bias solve, per Newton iteration (the least
// of 20 repetitions each):
//   terms + load (full system) in ns per node (aim: under 1 us, and below
//   factor + solve), sparse_refactor and sparse_solve;
//   the first ordering (the factorisation after the fill-ins are stripped,
//   less a refactorisation) and the fill-ins (sparse_fillin_count);
//   operator new calls during the repetitions (aim: none) and the peak
//   resident memory so far (the cases run from the smallest).
// The refactorisation should grow no faster than n^1.5 (nested dissection
// on a planar mesh): the last column prints the growth exponent against the
// previous case. Usage: grelt_twod_bench [--export DIR] writes each case's
// matrix (values of one load, before factoring) as DIR/twod_<nx>x<ny>.mtx
// (MatrixMarket coordinate) for `sparse_bench mtx FILE...`, which orders,
// refactors and solves them with KLU beside the sparse package; --cases N
// runs the N smallest cases only (the largest takes many minutes).
#include "grelt/input/doping_profile.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/input/structure_cards.h"
#include "grelt/support/globals.h"
#include "grelt/support/material.h"
#include "grelt/support/solver_statistics.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_equations.h"
#include "grelt/twod/twod_geometry.h"
#include "grelt/twod/twod_mesh.h"
#include "grelt/twod/twod_setup.h"
#include "grelt/twod/twod_solve.h"
#include "maths/sparse/sparse.h"

#include "circuit/frontend_interface.h"

#include "device_bench.h"
#include "grelt_mos.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

FrontEndInterface benchFrontEnd{};
using grelt_bench::Mos;

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct ExportContext {
    std::FILE* file;
};

void exportElement(void* context, SparseElement* element, int row, int column)
{
    std::fprintf(static_cast<ExportContext*>(context)->file, "%d %d %.17g\n", row, column, element->Re);
}

void exportMatrix(TwoDimDevice* d, const std::string& directory)
{
    const std::string name = directory + "/twod_" + std::to_string(d->nx) + "x" + std::to_string(d->ny) + ".mtx";
    std::FILE* file = std::fopen(name.c_str(), "w");
    if (!file) {
        std::perror(name.c_str());
        return;
    }
    TWOfullLoad(d, false, nullptr);
    int count = 0;
    sparse_visit_elements(d->matrix, [](void* c, SparseElement*, int, int) { ++*static_cast<int*>(c); }, &count);
    std::fprintf(file, "%%%%MatrixMarket matrix coordinate real general\n%d %d %d\n", d->numEqns, d->numEqns, count);
    ExportContext context{file};
    sparse_visit_elements(d->matrix, exportElement, &context);
    std::fclose(file);
}

struct Figures {
    double refactor = 0.0;
    int unknowns = 0;
};

Figures runCase(int nx, int ny, const char* exportDirectory, const Figures& previous)
{
    Mos m;
    Figures f;
    if (!grelt_bench::buildMos(m, nx, ny)) {
        std::printf("%4d x %-4d: the mesh could not be built\n", nx, ny);
        return f;
    }
    TwoDimDevice* d = m.device;
    numericalSettingsReset();
    numericalSettings.srh = 1;
    numericalSettings.fldmob = 1;
    numericalSettings.mobilityDerivatives = 1;
    numericalSettings.itlim = 50;
    numericalSettings.dcDebug2D = 0;
    TWOequilSolve(d);
    TWObiasSolve(d, 50, false, nullptr);
    // Drain and gate in steps from equilibrium, each projected from the last
    // solution as the device loads do.
    for (int k = 0; k < 10; ++k) {
        NUMOSprojectVoltages(d, 0.1, 0.0, 0.15);
        TWObiasSolve(d, 50, false, nullptr);
    }
    const int converged = d->converged;
    double load = 1e30, refactor = 1e30, solve = 1e30;
    const long newsBefore = benchAllocations.load();
    for (int k = 0; k < 20; ++k) {
        const double t0 = bench_now();
        TWOfullLoad(d, false, nullptr);
        const double t1 = bench_now();
        sparse_refactor(d->matrix);
        const double t2 = bench_now();
        sparse_solve(d->matrix, d->rhs, d->update, nullptr, nullptr);
        const double t3 = bench_now();
        load = std::min(load, t1 - t0);
        refactor = std::min(refactor, t2 - t1);
        solve = std::min(solve, t3 - t2);
    }
    const long news = benchAllocations.load() - newsBefore;
    const int fillins = sparse_fillin_count(d->matrix);
    // The first ordering: the factorisation after the fill-ins are taken out
    // (the matrix is exported then, with the elements the device made).
    TWOfullLoad(d, false, nullptr);
    sparse_strip_fillins(d->matrix);
    if (exportDirectory)
        exportMatrix(d, exportDirectory);
    const double o0 = bench_now();
    sparse_refactor(d->matrix);
    const double order = bench_now() - o0 - refactor;
    f.refactor = refactor;
    f.unknowns = d->numEqns;
    double exponent = 0.0;
    if (previous.unknowns > 0)
        exponent = std::log(refactor / previous.refactor) / std::log(double(f.unknowns) / previous.unknowns);
    const int nodes = d->nodeCount;
    std::printf("%4d x %-4d %6d unknowns %s: terms+load %7.1f ns/node  refactor %9.1f us  solve %8.1f us  "
                "order %9.1f us  fill-ins %7d  %ld new  peak %ld kB  growth n^%.2f\n",
                nx, ny, d->numEqns, converged ? "converged" : "NOT converged", load * 1e9 / nodes, refactor * 1e6,
                solve * 1e6, order * 1e6, fillins, news, peakKilobytes(), exponent);
    TWOdestroy(d);
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* exportDirectory = nullptr;
    int cases = 4;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--export") == 0 && i + 1 < argc)
            exportDirectory = argv[++i];
        else if (std::strcmp(argv[i], "--cases") == 0 && i + 1 < argc)
            cases = std::atoi(argv[++i]);
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each case's line as it is done
    computeMachineLimits();
    benchFrontEnd.elapsedSeconds = bench_now;
    activeFrontEnd = &benchFrontEnd;
    Figures previous;
    int done = 0;
    for (auto [nx, ny] : {std::pair{20, 15}, std::pair{40, 30}, std::pair{80, 60}, std::pair{160, 120}})
        if (done++ < cases)
        previous = runCase(nx, ny, exportDirectory, previous);
    return 0;
}
