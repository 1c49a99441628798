// HiSIM2's and HiSIMHV's preparation and temperature pass, timed inside the process:
//
//   prepare  N instances (W from 2u to 11u, L 1u, each drain its own
//            node), in two forms: no network, and every network on (the
//            external drain and source resistances, the gate resistance
//            and the substrate network: six internal nodes and 45 matrix
//            elements each): the kind's preparation into a fresh matrix,
//            then its unprepare, ns per instance per preparation;
//   temp     the temperature pass over the prepared instances, ns per
//            instance per pass, with the calls of the front end's name
//            service (none after the preparation) and the heap
//            allocations (operator new) during the passes;
//   sizes    the bytes of the instance record, of its working record, and
//            of the model record with its working record.
//   HiSIMHV  the same preparation and temperature pass of N HiSIMHV
//            instances (W from 2u to 11u, L 2u, the default drain node
//            each; then with every optional node), and their load with a
//            trivial evaluation (also with the bypass allowed),
//            small-signal load and pole-zero load (from the matrices a
//            small-signal initialisation with the trivial evaluation
//            leaves), ns per instance per call, with the allocations in
//            them.
//
//   HiSIMHV evaluation  the program's evaluation of N instances (W from
//            2u to 11u, L 2u) at spread biases (Vgs 0.2 to 5 V, Vds 0.05 to
//            5 V, Vbs 0 to -1 V), ten sweeps that move each bias by a few mV
//            as Newton iterations do, ns per call, the potential solves'
//            residuals per call (Ps0 and Psl together) and the
//            allocations, with the previous solution as start (copprv 1)
//            and without (copprv 0).
//
//   HiSIMHV chain  an inverter chain of S stages (n w=10u, p w=20u, l=2u,
//            5 V, --chain S, none by default), a 1 us transient: the whole run's
//            time and the share of it spent in the evaluation (each call
//            timed through a wrapper), with the calls and the time per call.
//
//   load     the load over the prepared instances with a trivial model
//            evaluation (constant outputs) in DC form, ns per instance per
//            call, the small-signal load at 1 kHz and the noise density
//            at 1 kHz (a point after the first, so that every source is
//            integrated), each ns per instance per frequency, with the
//            heap allocations during all three;
//
// For the load timings the bench installs one evaluation that is never
// called for the temperature pass and a trivial one for the load, then
// puts the program's back. Each figure is the median of several runs (the
// machine is shared).
//
// Usage: hisim_bench [--instances N] [--runs R] [--chain S] [--hisimhv-loads 1]
// (--hisimhv-loads 1: the HiSIMHV preparation and loads alone, for profiles;
// 2: those of every node alone)
#include "bench_noise_point.h"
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
#include "circuit/frontend_interface.h"
#include "circuit/matrix.h"
#include "circuit/run.h"
#include "circuit/siminterface.h"
#include "devices/hisim/hisim2/hsm2_defs.h"
#include "devices/hisim/hisimhv/hsmhv_defs.h"
#include "devices/hisim/hisimhv/hsmhv_eval.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

FILE* benchReport = nullptr;

double bench_median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int bench_never_called(double, double, double, double, double, HSM2instance*, HSM2model*, CircuitRecord*)
{
    return 1;
}

// A stand-in for the model evaluation of the load timing: constant
// outputs, as cheap as an evaluation can be.
int bench_trivial(double, double, double, double, double, HSM2instance* here, HSM2model*, CircuitRecord*)
{
    here->out.HSM2_ids = 1e-4;
    here->out.HSM2_gm = 1e-4;
    here->out.HSM2_gds = 1e-6;
    here->out.HSM2_cggb = 1e-15;
    return 0;
}

// The front end's name service, counted while the pass runs.
long benchNameCalls = 0;
ErrorCode (*benchNewUid)(CircuitRecord*, char**, const char*, const char*, int, NodeRecord**) = nullptr;

ErrorCode bench_counting_uid(
    CircuitRecord* circuit, char** uid, const char* parent, const char* name, int kind, NodeRecord** node)
{
    benchNameCalls++;
    return benchNewUid(circuit, uid, parent, name, kind, node);
}

FILE* bench_text_stream(const std::string& text)
{
    FILE* deck = std::tmpfile();
    std::fputs(text.c_str(), deck);
    std::rewind(deck);
    return deck;
}

std::string bench_deck(const char* card, int instances, int level = 61, const char* length = "1u")
{
    std::ostringstream text;
    text << instances << " HiSIM instances\n.model nch nmos level=" << level << " " << card << "\nVG g 0 1\n";
    for (int i = 0; i < instances; i++)
        text << "M" << i << " d" << i << " g 0 0 nch w=" << 2 + i % 10 << "u l=" << length << "\nR" << i << " d" << i
             << " 0 1k\n";
    text << ".end\n";
    return text.str();
}

// The kind's preparation into a fresh matrix, then its unprepare, ns per
// instance per run; then the circuit set up as a run sets it up.
std::vector<double> bench_prepare(
    const DeviceDescriptor* kind, ModelHeader* head, CircuitRecord* circuit, int instances, int runs)
{
    std::vector<double> prepare;
    for (int r = 0; r < runs; r++) {
        SparseMatrix* matrix = nullptr;
        if (mat_create(&matrix) != ERR_OK)
            std::exit(1);
        int states = 0;
        const double start = bench_now();
        const ErrorCode error = kind->prepare(matrix, head, circuit, &states);
        prepare.push_back(1e9 * (bench_now() - start) / instances);
        kind->unprepare(head, circuit);
        circuit->matrix = matrix;
        CKTsolverFree(circuit);
        if (error)
            std::exit(1);
    }
    if (CKTsetupDevices(circuit) != ERR_OK)
        std::exit(1);
    return prepare;
}

// The temperature pass, ns per instance per run, counting the front end's
// name calls and the allocations; the name service is restored after.
std::vector<double> bench_temp(
    const DeviceDescriptor* kind, ModelHeader* head, CircuitRecord* circuit, int instances, int runs, long* allocations)
{
    benchNewUid = activeFrontEnd->newUid;
    activeFrontEnd->newUid = bench_counting_uid;
    std::vector<double> temp;
    for (int r = 0; r < runs; r++) {
        const long before = benchAllocations.load();
        const double start = bench_now();
        const ErrorCode error = kind->temp(head, circuit);
        const double seconds = bench_now() - start;
        *allocations += benchAllocations.load() - before;
        if (error)
            std::exit(1);
        temp.push_back(1e9 * seconds / instances);
    }
    activeFrontEnd->newUid = benchNewUid;
    return temp;
}

void bench_form(const char* name, const char* card, int instances, int runs)
{
    inp_source_deck(bench_text_stream(bench_deck(card, instances)), false, nullptr);
    CircuitRecord* circuit = current_circ ? current_circ->ci_circuit : nullptr;
    const int type = CKTdeviceTypeIndex("HiSIM2");
    ModelHeader* head = circuit ? CKTmodelHead(circuit, type) : nullptr;
    if (!head) {
        std::fprintf(stderr, "hisim_bench: no HiSIM2 models\n");
        std::exit(1);
    }
    const DeviceDescriptor* kind = DeviceList[type];
    const std::vector<double> prepare = bench_prepare(kind, head, circuit, instances, runs);
    HSM2evaluate = bench_never_called;
    long allocations = 0;
    const std::vector<double> temp = bench_temp(kind, head, circuit, instances, runs, &allocations);
    // The load with a trivial evaluation (constant outputs), from a
    // solution of zeros, in DC form; then the small-signal load at 1 kHz.
    HSM2evaluate = bench_trivial;
    circuit->mode = modeDcOp | initFloating;
    std::vector<double> load;
    std::vector<double> ac;
    std::vector<double> noise;
    load.reserve(static_cast<size_t>(runs));
    ac.reserve(static_cast<size_t>(runs));
    noise.reserve(static_cast<size_t>(runs));
    // An adjoint solution for the noise: every node its own transfer.
    const int size = mat_size(circuit->matrix);
    for (int k = 0; k <= size; k++) {
        circuit->rhs[k] = 1e3 * std::sin(0.37 * k);
        circuit->irhs[k] = 1e3 * std::cos(0.11 * k);
    }
    NoiseData point = benchNoisePoint(1e3);
    double outputNoise = 0.0;
    long loadAllocations = 0;
    for (int r = 0; r < runs; r++) {
        const long before = benchAllocations.load();
        double start = bench_now();
        for (int k = 0; k < 10; k++) {
            if (kind->load(head, circuit) != ERR_OK)
                std::exit(1);
        }
        load.push_back(1e9 * (bench_now() - start) / instances / 10);
        circuit->omega = 2.0 * 3.141592653589793 * 1e3;
        start = bench_now();
        for (int k = 0; k < 10; k++)
            kind->loadAc(head, circuit);
        ac.push_back(1e9 * (bench_now() - start) / instances / 10);
        start = bench_now();
        for (int k = 0; k < 10; k++)
            kind->noiseEval(NOISE_DENSITY, NOISE_CALC, head, circuit, &point, &outputNoise);
        noise.push_back(1e9 * (bench_now() - start) / instances / 10);
        loadAllocations += benchAllocations.load() - before;
    }
    HSM2evaluate = nullptr;
    std::fprintf(benchReport,
        "%s, %d instances: load %.0f ns per instance per call (least %.0f), small-signal load %.0f ns per "
        "instance per frequency (least %.0f), noise %.0f ns per instance per frequency (least %.0f), %ld "
        "allocations in them\n",
        name, instances, bench_median(load), *std::min_element(load.begin(), load.end()), bench_median(ac),
        *std::min_element(ac.begin(), ac.end()), bench_median(noise), *std::min_element(noise.begin(), noise.end()),
        loadAllocations);
    std::fprintf(benchReport,
        "%s, %d instances: prepare %.0f ns per instance (median of %d; least %.0f), temperature pass %.0f ns per "
        "instance (least %.0f), %ld name-service calls and %ld allocations in the %d passes\n",
        name, instances, bench_median(prepare), runs, *std::min_element(prepare.begin(), prepare.end()),
        bench_median(temp), *std::min_element(temp.begin(), temp.end()), benchNameCalls, allocations, runs);
    CKTteardownDevices(circuit);
    cp_evloop("destroy all");
    cp_evloop("remcirc");
}

ErrorCode bench_hv_never_called(const HSMHVbiases*, HSMHVinstance*, HSMHVblock*, HSMHVmodel*, CircuitRecord*)
{
    return ERR_OK;
}

// HiSIMHV's trivial evaluation for the load timing: constant outputs.
ErrorCode bench_hv_trivial(const HSMHVbiases*, HSMHVinstance*, HSMHVblock* block, HSMHVmodel*, CircuitRecord*)
{
    HSMHVevaluation& e = block->eval;
    e.ids = 1e-4, e.gds = 1e-6, e.gm = 1e-4, e.gmbs = 1e-5;
    e.rdBias = e.rsBias = 1e3;
    e.qGate = 1e-15, e.qGateDvgs = 1e-15, e.qSource = -1e-15, e.qSourceDvgs = -1e-15;
    e.nqsTau = e.nqsTauB = 1e-9;
    return ERR_OK;
}

// Calls of one operation over the instances, ns per instance per call
// (median of the runs, least), and the allocations during them.
template <typename Call>
void bench_hv_calls(const char* what, const char* form, int instances, int runs, Call&& call)
{
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(runs));
    long allocations = 0;
    for (int r = 0; r < runs; r++) {
        const long before = benchAllocations.load();
        const double start = bench_now();
        for (int k = 0; k < 10; k++)
            call();
        times.push_back(1e9 * (bench_now() - start) / instances / 10);
        allocations += benchAllocations.load() - before;
    }
    std::fprintf(benchReport, "HiSIMHV %s, %d instances: %s %.0f ns per instance per call (least %.0f), %ld allocations\n",
        form, instances, what, bench_median(times), *std::min_element(times.begin(), times.end()), allocations);
}

// The distinct lines of the elements the first instance's load stamps
// (-1: more than its block lists).
int bench_hv_element_lines(const ModelHeader* head)
{
    const auto* model = reinterpret_cast<const HSMHVmodel*>(head);
    return model->blockCount > 0 ? model->blocks[0].elementLineCount : 0;
}

// HiSIMHV's preparation (into a fresh matrix, then its unprepare) and its
// temperature pass, ns per instance; then its load with the trivial
// evaluation in DC form, its small-signal load at 1 kHz and its pole-zero
// load at s = 1 + j.
void bench_hisimhv(const char* form, const char* card, int instances, int runs)
{
    inp_source_deck(bench_text_stream(bench_deck(card, instances, 62, "2u")), false, nullptr);
    CircuitRecord* circuit = current_circ ? current_circ->ci_circuit : nullptr;
    const int type = CKTdeviceTypeIndex("HiSIMHV");
    ModelHeader* head = circuit ? CKTmodelHead(circuit, type) : nullptr;
    if (!head) {
        std::fprintf(stderr, "hisim_bench: no HiSIMHV models\n");
        std::exit(1);
    }
    const DeviceDescriptor* kind = DeviceList[type];
    const std::vector<double> prepare = bench_prepare(kind, head, circuit, instances, runs);
    const HSMHVevaluateFunction program = HSMHVevaluate;
    const HSMHVbranchCheckFunction check = HSMHVcheckBranches;
    HSMHVevaluate = bench_hv_never_called;
    HSMHVcheckBranches = nullptr; // the trivial evaluation stands in for every branch
    const long namesBefore = benchNameCalls;
    long allocations = 0;
    const std::vector<double> temp = bench_temp(kind, head, circuit, instances, runs, &allocations);
    std::fprintf(benchReport,
        "HiSIMHV %s, %d instances: prepare %.0f ns per instance (median of %d; least %.0f), temperature pass %.0f ns "
        "per instance (least %.0f), %ld name-service calls and %ld allocations in the %d passes; instance %zu "
        "bytes (its block %zu, the first's elements on %d lines), model %zu bytes\n",
        form, instances, bench_median(prepare), runs, *std::min_element(prepare.begin(), prepare.end()),
        bench_median(temp), *std::min_element(temp.begin(), temp.end()), benchNameCalls - namesBefore, allocations,
        runs, sizeof(HSMHVinstance), sizeof(HSMHVblock), bench_hv_element_lines(head), sizeof(HSMHVmodel));
    HSMHVevaluate = bench_hv_trivial;
    circuit->mode = modeDcOp | initFloating;
    bench_hv_calls("load", form, instances, runs, [&] {
        if (kind->load(head, circuit) != ERR_OK)
            std::exit(1);
    });
    // The same with the bypass allowed: the biases stand still, so every
    // load after the first reuses the stored evaluation (but with
    // self-heating, which never bypasses).
    const int bypass = circuit->bypass;
    circuit->bypass = 1;
    bench_hv_calls("load with bypass", form, instances, runs, [&] {
        if (kind->load(head, circuit) != ERR_OK)
            std::exit(1);
    });
    circuit->bypass = bypass;
    // The small-signal matrices as the small-signal initialisation leaves
    // them with the trivial evaluation, for the two loads below (without
    // it they would hold zeros only).
    circuit->mode = modeDcOp | initSmallSignal;
    if (kind->load(head, circuit) != ERR_OK)
        std::exit(1);
    circuit->omega = 2.0 * 3.141592653589793 * 1e3;
    bench_hv_calls("small-signal load", form, instances, runs, [&] { kind->loadAc(head, circuit); });
    ComplexValue s { 1.0, 1.0 };
    bench_hv_calls("pole-zero load", form, instances, runs, [&] { kind->loadPz(head, circuit, &s); });
    HSMHVevaluate = program;
    HSMHVcheckBranches = check;
    CKTteardownDevices(circuit);
    cp_evloop("destroy all");
    cp_evloop("remcirc");
}

// The biases of instance i at sweep k.
HSMHVbiases bench_hv_biases(int i, int k)
{
    const double vgs = 0.2 + 4.8 * ((i * 37) % 101) / 100.0 + 0.003 * k;
    const double vds = 0.05 + 4.95 * ((i * 53) % 97) / 96.0 + 0.002 * k;
    const double vbs = -((i * 17) % 11) / 10.0;
    return { vds, vgs, vbs, vds, vgs, vbs, vbs, vbs - vds, 0.0, 0.0 };
}

// The program's evaluation over the instances, ten sweeps per run.
void bench_hv_evaluation(const char* form, const char* card, int instances, int runs)
{
    inp_source_deck(bench_text_stream(bench_deck(card, instances, 62, "2u")), false, nullptr);
    CircuitRecord* circuit = current_circ ? current_circ->ci_circuit : nullptr;
    const int type = CKTdeviceTypeIndex("HiSIMHV");
    ModelHeader* head = circuit ? CKTmodelHead(circuit, type) : nullptr;
    if (!head) {
        std::fprintf(stderr, "hisim_bench: no HiSIMHV models\n");
        std::exit(1);
    }
    const DeviceDescriptor* kind = DeviceList[type];
    bench_prepare(kind, head, circuit, instances, 1);
    if (kind->temp(head, circuit) != ERR_OK) {
        std::fprintf(stderr, "hisim_bench: the HiSIMHV temperature pass failed\n");
        std::exit(1);
    }
    auto* model = reinterpret_cast<HSMHVmodel*>(head);
    std::vector<HSMHVinstance*> all;
    for (auto* here = reinterpret_cast<HSMHVinstance*>(model->header.instances); here;
         here = reinterpret_cast<HSMHVinstance*>(here->header.nextInstance))
        all.push_back(here);
    // The passes of the potential solves, counted by the stages on the
    // same starts the evaluation takes (untimed).
    long passes = 0, calls = 0;
    for (int k = 0; k < 10; k++) {
        for (std::size_t i = 0; i < all.size(); i++) {
            HSMHVinstance* here = all[i];
            const HSMHVbiases b = bench_hv_biases(static_cast<int>(i), k);
            here->block->deviceMode = 1;
            const HSMHVthermal th = HSMHVdeviceTemperature(model, here, circuit, 0.0);
            const HSMHVreuse reuse = HSMHVreuseLevel(model, here, b.vbs, b.vds, b.vgs, th.temp.v);
            const HSMHVdual vb = HSMHVdual::variable(b.vbs, HSMHV_DVBS), vd = HSMHVdual::variable(b.vds, HSMHV_DVDS);
            const HSMHVdual vg = HSMHVdual::variable(b.vgs, HSMHV_DVGS);
            const HSMHVthresholdValues v = HSMHVthreshold(model, here, th, vb, vd, vg);
            const HSMHVpotentials p = HSMHVsurfacePotentials(model, here, th, v, vd, vg, reuse, b);
            passes += p.ps0Passes + p.pslPasses;
            calls++;
            HSMHVevaluateDevice(&b, here, here->block, model, circuit);
            here->block->evaluationCount++;
        }
    }
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(runs));
    long allocations = 0;
    for (int r = 0; r < runs; r++) {
        const long before = benchAllocations.load();
        const double start = bench_now();
        for (int k = 0; k < 10; k++) {
            for (std::size_t i = 0; i < all.size(); i++) {
                const HSMHVbiases b = bench_hv_biases(static_cast<int>(i), k);
                all[i]->block->deviceMode = 1;
                if (HSMHVevaluateDevice(&b, all[i], all[i]->block, model, circuit) != ERR_OK)
                    std::exit(1);
                all[i]->block->evaluationCount++;
            }
        }
        times.push_back(1e9 * (bench_now() - start) / instances / 10);
        allocations += benchAllocations.load() - before;
    }
    std::fprintf(benchReport,
        "HiSIMHV evaluation, %s, %d instances: %.0f ns per call (median of %d; least %.0f), %.2f potential-solve "
        "residuals per call (Ps0 and Psl), %ld allocations\n",
        form, instances, bench_median(times), runs, *std::min_element(times.begin(), times.end()),
        static_cast<double>(passes) / static_cast<double>(calls), allocations);
    CKTteardownDevices(circuit);
    cp_evloop("destroy all");
    cp_evloop("remcirc");
}

// The evaluation timed call by call.
double benchEvaluationSeconds = 0.0;
long benchEvaluationCalls = 0;
ErrorCode bench_hv_timed(
    const HSMHVbiases* b, HSMHVinstance* here, HSMHVblock* block, HSMHVmodel* model, CircuitRecord* circuit)
{
    const double start = bench_now();
    const ErrorCode error = HSMHVevaluateDevice(b, here, block, model, circuit);
    benchEvaluationSeconds += bench_now() - start;
    benchEvaluationCalls++;
    return error;
}

void bench_hv_chain(int stages)
{
    std::ostringstream text;
    text << stages << "-stage HiSIMHV inverter chain\nvdd vdd 0 5\nvin n0 0 pulse(0 5 10n 10n 10n 200n 400n)\n"
         << ".model hn nmos level=62 coovlp=0 corsrd=0\n.model hp pmos level=62 coovlp=0 corsrd=0\n";
    for (int i = 1; i <= stages; i++) {
        text << "mn" << i << " n" << i << " n" << i - 1 << " 0 0 hn w=10u l=2u\n";
        text << "mp" << i << " n" << i << " n" << i - 1 << " vdd vdd hp w=20u l=2u\n";
    }
    text << ".options method=gear\n.end\n";
    inp_source_deck(bench_text_stream(text.str()), false, nullptr);
    const HSMHVevaluateFunction program = HSMHVevaluate;
    HSMHVevaluate = bench_hv_timed;
    benchEvaluationSeconds = 0.0;
    benchEvaluationCalls = 0;
    const double start = bench_now();
    cp_evloop("tran 1n 1u");
    const double total = bench_now() - start;
    HSMHVevaluate = program;
    std::fprintf(benchReport,
        "HiSIMHV chain, %d stages, 1 us transient: %.2f s, the evaluation %.2f s (%.0f %%), %ld calls, %.0f ns per "
        "call\n",
        stages, total, benchEvaluationSeconds, 100.0 * benchEvaluationSeconds / total, benchEvaluationCalls,
        benchEvaluationCalls ? 1e9 * benchEvaluationSeconds / benchEvaluationCalls : 0.0);
    cp_evloop("destroy all");
    cp_evloop("remcirc");
}

} // namespace

int main(int argc, char** argv)
{
    int instances = 10000;
    int runs = 7;
    int chain = 0; // --chain 1000 for the 1,000-stage chain (a long run)
    int loadsOnly = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--instances") == 0)
            instances = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--chain") == 0)
            chain = std::max(0, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--hisimhv-loads") == 0)
            loadsOnly = std::atoi(argv[i + 1]);
    }
    cp_install_hooks();
    cp_lexer_init();
    vec_init();
    SIMinit();
    FILE* sink = std::fopen("/dev/null", "w");
    if (!sink)
        return 1;
    benchReport = fdopen(dup(STDOUT_FILENO), "w");
    if (!benchReport || !std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
        return 1;
    cp_std_out = cp_cur_out = sink;
    cp_interactive_input = 0;
    if (!loadsOnly) {
        bench_form("no network", "", instances, runs);
        bench_form("every network", "corsrd=-1 rd=1e-3 rs=1e-3 corg=1 rshg=10 corbnet=1", instances, runs);
        std::fprintf(benchReport,
            "sizes: instance %zu bytes (its working record %zu, evaluation outputs %zu), model %zu bytes (working "
            "record %zu)\n",
            sizeof(HSM2instance), sizeof(HSM2instanceWork), sizeof(HSM2outputs), sizeof(HSM2model),
            sizeof(HSM2modelWork));
    }
    if (loadsOnly != 2)
        bench_hisimhv("plain", "", instances, runs);
    bench_hisimhv("every node", "corsrd=1 rs=1e-3 corg=1 rshg=10 corbnet=1 coselfheat=1 conqs=1", instances, runs);
    if (loadsOnly) {
        std::fclose(benchReport);
        return 0;
    }
    bench_hv_evaluation("reuse on (copprv 1)", "coovlp=0 corsrd=0 copprv=1", instances, runs);
    bench_hv_evaluation("reuse off (copprv 0)", "coovlp=0 corsrd=0 copprv=0", instances, runs);
    if (chain > 0)
        bench_hv_chain(chain);
    std::fclose(benchReport);
    return 0;
}
