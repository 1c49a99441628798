// The MESFET's sets and asks, its gate charge's derivatives, the pole-zero
// stamps of the multiplier and the charge split's start, on a lone
// instance of the harness's bench.
#include "kit_bench.h"

#include "circuit/util/errors.h"
#include "devices/bipolar/mes/mes_defs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The cast is valid only for a bench built on "MES", since the bench hands out a generic instance
// pointer.
const MesInstance* mes(const KitBench& bench)
{
    return reinterpret_cast<const MesInstance*>(bench.instance());
}

// A refused ask fails the test but does not stop it, and the zeroed value is returned. The caller
// reads the member that fits the id: iValue for nodes and flags, rValue for the area.
ParamValue ask(const KitBench& bench, int id)
{
    ParamValue value {};
    EXPECT_EQ(MESask(bench.circuit(), bench.instance(), id, &value, nullptr), ERR_OK) << id;
    return value;
}

TEST(MesParams, AsksOfNodesFlagsAndType)
{
    // rd is given without rs, so the two internal nodes take different paths. The area is left
    // out, so the area ask below shows the multiplier alone: 1 * 3 = 3.
    KitBench bench("MES", "rd=5", "off m=3");
    ASSERT_EQ(bench.failure(), "");
    const MesInstance* here = mes(bench);
    // Without rs the internal source is the source terminal.
    EXPECT_EQ(ask(bench, MES_SOURCEPRIMENODE).iValue, here->header.terminalNodes[FET_SOURCE]);
    EXPECT_NE(ask(bench, MES_DRAINPRIMENODE).iValue, here->header.terminalNodes[FET_DRAIN]);
    EXPECT_EQ(ask(bench, MES_OFF).iValue, 1);
    EXPECT_EQ(ask(bench, MES_AREA).rValue, 3.0);
    ParamValue type {};
    ASSERT_EQ(MESmodelAsk(bench.circuit(), bench.model(), MES_MOD_TYPE, &type), ERR_OK);
    EXPECT_STREQ(type.sValue, "nmf");
    EXPECT_EQ(MESmodelAsk(bench.circuit(), bench.model(), MES_MOD_NMF, &type), ERR_NO_PARAM);
    // The temperature-free model values: fc pb and vt0 ln(vt0 / (sqrt 2 is)).
    ParamValue v {};
    ASSERT_EQ(MESmodelAsk(bench.circuit(), bench.model(), MES_MOD_DEPLETIONCAP, &v), ERR_OK);
    EXPECT_EQ(v.rValue, 0.5);
    ASSERT_EQ(MESmodelAsk(bench.circuit(), bench.model(), MES_MOD_VCRIT, &v), ERR_OK);
    EXPECT_NEAR(v.rValue, BIP_VT_REF * std::log(BIP_VT_REF / (std::sqrt(2.0) * 1e-14)), 1e-12);
    // off starts the junction initialisation at zero volts.
    ASSERT_EQ(bench.load(modeDcOp | initJunction), ERR_OK);
    const double* s = bench.circuit()->stateVectors[0] + bench.instance()->stateBase;
    EXPECT_EQ(s[FET_STATE_VGS], 0.0);
    EXPECT_EQ(s[FET_STATE_VGD], 0.0);
}

TEST(MesParams, CurrentAndPowerAreRefusedDuringAc)
{
    KitBench bench("MES", "", "");
    ASSERT_EQ(bench.failure(), "");
    // The ask looks at this flag, so setting it by hand is enough and no AC analysis has to run.
    bench.circuit()->currentAnalysis |= RUNNING_AC;
    for (const auto& [id, code] : { std::pair { MES_CS, ERR_ASK_CURRENT }, std::pair { MES_POWER, ERR_ASK_POWER } }) {
        ParamValue value {};
        EXPECT_EQ(MESask(bench.circuit(), bench.instance(), id, &value, nullptr), code);
        ASSERT_NE(pendingErrorMessage, nullptr);
        EXPECT_STREQ(pendingErrorMessage, "Current and power not available in ac analysis");
        EXPECT_STREQ(pendingErrorRoutine, "MESask");
        // The returned text belongs to the caller, so each pass releases its own.
        mem_release(inp_error_text(code));
    }
    bench.circuit()->currentAnalysis = 0;
}

// dq/dvgs and dq/dvgd against central differences of q, below and above
// vnew = 0.5 (the forward gate), for pb 1 and 0.8.
TEST(MesCharge, DerivativesAreThoseOfTheCharge)
{
    struct Point {
        double vgs, vgd;
    };
    // Columns: the two gate voltages.
    const Point points[] = { { 0.0, -1.0 }, { -1.0, 0.0 }, { -2.5, -3.0 }, { 0.3, 0.2 }, { 0.7, 0.1 }, { 0.2, 0.9 },
        { 0.6, 0.6 }, { -0.4, -0.4 } };
    // The corner stays at 0.5 for both values of pb because it is an argument of its own, not
    // computed from pb inside the charge.
    for (double pb : { 1.0, 0.8 }) {
        for (const Point& p : points) {
            // The two zero-bias capacitances differ, so derivatives swapped between vgs and vgd
            // would not pass.
            auto q = [&](double a, double b) { return MESgateCharges(a, b, pb, 0.5, -2.0, 2e-12, 1e-12); };
            const double h = 1e-6;
            const FetGateCharge at = q(p.vgs, p.vgd);
            const double ds = (q(p.vgs + h, p.vgd).q - q(p.vgs - h, p.vgd).q) / (2.0 * h);
            const double dd = (q(p.vgs, p.vgd + h).q - q(p.vgs, p.vgd - h).q) / (2.0 * h);
            // The absolute floor covers rounding: a charge near 1e-12 C carries about 2e-28 C of
            // it, which over 2h = 2e-6 V gives 1e-22 F.
            EXPECT_NEAR(at.dqs, ds, 1e-6 * std::fabs(ds) + 1e-22) << pb << " " << p.vgs << " " << p.vgd;
            EXPECT_NEAR(at.dqd, dd, 1e-6 * std::fabs(dd) + 1e-22) << pb << " " << p.vgs << " " << p.vgd;
        }
    }
}

TEST(MesLoad, TheFirstTransientStepStartsBothChargesFromTheTotal)
{
    KitBench bench("MES", "cgs=1p cgd=1p", "");
    ASSERT_EQ(bench.failure(), "");
    ASSERT_TRUE(bench.settle(modeDcOp | initFloating, { 2.0, 0.0, 0.0 }));
    // This follows the settling so that the earlier time point holds the settled voltages.
    bench.holdHistory(1e-9);
    ASSERT_EQ(bench.load(modeTransient | initTransient), ERR_OK);
    const double* s0 = bench.circuit()->stateVectors[0] + bench.instance()->stateBase;
    const double* s1 = bench.circuit()->stateVectors[1] + bench.instance()->stateBase;
    // vgs 0, vgd -2 at both points: no step, so both slots hold q(0, -2).
    const double q = MESgateCharges(0.0, -2.0, 1.0, 0.5, -2.0, 1e-12, 1e-12).q;
    // Each slot holds the whole charge, not a share of it, so the two add up to 2q at the start.
    EXPECT_EQ(s0[FET_STATE_QGS], q);
    EXPECT_EQ(s0[FET_STATE_QGD], q);
    EXPECT_EQ(s1[FET_STATE_QGS], q);
}

TEST(MesSmallSignal, TheMultiplierScalesThePoleZeroMatrix)
{
    // Both parts are nonzero, so a capacitance reaches the real and the imaginary part of its
    // entry.
    const std::complex<double> s { -1e8, 2e9 };
    KitComplexMatrix stamps[2];
    for (int k = 0; k < 2; k++) {
        KitBench bench("MES", "lambda=0.05 rd=5 rs=5 cgs=1p cgd=0.5p", k ? "m=2" : "");
        ASSERT_EQ(bench.failure(), "");
        const size_t n = bench.unknowns().size();
        std::vector<double> x(n, 0.0);
        x[bench.unknownIndex("Drain")] = 2.0;
        // Both benches get the same voltages, inner vgs = -0.01 and vgd = -1.99, so m is the only
        // difference between the two matrices.
        x[bench.unknownIndex("x1#drain")] = 1.99;
        x[bench.unknownIndex("x1#source")] = 0.01;
        ASSERT_TRUE(bench.settle(modeDcOp | initFloating, x));
        // This load stores the small-signal values that the pole-zero load then stamps, so it has
        // to come first.
        ASSERT_EQ(bench.load(modeSmallSignal | initSmallSignal), ERR_OK);
        ASSERT_EQ(bench.loadPz(s), ERR_OK);
        stamps[k] = bench.complexStamps();
    }
    ASSERT_EQ(stamps[0].size(), 5u);
    int nonzero = 0;
    for (size_t i = 0; i < stamps[0].size(); i++) {
        for (size_t j = 0; j < stamps[0].size(); j++) {
            // Exact comparison works because doubling a binary floating-point number does not
            // round.
            EXPECT_EQ(stamps[1][i][j], 2.0 * stamps[0][i][j]) << i << " " << j;
            nonzero += stamps[0][i][j] != 0.0;
        }
    }
    // Zero entries pass the comparison above trivially. The full pattern has 15 entries: five
    // diagonals and two for each of the pairs drain to inner drain, source to inner source, gate
    // to each inner node, and inner drain to inner source.
    EXPECT_GE(nonzero, 15);
}

} // namespace
