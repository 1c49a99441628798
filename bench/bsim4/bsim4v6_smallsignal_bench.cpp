// The cost of the BSIM4v6 small-signal slots on hand-set records (the
// evaluation's test bench, tests/devices/bsim4/bsim4v6/bsim4v6_rig.h): N
// instances (default 10^4) over a spread of biases, each evaluated once in
// the small-signal initialisation, then
//   - ns per instance per frequency: BSIM4v6slots::loadAc;
//   - ns per instance per s: BSIM4v6slots::loadPz;
//   - ns per instance per frequency: BSIM4v6slots::noiseEval's density point
//     (a step after the first, so the sources are integrated);
//   - allocations during those calls (operator new counted).
// Each figure is the least and the median of R runs (the machine is shared).
//
// Usage: bsim4v6_smallsignal_bench [--instances N] [--runs R] [--card "keyword=value ..."]
#include "bsim4v6_rig.h"
#include "bench_noise_point.h"
#include "device_bench.h"

#include "devices/bsim4/bsim4v6/bsim4v6_kind.h"
#include "devices/bsim4/common/b4_slots.h"

#include "devices/common/dev_parallel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct BenchFigure {
    double least, median;
};

BenchFigure benchSummary(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return { values.front(), values[values.size() / 2] };
}

} // namespace

int main(int argc, char** argv)
{
    int instances = 10000;
    int runs = 9;
    std::string card = "nmos rbodymod=1 rgatemod=1";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--instances"))
            instances = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--runs"))
            runs = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--card"))
            card = argv[i + 1];
    }
    B4v6Many many(card, instances);
    DEVparallelSetThreads(1);
    many.load(modeDcOp | initFloating);
    many.load(modeDcOp | initSmallSignal);
    CircuitRecord* circuit = &many.rig.circuit;
    // An adjoint solution for the noise: every node its own transfer.
    std::vector<double> irhs(many.rhs.size(), 0.0);
    for (size_t k = 0; k < many.rhs.size(); k++) {
        many.rhs[k] = 1e3 * std::sin(0.37 * static_cast<double>(k));
        irhs[k] = 1e3 * std::cos(0.11 * static_cast<double>(k));
    }
    circuit->irhs = irhs.data();
    circuit->omega = 2.0 * M_PI * 1e6;
    ModelHeader* head = &many.rig.model.header;

    std::vector<double> ac, pz, noise;
    ac.reserve(runs);
    pz.reserve(runs);
    noise.reserve(runs);
    double outputNoise = 0.0;
    ComplexValue s { -1e5, 2.0 * M_PI * 1e6 };
    NoiseData data = benchNoisePoint(1e3);
    BSIM4v6slots::loadAc(head, circuit); // warm up
    const long before = benchAllocations.load();
    for (int r = 0; r < runs; r++) {
        double t0 = bench_now();
        BSIM4v6slots::loadAc(head, circuit);
        double t1 = bench_now();
        BSIM4v6slots::loadPz(head, circuit, &s);
        double t2 = bench_now();
        BSIM4v6slots::noiseEval(NOISE_DENSITY, NOISE_CALC, head, circuit, &data, &outputNoise);
        double t3 = bench_now();
        ac.push_back((t1 - t0) / instances * 1e9);
        pz.push_back((t2 - t1) / instances * 1e9);
        noise.push_back((t3 - t2) / instances * 1e9);
    }
    const long allocations = benchAllocations.load() - before;

    const BenchFigure a = benchSummary(ac);
    const BenchFigure p = benchSummary(pz);
    const BenchFigure n = benchSummary(noise);
    std::printf("BSIM4v6 small-signal slots, %d instances, card \"%s\", %d runs (least / median)\n", instances,
        card.c_str(), runs);
    std::printf("  loadAc      %8.1f / %8.1f ns per instance per frequency\n", a.least, a.median);
    std::printf("  loadPz      %8.1f / %8.1f ns per instance per s\n", p.least, p.median);
    std::printf("  noise calc  %8.1f / %8.1f ns per instance per frequency\n", n.least, n.median);
    std::printf("  allocations during %d calls of each: %ld (output noise %g)\n", runs, allocations, outputNoise);
    return 0;
}
