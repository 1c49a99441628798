// B3SOIPD through the batch program: the element card of four to seven
// nodes making an instance that an operating point solves, the asks after
// the set-up (op first: defaults exist only after it), the geometry and
// parameter-check errors with the report "b3soipdv223check.log" in the
// working directory, and a report that cannot be written.
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

struct SoiRun {
    ProgramResult result;
    std::string log; // b3soipdv223check.log, empty when none was written
};

// openableLog false: a directory stands where the log would be, so that
// opening it for writing fails.
SoiRun soiRun(const std::string& model, const std::string& element, const std::string& control = "op\n",
    bool openableLog = true)
{
    TempDir dir;
    const std::string path = dir.write("deck.cir",
        "b3soipd\nvd d 0 0.1\nvg g 0 1\nve e 0 0\n" + element + "\n.model p1 nmos level=57 " + model
            + "\n.control\n" + control + ".endc\n.end\n");
    const std::string work = dir.sub("work");
    if (!openableLog)
        dir.sub("work/b3soipdv223check.log");
    SoiRun run;
    run.result = run_program(ZARNELL_C_PATH, { "-b", path }, "", {}, work);
    if (openableLog)
        run.log = dir.read("work/b3soipdv223check.log");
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

const char* const plain = "m1 d g 0 e p1 w=10u l=1u";

// Four to seven nodes before the model name make an instance of the kind;
// the placeholder of the kind not built is gone, and the operating point
// runs.
TEST(B3soipdDeck, CardsOfFourToSevenNodes)
{
    const char* const cards[] = { "m1 d g 0 e p1 w=10u l=1u", "m1 d g 0 e b p1 w=10u l=1u",
        "m1 d g 0 e b b2 p1 w=10u l=1u", "m1 d g 0 e b b2 t p1 w=10u l=1u" };
    for (const char* card : cards) {
        const SoiRun run = soiRun("rbody=10", card, "op\nprint @m1[w]\n");
        const std::string all = run.result.out + run.result.err;
        EXPECT_FALSE(contains(all, "Placeholder")) << card << all;
        EXPECT_FALSE(contains(all, "not available")) << card << all;
        EXPECT_TRUE(contains(run.result.out, "No. of Data Rows : 1")) << card << all;
        EXPECT_FALSE(contains(all, "simulation(s) aborted")) << card << all;
        EXPECT_DOUBLE_EQ(printed(run.result.out, "@m1[w]"), 10e-6) << card << all;
        EXPECT_TRUE(contains(run.log, "B3SOIPDV223 Parameter Check\nModel = p1\nW = 1e-05, L = 1e-06, M = 1\n"))
            << card << run.log;
    }
}

// Columns: model card, instance parameters, what is printed, its value
// (worked by hand), relative tolerance.
struct AskCase {
    const char* model;
    const char* instance;
    const char* ask;
    double value;
    double tolerance;
};

class B3soipdAsk : public ::testing::TestWithParam<AskCase> { };

TEST_P(B3soipdAsk, AfterTheSetup)
{
    const AskCase& c = GetParam();
    const std::string element = std::string(plain) + " " + c.instance;
    const SoiRun run = soiRun(c.model, element, std::string("set numdgt=12\nop\nprint ") + c.ask + "\n");
    const double value = printed(run.result.out, c.ask);
    EXPECT_NEAR(value, c.value, c.tolerance * std::fabs(c.value)) << run.result.out << run.result.err;
}

INSTANTIATE_TEST_SUITE_P(B3soipd, B3soipdAsk,
    ::testing::Values(
        // Above 1e20 nch is per cm^3 (times 1e-6); 1e20 itself is kept.
        AskCase { "nch=1.7e23", "", "@p1[nch]", 1.7e17, 1e-12 },
        AskCase { "nch=1e20", "", "@p1[nch]", 1e20, 1e-12 },
        // ngate likewise above 1e23; the binned form has no unit rule.
        AskCase { "ngate=5e25", "", "@p1[ngate]", 5e19, 1e-12 },
        AskCase { "ngate=1e23", "", "@p1[ngate]", 1e23, 1e-12 },
        AskCase { "lnch=1e21", "", "@p1[lnch]", 1e21, 1e-12 },
        // tnom in degrees Celsius on the card, kelvin when asked.
        AskCase { "tnom=27", "", "@p1[tnom]", 300.15, 1e-12 },
        // vtho is vth0.
        AskCase { "vtho=0.5", "", "@p1[vth0]", 0.5, 1e-12 },
        // rth0 asked per multiplier, cth0 times it.
        AskCase { "", "m=4 rth0=1000", "@m1[rth0]", 250.0, 1e-12 },
        AskCase { "", "m=4 cth0=1e-9", "@m1[cth0]", 4e-9, 1e-12 },
        // The channel type's defaults.
        AskCase { "pmos=1", "", "@p1[vth0]", -0.7, 1e-12 },
        AskCase { "pmos=1", "", "@p1[u0]", 0.025, 1e-12 },
        AskCase { "pmos=1", "", "@p1[noia]", 9.9e18, 1e-12 },
        AskCase { "", "", "@p1[vth0]", 0.7, 1e-12 },
        AskCase { "", "", "@p1[noia]", 1e20, 1e-12 },
        // cgdo = 0.6 xj cox, xj = tsi = 1e-7, cox = 3.453133e-11 / 1e-8.
        AskCase { "tox=1e-8", "", "@p1[cgdo]", 2.0718798e-10, 1e-9 },
        // With dlc given: dlc cox - cgdl = 1e-8 3.453133e-3 - 1e-11.
        AskCase { "dlc=1e-8 cgdl=1e-11", "", "@p1[cgdo]", 2.453133e-11, 1e-9 },
        // The instance's rth0 is the model's when not given.
        AskCase { "rth0=500", "", "@m1[rth0]", 500.0, 1e-12 },
        // The state values of the operating point (vd 0.1 V, the source at 0).
        AskCase { "", "", "@m1[vds]", 0.1, 1e-12 }));

// ic of three values is taken; six are refused on the card.
TEST(B3soipdDeck, InitialVoltages)
{
    const std::string refused = "no such parameter on this device";
    const SoiRun three = soiRun("", std::string(plain) + " ic=1,2,3", "op\n");
    EXPECT_FALSE(contains(three.result.out + three.result.err, refused)) << three.result.out << three.result.err;
    const SoiRun six = soiRun("", std::string(plain) + " ic=1,2,3,4,5,6", "op\n");
    EXPECT_TRUE(contains(six.result.out + six.result.err, refused)) << six.result.out << six.result.err;
}

// xj is set but not asked.
TEST(B3soipdDeck, JunctionDepthIsNotAsked)
{
    const SoiRun run = soiRun("xj=5e-8", plain, "op\nprint @p1[xj] @p1[tsi]\n");
    EXPECT_TRUE(std::isnan(printed(run.result.out, "@p1[xj]"))) << run.result.out;
    EXPECT_DOUBLE_EQ(printed(run.result.out, "@p1[tsi]"), 1e-7) << run.result.out;
}

// Columns: model card, instance parameters, the text on standard error,
// the log's finding (empty: none), standard output's.
struct ErrorCase {
    const char* model;
    const char* instance;
    const char* err;
    const char* finding;
};

class B3soipdError : public ::testing::TestWithParam<ErrorCase> { };

// A fatal finding stops the run before the analysis: no load.
TEST_P(B3soipdError, StopsTheRun)
{
    const ErrorCase& c = GetParam();
    const SoiRun run = soiRun(c.model, std::string(plain) + " " + c.instance);
    EXPECT_EQ(run.result.status, 1) << run.result.out << run.result.err;
    EXPECT_TRUE(contains(run.result.err, c.err)) << run.result.err;
    EXPECT_FALSE(contains(run.result.out, "No. of Data Rows")) << run.result.out;
    if (*c.finding) {
        EXPECT_TRUE(contains(run.log, c.finding)) << run.log;
        EXPECT_TRUE(contains(run.result.out, c.finding)) << run.result.out;
    }
}

INSTANTIATE_TEST_SUITE_P(B3soipd, B3soipdError,
    ::testing::Values(
        ErrorCase { "lint=0.05u", "l=0.1u",
            "Fatal error: B3SOIPD: mosfet m1, model p1: Effective channel length <= 0", "" },
        ErrorCase { "tox=-1", "",
            "Fatal error: Fatal error(s) detected during B3SOIPDV3 parameter checking for m1 in model p1",
            "Fatal: Tox = -1 is not positive.\n" },
        // Without substrate doping the substrate values have no number.
        ErrorCase { "nsub=0", "",
            "Fatal error: Fatal error(s) detected during B3SOIPDV3 parameter checking for m1 in model p1",
            "Fatal: Nsub = 0 is zero.\n" }));

// A log that cannot be written: the check is skipped with its warning on
// the standard error stream (so tox -1 is not even found) and the run goes
// on to the analysis.
TEST(B3soipdDeck, UnwritableLogSkipsTheCheck)
{
    const SoiRun run = soiRun("tox=-1", plain, "op\n", false);
    EXPECT_TRUE(contains(run.result.err, "Warning: Can't open log file. Parameter checking skipped.\n"))
        << run.result.err;
    EXPECT_FALSE(contains(run.result.out, "Fatal: Tox")) << run.result.out;
    EXPECT_FALSE(contains(run.result.err, "parameter checking for")) << run.result.err;
    EXPECT_TRUE(contains(run.result.out, "Doing analysis at TEMP")) << run.result.out;
}

} // namespace
