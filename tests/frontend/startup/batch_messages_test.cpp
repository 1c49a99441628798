// What a batch run says around decks that run cleanly and around failures
// of their control blocks, libraries and output lines: for each fixture deck
// (tests/decks/frontend/batch) its exit status and every line of its
// standard error. Blank lines and the progress lines (" Reference value :
// ...", ended by a carriage return) are left aside: they end plots and say
// nothing. A clean deck writes nothing else; a failure anywhere (a card, a
// command of the control block, a file, a library) ends the run with 1,
// with or without quit.
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const std::string program = ZARNELL_C_PATH;
const std::string decks = std::string(ZN_TEST_DECKS) + "/frontend/batch/";
const std::string cmtest = ZN_CMTEST_DIR;

std::string deck_text(const std::string& name)
{
    std::ifstream in(decks + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A working directory with a fresh HOME; the deck is copied in as deck.cir.
struct BatchRun {
    TempDir dir;
    std::string home = dir.sub("home");
    std::string work = dir.sub("work");

    void copy_library(const char* name, const std::string& as) const
    {
        std::filesystem::path target = std::filesystem::path(work) / as;
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::copy_file(cmtest + "/" + name, target, std::filesystem::copy_options::overwrite_existing);
    }
    void init_file(const std::string& text) const { dir.write("work/.spiceinit", text); }
    ProgramResult run(const std::string& deck) const
    {
        dir.write("work/deck.cir", deck_text(deck));
        return run_program(program, { "-b", "deck.cir" }, "", { { "HOME", home } }, work);
    }
};

// What a row's run needs beside its deck.
using Prepare = void (*)(const BatchRun&);

void digital_library(const BatchRun& b)
{
    b.copy_library("cmtest_digital.cm", "cmtest_digital.cm");
    b.init_file("* the test library\ncodemodel ./cmtest_digital.cm\n");
}

void missing_library(const BatchRun& b)
{
    b.init_file("* a library that is not there\ncodemodel nosuch.cm\n");
}

// A path with blanks, in double quotes.
void quoted_library(const BatchRun& b)
{
    b.copy_library("cmtest_analog.cm", "dir with space/My Lib.cm");
    b.init_file("* a quoted path\ncodemodel \"./dir with space/My Lib.cm\"\n");
}

// Paths with capitals, in the initialisation file and in the command file
// it sources.
void capital_paths(const BatchRun& b)
{
    b.copy_library("cmtest_analog.cm", "Lib/My.cm");
    b.dir.write("work/Conf/spice.rc", "* sourced\ncodemodel Lib/My.cm\n");
    b.init_file("* capitals\nsource Conf/spice.rc\n");
}

// A loadable library planted in the working directory under the shipped
// library's name: the program must load its own.
void planted_rewrite(const BatchRun& b)
{
    b.copy_library("cmtest_analog.cm", "rewrite.cm");
}

// The check reports are links to a file of the user's.
void linked_reports(const BatchRun& b)
{
    b.dir.write("work/precious.txt", "precious\n");
    for (const char* report : { "b3v3check.log", "bsim4.out" })
        std::filesystem::create_symlink("precious.txt", b.work + "/" + report);
}

struct MessageCase {
    const char* what;
    const char* deck;
    int status;
    std::vector<std::string> err;
    Prepare prepare = nullptr;
};

void PrintTo(const MessageCase& c, std::ostream* out)
{
    *out << c.what;
}

class BatchMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(BatchMessages, StatusAndEveryErrorLine)
{
    const MessageCase& c = GetParam();
    BatchRun b;
    if (c.prepare)
        c.prepare(b);
    ProgramResult r = b.run(c.deck);
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.out << "\n" << r.err;
    EXPECT_EQ(error_message_lines(r.err), c.err) << c.what << "\n" << r.err;
}

const std::vector<std::string> distortionWarnings = {
    // In the order of the kinds' type numbers.
    "Warning: BSIM2 devices add no distortion terms",   "Warning: BSIM3 devices add no distortion terms",
    "Warning: BSIM3v0 devices add no distortion terms", "Warning: BSIM3v1 devices add no distortion terms",
    "Warning: BSIM3v32 devices add no distortion terms", "Warning: BSIM4 devices add no distortion terms",
    "Warning: BSIM4v4 devices add no distortion terms", "Warning: BSIM4v5 devices add no distortion terms",
    "Warning: BSIM4v6 devices add no distortion terms", "Warning: HFET1 devices add no distortion terms",
    "Warning: HFET2 devices add no distortion terms",   "Warning: JFET2 devices add no distortion terms",
    "Warning: MESA devices add no distortion terms",    "Warning: VBIC devices add no distortion terms",
};

INSTANTIATE_TEST_SUITE_P(
    Decks, BatchMessages,
    ::testing::Values(
        // Clean runs say nothing.
        MessageCase { "a control block that runs and prints", "control_op.cir", 0, {} },
        MessageCase { "a control block that runs, prints and quits", "control_op_quit.cir", 0, {} },
        MessageCase { "a control block that runs the deck of a .print line", "control_run_print.cir", 0, {} },
        MessageCase { "a BSIM3 3.0 card with its version", "bsim3v0_version.cir", 0, {} },
        MessageCase { "the integrated noise on a .print line", "noise_totals.cir", 0, {} },
        MessageCase { "noise spectra and totals on lines of their own", "noise_both_plots.cir", 0, {} },
        MessageCase { "HFETs on nmf and pmf cards", "hfet_mf_cards.cir", 0, {} },
        MessageCase { "a code-model library by a quoted path", "gain_stage.cir", 0, {}, quoted_library },
        MessageCase { "code-model and command-file paths with capitals", "gain_stage.cir", 0, {}, capital_paths },
        MessageCase { "a planted library of the shipped one's name", "poly_source.cir", 0, {}, planted_rewrite },
        MessageCase { "wrdata to made-up names", "temp_names.cir", 0, {} },
        // Warnings and notes tell what a clean run left out; the status stays 0.
        MessageCase { "noise over kinds without noise sources", "noise_gaasfets.cir", 0,
                      { "Warning: HFET1 devices add no noise sources", "Warning: HFET2 devices add no noise sources",
                        "Warning: MESA devices add no noise sources" } },
        MessageCase { "distortion over kinds without distortion terms", "disto_kinds.cir", 0, distortionWarnings },
        MessageCase { "measurements of an analysis that is not the last", "meas_two_analyses.cir", 0,
                      { "Note: measurement g1k skipped: it is not of the last analysis" } },
        MessageCase { "check reports that are links", "check_reports.cir", 0,
                      { "Warning: Can't open log file. Parameter checking skipped.",
                        "Warning: Can't open log file. Parameter checking skipped." },
                      linked_reports },
        // Failures: the run goes on as far as it can and ends with 1.
        MessageCase { "a library file that is not there", "lib_missing.cir", 1,
                      { "nosuch.lib: No such file or directory" } },
        MessageCase { "a print of a vector the plot lacks", "control_print_unknown.cir", 1,
                      { "Error: no such vector v(nosuch)" } },
        MessageCase { "a command that does not exist", "control_unknown_command.cir", 1,
                      { "frobnicate: no such command available in zarnell" } },
        MessageCase { "an operating point that fails", "control_op_fails.cir", 1,
                      { "Warning: singular matrix:  check nodes v1#branch and v1#branch",
                        "Supplies reduced to   0.0000% Warning: singular matrix:  check nodes v1#branch and v1#branch",
                        "Trying gmin =   1.0000E-02 Warning: singular matrix:  check nodes v1#branch and v1#branch",
                        "Warning: gmin step failed", "Warning: source stepping failed",
                        "doAnalyses: iteration limit reached", "op simulation(s) aborted" } },
        MessageCase { "a sensitivity analysis that fails", "control_sens_fails.cir", 1,
                      { "Warning: Sensitivity output source r1 not in circuit", "doAnalyses: not found",
                        "sens simulation(s) aborted" } },
        MessageCase { "files that cannot be written", "control_write_fails.cir", 1,
                      { "nodir/x.raw: No such file or directory", "nodir/x.ps: No such file or directory",
                        "Can't open viewport for graphics.", "nodir/w: No such file or directory",
                        "/dev/full: No space left on device", "/dev/full: No space left on device" } },
        MessageCase { "a .plot line of an unknown vector", "plot_unknown.cir", 1,
                      { "Warning: can't parse 'nosuch': ignored",
                        "Error: no node or branch named nosuch for D.C. Transfer curve analysis",
                        "Error: no such vector v(nosuch)" } },
        MessageCase { "a .print line of a name that is only a constant", "print_constant_name.cir", 1,
                      { "Warning: can't parse 'i': ignored",
                        "Error: no node or branch named i for D.C. Transfer curve analysis" } },
        MessageCase { "an event output without delay", "event_zero_delay.cir", 1, {}, digital_library },
        MessageCase { "an event-driven operating point that does not settle", "event_ring_control.cir", 1,
                      { "Warning: Too many iteration passes in event-driven circuits",
                        "doAnalyses: iteration limit reached", "op simulation(s) aborted" },
                      digital_library },
        MessageCase { "a library that does not load in a control block", "control_codemodel_missing.cir", 1,
                      { "Error: Library nosuch.cm couldn't be loaded!" } },
        MessageCase { "a library that does not load in .spiceinit", "divider_op.cir", 1,
                      { "Error: Library nosuch.cm couldn't be loaded!" }, missing_library }),
    [](const ::testing::TestParamInfo<MessageCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// The columns of the first .print table row.
std::vector<double> first_row(const std::string& out)
{
    std::vector<std::vector<double>> rows = print_table_rows(out);
    return rows.empty() ? std::vector<double> {} : rows.front();
}

size_t count_of(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        count++;
    return count;
}

// A control block that runs the deck: the transient runs once, and the
// .print line prints its one table, v(2) = 1 - e^(-t/1ms).
TEST(BatchMessageRuns, AControlBlockRunIsTheDecksRun)
{
    BatchRun b;
    ProgramResult r = b.run("control_run_print.cir");
    EXPECT_EQ(count_of(r.out, "Initial Transient Solution"), 1u) << r.out;
    EXPECT_EQ(count_of(r.out, "Transient Analysis"), 1u) << r.out;
    std::vector<std::vector<double>> rows = print_table_rows(r.out);
    ASSERT_GT(rows.size(), 10u) << r.out;
    for (const std::vector<double>& row : rows)
        EXPECT_NEAR(row[1], 1 - std::exp(-row[0] / 1e-3), 2e-3) << "t = " << row[0];
}

// 4kTR of 500 ohms at 27 degrees (k = 1.3806226e-23, the simulator's) over
// 99 kHz, and that over the gain squared 0.25 at the input.
TEST(BatchMessageRuns, IntegratedNoiseIsPrinted)
{
    BatchRun b;
    ProgramResult r = b.run("noise_totals.cir");
    std::vector<double> row = first_row(r.out);
    ASSERT_EQ(row.size(), 2u) << r.out;
    const double output = 4 * 1.3806226e-23 * 300.15 * 500 * 99e3;
    EXPECT_NEAR(row[0], output, output * 1e-5);
    EXPECT_NEAR(row[1], output / 0.25, output * 4e-5);
}

// An nmf card of level 5 or 6 is the nhfet card, a pmf card the phfet one:
// the drains of each pair stand at the same voltage, and the P-channel
// pairs, driven from -1 V, below 0.
TEST(BatchMessageRuns, MesfetTypeWordsSelectTheHfetChannel)
{
    BatchRun b;
    ProgramResult r = b.run("hfet_mf_cards.cir");
    std::vector<double> v;
    for (const std::vector<double>& row : print_table_rows(r.out))
        v.insert(v.end(), row.begin(), row.end());
    ASSERT_EQ(v.size(), 8u) << r.out << r.err;
    for (int pair = 0; pair < 8; pair += 2)
        EXPECT_DOUBLE_EQ(v[pair], v[pair + 1]) << "pair " << pair / 2;
    EXPECT_GT(v[0], 0);
    EXPECT_LT(v[2], 0);
    EXPECT_GT(v[4], 0);
    EXPECT_LT(v[6], 0);
}

// Of a transient and an AC analysis the transient runs last, so its line
// is measured: v(2) crosses 0.5 V at RC ln 2.
TEST(BatchMessageRuns, TheLastAnalysisIsMeasured)
{
    BatchRun b;
    ProgramResult r = b.run("meas_two_analyses.cir");
    size_t at = r.out.find("t50                 =");
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_NEAR(std::strtod(r.out.c_str() + at + 21, nullptr), 1e-3 * std::log(2.0), 2e-6);
    EXPECT_EQ(r.out.find("g1k"), std::string::npos) << r.out;
}

// The code model loaded by a quoted path or a path with capitals runs:
// 3 times 2 V. The shipped POLY source, beside a planted library of its
// name: also 3 times 2 V.
TEST(BatchMessageRuns, LibrariesLoadedByTheirPathsRun)
{
    for (Prepare prepare : { quoted_library, capital_paths }) {
        BatchRun b;
        prepare(b);
        std::vector<double> row = first_row(b.run("gain_stage.cir").out);
        ASSERT_EQ(row.size(), 1u);
        EXPECT_DOUBLE_EQ(row[0], 6.0);
    }
    BatchRun b;
    planted_rewrite(b);
    std::vector<double> row = first_row(b.run("poly_source.cir").out);
    ASSERT_EQ(row.size(), 1u);
    EXPECT_DOUBLE_EQ(row[0], 6.0);
}

// The files a run left in the working directory whose names end so.
int files_ending(const std::string& directory, const std::string& ending)
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        std::string name = entry.path().filename().string();
        if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            count++;
    }
    return count;
}

// wrdata twice to "tmp" and "temp": each its own .data file. gnuplot to
// "temp": its data and command files (gnuplot itself, started on them,
// speaks on the standard error as it likes). Neither leaves the empty file
// that reserved the name.
TEST(BatchMessageRuns, MadeUpNamesLeaveOnlyTheOutputs)
{
    BatchRun wrdata;
    EXPECT_EQ(wrdata.run("temp_names.cir").status, 0);
    EXPECT_EQ(files_ending(wrdata.work, ".data"), 2);
    EXPECT_EQ(files_ending(wrdata.work, ".tmp"), 0);
    BatchRun gnuplot;
    gnuplot.run("gnuplot_temp.cir");
    EXPECT_EQ(files_ending(gnuplot.work, ".tmp.data"), 1);
    EXPECT_EQ(files_ending(gnuplot.work, ".tmp.plt"), 1);
    EXPECT_EQ(files_ending(gnuplot.work, ".tmp"), 0);
}

// The reports were not written through their links: the user's file is as
// it was, and the links are still links.
TEST(BatchMessageRuns, CheckReportsDoNotFollowLinks)
{
    BatchRun b;
    linked_reports(b);
    b.run("check_reports.cir");
    EXPECT_EQ(b.dir.read("work/precious.txt"), "precious\n");
    for (const char* report : { "b3v3check.log", "bsim4.out" })
        EXPECT_TRUE(std::filesystem::is_symlink(b.work + "/" + report)) << report;
}

} // namespace
