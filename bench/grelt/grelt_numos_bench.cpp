// The two-dimensional numerical MOS transistor (NUMOS) in whole runs of
// zarnell_c, on a 40 x 30 mesh (n-channel, L 2 um, W 10 um, oxide 50 nm):
//   (a) the resistor-load inverter (VDD 3 V, RD 100 k) through a 0 -> 3 V
//       gate step, 10 ns;
//   (b) a 3-stage ring oscillator of such inverters with 10 fF loads,
//       10 ns from the operating point kicked by a 20 uA pulse;
// time per accepted point, circuit iterations per point and the share of
// the device loads (which solve every device) in the analysis; for (a) the
// device's own time table (rusage devices): device Newton iterations per
// circuit iteration and, per device iteration, terms + load against factor
// + solve; (b) beside the same ring of gnucap level-1 MOSFETs (kp, vto,
// gamma, phi of the hand figures), when gnucap is installed, and the ratio;
//   (c) inside the process, the inverter at VG = 1.5 V after its operating
//       point: the kind's load called again and again with the gate moved
//       by 1 mV each time (bypass off): ms per load, the split from the
//       device's statistics, and the operator new calls after the first
//       call (there must be none); then the admittance at 1 kHz by the
//       block iteration and by the direct method, ms each (median of 5).
// Each figure of (a) and (b) is the median of --runs runs (default 1);
// --ring-time T (default 10n) shortens the ring's transient, --case
// inverter|ring|load runs one case.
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
#include "circuit/siminterface.h"
#include "grelt/devices/numos/numos_defs.h"
#include "grelt/oned/one_small_signal.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/support/globals.h"
#include "grelt/support/solver_statistics.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_small_signal.h"

#include "device_bench.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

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

// The circuit statistics and the device's tables follow the transient.
std::string inverterDeck()
{
    return std::string("numos inverter\nvdd vdd 0 3\nrd vdd d 100k\nm1 d g 0 0 mn\nvg g 0 pulse(0 3 1n 1n 1n 20n 40n)\n")
           + numosModel + ".control\ntran 0.1n 10n\nrusage all\nrusage devices\n.endc\n.end\n";
}

// The TRAN column of a row of the device's time table (-1 when none).
double tranColumn(const std::string& output, const std::string& label)
{
    std::string padded = label;  // as the table pads it
    padded.resize(20, ' ');
    const std::size_t at = output.find("\n" + padded);
    if (at == std::string::npos)
        return -1.0;
    std::istringstream row(output.substr(at + 1 + 20, output.find('\n', at + 1) - at - 21));
    double setup = 0, dc = 0, tran = -1;
    row >> setup >> dc >> tran;
    return tran;
}

std::string ringDeck(const char* model, bool numerical, const std::string& stop)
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
    // Started from the operating point (all three nodes equal) by a
    // current pulse into the first node: a start from .ic values with uic
    // leaves the devices at zero bias against 3 V nodes, and the steps
    // that follow stay below a picosecond.
    deck << "ikick 0 n1 pulse(0 20u 0 0.1n 0.1n 0.3n 100n)\n"
         << model << ".options acct\n.tran 0.1n " << stop << "\n.print tran v(n1)\n.end\n";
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

void reportDeviceSplit(const BenchRun& run)
{
    const double circuitIterations = bench_statistic(run.output, "Transient iterations");
    const double iterations = tranColumn(run.output, "Iterations");
    const double load = tranColumn(run.output, "Load Time");
    const double factor = tranColumn(run.output, "Factor Time");
    const double solve = tranColumn(run.output, "Solve Time");
    const double total = tranColumn(run.output, "Total Time");
    if (iterations <= 0 || circuitIterations <= 0) {
        std::printf("    no device time table\n");
        return;
    }
    std::printf("    device m1 in the transient: %g Newton iterations, %.2f per circuit iteration; per device "
                "iteration terms + load %.2f ms, factor %.2f ms + solve %.2f ms, the rest %.2f ms\n",
        iterations, iterations / circuitIterations, load / iterations * 1e3, factor / iterations * 1e3,
        solve / iterations * 1e3, (total - load - factor - solve) / iterations * 1e3);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void benchLoad()
{
    cp_interactive_input = 0;
    FILE* deck = std::tmpfile();
    std::fprintf(deck, "numos inverter at 1.5 V\nvdd vdd 0 3\nrd vdd d 100k\nm1 d g 0 0 mn\nvg g 0 1.5\n%s.end\n",
                 numosModel);
    std::rewind(deck);
    inp_source_deck(deck, false, nullptr);
    cp_evloop("op");
    CircuitRecord* circuit = current_circ ? current_circ->ci_circuit : nullptr;
    const int type = CKTdeviceTypeIndex("NUMOS");
    if (!circuit || type < 0 || !circuit->modelHeads[type]) {
        std::printf("(c) no circuit\n");
        return;
    }
    ModelHeader* head = circuit->modelHeads[type];
    auto* model = reinterpret_cast<NumericalModel*>(head);
    auto* here = reinterpret_cast<NUMOSinstance*>(head->instances);
    const DeviceDescriptor* kind = DEVdescriptor(type);
    TwoDimDevice* device = here->device;
    circuit->bypass = 0;
    circuit->mode = modeDcOp | initFloating;
    kind->load(head, circuit);  // the first call
    const SolverStatistics before = *device->statistics;
    const int loads = 20;
    const long news = benchAllocations.load();
    const double start = bench_now();
    for (int k = 0; k < loads; k++) {
        circuit->rhsOld[here->gateNode] += (k % 2 ? -1e-3 : 1e-3);
        kind->load(head, circuit);
    }
    const double seconds = bench_now() - start;
    const long made = benchAllocations.load() - news;
    const SolverStatistics& after = *device->statistics;
    auto spent = [&](const double (SolverStatistics::*field)[STAT_COLUMNS]) {
        return ((after.*field)[STAT_DC] - (before.*field)[STAT_DC]) / loads * 1e3;
    };
    const double iterations = double(after.iterations[STAT_DC] - before.iterations[STAT_DC]) / loads;
    std::printf("(c) one load at VG = 1.5 V, %d unknowns: %.2f ms per load (%d loads, gate moved 1 mV each), %.2f "
                "device iterations per load; per load terms + load %.2f ms, factor %.2f ms + solve %.2f ms, update "
                "+ check + misc %.2f ms; operator new calls after the first load: %ld\n",
        device->numEqns, seconds / loads * 1e3, loads, iterations, spent(&SolverStatistics::loadTime),
        spent(&SolverStatistics::factorTime), spent(&SolverStatistics::solveTime),
        spent(&SolverStatistics::updateTime) + spent(&SolverStatistics::checkTime) + spent(&SolverStatistics::miscTime),
        made);

    // The block iteration works on the bias system's real factors; the
    // direct method replaces them, so it comes last.
    const double omega = 2 * M_PI * 1e3;
    TwoComplex sor[NUMOS_SS_COUNT], direct[NUMOS_SS_COUNT];
    restoreGlobals(&here->globals);
    std::vector<double> sorTimes, directTimes;
    int method = AC_METHOD_SOR;
    const long acNews = benchAllocations.load();
    for (int r = 0; r < 5; r++) {
        numericalSettings.acAnalysis = AC_METHOD_SOR;
        const double t0 = bench_now();
        method = NUMOSacAdmittance(device, omega, sor);
        sorTimes.push_back(bench_now() - t0);
    }
    for (int r = 0; r < 5; r++) {
        numericalSettings.acAnalysis = AC_METHOD_DIRECT;
        const double t0 = bench_now();
        NUMOSacAdmittance(device, omega, direct);
        directTimes.push_back(bench_now() - t0);
    }
    double largest = 0.0, difference = 0.0;
    for (int k = 0; k < NUMOS_SS_COUNT; k++) {
        largest = std::max(largest, std::abs(direct[k]));
        difference = std::max(difference, std::abs(sor[k] - direct[k]));
    }
    std::printf("    admittance at 1 kHz: block iteration %.2f ms%s, direct %.2f ms (ratio %.3f); largest "
                "difference %.2g of the largest entry; operator new calls: %ld\n",
        median(sorTimes) * 1e3, method == AC_METHOD_SOR ? "" : " (failed: direct)", median(directTimes) * 1e3,
        median(sorTimes) / median(directTimes), largest > 0 ? difference / largest : 0.0,
        benchAllocations.load() - acNews);
    (void) model;
    cp_evloop("destroy all");
}

} // namespace

int main(int argc, char** argv)
{
    // Each case's line as it is done: the ring takes minutes.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int runs = 1;
    std::string ringTime = "10n", only;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--ring-time") && i + 1 < argc)
            ringTime = argv[++i];
        else if (!std::strcmp(argv[i], "--case") && i + 1 < argc)
            only = argv[++i];
    }
    const std::string program = std::string(ZARNELL_C_PATH) + " -b";
    if (only.empty() || only == "inverter") {
        const BenchRun inverter = bench_spawn(program, inverterDeck(), runs);
        report("(a) inverter, 0 -> 3 V step", inverter);
        reportDeviceSplit(inverter);
    }
    if (only.empty() || only == "ring") {
        const BenchRun ring = bench_spawn(program, ringDeck(numosModel, true, ringTime), runs);
        report(("(b) 3-stage ring, NUMOS, " + ringTime).c_str(), ring);
        const BenchRun compact = bench_spawn(program, ringDeck(levelOneModel, false, ringTime), runs);
        report("    3-stage ring, level-1 MOSFETs in zarnell_c", compact);
        if (std::system("command -v gnucap > /dev/null 2>&1") == 0) {
            const BenchRun theirs = bench_spawn("timeout 600 gnucap -b", ringDeck(levelOneModel, false, ringTime), runs);
            std::printf("    3-stage ring, level-1 MOSFETs in gnucap: status %d, %.3f s per run; NUMOS / gnucap = %.3g\n",
                theirs.status, theirs.seconds, ring.seconds / theirs.seconds);
        }
    }
    if (only.empty() || only == "load") {
        cp_install_hooks();
        cp_lexer_init();
        vec_init();
        SIMinit();
        FILE* sink = std::fopen("/dev/null", "w");
        if (!sink)
            return 1;
        cp_std_out = cp_cur_out = sink;
        benchLoad();
        cp_std_out = cp_cur_out = stdout;
    }
    return 0;
}
