// Decks of the DC sweep, AC and transfer-function analyses and of the
// controlled sources, run as a batch job: the values the report prints
// (the .print tables, the operating-point table, the transfer-function
// report) against the circuits worked by hand, and the failures that end
// the run with status 1.
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string program = ZARNELL_C_PATH;

class AnalysesBatch : public ::testing::Test {
protected:
    TempDir dir;
    std::string home = dir.sub("home");
    std::string work = dir.sub("work");
    EnvList env = { { "HOME", home } };

    ProgramResult runDeck(const std::string& text)
    {
        dir.write("work/deck.cir", text);
        return run_program(program, { "-b", "deck.cir" }, "", env, work);
    }
};

// The rows of the .print tables: every line that begins with an index and
// a tab, split at the tabs into numbers (the index first).
std::vector<std::vector<double>> tableRows(const std::string& out)
{
    std::vector<std::vector<double>> rows;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0 ||
            !std::all_of(line.begin(), line.begin() + static_cast<long>(tab), [](unsigned char c) { return std::isdigit(c); }))
            continue;
        std::vector<double> row;
        std::istringstream fields(line);
        std::string field;
        while (std::getline(fields, field, '\t')) {
            if (!field.empty())
                row.push_back(std::strtod(field.c_str(), nullptr));
        }
        rows.push_back(row);
    }
    return rows;
}

// The value printed in the line form "name = value", the name compared
// ignoring case; NaN when no such line.
double lineValue(const std::string& out, const std::string& name)
{
    std::string lower = out;
    std::string key = name + " = ";
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    size_t at = lower.find(key);
    if (at == std::string::npos)
        return NAN;
    return std::strtod(out.c_str() + at + key.size(), nullptr);
}

// The value of a row of the operating-point tables ("\tV(2)   ...   value").
double opValue(const std::string& out, const std::string& name)
{
    std::string key = "\t" + name + " ";
    size_t at = out.find(key);
    if (at == std::string::npos)
        return NAN;
    return std::strtod(out.c_str() + at + key.size(), nullptr);
}

} // namespace

TEST_F(AnalysesBatch, TwoLevelDcSweepPrintsNinePoints)
{
    ProgramResult r = runDeck("two sources\nV1 1 0 5\nR1 1 0 1k\nV2 2 0 7\nR2 2 0 1k\n"
                              ".dc v1 0 1 0.5 v2 0 2 1\n.print dc v(1) v(2)\n.end\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("v-sweep"), std::string::npos) << r.out;
    std::vector<std::vector<double>> rows = tableRows(r.out);
    ASSERT_EQ(rows.size(), 9u) << r.out;
    const double inner[] = { 0, 0.5, 1 };
    for (size_t i = 0; i < 9; i++) {
        ASSERT_GE(rows[i].size(), 4u) << r.out;
        EXPECT_DOUBLE_EQ(rows[i][1], inner[i % 3]) << "sweep " << i;
        EXPECT_DOUBLE_EQ(rows[i][2], inner[i % 3]) << "v(1) " << i;
        EXPECT_DOUBLE_EQ(rows[i][3], static_cast<double>(i / 3)) << "v(2) " << i;
    }
}

TEST_F(AnalysesBatch, TemperatureSweepHasThreePoints)
{
    ProgramResult r = runDeck("temp\nV1 1 0 1\nR1 1 2 1k\nR2 2 0 1k\n.dc temp 0 50 25\n.print dc v(2)\n.end\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("temp-sweep"), std::string::npos) << r.out;
    std::vector<std::vector<double>> rows = tableRows(r.out);
    ASSERT_EQ(rows.size(), 3u) << r.out;
    for (size_t i = 0; i < 3; i++) {
        EXPECT_DOUBLE_EQ(rows[i][1], 25.0 * static_cast<double>(i));
        EXPECT_NEAR(rows[i][2], 0.5, 1e-6);
    }
}

TEST_F(AnalysesBatch, RcLowPassAtItsCornerAndAbove)
{
    const std::string rc = "rc\nV1 1 0 ac 1\nR1 1 2 1k\nC1 2 0 1u\n";
    struct Case {
        const char* card;
        double magnitude;
        double phase;
    };
    // |H| = 1/sqrt(1 + (wRC)^2), phase -atan(wRC); at f = 1/(2 pi RC) the
    // corner, at 1 kHz wRC = 2 pi.
    for (const Case& c : { Case { ".ac lin 1 159.154943 159.154943", std::sqrt(0.5), -M_PI / 4 },
                           Case { ".ac lin 1 1k 1k", 1 / std::sqrt(1 + 4 * M_PI * M_PI), -std::atan(2 * M_PI) } }) {
        ProgramResult r = runDeck(rc + c.card + "\n.print ac vm(2,0) ph(v(2))\n.end\n");
        EXPECT_EQ(r.status, 0) << c.card << r.out << r.err;
        std::vector<std::vector<double>> rows = tableRows(r.out);
        ASSERT_EQ(rows.size(), 1u) << c.card << r.out;
        ASSERT_GE(rows[0].size(), 4u) << r.out;
        EXPECT_NEAR(rows[0][2], c.magnitude, 1e-6 * c.magnitude) << c.card;
        EXPECT_NEAR(rows[0][3], c.phase, 1e-5) << c.card;
    }
}

TEST_F(AnalysesBatch, AcSweepPointCounts)
{
    const std::string rc = "rc\nV1 1 0 ac 1\nR1 1 2 1k\nC1 2 0 1u\n";
    ProgramResult decade = runDeck(rc + ".ac dec 10 1 1k\n.print ac mag(v(2))\n.end\n");
    EXPECT_EQ(decade.status, 0) << decade.err;
    EXPECT_EQ(tableRows(decade.out).size(), 31u) << decade.out;

    ProgramResult linear = runDeck(rc + ".ac lin 2 1 10\n.print ac mag(v(2))\n.end\n");
    EXPECT_EQ(linear.status, 0) << linear.err;
    std::vector<std::vector<double>> rows = tableRows(linear.out);
    ASSERT_EQ(rows.size(), 2u) << linear.out;
    EXPECT_DOUBLE_EQ(rows[0][1], 1.0);
    EXPECT_DOUBLE_EQ(rows[1][1], 10.0);
}

TEST_F(AnalysesBatch, TransferFunctionReport)
{
    // Divider 1k over 3k: gain 3/4, input 4k, output 1k || 3k = 750.
    ProgramResult r = runDeck("tf\nV1 1 0 1\nR1 1 2 1k\nR2 2 0 3k\n.tf v(2) v1\n.end\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Transfer function information:\n"), std::string::npos) << r.out;
    EXPECT_NEAR(lineValue(r.out, "transfer_function"), 0.75, 1e-9) << r.out;
    EXPECT_NEAR(lineValue(r.out, "v1#input_impedance"), 4000, 1e-6) << r.out;
    EXPECT_NEAR(lineValue(r.out, "output_impedance_at_v(2)"), 750, 1e-6) << r.out;

    // The current through a 0 V meter in series with R2: 1/4k per volt;
    // seen from the meter's branch the output resistance is 1k + 3k.
    ProgramResult current = runDeck("tf\nV1 1 0 1\nR1 1 2 1k\nVm 2 3 0\nR2 3 0 3k\n.tf i(vm) v1\n.end\n");
    EXPECT_EQ(current.status, 0) << current.out << current.err;
    EXPECT_NEAR(lineValue(current.out, "transfer_function"), 2.5e-4, 1e-12) << current.out;
    EXPECT_NEAR(lineValue(current.out, "v1#input_impedance"), 4000, 1e-6) << current.out;
    EXPECT_NEAR(lineValue(current.out, "vm#output_impedance"), 4000, 1e-6) << current.out;
}

TEST_F(AnalysesBatch, ControlledSourcesDeclaredBeforeTheirControl)
{
    // E doubles v(1) = 1; G drives 1 mA into 1k; F mirrors twice the 1 mA
    // of VS into 1k; H turns that 1 mA into 0.5 V.
    ProgramResult r = runDeck("controlled\nV1 1 0 1\nE1 2 0 1 0 2\nR2 2 0 1k\nG1 0 3 1 0 1m\nR3 3 0 1k\n"
                              "F1 0 4 vs 2\nR4 4 0 1k\nH1 5 0 vs 500\nR5 5 0 1k\nVS 1 6 0\nR6 6 0 1k\n.op\n.end\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NEAR(opValue(r.out, "V(2)"), 2, 1e-9) << r.out;
    EXPECT_NEAR(opValue(r.out, "V(3)"), 1, 1e-9) << r.out;
    EXPECT_NEAR(opValue(r.out, "V(4)"), 2, 1e-9) << r.out;
    EXPECT_NEAR(opValue(r.out, "V(5)"), 0.5, 1e-9) << r.out;
    EXPECT_NEAR(opValue(r.out, "vs#branch"), 1e-3, 1e-12) << r.out;
}

TEST_F(AnalysesBatch, FailuresEndTheRunWithStatusOne)
{
    struct Case {
        const char* deck;
        const char* text;
    };
    for (const Case& c :
         { Case { "dc\nV1 1 0 5\nR1 1 0 1k\n.dc vx 0 1 0.1\n.print dc v(1)\n.end\n",
                  "DCtrCurv: source / resistor vx not in circuit" },
           Case { "dc\nV1 1 0 5\nR1 1 0 1k\n.dc v1 0 1 0\n.print dc v(1)\n.end\n", "does not lead from start to stop" },
           Case { "dc\nV1 1 0 5\nR1 1 0 1k\n.dc v1 0 1 -0.1\n.print dc v(1)\n.end\n",
                  "does not lead from start to stop" },
           Case { "tf\nV1 1 0 1\nR1 1 2 1k\nR2 2 0 3k\n.tf v(2) vx\n.end\n",
                  "Transfer function source vx not in circuit" },
           Case { "f\nV1 1 0 1\nR1 1 0 1k\nF2 0 7 vx 1\nR7 7 0 1k\n.op\n.end\n", "unknown controlling source vx" } }) {
        ProgramResult r = runDeck(c.deck);
        EXPECT_EQ(r.status, 1) << c.deck;
        EXPECT_NE((r.out + r.err).find(c.text), std::string::npos) << c.deck << r.out << r.err;
    }
}

TEST_F(AnalysesBatch, OneDcPointWhenStartIsStop)
{
    ProgramResult r = runDeck("dc\nV1 1 0 5\nR1 1 0 1k\n.dc v1 1 1 0\n.print dc v(1)\n.end\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    std::vector<std::vector<double>> rows = tableRows(r.out);
    ASSERT_EQ(rows.size(), 1u) << r.out;
    EXPECT_DOUBLE_EQ(rows[0][2], 1.0);
}

TEST_F(AnalysesBatch, SwitchAlongATriangleControl)
{
    // Closes above vt + vh = 1.5 V, opens below vt - vh = 0.5 V: open, the
    // 1 V source divides 1 Meg against 1k; closed, 1 ohm against 1k.
    ProgramResult r = runDeck("switch\nV1 1 0 pwl(0 0 1m 2 2m 0)\nV2 3 0 1\nR1 3 2 1k\nS1 2 0 1 0 sm\n"
                              ".model sm sw vt=1 vh=0.5 ron=1 roff=1meg\n.tran 1u 2m\n.print tran v(1) v(2)\n.end\n");
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::vector<double>> rows = tableRows(r.out);
    ASSERT_GT(rows.size(), 100u) << r.out;
    auto at = [&](double time) -> double {
        for (const std::vector<double>& row : rows) {
            if (row.size() >= 4 && std::fabs(row[1] - time) < 2e-6)
                return row[3];
        }
        return NAN;
    };
    const double open = 1e6 / (1e3 + 1e6);
    const double closed = 1.0 / (1e3 + 1.0);
    EXPECT_NEAR(at(0.5e-3), open, 1e-6);    // rising, control 1.0
    EXPECT_NEAR(at(0.8e-3), closed, 1e-6);  // rising, control 1.6
    EXPECT_NEAR(at(1.5e-3), closed, 1e-6);  // falling, control 1.0
    EXPECT_NEAR(at(1.8e-3), open, 1e-6);    // falling, control 0.4
}

TEST_F(AnalysesBatch, SwitchStateInAnAcRun)
{
    // The switch passes the small signal of V2 into the 1k load: inside the
    // band (control 1 V) it stays open, 1k against 1 Meg; at 2 V closed.
    struct Case {
        const char* control;
        double gain;
    };
    for (const Case& c : { Case { "1", 1e3 / (1e6 + 1e3) }, Case { "2", 1e3 / (1e3 + 1.0) } }) {
        ProgramResult r = runDeck(std::string("switch ac\nV1 1 0 ") + c.control +
                                  "\nV2 3 0 dc 0 ac 1\nS1 3 2 1 0 sm\nR2 2 0 1k\n"
                                  ".model sm sw vt=1 vh=0.5 ron=1 roff=1meg\n.ac lin 1 1k 1k\n.print ac mag(v(2))\n.end\n");
        EXPECT_EQ(r.status, 0) << r.err;
        std::vector<std::vector<double>> rows = tableRows(r.out);
        ASSERT_EQ(rows.size(), 1u) << r.out;
        EXPECT_NEAR(rows[0][2], c.gain, 1e-6 * c.gain) << "control " << c.control;
    }
}
