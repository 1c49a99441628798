// B3SOIFD and B3SOIDD through the batch program, each case for both kinds:
// cards of four to seven nodes making instances, the analysis stopping
// (B3SOIFD at the temperature pass, for the film term this build lacks;
// B3SOIDD at the load until it is built), the asks after the set-up (op
// first: defaults exist only after it), the geometry and parameter-check
// errors with the kind's report in the working directory, and a report
// that cannot be written.
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// What a deck of one kind differs in.
struct Kind {
    const char* name;
    int level;
    const char* log;
    const char* heading; // the report's first three lines for m1 in f1, w = 10u, l = 1u
    const char* stop; // what stops the analysis of a circuit of the kind ("": it runs)
};

const char* const filmTermText = "Fatal error: B3SOIFD: mosfet m1, model f1: the film term Xa of the fully depleted "
                                 "bulk-charge correction is defined only in the published BSIMSOI 2.1 FD equations, "
                                 "which this build does not have\n";

const Kind kinds[] = {
    { "B3SOIFD", 55, "b3soifdv2check.log",
        "B3SOI (FD) Version 2.1 Parameter Check\nModel = f1\nW = 1e-05, L = 1e-06 M = 1\n", filmTermText },
    { "B3SOIDD", 56, "b3soiddv2check.log", "B3SOI(DD)V2.1 Parameter Check\nModel = f1\nW = 1e-05, L = 1e-06\n, M = 1\n",
        "" },
};

struct SoiRun {
    ProgramResult result;
    std::string log; // the check's report, empty when none was written
};

// openableLog false: a directory stands where the log would be, so that
// opening it for writing fails.
SoiRun soiRun(const Kind& kind, const std::string& model, const std::string& element,
    const std::string& control = "op\n", bool openableLog = true)
{
    TempDir dir;
    const std::string path = dir.write("deck.cir",
        "b3soi\nvd d 0 0.1\nvg g 0 1\nve e 0 0\n" + element + "\n.model f1 nmos level=" + std::to_string(kind.level)
            + " " + model + "\n.control\n" + control + ".endc\n.end\n");
    const std::string work = dir.sub("work");
    if (!openableLog)
        dir.sub(std::string("work/") + kind.log);
    SoiRun run;
    run.result = run_program(ZARNELL_C_PATH, { "-b", path }, "", {}, work);
    if (openableLog)
        run.log = dir.read(std::string("work/") + kind.log);
    return run;
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Whether the kind's analysis ended as it does: stopped with its text, or
// run through (no analysis aborted).
bool endedAsItDoes(const char* stop, const std::string& err)
{
    return *stop ? contains(err, stop) : !contains(err, "simulation(s) aborted");
}

// The number printed after "name = " on standard output.
double printed(const std::string& out, const std::string& name)
{
    const std::size_t at = out.find(name + " = ");
    if (at == std::string::npos)
        return NAN;
    return std::strtod(out.c_str() + at + name.size() + 3, nullptr);
}

const char* const plain = "m1 d g 0 e f1 w=10u l=1u";

class B3soifdKindDeck : public ::testing::TestWithParam<Kind> { };

// Four to seven nodes before the model name make an instance of the kind;
// no placeholder, and the operating point ends as the kind's does. The
// report starts with the kind's header and size line.
TEST_P(B3soifdKindDeck, CardsOfFourToSevenNodes)
{
    const Kind& kind = GetParam();
    const char* const cards[] = { "m1 d g 0 e f1 w=10u l=1u", "m1 d g 0 e b f1 w=10u l=1u",
        "m1 d g 0 e b b2 f1 w=10u l=1u", "m1 d g 0 e b b2 p f1 w=10u l=1u" };
    for (const char* card : cards) {
        const SoiRun run = soiRun(kind, "rbody=10", card, "op\nprint @m1[w]\n");
        const std::string all = run.result.out + run.result.err;
        EXPECT_FALSE(contains(all, "Placeholder")) << card << all;
        EXPECT_FALSE(contains(all, "not available")) << card << all;
        EXPECT_TRUE(endedAsItDoes(kind.stop, run.result.err)) << card << all;
        EXPECT_DOUBLE_EQ(printed(run.result.out, "@m1[w]"), 10e-6) << card << all;
        EXPECT_EQ(run.log.rfind(kind.heading, 0), 0u) << card << run.log;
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

const AskCase askCases[] = {
    // Above 1e20 nch is per cm^3 (times 1e-6), ngate above 1e23.
    { "nch=1.7e23", "", "@f1[nch]", 1.7e17, 1e-12 },
    { "nch=1e20", "", "@f1[nch]", 1e20, 1e-12 },
    { "ngate=5e25", "", "@f1[ngate]", 5e19, 1e-12 },
    { "ngate=1e23", "", "@f1[ngate]", 1e23, 1e-12 },
    // tnom in degrees Celsius on the card, kelvin when asked.
    { "tnom=27", "", "@f1[tnom]", 300.15, 1e-12 },
    { "vtho=0.5", "", "@f1[vth0]", 0.5, 1e-12 },
    // xdif has a field of its own: xbjt keeps its default 2.
    { "xdif=3", "", "@f1[xbjt]", 2.0, 1e-12 },
    { "xdif=3", "", "@f1[xdif]", 3.0, 1e-12 },
    { "", "", "@f1[xrec]", 20.0, 1e-12 },
    // The binned kb3 and dvbd coefficients default to 1, the others to 0;
    // asked, they are the binned coefficient, not the base value.
    { "dvbd0=0.5", "", "@f1[ldvbd0]", 1.0, 1e-12 },
    { "", "", "@f1[wdvbd1]", 1.0, 1e-12 },
    { "", "", "@f1[pkb3]", 1.0, 1e-12 },
    { "", "", "@f1[lvbsa]", 0.0, 0.0 },
    { "", "", "@f1[dii]", -1.0, 1e-12 },
    { "", "", "@f1[mxc]", -0.9, 1e-12 },
    { "", "", "@f1[beta0]", 30.0, 1e-12 },
    // rth0 asked per multiplier, cth0 times it, m as given.
    { "", "m=4 rth0=1000", "@m1[rth0]", 250.0, 1e-12 },
    { "", "m=4 cth0=1e-9", "@m1[cth0]", 4e-9, 1e-12 },
    { "", "m=4", "@m1[m]", 4.0, 1e-12 },
    // The channel type's defaults.
    { "pmos=1", "", "@f1[vth0]", -0.7, 1e-12 },
    { "pmos=1", "", "@f1[u0]", 0.025, 1e-12 },
    { "pmos=1", "", "@f1[noib]", 2400.0, 1e-12 },
    { "mobmod=3", "", "@f1[uc]", -0.0465, 1e-12 },
    // cox = 3.453133e-11 / 1e-8 = 3.453133e-3. With dlc given and cgdl 0:
    // cgdo = dlc cox; without: 0.6 xj cox with xj = tsi = 1e-7.
    { "dlc=1e-8", "", "@f1[cgdo]", 3.453133e-11, 1e-9 },
    { "", "", "@f1[cgdo]", 2.0718798e-10, 1e-9 },
    { "", "", "@f1[cgso]", 2.0718798e-10, 1e-9 },
    // The instance's rth0 is the model's when not given.
    { "rth0=500", "", "@m1[rth0]", 500.0, 1e-12 },
};

TEST_P(B3soifdKindDeck, AsksAfterTheSetup)
{
    const Kind& kind = GetParam();
    for (const AskCase& c : askCases) {
        const std::string element = std::string(plain) + " " + c.instance;
        const SoiRun run = soiRun(kind, c.model, element, std::string("op\nset numdgt=12\nprint ") + c.ask + "\n");
        const double value = printed(run.result.out, c.ask);
        EXPECT_NEAR(value, c.value, c.tolerance * std::fabs(c.value)) << c.model << " " << c.ask << run.result.out
                                                                       << run.result.err;
    }
}

// The state asks read the last load's voltages: none for B3SOIFD (its
// run stops before the load), the operating point's for B3SOIDD (vds the
// 0.1 V of vd, the source grounded).
TEST_P(B3soifdKindDeck, StateAsksAfterTheAnalysis)
{
    const Kind& kind = GetParam();
    const SoiRun run = soiRun(kind, "", plain, "op\nset numdgt=12\nprint @m1[vds] @m1[vgs]\n");
    const bool runs = !*kind.stop;
    EXPECT_NEAR(printed(run.result.out, "@m1[vds]"), runs ? 0.1 : 0.0, 1e-12) << run.result.out << run.result.err;
    EXPECT_NEAR(printed(run.result.out, "@m1[vgs]"), runs ? 1.0 : 0.0, 1e-12) << run.result.out << run.result.err;
}

// xj, ngidl, agidl and bgidl are set but not asked; tsi is.
TEST_P(B3soifdKindDeck, SettableOnlyRows)
{
    const Kind& kind = GetParam();
    const SoiRun run = soiRun(kind, "xj=5e-8 ngidl=1 agidl=1e-9 bgidl=1e9", plain,
        "op\nprint @f1[tsi]\nprint @f1[xj]\nprint @f1[ngidl]\nprint @f1[agidl]\nprint @f1[bgidl]\n");
    EXPECT_DOUBLE_EQ(printed(run.result.out, "@f1[tsi]"), 1e-7) << run.result.out;
    for (const char* ask : { "@f1[xj]", "@f1[ngidl]", "@f1[agidl]", "@f1[bgidl]" })
        EXPECT_TRUE(std::isnan(printed(run.result.out, ask))) << ask << run.result.out;
    EXPECT_FALSE(contains(run.result.out + run.result.err, "unknown parameter")) << run.result.err;
}

// ic of three values is taken; six, or none, are refused on the card.
TEST_P(B3soifdKindDeck, InitialVoltages)
{
    const Kind& kind = GetParam();
    const std::string refused = "no such parameter on this device";
    const SoiRun three = soiRun(kind, "", std::string(plain) + " ic=1,2,3", "op\n");
    EXPECT_FALSE(contains(three.result.out + three.result.err, refused)) << three.result.err;
    const SoiRun six = soiRun(kind, "", std::string(plain) + " ic=1,2,3,4,5,6", "op\n");
    EXPECT_TRUE(contains(six.result.out + six.result.err, refused)) << six.result.out << six.result.err;
}

// Columns: model card, instance parameters, the text after the kind's
// name on standard error (or the whole text), the log's finding (empty:
// none).
struct ErrorCase {
    const char* model;
    const char* instance;
    const char* err;
    const char* finding;
};

const ErrorCase errorCases[] = {
    { "lint=0.05u", "l=0.1u", ": mosfet m1, model f1: Effective channel length <= 0", "" },
    { "wint=5u", "", ": mosfet m1, model f1: Effective channel width <= 0", "" },
    { "dlc=0.05u", "l=0.1u", ": mosfet m1, model f1: Effective channel length for C-V <= 0", "" },
    { "dwc=5u", "", ": mosfet m1, model f1: Effective channel width for C-V <= 0", "" },
    { "tox=-1", "", "V3 parameter checking for m1 in model f1", "Fatal: Tox = -1 is not positive.\n" },
    { "dvbd1=-1", "", "V3 parameter checking for m1 in model f1", "Fatal: Dvbd1 = -1 is negative.\n" },
    // Without substrate doping the substrate values have no number.
    { "nsub=0", "", "V3 parameter checking for m1 in model f1", "Fatal: Nsub = 0 is zero.\n" },
};

// A fatal finding stops the run before the analysis: no load. The
// finding is in the log and on standard output.
TEST_P(B3soifdKindDeck, FatalFindingsStopTheRun)
{
    const Kind& kind = GetParam();
    for (const ErrorCase& c : errorCases) {
        const SoiRun run = soiRun(kind, c.model, std::string(plain) + " " + c.instance);
        EXPECT_EQ(run.result.status, 1) << c.model << run.result.out << run.result.err;
        const std::string text = *c.finding
            ? std::string("Fatal error: Fatal error(s) detected during ") + kind.name + c.err
            : std::string("Fatal error: ") + kind.name + c.err;
        EXPECT_TRUE(contains(run.result.err, text)) << text << "\n" << run.result.err;
        if (*kind.stop) {
            EXPECT_FALSE(contains(run.result.err, kind.stop)) << run.result.err;
        }
        if (*c.finding) {
            EXPECT_TRUE(contains(run.log, c.finding)) << run.log;
            EXPECT_TRUE(contains(run.result.out, c.finding)) << run.result.out;
        }
    }
}

// A log that cannot be written: the check is skipped with its warning on
// the standard error stream (so tox -1 is not even found) and the run goes
// on to what stops it.
TEST_P(B3soifdKindDeck, UnwritableLogSkipsTheCheck)
{
    const Kind& kind = GetParam();
    const SoiRun run = soiRun(kind, "tox=-1", plain, "op\n", false);
    EXPECT_TRUE(contains(run.result.err, "Warning: Can't open log file. Parameter checking skipped.\n"))
        << run.result.err;
    EXPECT_FALSE(contains(run.result.out, "Fatal: Tox")) << run.result.out;
    EXPECT_FALSE(contains(run.result.err, "parameter checking for")) << run.result.err;
    EXPECT_TRUE(endedAsItDoes(kind.stop, run.result.err)) << run.result.err;
}

// Without the film term a B3SOIFD circuit stops at the temperature pass
// after the first instance's record and check: the text once, no Newton
// iteration and no stepping, exit 1. The model still answers, and a deck
// with the model but no instance runs.
TEST(B3soifdFilmTerm, StopsTheRunOnce)
{
    TempDir dir;
    const std::string path = dir.write("deck.cir",
        "b3soifd\nvd d 0 1\nvg g 0 1\nm1 d g 0 0 f1 w=10u l=1u\nm2 d g 0 0 f1 w=10u l=1u\n"
        ".model f1 nmos level=55 tox=1e-8 tsi=4e-8 tbox=3e-7 nch=1e17\n.op\n.print op v(d)\n.end\n");
    const std::string work = dir.sub("work");
    const ProgramResult run = run_program(ZARNELL_C_PATH, { "-b", path }, "", {}, work);
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    const std::string text = "the film term Xa of the fully depleted bulk-charge correction";
    const std::size_t first = run.err.find(text);
    EXPECT_NE(first, std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(text, first + 1), std::string::npos) << run.err;
    EXPECT_TRUE(contains(run.err, "doAnalyses: operation not supported")) << run.err;
    EXPECT_FALSE(contains(run.out + run.err, "Trying gmin")) << run.out << run.err;
    EXPECT_FALSE(contains(run.out + run.err, "source stepping")) << run.out << run.err;
    EXPECT_TRUE(contains(dir.read("work/b3soifdv2check.log"), "B3SOI (FD) Version 2.1 Parameter Check\n"));

    const SoiRun asked = soiRun(kinds[0], "nch=1e17", plain, "op\nset numdgt=12\nprint @f1[nch]\n");
    EXPECT_DOUBLE_EQ(printed(asked.result.out, "@f1[nch]"), 1e17) << asked.result.out << asked.result.err;

    const std::string unused = dir.write("unused.cir",
        "no instance\nv1 1 0 2\nr1 1 2 1k\nr2 2 0 1k\n.model f1 nmos level=55\n.op\n.print op v(2)\n.end\n");
    const ProgramResult plainRun = run_program(ZARNELL_C_PATH, { "-b", unused }, "", {}, work);
    EXPECT_EQ(plainRun.status, 0) << plainRun.out << plainRun.err;
    EXPECT_FALSE(contains(plainRun.err, text)) << plainRun.err;
}

INSTANTIATE_TEST_SUITE_P(B3soi, B3soifdKindDeck, ::testing::ValuesIn(kinds),
    [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

} // namespace
