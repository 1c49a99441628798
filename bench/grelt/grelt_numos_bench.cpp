// The two-dimensional numerical MOS transistor (NUMOS) in whole runs of
// zarnell_c, on a 40 x 30 mesh (n-channel, L 2 um, W 10 um, oxide 50 nm):
//   (a) the resistor-load inverter (VDD 3 V, RD 100 k) through a 0 -> 3 V
//       gate step, 10 ns;
//   (b) a 3-stage ring oscillator of such inverters with 10 fF loads,
//       10 ns from a kicked start;
// time per accepted point, circuit iterations per point and the share of
// the device loads (which solve every device) in the analysis; (b) beside
// the same ring of gnucap level-1 MOSFETs (kp, vto, gamma, phi of the hand
// figures), when gnucap is installed, and the ratio. Each figure is the
// median of --runs runs (default 1).
#include "device_bench.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace {

// 40 x lines and 30 y lines.
const char* const numosModel =
    ".model mn numos\n+ x.mesh location=0\n+ x.mesh location=0.5 number=8\n+ x.mesh location=2.5 number=33\n"
    "+ x.mesh location=3.0 number=40\n+ y.mesh location=-0.05\n+ y.mesh location=0 number=4\n"
    "+ y.mesh location=0.3 number=20\n+ y.mesh location=2.0 number=30\n+ material number=1 silicon\n"
    "+ mobility material=1 electron majority mumax=1000\n+ mobility material=1 electron minority mumax=1000\n"
    "+ material number=2 oxide\n+ domain number=1 material=1 y.low=0\n+ domain number=2 material=2 y.high=0\n"
    "+ electrode number=1 x.low=2.5 x.high=3.0 y.low=0 y.high=0\n"
    "+ electrode number=2 x.low=0.5 x.high=2.5 y.low=-0.05 y.high=-0.05\n"
    "+ electrode number=3 x.low=0 x.high=0.5 y.low=0 y.high=0\n+ electrode number=4 y.low=2.0 y.high=2.0\n"
    "+ contact number=2 n.polysilicon\n+ doping uniform conc=1e16 p.type\n"
    "+ doping uniform conc=1e20 n.type x.low=0 x.high=0.5 y.low=0 y.high=0.3\n"
    "+ doping uniform conc=1e20 n.type x.low=2.5 x.high=3.0 y.low=0 y.high=0.3\n+ options defw=1e-5\n";

const char* const levelOneModel = ".model mn nmos level=1 kp=6.906e-5 vto=0.543 gamma=0.834 phi=0.708\n";

std::string inverterDeck()
{
    return std::string("numos inverter\nvdd vdd 0 3\nrd vdd d 100k\nm1 d g 0 0 mn\nvg g 0 pulse(0 3 1n 1n 1n 20n 40n)\n")
           + numosModel + ".options acct\n.tran 0.1n 10n\n.print tran v(d)\n.end\n";
}

std::string ringDeck(const char* model, bool numerical)
{
    std::ostringstream deck;
    deck << "ring of three\nvdd vdd 0 3\n";
    for (int k = 1; k <= 3; ++k) {
        const int next = k % 3 + 1;
        deck << "r" << k << " vdd n" << k << " 100k\nc" << k << " n" << k << " 0 10f\n";
        if (numerical)
            deck << "m" << k << " n" << next << " n" << k << " 0 0 mn\n";
        else
            deck << "m" << k << " n" << next << " n" << k << " 0 0 mn w=10u l=2u\n";
    }
    deck << ".ic v(n1)=3 v(n2)=0 v(n3)=3\n" << model << ".options acct\n.tran 0.1n 10n uic\n.print tran v(n1)\n.end\n";
    return deck.str();
}

void report(const char* what, const BenchRun& run)
{
    const double points = bench_statistic(run.output, "Accepted timepoints");
    const double iterations = bench_statistic(run.output, "Transient iterations");
    const double analysis = bench_statistic(run.output, "Total analysis time");
    const double load = bench_statistic(run.output, "Load time");
    std::printf("%s: status %d, %.3f s per run, %g accepted points, %.2f ms per point, %.2f circuit iterations per "
                "point, loads %.1f %% of the analysis\n",
        what, run.status, run.seconds, points, analysis / points * 1e3, iterations / points,
        analysis > 0 ? 100.0 * load / analysis : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    // Each case's line as it is done: the ring takes minutes.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int runs = 1;
    for (int i = 1; i < argc; i++)
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
    const std::string program = std::string(ZARNELL_C_PATH) + " -b";
    report("(a) inverter, 0 -> 3 V step", bench_spawn(program, inverterDeck(), runs));
    const BenchRun ring = bench_spawn(program, ringDeck(numosModel, true), runs);
    report("(b) 3-stage ring, NUMOS", ring);
    const BenchRun compact = bench_spawn(program, ringDeck(levelOneModel, false), runs);
    report("    3-stage ring, level-1 MOSFETs in zarnell_c", compact);
    if (std::system("command -v gnucap > /dev/null 2>&1") == 0) {
        const BenchRun theirs = bench_spawn("timeout 600 gnucap -b", ringDeck(levelOneModel, false), runs);
        std::printf("    3-stage ring, level-1 MOSFETs in gnucap: status %d, %.3f s per run; NUMOS / gnucap = %.3g\n",
            theirs.status, theirs.seconds, ring.seconds / theirs.seconds);
    }
    return 0;
}
