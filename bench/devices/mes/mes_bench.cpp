// The MESFET's cost.
//
//   load      10^4 common-source stages (--stages), each with its own drain
//             node through 500 ohm from a 5 V supply, the gate at 0,
//             cgs = cgd = 0.1p: the descriptor's load called again and
//             again at the operating point's solution (rhsOld fixed, bypass
//             0), in the DC form and, after a short transient, in the
//             transient form (four gate-charge evaluations): ns per
//             instance per call; the operator new calls the loads make are
//             counted (there must be none).
//   ring      a 101-stage ring of buffered-FET-logic gates (an inverter
//             with a depletion load, a source follower, two level-shift
//             diodes and a pull-down; cgs = cgd = 0.1p per unit area),
//             .tran 10p 20n uic (the ring has no stable operating point
//             to start from), through zarnell_c and, when it is installed,
//             Debian's gnucap with a level-1 MOSFET in each MESFET's place
//             (kp = 2 beta, vto, W = area um, L = 1 um, cgso = cgdo =
//             0.1 F/m): wall time (median of the runs), accepted points,
//             time per point and the transient's load, factor and solve
//             times.
//
// Usage: mes_bench [--runs N] [--case load|ring] [--stages N] [--no-gnucap]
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

#include "device_bench.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

FILE* bench_load_deck(int stages)
{
    FILE* deck = std::tmpfile();
    std::fprintf(deck, "%d stages\nvdd dd 0 5\nvg g 0 0\n", stages);
    for (int i = 0; i < stages; i++)
        std::fprintf(deck, "rl%d dd d%d 500\nz%d d%d g 0 zm\n", i, i, i, i);
    std::fprintf(deck, ".model zm nmf lambda=0.01 cgs=0.1p cgd=0.1p\n.end\n");
    std::rewind(deck);
    return deck;
}

void bench_load(int stages, int calls, int runs)
{
    cp_interactive_input = 0;
    inp_source_deck(bench_load_deck(stages), false, nullptr);
    for (const bool transient : { false, true }) {
        // The transient form: the states, the step and the integration
        // coefficients a short transient leaves.
        cp_evloop(transient ? "tran 1p 5p" : "op");
        CircuitRecord* circuit = current_circ ? current_circ->ci_circuit : nullptr;
        const int type = CKTdeviceTypeIndex("MES");
        if (!circuit || type < 0 || !circuit->modelHeads[type] || !circuit->stateVectors[0]) {
            std::printf("load: no circuit\n");
            return;
        }
        ModelHeader* head = circuit->modelHeads[type];
        const DeviceDescriptor* kind = DEVdescriptor(type);
        circuit->bypass = 0;
        circuit->mode = (transient ? modeTransient : modeDcOp) | initFloating;
        std::vector<double> perCall;
        long news = 0;
        for (int r = 0; r < runs; r++) {
            const long before = benchAllocations.load();
            const double start = bench_now();
            for (int c = 0; c < calls; c++)
                kind->load(head, circuit);
            const double seconds = bench_now() - start;
            news += benchAllocations.load() - before;
            perCall.push_back(seconds / calls / stages * 1e9);
        }
        std::sort(perCall.begin(), perCall.end());
        std::printf("load, %d MESFETs, %s: %.1f ns per instance per call (median of %d runs of %d calls, least "
                    "%.1f); operator new calls in the loads: %ld\n",
            stages, transient ? "transient" : "DC", perCall[perCall.size() / 2], runs, calls, perCall.front(), news);
    }
    cp_evloop("destroy all");
}

// One buffered-FET-logic gate from `in` to `out`: the switch and its
// depletion load, the source follower, two diodes down to the output and
// the pull-down to vss. `fet` writes one transistor card.
// A node or device name: the letter and the stage number.
std::string bench_name(char letter, int k)
{
    std::ostringstream name;
    name << letter << k;
    return name.str();
}

template <typename Fet>
void bench_gate(std::ostringstream& deck, int k, const std::string& in, const std::string& out, Fet fet)
{
    const std::string a = bench_name('a', k);
    const std::string b = bench_name('b', k);
    const std::string c = bench_name('c', k);
    fet(deck, bench_name('s', k), a, in, "0", 1.0);
    fet(deck, bench_name('l', k), "vdd", a, a, 0.5);
    fet(deck, bench_name('f', k), "vdd", a, b, 1.0);
    deck << "d1_" << k << " " << b << " " << c << " dls\nd2_" << k << " " << c << " " << out << " dls\n";
    fet(deck, bench_name('p', k), out, "vss", "vss", 0.5);
}

std::string bench_ring_deck(int stages, bool gnucap)
{
    std::ostringstream deck;
    deck << stages << "-stage ring of buffered-FET-logic gates\n";
    deck << "vdd vdd 0 2.5\nvss vss 0 -1.5\n";
    auto fet = [gnucap](std::ostringstream& d, const std::string& name, const std::string& drain,
                   const std::string& gate, const std::string& source, double area) {
        if (gnucap)
            d << "m" << name << " " << drain << " " << gate << " " << source << " " << source << " mn w=" << area
              << "u l=1u\n";
        else
            d << "z" << name << " " << drain << " " << gate << " " << source << " zm area=" << area
              << "\n";
    };
    for (int k = 0; k < stages; k++)
        bench_gate(deck, k, bench_name('o', k), bench_name('o', (k + 1) % stages), fet);
    // A kick that starts the oscillation.
    deck << "ik 0 o0 pulse(0 1m 0 10p 10p 100p 1)\n";
    deck << ".model dls d is=1e-14 cjo=0.02p\n";
    if (gnucap) {
        deck << ".model mn nmos level=1 kp=5e-3 vto=-1 lambda=0.05 cgso=0.1 cgdo=0.1\n";
        deck << ".print tran v(o0)\n.tran 10p 20n uic\n";
    } else {
        deck << ".model zm nmf vto=-1 lambda=0.05 cgs=0.1p cgd=0.1p\n.options acct\n.tran 10p 20n uic\n"
                ".print tran v(o0)\n";
    }
    deck << ".end\n";
    return deck.str();
}

void bench_ring(int stages, int runs, bool gnucap)
{
    const BenchRun ours = bench_spawn(std::string(ZARNELL_C_PATH) + " -b", bench_ring_deck(stages, false), runs);
    const std::string& o = ours.output;
    const double points = bench_statistic(o, "Accepted timepoints");
    std::printf("%d-stage ring, .tran 10p 20n: zarnell_c %.3f s (median of %d, status %d), %g accepted points "
                "(%.1f us per point), %g Newton iterations (%g in the transient); transient %.3f s: load %.3f s, "
                "factor %.3f s, solve %.3f s\n",
        stages, ours.seconds, runs, ours.status, points, points > 0 ? ours.seconds / points * 1e6 : 0.0,
        bench_statistic(o, "Total iterations"), bench_statistic(o, "Transient iterations"),
        bench_statistic(o, "Transient time"), bench_statistic(o, "Transient load time"),
        bench_statistic(o, "Transient factor time"), bench_statistic(o, "Transient solve time"));
    if (!gnucap)
        return;
    const BenchRun theirs = bench_spawn("timeout 600 gnucap -b", bench_ring_deck(stages, true), runs);
    std::printf("%d-stage ring, .tran 10p 20n: gnucap (MOSFET level 1) %.3f s (median of %d, status %d); ratio %.3f\n",
        stages, theirs.seconds, runs, theirs.status, ours.seconds / theirs.seconds);
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 3;
    int stages = 10000;
    std::string only;
    bool gnucap = std::system("command -v gnucap > /dev/null 2>&1") == 0;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--case") == 0 && i + 1 < argc)
            only = argv[++i];
        else if (std::strcmp(argv[i], "--stages") == 0 && i + 1 < argc)
            stages = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--no-gnucap") == 0)
            gnucap = false;
    }
    cp_install_hooks();
    cp_lexer_init();
    vec_init();
    SIMinit();
    FILE* sink = std::fopen("/dev/null", "w");
    if (!sink)
        return 1;
    if (only.empty() || only == "load") {
        cp_std_out = cp_cur_out = sink;
        bench_load(stages, 2000000 / stages, std::max(runs, 5));
        cp_std_out = cp_cur_out = stdout;
    }
    if (only.empty() || only == "ring")
        bench_ring(101, runs, gnucap);
    return 0;
}
