// The BSIM4v4 load's cost, timed inside the process:
//
//   load     N independent instances of the default card at versions
//            4.2.1, 4.3.0 and 4.4.0, and of the BSIM4v5 kind at 4.5.0 (ud
//            0) for comparison (W/L 10u/1u), each its own drain node behind
//            10k from 3.3 V, the gate at 1.2 V, after "op": the kind's
//            serial load (evaluation and stamp) called at that solution
//            with bypass off, in DC mode and in transient mode (the charges
//            evaluated and integrated): ns per instance per call, and the
//            heap allocations (operator new) during the calls;
//   chains   C chains of S CMOS inverters at 4.4.0 (n 10u/1u, p 20u/1u,
//            0.1 pF per stage, VDD 3.3 V), "tran 0.1n 400n": wall time,
//            Newton iterations, accepted points, the time in device loads
//            against factor and solve. --deck FILE writes that deck.
//
// Each figure is the median of several runs (the machine is shared).
//
// Usage: bsim4v4_bench [--instances N] [--calls K] [--runs R] [--chains C] [--stages S]
//                      [--only load|chains] [--deck FILE]
#include "b3_bench.h"

#include "frontend/cmdlang/control.h"
#include "frontend/deck/source.h"
#include "frontend/simif/circuits.h"

#include "circuit/circuit.h"
#include "circuit/device.h"
#include "circuit/siminterface.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string cards(const char* version, const char* extra = "")
{
    return std::string(".model n1 nmos level=54 version=") + version + extra + "\n.model p1 pmos level=54 version="
        + version + extra + "\n";
}

void bench_load(const char* kind, const char* version, const std::string& models, int instances, int calls, int runs)
{
    inp_source_deck(bench_text_stream(bench_load_deck(kind, models.c_str(), instances)), false, nullptr);
    cp_evloop("op");
    CircuitRecord* circuit = current_circ ? current_circ->ci_circuit : nullptr;
    const int type = CKTdeviceTypeIndex(kind);
    ModelHeader* head = circuit ? CKTmodelHead(circuit, type) : nullptr;
    if (!head) {
        std::fprintf(stderr, "bsim4v4_bench: no %s models after op\n", kind);
        std::exit(1);
    }
    const DeviceDescriptor* descriptor = DeviceList[type];
    circuit->bypass = 0;
    std::fprintf(benchReport, "load: %s at %s, %d instances, %d calls\n", kind, version, instances, calls);
    const struct {
        const char* name;
        int mode;
    } forms[] = { { "DC", modeDcOp | initFloating }, { "transient", modeTransient | initFloating } };
    for (const auto& form : forms) {
        circuit->mode = form.mode;
        if (form.mode & modeTransient) {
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
        std::fputs(bench_chain_deck(cards("4.4.0").c_str(), chains, stages).c_str(), out);
        std::fclose(out);
        return 0;
    }
    if (!bench_start())
        return 1;
    if (!only || std::strcmp(only, "load") == 0) {
        for (const char* version : { "4.2.1", "4.3.0", "4.4.0" })
            bench_load("BSIM4v4", version, cards(version), instances, calls, runs);
        bench_load("BSIM4v5", "4.5.0", cards("4.5.0", " ud=0"), instances, calls, runs);
    }
    if (!only || std::strcmp(only, "chains") == 0)
        bench_chains(cards("4.4.0").c_str(), chains, stages, runs, "serial");
    std::fclose(benchReport);
    return 0;
}
