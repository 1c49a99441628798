// The VBIC model equations and temperature mapping as pure functions:
// every derivative against a central difference of its value over biases
// that cover each branch of the depletion charges (Qj below and above
// FC·P, with AJ > 0; Qrt with reach-through smoothing and beyond -VRT), both
// base-charge forms, and the hand-worked values of the defaults.
#include "devices/bipolar/vbic/vbic_defs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

// The model's vector with the table's defaults, the values named set on
// top, mapped to 27 degrees Celsius with tnom 27 (the identity, but it
// fills the ebbe entry).
std::vector<double> vectorOf(const std::map<int, double>& set)
{
    std::vector<double> par(VP_COUNT, 0.0);
    for (int row = 3; row < VBICmodelView.count; row++) {
        const int id = VBICmodelParams[row].paramId;
        const int index = VBICvectorIndex(id);
        if (index >= 0 && VBICmodelView.hasDefault(row))
            par[index] = VBICmodelView.defaultOf(row);
    }
    for (const auto& [index, value] : set)
        par[index] = value;
    std::vector<double> mapped(VP_COUNT);
    VBICtempMapping(par.data(), 27.0, mapped.data());
    return mapped;
}

// The card: every DC effect on, with charges.
std::map<int, double> fullCard()
{
    return { { VP_RCX, 10 }, { VP_RBX, 20 }, { VP_RE, 1 }, { VP_RS, 10 }, { VP_VEF, 50 }, { VP_VER, 5 },
        { VP_IKF, 1e-3 }, { VP_IKR, 1e-4 }, { VP_IBEN, 1e-15 }, { VP_IBCN, 1e-15 }, { VP_WBE, 0.7 }, { VP_AVC1, 2 },
        { VP_AVC2, 15 }, { VP_ISP, 1e-17 }, { VP_WSP, 0.8 }, { VP_IBEIP, 1e-19 }, { VP_IBCIP, 1e-18 },
        { VP_GAMM, 1e-11 }, { VP_VO, 1 }, { VP_QCO, 1e-13 }, { VP_CJE, 1e-12 }, { VP_CJC, 1e-12 },
        { VP_CJEP, 1e-12 }, { VP_CJCP, 1e-12 }, { VP_CBEO, 1e-13 }, { VP_CBCO, 1e-13 }, { VP_TF, 1e-11 },
        { VP_QTF, 0.2 }, { VP_XTF, 1 }, { VP_VTF, 2 }, { VP_ITF, 1e-3 }, { VP_TR, 1e-9 }, { VP_IKP, 1e-4 },
        { VP_IBENP, 1e-18 }, { VP_IBCNP, 1e-18 }, { VP_CCSO, 1e-14 }, { VP_HRCF, 2 }, { VP_VBBE, 1 },
        { VP_IBBE, 1e-9 }, { VP_NKF, 0.6 } };
}

// The outputs and the voltages each depends on.
struct Dependence {
    int value;
    std::vector<std::pair<int, int>> derivatives; // output, voltage
};

const std::vector<Dependence> dependences = {
    { VO_IBE, { { VO_IBE_VBEI, VV_VBEI } } },
    { VO_IBEX, { { VO_IBEX_VBEX, VV_VBEX } } },
    { VO_ITZF, { { VO_ITZF_VBEI, VV_VBEI }, { VO_ITZF_VBCI, VV_VBCI } } },
    { VO_ITZR, { { VO_ITZR_VBCI, VV_VBCI }, { VO_ITZR_VBEI, VV_VBEI } } },
    { VO_IBC, { { VO_IBC_VBCI, VV_VBCI }, { VO_IBC_VBEI, VV_VBEI } } },
    { VO_IBEP, { { VO_IBEP_VBEP, VV_VBEP } } },
    { VO_IRCX, { { VO_IRCX_VRCX, VV_VRCX } } },
    { VO_IRCI, { { VO_IRCI_VRCI, VV_VRCI }, { VO_IRCI_VBCI, VV_VBCI }, { VO_IRCI_VBCX, VV_VBCX } } },
    { VO_IRBX, { { VO_IRBX_VRBX, VV_VRBX } } },
    { VO_IRBI, { { VO_IRBI_VRBI, VV_VRBI }, { VO_IRBI_VBEI, VV_VBEI }, { VO_IRBI_VBCI, VV_VBCI } } },
    { VO_IRE, { { VO_IRE_VRE, VV_VRE } } },
    { VO_IRBP, { { VO_IRBP_VRBP, VV_VRBP }, { VO_IRBP_VBEP, VV_VBEP }, { VO_IRBP_VBCI, VV_VBCI } } },
    { VO_QBE, { { VO_QBE_VBEI, VV_VBEI }, { VO_QBE_VBCI, VV_VBCI } } },
    { VO_QBEX, { { VO_QBEX_VBEX, VV_VBEX } } },
    { VO_QBC, { { VO_QBC_VBCI, VV_VBCI } } },
    { VO_QBCX, { { VO_QBCX_VBCX, VV_VBCX } } },
    { VO_QBEP, { { VO_QBEP_VBEP, VV_VBEP }, { VO_QBEP_VBCI, VV_VBCI } } },
    { VO_QBEO, { { VO_QBEO_VBE, VV_VBE } } },
    { VO_QBCO, { { VO_QBCO_VBC, VV_VBC } } },
    { VO_IBCP, { { VO_IBCP_VBCP, VV_VBCP } } },
    { VO_ICCP, { { VO_ICCP_VBEP, VV_VBEP }, { VO_ICCP_VBCI, VV_VBCI }, { VO_ICCP_VBCP, VV_VBCP } } },
    { VO_IRS, { { VO_IRS_VRS, VV_VRS } } },
    { VO_QBCP, { { VO_QBCP_VBCP, VV_VBCP } } },
};

std::vector<double> evaluate(const std::vector<double>& par, const std::vector<double>& v, double scale = 1.0)
{
    std::vector<double> out(VO_COUNT, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(VBICmodelEquations(par.data(), v.data(), out.data(), scale), ERR_OK);
    return out;
}

// The 15 voltages around the intrinsic vbei, vbci: the extrinsic
// junctions a little off them, the substrate reverse biased.
std::vector<double> bias(double vbei, double vbci, double vbcp = -2.0)
{
    std::vector<double> v(VV_COUNT, 0.0);
    v[VV_VBEI] = vbei;
    v[VV_VBEX] = vbei - 0.03;
    v[VV_VBCI] = vbci;
    v[VV_VBEP] = vbci - 0.02;
    v[VV_VBCP] = vbcp;
    v[VV_VRCX] = 0.01;
    v[VV_VBCX] = vbci + 0.04;
    v[VV_VRCI] = 0.15;
    v[VV_VRBX] = 0.02;
    v[VV_VRBI] = 0.012;
    v[VV_VRE] = 0.004;
    v[VV_VRBP] = -0.03;
    v[VV_VRS] = 0.001;
    v[VV_VBE] = vbei + 0.03;
    v[VV_VBC] = vbci + 0.05;
    return v;
}

// Every derivative output against (X(v + h) - X(v - h)) / 2h, and every
// voltage an output has no derivative for leaves it unchanged. The
// tolerance: 1e-6 of the derivative plus the rounding of the difference.
std::vector<std::string> derivativeFailures(const std::vector<double>& par, const std::vector<double>& v)
{
    std::vector<std::string> failures;
    const double h = 1e-6;
    const std::vector<double> at = evaluate(par, v);
    for (int k = 0; k < VO_COUNT; k++) {
        if (!std::isfinite(at[k]))
            failures.push_back("output " + std::to_string(k) + " is not finite");
    }
    for (int y = 0; y < VV_COUNT; y++) {
        std::vector<double> up = v;
        std::vector<double> down = v;
        up[y] += h;
        down[y] -= h;
        const std::vector<double> hi = evaluate(par, up);
        const std::vector<double> lo = evaluate(par, down);
        for (const Dependence& d : dependences) {
            const double numeric = (hi[d.value] - lo[d.value]) / (2.0 * h);
            double exact = 0.0;
            for (const auto& [output, voltage] : d.derivatives) {
                if (voltage == y)
                    exact = at[output];
            }
            const double rounding = 1e-14 * (std::fabs(hi[d.value]) + std::fabs(lo[d.value])) / h;
            const double tolerance = 1e-6 * std::max(std::fabs(exact), std::fabs(numeric)) + rounding + 1e-30;
            if (!(std::fabs(numeric - exact) <= tolerance)) {
                failures.push_back("d(output " + std::to_string(d.value) + ")/d(voltage " + std::to_string(y)
                    + "): exact " + std::to_string(exact) + " numeric " + std::to_string(numeric) + " at vbei "
                    + std::to_string(v[VV_VBEI]) + " vbci " + std::to_string(v[VV_VBCI]));
            }
        }
    }
    return failures;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

struct EquationCase {
    const char* name;
    std::map<int, double> more;
};

class VbicEquations : public ::testing::TestWithParam<EquationCase> { };

TEST_P(VbicEquations, EveryDerivativeIsTheDifferenceOfItsValue)
{
    std::map<int, double> card = fullCard();
    for (const auto& [index, value] : GetParam().more)
        card[index] = value;
    const std::vector<double> par = vectorOf(card);
    // Forward active, saturation, reverse, off; the base-emitter junctions
    // below and above FC·PE = 0.675 V; the base-collector ones beyond
    // -VRT = -2 V and forward; the substrate forward (0.3) and reverse.
    const double biases[][3] = { { 0.7, -2.0, -2.0 }, { 0.78, 0.65, -1.0 }, { -1.0, 0.72, -0.5 },
        { -0.5, -3.0, -3.0 }, { 0.6, -2.5, 0.3 }, { 0.72, 0.2, -2.0 }, { 0.3, 0.69, 0.3 } };
    for (const auto& b : biases)
        EXPECT_EQ(joined(derivativeFailures(par, bias(b[0], b[1], b[2]))), "");
}

const EquationCase equationCases[] = {
    // AJ <= 0 (the defaults -0.5): Qj's power law and its continuation.
    { "vbic_qb", { { VP_QBM, 0.0 } } },
    { "gummel_poon_qb", { { VP_QBM, 1.0 } } },
    // AJ > 0 on every junction.
    { "smoothed", { { VP_AJE, 0.05 }, { VP_AJC, 0.05 }, { VP_AJS, 0.05 } } },
    // Reach-through smoothed (AJC > 0, VRT > 0, ART > 0).
    { "reach_through_smoothed", { { VP_AJC, 0.05 }, { VP_VRT, 2.0 }, { VP_ART, 0.1 } } },
    // Reach-through with AJC <= 0: linear beyond -VRT.
    { "reach_through_linear", { { VP_VRT, 2.0 }, { VP_QBM, 1.0 } } },
    // WBE at its ends, ITF = 0 (slTF = 1).
    { "wbe_one_no_itf", { { VP_WBE, 1.0 }, { VP_ITF, 0.0 } } },
    { "wbe_zero", { { VP_WBE, 0.0 } } },
};

INSTANTIATE_TEST_SUITE_P(
    Cards, VbicEquations, ::testing::ValuesIn(equationCases), [](const auto& info) { return std::string(info.param.name); });

TEST(VbicEquationsValues, DefaultsAtZeroAndForwardBias)
{
    const std::vector<double> par = vectorOf({});
    // At zero bias every current is 0.
    const std::vector<double> zero = evaluate(par, std::vector<double>(VV_COUNT, 0.0));
    for (int k : { VO_IBE, VO_IBEX, VO_ITZF, VO_ITZR, VO_IBC, VO_IBEP, VO_IRCI, VO_IRBI, VO_IRBP, VO_IBCP, VO_ICCP })
        EXPECT_EQ(zero[k], 0.0) << k;
    // qb = q1 = 1 + 2.5e-9 at q1z = 1 (to first order in 1e-8 / (2 (1 - 1e-4))):
    // Irbi = Vrbi qb / rbi = 1e-3 (1 + 2.5e-9) / 0.1.
    std::vector<double> v(VV_COUNT, 0.0);
    v[VV_VRBI] = 1e-3;
    EXPECT_NEAR(evaluate(par, v)[VO_IRBI], 1e-2 * (1.0 + 2.5e-9), 1e-14);
    // Forward at 0.7 V: Itzf = is (e^(0.7/Vtv) - 1) / q1 with Vtv =
    // 300.15 1.380662e-23 / 1.602189e-19 = 0.0258649697 V; Ibe = ibei
    // (e^(0.7/Vtv) - 1) = Itzf / 100 at the defaults.
    const double vtv = 300.15 * 1.380662e-23 / 1.602189e-19;
    EXPECT_NEAR(vtv, 0.0258649697, 1e-10);
    v[VV_VBEI] = 0.7;
    v[VV_VBCI] = -4.3;
    const std::vector<double> fwd = evaluate(par, v);
    const double ifi = 1e-16 * (std::exp(0.7 / vtv) - 1.0);
    EXPECT_NEAR(fwd[VO_ITZF] / ifi, 1.0, 1e-8);
    EXPECT_NEAR(ifi, 5.67003e-5, 1e-10);
    EXPECT_NEAR(fwd[VO_IBE] / (ifi / 100.0), 1.0, 1e-12);
    // Scale 2 doubles every output.
    const std::vector<double> twice = evaluate(par, v, 2.0);
    for (int k = 0; k < VO_COUNT; k++)
        EXPECT_DOUBLE_EQ(twice[k], 2.0 * fwd[k]) << k;
}

TEST(VbicEquationsValues, DepletionChargeBranches)
{
    // cje = 1 (unit capacitance), wbe = 1: Qbe is the charge function itself.
    const std::vector<double> par = vectorOf({ { VP_CJE, 1.0 }, { VP_CJC, 1.0 }, { VP_VRT, 2.0 } });
    std::vector<double> v(VV_COUNT, 0.0);
    // Below FC·PE: Qj = PE (1 - (1 - V/PE)^(1 - ME)) / (1 - ME); at -1 V:
    // 0.75 (1 - 2.33333^0.67) / 0.67 = 0.75 (1 - 1.764186) / 0.67 = -0.85543.
    v[VV_VBEI] = -1.0;
    const double expected = 0.75 * (1.0 - std::pow(1.0 + 1.0 / 0.75, 0.67)) / 0.67;
    EXPECT_NEAR(expected, -0.85543, 1e-5);
    EXPECT_NEAR(evaluate(par, v)[VO_QBE], expected, 1e-12);
    // Beyond -VRT with AJC <= 0 the base-collector capacitance is constant,
    // (1 + VRT/PC)^(1 - MC) PC / (PC + VRT) = 3.66667^0.67 0.75/2.75 = 2.38815 0.272727 = 0.65131.
    v[VV_VBCI] = -3.0;
    EXPECT_NEAR(evaluate(par, v)[VO_QBC_VBCI], std::pow(1.0 + 2.0 / 0.75, 0.67) * 0.75 / 2.75, 1e-12);
    v[VV_VBCI] = -5.0;
    EXPECT_NEAR(evaluate(par, v)[VO_QBC_VBCI], 0.65131, 1e-5);
}

TEST(VbicTempMapping, IdentityAtTnomAndTheSaturationCurrentAt127)
{
    std::vector<double> par = vectorOf({ { VP_CJE, 1e-12 }, { VP_RBX, 20 }, { VP_XRBX, 1 } });
    std::vector<double> out(VP_COUNT);
    // At the device temperature tnom every mapped value is the model's (the
    // potentials up to rounding), ebbe aside.
    VBICtempMapping(par.data(), 27.0, out.data());
    for (int k = 0; k < VP_COUNT; k++) {
        if (k != VP_EBBE) {
            EXPECT_NEAR(out[k], par[k], 1e-12 * std::fabs(par[k])) << k;
        }
    }
    // At 127 degrees: is (T) = 1e-16 rT^3 exp(1.12 (rT - 1) / Vtv(400.15)) =
    // 1.18666e-11 with rT = 400.15/300.15; rbx = 20 rT.
    VBICtempMapping(par.data(), 127.0, out.data());
    const double rT = 400.15 / 300.15;
    EXPECT_NEAR(out[VP_IS] / 1.18666e-11, 1.0, 1e-5);
    EXPECT_NEAR(out[VP_RBX], 20.0 * rT, 1e-12);
    EXPECT_NEAR(out[VP_TNOM], 127.0, 1e-12);
    // The model's dtemp adds to the device temperature.
    par[VP_DTEMP] = 10.0;
    VBICtempMapping(par.data(), 27.0, out.data());
    EXPECT_NEAR(out[VP_TNOM], 37.0, 1e-12);
    EXPECT_NEAR(out[VP_RBX], 20.0 * 310.15 / 300.15, 1e-12);
}

} // namespace
