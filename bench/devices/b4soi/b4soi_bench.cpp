// The B4SOI kind's costs, timed inside the process:
//   - the temperature pass over N instances of one geometry (body tied to
//     its contact, w 10u, l 1u), its size sets and allocations
//     (temp_pass_bench.h): one set, one parameter check, one block per
//     pass (the set);
//   - on N instances each on nodes of its own (as in a circuit; on shared
//     nodes every addition would wait for the one before), at a spread of
//     biases over subthreshold, linear and saturation (bypass off, the
//     transient load with its charges), without and with self-heating:
//     the whole load on one thread, its serial stamp, so ns per
//     evaluation and per stamp; the load at 1, 2, 4 and 8 threads and the
//     speed-up; the small-signal load per frequency and the pole-zero
//     load per s at the evaluated states; in ns per instance, and the
//     blocks allocated (none wanted).
// Each figure is the least and the median of R runs (the machine is shared).
//
// Usage: b4soi_bench [--instances N] [--runs R]
#include "device_bench.h"
#include "temp_pass_bench.h"

#include "devices/common/dev_parallel.h"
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

struct Figure {
    double least, median;
};

Figure summary(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return { values.front(), values[values.size() / 2] };
}

// Times `work` over the circuit's instances: ns per instance (least and
// median of the runs) and the blocks allocated in all runs.
template <typename Work> Figure timeLoad(FILE* report, const char* label, int instances, int runs, Work work)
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
    const Figure f = summary(ns);
    std::fprintf(report, "  %-24s %8.1f / %8.1f ns per instance (least / median), %ld blocks allocated\n", label,
        f.least, f.median, blocks);
    return f;
}

// N instances on nodes of their own, each with a 1 ohm drain resistor.
CircuitRecord* ownNodesDeck(const std::string& modelCard, int instances)
{
    std::string text = "B4SOI transistors on nodes of their own\n" + modelCard + "\n";
    char line[160];
    for (int i = 0; i < instances; i++) {
        std::snprintf(line, sizeof line, "M%d d%d g%d s%d e%d p%d p1 W=10u L=1u\nR%d d%d 0 1\n", i, i, i, i, i, i, i, i);
        text += line;
    }
    text += ".end\n";
    FILE* deck = fmemopen(text.data(), text.size(), "r");
    inp_source_deck(deck, false, nullptr);
    CircuitRecord* circuit = current_circ ? current_circ->ci_circuit : nullptr;
    if (!circuit || CKTsetupDevices(circuit) != ERR_OK || CKTtemperatureAll(circuit) != ERR_OK)
        return nullptr;
    return circuit;
}

// The solution at a spread of biases: gate 0.2 to 1.5 V, drain 0.05 to
// 1.5 V (some reversed), the body contact 0 or 0.2 V, source and backgate
// at 0, the device 1 K above ambient.
void spreadBiases(CircuitRecord* circuit, B4SOImodel* model, std::vector<double>& solution)
{
    solution.assign(static_cast<std::size_t>(circuit->nextEquation) + 1, 0.0);
    for (int i = 0; i < model->instanceCount; i++) {
        const B4SOIinstance* h = model->instanceArray[i];
        const double vg = 0.2 + 1.3 * ((i * 7) % 13) / 12.0;
        const double vd = (i % 11 == 0 ? -1.0 : 1.0) * (0.05 + 1.45 * ((i * 5) % 9) / 8.0);
        solution[h->gateNode] = vg;
        solution[h->drainNode] = vd;
        if (h->bodyContactNode > 0)
            solution[h->bodyContactNode] = i % 3 == 0 ? 0.2 : 0.0;
        if (h->tempNode > 0)
            solution[h->tempNode] = 1.0;
    }
}

// The load of every instance at the spread, then its parts and threads;
// the small-signal and pole-zero loads at the states it left.
void benchLoads(CircuitRecord* circuit, int instances, int runs, FILE* report)
{
    ModelHeader* head = circuit->modelHeads[CKTdeviceTypeIndex("B4SOI")];
    auto* model = reinterpret_cast<B4SOImodel*>(head);
    std::vector<double> solution, rhs(static_cast<std::size_t>(circuit->nextEquation) + 1, 0.0);
    spreadBiases(circuit, model, solution);
    std::vector<double> states[STATE_VECTOR_COUNT];
    double* savedStates[STATE_VECTOR_COUNT];
    for (int v = 0; v < STATE_VECTOR_COUNT; v++) {
        savedStates[v] = circuit->stateVectors[v];
        states[v].assign(static_cast<std::size_t>(circuit->numStates) + 1, 0.0);
        circuit->stateVectors[v] = states[v].data();
    }
    double* savedOld = circuit->rhsOld;
    double* savedRhs = circuit->rhs;
    circuit->rhsOld = solution.data();
    circuit->rhs = rhs.data();
    circuit->mode = modeTransient | initFloating;
    circuit->integMethod = METHOD_TRAPEZOIDAL;
    circuit->integOrder = 1;
    circuit->integCoeffs[0] = 1e10;
    circuit->integCoeffs[1] = -1e10;
    circuit->bypass = 0;
    auto load = [&] {
        sparse_clear(circuit->matrix);
        std::fill(rhs.begin(), rhs.end(), 0.0);
        B4SOIload(head, circuit);
    };
    DEVparallelSetThreads(1);
    load(); // the first load limits the junctions from zero states
    const Figure whole = timeLoad(report, "load, 1 thread", instances, runs, load);
    const Figure stamp = timeLoad(report, "stamp", instances, runs, [&] {
        sparse_clear(circuit->matrix);
        B4SOIstampMatrix(model, circuit);
    });
    std::fprintf(report, "  %-24s %8.1f / %8.1f ns per instance (load less stamp)\n", "evaluation",
        whole.least - stamp.least, whole.median - stamp.median);
    for (int threads : { 2, 4, 8 }) {
        DEVparallelSetThreads(threads);
        load(); // the first load at a thread count starts its threads
        char label[40];
        std::snprintf(label, sizeof label, "load, %d threads", threads);
        const Figure f = timeLoad(report, label, instances, runs, load);
        std::fprintf(report, "  %-24s %8.2f x (least), %.2f x (median)\n", "speed-up", whole.least / f.least,
            whole.median / f.median);
    }
    DEVparallelSetThreads(0);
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
    circuit->rhsOld = savedOld;
    circuit->rhs = savedRhs;
    for (int v = 0; v < STATE_VECTOR_COUNT; v++)
        circuit->stateVectors[v] = savedStates[v];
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
    const struct {
        const char* label;
        const char* card;
    } cards[] = {
        { "without self-heating", ".model p1 nmos level=58 isbjt=0 isrec=0 isdif=1e-4" },
        { "with self-heating (shmod 1, rth0 0.01)",
            ".model p1 nmos level=58 isbjt=0 isrec=0 isdif=1e-4 shmod=1 rth0=0.01" },
    };
    for (const auto& card : cards) {
        CircuitRecord* circuit = ownNodesDeck(card.card, instances);
        if (!circuit) {
            std::fprintf(report, "the deck of own nodes did not set up\n");
            return 1;
        }
        std::fprintf(report, "%d instances %s, transient load, bypass off, %d runs:\n", instances, card.label, runs);
        benchLoads(circuit, instances, runs, report);
    }
    std::fclose(report);
    return 0;
}
