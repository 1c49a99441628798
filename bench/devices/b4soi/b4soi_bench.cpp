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
//     load per s at the evaluated states (and the small-signal load at
//     the first frequency after an evaluation, which forms the
//     instances' small-signal stores), and the noise densities at 1 kHz
//     (against an adjoint solution that gives every node a transfer of its
//     own); in ns per instance, and the blocks allocated (none wanted).
//   - a ring of S inverters (default 101, 10 fF loads, 1 us) run in the
//     process with bypass off and on: the evaluations the bias stage
//     bypassed (counted by a load that asks the bias stage first), the
//     transient iterations, the load time and the ring's period in each
//     run (from the rising crossings of 0.6 V on n0).
// Each figure is the least and the median of R runs (the machine is shared).
//
// Usage: b4soi_bench [--instances N] [--runs R] [--ring S]
#include "bench_noise_point.h"
#include "device_bench.h"
#include "temp_pass_bench.h"

#include "devices/common/dev_parallel.h"
#include "devices/soi/b4soi/b4soi_bias.h"
#include "devices/soi/b4soi/b4soi_eval.h"
#include "devices/soi/b4soi/b4soi_load.h"
#include "devices/soi/b4soi/b4soi_stamp.h"

#include "frontend/cmdlang/control.h"
#include "frontend/vectors/vectors.h"

#include "frontend/deck/source.h"
#include "frontend/simif/circuits.h"

#include "circuit/run.h"

#include <algorithm>
#include <atomic>
#include <cmath>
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
    // The first small-signal load after an evaluation, which forms each
    // instance's store (the line above is the further frequencies').
    timeLoad(report, "small-signal, first", instances, runs, [&] {
        sparse_clear(circuit->matrix);
        for (int i = 0; i < model->instanceCount; i++)
            model->instanceArray[i]->smallSignalFresh = 0;
        B4SOIloadAc(head, circuit);
    });
    ComplexValue s { -1e5, 1e6 };
    timeLoad(report, "pole-zero load", instances, runs, [&] {
        sparse_clear(circuit->matrix);
        B4SOIloadPz(head, circuit, &s);
    });
    // The noise densities at the same states: the adjoint solution in rhs
    // and irhs, every node a transfer of its own.
    std::vector<double> adjointImag(rhs.size(), 0.0);
    double* savedIrhs = circuit->irhs;
    for (std::size_t k = 0; k < rhs.size(); k++) {
        rhs[k] = 1e3 * std::sin(0.37 * static_cast<double>(k));
        adjointImag[k] = 1e3 * std::cos(0.11 * static_cast<double>(k));
    }
    circuit->irhs = adjointImag.data();
    NoiseData point = benchNoisePoint(1e3);
    double outputNoise = 0.0;
    timeLoad(report, "noise at 1 kHz", instances, runs, [&] {
        B4SOInoiseEval(NOISE_DENSITY, NOISE_CALC, head, circuit, &point, &outputNoise);
    });
    if (!std::isfinite(outputNoise) || outputNoise <= 0.0)
        std::fprintf(report, "  the noise densities did not come out finite and positive\n");
    circuit->irhs = savedIrhs;
    circuit->rhsOld = savedOld;
    circuit->rhs = savedRhs;
    for (int v = 0; v < STATE_VECTOR_COUNT; v++)
        circuit->stateVectors[v] = savedStates[v];
}

// The paths the bias stage took, by B4SOIbiasPath, counted by the load
// below (the stage is asked again by the evaluation: it only reads the
// states, or copies state 1 into state 0 in the predictor, the same
// copy twice).
std::atomic<long> biasPaths[3];

ErrorCode countingLoad(ModelHeader* head, CircuitRecord* circuit)
{
    return B4SOIloadWith(head, circuit, [](B4SOIinstance* h, CircuitRecord* c) -> ErrorCode {
        const auto* m = reinterpret_cast<const B4SOImodel*>(h->head.header.model);
        B4SOIvoltages v {};
        B4SOIbiasFlags flags {};
        const B4SOIbiasPath path = B4SOIbias(m, h, c, &v, &flags);
        biasPaths[static_cast<int>(path)].fetch_add(1, std::memory_order_relaxed);
        return B4SOIevalInstance(h, c);
    });
}

std::string ringDeck(int stages, bool bypass)
{
    std::string deck = "ring oscillator\nvdd vdd 0 1.2\n"
                       ".model n1 nmos level=58 isbjt=0 isrec=0 isdif=1e-4 vth0=0.7 u0=0.067 eu=1.67\n"
                       ".model p1 pmos level=58 isbjt=0 isrec=0 isdif=1e-4 vth0=-0.7 u0=0.067 eu=1.67\n";
    char lines[256];
    for (int i = 0; i < stages; i++) {
        const int next = (i + 1) % stages;
        std::snprintf(lines, sizeof lines,
            "mn%d n%d n%d 0 0 0 n1 w=10u l=1u\nmp%d n%d n%d vdd vdd vdd p1 w=10u l=1u\nc%d n%d 0 10f\n", i, next, i,
            i, next, i, i, next);
        deck += lines;
    }
    deck += bypass ? ".options bypass=1\n" : "";
    return deck + ".ic v(n0)=0 v(n1)=1.2\n.tran 0.2n 1u uic\n.end\n";
}

// The ring with bypass off, then on.
void benchBypass(int stages, FILE* report)
{
    B4SOIdescriptor.load = countingLoad;
    std::vector<double> time[2], v0[2];
    std::fprintf(report, "a %d-stage ring, .tran 0.2n 1u, in the process:\n", stages);
    for (int bypass = 0; bypass < 2; bypass++) {
        for (auto& count : biasPaths)
            count = 0;
        const std::string deck = ringDeck(stages, bypass != 0);
        inp_source_deck(fmemopen(const_cast<char*>(deck.data()), deck.size(), "r"), false, nullptr);
        CircuitRecord* circuit = current_circ->ci_circuit;
        const double start = bench_now();
        cp_evloop("run");
        const double wall = bench_now() - start;
        const CircuitStatistics* stats = circuit->statistics;
        const vec_record* t = vec_get("time");
        const vec_record* v = vec_get("v(n0)");
        for (int k = 0; t && v && k < t->vr_length && k < v->vr_length; k++) {
            time[bypass].push_back(t->vr_real[k]);
            v0[bypass].push_back(v->vr_real[k]);
        }
        const long evaluated = biasPaths[0], charges = biasPaths[1], statics = biasPaths[2];
        const long all = evaluated + charges + statics;
        std::fprintf(report,
            "  bypass %s: %.3f s wall, %d iterations, %d accepted points, load %.3f s; %ld evaluations, %ld bypassed "
            "(%.1f %%: %ld with charges, %ld static)\n",
            bypass ? "on " : "off", wall, stats->transientIterations, stats->acceptedPoints, stats->tranLoadTime, all,
            charges + statics, all ? 100.0 * static_cast<double>(charges + statics) / static_cast<double>(all) : 0.0,
            charges, statics);
        cp_evloop("destroy all");
        cp_evloop("remcirc");
    }
    // The rising crossings of 0.6 V on n0: the period of each run, and how
    // far the bypassed run's last crossing is from the other's.
    std::vector<double> up[2];
    for (int r = 0; r < 2; r++) {
        for (std::size_t k = 1; k < time[r].size(); k++) {
            const double a = v0[r][k - 1], b = v0[r][k];
            if (a < 0.6 && b >= 0.6)
                up[r].push_back(time[r][k - 1] + (0.6 - a) * (time[r][k] - time[r][k - 1]) / (b - a));
        }
    }
    if (up[0].size() >= 3 && up[0].size() == up[1].size()) {
        const std::size_t n = up[0].size();
        std::fprintf(report, "  period %.5g s off, %.5g s on (over %zu periods); last crossing moved %.3g s\n",
            (up[0][n - 1] - up[0][1]) / static_cast<double>(n - 2), (up[1][n - 1] - up[1][1]) / static_cast<double>(n - 2),
            n - 2, up[1][n - 1] - up[0][n - 1]);
    } else {
        std::fprintf(report, "  %zu and %zu rising crossings of 0.6 V\n", up[0].size(), up[1].size());
    }
    B4SOIdescriptor.load = B4SOIload;
}

} // namespace

int main(int argc, char** argv)
{
    int instances = 10000;
    int runs = 9;
    int ring = 101;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--instances") == 0)
            instances = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--ring") == 0)
            ring = std::max(3, std::atoi(argv[i + 1]));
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
    benchBypass(ring, report);
    std::fclose(report);
    return 0;
}
