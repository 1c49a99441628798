// The cost of the BSIM4v6 load on hand-set records (the evaluation's test
// bench, tests/devices/bsim4/bsim4v6/bsim4v6_rig.h): N instances (default
// 10^4) over a spread of biases, bypass off, DC mode.
//   - ns per evaluation: BSIM4v6evaluateInstance over the array on one
//     thread;
//   - ns per stamp: BSIM4v6stampMatrix over the array;
//   - allocations during the loads (operator new counted);
//   - the whole load at 1, 2, 4 and 8 threads and its speed-up.
// Each figure is the least and the median of R runs (the machine is shared).
//
// Usage: bsim4v6_load_bench [--instances N] [--runs R] [--card "keyword=value ..."]
#include "bsim4v6_rig.h"
#include "device_bench.h"

#include "devices/common/dev_parallel.h"

#include <algorithm>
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
    std::string card = "nmos";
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
    many.load(modeDcOp | initFloating); // warm up, states at the biases
    CircuitRecord* circuit = &many.rig.circuit;
    circuit->mode = modeDcOp | initFloating;

    // The figures' vectors are reserved: the counted allocations are the
    // load's alone.
    std::vector<double> evaluation, stamp;
    evaluation.reserve(runs);
    stamp.reserve(runs);
    long allocations = 0;
    long before = benchAllocations.load();
    for (int r = 0; r < runs; r++) {
        double t0 = bench_now();
        for (BSIM4v6instance* h : many.array)
            BSIM4v6evaluateInstance(h, circuit);
        double t1 = bench_now();
        BSIM4v6stampMatrix(&many.rig.model, circuit);
        double t2 = bench_now();
        evaluation.push_back((t1 - t0) / instances * 1e9);
        stamp.push_back((t2 - t1) / instances * 1e9);
    }
    allocations += benchAllocations.load() - before;
    // The thread runtime makes its team at the first load of a thread
    // count; the counted loads come after that one.
    std::vector<double> loads[4];
    const int threadCounts[4] = { 1, 2, 4, 8 };
    for (int k = 0; k < 4; k++) {
        DEVparallelSetThreads(threadCounts[k]);
        loads[k].reserve(runs);
        many.load(modeDcOp | initFloating);
        before = benchAllocations.load();
        for (int r = 0; r < runs; r++) {
            const double t0 = bench_now();
            many.load(modeDcOp | initFloating);
            loads[k].push_back((bench_now() - t0) * 1e3);
        }
        allocations += benchAllocations.load() - before;
    }

    const BenchFigure e = benchSummary(evaluation);
    const BenchFigure s = benchSummary(stamp);
    std::printf("BSIM4v6 load, %d instances, card \"%s\", %d runs (least / median)\n", instances, card.c_str(), runs);
    std::printf("  evaluation  %8.1f / %8.1f ns per instance\n", e.least, e.median);
    std::printf("  stamp       %8.1f / %8.1f ns per instance\n", s.least, s.median);
    std::printf("  allocations during %d evaluations and loads: %ld\n", runs * (1 + 4) * instances, allocations);
    const BenchFigure one = benchSummary(loads[0]);
    for (int k = 0; k < 4; k++) {
        const BenchFigure l = benchSummary(loads[k]);
        std::printf("  load on %d thread%s %8.3f / %8.3f ms, speed-up %.2f (least)\n", threadCounts[k],
            threadCounts[k] == 1 ? " " : "s", l.least, l.median, one.least / l.least);
    }
    return 0;
}
