// BSIM4v4 through the batch program: the model card's version choosing the
// kind on a four-node M card (levels 54 and 14), "scale" on the sizes, the
// release defaults of a setup asked back, the parameter check's report,
// an unwritable report.
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

ProgramResult v4Run(const std::string& deck)
{
    TempDir dir;
    const std::string path = dir.write("deck.cir", deck);
    return run_program(ZARNELL_C_PATH, { "-b", path }, "", {}, dir.sub("work"));
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The number printed after "name = " on standard output.
double printed(const std::string& out, const std::string& name)
{
    const std::size_t at = out.find(name + " = ");
    if (at == std::string::npos)
        return NAN;
    return std::strtod(out.c_str() + at + name.size() + 3, nullptr);
}

std::string deckWith(const std::string& card, const std::string& instance, const std::string& control)
{
    return "v4\nvd d 0 0.1\nvg g 0 1.5\nm1 d g 0 0 nch " + instance + "\n.model nch " + card + "\n.control\n" +
        control + ".endc\n.end\n";
}

// Versions 4.0 to 4.4 reach BSIM4v4 from levels 54 and 14, whose setup
// gives the card the defaults of its release (rnoib 0.37 for 4.3, 0.5164
// for 4.4); the operating point runs.
TEST(Bsim4v4Deck, VersionChoosesTheKind)
{
    const std::pair<const char*, double> cards[] = { { "nmos level=54 version=4.4.0", 0.5164 },
        { "nmos level=14 version=4.3", 0.37 }, { "nmos level=54 version=4.2.1", 0.0 } };
    for (const auto& [card, rnoib] : cards) {
        const ProgramResult run = v4Run(deckWith(card, "w=10u l=1u", "op\nprint @nch[rnoib] @m1[w]\n"));
        EXPECT_TRUE(contains(run.out, "No. of Data Rows")) << card << run.out << run.err;
        EXPECT_FALSE(contains(run.out + run.err, "not implemented")) << card << run.out << run.err;
        EXPECT_NEAR(printed(run.out, "@nch[rnoib]"), rnoib, 1e-12) << card << run.out;
        EXPECT_NEAR(printed(run.out, "@m1[w]"), 1e-5, 1e-15) << run.out;
    }
}

// With scale 1e-6: l = 0.18 is 1.8e-7, ad = 2 is 2e-12; nrd stays 3.
TEST(Bsim4v4Deck, ScaleAppliesToSizes)
{
    const std::string deck = "v4\n.options scale=1e-6\nvd d 0 0.1\nvg g 0 1.5\n"
                             "m1 d g 0 0 nch w=10 l=0.18 ad=2 nrd=3\n.model nch nmos level=54 version=4.4.0\n"
                             ".control\nprint @m1[l] @m1[ad] @m1[nrd]\n.endc\n.end\n";
    const ProgramResult run = v4Run(deck);
    EXPECT_NEAR(printed(run.out, "@m1[l]"), 1.8e-7, 1e-19) << run.out << run.err;
    EXPECT_NEAR(printed(run.out, "@m1[ad]"), 2e-12, 1e-24) << run.out;
    EXPECT_NEAR(printed(run.out, "@m1[nrd]"), 3, 1e-12) << run.out;
}

// The check writes "bsim4v4.out" in the working directory and the same
// findings to standard output; a fatal one fails the temperature pass with
// the release's text and the run ends with 1.
TEST(Bsim4v4Deck, CheckReportAndFailure)
{
    TempDir dir;
    const std::string path = dir.write("deck.cir", deckWith("nmos level=54 version=4.4.0 toxe=0", "w=10u l=1u", "op\n"));
    const ProgramResult run = run_program(ZARNELL_C_PATH, { "-b", path }, "", {}, dir.sub("work"));
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(contains(run.out, "Fatal: Toxe = 0 is not positive.\n")) << run.out;
    EXPECT_TRUE(contains(run.out + run.err,
        "Fatal error(s) detected during BSIM4v4.4.0 parameter checking for m1 in model nch"))
        << run.out << run.err;
    EXPECT_TRUE(contains(dir.read("work/bsim4v4.out"), "Fatal: Toxe = 0 is not positive.\n"));
}

// A report that cannot be opened (a directory stands in its place): the
// check is skipped with its warning on standard error.
TEST(Bsim4v4Deck, UnwritableReportSkipsTheCheck)
{
    TempDir dir;
    dir.sub("work/bsim4v4.out");
    const std::string path = dir.write("deck.cir", deckWith("nmos level=54 version=4.4.0 toxe=0", "w=10u l=1u", "op\n"));
    const ProgramResult run = run_program(ZARNELL_C_PATH, { "-b", path }, "", {}, dir.sub("work"));
    EXPECT_TRUE(contains(run.err, "Warning: Can't open log file. Parameter checking skipped.\n")) << run.err;
    EXPECT_FALSE(contains(run.out, "Toxe")) << run.out;
    EXPECT_FALSE(contains(run.out + run.err, "parameter checking for m1")) << run.out << run.err;
}

} // namespace
