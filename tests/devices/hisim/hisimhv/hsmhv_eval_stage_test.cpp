// The stages of the HiSIMHV evaluation one at a time, on instances the
// temperature pass has filled (l=2u w=10u, 27 C): the device temperature
// refreshed under self-heating against the temperature pass and its T
// partials against central differences; the surface potentials against a
// bisection root of their equation; the bulk charge at a vanishing
// potential drop; the gate charge across the zone borders.
#include "hsmhv_test_support.h"

#include "devices/hisim/common/hsm_potential.h"
#include "devices/hisim/hisimhv/hsmhv_eval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct Instance {
    explicit Instance(
        const std::string& model, const std::string& instance = "l=2u w=10u", const std::string& nodes = "d g 0 0")
        : run(HSMHVdeck("coovlp=0 " + model, instance, "", nodes))
    {
        code = run.run();
        here = HSMHVinstanceOf(run);
        this->model = here ? HSMHVmodelOf(here) : nullptr;
    }
    DeckRun run;
    ErrorCode code = ERR_OK;
    HSMHVinstance* here = nullptr;
    HSMHVmodel* model = nullptr;
};

// A self-heating instance (temperature node tmp) and the same card without.
struct Pair {
    Pair(const std::string& model = "")
        : hot("coselfheat=1 " + model, "l=2u w=10u", "d g 0 0 0 tmp")
        , cold(model)
    {
    }
    Instance hot;
    Instance cold;
};

// The refreshed values at deltemp 0 equal the temperature pass's, and a
// rise of 10 K equals the temperature pass at 310.15 K; the T partials
// equal central differences of the values.
TEST(HsmhvEvalStage, DeviceTemperature)
{
    for (const char* card : { "corsrd=1 rs=1e-3 rdtemp1=1e-3 rdvdtemp1=2e-3", "cotemp=2 vmaxt1=1e-3 ninvdt1=1e-3" }) {
        Pair p(card);
        ASSERT_EQ(p.hot.code, ERR_OK) << p.hot.run.err;
        ASSERT_EQ(p.cold.code, ERR_OK) << p.cold.run.err;
        ASSERT_NE(p.hot.here->header.terminalNodes[5], 0);
        const HSMHVthermal cold = HSMHVdeviceTemperature(p.cold.model, p.cold.here, nullptr, 0.0);
        EXPECT_FALSE(cold.selfHeating);
        const HSMHVthermal hot = HSMHVdeviceTemperature(p.hot.model, p.hot.here, nullptr, 0.0);
        ASSERT_TRUE(hot.selfHeating);
        const struct {
            const char* name;
            HSMHVdual HSMHVthermal::*field;
        } fields[] = {
            { "beta", &HSMHVthermal::beta },
            { "bandGap", &HSMHVthermal::bandGap },
            { "twoFermi", &HSMHVthermal::twoFermi },
            { "cnst1", &HSMHVthermal::cnst1 },
            { "chargeCoeff", &HSMHVthermal::chargeCoeff },
            { "pocketThermal", &HSMHVthermal::pocketThermal },
            { "phonon", &HSMHVthermal::phonon },
            { "saturationVelocity", &HSMHVthermal::saturationVelocity },
            { "ninvd", &HSMHVthermal::ninvd },
            { "rdWidth", &HSMHVthermal::rdWidth },
            { "rsWidth", &HSMHVthermal::rsWidth },
            { "rdvdD", &HSMHVthermal::rdvdD },
            { "isD", &HSMHVthermal::isD },
            { "kneeD", &HSMHVthermal::kneeD },
            { "slope", &HSMHVthermal::slope },
        };
        for (const auto& f : fields) {
            const double a = (hot.*f.field).v, b = (cold.*f.field).v;
            EXPECT_NEAR(a, b, 1e-12 * std::fabs(b) + 1e-300) << card << " " << f.name;
            const double h = 1e-3;
            const double up = (HSMHVdeviceTemperature(p.hot.model, p.hot.here, nullptr, 10.0 + h).*f.field).v;
            const double down = (HSMHVdeviceTemperature(p.hot.model, p.hot.here, nullptr, 10.0 - h).*f.field).v;
            const double at = (HSMHVdeviceTemperature(p.hot.model, p.hot.here, nullptr, 10.0).*f.field).d[HSMHV_DT];
            EXPECT_NEAR(at, (up - down) / (2.0 * h), 1e-6 * std::fabs(at) + 1e-9 * std::fabs(b) + 1e-300)
                << card << " " << f.name;
        }
        // The write-back: every value of the temperature pass's second half
        // is in the instance (the power ratio has its own smooth form).
        HSMHVdeviceTemperature(p.hot.model, p.hot.here, nullptr, 0.0);
        const HSMHVtempValues& th0 = p.hot.here->tv;
        const HSMHVtempValues& tc0 = p.cold.here->tv;
        const auto first = &HSMHVtempValues::bandGap;
        const auto last = &HSMHVtempValues::stiNiRatio;
        const double* x = &(th0.*first);
        const double* y = &(tc0.*first);
        const long count = &(tc0.*last) - y + 1;
        for (long k = 0; k < count; k++) {
            if (y + k == &tc0.powerRatio)
                continue;
            EXPECT_NEAR(x[k], y[k], 1e-12 * std::fabs(y[k]) + 1e-300) << card << " second-half value " << k;
        }
        // At a rise of 10 K the instance holds the values at T.
        HSMHVdeviceTemperature(p.hot.model, p.hot.here, nullptr, 10.0);
        HSMHVsecondHalf(p.cold.model, p.cold.here, 310.15);
        EXPECT_NEAR(p.hot.here->tv.beta, p.cold.here->tv.beta, 1e-12 * p.cold.here->tv.beta);
        EXPECT_NEAR(p.hot.here->tv.intrinsicDensity, p.cold.here->tv.intrinsicDensity,
            1e-10 * p.cold.here->tv.intrinsicDensity);
    }
}

// cotemp 1: the resistances' coefficients take the ambient temperature, so
// their T partials are 0 even under self-heating.
TEST(HsmhvEvalStage, AmbientCoefficients)
{
    Pair p("cotemp=1 corsrd=1 rs=1e-3 rdtemp1=1e-3 rdvdtemp1=2e-3 vmaxt1=1e-3");
    ASSERT_EQ(p.hot.code, ERR_OK) << p.hot.run.err;
    const HSMHVthermal hot = HSMHVdeviceTemperature(p.hot.model, p.hot.here, nullptr, 5.0);
    EXPECT_EQ(hot.rdWidth.d[HSMHV_DT], 0.0);
    EXPECT_EQ(hot.rdvdD.d[HSMHV_DT], 0.0);
    EXPECT_NE(hot.beta.d[HSMHV_DT], 0.0);
}

// The potentials of one bias, with the threshold stage before them.
struct Solved {
    HSMHVthermal th;
    HSMHVthresholdValues v;
    HSMHVpotentials p;
};
Solved solve(const Instance& a, double vbs, double vds, double vgs)
{
    const HSMHVbiases b { vds, vgs, vbs, vds, vgs, vbs, vbs, vbs - vds, 0.0, 0.0 };
    Solved s;
    s.th = HSMHVdeviceTemperature(a.model, a.here, nullptr, 0.0);
    const HSMHVdual xb = HSMHVdual::variable(vbs, HSMHV_DVBS), xd = HSMHVdual::variable(vds, HSMHV_DVDS);
    const HSMHVdual xg = HSMHVdual::variable(vgs, HSMHV_DVGS);
    s.v = HSMHVthreshold(a.model, a.here, s.th, xb, xd, xg);
    s.p = HSMHVsurfacePotentials(a.model, a.here, s.th, s.v, xd, xg, HSMHVreuse {}, b);
    return s;
}

// The residual of the potential equation at ψ for the carrier factor
// cnst1 e^a, by the charge function of the common code.
double residual(const Solved& s, double psi, double a)
{
    const double chi = s.th.beta.v * (psi - s.v.vbsc.v);
    const HsmFs f = HSMfs(chi, s.th.cnst1.v * std::exp(a));
    return s.v.vgp.v - psi - s.v.cnst0.v * f.fs;
}

double bisect(const Solved& s, double a)
{
    double lo = s.v.vbsc.v + 5e-13, hi = s.v.vgp.v;
    for (int k = 0; k < 200; k++) {
        const double mid = 0.5 * (lo + hi);
        (residual(s, mid, a) > 0.0 ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

TEST(HsmhvEvalStage, PotentialsAreRootsOfTheirEquation)
{
    Instance a("corsrd=0");
    ASSERT_EQ(a.code, ERR_OK) << a.run.err;
    int checked = 0;
    for (double vgs : { 0.3, 0.9, 1.3, 2.0, 4.0 }) {
        for (double vds : { 0.05, 1.5 }) {
            for (double vbs : { 0.0, -1.0 }) {
                const Solved s = solve(a, vbs, vds, vgs);
                ASSERT_NE(s.p.zone, HSMHV_ZONE_ACCUMULATION);
                EXPECT_NEAR(s.p.ps0.v, bisect(s, s.th.beta.v * s.v.vbsc.v), 1e-10) << vgs << " " << vds << " " << vbs;
                if (!s.p.skipped) {
                    const double a2 = s.th.beta.v * (s.v.vbsc.v - s.p.vdseff.v);
                    EXPECT_NEAR(s.p.psl.v, bisect(s, a2), 1e-10) << vgs << " " << vds << " " << vbs;
                }
                checked++;
            }
        }
    }
    EXPECT_EQ(checked, 20);
}

// Below flat band: the closed form, no drop, no current stage.
TEST(HsmhvEvalStage, Accumulation)
{
    Instance a("corsrd=0");
    const Solved s = solve(a, 0.0, 0.5, -3.0);
    EXPECT_EQ(s.p.zone, HSMHV_ZONE_ACCUMULATION);
    EXPECT_TRUE(s.p.skipped);
    EXPECT_EQ(s.p.pds.v, 0.0);
    EXPECT_LT(s.p.ps0.v, s.v.vbsc.v);
    // The closed form sits near the root of the equation in accumulation,
    // where the charge function is the depletion polynomial of a negative
    // argument; it is an approximation, good to a few mV.
    EXPECT_GT(s.p.ps0.v, -0.3);
}

// As the drop vanishes, Qb tends to rs Fd0 = Cox (Vgp - Ps0) - Qn0.
TEST(HsmhvEvalStage, BulkChargeAtAVanishingDrop)
{
    Instance a("corsrd=0");
    Solved s = solve(a, 0.0, 1.0, 3.0);
    ASSERT_EQ(s.p.zone, HSMHV_ZONE_3);
    HSMHVpotentials p = s.p;
    p.pds = HSMHVdual(1e-9);
    p.psl = p.ps0 + 1e-9;
    const HSMHVbiases b { 1.0, 3.0, 0.0, 1.0, 3.0, 0.0, 0.0, -1.0, 0.0, 0.0 };
    const HSMHVchannelValues c
        = HSMHVchannel(a.model, a.here, s.th, s.v, p, HSMHVdual::variable(1.0, HSMHV_DVDS), b, 0);
    const double limit = s.th.chargeCoeff.v * p.fd0.v;
    EXPECT_NEAR(c.qb.v, limit, 1e-6 * limit);
    EXPECT_NEAR(limit, s.v.cox.v * (s.v.vgp.v - s.p.ps0.v) - s.p.qn0.v, 1e-6 * limit);
    EXPECT_TRUE(std::isfinite(c.idd.d[HSMHV_DVDS]));
}

// The gate charge is continuous where the zone changes: at flat band
// (accumulation / depletion), where the shortcut ends, and at the zone 1/2
// and 2/3 borders, found on the gate bias by bisection.
TEST(HsmhvEvalStage, GateChargeAcrossZoneBorders)
{
    Instance a("corsrd=0");
    const auto qg = [&](double vgs) {
        const Solved s = solve(a, 0.0, 0.5, vgs);
        const HSMHVbiases b { 0.5, vgs, 0.0, 0.5, vgs, 0.0, 0.0, -0.5, 0.0, 0.0 };
        const HSMHVchannelValues c
            = HSMHVchannel(a.model, a.here, s.th, s.v, s.p, HSMHVdual::variable(0.5, HSMHV_DVDS), b, 0);
        return c.qi.v + c.qb.v;
    };
    const auto key = [&](double vgs) {
        const Solved s = solve(a, 0.0, 0.5, vgs);
        return s.p.zone * 2 + (s.p.skipped ? 1 : 0);
    };
    int borders = 0;
    double vlo = -3.0;
    for (double vhi = -2.9; vhi < 3.0; vhi += 0.1) {
        if (key(vlo) != key(vhi)) {
            double lo = vlo, hi = vhi;
            for (int k = 0; k < 60; k++) {
                const double mid = 0.5 * (lo + hi);
                (key(mid) == key(lo) ? lo : hi) = mid;
            }
            const double scale = std::fabs(qg(hi)) + 1e-6;
            EXPECT_NEAR(qg(lo), qg(hi), 1e-6 * scale) << "border at " << hi;
            borders++;
        }
        vlo = vhi;
    }
    EXPECT_GE(borders, 3);
}

} // namespace
