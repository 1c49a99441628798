// The cost of the serial BSIM4v5 load, evaluate-and-stamp per instance,
// beside the BSIM4v6 load on the same circuit at one thread: N instances
// (default 10^4) of one card, l = 1u, w = 10u, each its own drain node
// behind 10k from 1.2 V, the gate at 1 V. The circuit is read, set up and
// given its temperature pass by the program's own code; the solution is
// put at the bias (drains at 0.6 V) and the kind's load slot is called
// repeatedly in a transient iteration (charges, integration and stamps).
// Reported: the least and the median over the runs of the time per
// instance, and the operator new calls during the timed loads (a load
// makes none). The machine is shared: read the least.
//
// Usage: bsim4v5_load_bench [--instances N] [--runs R] [--loads L]
#include "frontend/cmdlang/control.h"
#include "frontend/cmdlang/general.h"
#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/words.h"
#include "frontend/deck/source.h"
#include "frontend/simif/circuits.h"
#include "frontend/startup/startup.h"
#include "frontend/vectors/vectors.h"

#include "circuit/circuit.h"
#include "circuit/run.h"
#include "circuit/siminterface.h"
#include "device_bench.h"
#include "devices/bsim4/bsim4v5/bsim4v5_eval.h"
#include "devices/bsim4/bsim4v6/bsim4v6_eval.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "devices/common/dev_parallel.h"

namespace {

constexpr int BSIM4v5_TYPE = 12;
constexpr int BSIM4v6_TYPE = 13;

std::string bench_deck(int instances, const char* version)
{
    std::string text = std::to_string(instances) + " BSIM4 transistors\n";
    text += std::string(".model nm nmos level=54 version=") + version + " ud=0\nVDD vdd 0 1.2\nVG g 0 1\n";
    char line[160];
    for (int i = 0; i < instances; i++) {
        std::snprintf(line, sizeof line,
            "M%d d%d g 0 0 nm l=1u w=10u as=1e-11 ad=1e-11 ps=2.2e-5 pd=2.2e-5\nR%d vdd d%d 10k\n", i, i, i, i);
        text += line;
    }
    return text + ".end\n";
}

struct BenchFigures {
    double least, median;
    long allocations;
};

// Reads the deck, sets it up, and times `loads` calls of the kind's load
// slot, `runs` times; false when a step failed.
bool bench_load(int instances, const char* version, int type, int runs, int loads, FILE* report, BenchFigures* out)
{
    const std::string text = bench_deck(instances, version);
    FILE* deck = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    inp_source_deck(deck, false, nullptr);
    CircuitRecord* circuit = current_circ ? current_circ->ci_circuit : nullptr;
    if (!circuit || CKTsetupDevices(circuit) || CKTtemperatureAll(circuit)) {
        std::fprintf(report, "the %s deck did not set up\n", version);
        return false;
    }
    ModelHeader* head = circuit->modelHeads[type];
    if (!head) {
        std::fprintf(report, "no model of type %d\n", type);
        return false;
    }
    const DeviceDescriptor* kind = DEVdescriptor(type);
    for (int i = 0; i < circuit->nextEquation; i++)
        circuit->rhsOld[i] = 0.6;
    circuit->rhsOld[0] = 0.0;
    circuit->mode = modeTransient | initFloating;
    circuit->integMethod = METHOD_TRAPEZOIDAL;
    circuit->integOrder = 1;
    circuit->integCoeffs[0] = 1e9;
    circuit->integCoeffs[1] = -1e9;
    circuit->bypass = 0;
    std::vector<double> perInstance;
    perInstance.reserve(runs); // no allocation of the bench's own inside the count
    const long before = benchAllocations.load();
    for (int r = 0; r < runs; r++) {
        const double t0 = bench_now();
        for (int k = 0; k < loads; k++)
            if (ErrorCode code = kind->load(head, circuit)) {
                std::fprintf(report, "the load failed: %d\n", code);
                return false;
            }
        perInstance.push_back((bench_now() - t0) / (static_cast<double>(loads) * instances));
    }
    out->allocations = benchAllocations.load() - before;
    std::sort(perInstance.begin(), perInstance.end());
    out->least = perInstance.front();
    out->median = perInstance[perInstance.size() / 2];
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    int instances = 10000;
    int runs = 9;
    int loads = 20;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--instances") == 0)
            instances = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--loads") == 0)
            loads = std::max(1, std::atoi(argv[i + 1]));
    }
    DEVparallelSetThreads(1);
    cp_install_hooks();
    cp_lexer_init();
    vec_init();
    SIMinit();
    FILE* sink = std::fopen("/dev/null", "w");
    if (!sink)
        return 1;
    FILE* report = fdopen(dup(STDOUT_FILENO), "w");
    if (!report || !std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
        return 1;
    cp_std_out = cp_cur_out = sink;
    cp_interactive_input = 0;
    BenchFigures v5 {}, v6 {};
    if (!bench_load(instances, "4.5.0", BSIM4v5_TYPE, runs, loads, report, &v5)
        || !bench_load(instances, "4.6.5", BSIM4v6_TYPE, runs, loads, report, &v6))
        return 1;
    std::fprintf(report, "%d instances, %d loads per run, %d runs (least / median), transient iteration:\n", instances,
        loads, runs);
    std::fprintf(report, "  BSIM4v5 load (serial)       %8.1f / %8.1f ns per instance, %ld allocations\n",
        1e9 * v5.least, 1e9 * v5.median, v5.allocations);
    std::fprintf(report, "  BSIM4v6 load (1 thread)     %8.1f / %8.1f ns per instance, %ld allocations\n",
        1e9 * v6.least, 1e9 * v6.median, v6.allocations);
    std::fclose(report);
    return 0;
}
