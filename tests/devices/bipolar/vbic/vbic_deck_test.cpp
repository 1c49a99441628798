// The VBIC transistor through the program, on the common-emitter stage
//   VCC vcc 0 5; RC vcc c 10k; VBE b 0 0.7; Q1 c b 0 qv; .model qv npn level=4 is=1e-16
// at 27 degrees. The model's thermal voltage is Vtv = 300.15 1.380662e-23 /
// 1.602189e-19 = 0.0258649697 V; at the defaults q1 = 1 + 2.5e-9 and the
// 0.1-ohm rci, rbi and rbp drop under 1e-5 V, so Ic = is e^(0.7/Vtv) =
// 5.67003e-5 A and v(c) = 5 - RC Ic = 4.432997 V.
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double vtv = 300.15 * 1.380662e-23 / 1.602189e-19;
const double ic = 1e-16 * std::exp(0.7 / vtv);
constexpr double rc = 10e3;

std::string stage(const std::string& vbe, const std::string& model, const std::string& analyses,
    const std::string& level = "4")
{
    return "vbic stage\nVCC vcc 0 5\nRC vcc c 10k\nVBE b 0 " + vbe + "\nQ1 c b 0 qv\n.model qv npn level=" + level
        + " is=1e-16" + model + "\n" + analyses + ".end\n";
}

double relative(double a, double b)
{
    return std::fabs(a - b) / std::fabs(b);
}

TEST(VbicDeck, OperatingPointOfTheStageAtLevelsFourAndNine)
{
    ASSERT_NEAR(vtv, 0.0258649697, 1e-10);
    ASSERT_LT(relative(ic, 5.67003e-5), 1e-5);
    for (const char* level : { "4", "9" }) {
        const KitDeckRun run = kitRunDeck(stage("0.7", "", ".save all @q1[ic] @q1[ib]\n.op\n", level));
        ASSERT_EQ(run.status, 0) << run.err;
        const KitRawPlot* op = run.plot("Operating Point");
        ASSERT_NE(op, nullptr);
        // 0.02 % of Ic is 0.02 % of the 0.567 V drop.
        EXPECT_NEAR(op->values("v(c)").at(0), 4.432997, 1.2e-4) << level;
        EXPECT_LT(relative(op->values("v(@q1[ic])").at(0), ic), 2e-4) << level;
        // Ib = ibei (e^(0.7/Vtv) - 1) with ibei = 1e-18: Ic / 100.
        EXPECT_LT(relative(op->values("v(@q1[ib])").at(0), ic / 100.0), 2e-4) << level;
    }
    // The pnp stage with every voltage negated mirrors it.
    const KitDeckRun pnp = kitRunDeck("pnp stage\nVCC vcc 0 -5\nRC vcc c 10k\nVBE b 0 -0.7\nQ1 c b 0 qp\n"
                                      ".model qp pnp level=4 is=1e-16\n.op\n.end\n");
    ASSERT_EQ(pnp.status, 0) << pnp.err;
    EXPECT_NEAR(pnp.plot("Operating Point")->values("v(c)").at(0), -4.432997, 1.2e-4);
}

TEST(VbicDeck, SweptBaseVoltageGivesTheExponentialLaw)
{
    const KitDeckRun run = kitRunDeck(stage("0.7", "", ".dc VBE 0.6 0.75 0.01\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    const KitRawPlot* dc = run.plot("DC transfer");
    ASSERT_NE(dc, nullptr);
    const std::vector<double> vbe = dc->values("v(v-sweep)");
    const std::vector<double> vc = dc->values("v(c)");
    ASSERT_EQ(vbe.size(), 16u);
    auto current = [&](double v) {
        for (size_t k = 0; k < vbe.size(); k++) {
            if (std::fabs(vbe[k] - v) < 1e-9)
                return (5.0 - vc[k]) / rc;
        }
        return 0.0;
    };
    // Ic(0.72) / Ic(0.66) = e^(0.06 / Vtv) = 10.1730.
    EXPECT_NEAR(std::exp(0.06 / vtv), 10.1730, 1e-4);
    EXPECT_LT(relative(current(0.72) / current(0.66), std::exp(0.06 / vtv)), 1e-3);
}

TEST(VbicDeck, SmallSignalGainIsMinusGmRc)
{
    const KitDeckRun run = kitRunDeck(stage("dc 0.7 ac 1", "", ".ac lin 1 1k 1k\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::complex<double> gain = run.plot("AC")->complexValues("v(c)").at(0);
    // -gm RC = -Ic RC / Vtv = -21.9217.
    EXPECT_NEAR(ic * rc / vtv, 21.9217, 1e-4);
    EXPECT_LT(relative(gain.real(), -21.9217), 5e-4);
    EXPECT_LT(std::fabs(gain.imag()), 1e-3);
}

TEST(VbicDeck, SmallSinusoidFollowsTheSinhLaw)
{
    // vbe = 0.7 + 1m sin(wt): the swing of v(c) over the second period is
    // RC Ic sinh(1 mV / Vtv) = 21.927 mV; the 1 pF junctions and the 10 ps
    // transit time move the 1 kHz response far less than 1 %.
    const KitDeckRun run = kitRunDeck(stage("sin(0.7 1m 1k)", " cje=1p cjc=1p tf=10p", ".tran 10u 2m\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    const KitRawPlot* tran = run.plot("Transient");
    ASSERT_NE(tran, nullptr);
    const std::vector<double> time = tran->values("time");
    const std::vector<double> vc = tran->values("v(c)");
    double high = -1e9;
    double low = 1e9;
    for (size_t k = 0; k < time.size(); k++) {
        if (time[k] >= 1e-3) {
            high = std::max(high, vc[k]);
            low = std::min(low, vc[k]);
        }
    }
    const double swing = rc * ic * std::sinh(1e-3 / vtv);
    EXPECT_NEAR(swing, 21.927e-3, 1e-6);
    EXPECT_LT(relative((high - low) / 2.0, swing), 1e-2);
}

TEST(VbicDeck, SaturationCurrentAt127Degrees)
{
    // is(T) = 1e-16 rT^3 e^(1.12 (rT - 1) / Vtv(400.15)) = 1.18666e-11 A with
    // rT = 400.15/300.15, so Ic = is(T) e^(0.7 / Vtv(400.15)) = 7.77349 mA
    // (VCE = 5 V from a source: no load line).
    const KitDeckRun hot = kitRunDeck(
        "hot\nVCE c 0 5\nVBE b 0 0.7\nQ1 c b 0 qv\n.model qv npn level=4 is=1e-16\n.temp 127\n.op\n.end\n");
    ASSERT_EQ(hot.status, 0) << hot.err;
    const double vtHot = 400.15 * 1.380662e-23 / 1.602189e-19;
    const double rT = 400.15 / 300.15;
    const double isT = 1e-16 * rT * rT * rT * std::exp(1.12 * (rT - 1.0) / vtHot);
    EXPECT_LT(relative(isT, 1.18666e-11), 1e-5);
    EXPECT_LT(relative(isT * std::exp(0.7 / vtHot), 7.77349e-3), 1e-5);
    EXPECT_LT(relative(-hot.plot("Operating Point")->values("i(vce)").at(0), 7.77349e-3), 5e-4);
}

TEST(VbicDeck, NoiseOfTheStage)
{
    // The collector shot noise, RC's thermal noise and rbi's thermal noise
    // through the gain: 2 q itzf RC^2 + 4 k T RC + 4 k T rbi (gm RC)^2 =
    // 1.81688e-15 + 1.65758e-16 + 7.966e-19 = 1.98345e-15 V^2/Hz (VBE shorts
    // the base shot noise; rci and rbp sit in local loops), referred to the
    // input by the gain 21.9217^2: 4.12738e-18 V^2/Hz.
    const KitDeckRun run = kitRunDeck(stage("dc 0.7 ac 1", "", ".noise v(c) VBE dec 1 1k 1k\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    const KitRawPlot* noise = run.plot("Noise Spectral Density");
    ASSERT_NE(noise, nullptr);
    const double fourKT = 4 * 1.3806226e-23 * 300.15;
    const double gain = ic * rc / vtv;
    const double out = 2 * 1.6021918e-19 * ic * rc * rc + fourKT * rc + fourKT * 0.1 * gain * gain;
    EXPECT_LT(relative(out, 1.98345e-15), 2e-5);
    EXPECT_LT(relative(noise->values("v(onoise_spectrum)").at(0), 1.98345e-15), 2e-3);
    EXPECT_LT(relative(noise->values("v(inoise_spectrum)").at(0), 4.12738e-18), 2e-3);
}

TEST(VbicDeck, OverlapCapacitanceTakesPartInTheSmallSignalResponse)
{
    // cje = cjc = 0 at 1 MHz: cbeo = 1p from base to emitter draws
    // 2 pi 1e6 1e-12 = 6.28319e-6 A more reactive current from VBE.
    auto reactive = [](const std::string& model) {
        const KitDeckRun run = kitRunDeck(stage("dc 0.7 ac 1", model, ".ac lin 1 1meg 1meg\n"));
        EXPECT_EQ(run.status, 0) << run.err;
        return run.plot("AC")->complexValues("i(vbe)").at(0).imag();
    };
    const double change = std::fabs(reactive(" cbeo=1p") - reactive(""));
    EXPECT_LT(relative(change, 6.28319e-6), 5e-3);
}

TEST(VbicDeck, BreakdownTermVanishesAtZeroBias)
{
    // With every terminal at 0 V no current flows, whatever vbbe: the
    // breakdown term subtracts its own zero-bias value. At vbbe = 0.1 it
    // would otherwise be ibbe e^(-0.1/Vtv) = 1e-6 e^-3.866 = 2.1e-8 A.
    for (const char* breakdown : { " vbbe=5", " vbbe=0.1" }) {
        const KitDeckRun run = kitRunDeck(std::string("zero\nVC c 0 0\nVB b 0 0\nVE e 0 0\nVS s 0 0\nQ1 c b e s qv\n")
            + ".model qv npn level=4 is=1e-16" + breakdown + "\n.op\n.end\n");
        ASSERT_EQ(run.status, 0) << run.err;
        const KitRawPlot* op = run.plot("Operating Point");
        for (const char* source : { "i(vc)", "i(vb)", "i(ve)", "i(vs)" })
            EXPECT_LT(std::fabs(op->values(source).at(0)), 1e-20) << breakdown << " " << source;
    }
}

TEST(VbicDeck, BypassFollowsTheEpiCharge)
{
    // Into saturation and back, with an epi charge (qco) whose Kbcx moves:
    // the run with bypass follows the one without within 20 mV at every
    // point (both runs step through the same times within interpolation).
    auto run = [](const char* bypass) {
        return kitRunDeck(std::string("bypass\nVCC vcc 0 5\nRC vcc c 10k\nVBE b 0 pulse(0.6 0.8 1n 1n 1n 10n 20n)\n")
            + "Q1 c b 0 qv\n.model qv npn level=4 is=1e-16 cje=1p cjc=1p qco=1e-12 gamm=1e-11\n"
            + ".options bypass=" + bypass + "\n.tran 0.05n 40n\n.end\n");
    };
    const KitDeckRun on = run("1");
    const KitDeckRun off = run("0");
    ASSERT_EQ(on.status, 0) << on.err;
    ASSERT_EQ(off.status, 0) << off.err;
    const std::vector<double> tOn = on.plot("Transient")->values("time");
    const std::vector<double> vOn = on.plot("Transient")->values("v(c)");
    const std::vector<double> tOff = off.plot("Transient")->values("time");
    const std::vector<double> vOff = off.plot("Transient")->values("v(c)");
    ASSERT_GT(tOff.size(), 10u);
    // v(c) of the run without bypass at t, by linear interpolation.
    auto reference = [&](double t) {
        auto it = std::lower_bound(tOff.begin(), tOff.end(), t);
        if (it == tOff.begin())
            return vOff.front();
        if (it == tOff.end())
            return vOff.back();
        const size_t k = static_cast<size_t>(it - tOff.begin());
        const double w = (t - tOff[k - 1]) / (tOff[k] - tOff[k - 1]);
        return vOff[k - 1] + w * (vOff[k] - vOff[k - 1]);
    };
    double worst = 0.0;
    for (size_t k = 0; k < tOn.size(); k++)
        worst = std::max(worst, std::fabs(vOn[k] - reference(tOn[k])));
    EXPECT_LT(worst, 20e-3);
    // The stage does saturate: v(c) falls below 0.3 V.
    EXPECT_LT(*std::min_element(vOff.begin(), vOff.end()), 0.3);
}

} // namespace
