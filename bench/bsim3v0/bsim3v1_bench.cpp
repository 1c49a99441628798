// The BSIM3v1 load's cost:
//
//   load     N independent instances of card P (tox 1e-8, nch 1e17, rsh 0;
//            W/L 10u/1u), each its own drain node behind 10k from 3.3 V, the
//            gate at 1.2 V, after "op", timed inside the process in DC mode
//            with bypass off: the evaluation alone over the instances, then
//            the kind's load (evaluation and stamp); ns per instance per call
//            and the heap allocations (operator new) during the calls.
//   chains   10 chains of 50 CMOS inverters (1,000 transistors; n 10u/1u, p
//            20u/1u, 0.1 pF per stage, VDD 3.3 V), every chain driven by
//            pulse(0 3.3 1n 0.1n 0.1n 100n 200n), "tran 0.1n 400n", through
//            zarnell_c -b at versions 3.1 and 3.3.0 (wall time, accepted
//            points, iterations, load against factor and solve from the
//            run's statistics) and through Debian's gnucap, whose level 49
//            is its BSIM3 3.3, on the 3.3.0 deck when it is installed.
//
// Each figure is the median of several runs (the machine is shared); the
// least is given beside it for the in-process timings.
//
// Usage: bsim3v1_bench [--instances N] [--calls K] [--runs R] [--only load|chains]
#include "device_bench.h"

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
#include "devices/bsim3/bsim3v1/bsim3v1_eval.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

FILE* v1Report = nullptr;

std::string v1Models(const char* version)
{
    const std::string card = std::string(" level=49 version=") + version + " tox=1e-8 nch=1e17 rsh=0\n";
    return ".model n1 nmos" + card + ".model p1 pmos" + card;
}

std::string v1LoadDeck(int instances)
{
    std::ostringstream text;
    text << instances << " BSIM3v1 stages\n" << v1Models("3.1") << "VDD vdd 0 3.3\nVG g 0 1.2\n";
    for (int i = 0; i < instances; i++)
        text << "M" << i << " d" << i << " g 0 0 n1 W=10u L=1u\nR" << i << " vdd d" << i << " 10k\n";
    return text.str() + ".end\n";
}

// The chains; gnucap reads the same text without the accounting option.
std::string v1ChainDeck(const char* version, bool gnucap)
{
    std::ostringstream text;
    text << "10 chains of 50 CMOS inverters\n" << v1Models(version)
         << ".subckt inv in out vdd\nM1 out in 0 0 n1 W=10u L=1u\nM2 out in vdd vdd p1 W=20u L=1u\n"
            "C1 out 0 0.1p\n.ends\nVDD vdd 0 3.3\nVIN c0 0 pulse(0 3.3 1n 0.1n 0.1n 100n 200n)\n";
    for (int c = 0; c < 10; c++) {
        for (int s = 1; s <= 50; s++) {
            text << "X" << c << "_" << s << " ";
            if (s == 1)
                text << "c0";
            else
                text << "n" << c << "_" << s - 1;
            text << " n" << c << "_" << s << " vdd inv\n";
        }
    }
    text << (gnucap ? "" : ".options acct\n") << ".print tran v(n0_50)\n.tran 0.1n 400n\n.end\n";
    return text.str();
}

// Calls of one load over the instances; ns per instance per call, median
// and least of the runs.
template <typename Load> void v1Time(const char* what, int instances, int calls, int runs, Load&& load)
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
    std::sort(perCall.begin(), perCall.end());
    std::fprintf(v1Report, "  %-22s %8.1f ns per instance per call (median of %d; least %.1f), %ld allocations\n",
        what, perCall[perCall.size() / 2], runs, perCall.front(), allocations);
}

void v1LoadBench(int instances, int calls, int runs)
{
    std::fprintf(v1Report, "load: %d instances, %d calls\n", instances, calls);
    FILE* deck = std::tmpfile();
    std::fputs(v1LoadDeck(instances).c_str(), deck);
    std::rewind(deck);
    inp_source_deck(deck, false, nullptr);
    cp_evloop("op");
    CircuitRecord* circuit = current_circ ? current_circ->ci_circuit : nullptr;
    ModelHeader* head = circuit ? CKTmodelHead(circuit, CKTdeviceTypeIndex("BSIM3v1")) : nullptr;
    if (!head) {
        std::fprintf(stderr, "bsim3v1_bench: no BSIM3v1 models after op\n");
        std::exit(1);
    }
    circuit->mode = modeDcOp | initFloating;
    circuit->bypass = 0;
    const auto* firstInstance = reinterpret_cast<const BSIM3v1instance*>(head->instances);
    std::fprintf(v1Report, "  (3.1: id %.6g A, gm %.6g S at the operating point)\n", firstInstance->v0.cd,
        firstInstance->v0.gm);
    v1Time("BSIM3v1instanceLoad", instances, calls, runs, [&] {
        for (InstanceHeader* i = head->instances; i; i = i->nextInstance)
            BSIM3v1instanceLoad(reinterpret_cast<BSIM3v1instance*>(i), circuit);
    });
    v1Time("BSIM3v1load", instances, calls, runs, [&] { BSIM3v1load(head, circuit); });
    cp_evloop("destroy all");
    cp_evloop("remcirc");
}

void v1ChainsBench(int runs)
{
    for (const char* version : { "3.1", "3.3.0" }) {
        const BenchRun ours = bench_spawn(std::string(ZARNELL_C_PATH) + " -b", v1ChainDeck(version, false), runs);
        const std::string& o = ours.output;
        std::fprintf(v1Report,
            "chains, version %s: zarnell_c %.3f s wall (median of %d, status %d), %g accepted points, %g Newton "
            "iterations (%g in the transient); transient %.3f s: load %.3f s, factor %.3f s, solve %.3f s\n",
            version, ours.seconds, runs, ours.status, bench_statistic(o, "Accepted timepoints"),
            bench_statistic(o, "Total iterations"), bench_statistic(o, "Transient iterations"),
            bench_statistic(o, "Transient time"), bench_statistic(o, "Transient load time"),
            bench_statistic(o, "Transient factor time"), bench_statistic(o, "Transient solve time"));
    }
    if (std::system("command -v gnucap > /dev/null 2>&1") != 0) {
        std::fprintf(v1Report, "chains: gnucap is not installed (apt-get install gnucap)\n");
        return;
    }
    const BenchRun theirs = bench_spawn("gnucap -b", v1ChainDeck("3.3.0", true), runs);
    std::fprintf(v1Report, "chains, gnucap level 49 (3.3.0 deck): %.3f s wall (median of %d, status %d)\n",
        theirs.seconds, runs, theirs.status);
}

} // namespace

int main(int argc, char** argv)
{
    int instances = 10000;
    int calls = 50;
    int runs = 5;
    const char* only = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--instances") == 0)
            instances = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--calls") == 0)
            calls = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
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
    v1Report = fdopen(dup(STDOUT_FILENO), "w");
    if (!v1Report || !std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
        return 1;
    cp_std_out = cp_cur_out = sink;
    cp_interactive_input = 0;
    if (!only || std::strcmp(only, "load") == 0)
        v1LoadBench(instances, calls, runs);
    if (!only || std::strcmp(only, "chains") == 0)
        v1ChainsBench(runs);
    std::fclose(v1Report);
    return 0;
}
