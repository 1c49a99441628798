// The channel current of the B4SOI evaluation on a built instance with the
// saturation stage's values set by hand: no current at Vds = 0, the
// derivatives of Ids those of central differences, nseg dividing the
// current, the barrier-lowering body factor's two branches, and the
// effective drain voltage kept at most Vds.
#include "devices/soi/b4soi/b4soi_channel.h"

#include "circuit/deck_run.h"
#include "support/own_directory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using I = B4SOIinstance;

const auto* const ownDirectory = ::testing::AddGlobalTestEnvironment(new OwnWorkingDirectory);

// Inputs at (vds, vgsteff, vbseff), those three the drain, gate and body
// variables.
B4SOIchannelInputs inputs(double vds, double vgsteff, double vbseff)
{
    B4SOIchannelInputs in {};
    in.Vds = B4SOIdual::variable(vds, B4SOI_VAR_D);
    in.Vgsteff = B4SOIdual::variable(vgsteff, B4SOI_VAR_G);
    in.Vbseff = B4SOIdual::variable(vbseff, B4SOI_VAR_B);
    in.Vgst2Vtm = in.Vgsteff + 2.0 * 0.0258;
    in.Abulk = B4SOIdual(1.2);
    in.EsatL = B4SOIdual(1.5);
    in.Vdsat = in.EsatL * in.Vgst2Vtm / (in.Abulk * in.EsatL + in.Vgst2Vtm);
    in.Lambda = B4SOIdual(1.0);
    in.WVCoxRds = B4SOIdual(0.1);
    in.Rds = B4SOIdual(50.0);
    in.thetaRout = B4SOIdual(0.2);
    in.Weff = B4SOIdual(10e-6);
    in.ueff = B4SOIdual(0.04);
    in.Fp = B4SOIdual(1.0);
    in.Leff = 1e-6;
    return in;
}

class B4soiChannel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(run.run(), ERR_OK) << run.err;
        h = reinterpret_cast<I*>(run.instance("m1"));
        m = reinterpret_cast<const B4SOImodel*>(h->head.header.model);
    }
    B4SOIchannel at(double vds, double vgsteff, double vbseff)
    {
        return B4SOIchannelCurrent(m, h, inputs(vds, vgsteff, vbseff));
    }
    DeckRun run { "b4soi\nvd d 0 0\nm1 d g s e p n1 w=10u l=1u\n.model n1 nmos level=58\n.end\n" };
    I* h = nullptr;
    const B4SOImodel* m = nullptr;
};

TEST_F(B4soiChannel, NoCurrentWithoutDrainVoltage)
{
    const B4SOIchannel c = at(0.0, 0.3, 0.0);
    EXPECT_LE(c.Vdseff.v, 0.0 + 1e-15);
    EXPECT_NEAR(c.Ids.v, 0.0, 1e-18);
    EXPECT_EQ(h->vdseff, c.Vdseff.v);
    EXPECT_GT(c.Ids.d[B4SOI_VAR_D], 0.0); // the channel conducts
}

TEST_F(B4soiChannel, DerivativesAreThoseOfTheFormula)
{
    for (double vds : { 0.05, 0.3, 1.5 }) {
        for (double vg : { 0.01, 0.4 }) {
            SCOPED_TRACE(std::to_string(vds) + " " + std::to_string(vg));
            const B4SOIchannel c = at(vds, vg, -0.2);
            const double e = 1e-6;
            const double dd = (at(vds + e, vg, -0.2).Ids.v - at(vds - e, vg, -0.2).Ids.v) / (2 * e);
            const double dg = (at(vds, vg + e, -0.2).Ids.v - at(vds, vg - e, -0.2).Ids.v) / (2 * e);
            const double db = (at(vds, vg, -0.2 + e).Ids.v - at(vds, vg, -0.2 - e).Ids.v) / (2 * e);
            EXPECT_NEAR(c.Ids.d[B4SOI_VAR_D], dd, 1e-5 * std::fabs(dd) + 1e-15);
            EXPECT_NEAR(c.Ids.d[B4SOI_VAR_G], dg, 1e-5 * std::fabs(dg) + 1e-15);
            EXPECT_NEAR(c.Ids.d[B4SOI_VAR_B], db, 1e-5 * std::fabs(db) + 1e-15);
            EXPECT_LE(c.Vdseff.v, vds);
            EXPECT_NEAR(h->idovvds, c.Ids.v / c.Vdseff.v, 1e-12 * h->idovvds);
        }
    }
}

TEST_F(B4soiChannel, SegmentsDivideTheCurrent)
{
    const B4SOIchannel one = at(0.5, 0.3, 0.0);
    h->nseg = 4.0;
    const B4SOIchannel four = at(0.5, 0.3, 0.0);
    EXPECT_DOUBLE_EQ(four.Ids.v, one.Ids.v / 4);
    EXPECT_DOUBLE_EQ(four.Ids.d[B4SOI_VAR_G], one.Ids.d[B4SOI_VAR_G] / 4);
    EXPECT_DOUBLE_EQ(four.idovvds.v, one.idovvds.v / 4);
}

// pclm 0 and pdits 0 leave the barrier-lowering term alone in Va (pvag 0):
// its body factor is 1/(1 + T7) down to -0.9 (10 there) and (17 + 20 T7)
// / (0.8 + T7) below (13.33 at -0.95).
TEST_F(B4soiChannel, BarrierLoweringBodyFactor)
{
    B4SOIsizeParams* s = h->sizeParams;
    s->pclm = 0.0;
    s->pdits = 0.0;
    s->pvag = 0.0;
    s->pdiblcb = 1.0;
    const double vaSat = [&] {
        s->pdiblcb = 0.0;
        const double base = at(0.5, 0.3, 0.0).Va.v;
        s->pdiblcb = 1.0;
        return base;
    }();
    const B4SOIchannelInputs in = inputs(0.5, 0.3, 0.0);
    const double t8 = in.Abulk.v * in.Vdsat.v;
    const double dibl = (in.Vgst2Vtm.v - in.Vgst2Vtm.v * t8 / (in.Vgst2Vtm.v + t8)) / in.thetaRout.v;
    const double saturation = vaSat - dibl;
    EXPECT_NEAR((at(0.5, 0.3, -0.9).Va.v - saturation) / dibl, 10.0, 1e-9);
    EXPECT_NEAR((at(0.5, 0.3, -0.95).Va.v - saturation) / dibl, (17.0 - 19.0) / (0.8 - 0.95), 1e-9);
}

} // namespace
