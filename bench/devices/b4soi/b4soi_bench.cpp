// The B4SOI kind's costs, timed inside the process:
//   - the temperature pass over N instances of one geometry (body tied to
//     its contact, w 10u, l 1u), its size sets and allocations
//     (temp_pass_bench.h): one set, one parameter check, one block per
//     pass (the set);
//   - on N instances each on nodes of its own (as in a circuit; on shared
//     nodes every addition would wait for the one before), with stamp
//     values and a linearisation set by hand (the evaluation's model
//     equations are not built yet): the serial stamp of the load, the
//     small-signal load per frequency and the pole-zero load per s, in ns
//     per instance, and their allocations (none wanted).
//
// Usage: b4soi_bench [--instances N] [--runs R]
#include "device_bench.h"
#include "temp_pass_bench.h"

#include "devices/soi/b4soi/b4soi_stamp.h"

#include "frontend/deck/source.h"
#include "frontend/simif/circuits.h"

#include "circuit/run.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int sets(const CircuitRecord* circuit, const char* kind)
{
    const int type = CKTdeviceTypeIndex(kind);
    int count = 0;
    for (const ModelHeader* model = circuit->modelHeads[type]; model; model = model->nextModel) {
        for (const B4SOIsizeParams* s = reinterpret_cast<const B4SOImodel*>(model)->sizeParamsList; s; s = s->next)
            count++;
    }
    return count;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Times `work` over the circuit's instances: ns per instance (median of
// the runs) and the blocks allocated in all runs.
template <typename Work> void timeLoad(FILE* report, const char* label, int instances, int runs, Work work)
{
    std::vector<double> ns;
    long blocks = 0;
    for (int r = 0; r < runs; r++) {
        const long before = benchAllocations.load() + benchCallocs.load();
        const double t0 = bench_now();
        work();
        const double t1 = bench_now();
        blocks += benchAllocations.load() + benchCallocs.load() - before;
        ns.push_back(1e9 * (t1 - t0) / instances);
    }
    std::fprintf(report, "  %-22s %8.1f ns per instance, %ld blocks allocated\n", label, median(ns), blocks);
}

void benchLoads(CircuitRecord* circuit, int instances, int runs, FILE* report)
{
    ModelHeader* head = circuit->modelHeads[CKTdeviceTypeIndex("B4SOI")];
    auto* model = reinterpret_cast<B4SOImodel*>(head);
    for (int i = 0; i < model->instanceCount; i++) {
        B4SOIinstance* h = model->instanceArray[i];
        for (int k = 0; k < B4SOI_STAMP_COUNT; k++)
            h->stampValues[k] = 1e-6 * (k + 1);
        h->mode = i % 2 ? -1 : 1;
        h->gm = 1e-3;
        h->gds = 1e-5;
        h->cgg = 3e-15;
        h->cdd = 1e-15;
    }
    std::vector<double> states(static_cast<std::size_t>(circuit->numStates) + 1, 0.0);
    double* saved = circuit->stateVectors[0];
    circuit->stateVectors[0] = states.data();
    std::fprintf(report, "the loads' serial parts over the same instances, median of %d runs:\n", runs);
    timeLoad(report, "stamp", instances, runs, [&] {
        sparse_clear(circuit->matrix);
        B4SOIstampMatrix(model, circuit);
    });
    circuit->omega = 2e6 * 3.141592653589793;
    timeLoad(report, "small-signal load", instances, runs, [&] {
        sparse_clear(circuit->matrix);
        B4SOIloadAc(head, circuit);
    });
    ComplexValue s { -1e5, 1e6 };
    timeLoad(report, "pole-zero load", instances, runs, [&] {
        sparse_clear(circuit->matrix);
        B4SOIloadPz(head, circuit, &s);
    });
    circuit->stateVectors[0] = saved;
}

} // namespace

int main(int argc, char** argv)
{
    int instances = 10000;
    int runs = 9;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--instances") == 0)
            instances = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
    }
    FILE* report = bench_start_simulator();
    if (!report)
        return 1;
    const TempPassBench kind { "B4SOI", ".model p1 nmos level=58", "d g 0 0 0", sets };
    if (!bench_temp_pass_kind(kind, instances, runs, report))
        return 1;
    std::string text = "B4SOI transistors on nodes of their own\n.model p1 nmos level=58\n";
    char line[160];
    for (int i = 0; i < instances; i++) {
        std::snprintf(line, sizeof line, "M%d d%d g%d s%d e%d p%d p1 W=10u L=1u\nR%d d%d 0 1\n", i, i, i, i, i, i, i, i);
        text += line;
    }
    text += ".end\n";
    FILE* deck = fmemopen(text.data(), text.size(), "r");
    inp_source_deck(deck, false, nullptr);
    CircuitRecord* circuit = current_circ ? current_circ->ci_circuit : nullptr;
    if (!circuit || CKTsetupDevices(circuit) != ERR_OK || CKTtemperatureAll(circuit) != ERR_OK) {
        std::fprintf(report, "the deck of own nodes did not set up\n");
        return 1;
    }
    benchLoads(circuit, instances, runs, report);
    std::fclose(report);
    return 0;
}
