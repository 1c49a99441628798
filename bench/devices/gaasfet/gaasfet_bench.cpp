// The cost of the GaAs and heterostructure FET kinds (MESA, HFET1, HFET2).
//
//   load      10^4 devices (--devices) of one kind, each with its own
//             drain node through 1k from a 3 V supply (2 V for HFET2), the
//             gates at 0 (0.6 V): the descriptor's load called again and
//             again at the operating point's solution (rhsOld fixed,
//             bypass 0): ns per instance per call for MESA levels 2, 3 and
//             4, HFET2 and HFET1 (with and without gatemod), without and
//             with the series resistances;
//             the operator new calls the loads make are counted (there
//             must be none).
//   ring      a ring oscillator of 101 (--stages) buffered-FET-logic
//             stages of level-2 devices: an inverter (switch and
//             depletion load), a source follower, two level-shift diodes
//             and a pull-down to -2 V; .tran 10p 20n through zarnell_c
//             and, when it is installed, Debian's gnucap with depletion
//             MOSFETs of level 1 in the same places: wall time (median of
//             the runs), accepted points, Newton iterations, time per
//             accepted point and the transient's load, factor and solve
//             times.
//   hring     a ring of 101 direct-coupled HFET2 inverters: an enhancement
//             driver (vto 0.15) with a depletion load (vto -0.5, gate tied
//             to its source) from 1.5 V, and gnucap's level-1 MOSFETs in
//             their places.
//
// Usage: gaasfet_bench [--runs N] [--case load|ring|hring] [--devices N] [--stages N] [--no-gnucap]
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

// A kind's load case: its name in the device list, the model card's
// type and parameters, the supply and the gate voltage.
struct BenchKind {
    const char* kind;
    const char* model;
    const char* resistances;
    double supply;
    double gate;
};

FILE* bench_load_deck(int devices, const BenchKind& k, bool resistances)
{
    FILE* deck = std::tmpfile();
    std::fprintf(deck, "%d devices\nvdd dd 0 %g\nvg g 0 %g\n", devices, k.supply, k.gate);
    for (int i = 0; i < devices; i++)
        std::fprintf(deck, "rl%d dd d%d 1k\nz%d d%d g 0 za\n", i, i, i, i);
    std::fprintf(deck, ".model za %s%s\n.end\n", k.model, resistances ? k.resistances : "");
    std::rewind(deck);
    return deck;
}

void bench_load(int devices, const BenchKind& k, int calls, int runs, bool resistances)
{
    cp_interactive_input = 0;
    inp_source_deck(bench_load_deck(devices, k, resistances), false, nullptr);
    cp_evloop("op");
    CircuitRecord* circuit = current_circ ? current_circ->ci_circuit : nullptr;
    const int type = CKTdeviceTypeIndex(k.kind);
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
        perCall.push_back(seconds / calls / devices * 1e9);
    }
    std::sort(perCall.begin(), perCall.end());
    std::printf("load, %d %s (%s), %s: %.1f ns per instance per call (median of %d runs of %d calls, least "
                "%.1f); operator new calls in the loads: %ld\n",
        devices, k.kind, k.model, resistances ? "series resistances set" : "no series resistances",
        perCall[perCall.size() / 2], runs, calls, perCall.front(), news);
    cp_evloop("destroy all");
}

// One stage between the inputs n<i> and n<i+1>: inverter output o<i>,
// follower output x<i>, the diodes' middle y<i>.
std::string bench_ring_deck(int stages, bool gnucap)
{
    std::ostringstream deck;
    deck << stages << " stage bfl ring\n";
    deck << "vdd vdd 0 2.5\nvss vss 0 -2\n";
    auto fet = [&](const std::string& name, const std::string& d, const std::string& g, const std::string& s,
                   const char* width) {
        if (gnucap)
            deck << "m" << name << " " << d << " " << g << " " << s << " " << s << " mn w=" << width << " l=1u\n";
        else
            deck << "z" << name << " " << d << " " << g << " " << s << " za w=" << width << "\n";
    };
    for (int i = 0; i < stages; i++) {
        const std::string n = std::to_string(i);
        const std::string in = "n" + n;
        const std::string next = "n" + std::to_string((i + 1) % stages);
        fet("s" + n, "o" + n, in, "0", "20u");
        fet("l" + n, "vdd", "o" + n, "o" + n, "8u");
        fet("f" + n, "vdd", "o" + n, "x" + n, "20u");
        deck << "da" << n << " x" << n << " y" << n << " dl\ndb" << n << " y" << n << " " << next << " dl\n";
        fet("p" + n, next, "vss", "vss", "8u");
    }
    deck << ".model dl d is=1e-14 cjo=5f\n";
    if (gnucap) {
        // Square law near the level-2 device's: kp w / l of 1.7e-2 S/V at
        // 20 um, the gate charge of about 20 fF as overlap capacitance.
        deck << ".model mn nmos level=1 vto=-1.26 kp=8.5e-4 lambda=0.045 cgso=5e-10 cgdo=5e-10\n";
        deck << ".ic v(n0)=0.5\n.print tran v(n0)\n.tran 10p 20n\n";
    } else {
        deck << ".model za nmf level=2\n.ic v(n0)=0.5\n.options acct\n.tran 10p 20n\n.print tran v(n0)\n";
    }
    deck << ".end\n";
    return deck.str();
}

// One direct-coupled inverter between n<i> and n<i+1>: an enhancement
// driver and a depletion load with its gate on its source.
std::string bench_hring_deck(int stages, bool gnucap)
{
    std::ostringstream deck;
    deck << stages << " stage dcfl ring\nvdd vdd 0 1.5\n";
    for (int i = 0; i < stages; i++) {
        const int in = i;
        const int out = (i + 1) % stages;
        if (gnucap) {
            deck << "md" << i << " n" << out << " n" << in << " 0 0 me w=20u l=1u\n";
            deck << "ml" << i << " vdd n" << out << " n" << out << " n" << out << " ml w=5u l=1u\n";
        } else {
            deck << "zd" << i << " n" << out << " n" << in << " 0 ze w=20u\n";
            deck << "zl" << i << " vdd n" << out << " n" << out << " zl w=5u\n";
        }
    }
    if (gnucap) {
        // Square laws of about the drive of the HFET2 devices and their
        // gate charge as overlap capacitance.
        deck << ".model me nmos level=1 vto=0.15 kp=1e-3 lambda=0.15 cgso=5e-10 cgdo=5e-10\n";
        deck << ".model ml nmos level=1 vto=-0.5 kp=1e-3 lambda=0.15 cgso=5e-10 cgdo=5e-10\n";
        deck << ".ic v(n0)=0.6\n.print tran v(n0)\n.tran 10p 20n\n";
    } else {
        deck << ".model ze nhfet level=6 js=1 n=1\n.model zl nhfet level=6 js=1 n=1 vto=-0.5\n";
        deck << ".ic v(n0)=0.6\n.options acct\n.tran 10p 20n\n.print tran v(n0)\n";
    }
    deck << ".end\n";
    return deck.str();
}

struct BenchRun {
    double seconds = 1e300;
    std::string output;
    int status = -1;
};

BenchRun bench_spawn(const std::string& command, const std::string& deckText, int runs)
{
    BenchRun result;
    char deckPath[] = "/tmp/gaasfet_bench_XXXXXX";
    const int fd = mkstemp(deckPath);
    if (fd < 0)
        return result;
    close(fd);
    std::ofstream(deckPath) << deckText;
    const std::string out = std::string(deckPath) + ".out";
    std::vector<double> times;
    for (int r = 0; r < runs; r++) {
        const double start = bench_now();
        result.status = std::system((command + " " + deckPath + " > " + out + " 2>&1").c_str());
        times.push_back(bench_now() - start);
    }
    std::sort(times.begin(), times.end());
    result.seconds = times[times.size() / 2];
    std::ifstream text(out);
    std::ostringstream all;
    all << text.rdbuf();
    result.output = all.str();
    std::remove(deckPath);
    std::remove(out.c_str());
    return result;
}

double bench_statistic(const std::string& output, const std::string& label)
{
    const size_t at = output.find("\n" + label + " = ");
    return at == std::string::npos ? -1.0 : std::atof(output.c_str() + at + label.size() + 4);
}

void bench_ring(const char* name, std::string (*deckOf)(int, bool), int stages, int runs, bool gnucap)
{
    const BenchRun ours = bench_spawn(std::string(ZARNELL_C_PATH) + " -b", deckOf(stages, false), runs);
    const std::string& o = ours.output;
    const double accepted = bench_statistic(o, "Accepted timepoints");
    const double tran = bench_statistic(o, "Transient time");
    const double load = bench_statistic(o, "Transient load time");
    const double factor = bench_statistic(o, "Transient factor time");
    const double solve = bench_statistic(o, "Transient solve time");
    std::printf("%d-stage %s ring, .tran 10p 20n: zarnell_c %.3f s (median of %d, status %d), %g accepted points, %g "
                "Newton iterations in the transient; transient %.3f s, %.1f us per accepted point: load %.3f s, "
                "factor %.3f s, solve %.3f s (load / (factor + solve) = %.2f)\n",
        stages, name, ours.seconds, runs, ours.status, accepted, bench_statistic(o, "Transient iterations"), tran,
        tran / accepted * 1e6, load, factor, solve, load / (factor + solve));
    if (!gnucap)
        return;
    const BenchRun theirs = bench_spawn("timeout 600 gnucap -b", deckOf(stages, true), runs);
    std::printf("%d-stage %s ring, .tran 10p 20n: gnucap (MOSFET level 1) %.3f s (median of %d, status %d); "
                "ratio %.3f\n",
        stages, name, theirs.seconds, runs, theirs.status, ours.seconds / theirs.seconds);
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 5;
    int devices = 10000;
    int stages = 101;
    bool gnucap = true;
    std::string only;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--devices") && i + 1 < argc)
            devices = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--stages") && i + 1 < argc)
            stages = std::max(3, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--case") && i + 1 < argc)
            only = argv[++i];
        else if (!std::strcmp(argv[i], "--no-gnucap"))
            gnucap = false;
    }
    gnucap = gnucap && std::system("command -v gnucap > /dev/null 2>&1") == 0;
    cp_install_hooks();
    cp_lexer_init();
    vec_init();
    SIMinit();
    FILE* sink = std::fopen("/dev/null", "w");
    if (!sink)
        return 1;
    if (only.empty() || only == "load") {
        cp_std_out = cp_cur_out = sink;
        const char* const mesaSeries = " rs=2 rd=2 rg=1 ri=3 rf=3 rsi=1 rdi=1";
        // Columns: kind, model card, its series resistances, supply, gate.
        const BenchKind kinds[] = {
            { "MESA", "nmf level=2", mesaSeries, 3.0, 0.0 },
            { "MESA", "nmf level=3", mesaSeries, 3.0, 0.0 },
            { "MESA", "nmf level=4", mesaSeries, 3.0, 0.0 },
            { "HFET2", "nhfet level=6 ggr=40 js=1e-3", " rs=2 rd=2 rsi=1 rdi=1", 2.0, 0.6 },
            // The series gate diodes (two Wright omega calls a side).
            { "HFET1", "nhfet level=5", " rg=2 rs=2 rd=2 ri=2 rf=2 rsi=1 rdi=1", 2.0, 0.6 },
            { "HFET1", "nhfet level=5 gatemod=1", " rg=2 rs=2 rd=2 ri=2 rf=2 rsi=1 rdi=1", 2.0, 0.6 },
        };
        for (const BenchKind& k : kinds) {
            for (bool resistances : { false, true })
                bench_load(devices, k, std::max(1, 1000000 / devices), runs, resistances);
        }
        cp_std_out = cp_cur_out = stdout;
    }
    if (only.empty() || only == "ring")
        bench_ring("MESA bfl", bench_ring_deck, stages, runs, gnucap);
    if (only.empty() || only == "hring")
        bench_ring("HFET2 dcfl", bench_hring_deck, stages, runs, gnucap);
    return 0;
}
