// The B3SOIFD load with a smooth film term installed (this build ships
// none), on circuits built by the kind's real setup and temperature pass:
// the stamped Jacobian against central differences (DC and transient
// forms) over subthreshold, linear, saturation, reverse and
// self-heating, the backgate column included; the charges it has with
// xpart = -1 (overlap and substrate) against their capacitances; the
// small-signal and pole-zero loads against the DC stamps; the body
// potential's first step against its closed form.
#include "smooth_film_term.h"

#include "kit_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

namespace {

const auto* const filmTerm = ::testing::AddGlobalTestEnvironment(new SmoothFilmTerm);

const std::string cardF1 = "tox=1e-8 tsi=4e-8 tbox=3e-7 nch=1e17";
const std::vector<std::string> fourNodes = { "d", "g", "s", "e" };

void put(const KitBench& bench, std::vector<double>& x, const std::string& name, double v)
{
    const int k = bench.unknownIndex(name);
    if (k >= 0)
        x[k] = v;
}

KitTolerance tolerance()
{
    KitTolerance t;
    t.relative = 1e-5;
    t.absolute = 1e-15;
    t.step = 1e-6;
    return t;
}

// Gate, drain and backgate biases, sign -1 for the p-channel card; the
// temperature rise 2 K under self-heating.
std::vector<KitBiasPoint> grid(const KitBench& bench, double sign)
{
    std::vector<KitBiasPoint> points;
    for (double vg : { 0.1, 0.6, 1.2, 2.0 }) {
        for (double vd : { -0.8, 0.05, 0.4, 1.5 }) {
            for (double ve : { -1.0, 0.0, 1.0 }) {
                KitBiasPoint p { "grid", std::vector<double>(bench.unknowns().size(), 0.0) };
                put(bench, p.x, "g", sign * vg);
                put(bench, p.x, "d", sign * vd);
                put(bench, p.x, "e", sign * ve);
                put(bench, p.x, bench.instanceName() + "#Temp", 2.0);
                points.push_back(p);
            }
        }
    }
    return points;
}

struct Case {
    const char* name;
    const char* model;
    const char* instance;
    double sign;
};

class B3soifdHarness : public ::testing::TestWithParam<Case> { };

KitBench bench(const Case& c)
{
    return KitBench(
        "B3SOIFD", cardF1 + " xpart=-1 " + c.model, std::string("w=10u l=1u ") + c.instance, 27.0, "m1", fourNodes);
}

TEST_P(B3soifdHarness, JacobianDcAndTransient)
{
    KitBench b = bench(GetParam());
    ASSERT_EQ(b.failure(), "");
    const std::vector<KitBiasPoint> points = grid(b, GetParam().sign);
    EXPECT_EQ(kitReport(kitJacobianCheck(b, points, KitForm::Dc, tolerance())), "");
    EXPECT_EQ(kitReport(kitJacobianCheck(b, points, KitForm::Transient, tolerance())), "");
}

// The pole-zero load has the gate, drain and source only (no backgate or
// temperature node); gmin off (the DC load puts it between gate and
// internal drain, the small-signal forms do not).
TEST_P(B3soifdHarness, ChargesAndSmallSignal)
{
    KitBench b = bench(GetParam());
    ASSERT_EQ(b.failure(), "");
    const std::vector<KitBiasPoint> points = grid(b, GetParam().sign);
    EXPECT_EQ(kitReport(kitChargeCheck(b, points, tolerance())), "");
    b.circuit()->gmin = 0.0;
    const std::string reason = "the pole-zero load has the gate, drain and source only";
    std::vector<KitStampException> pz = { { "e", "*", reason }, { "*", "e", reason } };
    const std::string temp = b.instanceName() + "#Temp";
    if (b.unknownIndex(temp) >= 0) {
        pz.push_back({ temp, "*", reason });
        pz.push_back({ "*", temp, reason });
    }
    EXPECT_EQ(kitReport(kitSmallSignalCheck(b, points, 1e3, tolerance(), {}, pz)), "");
}

std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(B3soifd, B3soifdHarness,
    ::testing::Values(Case { "N", "", "", 1.0 }, Case { "P", "pmos", "", -1.0 },
        Case { "HeatedN", "shmod=1", "rth0=0.01", 1.0 }, Case { "HeatedP", "pmos shmod=1", "rth0=0.01", -1.0 },
        Case { "Mobmod1", "mobmod=1 ngate=5e19", "", 1.0 }),
    caseName);

// A B3SOIFD instance whose body is given on the card (five nodes): the
// shared small-signal and pole-zero loads leave the body's row and column
// untouched.
TEST(B3soifdLoad, SmallSignalFormsTouchNoBodyElement)
{
    KitBench b("B3SOIFD", cardF1 + " xpart=-1", "w=10u l=1u", 27.0, "m1", { "d", "g", "s", "e", "b" });
    ASSERT_EQ(b.failure(), "");
    std::vector<double> x(b.unknowns().size(), 0.0);
    put(b, x, "g", 1.2);
    put(b, x, "d", 0.8);
    put(b, x, "b", 0.3);
    ASSERT_TRUE(b.settle(modeDcOp | initFloating, x));
    b.load(modeDcOp | initSmallSignal);
    const int body = b.unknownIndex("b");
    ASSERT_GE(body, 0);
    b.loadAc(1e6);
    KitComplexMatrix ac = b.complexStamps();
    b.loadPz(std::complex<double>(-1e5, 1e6));
    KitComplexMatrix pz = b.complexStamps();
    int touched = 0;
    for (std::size_t k = 0; k < ac.size(); k++) {
        EXPECT_EQ(ac[body][k], 0.0) << k;
        EXPECT_EQ(ac[k][body], 0.0) << k;
        EXPECT_EQ(pz[body][k], 0.0) << k;
        EXPECT_EQ(pz[k][body], 0.0) << k;
        touched += ac[k][k] != 0.0;
    }
    EXPECT_GT(touched, 2);
}

// With kb1 = dvbd0 = vbsa = 0 the body potential's start is phi -
// qsi / (2 csi): qsi = 1e17 x 1.60219e-19 x 1e6 x 4e-8 = 6.40876e-4 C/m^2,
// csi = 1.03594e-10 / 4e-8 = 2.58985e-3 F/m^2, so 0.1237284 V below phi;
// and with no backgate coupling Vbs0 is the smooth minimum of it and
// phi - delp. (The length, width and cross coefficients of dvbd0 default
// to 1: they are zeroed too.)
TEST(B3soifdBody, StartOfTheBodyPotential)
{
    KitBench b("B3SOIFD", cardF1 + " kb1=0 dvbd0=0 ldvbd0=0 wdvbd0=0 pdvbd0=0 vbsa=0 xpart=-1", "w=10u l=1u", 27.0,
        "m1", fourNodes);
    ASSERT_EQ(b.failure(), "");
    const B3SOIFDinstance* h = nullptr;
    for (double vg : { 0.2, 0.8, 1.6 }) {
        std::vector<double> x(b.unknowns().size(), 0.0);
        put(b, x, "g", vg);
        put(b, x, "d", 0.1);
        ASSERT_TRUE(b.settle(modeDcOp | initFloating, x));
        h = reinterpret_cast<const B3SOIFDinstance*>(b.instance());
        const double phi = h->sizeParams->phi;
        const double qsi = 1e17 * 1.60219e-19 * 1e6 * 4e-8;
        const double csi = 1.03594e-10 / 4e-8;
        EXPECT_NEAR(0.5 * qsi / csi, 0.1237284, 1e-7);
        EXPECT_NEAR(h->logValues[21], phi - 0.5 * qsi / csi, 1e-12);
        const double limit = phi - h->sizeParams->delp;
        const double t = limit - h->logValues[21] - 0.005;
        EXPECT_NEAR(h->logValues[20], limit - 0.5 * (t + std::sqrt(t * t + 0.02)), 1e-12);
    }
}

// The whole chain against body_chain.py (beside this file), which writes
// the setup, the temperature pass and the chain out from the card and the
// kind's defaults: Vbs0t, Vbs0, the film correction Vbs0mos, the
// front-gate coupling Vbs0eff and Vbseff at three gate biases, Vds = 0.1,
// Ves = 0. The numbers are the script's output.
TEST(B3soifdBody, ChainMatchesItsTranscription)
{
    struct Row {
        double vg, vbs0t, vbs0, vbs0mos, vbs0eff, vbseff;
    };
    const Row rows[] = {
        { 0.2, 0.69081407795753857, 0.65894125461358288, 0.65745696432235656, 0.65799591816783742,
            0.63640684057382813 },
        { 0.8, 0.69081407795753857, 0.65894125461358288, 0.65745696432235656, 0.6588172810262013,
            0.63710214766795825 },
        { 1.6, 0.69081407795753857, 0.65894125461358288, 0.65745696432235656, 0.658883865341233,
            0.63715847319910823 },
    };
    KitBench b("B3SOIFD", cardF1 + " kb1=0 dvbd0=0 ldvbd0=0 wdvbd0=0 pdvbd0=0 vbsa=0 xpart=-1", "w=10u l=1u", 27.0,
        "m1", fourNodes);
    ASSERT_EQ(b.failure(), "");
    for (const Row& r : rows) {
        std::vector<double> x(b.unknowns().size(), 0.0);
        put(b, x, "g", r.vg);
        put(b, x, "d", 0.1);
        ASSERT_TRUE(b.settle(modeDcOp | initFloating, x));
        const double* v = reinterpret_cast<const B3SOIFDinstance*>(b.instance())->logValues;
        EXPECT_NEAR(v[21], r.vbs0t, 1e-12) << r.vg;
        EXPECT_NEAR(v[20], r.vbs0, 1e-12) << r.vg;
        EXPECT_NEAR(v[19], r.vbs0mos, 1e-12) << r.vg;
        EXPECT_NEAR(v[16], r.vbs0eff, 1e-12) << r.vg;
        EXPECT_NEAR(v[23], r.vbseff, 1e-12) << r.vg;
    }
}

} // namespace
