// The cost of the BSIM3 setup and temperature pass: N instances (default
// 10^4) of one model over S distinct (w, l) (default 100, w 1u ... 10u by
// l 0.5u ... 5u), each its own drain node behind 10k from 1.8 V, the gate
// at 1.2 V. Timed inside the process on the built circuit: the core's
// device setup (defaults, nodes, matrix elements, instance array) and its
// temperature pass (one size record and one parameter check per size,
// found by a linear walk for the others), and the two together. Each
// figure is the median of several runs (the machine is shared).
//
// Usage: bsim3_bench [--instances N] [--sizes S] [--runs R] [--deck FILE]
//   --deck FILE writes the deck (with ".op" for gnucap, gnucap_bsim3.sh).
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

double bench_median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double bench_now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// gnucap reads the same text: its level 49 is its BSIM3 (version 3.3).
std::string bench_deck(int instances, int sizes, bool withOp)
{
    std::string text = std::to_string(instances) + " BSIM3 transistors of " + std::to_string(sizes) + " sizes\n";
    text += ".model nm nmos level=49 version=3.3.0 tox=1e-8 nch=1e17\nVDD vdd 0 1.8\nVG g 0 1.2\n";
    const int side = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(sizes))));
    char line[160];
    for (int i = 0; i < instances; i++) {
        const int size = i % sizes;
        const double w = 1.0 + (size % side);
        const double l = 0.5 * (1 + size / side);
        std::snprintf(line, sizeof line, "M%d d%d g 0 0 nm W=%gu L=%gu\nR%d vdd d%d 10k\n", i, i, w, l, i, i);
        text += line;
    }
    if (withOp)
        text += ".op\n";
    return text + ".end\n";
}

} // namespace

int main(int argc, char** argv)
{
    int instances = 10000;
    int sizes = 100;
    int runs = 7;
    const char* deckFile = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--instances") == 0)
            instances = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--sizes") == 0)
            sizes = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--deck") == 0)
            deckFile = argv[i + 1];
    }
    if (deckFile) {
        FILE* out = std::fopen(deckFile, "w");
        if (!out)
            return 1;
        std::fputs(bench_deck(instances, sizes, true).c_str(), out);
        std::fclose(out);
        return 0;
    }
    cp_install_hooks();
    cp_lexer_init();
    vec_init();
    SIMinit();
    FILE* sink = std::fopen("/dev/null", "w");
    if (!sink)
        return 1;
    // The simulator's own reports go to /dev/null (the check's log to the
    // working directory), the figures to the standard output it had.
    FILE* report = fdopen(dup(STDOUT_FILENO), "w");
    if (!report || !std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
        return 1;
    cp_std_out = cp_cur_out = sink;
    cp_interactive_input = 0;
    const std::string text = bench_deck(instances, sizes, false);
    FILE* deck = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    inp_source_deck(deck, false, nullptr);
    CircuitRecord* circuit = current_circ ? current_circ->ci_circuit : nullptr;
    if (!circuit) {
        std::fprintf(report, "the deck did not load\n");
        return 1;
    }
    std::vector<double> setup, temperature;
    for (int r = 0; r < runs; r++) {
        CKTteardownDevices(circuit);
        const double t0 = bench_now();
        const ErrorCode prepared = CKTsetupDevices(circuit);
        const double t1 = bench_now();
        const ErrorCode tempered = prepared ? prepared : CKTtemperatureAll(circuit);
        const double t2 = bench_now();
        if (prepared || tempered) {
            std::fprintf(report, "setup or temperature failed: %d %d\n", prepared, tempered);
            return 1;
        }
        setup.push_back(t1 - t0);
        temperature.push_back(t2 - t1);
    }
    std::vector<double> both;
    for (int r = 0; r < runs; r++)
        both.push_back(setup[r] + temperature[r]);
    std::fprintf(report, "%d BSIM3 instances, %d sizes, median of %d runs:\n", instances, sizes, runs);
    std::fprintf(report, "  setup (all kinds)        %8.3f ms\n", 1e3 * bench_median(setup));
    std::fprintf(report, "  temperature pass         %8.3f ms\n", 1e3 * bench_median(temperature));
    std::fprintf(report, "  setup + temperature      %8.3f ms\n", 1e3 * bench_median(both));
    std::fclose(report);
    return 0;
}
