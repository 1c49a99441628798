// The HiSIM2 temperature pass on built circuits (decks without analyses,
// a stand-in evaluation installed), against values worked out by hand:
// the band gap, the intrinsic density and the saturation velocity at two
// temperatures, the binning, the gate, series and substrate conductances,
// the doping limit, the warnings with their exact texts, the fatal
// geometry checks, and passes that repeat exactly. Without an evaluation
// the pass refuses the instance.
#include "hsm2_test_support.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

namespace {

using I = HSM2instance;

ErrorCode tempAgain(const DeckRun& run, std::string* out = nullptr, std::string* err = nullptr)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const ErrorCode code = HSM2temp(run.circuit->modelHeads[run.instance("m1")->model->modelType], run.circuit);
    const std::string printed = testing::internal::GetCapturedStdout();
    const std::string errors = testing::internal::GetCapturedStderr();
    if (out)
        *out = printed;
    if (err)
        *err = errors;
    return code;
}

// With tnom 27 (300.15 K), eg0 1.1785, bgtmp1 9.025e-5, bgtmp2 1e-7:
//   egtnom = 1.1785 - 300.15 (9.025e-5 + 1e-7 x 300.15) = 1.14240246 eV,
//   at 127 C (400.15 K): Eg = egtnom - 100 x 9.025e-5
//                         - (400.15^2 - 300.15^2) 1e-7 = 1.12637446 eV;
//   nin = 1.04e10 Tr^1.5 exp((q/k)(egtnom/300.15 - Eg/400.15) / 2):
//         1.04e10 at 27 C, 5.03741e12 at 127 C (Tr = 1.3331667);
//   Vmax at l = 1u (Lbin 1 um): (1 + vover 0.3 / 1^0.3) vmax 1e7
//         / (1.8 + 0.4 Tr + 0.1 Tr^2) = 1.3e7 / 2.3 = 5.652174e6 cm/s at
//         27 C, 1.3e7 / 2.5110 = 5.177220e6 at 127 C;
//   vcrit = vt0 ln(vt0 / (sqrt 2 x 1e-14)), vt0 = 0.0258641864 V: 0.730268 V.
TEST(Hsm2Temp, BandGapIntrinsicDensityAndVelocity)
{
    const HSM2evaluationInstalled evaluation;
    struct {
        const char* options;
        double T, Eg, nin, vmax;
    } cases[] = {
        { "", 300.15, 1.14240246025, 1.04e10, 5.652173913e6 },
        { ".options temp=127\n", 400.15, 1.12637446025, 5.037411830e12, 5.177220111e6 },
    };
    for (const auto& c : cases) {
        DeckRun run(HSM2deck("", "l=1u w=10u", c.options));
        ASSERT_EQ(run.run(), ERR_OK) << run.out << run.err;
        const HSM2instance* here = HSM2instanceOf(run);
        const HSM2instanceWork& w = here->work;
        EXPECT_NEAR(w.egtnom, 1.14240246025, 1e-12);
        EXPECT_NEAR(w.temperature, c.T, 1e-9);
        EXPECT_NEAR(w.Eg, c.Eg, 1e-12) << c.T;
        EXPECT_NEAR(w.nin / c.nin, 1.0, 1e-8) << c.T;
        EXPECT_NEAR(w.Vmax / c.vmax, 1.0, 1e-9) << c.T;
        EXPECT_NEAR(HSM2modelOf(here)->HSM2_vcrit, 0.7302681040, 1e-9);
        EXPECT_NEAR(HSM2modelOf(here)->work.tnom, 300.15, 1e-12);
    }
}

// temp on the instance replaces the circuit's; dtemp adds to either, and
// a second pass uses the same device temperature.
TEST(Hsm2Temp, InstanceTemperatureAndOffset)
{
    const HSM2evaluationInstalled evaluation;
    struct {
        const char* instance;
        double T;
    } cases[] = { { "dtemp=10", 310.15 }, { "temp=50", 323.15 }, { "temp=50 dtemp=-5", 318.15 } };
    for (const auto& c : cases) {
        DeckRun run(HSM2deck("", c.instance));
        ASSERT_EQ(run.run(), ERR_OK) << run.err;
        EXPECT_NEAR(HSM2instanceOf(run)->work.temperature, c.T, 1e-9) << c.instance;
        ASSERT_EQ(tempAgain(run), ERR_OK);
        EXPECT_NEAR(HSM2instanceOf(run)->work.temperature, c.T, 1e-9) << c.instance;
    }
}

// Columns: model card, instance card, what the pass forms, by hand.
struct ValueCase {
    const char* what;
    const char* model;
    const char* instance;
    double (*value)(const HSM2instance*);
    double expected;
    double tolerance; // relative
};

const ValueCase valueCases[] = {
    // vmax + lvmax / Lbin^lbinn: 1e7 + 1e6 / 2 at l = 2u.
    { "binned vmax", "lvmax=1e6", "l=2u", [](const I* h) { return h->work.binned.vmax; }, 1.05e7, 1e-15 },
    { "binned vmax, wbinn 2", "wvmax=4e6 wbinn=2", "w=2u", [](const I* h) { return h->work.binned.vmax; }, 1.1e7,
        1e-15 },
    // Weff = 10u = 1e-3 cm; Rg = (Weff / 3 + xgw) rshg / (ngcon (Lgate - xgl) nf)
    //      = (1e-3 / 3) 10 / 1e-4 = 33.3 ohm: grg = M / Rg = 0.03 S, 0.06 with m = 2.
    { "gate conductance", "corg=1 rshg=10", "w=10u l=1u", [](const I* h) { return h->work.grg; }, 0.03, 1e-12 },
    { "gate conductance, m 2", "corg=1 rshg=10", "w=10u l=1u m=2", [](const I* h) { return h->work.grg; }, 0.06,
        1e-12 },
    // rshg 0: reset to 1000 M.
    { "gate conductance reset", "corg=1 rshg=0", "m=3", [](const I* h) { return h->work.grg; }, 3000.0, 0.0 },
    // Rd = rd (ohm cm) / Weff_nf = 0.1 / 1e-3 = 100 ohm: 0.01 S.
    { "drain conductance", "corsrd=-1 rd=1e-3", "w=10u", [](const I* h) { return h->HSM2_drainConductance; }, 0.01,
        1e-12 },
    // Rs = rsh nrs + rs / Weff_nf = 20 x 2 + 0.1 / (5e-4 x 2) = 140 ohm.
    { "source conductance", "corsrd=-1 rsh=20 rs=1e-3", "w=10u nf=2 nrs=2",
        [](const I* h) { return h->HSM2_sourceConductance; }, 1.0 / 140.0, 1e-12 },
    // Internal resistances: no conductance between terminal and node, and
    // the noise conductance only with cothrml.
    { "internal, cothrml 0", "corsrd=2 rd=1e-3", "w=10u", [](const I* h) { return h->HSM2_internalGd; }, 0.0, 0.0 },
    { "internal drain, cothrml 0", "corsrd=2 rd=1e-3", "w=10u", [](const I* h) { return h->HSM2_drainConductance; },
        0.0, 0.0 },
    { "internal, cothrml 1", "corsrd=1 cothrml=1 rd=1e-3", "w=10u", [](const I* h) { return h->HSM2_internalGd; }, 0.01,
        1e-12 },
    { "internal source, cothrml 0", "corsrd=2 rs=1e-3", "w=10u", [](const I* h) { return h->HSM2_internalGs; }, 0.0,
        0.0 },
    // M (1/rbdb + gbmin) = 1/50 + 1e-12; a resistance below 1 mohm gives 1000 M.
    { "substrate rbdb", "corbnet=1", "", [](const I* h) { return h->work.grbdb; }, 0.02 + 1e-12, 1e-15 },
    { "substrate rbps", "corbnet=1 rbps=1e-4", "", [](const I* h) { return h->work.grbps; }, 1000.0, 0.0 },
    // DFM: mueph1 (1 + mphdfm (ln 1e17 - ln 5e17)) = 25000 (1 + 0.3 ln 5) = 37070.78.
    { "dfm mobility", "codfm=1", "nsubcdfm=1e17", [](const I* h) { return h->work.binned.mueph1; }, 37070.78434, 1e-9 },
    { "dfm without codfm", "", "nsubcdfm=1e17", [](const I* h) { return h->work.binned.mueph1; }, 25000.0, 0.0 },
    // Stress: a = 0 with two fingers and sd 0, so mueph is not corrected:
    // 25000 at w = l = 5u without any size term.
    { "no stress with sd 0", "muesti1=1e-6", "sa=1u sb=1u nf=2", [](const I* h) { return h->work.muepheff; }, 25000.0,
        0.0 },
    // One finger, l 5u: a = 2 / (1 / (2.5e-4 + 1e-4) + 1 / (2.5e-4 + 2e-4))
    // = 3.9375e-4 cm against a_ref 3.5e-4 cm; with k = 1, e = 1:
    // 25000 (1 + 1e-6 / a) / (1 + 1e-6 / a_ref) = 24992.0861.
    { "stress with one finger", "muesti1=1e-6", "sa=1u sb=2u", [](const I* h) { return h->work.muepheff; },
        24992.086103197, 1e-11 },
    // nover 0: no overlap potential and coefficient.
    { "nover 0", "nover=0", "", [](const I* h) { return h->work.Pb2over + h->work.ovcoef; }, 0.0, 0.0 },
    // Working values: l 2u = 2e-4 cm, Leff = Lgate - 2 xld = 2e-4 - 2e-6 cm.
    { "effective length", "xld=1e-8", "l=2u", [](const I* h) { return h->Leff; }, 1.98e-4, 1e-12 },
    { "effective width", "xwd=1e-8", "w=4u nf=2", [](const I* h) { return h->Weff_nf; }, 2 * (2e-4 - 2e-6), 1e-12 },
    { "oxide permittivity", "kappa=4", "", [](const I* h) { return h->work.epsox; }, 4 * 8.8541878e-14, 1e-15 },
};

class Hsm2TempValues : public ::testing::TestWithParam<ValueCase> { };

TEST_P(Hsm2TempValues, ByHand)
{
    const ValueCase& c = GetParam();
    const HSM2evaluationInstalled evaluation;
    DeckRun run(HSM2deck(c.model, c.instance));
    ASSERT_EQ(run.run(), ERR_OK) << run.out << run.err;
    const double value = c.value(HSM2instanceOf(run));
    if (c.tolerance == 0.0) {
        EXPECT_EQ(value, c.expected) << c.what;
    } else {
        EXPECT_NEAR(value / c.expected, 1.0, c.tolerance) << c.what << ": " << value;
    }
}

std::string valueName(const ::testing::TestParamInfo<ValueCase>& info)
{
    std::string name;
    for (const char* p = info.param.what; *p; p++)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Hsm2, Hsm2TempValues, ::testing::ValuesIn(valueCases), valueName);

// Columns: model card, instance card, a line the pass prints (stdout).
struct WarningCase {
    const char* model;
    const char* instance;
    const char* line;
};

const WarningCase warningCases[] = {
    { "tox=0", "",
        "warning(HiSIM2): TOX = 0.000000e+00\n warning(HiSIM2): The model parameter TOX must be positive.\n" },
    { "scp22=1e-9", "",
        "warning(HiSIM2): The model/instance parameter SCP22 (= 1.000000e-09) must be in the range "
        "[0.000000e+00 , 0.000000e+00].\n" },
    { "cgbo=-1e-12", "",
        "warning(HiSIM2): CGBO = -1.000000e-12\nwarning(HiSIM2): The model parameter CGBO must not be less than "
        "0.0.\n" },
    { "tnom=40", "",
        "warning(HiSIM2): The model/instance parameter TNOM (= 4.000000e+01) must be in the range "
        "[2.200000e+01 , 3.200000e+01].\n" },
    { "lmax=1e-6", "l=2u",
        "warning(HiSIM2): The model/instance parameter L (= 2.000000e-06) must be in the range "
        "[0.000000e+00 , 1.000000e-06].\n" },
    { "", "mphdfm=4",
        "warning(HiSIM2): The model/instance parameter MPHDFM (= 4.000000e+00) must be in the range "
        "[-3.000000e+00 , 3.000000e+00].\n" },
    // Binned: 1e7 + 2e7 / 1 at l = 1u.
    { "lvmax=2e7", "l=1u",
        "warning(HiSIM2): The model/instance parameter VMAX (= 3.000000e+07) must be in the range "
        "[1.000000e+05 , 2.000000e+07].\n" },
    // The oxide limit: kappa 8.8541878e-19 x 100 / tox (3e-7 cm) = 1.151044e-9.
    { "cgso=2e-9", "",
        "warning(HiSIM2): The model/instance parameter CGSO (= 2.000000e-09) must be in the range "
        "[0.000000e+00 , 1.151044e-09].\n" },
    { "corg=1 rshg=0", "", "warning(HiSIM2): The gate conductance reset to 1.0e3 mho.\n" },
};

class Hsm2TempWarnings : public ::testing::TestWithParam<WarningCase> { };

TEST_P(Hsm2TempWarnings, ExactText)
{
    const WarningCase& c = GetParam();
    const HSM2evaluationInstalled evaluation;
    DeckRun run(HSM2deck(c.model, c.instance));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const std::string::size_type at = run.out.find(c.line);
    EXPECT_NE(at, std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(c.line, at + 1), std::string::npos) << "once: " << run.out;
}

INSTANTIATE_TEST_SUITE_P(Hsm2, Hsm2TempWarnings, ::testing::ValuesIn(warningCases));

// The range warnings in their order: XLD before SC3VBS, VMAX before NSTI.
TEST(Hsm2Temp, WarningsInTheirOrder)
{
    const HSM2evaluationInstalled evaluation;
    DeckRun run(HSM2deck("sc3vbs=1 xld=6e-8 nsti=1e20 vmax=1", ""));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const std::string::size_type xld = run.out.find("parameter XLD");
    const std::string::size_type sc3vbs = run.out.find("parameter SC3VBS");
    const std::string::size_type vmax = run.out.find("parameter VMAX");
    const std::string::size_type nsti = run.out.find("parameter NSTI");
    ASSERT_NE(nsti, std::string::npos) << run.out;
    EXPECT_LT(xld, sc3vbs);
    EXPECT_LT(sc3vbs, vmax) << "the model's before the instance's";
    EXPECT_LT(vmax, nsti);
}

// A width coefficient that drives NSUBC to 0 or less (c = 1 + nsubcw / Wbin
// = -1 at w = 5u) resets it to 1e15, with two lines on the standard error;
// npext above the pocket doping gives the three-line warning there.
TEST(Hsm2Temp, DopingLimits)
{
    const HSM2evaluationInstalled evaluation;
    DeckRun run(HSM2deck("nsubcw=-10", ""));
    ASSERT_EQ(run.run(), ERR_OK);
    EXPECT_EQ(HSM2instanceOf(run)->work.binned.nsubc, 1e15);
    EXPECT_NE(run.err.find("*** warning(HiSIM): actual NSUBC value is negative -> reset to 1E+15.\n"
                           "    The model parameter  NSUBCW/NSUBCWP and/or NSUBCW2/NSUBCW2P might be wrong.\n"),
        std::string::npos)
        << run.err;
    EXPECT_EQ(run.out.find("NSUBC value"), std::string::npos) << "not on the standard output";

    DeckRun tail(HSM2deck("npext=5e18", ""));
    ASSERT_EQ(tail.run(), ERR_OK);
    EXPECT_NE(tail.err.find("*** warning(HiSIM): actual NPEXT value is smaller than NSUBC and/or greater than NSUBP.\n"
                            "    ( Npext = 5.000000e+18 , NSUBC = "),
        std::string::npos)
        << tail.err;
    EXPECT_NE(tail.err.find("    The model parameter  NPEXTW and/or NPEXTWP might be wrong.\n"), std::string::npos);
}

// sc3vbs < 0 bounds a large sc3 from above; sc3vbs 0 leaves it (1 m = 100 cm).
TEST(Hsm2Temp, Sc3Limit)
{
    const HSM2evaluationInstalled evaluation;
    DeckRun limited(HSM2deck("sc3=1 sc3vbs=-0.5", "l=1u w=10u"));
    ASSERT_EQ(limited.run(), ERR_OK);
    const double bound = HSM2instanceOf(limited)->work.binned.sc3;
    EXPECT_GT(bound, 0.0);
    EXPECT_LT(bound, 0.999 * 100.0);
    DeckRun free(HSM2deck("sc3=1", "l=1u w=10u"));
    ASSERT_EQ(free.run(), ERR_OK);
    EXPECT_EQ(HSM2instanceOf(free)->work.binned.sc3, 100.0);
}

// Two passes give the same working values and print the same lines; the
// parameters as set are untouched.
TEST(Hsm2Temp, PassesRepeatExactly)
{
    const HSM2evaluationInstalled evaluation;
    DeckRun run(HSM2deck("tox=0 lvmax=1e6 codfm=1 corsrd=-1 rd=1e-3 corg=1 rshg=10 corbnet=1 sc3=1e-8 sc3vbs=-0.5",
        "l=2u w=3u nsubcdfm=2e17 dtemp=3"));
    ASSERT_EQ(run.run(), ERR_OK);
    const HSM2instance* here = HSM2instanceOf(run);
    HSM2instanceWork first;
    std::memcpy(&first, &here->work, sizeof first);
    HSM2modelWork modelFirst;
    std::memcpy(&modelFirst, &HSM2modelOf(here)->work, sizeof modelFirst);
    const double leff = here->Leff;
    std::string out1, out2, err1, err2;
    ASSERT_EQ(tempAgain(run, &out1, &err1), ERR_OK);
    ASSERT_EQ(tempAgain(run, &out2, &err2), ERR_OK);
    EXPECT_EQ(std::memcmp(&first, &here->work, sizeof first), 0);
    EXPECT_EQ(std::memcmp(&modelFirst, &HSM2modelOf(here)->work, sizeof modelFirst), 0);
    EXPECT_EQ(here->Leff, leff);
    EXPECT_EQ(out1, out2);
    EXPECT_EQ(err1, err2);
    EXPECT_NE(out1.find("TOX = "), std::string::npos);
    EXPECT_EQ(here->HSM2_l, 2e-6) << "the parameter as set";
    EXPECT_EQ(HSM2modelOf(here)->HSM2_tox, 0.0);
    EXPECT_EQ(HSM2modelOf(here)->HSM2_tnom, 27.0);
}

// Columns: model card, instance card, the fatal message.
TEST(Hsm2Temp, FatalGeometry)
{
    const HSM2evaluationInstalled evaluation;
    struct {
        const char* model;
        const char* instance;
        const char* message;
    } cases[] = {
        // Lgate = 1e-7 cm with ll = xld = 0: not above 1 nm.
        { "", "l=1e-9", "Fatal error: HiSIM2: MOSFET(m1) MODEL(nch): effective channel length is smaller than 1nm\n" },
        { "xld=5e-7", "l=1u",
            "Fatal error: HiSIM2: MOSFET(m1) MODEL(nch): effective channel length is smaller than 1nm\n" },
        { "xwd=2.5e-6", "w=5u",
            "Fatal error: HiSIM2: MOSFET(m1) MODEL(nch): effective channel width is negative or 0\n" },
        { "", "nf=0", "Fatal error: HiSIM2: MOSFET(m1) MODEL(nch): NF and NGCON must be positive\n" },
        { "", "ngcon=-1", "Fatal error: HiSIM2: MOSFET(m1) MODEL(nch): NF and NGCON must be positive\n" },
    };
    for (const auto& c : cases) {
        DeckRun run(HSM2deck(c.model, c.instance));
        EXPECT_EQ(run.run(), ERR_NO_PARAM) << c.instance;
        EXPECT_EQ(run.messages(), c.message) << c.instance;
    }
    // Slightly above 1 nm passes.
    DeckRun above(HSM2deck("", "l=1.01e-9"));
    EXPECT_EQ(above.run(), ERR_OK) << above.messages();
}

// Without an evaluation the first instance the pass reaches is refused
// once its values are formed: 7, the fatal text once, the other instance
// not reached.
TEST(Hsm2Temp, RefusedWithoutAnEvaluation)
{
    ASSERT_EQ(HSM2evaluate, nullptr);
    DeckRun run("refused\nvd d 0 1\nm1 d d 0 0 nch\nm2 d d 0 0 nch\n.model nch nmos level=61\n.end\n");
    EXPECT_EQ(run.run(), ERR_NO_PARAM);
    const HSM2instance* first = reinterpret_cast<const HSM2instance*>(run.instance("m1")->model->instances);
    const HSM2instance* second = reinterpret_cast<const HSM2instance*>(first->header.nextInstance);
    EXPECT_EQ(run.messages(),
        "Fatal error: HiSIM2: MOSFET(" + std::string(first->header.instanceName)
            + ") MODEL(nch): the model evaluation needs the HiSIM 2.5.1 threshold-voltage, channel-charge and "
              "drain-current equations, which are not available in this binary\n");
    EXPECT_NEAR(first->work.egtnom, 1.14240246025, 1e-12) << "its own steps ran";
    EXPECT_EQ(second->work.egtnom, 0.0) << "not reached";
}

} // namespace
