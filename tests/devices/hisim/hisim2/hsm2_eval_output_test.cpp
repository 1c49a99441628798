// The write-back stage of the HiSIM2 evaluation: the resistance chain rule
// against differences of the bias loop's fixed point, the bulk-clamp rules,
// the terminal fields of the leakage currents in both modes, the charge and
// overlap outputs against linear capacitors worked out by hand, and the
// finiteness checks with their exact texts.
#include "devices/hisim/hisim2/hsm2_eval_bias.h"
#include "devices/hisim/hisim2/hsm2_eval_output.h"

#include "hsm2_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();

// A drain current of the internal biases, K (vg − 0.4 + 0.2 vb)² tanh(2 vd),
// with its partials, and a second quantity vg vd + vb² that rides on the
// same internal biases.
const double K = 1e-3;

HSM2dual current(double vd, double vb, double vg)
{
    const HSM2dual d = HSM2dual::variable(vd, HSM2_DVDS);
    const HSM2dual b = HSM2dual::variable(vb, HSM2_DVBS);
    const HSM2dual g = HSM2dual::variable(vg, HSM2_DVGS);
    const HSM2dual ov = g - 0.4 + 0.2 * b;
    const double t = std::tanh(2.0 * vd);
    return K * ov * ov * DEVdualChain(d, t, 2.0 * (1.0 - t * t));
}

HSM2dual rider(double vd, double vb, double vg)
{
    const HSM2dual d = HSM2dual::variable(vd, HSM2_DVDS);
    const HSM2dual b = HSM2dual::variable(vb, HSM2_DVBS);
    const HSM2dual g = HSM2dual::variable(vg, HSM2_DVGS);
    return g * d + b * b;
}

const double rs = 100.0, rd = 200.0;

// The internal biases where vi = V − u Ids(vi), u = (Rs + Rd, Rs, Rs),
// found by the loop's correction steps; with the last step's D.
struct FixedPoint {
    HSM2internalBiases internal;
    double d;
};

FixedPoint solve(double vds, double vbsc, double vgs)
{
    HSM2internalBiases in { vds, vgs, vbsc, 0.0 };
    double d = 0.0;
    for (int pass = 0; pass < 200; pass++) {
        const HSM2dual i = current(in.vds, in.vbsc, in.vgs);
        const HSM2correction c
            = HSM2biasCorrection(in, vds, vbsc, vgs, i.v, i.d[HSM2_DVDS], i.d[HSM2_DVBS], i.d[HSM2_DVGS], rs, rd);
        d = c.d;
        in.vds += c.dvds, in.vbsc += c.dvbs, in.vgs += c.dvgs;
        if (std::fabs(c.dvds) + std::fabs(c.dvbs) + std::fabs(c.dvgs) < 1e-15)
            break;
    }
    return { in, d };
}

TEST(Hsm2Output, ResistanceChainRuleEqualsDifferencesOfTheFixedPoint)
{
    const double v[3] = { -0.3, 1.0, 1.2 }; // Vbsc, Vds, Vgs by partial index
    const FixedPoint fp = solve(v[HSM2_DVDS], v[HSM2_DVBS], v[HSM2_DVGS]);
    // The loop did move the biases: about 0.1 V across the two resistors.
    ASSERT_GT(v[HSM2_DVDS] - fp.internal.vds, 0.05);
    const HSM2dual ids = current(fp.internal.vds, fp.internal.vbsc, fp.internal.vgs);
    const HSM2chainRule chain = { fp.d, rs, rd, ids.d[HSM2_DVDS], ids.d[HSM2_DVBS], ids.d[HSM2_DVGS] };
    HSM2dual (*const quantities[2])(double, double, double) = { current, rider };
    for (auto* q : quantities) {
        HSM2dual x = q(fp.internal.vds, fp.internal.vbsc, fp.internal.vgs);
        HSM2resistanceChain(x, chain);
        for (int k = 0; k < 3; k++) {
            const double h = 1e-5;
            double up[3] = { v[0], v[1], v[2] }, down[3] = { v[0], v[1], v[2] };
            up[k] += h, down[k] -= h;
            const FixedPoint a = solve(up[HSM2_DVDS], up[HSM2_DVBS], up[HSM2_DVGS]);
            const FixedPoint b = solve(down[HSM2_DVDS], down[HSM2_DVBS], down[HSM2_DVGS]);
            const double diff = (q(a.internal.vds, a.internal.vbsc, a.internal.vgs).v
                                    - q(b.internal.vds, b.internal.vbsc, b.internal.vgs).v)
                / (2 * h);
            EXPECT_NEAR(x.d[k], diff, 1e-7 * std::fabs(diff) + 1e-12) << "partial " << k;
        }
    }
}

TEST(Hsm2Output, BulkClampRules)
{
    // X = 1 with Vbs partial 0.2 (kept: X' = 0.9 at Vbs −11) or 4
    // (X' = −1: the sign changes).
    auto make = [](double db) {
        HSM2dual x(1.0);
        x.d[HSM2_DVBS] = db, x.d[HSM2_DVDS] = 0.5, x.d[HSM2_DVGS] = -0.25;
        return x;
    };
    const HSM2clamp below = { -1, 1.0, -11.0 };
    const HSM2clamp above = { 1, 0.5, 0.6 };
    const HSM2clamp none = { 0, 1.0, 0.0 };
    const struct {
        void (*rule)(HSM2dual&, const HSM2clamp&);
        HSM2clamp clamp;
        double db;
        double v, dd; // the value and the Vds partial after the rule
        double dbAfter;
    } cases[] = {
        { HSM2clampChain, below, 0.2, 0.9, 0.5, 0.2 },
        { HSM2clampChain, below, 4.0, 0.0, 0.0, 0.0 },
        { HSM2clampChain, above, 4.0, 1.0, 0.5, 2.0 },
        { HSM2clampChain, none, 4.0, 1.0, 0.5, 4.0 },
        { HSM2clampExtend, below, 4.0, -1.0, 0.5, 4.0 },
        { HSM2clampExtend, above, 4.0, 1.0, 0.5, 2.0 },
        { HSM2clampZone, below, 0.2, 1.0, 0.5, 0.2 },
        { HSM2clampZone, below, 4.0, 1.0, 0.0, 0.0 },
        { HSM2clampZone, above, 4.0, 1.0, 0.5, 4.0 },
        // A_1: the value 0, the partials times X/(X − X') = 1/2.
        { HSM2clampFirstZone, below, 4.0, 0.0, 0.25, 2.0 },
        { HSM2clampFirstZone, below, 0.2, 0.9, 0.5, 0.2 },
    };
    int row = 0;
    for (const auto& c : cases) {
        HSM2dual x = make(c.db);
        c.rule(x, c.clamp);
        EXPECT_DOUBLE_EQ(x.v, c.v) << "row " << row;
        EXPECT_DOUBLE_EQ(x.d[HSM2_DVDS], c.dd) << "row " << row;
        EXPECT_DOUBLE_EQ(x.d[HSM2_DVBS], c.dbAfter) << "row " << row;
        row++;
    }
}

// A linear current a Vgs + b Vds + c Vbs (+ i0) in the oriented frame.
HSM2dual linear(double i0, double a, double b, double c)
{
    HSM2dual x(i0);
    x.d[HSM2_DVGS] = a, x.d[HSM2_DVDS] = b, x.d[HSM2_DVBS] = c;
    return x;
}

TEST(Hsm2Output, TerminalFieldsSumToZeroAndSwapInReverseMode)
{
    const HSM2dual i = linear(1e-9, 1.0, 2.0, 4.0);
    const HSM2terminalFields n = HSM2terminals(i, 1);
    const HSM2terminalFields r = HSM2terminals(i, -1);
    EXPECT_EQ(n.d, 2.0);
    EXPECT_EQ(n.s, -7.0);
    EXPECT_EQ(r.d, -7.0);
    EXPECT_EQ(r.s, 2.0);
    EXPECT_EQ(n.g + n.d + n.b + n.s, 0.0);
    EXPECT_EQ(r.g + r.d + r.b + r.s, 0.0);
}

TEST(Hsm2Output, LeakageOutputsInBothModes)
{
    HSM2leakageSet c {};
    c.isub = linear(3e-9, 1e-9, 2e-9, 3e-9);
    c.igate = linear(4e-12, 4.0, 0.0, 0.0);
    c.igs = linear(1e-12, 1.0, 0.0, 0.0);
    c.igd = linear(2e-12, 1.0, -1.0, 0.0);
    c.igb = linear(5e-13, -1.0, 0.0, 1.0);
    c.igidl = linear(7e-12, -1.0, 3.0, -0.5);
    c.igisl = linear(8e-12, -2.0, 5.0, -0.25);
    HSM2outputs n {}, r {};
    HSM2leakageOutputs(n, 2.0, 1, c);
    HSM2leakageOutputs(r, 2.0, -1, c);
    // × m, the gate-bulk current with its sign turned.
    EXPECT_DOUBLE_EQ(n.HSM2_isub, 6e-9);
    EXPECT_DOUBLE_EQ(n.HSM2_gbds, 4e-9);
    EXPECT_DOUBLE_EQ(n.HSM2_igb, -1e-12);
    EXPECT_DOUBLE_EQ(n.HSM2_gigbb, -2.0);
    // Half the channel current less the tunnelling current of that end.
    EXPECT_DOUBLE_EQ(n.HSM2_igd, 2.0 * (2e-12 - 2e-12));
    EXPECT_DOUBLE_EQ(n.HSM2_igs, 2.0 * (2e-12 - 1e-12));
    EXPECT_DOUBLE_EQ(r.HSM2_igd, 2.0 * (2e-12 - 1e-12));
    EXPECT_DOUBLE_EQ(r.HSM2_igs, 2.0 * (2e-12 - 2e-12));
    // igd's current 2(½igate − igd) has partials (2, 2, 0) by (g, d, b).
    EXPECT_DOUBLE_EQ(n.HSM2_gigdd, 2.0);
    EXPECT_DOUBLE_EQ(n.HSM2_gigds, -4.0);
    // In reverse mode the drain field of each set is minus the sum of its
    // oriented partials, the source field its Vds partial.
    EXPECT_DOUBLE_EQ(r.HSM2_gigbd, -2.0 * (1.0 - 0.0 - 1.0));
    EXPECT_DOUBLE_EQ(r.HSM2_gigsd, -2.0 * (2.0 - 1.0 + 1.0));
    EXPECT_DOUBLE_EQ(r.HSM2_gigss, 2.0 * 1.0);
    EXPECT_DOUBLE_EQ(r.HSM2_gigsg + r.HSM2_gigsd + r.HSM2_gigsb + r.HSM2_gigss, 0.0);

    // GIDL by the physical Vgs, Vds, Vbs; GISL by Vgd, Vsd, Vbd. Normal
    // mode: Igisl = −2 Vgs + 5 Vds − 0.25 Vbs = −2 Vgd − 0.25 Vbd − 2.75 Vsd.
    EXPECT_DOUBLE_EQ(n.HSM2_igidl, 14e-12);
    EXPECT_DOUBLE_EQ(n.HSM2_gigidlds, 6.0);
    EXPECT_DOUBLE_EQ(n.HSM2_igisl, 16e-12);
    EXPECT_DOUBLE_EQ(n.HSM2_gigislgd, -4.0);
    EXPECT_DOUBLE_EQ(n.HSM2_gigislsd, -5.5);
    EXPECT_DOUBLE_EQ(n.HSM2_gigislbd, -0.5);
    // Reverse mode: the oriented biases are Vgd, Vsd, Vbd. The physical
    // drain takes the source-side formula, −2 Vgd + 5 Vsd − 0.25 Vbd
    // = −2 Vgs − 0.25 Vbs − 2.75 Vds; the physical source the drain-side
    // one, whose oriented partials are already by Vgd, Vsd, Vbd.
    EXPECT_DOUBLE_EQ(r.HSM2_igidl, 16e-12);
    EXPECT_DOUBLE_EQ(r.HSM2_gigidlgs, -4.0);
    EXPECT_DOUBLE_EQ(r.HSM2_gigidlds, -5.5);
    EXPECT_DOUBLE_EQ(r.HSM2_gigidlbs, -0.5);
    EXPECT_DOUBLE_EQ(r.HSM2_igisl, 14e-12);
    EXPECT_DOUBLE_EQ(r.HSM2_gigislgd, -2.0);
    EXPECT_DOUBLE_EQ(r.HSM2_gigislsd, 6.0);
    EXPECT_DOUBLE_EQ(r.HSM2_gigislbd, -1.0);
}

TEST(Hsm2Output, ChargesAndCapacitancesOfLinearCharges)
{
    // Bulk, inversion and drain charges linear in the biases, m 2.
    HSM2chargeSet q {};
    q.qb = linear(-0.1e-12, 0.2e-12, 0.0, -1e-12);
    q.qi = linear(-0.5e-12, -2e-12, 0.5e-12, 0.0);
    q.qd = linear(-0.2e-12, -1e-12, 0.1e-12, 0.0);
    HSM2outputs o {};
    HSM2chargeOutputs(o, 2.0, q);
    EXPECT_DOUBLE_EQ(o.HSM2_qg, 1.2e-12);
    EXPECT_DOUBLE_EQ(o.HSM2_qd, -0.4e-12);
    EXPECT_DOUBLE_EQ(o.HSM2_qs, -0.6e-12);
    EXPECT_DOUBLE_EQ(o.HSM2_cggb, 3.6e-12);
    EXPECT_DOUBLE_EQ(o.HSM2_cgdb, -1e-12);
    EXPECT_NEAR(o.HSM2_cgsb, -4.6e-12, 1e-27);
    EXPECT_NEAR(o.HSM2_cbsb, 1.6e-12, 1e-27);
    EXPECT_NEAR(o.HSM2_cdsb, 1.8e-12, 1e-27);
    // Qy split 0.3 / 0.7: the gate gains it, the ends lose their shares.
    q.coqy = true;
    q.qy = linear(1e-13, 1e-12, 0.0, 0.0);
    q.qyrat = 0.3;
    HSM2chargeOutputs(o, 2.0, q);
    EXPECT_NEAR(o.HSM2_qg, 1.4e-12, 1e-27);
    EXPECT_NEAR(o.HSM2_qd, -0.46e-12, 1e-27);
    EXPECT_NEAR(o.HSM2_qs, -0.74e-12, 1e-27);
    EXPECT_NEAR(o.HSM2_cqyg, 0.6e-12, 1e-27);
    // The split keeps the charge: the three still balance m Qb.
    EXPECT_NEAR(o.HSM2_qg + o.HSM2_qd + o.HSM2_qs, 0.2e-12, 1e-27);
}

TEST(Hsm2Output, FringingCapacitorsOfTheOverlapOutputs)
{
    // Cf between gate and drain and between gate and source: the gate holds
    // Cf (2 Vgs − Vds), the drain −Cf (Vgs − Vds), the source −Cf Vgs.
    HSM2overlapCharges ov {};
    ov.cf = 1e-15;
    HSM2outputs o {};
    HSM2overlapOutputs(o, 2.0, ov, 1.0, 0.4);
    EXPECT_DOUBLE_EQ(o.HSM2_cgdo, -2e-15);
    EXPECT_DOUBLE_EQ(o.HSM2_cgso, -2e-15);
    EXPECT_DOUBLE_EQ(o.HSM2_cgbo, 0.0);
    EXPECT_DOUBLE_EQ(o.HSM2_cddo, 2e-15);
    EXPECT_DOUBLE_EQ(o.HSM2_cdgo, -2e-15);
    EXPECT_DOUBLE_EQ(o.HSM2_cdso, 0.0);
    EXPECT_DOUBLE_EQ(o.HSM2_csgo, -2e-15);
    EXPECT_DOUBLE_EQ(o.HSM2_csso, 2e-15);
    // A gate-bulk overlap Qovb = 3 fF·Vgbs enters the bulk column only.
    ov.qovb = linear(0.0, 3e-15, 0.0, -3e-15);
    HSM2overlapOutputs(o, 1.0, ov, 1.0, 0.4);
    EXPECT_DOUBLE_EQ(o.HSM2_cgbo, -3e-15);
    EXPECT_DOUBLE_EQ(o.HSM2_cgso, -1e-15);
    // With coadov the charges add to the intrinsic ones, the gate row takes
    // ∂g Qg_ov, cgdo and cgso.
    HSM2chargeSet q {};
    q.coadov = true;
    q.overlap = ov;
    q.vgs = 1.0, q.vds = 0.4;
    HSM2chargeOutputs(o, 1.0, q);
    EXPECT_DOUBLE_EQ(o.HSM2_qg, 1e-15 * 1.6);
    EXPECT_DOUBLE_EQ(o.HSM2_qd, -1e-15 * 0.6);
    EXPECT_DOUBLE_EQ(o.HSM2_cggb, 5e-15);
    EXPECT_DOUBLE_EQ(o.HSM2_cgsb, -1e-15);
    // The bulk row gains −Qovb's partials.
    EXPECT_DOUBLE_EQ(o.HSM2_cbgb, -3e-15);
}

TEST(Hsm2Output, NegativeConductanceWarning)
{
    std::FILE* f = std::tmpfile();
    // gds −1e-6 in normal mode; with info 0 nothing.
    const HSM2dual ids = linear(1e-4, 1e-3, -1e-6, 2e-4);
    EXPECT_FALSE(HSM2negativeConductance(f, 0, 1, 1, -0.5, 1.0, 1.5, ids));
    EXPECT_TRUE(HSM2negativeConductance(f, 1, 1, 1, -0.5, 1.0, 1.5, ids));
    // Reverse mode tests gds + gm + gmbs, positive here.
    EXPECT_FALSE(HSM2negativeConductance(f, 1, 1, -1, -0.5, 1.0, 1.5, ids));
    EXPECT_EQ(HSM2written(f),
        "*** warning(HiSIM): Negative Conductance\n"
        " type = 1  mode = 1\n"
        " Vbse = -5.00000e-01 Vdse =  1.00000e+00 Vgse =  1.50000e+00\n"
        " Ids_dVbse   =  2.00000e-04\n"
        " Ids_dVdse   = -1.00000e-06\n"
        " Ids_dVgse   =  1.00000e-03\n");
}

HSM2dumpValues dumpValues()
{
    return { "m1", 7, 1.0, 1.5, -0.5, -0.5, -1.5, 1.0, 1.5, 0.0, 0.0, 1, 0.9, 1.4, -0.4 };
}

TEST(Hsm2Output, ChecksFindEachPartAndReportIt)
{
    HSM2outputs o {};
    EXPECT_EQ(HSM2checkOutputs(o, 0.0, 0.0, 0.0), 0u);
    // A NaN only in the junction part: PART-4 alone.
    o.HSM2_ibd = nan;
    EXPECT_EQ(HSM2checkOutputs(o, 0.0, 0.0, 0.0), 8u);
    o.HSM2_ibd = 0.0;
    EXPECT_EQ(HSM2checkOutputs(o, 0.0, nan, 0.0), 8u);
    EXPECT_EQ(HSM2checkOutputs(o, nan, 0.0, 0.0), 4u);
    o.HSM2_cdsb = std::numeric_limits<double>::infinity();
    o.HSM2_gbds = nan;
    EXPECT_EQ(HSM2checkOutputs(o, 0.0, 0.0, 0.0), 3u);

    const std::string dump = "----- bias information (HiSIM)\n"
                             "name: m1\n"
                             "stetes: 7\n"
                             "vds=  1.00000e+00 vgs= 1.50000e+00 vbs=-5.00000e-01\n"
                             "vbs_jct= -5.00000e-01 vbd_jct= -1.50000e+00\n"
                             "vd=  1.00000e+00 vg=  1.50000e+00 vb=  0.00000e+00 vs=  0.00000e+00\n"
                             "vdsc_prv=  9.00000e-01 vgsc_prv= 1.40000e+00 vbsc_prv=-4.00000e-01\n"
                             "----- bias information (end)\n";
    // info 0: the stderr warnings and the dump only.
    std::FILE* err = std::tmpfile();
    std::FILE* out = std::tmpfile();
    HSM2reportFailure(err, out, 0, 8u, o, dumpValues());
    EXPECT_EQ(HSM2written(err), "*** warning(HiSIM): FP-exception (PART-4)\n" + dump);
    EXPECT_EQ(HSM2written(out), "");
    // info 1 with PART-1: its six value lines on stdout.
    err = std::tmpfile();
    out = std::tmpfile();
    o = HSM2outputs {};
    o.HSM2_ids = nan;
    HSM2reportFailure(err, out, 1, 1u | 4u, o, dumpValues());
    EXPECT_EQ(HSM2written(err),
        "*** warning(HiSIM): FP-exception (PART-1)\n*** warning(HiSIM): FP-exception (PART-3)\n" + dump);
    EXPECT_EQ(HSM2written(out),
        "*** warning(HiSIM): FP-exception\n"
        "here->HSM2_ids   =          nan\n"
        "here->HSM2_gmbs  =  0.00000e+00\n"
        "here->HSM2_gds   =  0.00000e+00\n"
        "here->HSM2_gm    =  0.00000e+00\n"
        "here->HSM2_qd    =  0.00000e+00\n"
        "here->HSM2_cdsb  =  0.00000e+00\n"
        "*** warning(HiSIM): FP-exception\n");
}

TEST(Hsm2Output, EntryDumpBeforeTheFirstEvaluation)
{
    HSM2dumpValues v = dumpValues();
    v.called = 0;
    std::FILE* err = std::tmpfile();
    HSM2biasDump(err, true, v);
    EXPECT_EQ(HSM2written(err),
        "*** warning(HiSIM): Unacceptable Bias(es).\n"
        "----- bias information (HiSIM)\n"
        "name: m1\n"
        "states: 7\n"
        "vds=  1.00000e+00 vgs= 1.50000e+00 vbs=-5.00000e-01\n"
        "vbs_jct= -5.00000e-01 vbd_jct= -1.50000e+00\n"
        "vd=  1.00000e+00 vg=  1.50000e+00 vb=  0.00000e+00 vs=  0.00000e+00\n"
        "----- bias information (end)\n");
}

} // namespace
