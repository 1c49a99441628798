// Terminal quantities of solved one-dimensional devices: conductances
// against differences of converged currents, junction capacitance against
// the depletion formula, the block iteration against the direct solve and
// its fall-back, the bipolar admittances at low frequency against the
// conductances, the projection to a new voltage, and the truncation step.
#include "grelt/oned/one_small_signal.h"

#include "grelt/oned/one_dim.h"
#include "grelt/oned/one_projection.h"
#include "maths/sparse/sparse.h"
#include "grelt/oned/one_solve.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/support/integration.h"

#include "one_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr double VT = 0.025864186681;
constexpr double NI = 1.13761e10;
constexpr double Q = 1.60219177e-19;
constexpr double EPS_SI = 11.7 * 8.854e-14;  // F/cm, silicon's default permittivity
constexpr double TWO_PI = 6.283185307179586;

class OneAdmittanceTest : public ::testing::Test {
protected:
    void SetUp() override { numerical_cards_install(); }
    void TearDown() override { numerical_cards_remove(); }
};

// NA = ND = 1e16, p 0-10 um, n 10-20 um, 5 nm at the junction, A = 1e-4 cm^2.
std::string junction(const std::string& extra = "")
{
    return "+ x.mesh location=0\n+ x.mesh location=10 h.end=0.005 h.max=0.2 ratio=1.1\n"
           "+ x.mesh location=20 h.start=0.005 h.max=0.2 ratio=1.1\n+ material number=1 silicon\n"
           "+ domain number=1 material=1\n+ doping uniform p.type conc=1e16 x.low=0 x.high=10\n"
           "+ doping uniform n.type conc=1e16 x.low=10 x.high=20\n+ options defa=1e-8\n+ method dreltol=1e-9\n" +
           extra;
}


double current(OneDevice& d)
{
    double i = 0.0;
    NUMDterminalCurrent(d.device, false, 0.0, &i);
    return i;
}

TEST_F(OneAdmittanceTest, DiodeConductanceIsTheSlopeOfItsCurrent)
{
    OneDevice d(junction("+ models srh\n"));
    ASSERT_EQ(d.setupResult, ERR_OK) << numerical_messages();
    for (double v : { -1.0, 0.0, 0.4, 0.6 }) {
        ASSERT_TRUE(d.ramp(0.0, v, 0.1)) << v;
        auto at = [&](double volts) {
            d.bias(volts);
            d.solve();
            return current(d);
        };
        // Steps of 0.1 mV: the central difference of e^(V/Vt) is off by
        // (h/Vt)^2/6, 2.5e-6 here.
        double slope = (at(v + 1e-4) - at(v - 1e-4)) / 2e-4;
        at(v);
        double g = 0.0;
        NUMDincrementalConductance(d.device, false, 0.0, &g);
        // Below 1e-13 S (currents of 1e-17 A over the steps) the solver's
        // tolerance shows.
        EXPECT_NEAR(g, slope, 1e-4 * std::fabs(slope) + 2e-14) << v;
        // At omega 0 the admittance is that conductance.
        numericalSettings.acAnalysis = AC_METHOD_SOR;
        OneComplex y;
        EXPECT_EQ(NUMDacAdmittance(d.device, 0.0, &y), AC_METHOD_SOR);
        EXPECT_NEAR(y.real(), g, 1e-6 * std::fabs(g) + 1e-20) << v;
        EXPECT_EQ(y.imag(), 0.0);
        ASSERT_TRUE(d.ramp(v, 0.0, 0.1));
    }
}

TEST_F(OneAdmittanceTest, JunctionCapacitanceFollowsTheDepletionFormula)
{
    OneDevice d(junction());
    ASSERT_EQ(d.setupResult, ERR_OK) << numerical_messages();
    const double vbi = VT * 2.0 * std::asinh(1e16 / (2 * NI));
    const double omega = TWO_PI * 1e6;
    auto formula = [&](double v) {
        return 1e-4 * std::sqrt(Q * EPS_SI * 1e16 * 1e16 / (2 * 2e16 * (vbi - v - 2 * VT)));
    };
    EXPECT_NEAR(formula(-2.0), 1.24984e-12, 0.0001e-12);
    EXPECT_NEAR(formula(-5.0), 0.856496e-12, 0.00001e-12);
    double c[2] = {};
    const double volts[2] = { -2.0, -5.0 };
    double from = 0.0;
    for (int k = 1; k >= 0; k--) {
        ASSERT_TRUE(d.ramp(from, volts[k], 0.25));
        from = volts[k];
        numericalSettings.acAnalysis = AC_METHOD_DIRECT;
        OneComplex y;
        NUMDacAdmittance(d.device, omega, &y);
        c[k] = y.imag() / omega;
        EXPECT_NEAR(c[k], formula(volts[k]), 0.02 * formula(volts[k])) << volts[k];
    }
    double slope = (1 / (c[1] * c[1]) - 1 / (c[0] * c[0])) / 3.0;
    EXPECT_NEAR(slope, 2.41002e23, 0.01 * 2.41002e23);
    double intercept = -2.0 + 1 / (c[0] * c[0]) / slope;
    EXPECT_NEAR(intercept + 2 * VT, 0.707984, 0.010);
}

TEST_F(OneAdmittanceTest, BlockIterationAgreesWithTheDirectSolveAndFallsBack)
{
    OneDevice d(junction("+ models srh\n"));
    ASSERT_EQ(d.setupResult, ERR_OK);
    ASSERT_TRUE(d.ramp(0.0, 0.5, 0.1));
    const double omega = TWO_PI * 1e3;
    OneComplex sor;
    OneComplex direct;
    numericalSettings.acAnalysis = AC_METHOD_SOR;
    testing::internal::CaptureStdout();
    EXPECT_EQ(NUMDacAdmittance(d.device, omega, &sor), AC_METHOD_SOR);
    testing::internal::GetCapturedStdout();
    numericalSettings.acAnalysis = AC_METHOD_DIRECT;
    EXPECT_EQ(NUMDacAdmittance(d.device, omega, &direct), AC_METHOD_DIRECT);
    EXPECT_NEAR(sor.real(), direct.real(), 1e-6 * std::abs(direct));
    EXPECT_NEAR(sor.imag(), direct.imag(), 1e-6 * std::abs(direct));
    EXPECT_GT(direct.imag(), 0.0);

    // Far above the carriers' response the iteration fails: once with the
    // switch, which stays; the iteration-only method gives zero instead.
    d.solve();
    numericalSettings.acAnalysis = AC_METHOD_SOR_ONLY;
    OneComplex y;
    testing::internal::CaptureStdout();
    EXPECT_EQ(NUMDacAdmittance(d.device, TWO_PI * 1e12, &y), AC_METHOD_SOR_ONLY);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("SOR failed at 1e+12 Hz, returning null admittance.\n"), std::string::npos) << out;
    EXPECT_EQ(y, OneComplex(0.0, 0.0));
    numericalSettings.acAnalysis = AC_METHOD_SOR;
    testing::internal::CaptureStdout();
    EXPECT_EQ(NUMDacAdmittance(d.device, TWO_PI * 1e12, &y), AC_METHOD_DIRECT);
    d.solve();
    EXPECT_EQ(NUMDacAdmittance(d.device, TWO_PI * 2e12, &y), AC_METHOD_DIRECT);
    out = testing::internal::GetCapturedStdout();
    const std::string message = "SOR failed at 1e+12 Hz, switching to direct-method ac analysis.\n";
    EXPECT_NE(out.find(message), std::string::npos) << out;
    EXPECT_EQ(out.find("SOR failed", out.find(message) + 1), std::string::npos) << out;
    EXPECT_EQ(numericalSettings.acAnalysis, AC_METHOD_DIRECT);
    EXPECT_NE(y, OneComplex(0.0, 0.0));
}

// The block iteration started from the unit-voltage solve the conductance
// leaves gives every bit the iteration that makes that solve itself gives;
// the mark is used up by the one iteration. The admittance is that of a
// conductance and a capacitance (both parts positive).
TEST_F(OneAdmittanceTest, BlockIterationFromTheConductanceSolveIsTheSameAsSolvingAgain)
{
    OneDevice d(junction("+ models srh\n"));
    ASSERT_EQ(d.setupResult, ERR_OK);
    struct Case {
        double volts, hertz;
    };
    double from = 0.0;
    for (const Case& c : { Case { -1.0, 1e6 }, Case { 0.0, 1e3 }, Case { 0.5, 1e5 }, Case { 0.6, 1e5 } }) {
        ASSERT_TRUE(d.ramp(from, c.volts, 0.1)) << c.volts;
        from = c.volts;
        numericalSettings.acAnalysis = AC_METHOD_SOR;
        double g = 0.0;
        NUMDincrementalConductance(d.device, false, 0.0, &g);
        EXPECT_GT(g, 0.0) << c.volts;
        EXPECT_TRUE(d.device->unitSolveInUpdate);
        OneComplex kept;
        // The iteration's passes print their convergence misses.
        testing::internal::CaptureStdout();
        const int keptMethod = NUMDacAdmittance(d.device, TWO_PI * c.hertz, &kept);
        const bool markLeft = d.device->unitSolveInUpdate;
        OneComplex solved;
        const int solvedMethod = NUMDacAdmittance(d.device, TWO_PI * c.hertz, &solved);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(keptMethod, AC_METHOD_SOR) << c.volts;
        EXPECT_EQ(solvedMethod, AC_METHOD_SOR) << c.volts;
        EXPECT_FALSE(markLeft);
        EXPECT_EQ(kept.real(), solved.real()) << c.volts;
        EXPECT_EQ(kept.imag(), solved.imag()) << c.volts;
        EXPECT_GT(kept.real(), 0.0) << c.volts;
        EXPECT_GT(kept.imag(), 0.0) << c.volts;
    }
}

std::string bipolar()
{
    return "+ x.mesh location=0\n+ x.mesh width=6 number=120\n+ material number=1 silicon\n"
           "+ domain number=1 material=1\n+ doping uniform n.type conc=1e19 x.low=0 x.high=1\n"
           "+ doping uniform p.type conc=1e17 x.low=1 x.high=3\n"
           "+ doping uniform n.type conc=1e16 x.low=3 x.high=6\n+ options base.depth=2 defa=3e-8\n"
           "+ method dreltol=1e-9\n";
}

struct BipolarCurrents {
    double ie, ic;
};

BipolarCurrents bipolarAt(OneDevice& d, double vbe, double vce)
{
    d.biasBipolar(vbe, vce);
    d.solve();
    BipolarCurrents c {};
    NBJTterminalCurrents(d.device, false, 0.0, &c.ie, &c.ic);
    return c;
}

TEST_F(OneAdmittanceTest, BipolarConductancesAndLowFrequencyAdmittances)
{
    OneDevice d(bipolar(), true);
    ASSERT_EQ(d.setupResult, ERR_OK) << numerical_messages();
    struct Bias {
        double vbe, vce;
    };
    // Forward active and saturated, reached by small steps.
    const Bias biases[] = { { 0.6, 3.0 }, { 0.7, 0.1 } };
    double vbe = 0.0;
    double vce = 0.0;
    for (const Bias& b : biases) {
        for (int k = 1; k <= 30; k++) {
            bipolarAt(d, vbe + (b.vbe - vbe) * k / 30, vce + (b.vce - vce) * k / 30);
            ASSERT_TRUE(d.device->converged) << b.vbe << " " << b.vce;
        }
        vbe = b.vbe;
        vce = b.vce;
        const double h = 1e-4;
        BipolarCurrents cPlus = bipolarAt(d, vbe, vce + h);
        BipolarCurrents cMinus = bipolarAt(d, vbe, vce - h);
        BipolarCurrents bPlus = bipolarAt(d, vbe + h, vce);
        BipolarCurrents bMinus = bipolarAt(d, vbe - h, vce);
        BipolarCurrents here = bipolarAt(d, vbe, vce);
        EXPECT_GT(here.ic, 0.0);
        double dIeDVc, dIcDVc, dIeDVb, dIcDVb;
        NBJTconductance(d.device, false, 0.0, &dIeDVc, &dIcDVc, &dIeDVb, &dIcDVb);
        auto near = [](double stamped, double difference, const char* what) {
            EXPECT_NEAR(stamped, difference, 1e-4 * std::fabs(difference) + 1e-12) << what;
        };
        near(dIcDVc, (cPlus.ic - cMinus.ic) / (2 * h), "dIc/dVce");
        near(dIeDVc, (cPlus.ie - cMinus.ie) / (2 * h), "dIe/dVce");
        near(dIcDVb, (bPlus.ic - bMinus.ic) / (2 * h), "dIc/dVbe");
        near(dIeDVb, (bPlus.ie - bMinus.ie) / (2 * h), "dIe/dVbe");
        // The admittances at 1 Hz are those conductances.
        numericalSettings.acAnalysis = AC_METHOD_DIRECT;
        OneComplex yEC, yCC, yEB, yCB;
        BJTadmittance(d.device, TWO_PI, &yEC, &yCC, &yEB, &yCB);
        EXPECT_NEAR(yCC.real(), dIcDVc, 1e-4 * std::fabs(dIcDVc));
        EXPECT_NEAR(yCB.real(), dIcDVb, 1e-4 * std::fabs(dIcDVb));
        EXPECT_NEAR(yEC.real(), dIeDVc, 1e-4 * std::fabs(dIeDVc) + 1e-12);
        EXPECT_NEAR(yEB.real(), dIeDVb, 1e-4 * std::fabs(dIeDVb));
        d.solve();
    }
}

TEST_F(OneAdmittanceTest, ProjectionStartsNearTheNewSolution)
{
    OneDevice d(junction("+ models srh\n"));
    ASSERT_EQ(d.setupResult, ERR_OK);
    ASSERT_TRUE(d.ramp(0.0, 0.4, 0.1));
    OneDimDevice* device = d.device;
    double g = 0.0;
    NUMDincrementalConductance(device, false, 0.0, &g);
    // Solve at 0.45 V for reference, then return and project.
    d.bias(0.45);
    d.solve();
    std::vector<double> reference(device->solution, device->solution + device->numEqns + 1);
    ASSERT_TRUE(d.ramp(0.45, 0.4, 0.05));
    double g40 = 0.0;
    NUMDincrementalConductance(device, false, 0.0, &g40);
    NUMDprojectVoltage(device, 0.05);
    EXPECT_NEAR(d.node(device->nodeCount)->psi, d.node(device->nodeCount)->psiEquil - 0.45 / VT, 1e-9);
    double projectedError = 0.0;
    double unmovedError = 0.0;
    for (int i = 2; i < device->nodeCount; i++) {
        const OneDimNode* node = d.node(i);
        double projected = device->solution[node->eqnN];
        projectedError = std::fmax(projectedError, std::fabs(std::log(projected / reference[node->eqnN])));
        unmovedError = std::fmax(unmovedError, std::fabs(std::log(node->n / reference[node->eqnN])));
        EXPECT_GT(projected, 0.0);
    }
    // The first-order projection removes most of the change of the
    // minority densities (a factor e^(0.05/Vt) = 6.9).
    EXPECT_LT(projectedError, 0.5 * unmovedError) << projectedError << " " << unmovedError;
    ONEbiasSolve(device, 50, false, nullptr);
    EXPECT_TRUE(device->converged);

    // A change below a thousandth of the thermal voltage only copies the
    // node values.
    NUMDprojectVoltage(device, 1e-5);
    const OneDimNode* node = d.node(10);
    EXPECT_EQ(device->solution[node->eqnN], node->n);
    EXPECT_EQ(device->solution[node->eqnPsi], node->psi);
}

// A device with no factors (never solved) cannot project: the contact
// moves by the step and the nodes are copied, and nothing is solved.
TEST_F(OneAdmittanceTest, ProjectionWithoutFactorsOnlyMovesTheContact)
{
    OneDevice d(junction("+ models srh\n"), false, false);
    ASSERT_EQ(d.setupResult, ERR_OK);
    OneDimDevice* device = d.device;
    ASSERT_TRUE(device->matrix == nullptr || !device->matrix->Factored);
    OneDimNode* last = d.node(device->nodeCount);
    const double before = last->psi;
    NUMDprojectVoltage(device, 0.1);
    EXPECT_NEAR(last->psi, before - 0.1 / d.globals.VNorm, 1e-12 * std::fabs(before) + 1e-12);
}

TEST_F(OneAdmittanceTest, TruncationStepWithExactPredictions)
{
    OneDevice d(junction());
    ASSERT_EQ(d.setupResult, ERR_OK);
    OneDimDevice* device = d.device;
    // Constant densities in the history: the predictions are exact, the
    // error sum falls to abstol and the step follows from it.
    double* present = device->devStates[0];
    for (int k = 1; k < 3; k++)
        for (int i = 0; i < d.stateCount; i++)
            device->devStates[k][i] = present[i];
    double history[8] = { 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0 };
    IntegrationInfo info {};
    info.method = INTEG_GEAR;
    info.order = 1;
    info.delta = history;
    info.lteCoeff = computeLTECoeff(&info);
    for (int i = 1; i <= device->nodeCount; i++) {
        OneDimNode* node = d.node(i);
        node->n = present[node->stateBase + 1];
        node->p = present[node->stateBase + 3];
    }
    double step = ONEtruncationError(device, &info, 1e-9);
    double e = std::sqrt(1e-12 / device->numEqns);
    EXPECT_NEAR(step, 1e-9 / std::sqrt(e), 1e-12 * 1e-9 / std::sqrt(e));
    EXPECT_EQ(d.node(5)->nPredicted, present[d.node(5)->stateBase + 1]);
}

} // namespace

namespace {

TEST_F(OneAdmittanceTest, ARampDrawsTheChargingCurrentOfTheJunction)
{
    // -5 V to -4 V in 1 us by 100 backward-Euler steps: at mid-ramp the
    // current is C(-4.5 V) dV/dt, the depletion capacitance carrying it.
    OneDevice d(junction());
    ASSERT_EQ(d.setupResult, ERR_OK);
    OneDimDevice* device = d.device;
    ASSERT_TRUE(d.ramp(0.0, -5.0, 0.25));
    const double vbi = VT * 2.0 * std::asinh(1e16 / (2 * NI));
    const double c45 = 1e-4 * std::sqrt(Q * EPS_SI * 1e16 * 1e16 / (2 * 2e16 * (vbi + 4.5 - 2 * VT)));
    EXPECT_NEAR(c45 * 1e6, 0.897e-6, 0.001e-6);
    const double dt = 1e-8;
    double history[8] = {};
    for (double& h : history)
        h = dt / d.globals.TNorm;
    IntegrationInfo info {};
    info.method = INTEG_GEAR;
    info.order = 1;
    info.delta = history;
    computeIntegCoeff(INTEG_GEAR, 1, history, info.intCoeff);
    double midRamp = 0.0;
    for (int k = 1; k <= 100; k++) {
        for (int i = 0; i < d.stateCount; i++)
            device->devStates[1][i] = device->devStates[0][i];
        d.bias(-5.0 + 0.01 * k);
        ONEbiasSolve(device, 50, true, &info);
        ASSERT_TRUE(device->converged) << k;
        if (k == 50)
            NUMDterminalCurrent(device, true, info.intCoeff[0], &midRamp);
    }
    EXPECT_NEAR(midRamp, c45 * 1e6, 0.01 * c45 * 1e6);
    EXPECT_GT(device->statistics->iterations[STAT_TRAN], 100);
}

} // namespace
