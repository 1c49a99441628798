// The sample decks, run as the README runs them (zarnell_c -b): each ends
// with status 0 and prints what its title says, checked against the
// circuit worked by hand.
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string program = ZARNELL_C_PATH;
const std::string examples = ZN_EXAMPLES;

class Examples : public ::testing::Test {
protected:
    TempDir dir;
    std::string home = dir.sub("home");
    EnvList env = { { "HOME", home } };

    ProgramResult run(const std::string& deck)
    {
        return run_program(program, { "-b", examples + "/" + deck }, "", env, dir.path());
    }
};

TEST_F(Examples, DividerGivesAQuarterOfTheSource)
{
    ProgramResult r = run("divider.cir");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::vector<double>> rows = print_table_rows(r.out);
    ASSERT_EQ(rows.size(), 6u) << r.out;
    for (const std::vector<double>& row : rows) {
        ASSERT_EQ(row.size(), 3u);
        EXPECT_DOUBLE_EQ(row[2], row[0] / 4);
    }
}

TEST_F(Examples, RcStepFollowsTheExponential)
{
    ProgramResult r = run("rc_step.cir");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::vector<double>> rows = print_table_rows(r.out);
    ASSERT_GT(rows.size(), 50u) << r.out;
    for (const std::vector<double>& row : rows)
        EXPECT_NEAR(row[1], 1 - std::exp(-row[0] / 1e-3), 2e-3) << "t = " << row[0];
    EXPECT_NEAR(rows.back()[0], 5e-3, 1e-12);
}

TEST_F(Examples, LowPassCornerAtOneKilohertz)
{
    ProgramResult r = run("rc_lowpass.cir");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::vector<double>> rows = print_table_rows(r.out);
    ASSERT_EQ(rows.size(), 21u) << r.out;
    const double rc = 1e3 * 159.155e-9;
    for (const std::vector<double>& row : rows) {
        double wrc = 2 * M_PI * row[0] * rc;
        EXPECT_NEAR(row[1], 1 / std::sqrt(1 + wrc * wrc), 1e-6) << "f = " << row[0];
        EXPECT_NEAR(row[2], -std::atan(wrc), 1e-5) << "f = " << row[0];  // negatives print 6 digits
    }
    EXPECT_NEAR(rows[10][0], 1e3, 1e-9);
    EXPECT_NEAR(rows[10][1], std::sqrt(0.5), 1e-5);
}

// The diode law: the current through the resistor, (v1 - v(2)) / 1k, is
// is (exp(v(2) / vt) - 1) with vt = kT/q at 27 C.
TEST_F(Examples, DiodeOnTheExponentialLaw)
{
    ProgramResult r = run("diode.cir");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::vector<double>> rows = print_table_rows(r.out);
    ASSERT_EQ(rows.size(), 6u) << r.out;
    const double vt = 1.380649e-23 * 300.15 / 1.602176634e-19;
    for (const std::vector<double>& row : rows) {
        double current = (row[0] - row[1]) / 1e3;
        EXPECT_NEAR(current, -row[2], 1e-12 + 1e-5 * current);  // 6 printed digits
        EXPECT_NEAR(current, 1e-14 * std::expm1(row[1] / vt), 1e-12 + 1e-3 * current) << "v1 = " << row[0];
    }
    EXPECT_NEAR(rows.back()[1], 0.693, 2e-3);
}

// Every deck of examples/ runs in batch mode with status 0 and says nothing
// on the standard error, but blank lines and progress lines (which end
// plots) and the lines the deck itself names in comments of the form
// "* stderr: <line>".
std::vector<std::string> documented_lines(const std::string& deck)
{
    std::vector<std::string> lines;
    std::ifstream in(deck);
    std::string line;
    const std::string mark = "* stderr: ";
    while (std::getline(in, line)) {
        if (line.rfind(mark, 0) == 0)
            lines.push_back(line.substr(mark.size()));
    }
    return lines;
}

TEST_F(Examples, EveryDeckRunsCleanly)
{
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(examples)) {
        if (entry.path().extension() != ".cir")
            continue;
        count++;
        ProgramResult r = run_program(program, { "-b", entry.path().string() }, "", env, dir.path());
        EXPECT_EQ(r.status, 0) << entry.path() << "\n" << r.err;
        EXPECT_EQ(error_message_lines(r.err), documented_lines(entry.path().string())) << entry.path();
    }
    EXPECT_GE(count, 4);
}

} // namespace
