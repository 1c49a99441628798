// The cost of the BSIM4v6 prepare and temperature pass: N instances
// (default 10^4) of one model over S distinct (w, l) (default 100, w 1u
// ... 10u by l 0.5u ... 5u), each its own drain node behind 10k from
// 1.8 V, the gate at 1.2 V. Timed inside the process on the built
// circuit, the median of several runs (the machine is shared):
//   - the kind's prepare slot alone on the set-up circuit (the defaults,
//     the kept nodes, the 70 elements found again, the instance array);
//   - the core's whole device setup (every kind) after a teardown;
//   - the kind's temperature pass with S sizes and with one size, so that
//     the cost of a size record, (T_S - T_1) / (S - 1), stands apart from
//     the cost of an instance, T_1 / N (each instance runs the parameter
//     check, which rewrites "bsim4v6.out" in the working directory).
// The record sizes are printed too.
//
// Usage: bsim4_bench [--instances N] [--sizes S] [--runs R]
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
#include "devices/bsim4/bsim4v6/bsim4v6_defs.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int BSIM4v6_TYPE = 13;

double bench_median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double bench_now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string bench_deck(int instances, int sizes)
{
    std::string text = std::to_string(instances) + " BSIM4v6 transistors of " + std::to_string(sizes) + " sizes\n";
    text += ".model nm nmos level=54 version=4.6.5 rsh=10 dmcg=1u\nVDD vdd 0 1.8\nVG g 0 1.2\n";
    const int side = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(sizes))));
    char line[160];
    for (int i = 0; i < instances; i++) {
        const int size = i % sizes;
        const double w = 1.0 + (size % side);
        const double l = 0.5 * (1 + size / side);
        std::snprintf(line, sizeof line, "M%d d%d g 0 0 nm W=%gu L=%gu\nR%d vdd d%d 10k\n", i, i, w, l, i, i);
        text += line;
    }
    return text + ".end\n";
}

struct BenchTimes {
    double prepare, setup, temperature;
};

// Loads the deck as the current circuit and times its runs; false when
// it did not load or a pass failed.
bool bench_run(int instances, int sizes, int runs, FILE* report, BenchTimes* times)
{
    const std::string text = bench_deck(instances, sizes);
    FILE* deck = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    inp_source_deck(deck, false, nullptr);
    CircuitRecord* circuit = current_circ ? current_circ->ci_circuit : nullptr;
    if (!circuit) {
        std::fprintf(report, "the deck did not load\n");
        return false;
    }
    std::vector<double> prepare, setup, temperature;
    for (int r = 0; r < runs; r++) {
        CKTteardownDevices(circuit);
        const double t0 = bench_now();
        ErrorCode error = CKTsetupDevices(circuit);
        const double t1 = bench_now();
        int states = 0;
        if (!error)
            error = BSIM4v6prepare(circuit->matrix, circuit->modelHeads[BSIM4v6_TYPE], circuit, &states);
        const double t2 = bench_now();
        if (!error)
            error = BSIM4v6temp(circuit->modelHeads[BSIM4v6_TYPE], circuit);
        const double t3 = bench_now();
        if (error) {
            std::fprintf(report, "setup or temperature failed: %d\n", error);
            return false;
        }
        setup.push_back(t1 - t0);
        prepare.push_back(t2 - t1);
        temperature.push_back(t3 - t2);
    }
    *times = { bench_median(prepare), bench_median(setup), bench_median(temperature) };
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    int instances = 10000;
    int sizes = 100;
    int runs = 7;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--instances") == 0)
            instances = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--sizes") == 0)
            sizes = std::max(2, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
    }
    cp_install_hooks();
    cp_lexer_init();
    vec_init();
    SIMinit();
    FILE* sink = std::fopen("/dev/null", "w");
    if (!sink)
        return 1;
    // The simulator's own reports go to /dev/null (the check's report to
    // the working directory), the figures to the standard output it had.
    FILE* report = fdopen(dup(STDOUT_FILENO), "w");
    if (!report || !std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
        return 1;
    cp_std_out = cp_cur_out = sink;
    cp_interactive_input = 0;
    BenchTimes many {}, one {};
    if (!bench_run(instances, sizes, runs, report, &many) || !bench_run(instances, 1, runs, report, &one))
        return 1;
    const double n = instances;
    std::fprintf(report, "%d BSIM4v6 instances, %d sizes, median of %d runs:\n", instances, sizes, runs);
    std::fprintf(report, "  device setup (all kinds)   %9.3f ms\n", 1e3 * many.setup);
    std::fprintf(report, "  BSIM4v6 prepare again      %9.3f ms  %8.1f ns per instance\n", 1e3 * many.prepare,
        1e9 * many.prepare / n);
    std::fprintf(report, "  temperature pass           %9.3f ms  (%d sizes)\n", 1e3 * many.temperature, sizes);
    std::fprintf(report, "  temperature pass           %9.3f ms  (1 size)\n", 1e3 * one.temperature);
    std::fprintf(report, "  per instance               %9.1f ns\n", 1e9 * one.temperature / n);
    std::fprintf(report, "  per size record            %9.1f ns\n",
        1e9 * (many.temperature - one.temperature) / (sizes - 1));
    std::fprintf(report, "  bytes: instance %zu, size record %zu, model %zu\n", sizeof(BSIM4v6instance),
        sizeof(BSIM4v6sizeParams), sizeof(BSIM4v6model));
    std::fclose(report);
    return 0;
}
