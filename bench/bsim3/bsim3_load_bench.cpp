// The BSIM3 load's cost, timed inside the process:
//
//   load     N independent instances of card P (tox 1e-8, nch 1e17,
//            alpha0 1e-6, beta0 20; W/L 10u/1u), each its own drain node
//            behind 10k from 3.3 V, the gate at 1.2 V, after "op":
//            BSIM3instanceLoad alone over the array (one core), then the
//            kind's load (the parallel loop and the serial stamp) at 1, 2,
//            4 and 8 threads (num_threads, applied by the setup), in DC
//            mode with bypass off: ns per instance per call, and the heap
//            allocations (operator new) during the calls; at 1 thread
//            also in a transient iteration (the charges and their
//            integration, as in a transient run's iterations);
//   chains   C chains of S CMOS inverters on card P (n 10u/1u, p 20u/1u,
//            0.1 pF per stage, VDD 3.3 V), every chain driven by
//            pulse(0 3.3 1n 0.1n 0.1n 100n 200n), "tran 0.1n 400n" at
//            1 and 4 threads: wall time, Newton iterations, accepted
//            points, the time in device loads against factor and solve,
//            and the time the last stage of chain 0 rises through 1.65 V.
//            --deck FILE writes that deck (for gnucap, gnucap_chains.sh).
//
// Each figure is the median of several runs (the machine is shared).
//
// Usage: bsim3_load_bench [--instances N] [--calls K] [--runs R] [--chains C] [--stages S]
//                         [--only load|chains] [--threads T] [--deck FILE]
#include "b3_bench.h"

#include "frontend/cmdlang/control.h"
#include "frontend/deck/source.h"
#include "frontend/simif/circuits.h"

#include "circuit/circuit.h"
#include "circuit/device.h"
#include "circuit/siminterface.h"
#include "devices/bsim3/bsim3/bsim3_eval.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// gnucap reads the same cards: its level 49 is its BSIM3 (version 3.3).
const char* const benchModels
    = ".model n1 nmos level=49 version=3.3.0 tox=1e-8 nch=1e17 rsh=0 alpha0=1e-6 beta0=20\n"
      ".model p1 pmos level=49 version=3.3.0 tox=1e-8 nch=1e17 rsh=0 alpha0=1e-6 beta0=20\n";

void bench_threads(int threads)
{
    const std::string command = "set num_threads=" + std::to_string(threads);
    cp_evloop(command.c_str());
}

// The same instances in a transient iteration (trapezoidal, order 1, a
// 0.1 ns step): the charges, their integration and companion stamps come
// in, as in every iteration of a transient run. The states of the op stand
// for the last time point.
void bench_transient_load(ModelHeader* head, CircuitRecord* circuit, int instances, int calls, int runs)
{
    auto* model = reinterpret_cast<BSIM3model*>(head);
    const int mode = circuit->mode;
    circuit->mode = modeTransient | initFloating;
    circuit->integMethod = METHOD_TRAPEZOIDAL;
    circuit->integOrder = 1;
    circuit->stepSize = 1e-10;
    circuit->integCoeffs[0] = 1.0 / circuit->stepSize;
    circuit->integCoeffs[1] = -circuit->integCoeffs[0];
    bench_time("BSIM3instanceLoad, transient", instances, calls, runs, [&] {
        for (int i = 0; i < model->instanceCount; i++)
            BSIM3instanceLoad(model->instanceArray[i], circuit);
    });
    bench_time("BSIM3load, transient", instances, calls, runs, [&] { BSIM3load(head, circuit); });
    circuit->mode = mode;
}

void bench_load(int instances, int calls, int runs)
{
    const std::string deck = bench_load_deck("BSIM3", benchModels, instances);
    std::fprintf(benchReport, "load: %d instances, %d calls\n", instances, calls);
    for (int threads : { 1, 2, 4, 8 }) {
        bench_threads(threads);
        inp_source_deck(bench_text_stream(deck), false, nullptr);
        cp_evloop("op");
        CircuitRecord* circuit = current_circ ? current_circ->ci_circuit : nullptr;
        ModelHeader* head = circuit ? CKTmodelHead(circuit, CKTdeviceTypeIndex("BSIM3")) : nullptr;
        if (!head) {
            std::fprintf(stderr, "bsim3_load_bench: no BSIM3 models after op\n");
            std::exit(1);
        }
        circuit->mode = modeDcOp | initFloating;
        circuit->bypass = 0;
        auto* model = reinterpret_cast<BSIM3model*>(head);
        if (threads == 1) {
            const BSIM3instance* first = model->instanceArray[0];
            std::fprintf(benchReport, "  (id %.6g A, gm %.6g S at the operating point)\n", first->cd, first->gm);
            bench_time("BSIM3instanceLoad, serial", instances, calls, runs, [&] {
                for (int i = 0; i < model->instanceCount; i++)
                    BSIM3instanceLoad(model->instanceArray[i], circuit);
            });
        }
        const std::string what = "BSIM3load, " + std::to_string(threads) + (threads == 1 ? " thread" : " threads");
        bench_time(what.c_str(), instances, calls, runs, [&] { BSIM3load(head, circuit); });
        if (threads == 1)
            bench_transient_load(head, circuit, instances, calls, runs);
        cp_evloop("destroy all");
        cp_evloop("remcirc");
    }
}

void bench_chains_at(int chains, int stages, int runs, int threads)
{
    bench_threads(threads);
    const std::string label = std::to_string(threads) + (threads == 1 ? " thread" : " threads");
    bench_chains(benchModels, chains, stages, runs, label.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    int instances = 10000;
    int calls = 50;
    int runs = 5;
    int chains = 10;
    int stages = 50;
    int threads = 0; // chains: 1 and 4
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
        else if (std::strcmp(argv[i], "--threads") == 0)
            threads = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--deck") == 0)
            deckFile = argv[i + 1];
        else if (std::strcmp(argv[i], "--only") == 0)
            only = argv[i + 1];
    }
    if (deckFile) {
        FILE* out = std::fopen(deckFile, "w");
        if (!out)
            return 1;
        std::fputs(bench_chain_deck(benchModels, chains, stages).c_str(), out);
        std::fclose(out);
        return 0;
    }
    if (!bench_start())
        return 1;
    if (!only || std::strcmp(only, "load") == 0)
        bench_load(instances, calls, runs);
    if (!only || std::strcmp(only, "chains") == 0) {
        if (threads)
            bench_chains_at(chains, stages, runs, threads);
        else {
            bench_chains_at(chains, stages, runs, 1);
            bench_chains_at(chains, stages, runs, 4);
        }
    }
    std::fclose(benchReport);
    return 0;
}
