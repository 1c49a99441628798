// The BSIM4 (4.7) kind's cost beside BSIM4v6's, timed inside the process:
//
//   load   N transistors in saturation (each its own drain node behind 10k
//          from 1.2 V, the gate at 1.2 V), one card read as version 4.7.0
//          (BSIM4) and as 4.6.5 (BSIM4v6); after "op" the kind's load
//          called alone at that solution with bypass off, in DC mode and
//          in transient mode, at 1 and 8 threads ("num_threads" before the
//          setup): ns per instance per call and the heap allocations
//          (operator new) during the calls;
//   ring   a ring of 501 CMOS inverters (1,002 transistors, 10 fF loads)
//          started by .ic, "tran 50p 20n uic", per kind at 1 and 8
//          threads: wall time, Newton iterations, accepted points, time in
//          loads against factor and solve.
//
// Each figure is the median of several runs (the machine is shared).
//
// Usage: bsim4_versions_bench [--instances N] [--calls K] [--runs R] [--stages S] [--only load|ring]
#include "frontend/cmdlang/control.h"
#include "frontend/cmdlang/general.h"
#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/words.h"
#include "frontend/deck/source.h"
#include "frontend/simif/circuits.h"
#include "frontend/startup/startup.h"
#include "frontend/vectors/vectors.h"

#include "circuit/circuit.h"
#include "circuit/device.h"
#include "circuit/siminterface.h"

#include "device_bench.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The stream the figures are written to. It stays null until main opens it, so bench_load and
// bench_ring can run only after that.
FILE* benchReport = nullptr;

// Takes its own copy, so the sort leaves the caller's order of runs alone. An even count gives the
// upper of the two middle values: for four runs it is index 2, the third smallest. The list must
// not be empty, which main ensures by keeping runs at 1 or more.
double bench_median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Both kinds read the same parameters, so their decks differ only in the version on the model
// line.
const char* const card = "vth0=0.7 u0=0.067 eu=1.67";
const char* const pcard = "vth0=-0.7 u0=0.067 eu=1.67";

// Writing leaves the position at the end of the file, so without the rewind the reader would find
// no deck. A tmpfile has no name to clean up and disappears when it is closed.
FILE* bench_text_stream(const std::string& text)
{
    FILE* deck = std::tmpfile();
    std::fputs(text.c_str(), deck);
    std::rewind(deck);
    return deck;
}

void bench_threads(int threads)
{
    cp_evloop(("set num_threads=" + std::to_string(threads)).c_str());
}

// The first line of a deck is its title, so the instance count there is only text.
std::string bench_load_deck(const char* version, int instances)
{
    std::ostringstream text;
    text << instances << " saturated BSIM4 transistors\n.model nm nmos level=54 version=" << version << " " << card
         << "\nVDD vdd 0 1.2\nVG g 0 1.2\n";
    for (int i = 0; i < instances; i++)
        text << "M" << i << " d" << i << " g 0 0 nm W=10u L=1u\nR" << i << " vdd d" << i << " 10k\n";
    text << ".end\n";
    return text.str();
}

// Calls the kind's load through its descriptor, so no factor or solve falls inside the timing. The
// "op" beforehand is what sets the circuit up and leaves the solution that the calls evaluate.
void bench_load(const char* kind, const char* version, int threads, int instances, int calls, int runs)
{
    bench_threads(threads);
    inp_source_deck(bench_text_stream(bench_load_deck(version, instances)), false, nullptr);
    cp_evloop("op");
    CircuitRecord* circuit = current_circ ? current_circ->ci_circuit : nullptr;
    ModelHeader* head = circuit ? CKTmodelHead(circuit, CKTdeviceTypeIndex(kind)) : nullptr;
    // The head is null both when the deck gave no circuit and when the circuit holds no models of
    // this kind. Either ends the whole program with status 1.
    if (!head) {
        std::fprintf(stderr, "bsim4_versions_bench: no %s models after op\n", kind);
        std::exit(1);
    }
    const DeviceDescriptor* descriptor = DeviceList[CKTdeviceTypeIndex(kind)];
    // No solve runs between the calls, so the voltages stay the same, and with bypass on a load
    // could skip the very evaluation being timed.
    circuit->bypass = 0;
    const struct {
        const char* name;
        int mode;
    } forms[] = { { "DC", modeDcOp | initFloating }, { "transient", modeTransient | initFloating } };
    for (const auto& form : forms) {
        circuit->mode = form.mode;
        // Only an operating point has run, so the integration settings of a transient step are
        // filled in by hand. They are those of backward Euler: with a step h of 1e-9 s the
        // coefficients are 1/h = 1e9 and -1/h = -1e9.
        if (form.mode & modeTransient) {
            circuit->integOrder = 1;
            circuit->stepSize = 1e-9;
            circuit->integCoeffs[0] = 1e9;
            circuit->integCoeffs[1] = -1e9;
            // Makes the two earlier time points equal to the present one. A charge q then
            // integrates to 1e9 q - 1e9 q = 0, so the state stays that of a circuit at rest.
            for (int v = 1; v < 3; v++)
                std::copy(circuit->stateVectors[0], circuit->stateVectors[0] + circuit->numStates,
                    circuit->stateVectors[v]);
        }
        std::vector<double> perCall;
        // Summed over all the runs of a form, unlike the time, which is kept per run.
        long allocations = 0;
        for (int r = 0; r < runs; r++) {
            const long before = benchAllocations.load();
            const double start = bench_now();
            for (int k = 0; k < calls; k++)
                descriptor->load(head, circuit);
            const double seconds = bench_now() - start;
            allocations += benchAllocations.load() - before;
            // This is wall time, so more threads lower it. For example, 0.5 s for 50 calls on
            // 10,000 instances is 5e8 ns / 5e5 = 1000 ns. The cast keeps the product of the two
            // counts from overflowing an int.
            perCall.push_back(1e9 * seconds / (static_cast<double>(calls) * instances));
        }
        std::fprintf(benchReport,
            "load %s (%s), %s, %d thread(s): %d instances, %d calls: %.1f ns per instance per call (median of %d; "
            "least %.1f), %ld allocations in the calls\n",
            kind, version, form.name, threads, instances, calls, bench_median(perCall), runs,
            *std::min_element(perCall.begin(), perCall.end()), allocations);
    }
    // Drops the results and the circuit, so that the next deck starts without them.
    cp_evloop("destroy all");
    cp_evloop("remcirc");
}

std::string bench_ring_deck(const char* version, int stages)
{
    std::ostringstream text;
    text << "ring of " << stages << " inverters\nvdd vdd 0 1.2\n.model nch nmos level=54 version=" << version << " "
         << card << "\n.model pch pmos level=54 version=" << version << " " << pcard << "\n";
    for (int i = 0; i < stages; i++) {
        // The last stage drives node 0 and so closes the ring: with 501 stages, stage 500 gives
        // 501 % 501 = 0.
        const int next = (i + 1) % stages;
        text << "mn" << i << " n" << next << " n" << i << " 0 0 nch l=1u w=10u\nmp" << i << " n" << next << " n" << i
             << " vdd vdd pch l=1u w=10u\nc" << i << " n" << next << " 0 10f\n";
    }
    // The two starting voltages agree with inverter 0, whose input n0 is low and whose output n1
    // is high.
    text << ".ic v(n0)=0 v(n1)=1.2\n.end\n";
    return text.str();
}

// Reads the deck afresh for each run, so no run starts from the state another left. Reading the
// deck is outside the wall time, while the setup done by the "tran" command is inside it.
void bench_ring(const char* kind, const char* version, int threads, int stages, int runs)
{
    const std::string deck = bench_ring_deck(version, stages);
    std::vector<double> wall, load, factor, solve;
    int iterations = 0, accepted = 0;
    for (int r = 0; r < runs; r++) {
        bench_threads(threads);
        inp_source_deck(bench_text_stream(deck), false, nullptr);
        CircuitRecord* circuit = current_circ->ci_circuit;
        const double start = bench_now();
        cp_evloop("tran 50p 20n uic");
        wall.push_back(bench_now() - start);
        // The statistics belong to the circuit, so they are copied out before "remcirc" removes
        // it.
        const CircuitStatistics* stats = circuit->statistics;
        load.push_back(stats->tranLoadTime);
        factor.push_back(stats->tranFactorTime);
        solve.push_back(stats->tranSolveTime);
        // The two counts are those of the last run, while each time gets a median of its own. The
        // load, factor and solve medians may therefore come from different runs.
        iterations = stats->transientIterations;
        accepted = stats->acceptedPoints;
        cp_evloop("destroy all");
        cp_evloop("remcirc");
    }
    std::fprintf(benchReport,
        "ring %s (%s), %d thread(s): %d inverters (%d transistors), tran 50p 20n: %.3f s wall (median of %d; least "
        "%.3f), %d transient iterations, %d accepted points; load %.3f s, factor %.3f s, solve %.3f s\n",
        kind, version, threads, stages, 2 * stages, bench_median(wall), runs,
        *std::min_element(wall.begin(), wall.end()), iterations, accepted, bench_median(load), bench_median(factor),
        bench_median(solve));
}

} // namespace

int main(int argc, char** argv)
{
    int instances = 10000;
    int calls = 50;
    int runs = 5;
    int stages = 501;
    const char* only = nullptr;
    // Options are read as name and value pairs: a last name without a value is ignored, and so is
    // an unknown pair. Text that is not a number reads as 0 and is raised to the least value
    // allowed. The stage count is also made odd, since a ring of inverters oscillates only with an
    // odd number: 500 | 1 gives 501.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--instances") == 0)
            instances = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--calls") == 0)
            calls = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--stages") == 0)
            stages = std::max(3, std::atoi(argv[i + 1]) | 1);
        else if (std::strcmp(argv[i], "--only") == 0)
            only = argv[i + 1];
    }
    cp_install_hooks();
    cp_lexer_init();
    vec_init();
    SIMinit();
    FILE* sink = std::fopen("/dev/null", "w");
    if (!sink)
        return 1;
    // The simulator's own reports go to /dev/null, the figures to the
    // standard output it had.
    benchReport = fdopen(dup(STDOUT_FILENO), "w");
    // The duplicate must be made before this line. It has a descriptor of its own, so it still
    // leads to the old output after stdout is reopened.
    if (!benchReport || !std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
        return 1;
    cp_std_out = cp_cur_out = sink;
    cp_interactive_input = 0;
    const struct {
        const char* kind;
        const char* version;
    } kinds[] = { { "BSIM4", "4.7.0" }, { "BSIM4v6", "4.6.5" } };
    // The threads are the outer loop, so the two kinds are timed one after the other at the same
    // thread count.
    for (int threads : { 1, 8 }) {
        for (const auto& k : kinds) {
            if (!only || std::strcmp(only, "load") == 0)
                bench_load(k.kind, k.version, threads, instances, calls, runs);
        }
    }
    for (int threads : { 1, 8 }) {
        for (const auto& k : kinds) {
            if (!only || std::strcmp(only, "ring") == 0)
                bench_ring(k.kind, k.version, threads, stages, runs);
        }
    }
    std::fclose(benchReport);
    return 0;
}
