// B4SOI through the batch program: cards of four to seven nodes making an
// instance, the analysis stopping at the load until it is built, asks
// after the set-up, the geometry and parameter-check errors with the
// report "b4soiv1check.log" in the working directory, the second group's
// repairs, and a report that cannot be written.
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

struct SoiRun {
    ProgramResult result;
    std::string log; // b4soiv1check.log, empty when none was written
};

// openableLog false: a directory stands where the log would be.
SoiRun soiRun(const std::string& model, const std::string& element, const std::string& control = "op\n",
    bool openableLog = true, const std::string& extra = "")
{
    TempDir dir;
    const std::string path = dir.write("deck.cir",
        "b4soi\nvd d 0 0.1\nvg g 0 1\nve e 0 0\n" + element + "\n.model n1 nmos level=58 " + model + "\n" + extra
            + ".control\n" + control + ".endc\n.end\n");
    const std::string work = dir.sub("work");
    if (!openableLog)
        dir.sub("work/b4soiv1check.log");
    SoiRun run;
    run.result = run_program(ZARNELL_C_PATH, { "-b", path }, "", {}, work);
    if (openableLog)
        run.log = dir.read("work/b4soiv1check.log");
    return run;
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

double printed(const std::string& out, const std::string& name)
{
    const std::size_t at = out.find(name + " = ");
    if (at == std::string::npos)
        return NAN;
    return std::strtod(out.c_str() + at + name.size() + 3, nullptr);
}

const char* const plain = "m1 d g s e n1 w=10u l=1u";

// Four to seven nodes make an instance; the placeholder text is gone and
// the operating point is solved.
TEST(B4soiDeck, CardsOfFourToSevenNodes)
{
    const char* const cards[] = { "m1 d g 0 e n1 w=10u l=1u", "m1 d g 0 e p n1 w=10u l=1u",
        "m1 d g 0 e p b n1 w=10u l=1u", "m1 d g 0 e p b t n1 w=10u l=1u" };
    for (const char* card : cards) {
        const SoiRun run = soiRun("rbody=10", card, "op\nprint @m1[w]\n");
        const std::string all = run.result.out + run.result.err;
        EXPECT_FALSE(contains(all, "not available")) << card << all;
        EXPECT_FALSE(contains(run.result.err, "not implemented")) << card << all;
        EXPECT_EQ(run.result.status, 0) << card << all;
        EXPECT_DOUBLE_EQ(printed(run.result.out, "@m1[w]"), 10e-6) << card << all;
        EXPECT_TRUE(contains(run.log, "B4SOIV3 Parameter Check\nModel = n1\nW = 1e-05, L = 1e-06\n"))
            << card << run.log;
    }
}

// Columns: model card, instance parameters, deck lines, what is printed,
// its value worked by hand.
struct AskCase {
    const char* model;
    const char* instance;
    const char* extra;
    const char* ask;
    double value;
};

class B4soiAsk : public ::testing::TestWithParam<AskCase> { };

TEST_P(B4soiAsk, AfterTheSetup)
{
    const AskCase& c = GetParam();
    const std::string element = std::string(plain) + " " + c.instance;
    const SoiRun run = soiRun(c.model, element, std::string("set numdgt=12\nop\nprint ") + c.ask + "\n", true, c.extra);
    // (The solved floating body of @m1[vbs] is 0 to rounding.)
    EXPECT_NEAR(printed(run.result.out, c.ask), c.value, 1e-11 * std::fabs(c.value) + 1e-15)
        << run.result.out << run.result.err;
}

INSTANTIATE_TEST_SUITE_P(B4soi, B4soiAsk,
    ::testing::Values(AskCase { "tnom=27", "", "", "@n1[tnom]", 300.15 },
        AskCase { "vtho=0.5", "", "", "@n1[vth0]", 0.5 }, AskCase { "pmos=1", "", "", "@n1[u0]", 0.025 },
        AskCase { "", "", "", "@n1[cgdo]", 2.0718798e-10 },
        AskCase { "", "l=1e-6", ".options scale=1e-6\n", "@m1[l]", 1e-6 },
        AskCase { "", "", "", "@m1[vbs]", 0.0 }));

// Columns: model card, instance parameters, the text on standard error,
// the finding in the log and on standard output (empty: none).
struct ErrorCase {
    const char* model;
    const char* instance;
    const char* err;
    const char* finding;
};

class B4soiError : public ::testing::TestWithParam<ErrorCase> { };

// A fatal finding stops the run before the analysis: no load.
TEST_P(B4soiError, StopsTheRun)
{
    const ErrorCase& c = GetParam();
    const SoiRun run = soiRun(c.model, std::string(plain) + " " + c.instance);
    EXPECT_EQ(run.result.status, 1) << run.result.out << run.result.err;
    EXPECT_TRUE(contains(run.result.err, c.err)) << run.result.err;
    EXPECT_FALSE(contains(run.result.err, "the load is not implemented")) << run.result.err;
    if (*c.finding) {
        EXPECT_TRUE(contains(run.log, c.finding)) << run.log;
        EXPECT_TRUE(contains(run.result.out, c.finding)) << run.result.out;
    }
}

INSTANTIATE_TEST_SUITE_P(B4soi, B4soiError,
    ::testing::Values(
        ErrorCase { "lint=0.05u", "l=0.1u", "Fatal error: B4SOI: mosfet m1, model n1: Effective channel length <= 0",
            "" },
        ErrorCase { "tox=-1", "",
            "Fatal error: Fatal error(s) detected during B4SOIV3 parameter checking for m1 in model n1",
            "Fatal: Tox = -1 is not positive.\n" },
        ErrorCase { "nsub=0", "",
            "Fatal error: Fatal error(s) detected during B4SOIV3 parameter checking for m1 in model n1",
            "Fatal: Nsub = 0 is zero.\n" },
        ErrorCase { "deltavox=0", "",
            "Fatal error: Fatal error(s) detected during B4SOIV3 parameter checking for m1 in model n1",
            "Fatal: Deltavox = 0 is not positive.\n" },
        ErrorCase { "", "nf=0.5",
            "Fatal error: Fatal error(s) detected during B4SOIV3 parameter checking for m1 in model n1",
            "Fatal: Number of finger = 0.5 is smaller than one.\n" }));

// The second group with paramchk 1: a2 = 5 logged and repaired to 1 with
// a1 0; rdsw = -10 zeroes rdsw and rds0 without the low-rds line; the
// console texts that differ from the log's.
TEST(B4soiDeck, SecondGroupRepairs)
{
    const SoiRun a2 = soiRun("paramchk=1 a2=5 a1=0.3", plain);
    EXPECT_TRUE(contains(a2.log, "Warning: A2 = 5 is larger than 1. A2 is set to 1 and A1 is set to 0.\n")) << a2.log;
    EXPECT_TRUE(contains(a2.result.out, "Warning: A2 = 5 is larger than 1.")) << a2.result.out;
    const SoiRun rdsw = soiRun("paramchk=1 rdsw=-10", plain);
    EXPECT_TRUE(contains(rdsw.log, "Warning: Rdsw = -10 is negative. Set to zero.\n")) << rdsw.log;
    EXPECT_FALSE(contains(rdsw.log, "Rds at current temperature")) << rdsw.log;
    const SoiRun named = soiRun("paramchk=1 wth0=-1 agisl=-1 toxref=-1", plain);
    EXPECT_TRUE(contains(named.log, "Warning: WTH0 = -1 is negative.\n")) << named.log;
    EXPECT_TRUE(contains(named.result.out, "Warning:  Wth0 = -1 is negative.\n")) << named.result.out;
    EXPECT_TRUE(contains(named.log, "Warning: AGISL = -1 is negative.\n")) << named.log;
    EXPECT_TRUE(contains(named.result.out, "Warning: AGISL = -1 is negative.\n")) << named.result.out;
    EXPECT_TRUE(contains(named.log, "Warning: TOXREF = -1 is negative.\n")) << named.log;
    EXPECT_TRUE(contains(named.result.out, "Warning:  Toxref = -1 is negative.\n")) << named.result.out;
    // vgstcvmod not given: the note of the changed default.
    EXPECT_TRUE(contains(named.log, "Warning: The default vgstcvMod is changed in v4.2 from '0' to '1'.\n"));
    // paramchk 0: no second group.
    const SoiRun first = soiRun("a2=5", plain);
    EXPECT_FALSE(contains(first.log, "A2 = ")) << first.log;
}

// A log that cannot be written: the check is skipped with its warning on
// standard error (tox -1 is not found) and the run goes on to the load.
TEST(B4soiDeck, UnwritableLogSkipsTheCheck)
{
    const SoiRun run = soiRun("tox=-1", plain, "op\n", false);
    EXPECT_TRUE(contains(run.result.err, "Warning: Can't open log file. Parameter checking skipped.\n"))
        << run.result.err;
    EXPECT_FALSE(contains(run.result.out, "Fatal: Tox")) << run.result.out;
    EXPECT_FALSE(contains(run.result.err, "not implemented")) << run.result.err;
}

} // namespace
