// The show and showmod commands on the divider: 10 V over 1k and 1k, so
// that after op each resistor carries 10 V / 2k = 5 mA and dissipates
// (5 mA)^2 * 1k = 25 mW, and v(2) = 5 V.
#include "support/deck_session.h"
#include "support/program_runner.h"

#include "frontend/devcmds/devcmds.h"

#include "circuit/circuit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const dividerDeck = "divider\nV1 1 0 10\nR1 1 2 1k\nR2 2 0 1k\n.end\n";

class Show : public ::testing::Test {
protected:
    DeckSession session;
    void SetUp() override { load(dividerDeck); }
    void load(const char* deck)
    {
        session.load(deck);
        ASSERT_NE(current_circ, nullptr) << session.err;
    }
    std::string run(const char* line)
    {
        session.command(line);
        return session.out;
    }
};

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(Show, OneParameterOfOneResistor)
{
    // Labels right-aligned in 11 columns, each item in a column of 22.
    EXPECT_EQ(run("show r1 : resistance"), " Resistor: Simple linear resistor\n"
                                           "     device                    r1\n"
                                           "      model                     R\n"
                                           " resistance                  1000\n"
                                           "\n");
    EXPECT_EQ(session.err, "");
}

TEST_F(Show, OutputOnlyParametersWaitForASolution)
{
    EXPECT_NE(run("show r1 : i").find("\n          i             ---------\n"), std::string::npos) << session.out;
    EXPECT_NE(run("show r1 : nosuch").find("\n     nosuch             ?????????\n"), std::string::npos)
        << session.out;
    run("op");
    std::string out = run("show r1 : i p");
    EXPECT_NE(out.find("\n          i                 0.005\n"), std::string::npos) << out;  // 5 mA
    EXPECT_NE(out.find("\n          p                 0.025\n"), std::string::npos) << out;  // 25 mW
    EXPECT_NE(run("show r1 : nosuch").find("?????????"), std::string::npos) << session.out;
}

// The row labels of one resistor's listing.
std::vector<std::string> labels_of(const std::string& out)
{
    std::vector<std::string> labels;
    for (const std::string& line : lines_of(out)) {
        // Headings hold a colon or a parenthesis.
        if (line.size() < 11 || line[0] != ' ' || line.find_first_of(":(") != std::string::npos)
            continue;
        std::string label = line.substr(0, 11);
        label.erase(0, label.find_first_not_of(' '));
        if (!label.empty() && label != "device" && label != "model")
            labels.push_back(label);
    }
    return labels;
}

TEST_F(Show, TheRowFilter)
{
    // Before a solution: the askable rows that can also be set, without
    // the extra ones (sens_resist can only be set).
    EXPECT_EQ(labels_of(run("show r1")), (std::vector<std::string> { "resistance", "ac", "dtemp", "noisy" }));
    run("op");
    // After it: the output-only rows too.
    EXPECT_EQ(labels_of(run("show r1")),
              (std::vector<std::string> { "resistance", "ac", "dtemp", "noisy", "i", "p" }));
    // "all" after the colon adds the extra rows; the model table never lists
    // its aliases.
    std::vector<std::string> every = labels_of(run("show r1 : all"));
    EXPECT_EQ(every.size(), 20u) << session.out;  // 21 rows but sens_resist
    std::vector<std::string> models = labels_of(run("showmod r1 : all"));
    EXPECT_EQ(std::count(models.begin(), models.end(), "dw"), 0) << session.out;
    EXPECT_EQ(std::count(models.begin(), models.end(), "tnom"), 1) << session.out;
}

TEST_F(Show, WithoutWordsTheKindsVisitedByDefault)
{
    std::string out = run("show");
    EXPECT_EQ(out.rfind(" Vsource: Independent voltage source\n     device                    v1\n", 0), 0u) << out;
    EXPECT_EQ(out.find("Resistor"), std::string::npos) << out;
    EXPECT_NE(out.find("\n         dc                    10\n"), std::string::npos) << out;
}

TEST_F(Show, NothingMatches)
{
    // The source's kind has no model table.
    EXPECT_EQ(run("showmod v1"), "No matching models\n");
    EXPECT_EQ(run("show q9"), "No matching instances or models\n");
    EXPECT_EQ(run("showmod q9"), "No matching instances or models\n");
}

TEST_F(Show, ModelListing)
{
    std::string out = run("showmod all");
    EXPECT_EQ(out.rfind(" Resistor models (Simple linear resistor)\n      model                     R\n\n", 0), 0u) << out;
    EXPECT_NE(out.find("\n        rsh                     0\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Vsource"), std::string::npos) << out;
}

struct WidthCase {
    int width;
    std::vector<size_t> groups;  // items per device row
};

class ShowWidth : public Show, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(ShowWidth, ColumnsPerGroup)
{
    load("four\nR1 1 0 1k\nR2 1 0 1k\nR3 1 0 1k\nR4 1 0 1k\nV1 1 0 1\n.end\n");
    session.command("set width = " + std::to_string(GetParam().width));
    std::vector<size_t> groups;
    for (const std::string& line : lines_of(run("show r : resistance"))) {
        if (line.rfind("     device", 0) == 0)
            groups.push_back((line.size() - 11) / 22);
    }
    EXPECT_EQ(groups, GetParam().groups) << "width " << GetParam().width << "\n" << session.out;
}

// n = (width - 11) / 22, at least 1.
INSTANTIATE_TEST_SUITE_P(Widths, ShowWidth,
                         ::testing::Values(WidthCase { 80, { 3, 1 } },  // 69 / 22 = 3
                                           WidthCase { 55, { 2, 2 } },  // 44 / 22 = 2
                                           WidthCase { 33, { 1, 1, 1, 1 } },
                                           WidthCase { 30, { 1, 1, 1, 1 } },  // 19 / 22 = 0: one all the same
                                           WidthCase { 5, { 1, 1, 1, 1 } }));

TEST_F(Show, VectorValuesTakeOneRowEach)
{
    load("pulse\nV1 1 0 pulse(0 2 0 1n 1n 10m 20m)\nR1 1 0 1k\n.end\n");
    std::vector<std::string> lines = lines_of(run("show v1 : pulse"));
    // The heading, the device row, seven value rows and the empty line.
    ASSERT_EQ(lines.size(), 2u + 7u + 1u) << session.out;
    EXPECT_EQ(lines[2].substr(0, 11), "      pulse");
    EXPECT_EQ(lines[9], "");
    std::vector<double> values;
    for (size_t i = 2; i < 9; i++) {
        if (i > 2) {
            EXPECT_EQ(lines[i].substr(0, 11), std::string(11, ' '));
        }
        values.push_back(std::strtod(lines[i].c_str() + 11, nullptr));
    }
    EXPECT_EQ(values, (std::vector<double> { 0, 2, 0, 1e-9, 1e-9, 0.01, 0.02 }));
    // An empty vector (no waveform on a DC source) takes no row: a dash
    // stands for it.
    load(dividerDeck);
    EXPECT_NE(run("show v1 : pulse").find("\n      pulse         -\n"), std::string::npos) << session.out;
}

TEST_F(Show, ComplexValuesTakeTwoRowsAndFailedAsksTheirCode)
{
    run("op");
    EXPECT_NE(run("show r1 : sens_cplx")
                  .find("\n  sens_cplx                     0\n                                0\n"),
              std::string::npos)
        << session.out;
    // While an AC analysis runs, a resistor's current cannot be asked.
    current_circ->ci_circuit->currentAnalysis |= 0x4;
    EXPECT_NE(run("show r1 : i").find("\n          i <<NAN, error = 111>>\n"), std::string::npos) << session.out;
    current_circ->ci_circuit->currentAnalysis &= ~0x4;
}

TEST_F(Show, BlockLayoutWithAltshow)
{
    run("set altshow");
    EXPECT_EQ(run("show r1 : resistance dtemp"),
              "r1:\n    model              = R\n    resistance         = 1000\n    dtemp              = 0\n\n");
    // Models keep the column layout.
    EXPECT_EQ(run("showmod r1 : rsh").rfind(" Resistor models (Simple linear resistor)\n", 0), 0u) << session.out;
}

TEST_F(Show, ListingLayout)
{
    EXPECT_EQ(run("show -v R1 : resistance"), "r1:\n\tresistance = 1000\n");
    EXPECT_EQ(run("show -v r* : resistance"), "r1:\n\tresistance = 1000\nr2:\n\tresistance = 1000\n");
    // Without parameter names every parameter, named by its description.
    std::string out = run("show -v r2");
    EXPECT_EQ(out.rfind("r2:\n\tResistance = 1000\n", 0), 0u) << out;
}

TEST(ShowAlone, NoCircuit)
{
    DeckSession session;
    session.command("show");
    EXPECT_EQ(session.err, "Error: no circuit loaded\n");
    session.command("showmod all");
    EXPECT_EQ(session.err, "Error: no circuit loaded\n");
}

// A width too narrow for one column once made the listing loop for ever.
TEST(ShowProgram, ANarrowWidthStillEnds)
{
    TempDir dir;
    std::string work = dir.sub("work");
    dir.write("work/d.cir", dividerDeck);
    ProgramResult r = run_program(ZARNELL_C_PATH, { "-p", "-n", "d.cir" }, "set width = 30\nshow all\n",
                                  { { "HOME", dir.sub("home") } }, work, 5);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("     device                    r1\n"), std::string::npos) << r.out;
}

} // namespace
