// The BSIM4v6 evaluation on hand-set records: the intrinsic capacitances
// against differences of the charges for every capmod and partition, the
// long-channel limits and the subthreshold slope worked out by hand, the
// leakage currents off by default, drain-source symmetry, the stored
// conductances against differences of id, and the bias stage's start
// points.
#include "bsim4v6_rig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Every node at its terminal's voltage (no series drops).
std::vector<double> plainBias(double vgs, double vds, double vbs, double vs = 0.0)
{
    std::vector<double> x(RIG_NODES, 0.0);
    for (int n : { RIG_D, RIG_DP })
        x[n] = vs + vds;
    for (int n : { RIG_G, RIG_GP, RIG_GM })
        x[n] = vs + vgs;
    for (int n : { RIG_S, RIG_SP })
        x[n] = vs;
    for (int n : { RIG_B, RIG_BP, RIG_DB, RIG_SB })
        x[n] = vs + vbs;
    return x;
}

// Moves a terminal and its internal nodes together.
std::vector<double> moved(std::vector<double> x, int terminal, double dv)
{
    static const std::vector<int> groups[4] = {
        { RIG_D, RIG_DP }, { RIG_G, RIG_GP, RIG_GM }, { RIG_S, RIG_SP }, { RIG_B, RIG_BP, RIG_DB, RIG_SB }
    };
    for (int n : groups[terminal])
        x[n] += dv;
    return x;
}

// The intrinsic charges need no overlap or junction part for this check.
const std::string noOverlap = "cgso=0 cgdo=0 cgbo=0 cgsl=0 cgdl=0 cf=0";

// cgg ... cds against central differences (1 uV) of qg, qb, qd at
// initSmallSignal, within 1e-5 relative; the four charges sum to zero.
// The points keep the body bias below 0: at Vbseff = 0 the charge models
// switch from Vbs to the smoothed Vbseff, a step of the smoothing's offset.
TEST(Bsim4v6Charges, CapacitancesAreTheDerivativesOfTheChargesForEveryCapmodAndPartition)
{
    const double h = 1e-6;
    struct Point {
        const char* region;
        double vgs, vds, vbs;
    };
    const Point points[] = {
        { "accumulation", -0.8, 0.3, -0.1 }, { "depletion", 0.3, 0.2, -0.5 }, { "linear", 1.2, 0.1, -0.1 },
        { "saturation", 1.2, 1.2, -0.3 },    { "near threshold", 0.7, 0.6, -0.1 },
    };
    for (int capmod : { 0, 1, 2 }) {
        for (double xpart : { 0.0, 0.5, 1.0 }) {
            B4v6Rig rig("nmos " + noOverlap + " capmod=" + std::to_string(capmod) + " xpart=" + std::to_string(xpart),
                { { "l", 1e-6 }, { "w", 10e-6 } });
            ASSERT_EQ(rig.failure, "");
            for (const Point& p : points) {
                const std::vector<double> x = plainBias(p.vgs, p.vds, p.vbs);
                auto charges = [&](const std::vector<double>& at) {
                    rig.evaluate(at, initSmallSignal | modeSmallSignal);
                    return std::vector<double> { rig.inst.qg, rig.inst.qb, rig.inst.qd };
                };
                const std::vector<double> q0 = charges(x);
                const BSIM4v6instance c = rig.inst;
                EXPECT_NEAR(c.qg + c.qb + c.qd + c.qs, 0.0, 1e-20);
                const double stamped[3][3] = { { c.cgg, c.cgd, c.cgs }, { c.cbg, c.cbd, c.cbs }, { c.cdg, c.cdd, c.cds } };
                const int terminals[3] = { 1, 0, 2 }; // gate, drain, source columns
                for (int col = 0; col < 3; col++) {
                    const std::vector<double> up = charges(moved(x, terminals[col], h));
                    const std::vector<double> down = charges(moved(x, terminals[col], -h));
                    for (int row = 0; row < 3; row++) {
                        const double numeric = (up[row] - down[row]) / (2.0 * h);
                        EXPECT_NEAR(stamped[row][col], numeric, 1e-5 * std::fabs(numeric) + 1e-21)
                            << "capmod " << capmod << " xpart " << xpart << " " << p.region << " row " << row
                            << " column " << col;
                    }
                }
                (void)q0;
            }
        }
    }
}

// The long-channel card: no body, short-channel, mobility or saturation
// effects, so Vth = vth0 = 0.7, Abulk = 1, Coxeff = coxe = 3.9 eps0 / 3 nm
// = 0.011510434 F/m2, n = 1 and Id = u0 coxe (W/L) Vgsteff (1 - Vdseff /
// (2 (Vgsteff + 2 vt))) Vdseff with Vdseff = min(Vds, Vdsat), Vgsteff from
// the smooth overdrive with cdep0 = 1.31088e-3 and voff = -0.08:
//   vgs 1.2, vds 0.01: 3.82088e-6 A; vgs 1.2, vds 1.2: 1.06364e-4 A;
//   vgs 1.0, vds 1.2: 4.05458e-5 A (each within 0.2 %).
const std::string longChannel = "nmos vth0=0.7 u0=0.067 eu=1.67 k1=0 k2=0 k3=0 ua=0 ub=0 uc=0 ud=0 rdsw=0 vsat=1e9 "
                                "ados=0 delta=0 pdiblc2=0 nfactor=0 cdsc=0 cit=0";

TEST(Bsim4v6Channel, LongChannelCurrentsMatchTheHandFormula)
{
    B4v6Rig rig(longChannel, { { "l", 100e-6 }, { "w", 100e-6 } });
    ASSERT_EQ(rig.failure, "");
    EXPECT_NEAR(rig.model.coxe, 0.011510434, 1e-9);
    EXPECT_NEAR(rig.size.cdep0, 1.31088e-3, 1e-8);
    struct Case {
        double vgs, vds, id;
    };
    for (const Case& c : { Case { 1.2, 0.01, 3.82088e-6 }, Case { 1.2, 1.2, 1.06364e-4 }, Case { 1.0, 1.2, 4.05458e-5 } }) {
        rig.evaluate(plainBias(c.vgs, c.vds, 0.0), modeDcOp | initFloating);
        EXPECT_NEAR(rig.inst.vth, 0.7, 1e-6);
        EXPECT_NEAR(rig.inst.abulk, 1.0, 1e-9);
        EXPECT_NEAR(rig.inst.id, c.id, 2e-3 * c.id) << c.vgs << " " << c.vds;
    }
}

// The inversion charge for noise at vds = 0: Vdseff' = 0, so qinv =
// Coxeff W L Vgsteff with Coxeff = coxe on the long-channel card (ados =
// 0): 0.011510434 x 1e-4 x 1e-4 x Vgsteff; with tnoimod 1 it is left as it
// was.
TEST(Bsim4v6Channel, InversionChargeForNoise)
{
    B4v6Rig rig(longChannel, { { "l", 100e-6 }, { "w", 100e-6 } });
    rig.evaluate(plainBias(1.2, 0.0, 0.0), modeDcOp | initFloating);
    EXPECT_NEAR(rig.inst.qinv, 0.011510434 * 1e-8 * rig.inst.vgsteff, 1e-9 * rig.inst.qinv);
    B4v6Rig kept(longChannel + " tnoimod=1", { { "l", 100e-6 }, { "w", 100e-6 } });
    kept.inst.qinv = 42.0;
    kept.evaluate(plainBias(1.2, 0.0, 0.0), modeDcOp | initFloating);
    EXPECT_EQ(kept.inst.qinv, 42.0);
}

// With nfactor = cdsc = cit = 0 the swing factor n is 1, so deep in
// subthreshold ln(id(0.25) / id(0.20)) / 0.05 V = 1 / vtm = q / (k T):
// 1 / (8.617087e-5 x 300.15) = 38.6635 per volt at 27 C and
// 1 / (8.617087e-5 x 400.15) = 29.0012 at 127 C, within 1 %.
TEST(Bsim4v6Channel, SubthresholdSlopeIsTheThermalVoltage)
{
    for (auto [celsius, slope] : { std::pair { 27.0, 38.6635 }, std::pair { 127.0, 29.0012 } }) {
        B4v6Rig rig("nmos nfactor=0 cdsc=0 cit=0", {}, celsius);
        ASSERT_EQ(rig.failure, "");
        rig.evaluate(plainBias(0.25, 0.6, 0.0), modeDcOp | initFloating);
        const double high = rig.inst.id;
        rig.evaluate(plainBias(0.20, 0.6, 0.0), modeDcOp | initFloating);
        const double low = rig.inst.id;
        EXPECT_NEAR(std::log(high / low) / 0.05, slope, 0.01 * slope) << celsius;
    }
}

// agidl, igcmod and igbmod are 0 by default: the leakage currents are 0
// exactly; agidl = 1e-9 gives a drain leakage with the gate at -1 V.
TEST(Bsim4v6Leakage, GateLeakagesAreOffByDefault)
{
    B4v6Rig rig("nmos", {});
    rig.evaluate(plainBias(1.2, 1.2, 0.0), modeDcOp | initFloating);
    const BSIM4v6instance& h = rig.inst;
    for (double current : { h.igidl, h.igisl, h.igs, h.igd, h.igcs, h.igcd, h.igb })
        EXPECT_EQ(current, 0.0);
    B4v6Rig gidl("nmos agidl=1e-9", {});
    gidl.evaluate(plainBias(-1.0, 1.2, 0.0), modeDcOp | initFloating);
    EXPECT_GT(gidl.inst.igidl, 0.0);
}

// Exchanging drain and source negates the drain terminal current, keeps
// the (mode-frame) id and flips modeSign; at vds = 0 the channel carries
// nothing. The junctions are left out (no areas, gmin 0): their bias is
// not exchanged with the channel's (vbs -0.2 V against vbd -1 V).
TEST(Bsim4v6Channel, DrainAndSourceExchangeMirrorsTheCurrents)
{
    B4v6Rig rig("nmos", {});
    rig.circuit.gmin = 0.0;
    const std::vector<double> forward = plainBias(1.0, 0.8, -0.2);
    std::vector<double> reversed = forward;
    std::swap(reversed[RIG_D], reversed[RIG_S]);
    std::swap(reversed[RIG_DP], reversed[RIG_SP]);
    const std::vector<double> i = rig.current(forward, modeDcOp | initFloating);
    const double id = rig.inst.id;
    EXPECT_EQ(rig.inst.modeSign, 1);
    const std::vector<double> ir = rig.current(reversed, modeDcOp | initFloating);
    EXPECT_EQ(rig.inst.modeSign, -1);
    EXPECT_NEAR(rig.inst.id, id, 1e-12 * std::fabs(id));
    const double drain = i[RIG_D] + i[RIG_DP];
    const double drainReversed = ir[RIG_D] + ir[RIG_DP];
    EXPECT_NEAR(drainReversed, -drain, 1e-12 * std::fabs(drain));
    rig.evaluate(plainBias(1.0, 0.0, 0.0), modeDcOp | initFloating);
    EXPECT_EQ(rig.inst.id, 0.0);
    EXPECT_GT(rig.inst.gds, 0.0);
}

// gm and gds at vgs = vds = 1 against central differences of id at
// +-1 mV, within 1e-4.
TEST(Bsim4v6Channel, StoredConductancesAreTheSlopesOfId)
{
    B4v6Rig rig("nmos", {});
    auto id = [&](double vgs, double vds) {
        rig.evaluate(plainBias(vgs, vds, 0.0), modeDcOp | initFloating);
        return rig.inst.id;
    };
    id(1.0, 1.0);
    const double gm = rig.inst.gm, gds = rig.inst.gds;
    EXPECT_NEAR(gm, (id(1.001, 1.0) - id(0.999, 1.0)) / 2e-3, 1e-4 * gm);
    EXPECT_NEAR(gds, (id(1.0, 1.001) - id(1.0, 0.999)) / 2e-3, 1e-4 * gds);
}

// The junction start of an instance without initial conditions: vds =
// 0.1, vgs = vth0 + 0.1, vbs = 0, vdes = 0.11, vses = -0.01 (saved in the
// state); an off instance sits at zero bias and stays counted as limited.
TEST(Bsim4v6Bias, JunctionStartAndOffInstance)
{
    B4v6Rig rig("nmos", {});
    rig.circuit.mode = modeDcOp | initJunction;
    ASSERT_EQ(BSIM4v6evaluateInstance(&rig.inst, &rig.circuit), ERR_OK);
    const double* s0 = rig.states[0];
    EXPECT_DOUBLE_EQ(s0[B4_STATE_VDS], 0.1);
    EXPECT_DOUBLE_EQ(s0[B4_STATE_VGS], 0.7 + 0.1);
    EXPECT_DOUBLE_EQ(s0[B4_STATE_VBS], 0.0);
    EXPECT_DOUBLE_EQ(s0[B4_STATE_VDES], 0.11);
    EXPECT_DOUBLE_EQ(s0[B4_STATE_VSES], -0.01);
    EXPECT_EQ(rig.circuit.nonConverged, 1);

    rig.inst.off = 1;
    rig.circuit.nonConverged = 0;
    rig.circuit.mode = modeDcOp | initFixed;
    ASSERT_EQ(BSIM4v6evaluateInstance(&rig.inst, &rig.circuit), ERR_OK);
    EXPECT_EQ(s0[B4_STATE_VDS], 0.0);
    EXPECT_EQ(s0[B4_STATE_VGS], 0.0);
    EXPECT_EQ(rig.circuit.nonConverged, 0); // off in initFixed: not counted
}

// A bulk step from 0 to 0.9 V is cut by the junction limiting (vcrit is
// some 0.6 V): counted as not converged. With rbodymod the count follows
// the body-node junctions alone, which did not move.
TEST(Bsim4v6Bias, JunctionLimitingDecidesTheCount)
{
    for (int rbodymod : { 0, 1 }) {
        B4v6Rig rig("nmos", { { "rbodymod", double(rbodymod) } });
        rig.evaluate(plainBias(1.0, 0.5, 0.0), modeDcOp | initFloating);
        rig.circuit.nonConverged = 0;
        for (int n : { RIG_B, RIG_BP })
            rig.rhsOld[n] = 0.9;
        ASSERT_EQ(BSIM4v6evaluateInstance(&rig.inst, &rig.circuit), ERR_OK);
        EXPECT_LT(rig.states[0][B4_STATE_VBS], 0.9) << rbodymod;
        EXPECT_EQ(rig.circuit.nonConverged, rbodymod ? 0 : 1) << rbodymod;
    }
}

// A pmos evaluates with every voltage negated: the mirrored bias gives the
// same currents with the opposite sign and the same conductances.
TEST(Bsim4v6Bias, PChannelIsTheMirrorOfTheNChannel)
{
    B4v6Rig n("nmos vth0=0.7 u0=0.067 eu=1.67", {});
    B4v6Rig p("pmos vth0=-0.7 u0=0.067 eu=1.67", {});
    const std::vector<double> in = n.current(plainBias(1.1, 0.9, -0.3), modeDcOp | initFloating);
    const std::vector<double> ip = p.current(plainBias(-1.1, -0.9, 0.3), modeDcOp | initFloating);
    EXPECT_NEAR(p.inst.id, n.inst.id, 1e-12 * n.inst.id);
    EXPECT_NEAR(p.inst.gm, n.inst.gm, 1e-12 * n.inst.gm);
    for (int node : { RIG_DP, RIG_SP, RIG_BP })
        EXPECT_NEAR(ip[node], -in[node], 1e-12 * std::fabs(in[RIG_DP])) << node;
}

} // namespace
