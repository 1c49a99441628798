// The SOI3 kind's costs, timed inside the process:
//   load     N instances in saturation (each its own drain behind 1k from
//            2 V, the front gate at 1.5 V), after "op": the kind's load
//            called alone at that solution, in the DC form and in the
//            transient form (charges formed and integrated against a
//            history held at the bias), without self-heating (rt 0) and
//            with one thermal stage: ns per instance per call and the
//            blocks allocated in the calls;
//   ring     a ring of S resistor-loaded inverters (default 101) with
//            0.1 pF loads from a zero start (uic), with the bypass option
//            B (default 0, the program's default): wall time, iterations,
//            accepted and rejected points, the load against factor and
//            solve, and the period.
// Usage: soi3_bench [--instances N] [--runs R] [--calls K] [--stages S] [--tstop T] [--bypass B]
//                   [--only load|ring]
#include "device_bench.h"
#include "temp_pass_bench.h"

#include "frontend/cmdlang/control.h"
#include "frontend/deck/source.h"
#include "frontend/simif/circuits.h"
#include "frontend/vectors/vectors.h"

#include "circuit/circuit.h"
#include "circuit/run.h"
#include "devices/soi/soi3/soi3_defs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Times the SOI3 device inside a running simulator, once by calling its load directly and once
// through a whole ring-oscillator transient. Each benchmark builds a deck as text, hands it to the
// deck reader through an in-memory stream, drives the simulator with typed commands and reads the
// results from the circuit record. The current circuit is shared state, so each completed
// benchmark removes its own before the next deck is read. Results go to the stream main obtains
// when it starts the simulator, so that must come first.
FILE* benchReport = nullptr;

namespace {

const char* const benchCard = ".model s1 nsoi level=60 nsub=1e17 tof=1e-8 tob=4e-7 tb=1e-7\n";

// Takes its own copy, so sorting leaves the caller's order alone. An even count gives the upper
// middle value (index 2 of 4), and an empty vector is not allowed; main keeps runs at 1 or more.
double bench_median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string bench_load_deck(int instances, bool heated)
{
    std::string text = std::to_string(instances) + " SOI3 stages\n" + benchCard + "vdd vdd 0 2\nvg g 0 1.5\n";
    char line[160];
    for (int i = 0; i < instances; i++) {
        // Each stage has its own drain and its own t node, while all gates share g. Leaving rt off
        // the line is what selects the heated case, so the card itself must not set it.
        std::snprintf(line, sizeof line, "r%d vdd d%d 1k\nm%d d%d g 0 0 0 t%d s1 w=10u l=1u%s\n", i, i, i, i, i,
            heated ? "" : " rt=0");
        text += line;
    }
    return text + ".end\n";
}

int bench_load(int instances, int calls, int runs, bool heated)
{
    const std::string text = bench_load_deck(instances, heated);
    // The stream reads straight from the string's buffer, so the string must outlive the parse;
    // mode "r" makes casting away const harmless.
    inp_source_deck(fmemopen(const_cast<char*>(text.data()), text.size(), "r"), false, nullptr);
    cp_evloop("op");
    CircuitRecord* circuit = current_circ ? current_circ->ci_circuit : nullptr;
    ModelHeader* head = circuit ? CKTmodelHead(circuit, CKTdeviceTypeIndex("SOI3")) : nullptr;
    if (!head) {
        std::fprintf(benchReport, "no SOI3 models after op\n");
        return 1;
    }
    // With bypass on, repeated loads at unchanged voltages could skip the model evaluation, and
    // the timing would measure the skip.
    circuit->bypass = 0;
    const auto* first = reinterpret_cast<const SOI3instance*>(head->instances);
    for (int form = 0; form < 2; form++) {
        if (form == 1) {
            // Both history vectors get the present state, so old and new charges are equal and the
            // integrated charge currents stay at zero, as they should at a steady bias.
            for (int v = 1; v <= 2; v++)
                std::memcpy(circuit->stateVectors[v], circuit->stateVectors[0], sizeof(double) * circuit->numStates);
            circuit->integMethod = METHOD_TRAPEZOIDAL;
            circuit->integOrder = 1;
            // First-order coefficients 1/h and -1/h for a step h of 1 ns. Equal charges q give 1e9
            // * q - 1e9 * q = 0.
            circuit->integCoeffs[0] = 1e9;
            circuit->integCoeffs[1] = -1e9;
        }
        circuit->mode = form == 0 ? modeDcOp | initFloating : modeTransient | initFloating;
        std::vector<double> perCall;
        long allocations = 0;
        for (int r = 0; r < runs; r++) {
            const long before = benchAllocations.load() + benchCallocs.load();
            const double start = bench_now();
            for (int k = 0; k < calls; k++)
                SOI3load(head, circuit);
            const double seconds = bench_now() - start;
            // Taking the difference here, before push_back, keeps the vector's own growth out of
            // the count.
            allocations += benchAllocations.load() + benchCallocs.load() - before;
            // For example, 0.2 s over 20 calls of 10000 instances is 1000 ns.
            perCall.push_back(1e9 * seconds / (static_cast<double>(calls) * instances));
        }
        std::fprintf(benchReport,
            "load, %s, %s: %d instances (id %.4g A, gmf %.4g S), %d calls: %.1f ns per instance per call (median of %d; "
            "least %.1f), %ld allocations in the calls\n",
            form == 0 ? "DC" : "transient", heated ? "one thermal stage" : "rt 0", instances, first->id, first->gmf, calls,
            bench_median(perCall), runs, *std::min_element(perCall.begin(), perCall.end()), allocations);
    }
    cp_evloop("remcirc");
    return 0;
}

std::string bench_ring_deck(int stages, const char* tstop, int bypass)
{
    std::string text = "ring of " + std::to_string(stages) + " SOI3 inverters\n" + benchCard + "vdd vdd 0 3\n" +
        ".options bypass=" + std::to_string(bypass) + "\n";
    char line[200];
    for (int k = 0; k < stages; k++) {
        // The seventh argument is the gate's node, the output of the previous stage. Adding stages
        // before the modulo keeps it from going negative: with 101 stages, stage 0 is driven by
        // n100. Oscillation relies on an odd number of inverters.
        std::snprintf(line, sizeof line, "r%d vdd n%d 20k\nc%d n%d 0 0.1p\nm%d n%d n%d 0 0 0 t%d s1 w=10u l=1u\n", k, k,
            k, k, k, k, (k + stages - 1) % stages, k);
        text += line;
    }
    return text + ".tran 1n " + tstop + " uic\n.end\n";
}

// Times at which v rises through 1.5 V, half the ring's 3 V supply, interpolated linearly between
// samples. Samples of 1 V at 10 ns and 2 V at 12 ns give 11 ns. A missing vector gives an empty
// result.
std::vector<double> bench_crossings(const vec_record* time, const vec_record* v)
{
    std::vector<double> found;
    for (int k = 1; time && v && k < v->vr_length && k < time->vr_length; k++) {
        const double a = v->vr_real[k - 1];
        const double b = v->vr_real[k];
        // The strict and non-strict tests count a sample of exactly 1.5 V once, and ensure b > a,
        // so the division is never by zero.
        if (a < 1.5 && b >= 1.5)
            found.push_back(time->vr_real[k - 1] + (1.5 - a) * (time->vr_real[k] - time->vr_real[k - 1]) / (b - a));
    }
    return found;
}

int bench_ring(int stages, const char* tstop, int bypass)
{
    const std::string deck = bench_ring_deck(stages, tstop, bypass);
    inp_source_deck(fmemopen(const_cast<char*>(deck.data()), deck.size(), "r"), false, nullptr);
    CircuitRecord* circuit = current_circ->ci_circuit;
    const double start = bench_now();
    cp_evloop("run");
    const double wall = bench_now() - start;
    const CircuitStatistics* stats = circuit->statistics;
    const std::vector<double> up = bench_crossings(vec_get("time"), vec_get("v(n0)"));
    const int periods = static_cast<int>(up.size()) - 1;
    // The first interval is left out as start-up. Five crossings make 4 periods, and the last 3
    // are averaged; with fewer than three crossings the period is reported as -1.
    const double period = periods > 1 ? (up.back() - up[1]) / (periods - 1) : -1.0;
    std::fprintf(benchReport,
        "ring: %d inverters, tran 1n %s, bypass %d: %.3f s wall, %d transient iterations, %d accepted and %d rejected "
        "points (%.2f iterations per point); load %.3f s, factor %.3f s, solve %.3f s (load / (factor + solve) %.2f); "
        "period %.4g s over %d periods\n",
        stages, tstop, bypass, wall, stats->transientIterations, stats->acceptedPoints, stats->rejectedPoints,
        stats->transientIterations / static_cast<double>(std::max(1, stats->acceptedPoints + stats->rejectedPoints)),
        stats->tranLoadTime,
        stats->tranFactorTime, stats->tranSolveTime, stats->tranLoadTime / (stats->tranFactorTime + stats->tranSolveTime),
        period, periods);
    // This discards the run's vectors, so the crossings had to be extracted beforehand.
    cp_evloop("destroy all");
    cp_evloop("remcirc");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    int instances = 10000;
    int runs = 9;
    int calls = 20;
    int stages = 101;
    const char* tstop = "2u";
    int bypass = 0;
    const char* only = nullptr;
    // Options are read strictly in pairs: an unknown name is skipped along with its value, and a
    // last argument without a partner is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--instances") == 0)
            instances = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--calls") == 0)
            calls = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--stages") == 0)
            stages = std::max(3, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--tstop") == 0)
            tstop = argv[i + 1];
        else if (std::strcmp(argv[i], "--bypass") == 0)
            bypass = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--only") == 0)
            only = argv[i + 1];
    }
    benchReport = bench_start_simulator();
    if (!benchReport)
        return 1;
    int status = 0;
    if (!only || std::strcmp(only, "load") == 0) {
        // Statuses are OR-ed, so a failed load case does not stop the later ones but still shows
        // in the exit code.
        status |= bench_load(instances, calls, runs, false);
        status |= bench_load(instances, calls, runs, true);
    }
    if (!only || std::strcmp(only, "ring") == 0)
        status |= bench_ring(stages, tstop, bypass);
    std::fclose(benchReport);
    return status;
}
