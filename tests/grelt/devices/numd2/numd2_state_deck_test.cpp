// The two-dimensional numerical diode's state files, initial-condition
// files and statistics tables through the program: the abrupt 1e16 / 1e16
// silicon junction at 27 C (Vbi = 2 Vt ln(N / ni) = 0.707984 V) uniform in
// y (3 y lines over 10 um), beside the one-dimensional diode on the same
// x lines.
#include "../common/state_file.h"
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

const std::string junctionCards = "+ x.mesh location=0\n+ x.mesh location=1000 h.end=0.005 h.max=10 ratio=1.1\n"
                                  "+ x.mesh location=1600 h.start=0.005 h.max=10 ratio=1.1\n"
                                  "+ material number=1 silicon\n+ domain number=1 material=1\n"
                                  "+ doping uniform p.type conc=1e16 x.low=0 x.high=1000\n"
                                  "+ doping uniform n.type conc=1e16 x.low=1000 x.high=1600\n+ models srh\n";

// The two-dimensional model with yLines y lines and the options card's
// extra words.
std::string diode2Model(const std::string& name, const std::string& output, int yLines = 3,
                        const std::string& options = "")
{
    return ".model " + name + " numd level=2\n" + junctionCards + "+ y.mesh location=0\n+ y.mesh location=10 number="
           + std::to_string(yLines) + "\n+ electrode number=1 x.low=0 x.high=0\n"
           "+ electrode number=2 x.low=1600 x.high=1600\n+ options defw=1e-5 " + options + "\n+ output " + output + "\n";
}

std::string diode1Model(const std::string& name, const std::string& output)
{
    return ".model " + name + " numd\n" + junctionCards + "+ options defa=1e-8\n+ output " + output + "\n";
}

ProgramResult runIn(const TempDir& dir, const std::string& deck)
{
    const std::string path = dir.write("deck.cir", deck);
    return run_program(ZARNELL_C_PATH, { "-b", path }, "", {}, dir.path());
}

bool exists(const TempDir& dir, const std::string& name)
{
    return std::filesystem::exists(dir.path() + "/" + name);
}

int countOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        count++;
    return count;
}

// The grid's x and y line counts from the plot's "Dimensions: nx,ny".
std::pair<int, int> dimensions(const StatePlot& plot)
{
    for (const std::string& line : plot.header)
        if (line.rfind("Dimensions: ", 0) == 0)
            return { std::atoi(line.c_str() + 12), std::atoi(line.c_str() + line.find(',') + 1) };
    return { 0, 0 };
}

// Two operating points with a one- and a two-dimensional diode: each kind
// counts its own files from 0 and every file is logged once. The
// two-dimensional file's external plot is the two-terminal one (i1 + i2 =
// 0), its internal plot the default vector quantities by grid point with
// the built-in potential across the device and neutrality away from the
// junction.
TEST(Numd2StateDeck, OperatingPointFilesHoldBothStates)
{
    TempDir dir;
    const ProgramResult run = runIn(dir, "state\nv1 1 0 0\nd1 1 0 done print=1\nd2 1 0 dtwo print=1\n"
                                             + diode1Model("done", "rootfile=dev") + diode2Model("dtwo", "rootfile=dev")
                                             + ".op\n.op\n.end\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    for (const char* name : { "devOP.0.d1", "devOP.1.d1", "devOP.0.d2", "devOP.1.d2" })
        EXPECT_TRUE(exists(dir, name)) << name;
    EXPECT_FALSE(exists(dir, "devOP.2.d1"));
    EXPECT_FALSE(exists(dir, "devOP.2.d2"));
    const std::string log = dir.read("grelt.log");
    for (const char* line : { "<00000> devOP.0.d1: ...\n", "<00000> devOP.1.d1: ...\n", "<00000> devOP.0.d2: ...\n",
                              "<00000> devOP.1.d2: ...\n" })
        EXPECT_EQ(countOf(log, line), 1) << line << log;

    const auto plots = readStateFile(dir.path() + "/devOP.0.d2");
    ASSERT_EQ(plots.size(), 2u);
    const StatePlot& external = plots[0];
    EXPECT_FALSE(external.binary);
    EXPECT_EQ(external.header[0], "Title: Device d2 external state");
    EXPECT_EQ(external.variables, (std::vector<std::string> { "v12 ", "i1 ", "i2 ", "g11 " }));
    ASSERT_EQ(external.points.size(), 1u);
    EXPECT_EQ(external.points[0][0], 0.0);
    EXPECT_EQ(external.points[0][1] + external.points[0][2], 0.0);
    EXPECT_GT(external.points[0][3], 0.0);

    const StatePlot& internal = plots[1];
    EXPECT_TRUE(internal.binary);
    EXPECT_EQ(internal.header[0], "Title: Device d2 internal state");
    EXPECT_EQ(internal.variables, (std::vector<std::string> { "y", "x", "psi", "dop", "n", "p", "ex", "ey", "jdx",
                                                              "jdy", "jnx", "jny", "jpx", "jpy" }));
    const auto [nx, ny] = dimensions(internal);
    EXPECT_EQ(ny, 3);
    ASSERT_GT(nx, 100);
    ASSERT_EQ(internal.points.size(), std::size_t(nx * ny));
    const auto x = internal.values("x");
    const auto y = internal.values("y");
    const auto psi = internal.values("psi");
    const auto dop = internal.values("dop");
    const auto n = internal.values("n");
    const auto p = internal.values("p");
    // x outer, y inner, in metres.
    EXPECT_NEAR(x.front(), 0.0, 1e-15);
    EXPECT_NEAR(x.back(), 1600e-6, 1e-12);
    EXPECT_NEAR(y[1], 5e-6, 1e-15);
    EXPECT_NEAR(y[2], 10e-6, 1e-15);
    EXPECT_NEAR(psi.back() - psi.front(), 0.707984, 2e-4);
    for (std::size_t k = 0; k < x.size(); k++) {
        if (std::fabs(x[k] - 1000e-6) > 1e-6) {
            EXPECT_NEAR(n[k] - p[k] - dop[k], 0.0, 1e-6 * 1e16) << "x = " << x[k];
        }
    }
    // The same profile as the one-dimensional diode's on the same x lines.
    const auto one = readStateFile(dir.path() + "/devOP.0.d1");
    ASSERT_EQ(one.size(), 2u);
    const auto psi1 = one[1].values("psi");
    ASSERT_EQ(psi1.size(), std::size_t(nx));
    for (int ix = 0; ix < nx; ix += 10)
        EXPECT_NEAR(psi[std::size_t(ix * ny + 1)], psi1[std::size_t(ix)], 1e-6) << ix;
}

// ψ, n and p of two internal plots node by node within 1e-12 relative;
// the largest relative difference.
double largestDifference(const StatePlot& a, const StatePlot& b)
{
    double largest = 0.0;
    for (const char* name : { "psi", "n", "p" }) {
        const auto u = a.values(name), v = b.values(name);
        if (u.size() != v.size() || u.empty())
            return INFINITY;
        double scale = 0.0;
        for (double value : v)
            scale = std::max(scale, std::fabs(value));
        for (std::size_t k = 0; k < u.size(); k++)
            largest = std::max(largest, std::fabs(u[k] - v[k]) / std::max(std::fabs(v[k]), 1e-12 * scale));
    }
    return largest;
}

// The state at 0.4 V read back as ic.file by a transient with uic (the
// source holds no voltage): the device starts at the file's voltage and
// its nodes' ψ, n, p. A file of another grid is refused with the message
// and the device starts from the junction initialisation (0 V, the
// equilibrium: Vbi across it). With the options card's unique flag and
// ic.file=init, instance d1 reads "init.d1".
TEST(Numd2StateDeck, InitialConditionFileGivesTheStartingState)
{
    TempDir dir;
    ProgramResult run = runIn(dir, "write\nv1 1 0 0.4\nd1 1 0 dn print=1\nd2 1 0 dfine print=1\n"
                                       + diode2Model("dn", "rootfile=dev") + diode2Model("dfine", "rootfile=dev", 4)
                                       + ".op\n.end\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_TRUE(exists(dir, "devOP.0.d1"));
    ASSERT_TRUE(exists(dir, "devOP.0.d2"));
    const auto written = readStateFile(dir.path() + "/devOP.0.d1");
    ASSERT_EQ(written.size(), 2u);
    // The deck reader lowers the case of the parameter's text.
    std::filesystem::copy_file(dir.path() + "/devOP.0.d1", dir.path() + "/state.d1");
    std::filesystem::copy_file(dir.path() + "/devOP.0.d1", dir.path() + "/init.d1");
    std::filesystem::copy_file(dir.path() + "/devOP.0.d2", dir.path() + "/fine.d2");
    const std::string circuit = "read\ni1 0 1 0\nr1 1 0 1e12\n";
    const std::string transient = ".tran 1p 2p uic\n.print tran v(1)\n.end\n";

    struct Case {
        const char* name;
        std::string instance;
        std::string options;
    };
    const Case reads[] = {
        { "ic.file", "d1 1 0 dn print=1 ic.file=state.d1\n", "" },
        { "unique", "d1 1 0 dn print=1\n", "unique ic.file=init" },
    };
    for (const Case& c : reads) {
        SCOPED_TRACE(c.name);
        run = runIn(dir, circuit + c.instance + diode2Model("dn", "rootfile=ic", 3, c.options) + transient);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.err.find("trouble reading"), std::string::npos) << run.err;
        const auto plots = readStateFile(dir.path() + "/icTR.0.d1");
        ASSERT_EQ(plots.size(), 2u);
        EXPECT_NEAR(plots[0].values("v12 ").at(0), 0.4, 1e-12);
        EXPECT_LT(largestDifference(plots[1], written[1]), 1e-12);
        std::filesystem::remove(dir.path() + "/icTR.0.d1");
    }

    run = runIn(dir, circuit + "d1 1 0 dn print=1 ic.file=fine.d2\n" + diode2Model("dn", "rootfile=ic") + transient);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(countOf(run.err, "NUMD2load: trouble reading state-file fine.d2\n"), 1) << run.err;
    const auto plots = readStateFile(dir.path() + "/icTR.0.d1");
    ASSERT_EQ(plots.size(), 2u);
    EXPECT_EQ(plots[0].values("v12 ").at(0), 0.0);
    const auto psi = plots[1].values("psi");
    ASSERT_FALSE(psi.empty());
    EXPECT_NEAR(psi.back() - psi.front(), 0.707984, 2e-4);
}

// rusage devices prints the two-dimensional memory table (on a grid of
// nx x ny points, every one a node: Nodes = nx ny, Elements = (nx - 1)
// (ny - 1), Edges = ny (nx - 1) + nx (ny - 1), State Vector = 5 Nodes +
// 2 Edges) and the time table (TOTAL the sum of the four columns) only
// with the statistics flag (on by default).
TEST(Numd2StateDeck, StatisticsTablesOnlyWithTheFlag)
{
    auto deck = [](const std::string& output) {
        return "stats\nv1 1 0 0.3\nd1 1 0 dn print=1\n" + diode2Model("dn", output)
               + ".control\nop\nrusage devices\n.endc\n.end\n";
    };
    TempDir dir;
    ProgramResult run = runIn(dir, deck("statistics rootfile=dev"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const auto plots = readStateFile(dir.path() + "/devOP.0.d1");
    ASSERT_EQ(plots.size(), 2u);
    const auto [nx, ny] = dimensions(plots[1]);
    ASSERT_GT(nx, 1);
    const std::string& out = run.out;
    ASSERT_NE(out.find("Device d1 Memory Usage:\n"), std::string::npos) << out;
    auto rowValues = [&](const std::string& label) {
        const std::size_t at = out.find("\n" + label);
        std::vector<double> values;
        if (at == std::string::npos)
            return values;
        std::istringstream row(out.substr(at + 1 + 20, out.find('\n', at + 1) - at - 21));
        for (std::string token; row >> token;)
            values.push_back(std::strtod(token.c_str(), nullptr));
        return values;
    };
    const double nodes = nx * ny, edges = ny * (nx - 1) + nx * (ny - 1);
    EXPECT_EQ(rowValues("Nodes").at(0), nodes);
    EXPECT_EQ(rowValues("Elements").at(0), (nx - 1) * (ny - 1));
    EXPECT_EQ(rowValues("Edges").at(0), edges);
    EXPECT_EQ(rowValues("State Vector").at(0), 5 * nodes + 2 * edges);
    EXPECT_EQ(rowValues("State Vector").at(1), 8 * (5 * nodes + 2 * edges));
    ASSERT_NE(out.find("Device d1 Time Usage:\n"), std::string::npos);
    for (const char* label : { "Setup Time", "Load Time", "Solve Time", "Total Time", "Iterations" }) {
        const auto row = rowValues(label);
        ASSERT_EQ(row.size(), 5u) << label;
        EXPECT_NEAR(row[4], row[0] + row[1] + row[2] + row[3], 1e-5 * std::fabs(row[4]) + 1e-9) << label;
    }
    EXPECT_GT(rowValues("Iterations").at(1), 0.0);
    EXPECT_EQ(countOf(out, "LTE Time"), 1);

    run = runIn(dir, deck("^statistics"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("Memory Usage"), std::string::npos);
    EXPECT_EQ(run.out.find("Time Usage"), std::string::npos);
}

} // namespace
