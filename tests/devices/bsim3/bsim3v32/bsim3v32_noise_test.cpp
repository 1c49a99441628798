// BSIM3v32 noise on a bench instance whose operating point is set by hand
// (ueff, qinv, rds, the currents and voltages the load stores), at a
// first frequency point, where the slot keeps each source's log density:
// the channel's thermal forms by noiMod and version, the flicker forms
// (kf, the strong-inversion densities of 3.2.4 and of the older versions,
// the blend below threshold, a reversed vds) and the output names.
#include "devices/bsim3/bsim3v32/bsim3v32_defs.h"

#include "kit_bench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class Bsim3v32Noise : public ::testing::Test {
protected:
    void SetUp() override
    {
        KitBench::extraKinds = { &BSIM3v32descriptor };
    }
    void TearDown() override
    {
        KitBench::extraKinds.clear();
    }
};

BSIM3v32instance* instanceOf(const KitBench& bench)
{
    return reinterpret_cast<BSIM3v32instance*>(bench.instance());
}

constexpr double kT4 = 4.0 * 1.3806226e-23 * 300.15; // 27 degrees
constexpr double q = 1.6021918e-19;
// tox 1.5e-8 (the default): cox = 3.453133e-11 / 1.5e-8.
constexpr double cox = 3.453133e-11 / 1.5e-8;

// The bench's card takes the version text (set as a string, which the
// bench's keyword setter does not do), prepared and taken through the
// temperature pass again.
bool setVersion(KitBench& bench, const char* version)
{
    std::string text = version;
    ParamValue value {};
    value.sValue = text.data();
    int states = 0;
    return BSIM3v32setModelParam(B3idOf<B3_V32>(&B3model::version), &value, bench.model()) == ERR_OK
        && BSIM3v32prepare(bench.circuit()->matrix, bench.model(), bench.circuit(), &states) == ERR_OK
        && BSIM3v32temp(bench.model(), bench.circuit()) == ERR_OK;
}

// The channel between the drain and the source with |H|^2 = 1, nothing
// else; vgs 1.5, vds 0.1 in the states.
void setBias(KitBench& bench, double vgs, double vds)
{
    BSIM3v32instance* h = instanceOf(bench);
    CircuitRecord* c = bench.circuit();
    for (int k = 0; k < c->solutionSize; k++)
        c->rhs[k] = c->irhs[k] = 0.0;
    c->rhs[h->head.drainPrimeNode] = 1.0;
    c->stateVectors[0][h->head.header.stateBase + BSIM3V32_STATE_VGS] = vgs;
    c->stateVectors[0][h->head.header.stateBase + BSIM3V32_STATE_VDS] = vds;
    h->ueff = 0.04, h->qinv = -1e-14, h->rds = 200.0;
    h->gm = 1e-3, h->gds = 1e-4, h->gmbs = 2e-4, h->cd = 1e-4;
    h->von = 0.5, h->vdsat = 0.5;
    h->Vgsteff = 1.0, h->Vdseff = 0.1, h->Abulk = 1.2, h->AbovVgst2Vtm = 0.1;
}

// One density-mode point at f: the five densities.
void densities(KitBench& bench, double f, double out[5])
{
    NoiseData data {};
    data.freq = f;
    double total = 0.0;
    ASSERT_EQ(BSIM3v32noiseEval(NOISE_DENSITY, NOISE_CALC, bench.model(), bench.circuit(), &data, &total), ERR_OK);
    const BSIM3v32instance* h = instanceOf(bench);
    for (int i = 0; i < 5; i++)
        out[i] = std::exp(h->noiseLastLogDensity[i]);
    EXPECT_NEAR(total, out[4], 1e-6 * out[4]);
}

// Columns: version, noimod, the channel's conductance g of 4kT g.
struct ThermalCase {
    const char* version;
    int noimod;
    double g;
};

// ueff 0.04, |qinv| 1e-14, rds 200, leff 1e-6: 3.2.4's charge form
//   g = ueff |qinv| / (leff^2 + ueff |qinv| rds) = 4e-16 / (1e-12 + 8e-14) = 3.7037037e-4;
// the older versions' ueff |qinv / leff^2| = 4e-16 / 1e-12 = 4e-4; noiMod 1
// and 3 take 2/3 |gm + gds + gmbs| = 2/3 x 1.3e-3, as does a noiMod out of
// range.
TEST_F(Bsim3v32Noise, ChannelThermalForms)
{
    const ThermalCase cases[] = {
        { "3.2.4", 2, 4e-16 / 1.08e-12 },
        { "3.2.4", 4, 4e-16 / 1.08e-12 },
        { "3.2.3", 2, 4e-4 },
        { "3.2.2", 2, 4e-4 },
        { "3.2", 4, 4e-4 },
        { "3.2.5", 2, 4e-4 },
        { "3.2.4", 1, 2.0 / 3.0 * 1.3e-3 },
        { "3.2.2", 3, 2.0 / 3.0 * 1.3e-3 },
        { "3.2.4", 7, 2.0 / 3.0 * 1.3e-3 },
    };
    for (const ThermalCase& c : cases) {
        KitBench bench("BSIM3v32", "noia=0 noib=0 noic=0 kf=0 noimod=" + std::to_string(c.noimod), "w=10u l=1u");
        ASSERT_EQ(bench.failure(), "");
        ASSERT_TRUE(setVersion(bench, c.version)) << c.version;
        setBias(bench, 1.5, 0.1);
        double out[5];
        densities(bench, 1e3, out);
        EXPECT_NEAR(out[2] / (kT4 * c.g), 1.0, 1e-4) << c.version << " noimod " << c.noimod;
        // No series resistance, no flicker coefficient: the total is the
        // channel's.
        EXPECT_LE(out[0], 1e-37) << c.version;
        EXPECT_NEAR(out[4] / out[2], 1.0, 1e-9) << c.version;
    }
}

// The older versions' strong-inversion density with noia 1e20 alone and
// vds 0.1 below vdsat 0.5 (no velocity-saturated length): with Vgst = vgs
// - vth = 1, N0 = cox / q, Nl = cox (1 - 0.1) / q,
//   S = q^2 8.62e-5 |id| T ueff / (1e8 f cox leff^2) noia ln((N0 + 2e14) / (Nl + 2e14)).
// 3.2.4's takes Vgsteff 1 and Nl = N0 (1 - 0.1 x 0.1), and abulk 1.2 in the
// denominator.
TEST_F(Bsim3v32Noise, StrongInversionFlickerDensities)
{
    KitBench bench("BSIM3v32", "noia=1e20 noib=0 noic=0 em=0", "w=10u l=1u");
    ASSERT_EQ(bench.failure(), "");
    setBias(bench, 1.5, 0.1);
    const BSIM3v32model* m = reinterpret_cast<const BSIM3v32model*>(bench.model());
    const BSIM3v32instance* h = instanceOf(bench);
    const double f = 1e3;
    const double prefactor = q * q * 8.62e-5 * 1e-4 * 300.15 * 0.04 / (1e8 * f * cox * 1e-12);
    const double n0 = cox / q;
    const double old = prefactor * 1e20 * std::log((n0 + 2e14) / (0.9 * n0 + 2e14));
    EXPECT_NEAR(BSIM3v32flickerDensityOld(m, h, 1.5, 0.1, f, 300.15) / old, 1.0, 1e-9);
    const double v324 = prefactor / 1.2 * 1e20 * std::log((n0 + 2e14) / (0.99 * n0 + 2e14));
    EXPECT_NEAR(BSIM3v32flickerDensity(m, h, 0.1, f, 300.15) / v324, 1.0, 1e-9);
}

// Columns: version, noimod, vgs and vds in the states, the flicker density
// expected (from the two strong-inversion densities and the weak-inversion
// term Swi = noia 8.62e-5 T id^2 / (weff leff f 4e36)).
TEST_F(Bsim3v32Noise, FlickerFormsBySelectorAndVersion)
{
    const double f = 1e3;
    const double swi = 1e20 * 8.62e-5 * 300.15 * 1e-8 / (1e-5 * 1e-6 * f * 4e36);
    auto parallel = [](double a, double b) { return a * b / (a + b); };
    // noimod 1: kf |id|^af / (f^ef leff^2 cox) = 1e-24 x 1e-4 / (1e3 x 1e-12 x cox).
    {
        KitBench bench("BSIM3v32", "noimod=1 kf=1e-24", "w=10u l=1u");
        ASSERT_EQ(bench.failure(), "");
        setBias(bench, 1.5, 0.1);
        double out[5];
        densities(bench, f, out);
        EXPECT_NEAR(out[3] / (1e-28 / (1e3 * 1e-12 * cox)), 1.0, 1e-9);
    }
    for (const char* version : { "3.2.4", "3.2.2" }) {
        KitBench bench("BSIM3v32", "noimod=2 noia=1e20 noib=0 noic=0 em=0", "w=10u l=1u");
        ASSERT_EQ(bench.failure(), "");
        ASSERT_TRUE(setVersion(bench, version)) << version;
        const BSIM3v32model* m = reinterpret_cast<const BSIM3v32model*>(bench.model());
        const BSIM3v32instance* h = instanceOf(bench);
        const bool v324 = std::string(version) == "3.2.4";
        // Above vth + 0.1: 3.2.4 blends its density with Swi; the older
        // versions take their density alone.
        setBias(bench, 1.5, 0.1);
        double out[5];
        densities(bench, f, out);
        const double above = v324 ? parallel(BSIM3v32flickerDensity(m, h, 0.1, f, 300.15), swi)
                                  : BSIM3v32flickerDensityOld(m, h, 1.5, 0.1, f, 300.15);
        EXPECT_NEAR(out[3] / above, 1.0, 1e-9) << version;
        // A reversed vds -0.1 with vgs 1.4 is mirrored to vds 0.1, vgs 1.5.
        setBias(bench, 1.4, -0.1);
        double mirrored[5];
        densities(bench, f, mirrored);
        EXPECT_NEAR(mirrored[3] / out[3], 1.0, 1e-12) << version;
        // Below: vgs 0.55 < vth + 0.1 = 0.6 blends the density at 0.6.
        setBias(bench, 0.55, 0.1);
        densities(bench, f, out);
        const double below = v324 ? parallel(BSIM3v32flickerDensity(m, h, 0.1, f, 300.15), swi)
                                  : parallel(BSIM3v32flickerDensityOld(m, h, 0.6, 0.1, f, 300.15), swi);
        EXPECT_NEAR(out[3] / below, 1.0, 1e-9) << version;
    }
}

// Columns: version, em, whether the older density counts the velocity-
// saturated length at vds 0.8 above vdsat 0.5.
struct ClmCase {
    const char* version;
    const char* em;
    bool counted;
};

// em 0 drops the length for 3.2.3 (and 3.2.4's older form), not for 3.2.2
// and 3.2; with em given positive every version counts it, which raises
// the density.
TEST_F(Bsim3v32Noise, OlderFlickerSaturatedLength)
{
    const ClmCase cases[]
        = { { "3.2.3", "0", false }, { "3.2.2", "0", true }, { "3.2", "0", true }, { "3.2.3", "4.1e7", true } };
    for (const ClmCase& c : cases) {
        KitBench bench("BSIM3v32", std::string("noia=1e20 noib=0 noic=0 em=") + c.em, "w=10u l=1u");
        ASSERT_EQ(bench.failure(), "");
        ASSERT_TRUE(setVersion(bench, c.version)) << c.version;
        setBias(bench, 1.5, 0.8);
        const BSIM3v32model* m = reinterpret_cast<const BSIM3v32model*>(bench.model());
        BSIM3v32instance* h = instanceOf(bench);
        // The strong-inversion part alone: vds clipped at vdsat in Nl.
        const double f = 1e3;
        const double prefactor = q * q * 8.62e-5 * 1e-4 * 300.15 * 0.04 / (1e8 * f * cox * 1e-12);
        const double n0 = cox / q;
        const double strong = prefactor * 1e20 * std::log((n0 + 2e14) / (0.5 * n0 + 2e14));
        const double density = BSIM3v32flickerDensityOld(m, h, 1.5, 0.8, f, 300.15);
        if (c.counted)
            EXPECT_NE(density, strong) << c.version << " em " << c.em;
        else
            EXPECT_NEAR(density / strong, 1.0, 1e-9) << c.version << " em " << c.em;
    }
}

} // namespace
