// The numerical diode's state files, initial-condition files and
// statistics tables through the program: the abrupt 1e16 / 1e16 silicon
// junction at 27 C (Vbi = 2 Vt ln(N / ni) = 0.707984 V).
#include "../common/state_file.h"
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

std::string diodeModel(const std::string& name, const std::string& output)
{
    return ".model " + name + " numd\n+ x.mesh location=0\n"
           "+ x.mesh location=1000 h.end=0.005 h.max=10 ratio=1.1\n"
           "+ x.mesh location=1600 h.start=0.005 h.max=10 ratio=1.1\n"
           "+ material number=1 silicon\n+ domain number=1 material=1\n"
           "+ doping uniform p.type conc=1e16 x.low=0 x.high=1000\n"
           "+ doping uniform n.type conc=1e16 x.low=1000 x.high=1600\n+ models srh\n+ options defa=1e-8\n"
           "+ output " + output + "\n";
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

int countLines(const std::string& text, const std::string& line)
{
    int count = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        count++;
    return count;
}

// Two operating points: files with counter 0 and 1, both logged; the
// external plot holds v12, i1, i2, g11 with i1 + i2 = 0, the internal one
// the default quantities at every node, the built-in potential across the
// device and neutrality away from the junction.
TEST(NumdStateDeck, OperatingPointFilesHoldBothStates)
{
    TempDir dir;
    const ProgramResult run = runIn(dir, "state\nv1 1 0 0\nd1 1 0 dn print=1\n" + diodeModel("dn", "rootfile=dev")
                                             + ".op\n.op\n.end\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_TRUE(exists(dir, "devOP.0.d1"));
    ASSERT_TRUE(exists(dir, "devOP.1.d1"));
    EXPECT_FALSE(exists(dir, "devOP.2.d1"));
    EXPECT_EQ(dir.read("grelt.log"), "<00000> devOP.0.d1: ...\n<00000> devOP.1.d1: ...\n");

    const auto plots = readStateFile(dir.path() + "/devOP.0.d1");
    ASSERT_EQ(plots.size(), 2u);
    const StatePlot& external = plots[0];
    EXPECT_FALSE(external.binary);
    EXPECT_EQ(external.header[0], "Title: Device d1 external state");
    EXPECT_EQ(external.variables, (std::vector<std::string> { "v12 ", "i1 ", "i2 ", "g11 " }));
    ASSERT_EQ(external.points.size(), 1u);
    EXPECT_EQ(external.points[0][0], 0.0);
    EXPECT_EQ(external.points[0][1] + external.points[0][2], 0.0);

    const StatePlot& internal = plots[1];
    EXPECT_TRUE(internal.binary);
    EXPECT_EQ(internal.header[0], "Title: Device d1 internal state");
    EXPECT_EQ(internal.variables,
              (std::vector<std::string> { "x", "psi", "dop", "n", "p", "e", "jd", "jn", "jp" }));
    ASSERT_GT(internal.points.size(), 100u);
    const auto x = internal.values("x");
    const auto psi = internal.values("psi");
    const auto dop = internal.values("dop");
    const auto n = internal.values("n");
    const auto p = internal.values("p");
    EXPECT_NEAR(x.front(), 0.0, 1e-15);
    EXPECT_NEAR(x.back(), 1600e-6, 1e-12);  // metres
    EXPECT_NEAR(psi.back() - psi.front(), 0.707984, 2e-4);
    for (std::size_t k = 0; k < x.size(); k++) {
        if (std::fabs(x[k] - 1000e-6) > 1e-6) {
            EXPECT_NEAR(n[k] - p[k] - dop[k], 0.0, 1e-6 * 1e16) << "x = " << x[k];
        }
    }
}

// A DC sweep writes the sweep value as a fifth variable; a transient with
// print=3 writes the accepted points 1, 4, 7, ...
TEST(NumdStateDeck, SweepAndTransientFiles)
{
    TempDir dir;
    ProgramResult run = runIn(dir, "state\nv1 1 0 0\nd1 1 0 dn print=3\n" + diodeModel("dn", "rootfile=dev")
                                             + ".dc v1 0 0.5 0.25\n.print dc v(1)\n.end\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const double sweep[] = { 0.0, 0.25, 0.5 };
    for (int k = 0; k < 3; k++) {
        const auto plots = readStateFile(dir.path() + "/devDC." + std::to_string(k) + ".d1");
        ASSERT_EQ(plots.size(), 2u) << k;
        EXPECT_EQ(plots[0].variables.size(), 5u);
        EXPECT_EQ(plots[0].variables[0], "sweep");
        EXPECT_NEAR(plots[0].points[0][0], sweep[k], 1e-12);
        EXPECT_NEAR(plots[0].points[0][1], sweep[k], 1e-12);  // v12
    }
    EXPECT_FALSE(exists(dir, "devDC.3.d1"));
    run = runIn(dir, "state\nv1 1 0 0\nd1 1 0 dn print=3\n" + diodeModel("dn", "rootfile=dev")
                         + ".tran 1u 10u\n.print tran v(1)\n.end\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const int accepted = int(print_table_rows(run.out).size());
    ASSERT_GT(accepted, 10);
    const int files = (accepted + 2) / 3;
    EXPECT_TRUE(exists(dir, "devTR." + std::to_string(files - 1) + ".d1"));
    EXPECT_FALSE(exists(dir, "devTR." + std::to_string(files) + ".d1"));
    const auto first = readStateFile(dir.path() + "/devTR.0.d1");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].variables[0], "time");
    EXPECT_EQ(first[0].points[0][0], 0.0);
}

// The state at 0.4 V read back as ic.file by a transient with uic: the
// device starts at the file's voltage (the source holds no voltage); a
// missing file is reported and the run goes on.
TEST(NumdStateDeck, InitialConditionFileGivesTheStartingState)
{
    TempDir dir;
    ProgramResult run = runIn(dir, "write\nv1 1 0 0.4\nd1 1 0 dn print=1\n" + diodeModel("dn", "rootfile=dev")
                                       + ".op\n.end\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_TRUE(exists(dir, "devOP.0.d1"));
    // The deck reader lowers the case of the parameter's text.
    std::filesystem::rename(dir.path() + "/devOP.0.d1", dir.path() + "/state.d1");
    run = runIn(dir, "read\ni1 0 1 0\nr1 1 0 1e12\nd1 1 0 dn print=1 ic.file=state.d1\n"
                         + diodeModel("dn", "rootfile=ic") + ".tran 1p 2p uic\n.print tran v(1)\n.end\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("trouble reading"), std::string::npos) << run.err;
    const auto plots = readStateFile(dir.path() + "/icTR.0.d1");
    ASSERT_EQ(plots.size(), 2u);
    EXPECT_NEAR(plots[0].values("v12 ").at(0), 0.4, 1e-12);

    run = runIn(dir, "read\ni1 0 1 0\nr1 1 0 1e12\nd1 1 0 dn ic.file=nosuch\n" + diodeModel("dn", "rootfile=ic")
                         + ".tran 1p 2p uic\n.print tran v(1)\n.end\n");
    EXPECT_NE(run.err.find("NUMDload: trouble reading state-file nosuch\n"), std::string::npos) << run.err;
}

// A file that cannot be opened: the system's message, the other instance
// still written, the counter advanced for both.
TEST(NumdStateDeck, UnwritableFileIsReportedAndCounted)
{
    TempDir dir;
    const ProgramResult run = runIn(dir, "state\nv1 1 0 0\nd1 1 0 bad print=1\nd2 1 0 good print=1\n"
                                             + diodeModel("bad", "rootfile=nodir/dev") + diodeModel("good", "rootfile=dev")
                                             + ".op\n.op\n.end\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.err.find("nodir/devOP.0.d1: No such file or directory"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("nodir/devOP.1.d1: No such file or directory"), std::string::npos) << run.err;
    EXPECT_TRUE(exists(dir, "devOP.0.d2"));
    EXPECT_TRUE(exists(dir, "devOP.1.d2"));
}

// rusage devices prints the memory table (Nodes = N, Elements = N - 1,
// State Vector = 7 N - 2) and the time table (TOTAL the sum of the four
// columns, the LTE row one value twice) only with the statistics flag (on
// by default).
TEST(NumdStateDeck, StatisticsTablesOnlyWithTheFlag)
{
    auto deck = [](const std::string& output) {
        return "stats\nv1 1 0 0.3\nd1 1 0 dn\n" + diodeModel("dn", output)
               + ".control\nop\nrusage devices\n.endc\n.end\n";
    };
    TempDir dir;
    ProgramResult run = runIn(dir, deck("statistics"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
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
    const double nodes = rowValues("Nodes").at(0);
    EXPECT_EQ(rowValues("Elements").at(0), nodes - 1);
    EXPECT_EQ(rowValues("Edges").at(0), nodes - 1);
    EXPECT_EQ(rowValues("State Vector").at(0), 7 * nodes - 2);
    EXPECT_EQ(rowValues("State Vector").at(1), 8 * (7 * nodes - 2));
    EXPECT_NE(out.find("Misc Mesh                  n/a"), std::string::npos);
    ASSERT_NE(out.find("Device d1 Time Usage:\n"), std::string::npos);
    EXPECT_NE(out.find("Item                     SETUP        DC      TRAN        AC     TOTAL\n"), std::string::npos);
    for (const char* label : { "Setup Time", "Load Time", "Solve Time", "Total Time", "Iterations" }) {
        const auto row = rowValues(label);
        ASSERT_EQ(row.size(), 5u) << label;
        EXPECT_NEAR(row[4], row[0] + row[1] + row[2] + row[3], 1e-5 * std::fabs(row[4]) + 1e-9) << label;
    }
    EXPECT_GT(rowValues("Iterations").at(1), 0.0);

    EXPECT_EQ(countLines(out, "LTE Time"), 1);
    EXPECT_NE(out.find("LTE Time                                         0                   0\n"), std::string::npos)
        << out;

    run = runIn(dir, deck("^statistics"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("Memory Usage"), std::string::npos);
    EXPECT_EQ(run.out.find("Time Usage"), std::string::npos);
}

} // namespace
