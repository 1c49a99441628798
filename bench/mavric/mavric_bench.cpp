// The cost of code-model instances: a ladder of N t_gain stages (gain 1,
// each stage driving the next and a 1k load) against the same ladder of E
// sources.
//
//   load    in this process: the circuit built from the deck, set up, and
//           the kind's load operation timed over many calls in a
//           transient Newton iteration; ns per instance load (the least of
//           several rounds) and the bytes the heap grew by during the timed
//           calls (0: no allocation per load);
//   run     the whole batch run ".tran 1u 1m" of each deck by zarnell_c in
//           a child process: wall time and peak resident memory; gnucap on
//           the E ladder beside it when it is installed.
//
// Usage: mavric_bench [--stages N] [--rounds R] [--no-runs]
#include "bench_child.h"

#include "mavric/cm_loader.h"
#include "mavric/mavric.h"

#include "circuit/circuit.h"
#include "circuit/codemodel.h"
#include "circuit/run.h"
#include "frontend/deck/source.h"
#include "frontend/simif/circuits.h"
#include "frontend/startup/startup.h"
#include "frontend/vars/variables.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct BenchOptions {
    int stages = 1000;
    int rounds = 7;
    bool runs = true;
};

// The ladder deck; `gain` chooses the code-model stages, else E sources.
std::string bench_ladder(int stages, bool codeModel, bool gnucap)
{
    std::string deck = codeModel ? "t_gain ladder\n" : "e ladder\n";
    deck.append("v1 n0 0 pulse(0 1 10u 1u 1u 0.5m 1m)\n");
    if (codeModel)
        deck.append(".model amp t_gain(gain=1)\n");
    // Appended piece by piece (GCC 12 at -O3 warns falsely about a
    // literal plus a string).
    for (int i = 1; i <= stages; i++) {
        std::string index = std::to_string(i);
        std::string from = std::to_string(i - 1);
        if (codeModel)
            deck.append("a").append(index).append(" n").append(from).append(" n").append(index).append(" amp\n");
        else
            deck.append("e").append(index).append(" n").append(index).append(" 0 n").append(from).append(" 0 1\n");
        deck.append("r").append(index).append(" n").append(index).append(" 0 1k\n");
    }
    std::string print = ".print tran v(n";
    print.append(std::to_string(stages)).append(")\n");
    std::string tran = ".tran 1u 1m\n";
    deck.append(gnucap ? print : tran).append(gnucap ? tran : print).append(".end\n");
    return deck;
}

// The load operation of the ladder's stage kind, timed in a transient
// Newton iteration: ns per instance, and the heap growth during the calls.
struct LoadTiming {
    double nsPerInstance = 0;
    long heapGrowth = 0;
};

LoadTiming bench_load(const std::string& deck, const char* kindName, int stages, int rounds)
{
    LoadTiming timing;
    FILE* stream = fmemopen(const_cast<char*>(deck.data()), deck.size(), "r");
    inp_source_deck(stream, false, nullptr);
    CircuitRecord* circuit = current_circ ? current_circ->ci_circuit : nullptr;
    int type = CKTdeviceTypeIndex(kindName);
    if (!circuit || type < 0 || CKTsetupDevices(circuit) || CKTtemperatureAll(circuit)) {
        std::fprintf(stderr, "mavric_bench: cannot set the %s ladder up\n", kindName);
        return timing;
    }
    ModelHeader* head = CKTmodelHead(circuit, type);
    DeviceDescriptor* kind = DeviceList[type];
    circuit->mode = modeTransient | initFloating;
    circuit->currentTime = 1e-4;
    circuit->stepSize = 1e-6;
    mif_call_context.analysisKind = MIF_ANALYSIS_TRANSIENT;
    for (int i = 0; i < circuit->solutionSize; i++)
        circuit->rhsOld[i] = 0.5;
    // The first call makes what the first call makes; then the timing, in
    // an ordinary Newton iteration (no first call, no analysis start).
    kind->load(head, circuit);
    mif_call_context.firstCall = 0;
    mif_call_context.analysisInit = 0;
    const int calls = std::max(1, 2000000 / stages);
    double best = 1e30;
    size_t heapBefore = mallinfo2().uordblks;
    for (int round = 0; round < rounds; round++) {
        auto start = std::chrono::steady_clock::now();
        for (int call = 0; call < calls; call++)
            kind->load(head, circuit);
        double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        best = std::min(best, ns / (double(calls) * stages));
    }
    timing.heapGrowth = static_cast<long>(mallinfo2().uordblks) - static_cast<long>(heapBefore);
    timing.nsPerInstance = best;
    return timing;
}

BenchOptions bench_options(int argc, char** argv)
{
    BenchOptions options;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--stages") && i + 1 < argc)
            options.stages = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc)
            options.rounds = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--no-runs"))
            options.runs = false;
        else {
            std::fprintf(stderr, "usage: mavric_bench [--stages N] [--rounds R] [--no-runs]\n");
            std::exit(2);
        }
    }
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    BenchOptions options = bench_options(argc, argv);
    std::string codeModelDeck = bench_ladder(options.stages, true, false);
    std::string eDeck = bench_ladder(options.stages, false, false);

    // The child runs come first: a child's peak memory counts the parent's
    // as it was when the child was started, so the parent is still small.
    if (options.runs) {
        std::string directory = std::filesystem::temp_directory_path() / ("mavric_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(directory);
        bench_write(directory + "/.spiceinit", std::string("codemodel ") + ZN_BENCH_CMTEST + "\n");
        bench_write(directory + "/tgain.cir", codeModelDeck);
        bench_write(directory + "/eladder.cir", eDeck);
        bench_write(directory + "/gnucap.cir", bench_ladder(options.stages, false, true));
        RunResult tgainRun = bench_best_run(directory, { ZARNELL_C_PATH, "-b", "tgain.cir" });
        RunResult eRun = bench_best_run(directory, { ZARNELL_C_PATH, "-b", "eladder.cir" });
        RunResult gnucapRun = bench_best_run(directory, { "gnucap", "-b", "gnucap.cir" });
        std::printf("batch runs of %d stages, .tran 1u 1m, least of 3 (seconds, peak MB, status):\n", options.stages);
        std::printf("  zarnell_c t_gain ladder  %7.3f s  %7.1f MB  %d\n", tgainRun.seconds, tgainRun.peakMb,
                    tgainRun.status);
        std::printf("  zarnell_c E ladder       %7.3f s  %7.1f MB  %d\n", eRun.seconds, eRun.peakMb, eRun.status);
        if (gnucapRun.seconds >= 0)
            std::printf("  gnucap E ladder          %7.3f s  %7.1f MB  %d\n", gnucapRun.seconds, gnucapRun.peakMb,
                        gnucapRun.status);
        else
            std::printf("  gnucap is not installed\n");
        std::filesystem::remove_all(directory);
    }

    SIMinit();
    mavric_init();
    int32_t on = 1;
    cp_vset(&on, "brief", CP_BOOL);
    if (cm_load_library(ZN_BENCH_CMTEST)) {
        std::fprintf(stderr, "mavric_bench: cannot load %s\n", ZN_BENCH_CMTEST);
        return 1;
    }
    // What building the circuits prints is not the benchmark's.
    std::fflush(stdout);
    int savedOut = dup(STDOUT_FILENO);
    int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    LoadTiming stage = bench_load(codeModelDeck, "t_gain", options.stages, options.rounds);
    LoadTiming vcvs = bench_load(eDeck, "VCVS", options.stages, options.rounds);
    std::fflush(stdout);
    dup2(savedOut, STDOUT_FILENO);
    close(quiet);
    close(savedOut);

    std::printf("load of %d stages, least of %d rounds (ns per instance, heap growth in bytes):\n",
                options.stages, options.rounds);
    std::printf("  t_gain  %8.1f ns  %ld bytes\n", stage.nsPerInstance, stage.heapGrowth);
    std::printf("  E       %8.1f ns  %ld bytes\n", vcvs.nsPerInstance, vcvs.heapGrowth);
    std::printf("  ratio   %8.2f\n", stage.nsPerInstance / vcvs.nsPerInstance);
    return 0;
}
