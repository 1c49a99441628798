// The model core of the B4SOI evaluation on built instances: the
// derivatives of its outputs those of central differences over a table of
// cards and biases (body models, mobility models, series resistances,
// poly depletion, self-heating), the subthreshold slope 1/Vtm with n = 1,
// the body effect continued linearly past the 0.95 phi clamp, the poly
// depletion's strict ngate window, soimod 2 ignoring the solved body,
// a0 = 0 and the closed-form saturation voltage.
#include "devices/soi/b4soi/b4soi_core.h"

#include "b4soi_core_fixture.h"
#include "support/own_directory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using D = B4SOIdual;

const auto* const ownDirectory = ::testing::AddGlobalTestEnvironment(new OwnWorkingDirectory);

using Field = D B4SOIcore::*;
const Field outputs[] = { &B4SOIcore::Vgs_eff, &B4SOIcore::Vbseff, &B4SOIcore::Vbp, &B4SOIcore::Vth,
    &B4SOIcore::n, &B4SOIcore::Vgsteff, &B4SOIcore::Weff, &B4SOIcore::Rds, &B4SOIcore::Abulk,
    &B4SOIcore::ueff, &B4SOIcore::EsatL, &B4SOIcore::Lambda, &B4SOIcore::Vdsat };
const char* const outputNames[] = { "Vgs_eff", "Vbseff", "Vbp", "Vth", "n", "Vgsteff", "Weff", "Rds", "Abulk",
    "ueff", "EsatL", "Lambda", "Vdsat" };

TEST(B4soiCore, DerivativesAreThoseOfCentralDifferences)
{
    const char* cards[][2] = {
        { "nmos level=58", "" },
        { "nmos level=58 soimod=1", "" },
        { "nmos level=58 soimod=1 fdmod=1 cdsbs=1e-4", "" },
        { "nmos level=58 soimod=2", "" },
        { "nmos level=58 mobmod=1 ngate=1e20 a1=0.2 a2=0.9", "" },
        { "nmos level=58 mobmod=3 rdsmod=1 rsh=10 a1=-0.1 a2=0.8", " nrd=1 nrs=1" },
        { "nmos level=58 dvtp0=1e-7 dvtp1=1 dvtp4=0.3 dvtp2=0.05 fprout=20 dwg=-1e-8 dwb=1e-8", "" },
        { "pmos level=58 vth0=-0.7 soimod=1 keta=-0.1", "" },
    };
    const B4soiBias biases[] = {
        { 0.2, 1.0, 0.0, 0.0, 0.0 }, // subthreshold
        { 1.2, 0.05, 0.0, 0.0, 0.1 }, // linear
        { 1.5, 1.5, 0.1, 0.5, 0.0 }, // saturation
        { 1.0, 0.5, 0.3, 0.0, 0.2 }, // forward body bias
        { -0.5, 0.5, -0.2, -1.0, 0.0 }, // accumulation
    };
    const double e = 1e-6;
    for (const auto& card : cards) {
        B4soiDevice dev(card[0], card[1]);
        ASSERT_TRUE(dev.build()) << card[0] << dev.run->err;
        for (const B4soiBias& b : biases) {
            SCOPED_TRACE(std::string(card[0]) + " at vgs " + std::to_string(b.vgs) + " vds " + std::to_string(b.vds)
                + " vbs " + std::to_string(b.vbs));
            const B4SOIcore c = dev.at(b);
            for (int var = 0; var < 5; var++) {
                const B4SOIcore up = dev.at(B4soiShifted(b, var, e));
                const B4SOIcore down = dev.at(B4soiShifted(b, var, -e));
                for (size_t k = 0; k < std::size(outputs); k++) {
                    SCOPED_TRACE(std::string(outputNames[k]) + " variable " + std::to_string(var));
                    const double fd = ((up.*outputs[k]).v - (down.*outputs[k]).v) / (2 * e);
                    const double ad = (c.*outputs[k]).d[B4soiBiasVars[var]];
                    EXPECT_NEAR(ad, fd, 1e-5 * std::fabs(fd) + 1e-6 * std::fabs((c.*outputs[k]).v) + 1e-12);
                }
            }
        }
    }
}

TEST(B4soiCore, TemperatureSlopesWithSelfHeating)
{
    for (const char* card : { "nmos level=58 shmod=1 capmod=3", "nmos level=58 shmod=1 soimod=1 mobmod=1",
             "pmos level=58 vth0=-0.7 shmod=1 mobmod=4" }) {
        B4soiDevice dev(card, " rth0=0.01");
        ASSERT_TRUE(dev.build()) << card << dev.run->err;
        for (const B4soiBias& b : { B4soiBias { 0.3, 1.0, 0.0, 0.0, 0.0 }, B4soiBias { 1.5, 1.0, 0.2, 0.3, 0.0 } }) {
            SCOPED_TRACE(std::string(card) + " at vgs " + std::to_string(b.vgs));
            const double e = 1e-3;
            const B4SOIcore c = dev.at(b, 5.0, true);
            const B4SOIcore up = dev.at(b, 5.0 + e, true);
            const B4SOIcore down = dev.at(b, 5.0 - e, true);
            for (size_t k = 0; k < std::size(outputs); k++) {
                SCOPED_TRACE(outputNames[k]);
                const double fd = ((up.*outputs[k]).v - (down.*outputs[k]).v) / (2 * e);
                const double ad = (c.*outputs[k]).d[B4SOI_VAR_T];
                EXPECT_NEAR(ad, fd, 1e-5 * std::fabs(fd) + 1e-9 * std::fabs((c.*outputs[k]).v) + 1e-14);
            }
            if (dev.m->capmod == 3) {
                const double fd = (up.vth0CV.v - down.vth0CV.v) / (2 * e);
                EXPECT_NEAR(c.vth0CV.d[B4SOI_VAR_T], fd, 1e-5 * std::fabs(fd) + 1e-12);
                EXPECT_NE(c.vth0CV.v, 0.0);
            }
        }
        // No rise: the values of the evaluation without self-heating.
        const B4soiBias b { 1.0, 0.5, 0.1, 0.0, 0.0 };
        const B4SOIcore hot = dev.at(b, 0.0, true);
        const B4SOIcore cold = dev.at(b, 0.0, false);
        EXPECT_NEAR(hot.Vth.v, cold.Vth.v, 1e-6 * std::fabs(cold.Vth.v));
        EXPECT_NEAR(hot.Vdsat.v, cold.Vdsat.v, 1e-6 * std::fabs(cold.Vdsat.v));
        EXPECT_EQ(cold.Vth.d[B4SOI_VAR_T], 0.0);
    }
}

// n = 1 (nfactor, cdsc, cit 0): deep below threshold the overdrive grows by
// e^(dVgs / Vtm), 38.6635 /V at 27 C, and 29.0012 /V at 127 C.
TEST(B4soiCore, SubthresholdSlopeIsOneOverVtm)
{
    const struct {
        const char* temp;
        double slope;
    } rows[] = { { "", 38.6635 }, { "\n.options temp=127", 29.0012 } };
    for (const auto& row : rows) {
        B4soiDevice dev("nmos level=58 nfactor=0 cdsc=0 cdscb=0 cdscd=0 cit=0" + std::string(row.temp));
        ASSERT_TRUE(dev.build()) << dev.run->err;
        const B4SOIcore lo = dev.at({ 0.20, 1.0, 0.0, 0.0, 0.0 });
        const B4SOIcore hi = dev.at({ 0.25, 1.0, 0.0, 0.0, 0.0 });
        EXPECT_EQ(lo.n.v, 1.0);
        EXPECT_LT(hi.Vgst.v, -0.2); // well below threshold
        EXPECT_NEAR(std::log(hi.Vgsteff.v / lo.Vgsteff.v) / 0.05, row.slope, 0.01 * row.slope) << row.temp;
    }
}

// Past the clamp the threshold follows the body with the slope the body
// effect has at 0.95 phi: -sqrt(1 + lpeb/Leff) k1ox 2.2361 / sqrt(phi).
TEST(B4soiCore, BodyEffectContinuesLinearlyPastTheClamp)
{
    B4soiDevice dev("nmos level=58 k2=0 k3b=0 kt2=0 etab=0 cdscb=0 dvt2=0 dvt2w=0");
    ASSERT_TRUE(dev.build()) << dev.run->err;
    const B4SOIsizeParams* s = dev.h->sizeParams;
    const double slope = -std::sqrt(1.0 + s->lpeb / s->leff) * s->k1ox * 2.2361 / s->sqrtPhi;
    for (double vbs : { 1.0, 1.1, 1.2 }) {
        const B4SOIcore c = dev.at({ 1.0, 0.0, vbs, 0.0, 0.0 });
        EXPECT_LT(c.Vbseff.v, 0.95 * s->phi);
        EXPECT_GT(c.Vbseff.v, 0.95 * s->phi - 0.05);
        // dVth/dVbs = slope dVbsh/dVbs (Vbsh itself bends towards 1.5 V).
        EXPECT_NEAR(c.Vth.d[B4SOI_VAR_B], slope * c.Vbsh.d[B4SOI_VAR_B], 0.02 * std::fabs(slope)) << vbs;
    }
}

TEST(B4soiCore, EdgeCasesOfThePolyDepletionTheBodyAndTheSaturation)
{
    const B4soiBias on { 1.5, 1.0, 0.0, 0.0, 0.0 };
    // The ngate window is strict: at its ends the gate voltage passes.
    for (const char* ngate : { "1e18", "1e25" }) {
        B4soiDevice dev(std::string("nmos level=58 ngate=") + ngate);
        ASSERT_TRUE(dev.build()) << dev.run->err;
        const B4SOIcore c = dev.at(on);
        EXPECT_EQ(c.Vgs_eff.v, 1.5) << ngate;
        EXPECT_EQ(c.Vgs_eff.d[B4SOI_VAR_G], 1.0);
    }
    {
        B4soiDevice dev("nmos level=58 ngate=1e19");
        ASSERT_TRUE(dev.build()) << dev.run->err;
        const B4SOIcore c = dev.at(on);
        EXPECT_LT(c.Vgs_eff.v, 1.5);
        EXPECT_LT(c.Vgs_eff.d[B4SOI_VAR_G], 1.0);
        EXPECT_LT(c.Vgd_eff.v, 0.5);
    }
    // soimod 2: the body is the film's, whatever the solved body voltage.
    {
        B4soiDevice dev("nmos level=58 soimod=2");
        ASSERT_TRUE(dev.build()) << dev.run->err;
        const B4SOIcore a = dev.at({ 1.0, 0.5, -0.3, 0.0, 0.0 });
        const B4SOIcore b = dev.at({ 1.0, 0.5, 0.4, 0.0, 0.0 });
        EXPECT_EQ(a.Vbseff.v, b.Vbseff.v);
        EXPECT_EQ(a.Vbs.v, b.Vbs.v);
        EXPECT_EQ(a.Vbseff.d[B4SOI_VAR_B], 0.0);
    }
    // a0 = 0: no bulk charge, at any body voltage.
    {
        B4soiDevice dev("nmos level=58 a0=0");
        ASSERT_TRUE(dev.build()) << dev.run->err;
        for (double vbs : { -0.5, 0.0, 0.4 }) {
            const B4SOIcore c = dev.at({ 1.0, 0.5, vbs, 0.0, 0.0 });
            EXPECT_EQ(c.Abulk.v, 1.0);
            EXPECT_EQ(c.Abulk0.v, 1.0);
            EXPECT_EQ(c.Abulk.d[B4SOI_VAR_B], 0.0);
        }
    }
    // No series resistance and Lambda 1: the closed form, where the
    // general root would divide by zero.
    {
        B4soiDevice dev("nmos level=58 rdsmod=1 a1=0 a2=1", " nrd=0 nrs=0");
        ASSERT_TRUE(dev.build()) << dev.run->err;
        const B4SOIcore c = dev.at({ 1.2, 1.0, 0.0, 0.0, 0.0 });
        ASSERT_EQ(c.Rds.v, 0.0);
        ASSERT_EQ(c.Lambda.v, 1.0);
        EXPECT_TRUE(std::isfinite(c.Vdsat.v));
        const double closed = c.EsatL.v * c.Vgst2Vtm.v / (c.Abulk.v * c.EsatL.v + c.Vgst2Vtm.v);
        EXPECT_DOUBLE_EQ(c.Vdsat.v, closed);
        EXPECT_GT(c.Vdsat.v, 0.0);
        EXPECT_LT(c.Vdsat.v, c.Vgst2Vtm.v / c.Abulk.v); // velocity saturation lowers it
        EXPECT_EQ(dev.h->vdsat, c.Vdsat.v);
        EXPECT_EQ(dev.h->vth, c.Vth.v);
        EXPECT_EQ(dev.h->vgsteff, c.Vgsteff.v);
    }
}

} // namespace
