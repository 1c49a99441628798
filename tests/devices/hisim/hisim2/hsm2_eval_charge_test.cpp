// The charge stages of the HiSIM2 evaluation against values worked out by
// hand: the intrinsic charges, the gate overlap charges in their three
// forms (which physical side's constant serves which oriented side), the
// gate-bulk overlap, the non-quasi-static time constants and charges, and
// the saturation estimate.
#include "devices/hisim/hisim2/hsm2_eval_charge.h"

#include "hsm2_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const HSM2dual vgs = HSM2dual::variable(1.2, HSM2_DVGS);
const HSM2dual vds = HSM2dual::variable(0.5, HSM2_DVDS);

TEST(Hsm2Charge, IntrinsicCharges)
{
    // A = 1e-8 cm², Qi −1e-6 and Qb −2e-7 C/cm², r 0.4.
    HSM2dual qi(-1e-6);
    qi.d[HSM2_DVGS] = -1e-6;
    const HSM2intrinsicCharges c = HSM2intrinsic(qi, HSM2dual(-2e-7), HSM2dual(0.4), 1e-8);
    EXPECT_DOUBLE_EQ(c.qi.v, 1e-14);
    EXPECT_DOUBLE_EQ(c.qb.v, 2e-15);
    EXPECT_DOUBLE_EQ(c.qd.v, 4e-15);
    EXPECT_DOUBLE_EQ(c.qd.d[HSM2_DVGS], 4e-15);
}

// Cox 1e-6 F/cm², Lov 1e-6 cm, Weff_nf 1e-4 cm: Cox Lov Weff = 1e-16 F per
// volt; cgso 2e-10 and cgdo 3e-10 F/cm, times Weff 2e-14 and 3e-14 F.
HSM2overlapParams overlap(bool cgsoGiven, bool cgdoGiven)
{
    return { 1e-6, 0.0, 0.0, cgsoGiven, cgdoGiven, 2e-10, 3e-10, 1e-4, 1e-6 };
}

TEST(Hsm2Charge, OverlapWithTheModelOff)
{
    const struct {
        bool cgso, cgdo;
        int mode;
        double cs, cd; // capacitance of the oriented source and drain sides
    } cases[] = {
        { false, false, 1, 1e-16, 1e-16 },
        { true, true, 1, 2e-14, 3e-14 },
        // Reverse mode: the oriented drain is the physical source.
        { true, true, -1, 3e-14, 2e-14 },
        { true, false, -1, 1e-16, 2e-14 },
        { false, true, 1, 1e-16, 3e-14 },
    };
    for (const auto& c : cases) {
        const HSM2overlapSides q = HSM2overlapOff(vgs, vds, c.mode, overlap(c.cgso, c.cgdo));
        EXPECT_NEAR(q.qovs.v, c.cs * 1.2, 1e-28) << c.cgso << c.cgdo << c.mode;
        EXPECT_NEAR(q.qovd.v, c.cd * 0.7, 1e-28) << c.cgso << c.cgdo << c.mode;
        EXPECT_NEAR(q.qovd.d[HSM2_DVDS], -c.cd, 1e-28);
    }
}

TEST(Hsm2Charge, LinearOverlapAndTheGivenCapacitances)
{
    // ovslp 0.5e-6, ovmag 0.2: Qovs = X (Lov Vgs − 0.5e-6 (Vgs + 0.2)(1.2 − Ps0))
    // with X = 1e-10 F/cm, Ps0 0.7:
    // 1e-10 (1.2e-6 − 0.5e-6 · 1.4 · 0.5) = 8.5e-17;
    // Qovd with Psl 0.9: 1e-10 (0.7e-6 − 0.5e-6 · 0.9 · (1.2 − 0.4)) = 3.4e-17.
    HSM2overlapParams p = overlap(false, false);
    p.ovslp = 0.5e-6, p.ovmag = 0.2;
    HSM2overlapSides q = HSM2overlapLinear(vgs, vds, HSM2dual(0.7), HSM2dual(0.9), p);
    EXPECT_NEAR(q.qovs.v, 8.5e-17, 1e-30);
    EXPECT_NEAR(q.qovd.v, 3.4e-17, 1e-30);
    // By Vds: X (−Lov + ovslp ((1.2 − Psl + Vds) − (Vgs − Vds + ovmag)))
    // = 1e-10 (−1e-6 + 0.5e-6 (0.8 − 0.9)).
    EXPECT_NEAR(q.qovd.d[HSM2_DVDS], -1.05e-16, 1e-30);
    // The given constants added after the zones: cgdo on the drain side in
    // normal mode, cgso there in reverse mode.
    p.cgsoGiven = p.cgdoGiven = true;
    HSM2overlapSides normal {}, reverse {};
    HSM2overlapGiven(normal, vgs, vds, 1, p);
    HSM2overlapGiven(reverse, vgs, vds, -1, p);
    EXPECT_NEAR(normal.qovd.v, 3e-14 * 0.7, 1e-28);
    EXPECT_NEAR(normal.qovs.v, 2e-14 * 1.2, 1e-28);
    EXPECT_NEAR(reverse.qovd.v, 2e-14 * 0.7, 1e-28);
    EXPECT_NEAR(reverse.qovs.v, 3e-14 * 1.2, 1e-28);
    HSM2overlapSides none {};
    HSM2overlapGiven(none, vgs, vds, 1, overlap(false, false));
    EXPECT_EQ(none.qovs.v, 0.0);
    EXPECT_EQ(none.qovd.v, 0.0);
}

TEST(Hsm2Charge, OverlapZoneBiases)
{
    // Pb2 = Pb20 = Pb2c 1, vzadd0 0.01: Vbs_max 0.8, Vbs_bnd 0.4.
    const HSM2dual vbs = HSM2dual::variable(-0.3, HSM2_DVBS);
    const HSM2dual vgs = HSM2dual::variable(1.2, HSM2_DVGS);
    // The source zone at Vbs −0.3: Vxbgmtcl 0.3, Vgbgmt 1.5; the drain zone
    // at Vbs − Vds = −0.8.
    HSM2overlapZoneBias z = HSM2overlapZone(vbs, vgs, vbs, 2.0, 1.0, 1.0, 1.0, 0.01);
    EXPECT_DOUBLE_EQ(z.vxbgmtcl.v, 0.3);
    EXPECT_EQ(z.vxbgmtcl.d[HSM2_DVBS], -1.0);
    EXPECT_DOUBLE_EQ(z.vgbgmt.v, 1.5);
    EXPECT_EQ(z.vgbgmt.d[HSM2_DVBS], -1.0);
    EXPECT_FALSE(z.accumulation);
    z = HSM2overlapZone(vbs - vds, vgs, vbs, -1.0, 1.0, 1.0, 1.0, 0.01);
    EXPECT_DOUBLE_EQ(z.vxbgmtcl.v, 0.8);
    EXPECT_EQ(z.vxbgmtcl.d[HSM2_DVDS], 1.0);
    // The overlap (over the terminal's doping) accumulates when the gate is
    // above its flat band by more than the terminal's bias:
    // vfbover − Vgbgmt < −Vxbgmtcl; with vfbover 2, 0.5 is not below −0.3;
    // with −1, −2.5 is.
    EXPECT_TRUE(HSM2overlapZone(vbs, vgs, vbs, -1.0, 1.0, 1.0, 1.0, 0.01).accumulation);
    // A large forward bias stays below Vbs_max; below −10.5 it is 10.5.
    const HSM2overlapZoneBias forward
        = HSM2overlapZone(HSM2dual::variable(5.0, HSM2_DVBS), vgs, vbs, -1.0, 1.0, 1.0, 1.0, 0.01);
    EXPECT_GT(forward.vxbgmtcl.v, -0.8);
    EXPECT_LT(forward.vxbgmtcl.v, -0.79);
    const HSM2overlapZoneBias deep
        = HSM2overlapZone(HSM2dual::variable(-11.0, HSM2_DVBS), vgs, vbs, -1.0, 1.0, 1.0, 1.0, 0.01);
    EXPECT_EQ(deep.vxbgmtcl.v, 10.5);
    EXPECT_EQ(deep.vxbgmtcl.d[HSM2_DVBS], 0.0);
    const HsmNewtonLimits limits = HSM2overlapNewtonLimits(0.3);
    EXPECT_EQ(limits.passLimit, 21);
    EXPECT_DOUBLE_EQ(limits.floor, 2.5e-13 - 0.3);
    std::FILE* err = std::tmpfile();
    std::FILE* out = std::tmpfile();
    HSM2overlapIterationWarning(err, out, 2, 0.3, 1.5);
    EXPECT_EQ(HSM2written(err),
        "*** warning(HiSIM): Went Over Iteration Maximum (Ps0LD)\n -Vxbgmtcl = -3.000000e-01   Vgbgmt = "
        "1.500000e+00\n");
    EXPECT_EQ(HSM2written(out), "*** warning(HiSIM): Went Over Iteration Maximum (Ps0LD)\n");
}

TEST(Hsm2Charge, GateBulkOverlap)
{
    const HSM2dual q = HSM2gateBulkOverlap(vgs, HSM2dual::variable(-0.3, HSM2_DVBS), 1e-10, 1e-4);
    EXPECT_NEAR(q.v, 1e-14 * 1.5, 1e-28);
    EXPECT_NEAR(q.d[HSM2_DVBS], -1e-14, 1e-28);
}

TEST(Hsm2Charge, NonQuasiStaticTimesAndCharges)
{
    // dly1 1e-11, dly2 1, Lch 1e-4 (Lch² 1e-8), Qn0/Cox 1e-2, Mu_sat 1e-4:
    // τ_i = 1e-11 · 1e-8 / (1e-11 · 1e-2 · 1e-4 + 1e-8) = 1e-11 / (1 + 1e-9).
    const HSM2dual cox(1e-6);
    const HSM2nqsTimes t
        = HSM2nqsTimeConstants(false, 1e-11, 1.0, 2e-6, HSM2dual(1e-4), HSM2dual(1e-8), cox, HSM2dual(1e-4));
    EXPECT_NEAR(t.taui.v, 1e-11 / (1.0 + 1e-9), 1e-25);
    EXPECT_NEAR(t.taub.v, 2e-12, 1e-25);
    EXPECT_EQ(HSM2nqsTimeConstants(true, 1e-11, 1.0, 2e-6, HSM2dual(1e-4), HSM2dual(1e-8), cox, HSM2dual(1e-4)).taui.v,
        1e-11 + 1e-50);
    // Outside a transient step the charge is the quasi-static one.
    HSM2dual qc(1e-15);
    qc.d[HSM2_DVGS] = 1e-15;
    const HSM2dual dc = HSM2nqsCharge(false, qc, 5e-15, HSM2dual(1e-11), 1e-11);
    EXPECT_EQ(dc.v, qc.v);
    EXPECT_EQ(dc.d[HSM2_DVGS], qc.d[HSM2_DVGS]);
    // A step Δt = τ goes half way from the previous charge.
    HSM2dual tau(1e-11);
    tau.d[HSM2_DVGS] = 1e-11;
    const HSM2dual half = HSM2nqsCharge(true, qc, 3e-15, tau, 1e-11);
    EXPECT_NEAR(half.v, 2e-15, 1e-28);
    // d/dVgs: ½ dQc − (Qc − Qp) Δt τ'/(Δt + τ)² = 0.5e-15 + 2e-15 · 0.25 = 1e-15.
    EXPECT_NEAR(half.d[HSM2_DVGS], 1e-15, 1e-28);
}

TEST(Hsm2Charge, SaturationEstimate)
{
    // q = 0.5, fac1 beta / (2 √root) = 0.1 · 40 / (2 · 2) = 1: Ps0 + 0.25 − Pb2.
    EXPECT_NEAR(HSM2saturationVoltage(0.5e-6, 1e-6, 0.8, 0.9, 0.1, 40.0, 4.0), 0.15, 1e-15);
    // Floored at 0; no inversion charge gives 0.
    EXPECT_EQ(HSM2saturationVoltage(0.5e-6, 1e-6, 0.5, 0.9, 0.1, 40.0, 4.0), 0.0);
    EXPECT_EQ(HSM2saturationVoltage(1e-19, 1e-6, 0.8, 0.1, 0.1, 40.0, 4.0), 0.0);
}

} // namespace
