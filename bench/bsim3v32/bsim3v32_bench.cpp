// The BSIM3v32 load's cost, timed inside the process:
//
//   load     N independent instances of card P at version 3.2.4 (tox
//            1e-8, nch 1e17, alpha0 1e-6, beta0 20; W/L 10u/1u), each its
//            own drain node behind 10k from 3.3 V, the gate at 1.2 V, after
//            "op": the kind's serial load (evaluation and stamp) called at
//            that solution with bypass off, in DC mode and in transient
//            mode (the charges evaluated and integrated): ns per instance
//            per call, and the heap allocations (operator new) during the
//            calls;
//   chains   C chains of S CMOS inverters on card P at 3.2.4 (n 10u/1u,
//            p 20u/1u, 0.1 pF per stage, VDD 3.3 V), every chain driven by
//            pulse(0 3.3 1n 0.1n 0.1n 100n 200n), "tran 0.1n 400n": wall
//            time, Newton iterations, accepted points, the time in device
//            loads against factor and solve, and the time the last stage
//            of chain 0 rises through 1.65 V. --deck FILE writes that deck
//            (for gnucap, gnucap_chains.sh).
//
// Each figure is the median of several runs (the machine is shared).
//
// Usage: bsim3v32_bench [--instances N] [--calls K] [--runs R] [--chains C] [--stages S]
//                       [--only load|chains] [--deck FILE]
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
#include "devices/bsim3/bsim3v32/bsim3v32_defs.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

double bench_least(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

double bench_now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// gnucap reads the same cards through its level 49.
const char* const benchModels
    = ".model n1 nmos level=49 version=3.2.4 tox=1e-8 nch=1e17 rsh=0 alpha0=1e-6 beta0=20\n"
      ".model p1 pmos level=49 version=3.2.4 tox=1e-8 nch=1e17 rsh=0 alpha0=1e-6 beta0=20\n";

FILE* bench_text_stream(const std::string& text)
{
    FILE* deck = std::tmpfile();
    std::fputs(text.c_str(), deck);
    std::rewind(deck);
    return deck;
}

std::string bench_load_deck(int instances)
{
    std::ostringstream text;
    text << instances << " BSIM3v32 stages\n" << benchModels << "VDD vdd 0 3.3\nVG g 0 1.2\n";
    for (int i = 0; i < instances; i++)
        text << "M" << i << " d" << i << " g 0 0 n1 W=10u L=1u\nR" << i << " vdd d" << i << " 10k\n";
    return text.str() + ".end\n";
}

// The inverter chains; gnucap reads the same text (its .print must come
// before the .tran, which it runs as it reads).
std::string bench_chain_deck(int chains, int stages)
{
    std::ostringstream text;
    text << chains << " chains of " << stages << " CMOS inverters\n" << benchModels
         << ".subckt inv in out vdd\nM1 out in 0 0 n1 W=10u L=1u\nM2 out in vdd vdd p1 W=20u L=1u\n"
            "C1 out 0 0.1p\n.ends\nVDD vdd 0 3.3\nVIN c0 0 pulse(0 3.3 1n 0.1n 0.1n 100n 200n)\n";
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

// Calls of one kind of load over the array; ns per instance per call.
template <typename Load>
void bench_time(const char* what, int instances, int calls, int runs, Load&& load)
{
    std::vector<double> perCall;
    long allocations = 0;
    for (int r = 0; r < runs; r++) {
        const long before = benchAllocations.load();
        const double start = bench_now();
        for (int k = 0; k < calls; k++)
            load();
        const double seconds = bench_now() - start;
        allocations += benchAllocations.load() - before;
        perCall.push_back(1e9 * seconds / (static_cast<double>(calls) * instances));
    }
    std::fprintf(benchReport, "  %-28s %8.1f ns per instance per call (median of %d; least %.1f), %ld allocations\n", what,
        bench_median(perCall), runs, bench_least(perCall), allocations);
}

void bench_load(int instances, int calls, int runs)
{
    inp_source_deck(bench_text_stream(bench_load_deck(instances)), false, nullptr);
    cp_evloop("op");
    CircuitRecord* circuit = current_circ ? current_circ->ci_circuit : nullptr;
    const int type = CKTdeviceTypeIndex("BSIM3v32");
    ModelHeader* head = circuit ? CKTmodelHead(circuit, type) : nullptr;
    if (!head) {
        std::fprintf(stderr, "bsim3v32_bench: no BSIM3v32 models after op\n");
        std::exit(1);
    }
    const DeviceDescriptor* descriptor = DeviceList[type];
    circuit->bypass = 0;
    const auto* first = reinterpret_cast<const BSIM3v32instance*>(head->instances);
    std::fprintf(benchReport, "load: %d instances, %d calls (id %.6g A, gm %.6g S at the operating point)\n",
        instances, calls, first->cd, first->gm);
    // Columns: the form's name, its mode.
    const struct {
        const char* name;
        int mode;
    } forms[] = { { "BSIM3v32load, DC", modeDcOp | initFloating }, { "BSIM3v32load, transient", modeTransient | initFloating } };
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
        bench_time(form.name, instances, calls, runs, [&] { descriptor->load(head, circuit); });
    }
    cp_evloop("destroy all");
    cp_evloop("remcirc");
}

// The first time v rises through 1.65 V, linearly between points.
double bench_rising_crossing(const vec_record* time, const vec_record* v)
{
    for (int k = 1; time && v && k < v->vr_length && k < time->vr_length; k++) {
        const double a = v->vr_real[k - 1];
        const double b = v->vr_real[k];
        if (a < 1.65 && b >= 1.65)
            return time->vr_real[k - 1] + (1.65 - a) * (time->vr_real[k] - time->vr_real[k - 1]) / (b - a);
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
    std::fprintf(benchReport,
        "chains: %d x %d inverters (%d transistors), tran 0.1n 400n: %.3f s wall (median of %d; least %.3f), "
        "%d transient iterations, %d accepted points; load %.3f s, factor %.3f s, solve %.3f s; "
        "stage %d of chain 0 rises through 1.65 V at %.4g s\n",
        chains, stages, 2 * chains * stages, bench_median(wall), runs,
        bench_least(wall), iterations, accepted, bench_median(load), bench_median(factor), bench_median(solve), stages,
        crossing);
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
    int calls = 50;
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
    // The simulator's own reports go to /dev/null (the check's log to the
    // working directory), the figures to the standard output it had.
    benchReport = fdopen(dup(STDOUT_FILENO), "w");
    if (!benchReport || !std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
        return 1;
    cp_std_out = cp_cur_out = sink;
    cp_interactive_input = 0;
    if (!only || std::strcmp(only, "load") == 0)
        bench_load(instances, calls, runs);
    if (!only || std::strcmp(only, "chains") == 0)
        bench_chains(chains, stages, runs);
    std::fclose(benchReport);
    return 0;
}
