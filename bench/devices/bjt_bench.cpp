// The BJT's cost.
//
//   load      10^4 transistors (--transistors) biased in forward active (each with its own
//             collector and base node), the descriptor's load called again
//             and again at the operating point's solution (rhsOld fixed,
//             bypass 0): ns per instance per call, without series
//             resistances and with rb, rc and re set; the operator new
//             calls the loads make are counted (there must be none).
//   rtl       10 parallel chains of 100 RTL inverters (Q, 10k base
//             resistor from the previous collector, 1k to a 5 V rail,
//             cje = cjc = 0.5p, tf = 0.1n) driven by
//             VIN pulse(0 5 1n 1n 1n 20n 40n), .tran 1n 1u, through
//             zarnell_c and, when it is installed, Debian's gnucap on the
//             same deck: wall time (least of the runs), accepted points,
//             Newton iterations, and the transient's load, factor and
//             solve times; then one chain of 1,000 inverters.
//
// Usage: bjt_bench [--runs N] [--stop TIME] [--case load|rtl] [--transistors N] [--calls N] [--no-gnucap]
// (--calls: load calls per run, 2*10^6 / transistors by default; a small
// count makes a run under valgrind short)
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
#include <cctype>
#include <unistd.h>
#include <sstream>
#include <string>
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

FILE* bench_load_deck(int transistors, bool resistances)
{
    FILE* deck = std::tmpfile();
    std::fprintf(deck, "%d transistors\nvcc vcc 0 3\nvb vb 0 0.7\n", transistors);
    for (int i = 0; i < transistors; i++)
        std::fprintf(deck, "rc%d vcc c%d 1\nrb%d vb b%d 1\nq%d c%d b%d 0 qn\n", i, i, i, i, i, i, i);
    std::fprintf(deck, ".model qn npn is=1e-16 bf=100 vaf=50 ikf=10m ise=1e-14 cje=1p cjc=1p%s\n.end\n",
        resistances ? " rb=10 rc=5 re=1" : "");
    std::rewind(deck);
    return deck;
}

// ns per instance per call of the BJT's load at the operating point.
void bench_load(int transistors, int calls, int runs, bool resistances)
{
    cp_interactive_input = 0;
    inp_source_deck(bench_load_deck(transistors, resistances), false, nullptr);
    cp_evloop("op");
    CircuitRecord* circuit = current_circ ? current_circ->ci_circuit : nullptr;
    const int type = CKTdeviceTypeIndex("BJT");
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
        transistors, resistances ? "rb rc re set" : "no series resistances", perCall[perCall.size() / 2], runs, calls,
        perCall.front(), news);
    cp_evloop("destroy all");
}

// The RTL chains: `chains` chains of `stages` inverters.
std::string bench_rtl_deck(int chains, int stages, const std::string& stop, bool gnucap)
{
    std::ostringstream deck;
    deck << chains << " chains of " << stages << " RTL inverters\n";
    if (gnucap)
        deck << ".options numdgt=6\n";
    deck << "VCC vcc 0 5\nVIN in 0 pulse(0 5 1n 1n 1n 20n 40n)\n";
    for (int k = 0; k < chains; k++) {
        for (int j = 1; j <= stages; j++) {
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
    deck << ".model qn npn is=1e-16 bf=100 cje=0.5p cjc=0.5p tf=0.1n\n";
    char last[32];
    std::snprintf(last, sizeof last, "c0_%d", stages);
    if (gnucap) {
        deck << ".print tran v(" << last << ")\n.tran 1n " << stop << "\n";
    } else {
        deck << ".options acct\n.tran 1n " << stop << "\n";
        deck << ".print tran v(" << last << ")\n";
    }
    deck << ".end\n";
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
    char deckPath[] = "/tmp/bjt_bench_XXXXXX";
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

void bench_rtl(int chains, int stages, const std::string& stop, int runs, bool gnucap, int gnucapLimit)
{
    const BenchRun ours = bench_spawn(std::string(ZARNELL_C_PATH) + " -b", bench_rtl_deck(chains, stages, stop, false), runs);
    const std::string& o = ours.output;
    std::printf("rtl %d x %d, .tran 1n %s: zarnell_c %.3f s (least of %d, status %d), %g accepted points, %g Newton "
                "iterations (%g in the transient); transient %.3f s: load %.3f s, factor %.3f s, solve %.3f s\n",
        chains, stages, stop.c_str(), ours.seconds, runs, ours.status, bench_statistic(o, "Accepted timepoints"),
        bench_statistic(o, "Total iterations"), bench_statistic(o, "Transient iterations"),
        bench_statistic(o, "Transient time"), bench_statistic(o, "Transient load time"),
        bench_statistic(o, "Transient factor time"), bench_statistic(o, "Transient solve time"));
    if (!gnucap)
        return;
    // gnucap can repeat "zero time step" without end: it runs under a time limit.
    const BenchRun theirs = bench_spawn("timeout " + std::to_string(gnucapLimit) + " gnucap -b",
        bench_rtl_deck(chains, stages, stop, true), runs);
    const bool stopped = theirs.output.find("zero time step") != std::string::npos;
    std::printf("rtl %d x %d, .tran 1n %s: gnucap %.3f s (least of %d, status %d)%s; ratio %.3f\n", chains, stages,
        stop.c_str(), theirs.seconds, runs, theirs.status,
        stopped ? ", \"zero time step\" (stopped by the time limit if it did not end)" : "",
        ours.seconds / theirs.seconds);
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 3;
    int transistors = 10000;
    int calls = 0;
    std::string stop = "1u";
    std::string only;
    bool gnucap = std::system("command -v gnucap > /dev/null 2>&1") == 0;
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
        for (bool resistances : { false, true })
            bench_load(transistors, calls ? calls : std::max(1, 2000000 / transistors), std::max(runs, 5), resistances);
        cp_std_out = cp_cur_out = stdout;
    }
    if (only.empty() || only == "rtl") {
        bench_rtl(10, 100, stop, runs, gnucap, 600);
        bench_rtl(1, 1000, stop, 1, gnucap, 60);
    }
    return 0;
}
