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
#include "b3_bench.h"

#include "frontend/cmdlang/control.h"
#include "frontend/deck/source.h"
#include "frontend/simif/circuits.h"

#include "circuit/circuit.h"
#include "circuit/device.h"
#include "circuit/siminterface.h"
#include "devices/bsim3/bsim3v32/bsim3v32_defs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// gnucap reads the same cards through its level 49.
const char* const benchModels
    = ".model n1 nmos level=49 version=3.2.4 tox=1e-8 nch=1e17 rsh=0 alpha0=1e-6 beta0=20\n"
      ".model p1 pmos level=49 version=3.2.4 tox=1e-8 nch=1e17 rsh=0 alpha0=1e-6 beta0=20\n";

void bench_load(int instances, int calls, int runs)
{
    inp_source_deck(bench_text_stream(bench_load_deck("BSIM3v32", benchModels, instances)), false, nullptr);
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

} // namespace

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
        std::fputs(bench_chain_deck(benchModels, chains, stages).c_str(), out);
        std::fclose(out);
        return 0;
    }
    if (!bench_start())
        return 1;
    if (!only || std::strcmp(only, "load") == 0)
        bench_load(instances, calls, runs);
    if (!only || std::strcmp(only, "chains") == 0)
        bench_chains(benchModels, chains, stages, runs, "serial");
    std::fclose(benchReport);
    return 0;
}
