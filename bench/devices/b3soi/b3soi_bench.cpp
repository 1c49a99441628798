// The B3SOI kinds' costs, timed inside the process:
//
//   temp     N instances of one geometry (four-node card, w 10u, l 1u)
//            on shared nodes, for each kind (B3SOIPD, B3SOIFD, B3SOIDD):
//            the temperature pass alone, after the set-up, in ns per
//            instance; the size records it leaves (one: so one parameter
//            check), and the blocks it allocates (one, the record: operator
//            new and the system allocator's calloc, which mem_alloc uses);
//   load, ring: B3SOIPD, B3SOIDD, and the load of B3SOIFD (xpart=-1, its
//            film term the bench's own);
//   load     N instances in saturation (each its own drain behind 1k from
//            2 V, the gate at 1.5 V), after "op": the kind's load called
//            alone at that solution, in the DC form and in the transient
//            form (charges formed and integrated against a history held at
//            the bias), without and with self-heating (shmod 1, rth0
//            0.01): ns per instance per call and the blocks allocated in
//            the calls;
//   ring     a ring of S inverters (default 499) and a buffer on n0, 1,000
//            transistors at the default (vth0 +-0.7, u0 0.067, w 10u, l 1u,
//            10 fF per output), kicked by a current pulse, ".tran 1n T
//            uic" (default 3.4u, ten periods of 0.31 us; from all nodes
//            at 0, as the operating point of a long ring fails from a zero
//            start): wall time, iterations, accepted
//            points, the load against factor and solve, and the period
//            from the rising 1 V crossings of v(n0) after the first
//            period. The bodies are tied to their sources (five-node
//            cards); --body floating gives the four-node cards, whose
//            floating bodies (a junction conductance of about 1e-14 S
//            beside gmbs in the body column) fail the pivots' size
//            test and fill the matrix. ring_gnucap.sh runs gnucap's
//            level-1 ring of the same deck beside it.
//
// B3SOIFD's pass runs with a film term of the bench's own (this build has
// none, and the pass stops without one). Each figure is the median of
// several runs (the machine is shared).
//
// Usage: b3soi_bench [--instances N] [--runs R] [--calls K] [--stages S] [--tstop T] [--body tied|floating]
//                   [--only temp|load|ring] [--kind B3SOIPD|B3SOIDD|B3SOIFD]
#include "device_bench.h"
#include "temp_pass_bench.h"

#include "frontend/cmdlang/control.h"
#include "frontend/cmdlang/general.h"
#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/words.h"
#include "frontend/deck/source.h"
#include "frontend/simif/circuits.h"
#include "frontend/startup/startup.h"
#include "frontend/vectors/vectors.h"

#include "circuit/circuit.h"
#include "circuit/run.h"
#include "circuit/siminterface.h"
#include "devices/soi/common/b3soifd_defs.h"
#include "devices/soi/b3soipd/b3soipd_defs.h"
#include "devices/soi/common/b3soi_records.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

FILE* benchReport = nullptr;

namespace {

void bench_film_term(const B3SOIFDfilmTermArgs&, B3SOIFDfilmTermValue*) { }

double bench_median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A kind of the load and ring benches: its name, level, load, what its
// cards add (B3SOIFD: no intrinsic charge, which this build cannot form)
// and the drain current and transconductance of an instance.
struct BenchKind {
    const char* name;
    int level;
    ErrorCode (*load)(ModelHeader*, CircuitRecord*);
    const char* extra;
    double (*cd)(const InstanceHeader*);
    double (*gm)(const InstanceHeader*);
};

double pdCd(const InstanceHeader* h)
{
    return reinterpret_cast<const B3SOIPDinstance*>(h)->cd;
}
double pdGm(const InstanceHeader* h)
{
    return reinterpret_cast<const B3SOIPDinstance*>(h)->gm;
}
double fdCd(const InstanceHeader* h)
{
    return reinterpret_cast<const B3SOIFDinstance*>(h)->cd;
}
double fdGm(const InstanceHeader* h)
{
    return reinterpret_cast<const B3SOIFDinstance*>(h)->gm;
}

const BenchKind benchKinds[] = {
    { "B3SOIPD", 57, B3SOIPDload, "", pdCd, pdGm },
    { "B3SOIDD", 56, B3SOIDDload, "", fdCd, fdGm },
    { "B3SOIFD", 55, B3SOIFDload, "xpart=-1", fdCd, fdGm },
};

// The two cards of the inverters and of the load bench: card P1 with the
// threshold and mobility of a matched pair; `extra` joins both.
std::string bench_models(const BenchKind& kind, const char* extra = "")
{
    const std::string common = " tox=1e-8 tsi=1e-7 tbox=3e-7 isbjt=0 isrec=0 isdif=1e-4 capmod=2 u0=0.067 "
        + std::string(kind.extra) + " ";
    const std::string level = std::to_string(kind.level);
    return ".model n1 nmos level=" + level + common + "vth0=0.7 " + extra + "\n.model p1 pmos level=" + level + common
        + "vth0=-0.7 " + extra + "\n";
}

std::string bench_load_deck(const BenchKind& kind, int instances, bool heated)
{
    std::string text = std::to_string(instances) + " " + kind.name + " stages\n"
        + bench_models(kind, heated ? "shmod=1" : "") + "VDD vdd 0 2\nVG g 0 1.5\n";
    char line[160];
    for (int i = 0; i < instances; i++) {
        std::snprintf(line, sizeof line, "M%d d%d g 0 0 n1 W=10u L=1u%s\nR%d vdd d%d 1k\n", i, i,
            heated ? " rth0=0.01" : "", i, i);
        text += line;
    }
    return text + ".end\n";
}

// tied: each body on its source (five-node cards, no body resistance)
// instead of floating.
std::string bench_ring_deck(const BenchKind& kind, int stages, const char* tstop, bool tied)
{
    std::string text = "ring of " + std::to_string(stages) + " " + kind.name + " inverters and a buffer\n"
        + bench_models(kind, tied ? "rbody=0 rbsh=0" : "");
    text += tied ? ".subckt inv in out vdd\nmn out in 0 0 0 n1 w=10u l=1u\nmp out in vdd vdd vdd p1 w=10u l=1u\n"
                 : ".subckt inv in out vdd\nmn out in 0 0 n1 w=10u l=1u\nmp out in vdd vdd p1 w=10u l=1u\n";
    text += "c1 out 0 10f\n.ends\n";
    char line[96];
    for (int k = 0; k < stages; k++) {
        std::snprintf(line, sizeof line, "x%d n%d n%d vdd inv\n", k, k, (k + 1) % stages);
        text += line;
    }
    text += "xbuf n0 buf vdd inv\nvdd vdd 0 2\ni1 0 n0 pulse(0 100u 0 0.01n 0.01n 0.1n 1)\n";
    return text + ".tran 1n " + tstop + " uic\n.end\n";
}

int records(const CircuitRecord* circuit, const char* kind)
{
    const int type = CKTdeviceTypeIndex(kind);
    int count = 0;
    for (const ModelHeader* model = circuit->modelHeads[type]; model; model = model->nextModel) {
        for (const B3SOIsizeParam* s = reinterpret_cast<const B3SOImodel*>(model)->sizeList; s; s = s->next)
            count++;
    }
    return count;
}

// The load alone at the operating point, DC and transient.
int bench_load(const BenchKind& kind, int instances, int calls, int runs, bool heated)
{
    const std::string text = bench_load_deck(kind, instances, heated);
    inp_source_deck(fmemopen(const_cast<char*>(text.data()), text.size(), "r"), false, nullptr);
    cp_evloop("op");
    CircuitRecord* circuit = current_circ ? current_circ->ci_circuit : nullptr;
    ModelHeader* head = circuit ? CKTmodelHead(circuit, CKTdeviceTypeIndex(kind.name)) : nullptr;
    if (!head) {
        std::fprintf(benchReport, "no %s models after op\n", kind.name);
        return 1;
    }
    circuit->bypass = 0;
    const InstanceHeader* first = head->instances;
    for (int form = 0; form < 2; form++) {
        if (form == 1) {
            // The history at the bias, trapezoidal order 1 with a 1 ns step.
            for (int v = 1; v <= 2; v++)
                std::memcpy(circuit->stateVectors[v], circuit->stateVectors[0], sizeof(double) * circuit->numStates);
            circuit->integMethod = METHOD_TRAPEZOIDAL;
            circuit->integOrder = 1;
            circuit->integCoeffs[0] = 1e9;
            circuit->integCoeffs[1] = -1e9;
        }
        circuit->mode = form == 0 ? modeDcOp | initFloating : modeTransient | initFloating;
        std::vector<double> perCall;
        long allocations = 0;
        for (int r = 0; r < runs; r++) {
            const long before = benchAllocations.load() + benchCallocs.load();
            const double start = bench_now();
            for (int k = 0; k < calls; k++)
                kind.load(head, circuit);
            const double seconds = bench_now() - start;
            allocations += benchAllocations.load() + benchCallocs.load() - before;
            perCall.push_back(1e9 * seconds / (static_cast<double>(calls) * instances));
        }
        std::fprintf(benchReport, "load %s, %s%s: %d instances (ids %.4g A, gm %.4g S), %d calls: %.1f ns per instance per call "
                     "(median of %d; least %.1f), %ld allocations in the calls\n",
            kind.name, form == 0 ? "DC" : "transient", heated ? ", self-heating" : "", instances, kind.cd(first), kind.gm(first), calls,
            bench_median(perCall), runs, *std::min_element(perCall.begin(), perCall.end()), allocations);
    }
    cp_evloop("remcirc");
    return 0;
}

// The first rising crossings of 1 V after `after`.
std::vector<double> bench_crossings(const vec_record* time, const vec_record* v, double after)
{
    std::vector<double> found;
    for (int k = 1; time && v && k < v->vr_length && k < time->vr_length; k++) {
        const double a = v->vr_real[k - 1];
        const double b = v->vr_real[k];
        if (time->vr_real[k] > after && a < 1.0 && b >= 1.0)
            found.push_back(time->vr_real[k - 1] + (1.0 - a) * (time->vr_real[k] - time->vr_real[k - 1]) / (b - a));
    }
    return found;
}

int bench_ring(const BenchKind& kind, int stages, const char* tstop, int runs, bool tied)
{
    const std::string deck = bench_ring_deck(kind, stages, tstop, tied);
    std::vector<double> wall, load, factor, solve;
    int iterations = 0, accepted = 0;
    double period = -1.0;
    int periods = 0;
    for (int r = 0; r < runs; r++) {
        inp_source_deck(fmemopen(const_cast<char*>(deck.data()), deck.size(), "r"), false, nullptr);
        CircuitRecord* circuit = current_circ->ci_circuit;
        const double start = bench_now();
        cp_evloop("run");
        wall.push_back(bench_now() - start);
        const CircuitStatistics* stats = circuit->statistics;
        load.push_back(stats->tranLoadTime);
        factor.push_back(stats->tranFactorTime);
        solve.push_back(stats->tranSolveTime);
        iterations = stats->transientIterations;
        accepted = stats->acceptedPoints;
        const std::vector<double> up = bench_crossings(vec_get("time"), vec_get("v(n0)"), 0.0);
        periods = static_cast<int>(up.size()) - 1;
        period = periods > 1 ? (up.back() - up[1]) / (periods - 1) : -1.0;
        cp_evloop("destroy all");
        cp_evloop("remcirc");
    }
    std::fprintf(benchReport, "ring %s, %s bodies: %d inverters and a buffer (%d transistors), tran 1n %s: %.3f s wall (median of %d; "
                 "least %.3f), %d transient iterations, %d accepted points; load %.3f s, factor %.3f s, solve %.3f s "
                 "(load / (factor + solve) %.2f); period %.4g s over %d periods\n",
        kind.name, tied ? "tied" : "floating", stages, 2 * (stages + 1), tstop, bench_median(wall), runs, *std::min_element(wall.begin(), wall.end()),
        iterations, accepted, bench_median(load), bench_median(factor), bench_median(solve),
        bench_median(load) / (bench_median(factor) + bench_median(solve)), period, periods);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    int instances = 10000;
    int runs = 9;
    int calls = 20;
    int stages = 499;
    const char* tstop = "3.4u";
    const char* only = nullptr;
    const char* body = nullptr;
    const char* onlyKind = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--instances") == 0)
            instances = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--calls") == 0)
            calls = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--stages") == 0)
            stages = std::max(3, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--tstop") == 0)
            tstop = argv[i + 1];
        else if (std::strcmp(argv[i], "--body") == 0)
            body = argv[i + 1];
        else if (std::strcmp(argv[i], "--only") == 0)
            only = argv[i + 1];
        else if (std::strcmp(argv[i], "--kind") == 0)
            onlyKind = argv[i + 1];
    }
    B3SOIFDfilmTerm = bench_film_term;
    benchReport = bench_start_simulator();
    if (!benchReport)
        return 1;
    int status = 0;
    if (!only || std::strcmp(only, "temp") == 0)
        for (const TempPassBench& kind : {
                 TempPassBench { "B3SOIPD", ".model p1 nmos level=57 tox=1e-8 tsi=1e-7 tbox=3e-7", "d g 0 0", records },
                 TempPassBench { "B3SOIFD", ".model p1 nmos level=55 tox=1e-8 tsi=1e-7 tbox=3e-7", "d g 0 0", records },
                 TempPassBench { "B3SOIDD", ".model p1 nmos level=56 tox=1e-8 tsi=1e-7 tbox=3e-7", "d g 0 0", records } })
            status |= bench_temp_pass_kind(kind, instances, runs, benchReport) ? 0 : 1;
    for (const BenchKind& kind : benchKinds) {
        if (onlyKind && std::strcmp(onlyKind, kind.name) != 0)
            continue;
        if (!only || std::strcmp(only, "load") == 0) {
            status |= bench_load(kind, instances, calls, runs, false);
            status |= bench_load(kind, instances, calls, runs, true);
        }
        // B3SOIFD has no ring: its transient needs the intrinsic charges
        // (here xpart=-1 leaves the inverters without gate capacitance).
        if ((!only || std::strcmp(only, "ring") == 0) && kind.level != 55)
            status |= bench_ring(kind, stages, tstop, 1, body == nullptr || std::strcmp(body, "floating") != 0);
    }
    std::fclose(benchReport);
    return status;
}
