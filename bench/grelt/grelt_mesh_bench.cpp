// The cost of the numerical devices' mesh and doping setups:
//   1. meshSetup of about 10^4 lines, by equal steps and by max-limited
//      automatic spacing, in microseconds per line (aim: under 1);
//   2. dopingSetup of five Gaussian doping cards on a 200 x 200 mesh and
//      the evaluation of every profile at every node, in nanoseconds per
//      node and profile (aim: under 100; one exp is about 20);
// each the least of several runs, and the peak memory.
#include "grelt/devices/numerical_model.h"
#include "grelt/input/card_list.h"
#include "grelt/input/doping_card.h"
#include "grelt/input/doping_profile.h"
#include "grelt/input/mesh_card.h"

#include "circuit/util/memory.h"

#include "device_bench.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A card row's id, set by keyword through the card's table.
int bench_row(const ParamDescriptor* rows, int count, const char* keyword)
{
    for (int i = 0; i < count; i++) {
        if (std::string(rows[i].keyword) == keyword)
            return rows[i].paramId;
    }
    std::fprintf(stderr, "no row %s\n", keyword);
    std::exit(1);
}

void bench_mesh_real(void* card, const char* keyword, double value)
{
    ParamValue v {};
    v.rValue = value;
    meshSetParam(bench_row(meshParams.data(), meshParamCount, keyword), &v, card);
}

void bench_mesh_int(void* card, const char* keyword, int value)
{
    ParamValue v {};
    v.iValue = value;
    meshSetParam(bench_row(meshParams.data(), meshParamCount, keyword), &v, card);
}

// x cards from 0: `cards` intervals of the width, each by `number` equal
// steps (number > 0) or growing from h.start to h.max.
NumericalModel* bench_mesh_model(int cards, double width, int number, double hStart, double hMax, double ratio)
{
    auto* model = static_cast<NumericalModel*>(mem_alloc(sizeof(NumericalModel)));
    void* card = nullptr;
    xMeshNewCard(&card, &model->header);
    bench_mesh_real(card, "location", 0.0);
    for (int i = 0; i < cards; i++) {
        xMeshNewCard(&card, &model->header);
        bench_mesh_real(card, "width", width);
        if (number > 0) {
            bench_mesh_int(card, "number", number);
        } else {
            bench_mesh_real(card, "h.start", hStart);
            bench_mesh_real(card, "h.max", hMax);
            bench_mesh_real(card, "ratio", ratio);
        }
    }
    return model;
}

void bench_mesh(const char* what, NumericalModel* model, int runs)
{
    double best = 1e300;
    int count = 0;
    for (int r = 0; r < runs; r++) {
        MeshLineRec* lines = nullptr;
        double start = bench_now();
        if (meshSetup(model->xMeshCards, 'x', &count, &lines) != ERR_OK) {
            std::fprintf(stderr, "%s: the setup failed\n", what);
            std::exit(1);
        }
        best = std::min(best, bench_now() - start);
        cardListFree(lines);
    }
    std::printf("meshSetup, %-36s %6d lines  %8.3f us  %6.3f us/line\n", what, count, best * 1e6, best * 1e6 / count);
    numericalModelCardsFree(model);
    mem_release(model);
}

void bench_doping_real(void* card, const char* keyword, double value)
{
    ParamValue v {};
    v.rValue = value;
    dopingSetParam(bench_row(dopingParams.data(), dopingParamCount, keyword), &v, card);
}

void bench_doping_flag(void* card, const char* keyword)
{
    ParamValue v {};
    v.iValue = 1;
    dopingSetParam(bench_row(dopingParams.data(), dopingParamCount, keyword), &v, card);
}

void bench_doping(int runs)
{
    const int n = 200;
    // 200 x 200 lines over 10 x 10 microns.
    NumericalModel* xModel = bench_mesh_model(1, 10.0, n - 1, 0, 0, 0);
    MeshLineRec* xLines = nullptr;
    MeshLineRec* yLines = nullptr;
    int count = 0;
    meshSetup(xModel->xMeshCards, 'x', &count, &xLines);
    meshSetup(xModel->xMeshCards, 'y', &count, &yLines);
    std::vector<double> xs, ys;
    for (const MeshLineRec* line = xLines; line; line = line->link)
        xs.push_back(line->position);
    for (const MeshLineRec* line = yLines; line; line = line->link)
        ys.push_back(line->position);

    // Five Gaussian implants, each in a box of its own, with lateral
    // fall-off, donors and acceptors.
    auto* model = static_cast<NumericalModel*>(mem_alloc(sizeof(NumericalModel)));
    for (int k = 0; k < 5; k++) {
        void* card = nullptr;
        dopingNewCard(&card, &model->header);
        bench_doping_flag(card, "gaussian");
        bench_doping_flag(card, k % 2 ? "acceptor" : "donor");
        bench_doping_real(card, "peak.conc", 1e16 * (k + 1));
        bench_doping_real(card, "x.low", 1.0 + k);
        bench_doping_real(card, "x.high", 2.0 + k);
        bench_doping_real(card, "y.low", 0.0);
        bench_doping_real(card, "y.high", 0.5 * k);
        bench_doping_real(card, "char.length", 0.3 + 0.2 * k);
    }
    double bestSetup = 1e300;
    double bestNodes = 1e300;
    double sum = 0.0;
    for (int r = 0; r < runs; r++) {
        DopingProfile* profiles = nullptr;
        DopingTable* tables = nullptr;
        double start = bench_now();
        if (dopingSetup(xLines, yLines, model->dopingCards, &profiles, &tables) != ERR_OK) {
            std::fprintf(stderr, "doping: the setup failed\n");
            std::exit(1);
        }
        double middle = bench_now();
        for (double x : xs) {
            for (double y : ys) {
                double net = 0.0;
                for (const DopingProfile* p = profiles; p; p = p->link)
                    net += twoDimNodeDoping(tables, p, x, y);
                sum += net;
            }
        }
        double end = bench_now();
        bestSetup = std::min(bestSetup, middle - start);
        bestNodes = std::min(bestNodes, end - middle);
        dopingProfilesFree(profiles);
        dopingTablesFree(tables);
    }
    double evaluations = static_cast<double>(xs.size() * ys.size() * 5);
    std::printf("dopingSetup, 5 Gaussian cards                 %8.3f us\n", bestSetup * 1e6);
    std::printf("node doping, %zu x %zu nodes x 5 profiles     %8.3f ms  %6.1f ns/node-profile  (sum %g)\n",
                xs.size(), ys.size(), bestNodes * 1e3, bestNodes * 1e9 / evaluations, sum);
    cardListFree(xLines);
    cardListFree(yLines);
    numericalModelCardsFree(xModel);
    mem_release(xModel);
    numericalModelCardsFree(model);
    mem_release(model);
}

} // namespace

int main()
{
    bench_mesh("equal steps, 1 card", bench_mesh_model(1, 100.0, 10000, 0, 0, 0), 20);
    bench_mesh("equal steps, 100 cards", bench_mesh_model(100, 1.0, 100, 0, 0, 0), 20);
    // Each card: about 24 geometric steps from 0.001 to 0.01 micron, then
    // about 978 of 0.01 micron.
    bench_mesh("max-limited spacing, 10 cards", bench_mesh_model(10, 10.0, 0, 0.001, 0.01, 1.1), 20);
    bench_doping(20);
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory %.1f MB\n", usage.ru_maxrss / 1024.0);
    return 0;
}
