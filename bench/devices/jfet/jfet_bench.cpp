// The junction FETs' cost.
//
//   load      10^4 common-source stages (--stages), each with its own drain
//             node through 10k from a 10 V supply, the gate at 0: the
//             descriptor's load called again and again at the operating
//             point's solution (rhsOld fixed, bypass 0): ns per instance
//             per call, without and with rd, rs, for the JFET and the
//             level-2 JFET (with its feedback, self-heating and
//             subthreshold terms on); the operator new calls the loads make
//             are counted (there must be none).
//   stages    1,000 such stages on one supply, the gates each through 10k
//             from one sin(-1 0.5 1meg), cgs = cgd = 0.2p, .tran 10n 10u,
//             through zarnell_c and, when it is installed, Debian's gnucap
//             on the MOSFET level 1 equivalent (kp = 2 beta, W = L = 1u,
//             vto -2, cgso = cgdo = 0.2 F/m, bulk grounded): wall time
//             (least of the runs), accepted points, Newton iterations and
//             the transient's load, factor and solve times.
//
// Usage: jfet_bench [--runs N] [--case load|stages] [--stages N] [--no-gnucap]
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

// The kinds the load case times: the registry's name and the model card.
struct BenchKind {
    const char* name;
    const char* card;
};

// Columns: kind, model card.
const BenchKind benchKinds[] = {
    { "JFET", "njf lambda=0.01 cgs=0.2p cgd=0.2p" },
    { "JFET2", "njf level=2 lambda=0.01 cgs=0.2p cgd=0.2p cds=0.1p lfgam=0.1 lfg1=0.05 hfgam=0.1 delta=0.1 "
               "vst=0.1 mvst=0.2 ibd=1e-9 vbd=10" },
};

FILE* bench_load_deck(const BenchKind& kind, int stages, bool resistances)
{
    FILE* deck = std::tmpfile();
    std::fprintf(deck, "%d stages\nvdd dd 0 10\nvg g 0 0\n", stages);
    for (int i = 0; i < stages; i++)
        std::fprintf(deck, "rl%d dd d%d 10k\nj%d d%d g 0 jn\n", i, i, i, i);
    std::fprintf(deck, ".model jn %s%s\n.end\n", kind.card, resistances ? " rd=10 rs=10" : "");
    std::rewind(deck);
    return deck;
}

void bench_load(const BenchKind& benchKind, int stages, int calls, int runs, bool resistances)
{
    cp_interactive_input = 0;
    inp_source_deck(bench_load_deck(benchKind, stages, resistances), false, nullptr);
    cp_evloop("op");
    CircuitRecord* circuit = current_circ ? current_circ->ci_circuit : nullptr;
    const int type = CKTdeviceTypeIndex(benchKind.name);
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
        const long before = benchAllocations.load();
        const double start = bench_now();
        for (int c = 0; c < calls; c++)
            kind->load(head, circuit);
        const double seconds = bench_now() - start;
        news += benchAllocations.load() - before;
        perCall.push_back(seconds / calls / stages * 1e9);
    }
    std::sort(perCall.begin(), perCall.end());
    std::printf("load, %d %s, %s: %.1f ns per instance per call (median of %d runs of %d calls, least %.1f);"
                " operator new calls in the loads: %ld\n",
        stages, benchKind.name, resistances ? "rd rs set" : "no series resistances", perCall[perCall.size() / 2], runs, calls,
        perCall.front(), news);
    cp_evloop("destroy all");
}

std::string bench_stages_deck(int stages, bool gnucap)
{
    std::ostringstream deck;
    deck << stages << " common-source stages\n";
    if (gnucap)
        deck << ".options numdgt=6\n";
    deck << "VDD dd 0 10\nVIN in 0 sin(-1 0.5 1meg)\n";
    for (int k = 0; k < stages; k++) {
        deck << "RG" << k << " in g" << k << " 10k\nRL" << k << " dd d" << k << " 10k\n";
        if (gnucap)
            deck << "M" << k << " d" << k << " g" << k << " 0 0 mn w=1u l=1u\n";
        else
            deck << "J" << k << " d" << k << " g" << k << " 0 jn\n";
    }
    if (gnucap) {
        deck << ".model mn nmos level=1 kp=2e-4 vto=-2 cgso=0.2 cgdo=0.2\n";
        deck << ".print tran v(d0)\n.tran 10n 10u\n";
    } else {
        deck << ".model jn njf cgs=0.2p cgd=0.2p\n.options acct\n.tran 10n 10u\n.print tran v(d0)\n";
    }
    deck << ".end\n";
    return deck.str();
}

void bench_stages(int stages, int runs, bool gnucap)
{
    const BenchRun ours = bench_spawn(std::string(ZARNELL_C_PATH) + " -b", bench_stages_deck(stages, false), runs);
    const std::string& o = ours.output;
    std::printf("%d stages, .tran 10n 10u: zarnell_c %.3f s (median of %d, status %d), %g accepted points, %g Newton "
                "iterations (%g in the transient); transient %.3f s: load %.3f s, factor %.3f s, solve %.3f s\n",
        stages, ours.seconds, runs, ours.status, bench_statistic(o, "Accepted timepoints"),
        bench_statistic(o, "Total iterations"), bench_statistic(o, "Transient iterations"),
        bench_statistic(o, "Transient time"), bench_statistic(o, "Transient load time"),
        bench_statistic(o, "Transient factor time"), bench_statistic(o, "Transient solve time"));
    if (!gnucap)
        return;
    const BenchRun theirs = bench_spawn("timeout 600 gnucap -b", bench_stages_deck(stages, true), runs);
    std::printf("%d stages, .tran 10n 10u: gnucap (MOSFET level 1) %.3f s (median of %d, status %d); ratio %.3f\n",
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
        for (const BenchKind& kind : benchKinds) {
            for (bool resistances : { false, true })
                bench_load(kind, stages, 2000000 / stages, std::max(runs, 5), resistances);
        }
        cp_std_out = cp_cur_out = stdout;
    }
    if (only.empty() || only == "stages")
        bench_stages(1000, runs, gnucap);
    return 0;
}
