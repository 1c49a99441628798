// The numerical diode (NUMD) in whole runs of zarnell_c:
//   (a) one diode of 50, 200, 800 and 3,200 nodes (40 nm apart, p and n
//       halves of 1e16) in a 50-point forward sweep, 0.3 to 0.6 V: time
//       per bias point, per node and Newton iteration (aim: near-linear in
//       the nodes, 3,200 / 50 within 1.3 x 64);
//   (b) 1,000 diodes of 50 nodes, each behind its own 1 kohm resistor, in
//       an operating point and a 100-point transient: microseconds per
//       instance and circuit iteration of the circuit load (which solves
//       every device), against the circuit's factor + solve (aim: under 50
//       us per instance load);
//   the same circuit of compact diodes in zarnell_c and in gnucap (when
//   installed; its transient with --gnucap-transient only, it takes
//   minutes), and the numerical / compact ratio.
// Each figure is the median of --runs runs (default 3). The device-level
// split of a solve into terms + load and factor + solve, and its
// allocations, are grelt_oned_bench's.
#include "device_bench.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace {

constexpr double SPACING_UM = 0.04;

std::string numdModel(int nodes)
{
    const double width = (nodes - 1) * SPACING_UM;
    std::ostringstream model;
    model << ".model dn numd\n+ x.mesh location=0\n+ x.mesh width=" << width << " number=" << nodes - 1
          << "\n+ material number=1 silicon\n+ domain number=1 material=1\n"
          << "+ doping uniform p.type conc=1e16 x.low=0 x.high=" << width / 2
          << "\n+ doping uniform n.type conc=1e16 x.low=" << width / 2 << " x.high=" << width
          << "\n+ models srh\n+ options defa=1e-8\n";
    return model.str();
}

const char* const compactModel = ".model dc d is=4.657e-16 rs=1632 n=1 cjo=2.5145p vj=0.65626 m=0.5\n";

std::string sweepDeck(int nodes)
{
    return "numd sweep\nv1 1 0 0.3\nd1 1 0 dn\n" + numdModel(nodes)
           + ".options acct\n.dc v1 0.3 0.6 0.0061224489795918\n.print dc i(v1)\n.end\n";
}

// 1,000 diodes of the model behind their resistors; the analysis as given.
std::string arrayDeck(int count, const std::string& model, const char* modelName, const std::string& analysis)
{
    std::ostringstream deck;
    deck << "numd array\nv1 in 0 dc 0.6 sin(0.55 0.05 1meg)\n";
    for (int k = 1; k <= count; k++)
        deck << "r" << k << " in a" << k << " 1k\nd" << k << " a" << k << " 0 " << modelName << "\n";
    deck << model << analysis << "\n.end\n";
    return deck.str();
}

double statistic(const BenchRun& run, const char* label)
{
    return bench_statistic(run.output, label);
}

void sweepCase(int nodes, int runs, double* perPoint)
{
    const BenchRun run = bench_spawn(std::string(ZARNELL_C_PATH) + " -b", sweepDeck(nodes), runs);
    const double analysis = statistic(run, "Total analysis time");
    const double iterations = statistic(run, "Total iterations");
    *perPoint = analysis / 50.0;
    std::printf("(a) %5d nodes: status %d, %.3f s per run, analysis %.4f s, %.3f ms per bias point, %.1f circuit "
                "iterations per point, %.3f us per node and iteration\n",
        nodes, run.status, run.seconds, analysis, *perPoint * 1e3, iterations / 50.0,
        analysis / (iterations * nodes) * 1e6);
}

void arrayCase(const char* what, const std::string& analysis, bool transient, int count, int runs, bool gnucap)
{
    const BenchRun numerical
        = bench_spawn(std::string(ZARNELL_C_PATH) + " -b", arrayDeck(count, numdModel(50), "dn", analysis), runs);
    const BenchRun compact
        = bench_spawn(std::string(ZARNELL_C_PATH) + " -b", arrayDeck(count, compactModel, "dc", analysis), runs);
    const std::string p = transient ? "Transient " : "";
    const double iterations = statistic(numerical, p.empty() ? "Total iterations" : "Transient iterations");
    const double load = statistic(numerical, p.empty() ? "Load time" : "Transient load time");
    const double factor = statistic(numerical, p.empty() ? "Factor time" : "Transient factor time");
    const double solve = statistic(numerical, p.empty() ? "Solve time" : "Transient solve time");
    std::printf("(b) %d NUMD of 50 nodes, %s: status %d, %.3f s per run, %g circuit iterations; load %.3f s = %.1f us "
                "per instance load, factor + solve %.4f s\n",
        count, what, numerical.status, numerical.seconds, iterations, load, load / (iterations * count) * 1e6,
        factor + solve);
    std::printf("    compact diodes in zarnell_c: status %d, %.3f s per run; numerical / compact = %.3g\n", compact.status,
        compact.seconds, numerical.seconds / compact.seconds);
    if (gnucap) {
        const BenchRun theirs = bench_spawn("timeout 600 gnucap -b", arrayDeck(count, compactModel, "dc", analysis), runs);
        std::printf("    compact diodes in gnucap: status %d, %.3f s per run; numerical / gnucap compact = %.3g\n",
            theirs.status, theirs.seconds, numerical.seconds / theirs.seconds);
    }
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 3;
    int count = 1000;
    bool gnucap = true;
    // gnucap takes minutes over the compact transient; asked for only.
    bool transientGnucap = false;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--instances") && i + 1 < argc)
            count = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--gnucap-transient"))
            transientGnucap = true;
        else if (!std::strcmp(argv[i], "--no-gnucap"))
            gnucap = false;
    }
    gnucap = gnucap && std::system("command -v gnucap > /dev/null 2>&1") == 0;
    double first = 0.0, last = 0.0;
    for (int nodes : { 50, 200, 800, 3200 }) {
        double perPoint = 0.0;
        sweepCase(nodes, runs, &perPoint);
        if (nodes == 50)
            first = perPoint;
        last = perPoint;
    }
    std::printf("(a) 3200 / 50 nodes: time per point x %.1f (near-linear: within %.1f)\n", last / first, 1.3 * 64);
    arrayCase("operating point", ".options acct\n.op\n.print op v(a1)", false, count, runs, gnucap);
    arrayCase("100-point transient", ".options acct\n.tran 10n 1u\n.print tran v(a1)", true, count, runs,
        gnucap && transientGnucap);
    return 0;
}
