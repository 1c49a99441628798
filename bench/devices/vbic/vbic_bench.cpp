// The VBIC transistor's cost.
//
//   equations VBICmodelEquations at a forward-active bias, with every
//             effect of the harness card on and with the RTL deck's card:
//             ns per call (median and least of the runs).
//   load      10^4 transistors (--transistors), each with its own collector
//             and base node, biased in forward active; the descriptor's
//             load called again and again at the operating point's
//             solution (rhsOld fixed, bypass 0): ns per instance per call,
//             with the defaults and with rcx, rbx, re, rs set; the operator
//             new calls the loads make are counted (there must be none).
//   rtl       10 parallel chains of 100 RTL inverters (Q, 10k base
//             resistor from the previous collector, 1k to a 5 V rail,
//             cje = cjc = 0.5p, tf = 0.1n) driven by
//             VIN pulse(0 5 1n 1n 1n 20n 40n), .tran 1n 1u, through
//             zarnell_c with level=4 models and with the BJT's (the
//             reference): wall time (least of the runs), accepted points,
//             Newton iterations, and the transient's load, factor and
//             solve times.
//
// Usage: vbic_bench [--runs N] [--stop TIME] [--case equations|load|rtl] [--transistors N] [--calls N]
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
#include "circuit/models.h"
#include "circuit/siminterface.h"
#include "devices/bipolar/vbic/vbic_defs.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<long> allocations { 0 };

} // namespace

void* operator new(std::size_t size)
{
    allocations++;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

double bench_now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

const char* const bench_card = "vef=50 ver=5 ikf=1e-3 ikr=1e-4 iben=1e-15 ibcn=1e-15 wbe=0.7 avc1=2 avc2=15 isp=1e-17 "
                               "wsp=0.8 ibeip=1e-19 ibcip=1e-18 gamm=1e-11 vo=1 qco=1e-13 cje=1p cjc=1p cjep=1p "
                               "cjcp=1p tf=10p xtf=1 vtf=2 itf=1e-3 tr=1n";

// ns per call of the model equations, on the vector of a bench circuit's
// instance with the card.
void bench_equations(const char* name, const char* card, int calls, int runs)
{
    cp_interactive_input = 0;
    FILE* deck = std::tmpfile();
    std::fprintf(deck, "one\nvc c 0 3\nvb b 0 0.7\nq1 c b 0 qv\n.model qv npn level=4 %s\n.end\n", card);
    std::rewind(deck);
    inp_source_deck(deck, false, nullptr);
    cp_evloop("op");
    CircuitRecord* circuit = current_circ ? current_circ->ci_circuit : nullptr;
    const int type = CKTdeviceTypeIndex("VBIC");
    if (!circuit || type < 0 || !circuit->modelHeads[type]) {
        std::printf("equations: no circuit\n");
        return;
    }
    const auto* here = reinterpret_cast<const VbicInstance*>(circuit->modelHeads[type]->instances);
    double v[VV_COUNT] = { 0.7, 0.69, -2.3, -2.31, -1.0, 1e-3, -2.29, 0.02, 1e-3, 1e-3, 1e-4, 1e-3, 0.0, 0.7, -2.3 };
    double out[VO_COUNT];
    std::vector<double> perCall;
    double sink = 0.0;
    for (int r = 0; r < runs; r++) {
        const double start = bench_now();
        for (int c = 0; c < calls; c++) {
            v[VV_VBEI] = 0.7 + 1e-9 * (c & 7);
            VBICmodelEquations(here->tPar, v, out, 1.0);
            sink += out[VO_ITZF];
        }
        perCall.push_back((bench_now() - start) / calls * 1e9);
    }
    std::sort(perCall.begin(), perCall.end());
    std::printf("equations, %s: %.1f ns per call (median of %d runs of %d calls, least %.1f; checksum %g)\n", name,
        perCall[perCall.size() / 2], runs, calls, perCall.front(), sink);
    cp_evloop("destroy all");
}

FILE* bench_load_deck(int transistors, bool resistances)
{
    FILE* deck = std::tmpfile();
    std::fprintf(deck, "%d transistors\nvcc vcc 0 3\nvb vb 0 0.7\n", transistors);
    for (int i = 0; i < transistors; i++)
        std::fprintf(deck, "rc%d vcc c%d 1\nrb%d vb b%d 1\nq%d c%d b%d 0 qv\n", i, i, i, i, i, i, i);
    std::fprintf(deck, ".model qv npn level=4 %s%s\n.end\n", bench_card, resistances ? " rcx=10 rbx=20 re=1 rs=10" : "");
    std::rewind(deck);
    return deck;
}

// ns per instance per call of the load at the operating point.
void bench_load(int transistors, int calls, int runs, bool resistances)
{
    cp_interactive_input = 0;
    inp_source_deck(bench_load_deck(transistors, resistances), false, nullptr);
    cp_evloop("op");
    CircuitRecord* circuit = current_circ ? current_circ->ci_circuit : nullptr;
    const int type = CKTdeviceTypeIndex("VBIC");
    if (!circuit || type < 0 || !circuit->modelHeads[type]) {
        std::printf("load: no circuit\n");
        return;
    }
    ModelHeader* head = circuit->modelHeads[type];
    const DeviceDescriptor* kind = DEVdescriptor(type);
    circuit->bypass = 0;
    circuit->mode = modeDcOp | initFloating;
    std::vector<double> perCall;
    long news = 0;
    for (int r = 0; r < runs; r++) {
        const long before = allocations.load();
        const double start = bench_now();
        for (int c = 0; c < calls; c++)
            kind->load(head, circuit);
        const double seconds = bench_now() - start;
        news += allocations.load() - before;
        perCall.push_back(seconds / calls / transistors * 1e9);
    }
    std::sort(perCall.begin(), perCall.end());
    std::printf("load, %d transistors, %s: %.1f ns per instance per call (median of %d runs of %d calls, least %.1f);"
                " operator new calls in the loads: %ld\n",
        transistors, resistances ? "rcx rbx re rs set" : "no series resistances", perCall[perCall.size() / 2], runs,
        calls, perCall.front(), news);
    cp_evloop("destroy all");
}

// The RTL chains with the model card's level.
std::string bench_rtl_deck(int chains, int stages, const std::string& stop, const char* level)
{
    std::ostringstream deck;
    deck << chains << " chains of " << stages << " RTL inverters\n";
    deck << "VCC vcc 0 5\nVIN in 0 pulse(0 5 1n 1n 1n 20n 40n)\n";
    for (int k = 0; k < chains; k++) {
        for (int j = 1; j <= stages; j++) {
            // snprintf: GCC 12 warns falsely on short string concatenations.
            char input[32];
            char s[32];
            if (j == 1)
                std::snprintf(input, sizeof input, "in");
            else
                std::snprintf(input, sizeof input, "c%d_%d", k, j - 1);
            std::snprintf(s, sizeof s, "%d_%d", k, j);
            deck << "RB" << s << " " << input << " b" << s << " 10k\n";
            deck << "RC" << s << " vcc c" << s << " 1k\n";
            deck << "Q" << s << " c" << s << " b" << s << " 0 qn\n";
        }
    }
    deck << ".model qn npn " << level << " is=1e-16 cje=0.5p cjc=0.5p tf=0.1n\n";
    deck << ".options acct\n.tran 1n " << stop << "\n.print tran v(c0_" << stages << ")\n.end\n";
    return deck.str();
}

struct BenchRun {
    double seconds = 1e300;
    std::string output;
    int status = -1;
};

// The least wall time of `runs` runs of the command on the deck, and the
// output of the last.
BenchRun bench_spawn(const std::string& command, const std::string& deckText, int runs)
{
    BenchRun result;
    char deckPath[] = "/tmp/vbic_bench_XXXXXX";
    const int fd = mkstemp(deckPath);
    if (fd < 0)
        return result;
    close(fd);
    std::ofstream(deckPath) << deckText;
    const std::string out = std::string(deckPath) + ".out";
    for (int r = 0; r < runs; r++) {
        const double start = bench_now();
        result.status = std::system((command + " " + deckPath + " > " + out + " 2>&1").c_str());
        result.seconds = std::min(result.seconds, bench_now() - start);
    }
    std::ifstream text(out);
    std::ostringstream all;
    all << text.rdbuf();
    result.output = all.str();
    std::remove(deckPath);
    std::remove(out.c_str());
    return result;
}

// The value of a "label = value" line of the statistics (-1 when none).
double bench_statistic(const std::string& output, const std::string& label)
{
    const size_t at = output.find("\n" + label + " = ");
    return at == std::string::npos ? -1.0 : std::atof(output.c_str() + at + label.size() + 4);
}

void bench_rtl(int chains, int stages, const std::string& stop, int runs)
{
    double seconds[2] = { 0.0, 0.0 };
    const char* levels[2] = { "level=4", "level=1" };
    const char* names[2] = { "VBIC", "BJT" };
    for (int k = 0; k < 2; k++) {
        const BenchRun run
            = bench_spawn(std::string(ZARNELL_C_PATH) + " -b", bench_rtl_deck(chains, stages, stop, levels[k]), runs);
        const std::string& o = run.output;
        seconds[k] = run.seconds;
        std::printf("rtl %d x %d, .tran 1n %s, %s: %.3f s (least of %d, status %d), %g accepted points, %g Newton "
                    "iterations (%g in the transient); transient %.3f s: load %.3f s, factor %.3f s, solve %.3f s\n",
            chains, stages, stop.c_str(), names[k], run.seconds, runs, run.status,
            bench_statistic(o, "Accepted timepoints"), bench_statistic(o, "Total iterations"),
            bench_statistic(o, "Transient iterations"), bench_statistic(o, "Transient time"),
            bench_statistic(o, "Transient load time"), bench_statistic(o, "Transient factor time"),
            bench_statistic(o, "Transient solve time"));
    }
    std::printf("rtl: VBIC / BJT wall time %.3f\n", seconds[0] / seconds[1]);
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 3;
    int transistors = 10000;
    int calls = 0;
    std::string stop = "1u";
    std::string only;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--stop") == 0 && i + 1 < argc)
            stop = argv[++i];
        else if (std::strcmp(argv[i], "--case") == 0 && i + 1 < argc)
            only = argv[++i];
        else if (std::strcmp(argv[i], "--transistors") == 0 && i + 1 < argc)
            transistors = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--calls") == 0 && i + 1 < argc)
            calls = std::max(1, std::atoi(argv[++i]));
    }
    cp_install_hooks();
    cp_lexer_init();
    vec_init();
    SIMinit();
    FILE* sink = std::fopen("/dev/null", "w");
    if (!sink)
        return 1;
    if (only.empty() || only == "equations") {
        cp_std_out = cp_cur_out = sink;
        const std::string full = std::string(bench_card) + " rcx=10 rbx=20 re=1 rs=10";
        bench_equations("every effect on", full.c_str(), calls ? calls : 2000000, std::max(runs, 5));
        bench_equations("the RTL card (is, cje, cjc, tf)", "is=1e-16 cje=0.5p cjc=0.5p tf=0.1n",
            calls ? calls : 2000000, std::max(runs, 5));
        cp_std_out = cp_cur_out = stdout;
    }
    if (only.empty() || only == "load") {
        cp_std_out = cp_cur_out = sink;
        for (bool resistances : { false, true })
            bench_load(transistors, calls ? calls : std::max(1, 2000000 / transistors), std::max(runs, 5), resistances);
        cp_std_out = cp_cur_out = stdout;
    }
    if (only.empty() || only == "rtl")
        bench_rtl(10, 100, stop, runs);
    return 0;
}
