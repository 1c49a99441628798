// The level-1 MOSFET's cost, timed inside the process:
//
//   load     N independent instances in saturation (each its own drain
//            node behind 10k from 10 V, the gate at 3 V: Id = 0.4 mA,
//            Vd = 6 V), after "op": the kind's load called alone at that
//            solution in DC mode with bypass off, ns per instance per call,
//            and the heap allocations (operator new) during the calls;
//   chains   C chains of S CMOS inverters (level 1, vto +-1, kp 2e-5,
//            lambda 0.02, tox 1e-7, W/L 10u/1u, 0.1 pF per stage, VDD 5 V),
//            every chain driven by pulse(0 5 1n 0.1n 0.1n 100n 200n),
//            "tran 0.1n 400n": wall time, Newton iterations, accepted
//            points, the time in device loads against factor and solve,
//            and the time the last stage of chain 0 rises through 2.5 V.
//            --deck FILE writes that deck (for gnucap, chains_gnucap.sh).
//
// Each figure is the median of several runs (the machine is shared).
//
// Usage: mos1_bench [--instances N] [--calls K] [--runs R] [--chains C] [--stages S] [--only load|chains]
//                   [--deck FILE]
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
#include "devices/mos/mos1/mos1_defs.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sstream>
#include <unistd.h>
#include <string>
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

const char* const benchModels = ".model nm nmos level=1 vto=1 kp=2e-5 lambda=0.02 tox=1e-7\n"
                                ".model pm pmos level=1 vto=-1 kp=2e-5 lambda=0.02 tox=1e-7\n";

FILE* bench_load_deck(int instances)
{
    FILE* deck = std::tmpfile();
    std::fprintf(deck, "%d saturated level-1 MOSFETs\n%sVDD vdd 0 10\nVG g 0 3\n", instances, benchModels);
    for (int i = 0; i < instances; i++)
        std::fprintf(deck, "M%d d%d g 0 0 nm W=10u L=1u\nR%d vdd d%d 10k\n", i, i, i, i);
    std::fputs(".end\n", deck);
    std::rewind(deck);
    return deck;
}

// The inverter chains; gnucap reads the same text (its .print must come
// before the .tran, which it runs as it reads).
std::string bench_chain_deck(int chains, int stages)
{
    std::ostringstream text;
    text << chains << " chains of " << stages << " CMOS inverters\n" << benchModels
         << ".subckt inv in out vdd\nM1 out in 0 0 nm W=10u L=1u\nM2 out in vdd vdd pm W=10u L=1u\n"
            "C1 out 0 0.1p\n.ends\nVDD vdd 0 5\nVIN c0 0 pulse(0 5 1n 0.1n 0.1n 100n 200n)\n";
    for (int c = 0; c < chains; c++) {
        for (int s = 1; s <= stages; s++) {
            text << "X" << c << "_" << s << " ";
            if (s == 1)
                text << "c0";
            else
                text << "n" << c << "_" << s - 1;
            text << " n" << c << "_" << s << " vdd inv\n";
        }
    }
    text << ".print tran v(n0_" << stages << ")\n.tran 0.1n 400n\n.end\n";
    return text.str();
}

FILE* bench_text_stream(const std::string& text)
{
    FILE* deck = std::tmpfile();
    std::fputs(text.c_str(), deck);
    std::rewind(deck);
    return deck;
}

void bench_load(int instances, int calls, int runs)
{
    inp_source_deck(bench_load_deck(instances), false, nullptr);
    cp_evloop("op");
    CircuitRecord* circuit = current_circ ? current_circ->ci_circuit : nullptr;
    const int type = CKTdeviceTypeIndex("Mos1");
    ModelHeader* head = circuit ? CKTmodelHead(circuit, type) : nullptr;
    if (!head) {
        std::fprintf(stderr, "mos1_bench: no Mos1 models after op\n");
        std::exit(1);
    }
    circuit->mode = modeDcOp | initFloating;
    circuit->bypass = 0;
    const Mos1Instance* first = reinterpret_cast<const Mos1Instance*>(head->instances);
    std::vector<double> perCall;
    long allocations = 0;
    for (int r = 0; r < runs; r++) {
        const long before = benchAllocations.load();
        const double start = bench_now();
        for (int k = 0; k < calls; k++)
            MOS1load(head, circuit);
        const double seconds = bench_now() - start;
        allocations += benchAllocations.load() - before;
        perCall.push_back(1e9 * seconds / (static_cast<double>(calls) * instances));
    }
    std::fprintf(benchReport, "load: %d instances in saturation (id %.4g A, gm %.4g S), %d calls: %.1f ns per instance per call "
                "(median of %d; least %.1f), %ld allocations in the calls\n",
        instances, first->id, first->gm, calls, bench_median(perCall), runs,
        *std::min_element(perCall.begin(), perCall.end()), allocations);
    // The test predicts the currents at rhs from the load at rhsOld: with
    // the two equal, every prediction is the load's own current.
    std::copy(circuit->rhsOld, circuit->rhsOld + circuit->solutionSize, circuit->rhs);
    std::vector<double> perTest;
    int failed = 0;
    for (int r = 0; r < runs; r++) {
        const double start = bench_now();
        for (int k = 0; k < calls; k++) {
            circuit->nonConverged = 0;
            MOS1convCheck(head, circuit);
            failed += circuit->nonConverged;
        }
        perTest.push_back(1e9 * (bench_now() - start) / (static_cast<double>(calls) * instances));
    }
    std::fprintf(benchReport, "conv: %d instances, %d calls: %.2f ns per instance per call (median of %d; least %.2f), "
                "%d calls stopped at an instance\n",
        instances, calls, bench_median(perTest), runs, *std::min_element(perTest.begin(), perTest.end()), failed);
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
    const std::string deck = bench_chain_deck(chains, stages);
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
    std::fprintf(benchReport, "chains: %d x %d inverters (%d transistors), tran 0.1n 400n: %.3f s wall (median of %d; least %.3f), "
                "%d transient iterations, %d accepted points; load %.3f s, factor %.3f s, solve %.3f s; "
                "stage %d of chain 0 rises through 2.5 V at %.4g s\n",
        chains, stages, 2 * chains * stages, bench_median(wall), runs, *std::min_element(wall.begin(), wall.end()),
        iterations, accepted, bench_median(load), bench_median(factor), bench_median(solve), stages, crossing);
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
        std::fputs(bench_chain_deck(chains, stages).c_str(), out);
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
        bench_load(instances, calls, runs);
        cp_evloop("destroy all");
        cp_evloop("remcirc");
    }
    if (!only || std::strcmp(only, "chains") == 0)
        bench_chains(chains, stages, runs);
    std::fclose(benchReport);
    return 0;
}
