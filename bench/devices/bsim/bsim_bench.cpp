// The short-channel MOSFETs' cost, timed inside the process:
//
//   load     N independent instances in saturation (each its own drain
//            node behind 10k from 10 V, the gate at 3 V, the square-law
//            card of the deck tests: Id = 0.414 mA), after "op": the kind's
//            load called alone at that solution with bypass off, in DC
//            mode and in transient mode (the charges evaluated and
//            integrated), ns per instance per call, and the heap
//            allocations (operator new) during the calls;
//   chains   C chains of S CMOS inverters of BSIM1 (the square-law card and
//            its p-channel twin, W/L 10u/1u, 0.1 pF per stage, VDD 5 V),
//            every chain driven by pulse(0 5 1n 0.1n 0.1n 100n 200n),
//            "tran 0.1n 400n": wall time, Newton iterations, accepted
//            points, time in loads against factor and solve, and the time
//            the last stage of chain 0 rises through 2.5 V. --deck FILE
//            writes that deck in gnucap's form (its level 4 takes the p
//            card's vfb with the opposite sign), for chains_gnucap.sh;
//   sets     BSIM2's heap in use (mallinfo2) after each of 100 temperature
//            passes over 1,000 instances of 10 sizes: flat when every
//            pass frees the sets of the one before.
//
// Each figure is the median of several runs (the machine is shared).
//
// Usage: bsim_bench [--instances N] [--calls K] [--runs R] [--chains C] [--stages S]
//                   [--only load|chains|sets] [--deck FILE]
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

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<long> benchAllocations { 0 };
FILE* benchReport = nullptr;

double bench_median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double bench_now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

const char* const b1Card = "vfb=0.4 phi=0.6 k1=0 k2=0 muz=600 mus=600 tox=0.1 vdd=5 n0=200";
const char* const b2Card = "vfb=0.4 phi=0.6 k1=0 mu0=600 mus0=606 mu20=0 mu30=0 ua0=0 u10=0 n0=0 tox=0.1";

FILE* bench_text_stream(const std::string& text)
{
    FILE* deck = std::tmpfile();
    std::fputs(text.c_str(), deck);
    std::rewind(deck);
    return deck;
}

std::string bench_load_deck(const char* level, const char* card, int instances, int sizes)
{
    std::ostringstream text;
    text << instances << " saturated MOSFETs\n.model nm nmos level=" << level << " " << card
         << "\nVDD vdd 0 10\nVG g 0 3\n";
    for (int i = 0; i < instances; i++)
        text << "M" << i << " d" << i << " g 0 0 nm W=" << 10 + i % sizes << "u L=1u\nR" << i << " vdd d" << i
             << " 10k\n";
    text << ".end\n";
    return text.str();
}

// The inverter chains; gnucap reads the same text with the p card's vfb
// negated (its .print must come before the .tran, which it runs as it
// reads).
std::string bench_chain_deck(int chains, int stages, bool gnucap)
{
    std::ostringstream text;
    text << chains << " chains of " << stages << " BSIM1 CMOS inverters\n.model nm nmos level=4 " << b1Card
         << "\n.model pm pmos level=4 " << b1Card << "\n";
    std::string deck = text.str();
    const std::string pCard = "pmos level=4 vfb=0.4";
    if (gnucap)
        deck.replace(deck.find(pCard), pCard.size(), "pmos level=4 vfb=-0.4");
    std::ostringstream rest;
    rest << ".subckt inv in out vdd\nM1 out in 0 0 nm W=10u L=1u\nM2 out in vdd vdd pm W=10u L=1u\n"
            "C1 out 0 0.1p\n.ends\nVDD vdd 0 5\nVIN c0 0 pulse(0 5 1n 0.1n 0.1n 100n 200n)\n";
    for (int c = 0; c < chains; c++) {
        for (int s = 1; s <= stages; s++) {
            rest << "X" << c << "_" << s << " ";
            if (s == 1)
                rest << "c0";
            else
                rest << "n" << c << "_" << s - 1;
            rest << " n" << c << "_" << s << " vdd inv\n";
        }
    }
    rest << ".print tran v(n0_" << stages << ")\n.tran 0.1n 400n\n.end\n";
    return deck + rest.str();
}

ModelHeader* bench_models(const char* kind, CircuitRecord** circuit)
{
    *circuit = current_circ ? current_circ->ci_circuit : nullptr;
    ModelHeader* head = *circuit ? CKTmodelHead(*circuit, CKTdeviceTypeIndex(kind)) : nullptr;
    if (!head) {
        std::fprintf(stderr, "bsim_bench: no %s models after op\n", kind);
        std::exit(1);
    }
    return head;
}

void bench_load(const char* kind, const char* level, const char* card, int instances, int calls, int runs)
{
    inp_source_deck(bench_text_stream(bench_load_deck(level, card, instances, 1)), false, nullptr);
    cp_evloop("op");
    CircuitRecord* circuit = nullptr;
    ModelHeader* head = bench_models(kind, &circuit);
    const DeviceDescriptor* descriptor = DeviceList[CKTdeviceTypeIndex(kind)];
    circuit->bypass = 0;
    // Columns: the form's name, its mode.
    const struct {
        const char* name;
        int mode;
    } forms[] = { { "DC", modeDcOp | initFloating }, { "transient", modeTransient | initFloating } };
    for (const auto& form : forms) {
        circuit->mode = form.mode;
        if (form.mode & modeTransient) {
            // A history at the operating point and a first-order step.
            circuit->integOrder = 1;
            circuit->stepSize = 1e-9;
            circuit->integCoeffs[0] = 1e9;
            circuit->integCoeffs[1] = -1e9;
            for (int v = 1; v < 3; v++)
                std::copy(circuit->stateVectors[0], circuit->stateVectors[0] + circuit->numStates,
                    circuit->stateVectors[v]);
        }
        std::vector<double> perCall;
        long allocations = 0;
        for (int r = 0; r < runs; r++) {
            const long before = benchAllocations.load();
            const double start = bench_now();
            for (int k = 0; k < calls; k++)
                descriptor->load(head, circuit);
            const double seconds = bench_now() - start;
            allocations += benchAllocations.load() - before;
            perCall.push_back(1e9 * seconds / (static_cast<double>(calls) * instances));
        }
        std::fprintf(benchReport,
            "load %s, %s: %d instances in saturation, %d calls: %.1f ns per instance per call (median of %d; least "
            "%.1f), %ld allocations in the calls\n",
            kind, form.name, instances, calls, bench_median(perCall), runs,
            *std::min_element(perCall.begin(), perCall.end()), allocations);
    }
    cp_evloop("destroy all");
    cp_evloop("remcirc");
}

// The first time v rises through 2.5 V, linearly between points.
double bench_rising_crossing(const vec_record* time, const vec_record* v)
{
    for (int k = 1; time && v && k < v->vr_length && k < time->vr_length; k++) {
        const double a = v->vr_real[k - 1];
        const double b = v->vr_real[k];
        if (a < 2.5 && b >= 2.5)
            return time->vr_real[k - 1] + (2.5 - a) * (time->vr_real[k] - time->vr_real[k - 1]) / (b - a);
    }
    return -1.0;
}

void bench_chains(int chains, int stages, int runs)
{
    const std::string deck = bench_chain_deck(chains, stages, false);
    std::vector<double> wall, load, factor, solve;
    int iterations = 0, accepted = 0;
    double crossing = -1.0;
    for (int r = 0; r < runs; r++) {
        inp_source_deck(bench_text_stream(deck), false, nullptr);
        CircuitRecord* circuit = current_circ->ci_circuit;
        const double start = bench_now();
        cp_evloop("tran 0.1n 400n");
        wall.push_back(bench_now() - start);
        const CircuitStatistics* stats = circuit->statistics;
        load.push_back(stats->tranLoadTime);
        factor.push_back(stats->tranFactorTime);
        solve.push_back(stats->tranSolveTime);
        iterations = stats->transientIterations;
        accepted = stats->acceptedPoints;
        const std::string node = "v(n0_" + std::to_string(stages) + ")";
        crossing = bench_rising_crossing(vec_get("time"), vec_get(node.c_str()));
        cp_evloop("destroy all");
        cp_evloop("remcirc");
    }
    std::fprintf(benchReport,
        "chains: %d x %d BSIM1 inverters (%d transistors), tran 0.1n 400n: %.3f s wall (median of %d; least %.3f), "
        "%d transient iterations, %d accepted points; load %.3f s, factor %.3f s, solve %.3f s; "
        "stage %d of chain 0 rises through 2.5 V at %.4g s\n",
        chains, stages, 2 * chains * stages, bench_median(wall), runs, *std::min_element(wall.begin(), wall.end()),
        iterations, accepted, bench_median(load), bench_median(factor), bench_median(solve), stages, crossing);
}

void bench_sets()
{
    inp_source_deck(bench_text_stream(bench_load_deck("5", b2Card, 1000, 10)), false, nullptr);
    cp_evloop("op");
    CircuitRecord* circuit = nullptr;
    ModelHeader* head = bench_models("BSIM2", &circuit);
    const DeviceDescriptor* descriptor = DeviceList[CKTdeviceTypeIndex("BSIM2")];
    const size_t before = mallinfo2().uordblks;
    descriptor->temp(head, circuit);
    const size_t first = mallinfo2().uordblks;
    size_t least = first, most = first;
    for (int pass = 1; pass < 100; pass++) {
        descriptor->temp(head, circuit);
        const size_t used = mallinfo2().uordblks;
        least = std::min(least, used);
        most = std::max(most, used);
    }
    std::fprintf(benchReport,
        "sets: BSIM2, 1000 instances of 10 sizes, 100 temperature passes: heap in use %zu bytes after the run, "
        "%zu after the first pass, between %zu and %zu after each later one\n",
        before, first, least, most);
    cp_evloop("destroy all");
    cp_evloop("remcirc");
}

} // namespace

void* operator new(std::size_t size)
{
    benchAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

int main(int argc, char** argv)
{
    int instances = 10000;
    int calls = 200;
    int runs = 5;
    int chains = 10;
    int stages = 50;
    const char* deckFile = nullptr;
    const char* only = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--instances") == 0)
            instances = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--calls") == 0)
            calls = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--chains") == 0)
            chains = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--stages") == 0)
            stages = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--deck") == 0)
            deckFile = argv[i + 1];
        else if (std::strcmp(argv[i], "--only") == 0)
            only = argv[i + 1];
    }
    if (deckFile) {
        FILE* out = std::fopen(deckFile, "w");
        if (!out)
            return 1;
        std::fputs(bench_chain_deck(chains, stages, true).c_str(), out);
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
    // The simulator's own reports go to /dev/null, the figures to the
    // standard output it had.
    benchReport = fdopen(dup(STDOUT_FILENO), "w");
    if (!benchReport || !std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
        return 1;
    cp_std_out = cp_cur_out = sink;
    cp_interactive_input = 0;
    if (!only || std::strcmp(only, "load") == 0) {
        bench_load("BSIM1", "4", b1Card, instances, calls, runs);
        bench_load("BSIM2", "5", b2Card, instances, calls, runs);
    }
    if (!only || std::strcmp(only, "sets") == 0)
        bench_sets();
    if (!only || std::strcmp(only, "chains") == 0)
        bench_chains(chains, stages, runs);
    std::fclose(benchReport);
    return 0;
}
