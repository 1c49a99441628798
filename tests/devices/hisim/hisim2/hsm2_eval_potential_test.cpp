// The surface-potential stages of the HiSIM2 evaluation: the gate-poly
// depletion term, the start of the source-end solve (the analytic guess,
// the extrapolated previous solution and when each is taken), the solves'
// partials against differences of re-solved roots, the zones with their
// weight and charge, the drain-end potential, and the corecip pieces;
// hand values where they can be worked out.
#include "devices/hisim/hisim2/hsm2_eval_potential.h"

#include "hsm2_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

const double beta = 1.0 / 0.02586418638455146;
const double cnst1 = 1e-14;

TEST(Hsm2Potential, PolyDepletionTerm)
{
    // Below −3, E = 0: the term is 0.5 sz(−1, 0.1); at x = 0, E = 1 and the
    // term is 0.5 sz(0, 0.1) = 0.05; each then 1 − sz(0.95 − term, √0.05).
    EXPECT_NEAR(HSM2polyDepletion(HSM2dual(-4.0), 0.0, 0.5).v, 0.004714151671758815, 1e-14);
    EXPECT_NEAR(HSM2polyDepletion(HSM2dual(1.0), 1.0, 0.5).v, 0.04750621894395557, 1e-14);
    // Its slope by Vgs against a difference, in the cubic and quartic parts.
    for (double x : { -1.5, 0.7 }) {
        const double h = 1e-6;
        const HSM2dual at = HSM2polyDepletion(HSM2dual::variable(x, HSM2_DVGS), 0.0, 0.5);
        const double diff
            = (HSM2polyDepletion(HSM2dual(x + h), 0.0, 0.5).v - HSM2polyDepletion(HSM2dual(x - h), 0.0, 0.5).v)
            / (2 * h);
        EXPECT_NEAR(at.d[HSM2_DVGS], diff, 1e-8) << x;
    }
}

// beta 40, fac1 0.2, Vbsc 0, Vgp 1: T = 1 + 4 · 39/64, iniA = 1 + 0.8 (1 − √T)
// = 0.3167603026 (χ = 12.7); iniB = ln(1/(1e-14 · 0.04))/42 = 0.8441682649.
HSM2startInputs startAt(double vgs, int level)
{
    HSM2startInputs in {};
    in.vgp = 1.0, in.vbsc = 0.0, in.vgs = vgs, in.vth = 0.6, in.vfbc = -1.0;
    in.beta = 40.0, in.fac1 = 0.2, in.cnst1 = 1e-14;
    in.level = level;
    in.previous = { 0.5, { 0.1, 0.2, 0.5 }, 0.49, { 0.1, 0.2, 0.4 }, { 0.0, 0.5, 1.0 }, { 0.0, 0.5, 0.9 },
        { 0.01, 0.02, 0.04 } };
    return in;
}

TEST(Hsm2Potential, SourceStart)
{
    const double iniA = 0.3167603025808674;
    // Below the threshold: the analytic estimate itself.
    HSM2start s = HSM2sourceStart(startAt(0.5, 0));
    EXPECT_NEAR(s.ps0, iniA, 1e-12);
    EXPECT_TRUE(s.available);
    // Above it: su(iniA, iniB, 0.0008).
    s = HSM2sourceStart(startAt(1.0, 0));
    EXPECT_NEAR(s.ps0, 0.3162809866365046, 1e-12);
    // Level 1: 0.5 + 0.1·0.01 + 0.2·0.02 + 0.5·0.04 = 0.525, and iniA rises to it.
    s = HSM2sourceStart(startAt(0.5, 1));
    EXPECT_NEAR(s.ps0, 0.525, 1e-15);
    EXPECT_NEAR(s.iniA, 0.525, 1e-15);
    EXPECT_EQ(s.level, 1);
    // Level 2: c = (0, 0, (0.5 − 0.4)/0.1 = 1) adds ½ · 0.04² = 0.0008.
    s = HSM2sourceStart(startAt(0.5, 2));
    EXPECT_NEAR(s.ps0, 0.5258, 1e-15);
    EXPECT_EQ(s.level, 2);
    // A second-order term above half the first: dropped, level 1.
    HSM2startInputs steep = startAt(0.5, 2);
    steep.previous.d2[2] = -5.0; // c = 55: ½ 55 0.0016 = 0.044 > 0.0125
    s = HSM2sourceStart(steep);
    EXPECT_NEAR(s.ps0, 0.525, 1e-15);
    EXPECT_EQ(s.level, 1);
    // More than 0.1 away: the analytic start.
    HSM2startInputs far = startAt(0.5, 1);
    far.previous.step[2] = 0.3;
    s = HSM2sourceStart(far);
    EXPECT_EQ(s.level, 0);
    EXPECT_NEAR(s.ps0, iniA, 1e-12);
    // A gate bias below (vfbc + Vth)/2 forgets the previous solution.
    s = HSM2sourceStart(startAt(-0.3, 1));
    EXPECT_EQ(s.level, 0);
    // A weak field (χ < 3) needs the low-field estimate, not in this binary.
    HSM2startInputs weak = startAt(0.5, 0);
    weak.vgp = 0.05;
    EXPECT_FALSE(HSM2sourceStart(weak).available);
}

// The source end as a function of the three biases: Vgp = Vgs − 0.2 Vbs
// + 0.3, fac1 0.1 (1 + 0.05 Vds), cfs from Vbsc = Vbs.
HSM2potential sourceEnd(double vbs, double vds, double vgs)
{
    const HSM2dual b = HSM2dual::variable(vbs, HSM2_DVBS);
    const HSM2dual d = HSM2dual::variable(vds, HSM2_DVDS);
    const HSM2dual g = HSM2dual::variable(vgs, HSM2_DVGS);
    const HSM2dual vgp = g - 0.2 * b + 0.3;
    const HSM2dual fac1 = 0.1 * (1.0 + 0.05 * d);
    return HSM2solvePotential(vgp, b, fac1, HSM2carrierFactor(b, cnst1, beta), beta, vbs + 0.5);
}

void expectPartials(double (*f)(double, double, double), const HSM2dual& at, const double v[3], double rel)
{
    for (int k = 0; k < 3; k++) {
        const double h = 1e-6;
        double up[3] = { v[0], v[1], v[2] }, down[3] = { v[0], v[1], v[2] };
        up[k] += h, down[k] -= h;
        const double diff = (f(up[0], up[1], up[2]) - f(down[0], down[1], down[2])) / (2 * h);
        EXPECT_NEAR(at.d[k], diff, rel * std::fabs(diff) + 1e-9) << "partial " << k;
    }
}

TEST(Hsm2Potential, SolvedPotentialPartialsAreThoseOfTheRoot)
{
    // Depletion, weak and strong inversion.
    for (double vgs : { 0.2, 0.8, 1.6 }) {
        const double v[3] = { -0.4, 0.5, vgs };
        const HSM2potential p = sourceEnd(v[0], v[1], v[2]);
        EXPECT_TRUE(p.converged) << vgs;
        expectPartials([](double b, double d, double g) { return sourceEnd(b, d, g).psi.v; }, p.psi, v, 1e-6);
    }
}

TEST(Hsm2Potential, ZonesWeightAndCharge)
{
    // χ = β (Ps0 − Vbsc) at 6, 4 and 2 with cfs 1e-2, cnst0 1.
    const HSM2dual cfs(1e-2);
    const struct {
        double chi;
        int zone;
        bool noCharge;
        double weight;
    } cases[] = { { 6.0, 3, false, 1.0 }, { 4.0, 2, false, 0.5 }, { 2.0, 1, true, 0.0 } };
    for (const auto& c : cases) {
        const HSM2zone z = HSM2chargeZone(HSM2dual::variable(c.chi / beta, HSM2_DVGS), HSM2dual(0.0), cfs, beta, 1.0);
        EXPECT_EQ(z.zone, c.zone) << c.chi;
        EXPECT_EQ(z.noCharge, c.noCharge) << c.chi;
        EXPECT_NEAR(z.weight.v, c.weight, 1e-15) << c.chi;
    }
    // Zone 2 at s = ½: dw/ds = 30/4 − 60/8 + 30/16 = 1.875, dχ/dVgs = β / 2 per s.
    const HSM2zone two = HSM2chargeZone(HSM2dual::variable(4.0 / beta, HSM2_DVGS), HSM2dual(0.0), cfs, beta, 1.0);
    EXPECT_NEAR(two.weight.d[HSM2_DVGS], 1.875 * beta / 2.0, 1e-9);
    // Zone 3: Qn0 = cnst0 (Fs − √(χ − 1)), Fs = √(5 + 1e-2 (e⁶ − 1)).
    const HSM2zone three = HSM2chargeZone(HSM2dual(6.0 / beta), HSM2dual(0.0), cfs, beta, 1.0);
    EXPECT_NEAR(three.qn0.v, std::sqrt(5.0 + 1e-2 * (std::exp(6.0) - 1.0)) - std::sqrt(5.0), 1e-12);
    // The two forms of the charge meet at χ = 5.
    const double below = HSM2chargeZone(HSM2dual((5.0 - 1e-9) / beta), HSM2dual(0.0), cfs, beta, 1.0).qn0.v;
    const double above = HSM2chargeZone(HSM2dual(5.0 / beta), HSM2dual(0.0), cfs, beta, 1.0).qn0.v;
    EXPECT_NEAR(below / above, 1.0, 1e-4);
    // No charge in zone 1: no partials.
    const HSM2zone one = HSM2chargeZone(HSM2dual::variable(2.0 / beta, HSM2_DVGS), HSM2dual(0.0), cfs, beta, 1.0);
    EXPECT_EQ(one.qn0.d[HSM2_DVGS], 0.0);
    EXPECT_GT(one.qn0.v, 0.0);
    EXPECT_TRUE(HSM2noChargeShortcut(1e-19, 1e-6, true));
    EXPECT_FALSE(HSM2noChargeShortcut(1e-19, 1e-6, false));
    EXPECT_FALSE(HSM2noChargeShortcut(1e-17, 1e-6, true));
}

TEST(Hsm2Potential, SaturationAndEffectiveDrainBias)
{
    // k = 1: a = sz(3, 0.05), Vdsat = sz(2 − √a, 0.01).
    EXPECT_NEAR(HSM2saturationBias(HSM2dual(1.0), HSM2dual(0.0), HSM2dual(1.0), 1.0, 0.0).v, 0.26808173386458, 1e-13);
    // ddlt 2: 0.3/√(1 + 0.25), slope (1.25)^{−3/2}.
    const HSM2dual eff = HSM2effectiveDrainBias(HSM2dual::variable(0.3, HSM2_DVDS), HSM2dual(0.6), 2.0);
    EXPECT_NEAR(eff.v, 0.3 / std::sqrt(1.25), 1e-15);
    EXPECT_NEAR(eff.d[HSM2_DVDS], std::pow(1.25, -1.5), 1e-14);
    const HSM2dual zero = HSM2effectiveDrainBias(HSM2dual::variable(0.0, HSM2_DVDS), HSM2dual(0.6), 2.0);
    EXPECT_EQ(zero.v, 0.0);
    EXPECT_EQ(zero.d[HSM2_DVDS], 1.0);
}

HSM2drainEnd drainEnd(double vbs, double vds, double vgs)
{
    const HSM2dual b = HSM2dual::variable(vbs, HSM2_DVBS);
    const HSM2dual d = HSM2dual::variable(vds, HSM2_DVDS);
    const HSM2dual g = HSM2dual::variable(vgs, HSM2_DVGS);
    HSM2drainEndInputs in {};
    in.vgp = g - 0.2 * b + 0.3;
    in.vbsc = b;
    in.fac1 = 0.1 * (1.0 + 0.05 * d);
    in.ps0 = sourceEnd(vbs, vds, vgs).psi;
    in.vdseff = HSM2effectiveDrainBias(d, HSM2dual(0.6), 4.0);
    in.beta = beta, in.cnst1 = cnst1, in.iniA = in.ps0.v + 0.2;
    return HSM2drainEndPotential(in);
}

TEST(Hsm2Potential, DrainEndPotential)
{
    // No drain bias: Psl = Ps0 and Pds exactly 0.
    const HSM2drainEnd none = drainEnd(-0.4, 0.0, 1.6);
    EXPECT_EQ(none.psl.v, sourceEnd(-0.4, 0.0, 1.6).psi.v);
    EXPECT_EQ(none.pds.v, 0.0);
    EXPECT_EQ(none.pds.d[HSM2_DVGS], 0.0);
    // Strong inversion: the drain end rises by less than Vdseff, and its
    // partials are those of the re-solved potentials.
    const double v[3] = { -0.4, 0.3, 1.6 };
    const HSM2drainEnd r = drainEnd(v[0], v[1], v[2]);
    EXPECT_TRUE(r.converged);
    EXPECT_GT(r.pds.v, 0.0);
    EXPECT_LT(r.pds.v, 0.3);
    expectPartials([](double b, double d, double g) { return drainEnd(b, d, g).pds.v; }, r.pds, v, 1e-5);
    expectPartials([](double b, double d, double g) { return drainEnd(b, d, g).psl.v; }, r.psl, v, 1e-5);
    // A drop below 5e-13: Psl keeps Ps0's Vbs and Vgs partials.
    const HSM2drainEnd tiny = drainEnd(-0.4, 1e-14, 0.2);
    EXPECT_LT(tiny.pds.v, 5e-13);
    EXPECT_EQ(tiny.pds.d[HSM2_DVGS], 0.0);
    EXPECT_EQ(tiny.psl.d[HSM2_DVGS], sourceEnd(-0.4, 1e-14, 0.2).psi.d[HSM2_DVGS]);
}

TEST(Hsm2Potential, IterationWarning)
{
    std::FILE* err = std::tmpfile();
    std::FILE* out = std::tmpfile();
    HSM2iterationWarning(err, out, 1, "Psl", -0.5, 1.0, 1.5);
    EXPECT_EQ(HSM2written(err),
        "*** warning(HiSIM): Went Over Iteration Maximum (Psl)\n Vbse   =  -0.500 Vdse =   1.000 Vgse =   1.500\n");
    EXPECT_EQ(HSM2written(out), "");
    out = std::tmpfile();
    err = std::tmpfile();
    HSM2iterationWarning(err, out, 2, "Ps0", 0.0, 0.0, 0.0);
    EXPECT_EQ(HSM2written(out), "*** warning(HiSIM): Went Over Iteration Maximum (Ps0)\n");
    std::fclose(err);
}

TEST(Hsm2Potential, CorecipOffsetAndUpdate)
{
    // x = 2h/pzadd0 = 1: pzadd0/S(1), S(1) = 1.7182539683.
    EXPECT_NEAR(HSM2pzadd(HSM2dual(0.01), 0.02).v, 0.011639722863741339, 1e-15);
    EXPECT_EQ(HSM2pzadd(HSM2dual(0.0), 0.02).v, 0.02);
    // A very large drop: the floor, with no partials.
    const HSM2dual floor = HSM2pzadd(HSM2dual::variable(1e4, HSM2_DVDS), 0.02);
    EXPECT_EQ(floor.v, 2.220446e-15);
    EXPECT_EQ(floor.d[HSM2_DVDS], 0.0);
    // The target 0.5 + 0.5 Pz: one Newton update reaches its fixed point 1.
    HSM2dual target(0.5);
    target.d[HSM2_DVGS] = 0.25;
    HSM2pzStep s = HSM2pzUpdate(HSM2dual(0.0), target, 0.5);
    EXPECT_DOUBLE_EQ(s.pz.v, 1.0);
    EXPECT_EQ(s.pz.d[HSM2_DVGS], 0.25);
    EXPECT_FALSE(s.settled);
    target.v = 1.0;
    s = HSM2pzUpdate(s.pz, target, 0.5);
    EXPECT_TRUE(s.settled);
}

} // namespace
