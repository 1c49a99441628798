// BSIM4v5 through the batch program: the model card's version choosing the
// kind on a four-node M card, the setter's conversions and scale asked
// back, the defaults of a setup, the parameter check's report, and an
// analysis that runs once the setup has repaired the card.
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

ProgramResult v5Run(const std::string& deck)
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
    return "v5\nvd d 0 0.1\nvg g 0 1.5\nm1 d g 0 0 nch " + instance + "\n.model nch " + card + "\n.control\n" +
        control + ".endc\n.end\n";
}

// Versions beginning "4.5" reach BSIM4v5 from levels 14 and 54; the
// conversions of the setter answer: ndep 2e20 per m^3 is 2e14 per cm^3,
// nsd 1e26 is 1e20, tnom 27 C is 300.15 K, and vtho after vth0 is the
// value of both.
TEST(Bsim4v5Deck, VersionChoosesTheKind)
{
    for (const char* card : { "nmos level=54 version=4.5.0", "nmos level=14 version=4.50" }) {
        const ProgramResult run = v5Run(deckWith(std::string(card) + " ndep=2e20 nsd=1e26 tnom=27 vth0=0.4 vtho=0.5",
            "w=10u l=1u", "print @m1[w] @nch[ndep] @nch[nsd] @nch[tnom] @nch[vth0] @nch[vtho]\n"));
        EXPECT_FALSE(contains(run.out + run.err, "not available")) << run.out << run.err;
        EXPECT_FALSE(contains(run.out + run.err, "not supported")) << run.out << run.err;
        EXPECT_NEAR(printed(run.out, "@m1[w]"), 1e-5, 1e-15) << card << run.out;
        EXPECT_NEAR(printed(run.out, "@nch[ndep]"), 2e14, 1e2) << run.out;
        EXPECT_NEAR(printed(run.out, "@nch[nsd]"), 1e20, 1e8) << run.out;
        EXPECT_NEAR(printed(run.out, "@nch[tnom]"), 300.15, 1e-6) << run.out;
        EXPECT_NEAR(printed(run.out, "@nch[vth0]"), 0.5, 1e-12) << run.out;
        EXPECT_NEAR(printed(run.out, "@nch[vtho]"), 0.5, 1e-12) << run.out;
    }
}

// With scale 1e-6 the 4.5 kind scales sa like a length: 1 becomes 1e-6.
TEST(Bsim4v5Deck, ScaleAppliesToSa)
{
    const std::string deck = "v5\n.options scale=1e-6\nvd d 0 0.1\nvg g 0 1.5\n"
                             "m1 d g 0 0 nch w=10 l=1 sa=1\n.model nch nmos level=54 version=4.5.0\n"
                             ".control\nprint @m1[sa] @m1[l]\n.endc\n.end\n";
    const ProgramResult run = v5Run(deck);
    EXPECT_NEAR(printed(run.out, "@m1[sa]"), 1e-6, 1e-18) << run.out << run.err;
    EXPECT_NEAR(printed(run.out, "@m1[l]"), 1e-6, 1e-18) << run.out;
}

// The setup gives a pmos card its defaults (vth0 -0.7, u0 0.025, aigc
// 0.0098, version 4.5.0) and repairs mobmod 4 with the warning; the
// operating point then runs.
TEST(Bsim4v5Deck, AnalysisRunsAfterTheSetup)
{
    const ProgramResult run =
        v5Run(deckWith("pmos level=54 version=4.5.0 mobmod=4", "w=10u l=1u", "op\nprint @nch[vth0] @nch[u0] @nch[aigc] @nch[mobmod]\n"));
    EXPECT_TRUE(contains(run.out, "No. of Data Rows")) << run.out;
    EXPECT_TRUE(contains(run.out, "Warning: mobMod has been set to its default value: 0.\n")) << run.out;
    EXPECT_NEAR(printed(run.out, "@nch[vth0]"), -0.7, 1e-12) << run.out;
    EXPECT_NEAR(printed(run.out, "@nch[u0]"), 0.025, 1e-12) << run.out;
    EXPECT_NEAR(printed(run.out, "@nch[aigc]"), 0.0098, 1e-12) << run.out;
    EXPECT_NEAR(printed(run.out, "@nch[mobmod]"), 0, 1e-12) << run.out;
}

// The check writes "bsim4v5.out" in the working directory and the same
// findings to standard output; a fatal one fails the temperature pass with
// the 4.5 text and the run ends with 1. A multiplier of 0.5 passes (the
// 4.5 test is m <= 0), 0 is fatal.
TEST(Bsim4v5Deck, CheckReportAndFailure)
{
    TempDir dir;
    const std::string path = dir.write("deck.cir", deckWith("nmos level=54 version=4.5.0 toxe=0", "w=10u l=1u", "op\n"));
    const ProgramResult run = run_program(ZARNELL_C_PATH, { "-b", path }, "", {}, dir.sub("work"));
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(contains(run.out, "Fatal: Toxe = 0 is not positive.\n")) << run.out;
    EXPECT_TRUE(contains(run.out + run.err, "Fatal error(s) detected during BSIM4v5.5.0 parameter checking for m1 in model nch"))
        << run.out << run.err;
    EXPECT_TRUE(contains(dir.read("work/bsim4v5.out"), "Fatal: Toxe = 0 is not positive.\n"));
    const ProgramResult half = v5Run(deckWith("nmos level=54 version=4.5.0", "w=10u l=1u m=0.5", "op\n"));
    EXPECT_FALSE(contains(half.out + half.err, "multiplier")) << half.out << half.err;
    EXPECT_FALSE(contains(half.out + half.err, "parameter checking")) << half.out << half.err;
    const ProgramResult zero = v5Run(deckWith("nmos level=54 version=4.5.0", "w=10u l=1u m=0", "op\n"));
    EXPECT_TRUE(contains(zero.out, "Fatal: multiplier = 0 is not positive.\n")) << zero.out;
}

// "4.50" passes the version test; another 4.5 text is quoted in the warning.
TEST(Bsim4v5Deck, VersionWarning)
{
    const ProgramResult fifty = v5Run(deckWith("nmos level=54 version=4.50", "w=10u l=1u", "op\n"));
    EXPECT_FALSE(contains(fifty.out, "wrong version")) << fifty.out;
    const ProgramResult other = v5Run(deckWith("nmos level=54 version=4.5.1", "w=10u l=1u", "op\n"));
    EXPECT_TRUE(contains(other.out, "Warning: This model is BSIM4.5.0; you specified a wrong version number '4.5.1'.\n"))
        << other.out;
}

// A report that cannot be opened (a directory stands in its place): the
// check is skipped with its warning on standard error, so toxe 0 is not
// reported and the pass goes on to the analysis.
TEST(Bsim4v5Deck, UnwritableReportSkipsTheCheck)
{
    TempDir dir;
    dir.sub("work/bsim4v5.out");
    const std::string path = dir.write("deck.cir", deckWith("nmos level=54 version=4.5.0 toxe=0", "w=10u l=1u", "op\n"));
    const ProgramResult run = run_program(ZARNELL_C_PATH, { "-b", path }, "", {}, dir.sub("work"));
    EXPECT_TRUE(contains(run.err, "Warning: Can't open log file. Parameter checking skipped.\n")) << run.err;
    EXPECT_FALSE(contains(run.out, "Toxe")) << run.out;
    EXPECT_FALSE(contains(run.out + run.err, "parameter checking for m1")) << run.out << run.err;
}

} // namespace
