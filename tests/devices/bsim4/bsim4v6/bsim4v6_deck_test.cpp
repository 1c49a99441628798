// BSIM4v6 through the batch program: the element card making an instance
// of the kind, the parameter check with its report "bsim4v6.out" in the
// working directory and its texts on standard output, the fatal finding
// that stops the run, a report that cannot be written, and the
// thread-count line.
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Bsim4v6Run {
    ProgramResult result;
    std::string report; // bsim4v6.out, empty when none was written
};

// openableReport false: a directory stands where the report would be, so
// that opening it for writing fails (as in a working directory without
// write access, also for a user who may write anywhere).
Bsim4v6Run bsim4v6Run(const std::string& deck, bool openableReport = true)
{
    TempDir dir;
    const std::string path = dir.write("deck.cir", deck);
    const std::string work = dir.sub("work");
    if (!openableReport)
        dir.sub("work/bsim4v6.out");
    Bsim4v6Run run;
    run.result = run_program(ZARNELL_C_PATH, { "-b", path }, "", {}, work);
    if (openableReport)
        run.report = dir.read("work/bsim4v6.out");
    return run;
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

std::string deck(const std::string& model, const std::string& instance, const std::string& control = "")
{
    return "bsim4v6\nvd d 0 1\nvg g 0 1\nm1 d g 0 0 nch l=1u w=10u " + instance + "\n.model nch nmos level=54 " + model
        + "\n" + control + ".end\n";
}

const char* const header = "BSIM4v6: Velstrand Short Channel IGFET Model-4\n\n"
                           "++++++++++ BSIM4v6 PARAMETER CHECKING BELOW ++++++++++\n";

// toxe 0 (and toxp, toxm that follow it) and m 0.5 are fatal: every
// finding in the report and on standard output, the pass's text on the
// standard error stream, no analysis, exit status 1. The version the
// card gives, 4.6.4, is not the one accepted.
TEST(Bsim4v6Deck, FatalFindingsStopTheRun)
{
    const Bsim4v6Run run = bsim4v6Run(deck("version=4.6.4 toxe=0", "m=0.5", ".op\n"));
    const ProgramResult& r = run.result;
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_FALSE(contains(r.out + r.err, "not supported"));
    EXPECT_TRUE(contains(r.err, "Fatal error(s) detected during BSIM4.6.4 parameter checking for m1 in model nch"))
        << r.err;
    const std::string findings = "Fatal: Toxe = 0 is not positive.\nFatal: Toxp = 0 is not positive.\n"
                                 "Fatal: Toxm = 0 is not positive.\n"
                                 "Fatal: Number of multiplier = 0.5 is smaller than one.\n";
    EXPECT_EQ(run.report.rfind(std::string(header)
                      + "Warning: This model is BSIM4.6.5; you specified a wrong version number.\n" + "Model = nch\n"
                      + findings,
                  0),
        0u)
        << run.report;
    EXPECT_TRUE(contains(r.out, "Warning: This model is BSIM4.6.5; you specified a wrong version number.\n" + findings))
        << r.out;
    EXPECT_FALSE(contains(r.out, "Model = nch"));
    // No analysis ran: no node table.
    EXPECT_FALSE(contains(r.out, "Voltage")) << r.out;
}

// 4.6.5 is the one version without the warning; paramchk 1 (the default)
// adds the warnings of the second list, here the gate conductance's and
// the ngcon reset of the first; no fatal finding lets the run go on.
TEST(Bsim4v6Deck, ReportOfAPassingInstance)
{
    const Bsim4v6Run run = bsim4v6Run(deck("version=4.6.5 rshg=0", "rgatemod=1 ngcon=3", ".op\n"));
    EXPECT_EQ(run.report,
        std::string(header) + "Model = nch\n" + "Warning: Ngcon must be equal to one or two; reset to 1.0.\n")
        << run.report;
    EXPECT_TRUE(contains(run.result.out, "Warning: rshg should be positive for rgateMod = 1.\n")) << run.result.out;
    EXPECT_FALSE(contains(run.result.err, "parameter checking for")) << run.result.err;
}

// The report of every call replaces the last: after two instances the
// file holds the second one's, however long the first was (the instance
// list runs from the last card up, so m2 is checked before m1).
TEST(Bsim4v6Deck, ReportOfTheLastInstanceOnly)
{
    const Bsim4v6Run run = bsim4v6Run("two\nvd d 0 1\nm1 d d 0 0 nch l=1u w=10u\n"
                                      "m2 d d 0 0 nch l=1u w=10u ngcon=3 rgatemod=2 trnqsmod=1\n"
                                      ".model nch nmos level=54 version=4.6.5\n.op\n.end\n");
    EXPECT_TRUE(contains(run.result.out, "Warning: Ngcon must be equal to one or two; reset to 1.0.\n"))
        << run.result.out;
    EXPECT_EQ(run.report, std::string(header) + "Model = nch\n") << run.report;
}

// A report that cannot be written: the check is skipped with its warning
// on the standard error stream (so toxe 0 is not even found) and the run
// goes on.
TEST(Bsim4v6Deck, UnwritableReportSkipsTheCheck)
{
    const Bsim4v6Run run = bsim4v6Run(deck("version=4.6.5 toxe=0", "", ".op\n"), false);
    EXPECT_TRUE(contains(run.result.err, "Warning: Can't open log file. Parameter checking skipped.\n"))
        << run.result.err;
    EXPECT_FALSE(contains(run.result.out, "Fatal: Toxe")) << run.result.out;
    EXPECT_FALSE(contains(run.result.err, "parameter checking for")) << run.result.err;
}

// "num_threads" is read at every setup: set to 1 before the analysis, the
// singular line.
TEST(Bsim4v6Deck, ThreadCountLine)
{
    const Bsim4v6Run run = bsim4v6Run(deck("version=4.6.5", "", ".control\nset num_threads=1\nop\n.endc\n"));
    EXPECT_TRUE(contains(run.result.out, "OpenMP: 1 thread is requested in BSIM4v6\n")) << run.result.out;
    EXPECT_FALSE(contains(run.result.out, "threads are requested")) << run.result.out;
}

} // namespace
