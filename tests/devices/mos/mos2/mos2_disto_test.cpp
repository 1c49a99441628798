// The level-2 MOSFET's distortion coefficients on a bench: the p-channel
// mirror of an n-channel operating point (second-order coefficients change
// sign, third-order ones do not, a forward-biased junction past its corner
// included), the modes that are no product, and the gate-tone second
// harmonic through the batch program.
#include "kit_bench.h"
#include "kit_deck.h"

#include "devices/mos/mos2/mos2_defs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace {

const std::string card = "vto=1 kp=2e-5 gamma=0.5 nsub=1e15 lambda=0.02 tox=1e-7 cj=1e-4 cjsw=1e-10 pb=0.8 fc=0.5 "
                         "mj=0.5 mjsw=0.33 is=1e-14";
const char* const instance = "w=10u l=1u ad=1e-11 as=1.2e-11 pd=4e-6 ps=5e-6";

// The coefficients at vgs = 3, vds = 2, vbs = 0.5 (past the corner fc pb =
// 0.4 V: the quadratic continuation), scaled by `sign` (-1 for pmos).
MosDistortion coefficients(const std::string& kind, double sign)
{
    KitBench bench("Mos2", kind + " " + card + (sign < 0 ? " vto=-1" : ""), instance);
    EXPECT_EQ(bench.failure(), "");
    const std::map<std::string, double> x { { "Gate", 3.0 * sign }, { "Drain", 2.0 * sign }, { "Source", 0.0 },
        { "Bulk", 0.5 * sign } };
    std::vector<double> v(bench.unknowns().size(), 0.0);
    for (const auto& [name, value] : x)
        v[static_cast<size_t>(bench.unknownIndex(name))] = value;
    EXPECT_TRUE(bench.settle(modeDcOp | initFloating, v));
    EXPECT_EQ(MOS2distortion(distoSetup, bench.model(), bench.circuit()), ERR_OK);
    return reinterpret_cast<const Mos2Instance*>(bench.instance())->disto;
}

TEST(Mos2Distortion, PChannelMirrorFlipsSecondOrderOnly)
{
    const MosDistortion n = coefficients("", 1.0);
    const MosDistortion p = coefficients("pmos", -1.0);
    // The junction past its corner: c2 = type F3 / 2, F3 > 0.
    EXPECT_GT(n.qbsCoef2, 0.0);
    EXPECT_NEAR(p.qbsCoef2, -n.qbsCoef2, 1e-9 * std::fabs(n.qbsCoef2));
    const double* a = reinterpret_cast<const double*>(&n);
    const double* b = reinterpret_cast<const double*>(&p);
    // Second order: the fields at 0, 2, 4, 6, 8 (junction and gate-bulk
    // pairs), the drain's six, the gate-source and gate-drain pairs' first.
    const int second[] = { 0, 2, 4, 6, 8, 10, 11, 12, 13, 14, 15, 26, 28 };
    const int third[] = { 1, 3, 5, 7, 9, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 27, 29 };
    for (int k : second)
        EXPECT_NEAR(b[k], -a[k], 1e-9 * std::fabs(a[k]) + 1e-30) << k;
    for (int k : third)
        EXPECT_NEAR(b[k], a[k], 1e-9 * std::fabs(a[k]) + 1e-30) << k;
    EXPECT_NE(n.drain.second[MOS_XX], 0.0);
}

// In -phi/2 < vgst <= 0 the gate charges' second-order coefficients are
// half the slope of the capacitances the load integrates (the asked cgs
// and cgb, twice the Meyer half-values), taken in vgs by central
// differences (cgs and cgb are linear there, so the difference is exact);
// by hand Cgs = (2/3) Cox (1 + 2 vgst / phi) and Cgb = -Cox vgst / phi.
TEST(Mos2Distortion, GateChargeCoefficientsFollowTheFullCapacitances)
{
    KitBench bench("Mos2", "vto=1 kp=2e-5 tox=1e-7 phi=0.7", "w=100u l=10u");
    ASSERT_EQ(bench.failure(), "");
    auto at = [&](double vgs) {
        std::vector<double> v(bench.unknowns().size(), 0.0);
        v[static_cast<size_t>(bench.unknownIndex("Gate"))] = vgs;
        v[static_cast<size_t>(bench.unknownIndex("Drain"))] = 2.0;
        return v;
    };
    auto capacitances = [&](double vgs, double* cgs, double* cgb) {
        ASSERT_TRUE(bench.settle(modeDcOp | initFloating, at(vgs)));
        bench.load(modeDcOp | initSmallSignal);
        ParamValue value {};
        ASSERT_EQ(MOS2ask(bench.circuit(), bench.instance(), MOS2_CAPGS, &value, nullptr), ERR_OK);
        *cgs = value.rValue;
        ASSERT_EQ(MOS2ask(bench.circuit(), bench.instance(), MOS2_CAPGB, &value, nullptr), ERR_OK);
        *cgb = value.rValue;
    };
    // von = vto = 1: vgst = -0.2.
    const double vgs = 0.8;
    const double h = 0.01;
    double cgsUp = 0, cgbUp = 0, cgsDown = 0, cgbDown = 0;
    capacitances(vgs + h, &cgsUp, &cgbUp);
    capacitances(vgs - h, &cgsDown, &cgbDown);
    ASSERT_TRUE(bench.settle(modeDcOp | initFloating, at(vgs)));
    ASSERT_EQ(MOS2distortion(distoSetup, bench.model(), bench.circuit()), ERR_OK);
    const MosDistortion& c = reinterpret_cast<const Mos2Instance*>(bench.instance())->disto;
    const double cox = 3.45314379969e-4 * 100e-6 * 10e-6;
    EXPECT_NEAR(c.qgsCoef2, 0.5 * (cgsUp - cgsDown) / (2 * h), 1e-6 * cox);
    EXPECT_NEAR(c.qgbCoef2, 0.5 * (cgbUp - cgbDown) / (2 * h), 1e-6 * cox);
    EXPECT_NEAR(c.qgsCoef2, 2.0 * cox / (3.0 * 0.7), 1e-9 * cox);
    EXPECT_NEAR(c.qgbCoef2, -cox / (2.0 * 0.7), 1e-9 * cox);
}

TEST(Mos2Distortion, ModesThatAreNoProductGiveSeven)
{
    for (int mode : { 2, 3, 9, 10 })
        EXPECT_EQ(MOS2distortion(mode, nullptr, nullptr), ERR_NO_PARAM) << mode;
}

// Gate tone on the square-law limit with lambda = 0.02, VD = 5: Id = Beta
// vgst^2 / (2 (1 - lambda Vds)), so idXX = 1e-4 / 0.9 = 1.1111e-4 A/V^2
// and the 2 f1 current is idXX 0.01^2 / 2 = 5.5556e-9 A.
TEST(Mos2Distortion, SecondHarmonicOfAGateTone)
{
    const KitDeckRun run = kitRunDeck("disto\n.model n2 nmos level=2 vto=1 kp=2e-5 lambda=0.02\n"
                                      "M1 d g 0 0 n2 W=10u L=1u\nVD d 0 5\nVG g 0 dc 3 distof1 0.01\n"
                                      ".disto dec 1 1k 1k\n.end\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const KitRawPlot* second = run.plot("DISTORTION - 2nd harmonic");
    ASSERT_NE(second, nullptr);
    EXPECT_NEAR(std::abs(second->complexValues("i(vd)").at(0)), 5.5556e-9, 1e-4 * 5.5556e-9);
}

} // namespace
