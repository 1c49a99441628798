// BSIM3 through the batch program: the asks of the setter's and setup's
// values, the version dispatch, the parameter check and its log
// "b3v3check.log" in the working directory.
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

struct Bsim3Run {
    ProgramResult result;
    std::string log; // b3v3check.log, empty when none was written
};

// openableLog false: a directory stands where the log would be, so that
// opening it for writing fails (as in a directory without write access,
// also for a user who may write anywhere).
Bsim3Run bsim3Run(const std::string& deck, bool openableLog = true)
{
    TempDir dir;
    const std::string path = dir.write("deck.cir", deck);
    const std::string work = dir.sub("work");
    if (!openableLog)
        dir.sub("work/b3v3check.log");
    Bsim3Run run;
    run.result = run_program(ZARNELL_C_PATH, { "-b", path }, "", {}, work);
    if (openableLog)
        run.log = dir.read("work/b3v3check.log");
    return run;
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

const std::string circuit = "vd d 0 0.1\nvg g 0 1.5\n";

// tox 2e-9: cgdo = 0.6 x 1.5e-7 x 0.017265665 = 1.55391e-9; tnom 27 is
// 300.15 K; nch 1e23 per m^3 is 1e17 per cm^3; scale 1e-6 makes w = 10 a
// 1e-5 m width and as = 100 a 1e-10 m^2 area.
TEST(Bsim3Deck, AsksThroughTheProgram)
{
    const Bsim3Run run = bsim3Run("asks\n" + circuit + "m1 d g 0 0 n1 w=10 l=1 as=100 nrd=2\n"
        + ".model n1 nmos level=49 tox=2e-9 tnom=27 nch=1e23\n.control\nset scale=1e-6\nop\n"
          "print @n1[cgdo] @n1[tnom] @n1[nch] @m1[w] @m1[as] @m1[nrd]\n.endc\n.end\n");
    const std::string& out = run.result.out;
    EXPECT_NEAR(printed(out, "@n1[cgdo]") / 1.55391e-9, 1.0, 1e-5) << out << run.result.err;
    EXPECT_NEAR(printed(out, "@n1[tnom]"), 300.15, 1e-9);
    EXPECT_NEAR(printed(out, "@n1[nch]") / 1e17, 1.0, 1e-6);
    // The deck's sizes were set before "scale": unscaled.
    EXPECT_NEAR(printed(out, "@m1[w]"), 10.0, 1e-9);
    EXPECT_NEAR(printed(out, "@m1[nrd]"), 2.0, 1e-9);
}

// "scale" set before the deck is read scales the sizes the cards give.
TEST(Bsim3Deck, ScaleOnTheSizes)
{
    TempDir dir;
    dir.write(".spiceinit", "set scale=1e-6\n");
    const std::string path = dir.write("deck.cir", "scale\n" + circuit
        + "m1 d g 0 0 n1 w=10 l=1 as=100 nrd=2\n.model n1 nmos level=49\n"
          ".control\nprint @m1[w] @m1[as] @m1[nrd]\n.endc\n.end\n");
    const ProgramResult result = run_program(ZARNELL_C_PATH, { "-b", path }, "", { { "HOME", dir.path() } }, dir.path());
    EXPECT_NEAR(printed(result.out, "@m1[w]") / 1e-5, 1.0, 1e-9) << result.out << result.err;
    EXPECT_NEAR(printed(result.out, "@m1[as]") / 1e-10, 1.0, 1e-9);
    EXPECT_NEAR(printed(result.out, "@m1[nrd]"), 2.0, 1e-9);
}

// Columns: the version on the card, whether the check warns.
struct VersionCase {
    const char* version;
    bool warns;
};

TEST(Bsim3Deck, Versions)
{
    const VersionCase cases[] = { { "version=3.3.0", false }, { "version=3.3", false }, { "version=3.30", false },
        { "", false }, { "version=3.3.1", true } };
    const std::string warning = "Warning: This model is BSIM3v3.3.0; you specified a wrong version number.\n";
    for (const VersionCase& c : cases) {
        const Bsim3Run run = bsim3Run("versions\n" + circuit + "m1 d g 0 0 n1 w=10u l=1u\n.model n1 nmos level=49 "
            + c.version + "\n.control\nop\nprint @m1[w]\n.endc\n.end\n");
        EXPECT_FALSE(contains(run.result.out + run.result.err, "not available")) << c.version;
        EXPECT_NEAR(printed(run.result.out, "@m1[w]"), 1e-5, 1e-15) << c.version << run.result.out;
        EXPECT_EQ(contains(run.log, warning), c.warns) << c.version << run.log;
        EXPECT_EQ(contains(run.result.out, warning), c.warns) << c.version;
        EXPECT_TRUE(contains(run.log, "BSIM3v3.3.0 Parameter Checking.\nModel = n1\n") || c.warns) << run.log;
    }
}

// Each model keeps its own version text: the reader's text of the first
// card is gone once it reads the second card's, and the first model's
// check still sees "3.3.1" (one warning, for n1 alone).
TEST(Bsim3Deck, EachModelKeepsItsVersion)
{
    const Bsim3Run run = bsim3Run("two versions\n" + circuit + "m1 d g 0 0 n1 w=10u l=1u\nm2 d g 0 0 n2 w=10u l=1u\n"
        + ".model n1 nmos level=49 version=3.3.1\n.model n2 nmos level=49 version=3.3.0\n"
          ".control\nop\n.endc\n.end\n");
    const std::string warning = "Warning: This model is BSIM3v3.3.0; you specified a wrong version number.\n";
    const std::size_t first = run.result.out.find(warning);
    ASSERT_NE(first, std::string::npos) << run.result.out << run.result.err;
    EXPECT_EQ(run.result.out.find(warning, first + 1), std::string::npos) << run.result.out;
    EXPECT_FALSE(contains(run.result.err, "ERROR")) << run.result.err;
}

// A fatal finding: the log and standard output hold it, the fatal line of
// the pass goes to the error stream, and the analysis stops before solving.
TEST(Bsim3Deck, FatalCheck)
{
    const Bsim3Run run = bsim3Run("fatal\n" + circuit + "m1 d g 0 0 n1 w=10u l=1u\n.model n1 nmos level=49 toxm=-1\n"
        + ".control\nop\n.endc\n.end\n");
    EXPECT_TRUE(contains(run.log, "Fatal: Toxm = -1 is not positive.\n")) << run.log;
    EXPECT_TRUE(contains(run.result.out, "Fatal: Toxm = -1 is not positive.\n"));
    EXPECT_TRUE(contains(run.result.err,
        "Fatal error: Fatal error(s) detected during BSIM3V3.2 parameter checking for m1 in model n1"))
        << run.result.err;
    EXPECT_FALSE(contains(run.result.out, "DC solution failed")) << run.result.out;
}

// paramchk 1 corrects a2 2 to 1 with its warning; paramchk 0 says nothing.
TEST(Bsim3Deck, ExtraChecksWithParamchk)
{
    const std::string a2 = "Warning: A2 = 2 is larger than 1. A2 is set to 1 and A1 is set to 0.\n";
    const Bsim3Run on = bsim3Run("paramchk\n" + circuit + "m1 d g 0 0 n1 w=10u l=1u\n"
        + ".model n1 nmos level=49 paramchk=1 a2=2 ngate=1e17\n.control\nop\n.endc\n.end\n");
    EXPECT_TRUE(contains(on.log, a2)) << on.log;
    EXPECT_TRUE(contains(on.result.out, a2));
    EXPECT_TRUE(contains(on.log, "Warning: Ngate = 1e+17 is less than 1.E18cm^-3.\n"));
    const Bsim3Run off = bsim3Run("paramchk\n" + circuit + "m1 d g 0 0 n1 w=10u l=1u\n"
        + ".model n1 nmos level=49 a2=2\n.control\nop\n.endc\n.end\n");
    EXPECT_FALSE(contains(off.log, "A2 =")) << off.log;
    EXPECT_FALSE(contains(off.log, "may be too small"));
}

// The texts that differ between log and output: a per-size ngate above
// 1e25 (lngate 5e22, kept as given, over leff = 1 um with binunit 0 gives
// 5e22 / 1e-6 = 5e28) and the acde warning of capmod 3 (acde 0.1, with nch
// 2e16 left as given), two blanks after the colon in the log only.
TEST(Bsim3Deck, TextsThatDiffer)
{
    const Bsim3Run run = bsim3Run("texts\n" + circuit + "m1 d g 0 0 n1 w=10u l=1u\n"
        + ".model n1 nmos level=49 binunit=0 lngate=5e22 acde=0.1 nch=2e16\n.control\nop\n.endc\n.end\n");
    EXPECT_TRUE(contains(run.log, "Fatal: Ngate = 5e+28 is too high.\n")) << run.log;
    EXPECT_TRUE(contains(run.result.out, "Fatal: Ngate = 5e+28 Ngate is too high\n")) << run.result.out;
    EXPECT_TRUE(contains(run.log, "Warning:  Acde = 0.1 is too small.\n")) << run.log;
    EXPECT_TRUE(contains(run.result.out, "Warning: Acde = 0.1 is too small.\n"));
}

// Two sizes in one pass: the log holds the second report only, standard
// output both.
TEST(Bsim3Deck, LogHoldsTheLastRecord)
{
    const Bsim3Run run = bsim3Run("two sizes\n" + circuit + "m1 d g 0 0 n1 w=10u l=1u pd=30u ps=30u\nm2 d g 0 0 n1 w=20u l=1u pd=30u ps=30u\n"
        + ".model n1 nmos level=49 noff=5\n.control\nop\n.endc\n.end\n");
    const std::string noff = "Warning: Noff = 5 is too large.\n";
    EXPECT_EQ(run.log, "BSIM3v3.3.0 Parameter Checking.\nModel = n1\n" + noff) << run.log;
    const std::size_t first = run.result.out.find(noff);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(run.result.out.find(noff, first + 1), std::string::npos) << run.result.out;
}

// A log that cannot be opened: the check is skipped with its warning, the
// pass goes on with the same values.
TEST(Bsim3Deck, UnwritableLog)
{
    const Bsim3Run run = bsim3Run("unwritable\n" + circuit + "m1 d g 0 0 n1 w=10u l=1u\n"
        + ".model n1 nmos level=49 tox=2e-9\n.control\nop\nprint @n1[cgdo]\n.endc\n.end\n", false);
    EXPECT_TRUE(contains(run.result.err, "Warning: Can't open log file. Parameter checking skipped.\n"))
        << run.result.err;
    EXPECT_FALSE(contains(run.result.out, "Pd = 0 is less than W")) << run.result.out;
    EXPECT_NEAR(printed(run.result.out, "@n1[cgdo]") / 1.55391e-9, 1.0, 1e-5) << run.result.out;
}

} // namespace
