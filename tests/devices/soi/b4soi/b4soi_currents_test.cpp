// The body and gate currents of the B4SOI evaluation on built instances,
// fed by the model core and the channel current: their slopes against
// central differences (GIDL/GISL of both forms, junctions, bipolar, gate
// tunnelling, gate to body and to the body contact, impact ionisation of
// both forms), the diode law of the two junctions, and the stated limits:
// soimod 2, the body-bias test of GIDL, the kgidl factor at T4 = 0, the
// linear continuation of the junction exponential, bjtoff, the cap of the
// impact-ionisation ratio and the bipolar part without alpha0.
#include "devices/soi/b4soi/b4soi_currents.h"

#include "devices/soi/common/soi_exp.h"

#include "b4soi_core_fixture.h"
#include "support/own_directory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using D = B4SOIdual;

const auto* const ownDirectory = ::testing::AddGlobalTestEnvironment(new OwnWorkingDirectory);

using Field = D B4SOIcurrents::*;
const Field currents[] = { &B4SOIcurrents::Igidl, &B4SOIcurrents::Igisl, &B4SOIcurrents::Ibs, &B4SOIcurrents::Ibd,
    &B4SOIcurrents::Ic, &B4SOIcurrents::Iii, &B4SOIcurrents::Igb, &B4SOIcurrents::Igp, &B4SOIcurrents::Igcs,
    &B4SOIcurrents::Igcd, &B4SOIcurrents::Igs, &B4SOIcurrents::Igd, &B4SOIcurrents::diffusionS,
    &B4SOIcurrents::diffusionD };
const char* const names[] = { "Igidl", "Igisl", "Ibs", "Ibd", "Ic", "Iii", "Igb", "Igp", "Igcs", "Igcd", "Igs", "Igd",
    "diffusionS", "diffusionD" };

TEST(B4soiCurrents, SlopesAreThoseOfCentralDifferences)
{
    const std::string leaky = "isbjt=1e-6 idbjt=2e-6 isrec=1e-5 idrec=1e-5 istun=1e-6 idtun=1e-6 ahli=1e-10 ";
    const std::string gates = "igbmod=1 igcmod=1 agidl=1e-9 agisl=2e-9 cgidl=0.2 alpha0=1e-6 dlcig=2e-8 ";
    const std::string cards[][2] = {
        { "nmos level=58 " + leaky + gates, "" },
        { "nmos level=58 gidlmod=1 kgidl=0.2 fgidl=0.3 kgisl=0.1 fgisl=-0.6 iiimod=1 " + leaky + gates, "" },
        { "nmos level=58 soimod=1 " + leaky + gates + "beta0=1 beta1=0.1 beta2=0.1", " agbcp2=1e-12" },
        { "pmos level=58 vth0=-0.7 " + leaky + gates, " agbcp2=1e-12" },
    };
    const B4soiBias biases[] = {
        { 0.2, 1.0, 0.0, 0.0, 0.0 },
        { 1.2, 0.05, 0.1, 0.0, 0.1 },
        { 1.5, 1.5, 0.3, 0.5, -0.4 },
        { -0.5, 0.8, -0.2, -1.0, 0.0 },
        { -1.5, 0.1, -0.2, 0.0, 0.0 }, // the source side's leakage
    };
    const double e = 1e-6;
    bool seen[std::size(currents)] = {};
    for (const auto& card : cards) {
        B4soiDevice dev(card[0], card[1]);
        ASSERT_TRUE(dev.build()) << card[0] << dev.run->err;
        for (const B4soiBias& b : biases) {
            SCOPED_TRACE(card[0] + " at vgs " + std::to_string(b.vgs) + " vds " + std::to_string(b.vds) + " vbs "
                + std::to_string(b.vbs));
            const B4SOIcurrents c = dev.currentsAt(b);
            for (size_t k = 0; k < std::size(currents); k++)
                seen[k] = seen[k] || (c.*currents[k]).v != 0.0;
            for (int var = 0; var < 5; var++) {
                const B4SOIcurrents up = dev.currentsAt(B4soiShifted(b, var, e));
                const B4SOIcurrents down = dev.currentsAt(B4soiShifted(b, var, -e));
                for (size_t k = 0; k < std::size(currents); k++) {
                    SCOPED_TRACE(std::string(names[k]) + " variable " + std::to_string(var));
                    const double fd = ((up.*currents[k]).v - (down.*currents[k]).v) / (2 * e);
                    const double ad = (c.*currents[k]).d[B4soiBiasVars[var]];
                    EXPECT_NEAR(ad, fd, 1e-4 * std::fabs(fd) + 1e-7 * std::fabs((c.*currents[k]).v) + 1e-22);
                }
            }
        }
    }
    for (size_t k = 0; k < std::size(currents); k++)
        EXPECT_TRUE(seen[k]) << names[k] << " was 0 at every point";
}

TEST(B4soiCurrents, TemperatureSlopesWithSelfHeating)
{
    B4soiDevice dev("nmos level=58 shmod=1 isbjt=1e-6 isrec=1e-5 istun=1e-6 xbjt=2 xrec=1 igbmod=1 igcmod=1 agidl=1e-9 "
               "alpha0=1e-6 tii=0.5",
        " rth0=0.01");
    ASSERT_TRUE(dev.build()) << dev.run->err;
    const B4soiBias b { 1.2, 1.0, 0.4, 0.2, 0.0 };
    const double e = 1e-3;
    const B4SOIcurrents c = dev.currentsAt(b, 4.0, true);
    const B4SOIcurrents up = dev.currentsAt(b, 4.0 + e, true);
    const B4SOIcurrents down = dev.currentsAt(b, 4.0 - e, true);
    for (size_t k = 0; k < std::size(currents); k++) {
        SCOPED_TRACE(names[k]);
        const double fd = ((up.*currents[k]).v - (down.*currents[k]).v) / (2 * e);
        EXPECT_NEAR((c.*currents[k]).d[B4SOI_VAR_T], fd, 1e-4 * std::fabs(fd) + 1e-7 * std::fabs((c.*currents[k]).v) + 1e-22);
    }
    EXPECT_NE(c.Ibs.d[B4SOI_VAR_T], 0.0);
}

// Body at V, every other terminal at 0: each junction carries
// isdif (w tsi) (e^(V/vtm) - 1), vtm = 0.0258641864 at 27 C.
TEST(B4soiCurrents, DiodeLawOfTheTwoJunctions)
{
    B4soiDevice dev("nmos level=58 isbjt=0 isrec=0 isdif=1e-4");
    ASSERT_TRUE(dev.build()) << dev.run->err;
    const struct {
        double v, total;
    } rows[] = { { 0.5, 4.97396e-8 }, { 0.6, 2.37595e-6 } };
    for (const auto& row : rows) {
        const B4SOIcurrents c = dev.currentsAt({ 0.0, 0.0, row.v, 0.0, 0.0 });
        EXPECT_NEAR(c.Ibs.v + c.Ibd.v, row.total, 1e-5 * row.total) << row.v;
        EXPECT_EQ(c.Ibs.v, c.Ibd.v);
        EXPECT_EQ(c.Ic.v, 0.0); // no bipolar saturation value
        EXPECT_EQ(dev.h->ibs, c.Ibs.v);
    }
    // Above the exponent's limit the current grows linearly: exp(100) 21 at
    // V / vtm = 120.
    const double v = 120.0 * dev.m->vtm;
    const B4SOIcurrents c = dev.currentsAt({ 0.0, 0.0, v, 0.0, 0.0 });
    const double area = dev.h->sizeParams->wdios * dev.m->tsi;
    EXPECT_NEAR(c.Ibs.v / (1e-4 * area), 21.0 * SOI_EXP_MAX, 1e-9 * 21.0 * SOI_EXP_MAX);
    EXPECT_NEAR(c.Ibs.d[B4SOI_VAR_B], 1e-4 * area * SOI_EXP_MAX / dev.m->vtm, 1e-9 * c.Ibs.d[B4SOI_VAR_B]);
}

TEST(B4soiCurrents, LimitsAndSwitches)
{
    // soimod 2: no body currents, no gate-to-body current.
    {
        B4soiDevice dev("nmos level=58 soimod=2 isbjt=1e-6 igbmod=1 agidl=1e-9 alpha0=1e-6", " agbcp2=1e-12");
        ASSERT_TRUE(dev.build()) << dev.run->err;
        const B4SOIcurrents c = dev.currentsAt({ 1.5, 1.5, 0.3, 0.0, -0.5 });
        for (const double value : { c.Igidl.v, c.Igisl.v, c.Ibs.v, c.Ibd.v, c.Ic.v, c.Iii.v, c.Igb.v, c.Igp.v })
            EXPECT_EQ(value, 0.0);
        EXPECT_EQ(dev.h->isub, 0.0);
        EXPECT_EQ(dev.h->debugValues[B4SOI_DBG_IC], 0.0);
    }
    // GIDL: gidlmod 0 stops at a forward drain junction, gidlmod 1 does not;
    // cgidl = 0 leaves the bare exponential term.
    const B4soiBias forwardDrain { 0.0, -0.1, 0.0, 0.0, 0.0 }; // vbd = +0.1
    {
        B4soiDevice dev("nmos level=58 agidl=1e-9 cgidl=0 egidl=0.1");
        ASSERT_TRUE(dev.build()) << dev.run->err;
        EXPECT_EQ(dev.currentsAt(forwardDrain).Igidl.v, 0.0);
        const B4SOIcurrents c = dev.currentsAt({ -0.5, 1.5, 0.0, 0.0, 0.0 });
        const double t1 = (1.5 - dev.core.Vgs_eff.v - 0.1) / (dev.m->tox * 11.7 / dev.m->epsrox);
        const double bare = 1e-9 * dev.h->sizeParams->wdiod * t1 * std::exp(-dev.h->sizeParams->bgidl / t1);
        EXPECT_NEAR(c.Igidl.v, bare, 1e-12 * bare);
        EXPECT_GT(bare, 0.0);
    }
    {
        B4soiDevice dev("nmos level=58 gidlmod=1 agidl=1e-9 egidl=0.1");
        ASSERT_TRUE(dev.build()) << dev.run->err;
        EXPECT_GT(dev.currentsAt({ -1.0, 1.0, 1.1, 0.0, 0.0 }).Igidl.v, 0.0); // vbd = +0.1
    }
    // gidlmod 1 with the body at fgisl exactly: the factor is exp(100).
    {
        const B4soiBias b { -0.5, 0.5, -0.25, 0.0, 0.0 };
        // (One circuit at a time: a run's teardown needs the registry.)
        double base = 0.0;
        {
            B4soiDevice bare("nmos level=58 gidlmod=1 agisl=1e-9 egisl=0.1 kgisl=0 fgisl=0");
            ASSERT_TRUE(bare.build()) << bare.run->err;
            base = bare.currentsAt(b).Igisl.v;
        }
        ASSERT_GT(base, 0.0);
        B4soiDevice with("nmos level=58 gidlmod=1 agisl=1e-9 egisl=0.1 kgisl=0.5 fgisl=-0.25");
        ASSERT_TRUE(with.build()) << with.run->err;
        EXPECT_NEAR(with.currentsAt(b).Igisl.v / base, SOI_EXP_MAX, 1e-12 * SOI_EXP_MAX);
    }
    // bjtoff or no drain voltage: no bipolar current, the neutral-body
    // junction currents stay.
    {
        B4soiDevice off("nmos level=58 isdif=0 isbjt=1e-6", " bjtoff=1");
        ASSERT_TRUE(off.build()) << off.run->err;
        const B4SOIcurrents c = off.currentsAt({ 1.0, 1.0, 0.4, 0.0, 0.0 });
        EXPECT_EQ(c.Ic.v, 0.0);
        EXPECT_GT(c.Ibs.v, 0.0);
    }
    {
        B4soiDevice on("nmos level=58 isdif=0 isbjt=1e-6");
        ASSERT_TRUE(on.build()) << on.run->err;
        EXPECT_GT(on.currentsAt({ 1.0, 1.0, 0.4, 0.0, 0.0 }).Ic.v, 0.0);
        EXPECT_EQ(on.currentsAt({ 1.0, 0.0, 0.4, 0.0, 0.0 }).Ic.v, 0.0);
    }
    // Impact ionisation: the ratio capped at 10; without alpha0 iiimod 1
    // keeps the bipolar part.
    {
        B4soiDevice dev("nmos level=58 alpha0=1 beta0=0 beta1=0 beta2=0 isbjt=1e-6 fbjtii=0.5");
        ASSERT_TRUE(dev.build()) << dev.run->err;
        const B4SOIcurrents c = dev.currentsAt({ 1.2, 1.5, 0.4, 0.0, 0.0 });
        EXPECT_DOUBLE_EQ(c.Iii.v, 10.0 * (dev.ids.v + 0.5 * c.Ic.v));
        EXPECT_EQ(dev.h->isub, c.Iii.v);
    }
    {
        B4soiDevice dev("nmos level=58 alpha0=0 iiimod=1 isbjt=1e-6 ebjtii=1e-3 vbci=2");
        ASSERT_TRUE(dev.build()) << dev.run->err;
        const B4SOIcurrents c = dev.currentsAt({ 1.2, 1.5, 0.4, 0.0, 0.0 });
        ASSERT_GT(c.Ic.v, 0.0);
        EXPECT_GT(c.Iii.v, 0.0);
    }
}

} // namespace
