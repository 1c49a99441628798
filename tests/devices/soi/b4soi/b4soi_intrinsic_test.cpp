// The intrinsic charges of the B4SOI evaluation on built instances: every
// stored capacitance the slope of its charge by central differences
// (capmod 2 and 3, xpart 0, 0.5, 1, vgstcvmod 0, 1, 2, the body-contact
// gate region, the film body, self-heating), the charges closing to 0,
// the partition fractions in saturation worked out from the charge
// formulas (50/50, 40/60, 0/100), and the entry cases (xpart negative,
// no charges needed, capmod 1).
#include "devices/soi/b4soi/b4soi_intrinsic.h"

#include "b4soi_core_fixture.h"
#include "support/own_directory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using D = B4SOIdual;

const auto* const ownDirectory = ::testing::AddGlobalTestEnvironment(new OwnWorkingDirectory);

// The intrinsic charges at a bias (charges needed).
B4SOIintrinsic chargesAt(B4soiDevice& dev, const B4soiBias& b, double delTemp = 0.0, bool selfheat = false,
    bool needed = true)
{
    dev.at(b, delTemp, selfheat);
    const B4SOIintrinsicInputs in { dev.in.Vds, dev.in.Vgs, needed, selfheat };
    return B4SOIintrinsicCharges(dev.m, dev.h, dev.t, dev.core, in);
}

// The stored values a charge check reads: charges and capacitances.
struct Stored {
    double qg, qb, qd, cgg, cgd, cgs, cbg, cbd, cbs, cdg, cdd, cds, cee, cbe;
};

// The slopes of the three stored charges.
struct Slopes {
    double qg, qb, qd;
};

Stored stored(const B4SOIinstance* h)
{
    return { h->qg, h->qb, h->qd, h->cgg, h->cgd, h->cgs, h->cbg, h->cbd, h->cbs, h->cdg, h->cdd, h->cds, h->cee,
        h->cbe };
}

TEST(B4soiIntrinsic, CapacitancesAreTheSlopesOfTheCharges)
{
    const char* cards[][2] = {
        { "nmos level=58 capmod=2 xpart=0", "" },
        { "nmos level=58 capmod=2 xpart=0.5 vgstcvmod=1", "" },
        { "nmos level=58 capmod=2 xpart=1 vgstcvmod=2", " agbcp2=1e-12" },
        { "nmos level=58 capmod=3 xpart=0", "" },
        { "nmos level=58 capmod=3 xpart=0.5 vgstcvmod=2", " agbcp2=1e-12" },
        { "nmos level=58 capmod=3 xpart=1 vgstcvmod=0", " agbcp2=1e-12 agbcp=1e-13 aebcp=1e-13" },
        { "pmos level=58 vth0=-0.7 capmod=3 xpart=0.4", "" },
    };
    const B4soiBias biases[] = {
        { 0.2, 1.0, 0.0, 0.0, 0.0 },
        { 1.2, 0.05, 0.1, 0.5, 0.0 },
        { 1.5, 1.5, 0.2, 0.0, 0.0 },
        { -0.8, 0.3, -0.2, -1.0, 0.0 },
    };
    const double e = 1e-6;
    for (const auto& card : cards) {
        B4soiDevice dev(card[0], card[1]);
        ASSERT_TRUE(dev.build()) << card[0] << dev.run->err;
        for (const B4soiBias& b : biases) {
            SCOPED_TRACE(std::string(card[0]) + card[1] + " at vgs " + std::to_string(b.vgs) + " vds "
                + std::to_string(b.vds));
            const B4SOIintrinsic q = chargesAt(dev, b);
            ASSERT_TRUE(q.computed);
            EXPECT_NEAR(q.qgate.v + q.qbody.v + q.qdrn.v + q.qsrc.v + q.qsub.v, 0.0, 1e-20);
            const Stored s = stored(dev.h);
            EXPECT_EQ(s.qg, q.qgate.v);
            // Central differences of the charges: gate, drain, backgate,
            // then the source (every other voltage moved against it).
            auto slopes = [&](auto move) {
                chargesAt(dev, move(e));
                const Stored up = stored(dev.h);
                chargesAt(dev, move(-e));
                const Stored down = stored(dev.h);
                return Slopes { (up.qg - down.qg) / (2 * e), (up.qb - down.qb) / (2 * e), (up.qd - down.qd) / (2 * e) };
            };
            const Slopes g = slopes([&](double d) { return B4soiShifted(b, 0, d); });
            const Slopes dd = slopes([&](double d) { return B4soiShifted(b, 1, d); });
            const Slopes src = slopes([&](double d) {
                return B4soiBias { b.vgs - d, b.vds - d, b.vbs - d, b.ves - d, b.vps - d };
            });
            chargesAt(dev, b);
            const double scale = std::fabs(s.cgg) + 1e-18;
            auto near = [&](double analytic, double fd, const char* name) {
                EXPECT_NEAR(analytic, fd, 1e-5 * std::fabs(fd) + 1e-6 * scale) << name;
            };
            near(s.cgg, g.qg, "cgg"), near(s.cgd, dd.qg, "cgd"), near(s.cgs, src.qg, "cgs");
            near(s.cbg, g.qb, "cbg"), near(s.cbd, dd.qb, "cbd"), near(s.cbs, src.qb, "cbs");
            near(s.cdg, g.qd, "cdg"), near(s.cdd, dd.qd, "cdd"), near(s.cds, src.qd, "cds");
            // The backgate charge's slope.
            chargesAt(dev, B4soiShifted(b, 3, e));
            const double qeUp = -(dev.h->qg + dev.h->qb + dev.h->qd + dev.h->qs);
            chargesAt(dev, B4soiShifted(b, 3, -e));
            const double qeDown = -(dev.h->qg + dev.h->qb + dev.h->qd + dev.h->qs);
            near(s.cee, (qeUp - qeDown) / (2 * e), "cee");
            EXPECT_NEAR(s.cee, -s.cbe, 1e-9 * std::fabs(s.cee)) << "cee = -cbe with the solved body";
            EXPECT_GT(s.cee, 0.0);
        }
    }
}

TEST(B4soiIntrinsic, TemperatureSlopesWithSelfHeating)
{
    for (const char* card : { "nmos level=58 shmod=1 capmod=2", "nmos level=58 shmod=1 capmod=3" }) {
        B4soiDevice dev(card, " rth0=0.01");
        ASSERT_TRUE(dev.build()) << dev.run->err;
        const B4soiBias b { 1.2, 0.8, 0.1, 0.3, 0.0 };
        const double e = 1e-3;
        const B4SOIintrinsic q = chargesAt(dev, b, 5.0, true);
        const B4SOIintrinsic up = chargesAt(dev, b, 5.0 + e, true);
        const B4SOIintrinsic down = chargesAt(dev, b, 5.0 - e, true);
        for (const auto field : { &B4SOIintrinsic::qgate, &B4SOIintrinsic::qbody, &B4SOIintrinsic::qdrn,
                 &B4SOIintrinsic::qsub }) {
            const double fd = ((up.*field).v - (down.*field).v) / (2 * e);
            EXPECT_NEAR((q.*field).d[B4SOI_VAR_T], fd, 1e-5 * std::fabs(fd) + 1e-24) << card;
        }
        chargesAt(dev, b, 5.0, true);
        EXPECT_EQ(dev.h->cgT, q.qgate.d[B4SOI_VAR_T]);
        EXPECT_NE(dev.h->cgT, 0.0);
    }
}

// Deep in saturation (VdseffCV = VdsatCV = Vg / AbulkCV) the inversion
// charge is (2/3) CoxWL Vg; the source takes all of it with xpart 1,
// 0.4 CoxWL Vg (60 %) with xpart 0, and half of the channel's charge with
// xpart 0.5, where source and drain charges are equal at any bias.
TEST(B4soiIntrinsic, PartitionOfTheChannelCharge)
{
    const struct {
        const char* xpart;
        double sourceShare;
    } rows[] = { { "1", 1.0 }, { "0", 0.6 } };
    const B4soiBias saturated { 1.0, 3.0, 0.0, 0.0, 0.0 };
    for (const auto& row : rows) {
        B4soiDevice dev(std::string("nmos level=58 capmod=2 xpart=") + row.xpart);
        ASSERT_TRUE(dev.build()) << dev.run->err;
        chargesAt(dev, saturated);
        const double inversion = -dev.h->qinv; // the gate's inversion charge
        ASSERT_GT(inversion, 0.0);
        EXPECT_NEAR(-dev.h->qs / inversion, row.sourceShare, 0.02) << row.xpart;
    }
    B4soiDevice dev("nmos level=58 capmod=3 xpart=0.5");
    ASSERT_TRUE(dev.build()) << dev.run->err;
    for (const B4soiBias& b : { saturated, B4soiBias { 1.2, 0.1, 0.1, 0.0, 0.0 } }) {
        const B4SOIintrinsic q = chargesAt(dev, b);
        EXPECT_NEAR(q.qsrc.v, q.qdrn.v, 1e-12 * std::fabs(q.qsrc.v));
    }
}

TEST(B4soiIntrinsic, EntryCases)
{
    const B4soiBias b { 1.2, 0.5, 0.1, 0.0, 0.0 };
    // xpart negative or no charges needed: zero capacitances, the stored
    // charges kept.
    for (const char* card : { "nmos level=58 xpart=-1", "nmos level=58" }) {
        B4soiDevice dev(card);
        ASSERT_TRUE(dev.build()) << dev.run->err;
        dev.h->qg = 1.0, dev.h->qd = 2.0, dev.h->qb = 3.0, dev.h->qs = 4.0, dev.h->cgg = 5.0;
        const bool needed = dev.m->xpart < 0.0;
        const B4SOIintrinsic q = chargesAt(dev, b, 0.0, false, needed);
        EXPECT_FALSE(q.computed);
        EXPECT_EQ(dev.h->cgg, 0.0);
        EXPECT_EQ(dev.h->cdd, 0.0);
        EXPECT_EQ(dev.h->qg, 1.0);
        EXPECT_EQ(dev.h->qs, 4.0);
        EXPECT_EQ(q.qgate.v, 0.0);
    }
    // Another capmod: zero charges stored.
    B4soiDevice dev("nmos level=58 capmod=1");
    ASSERT_TRUE(dev.build()) << dev.run->err;
    dev.h->qg = 1.0;
    const B4SOIintrinsic q = chargesAt(dev, b);
    EXPECT_FALSE(q.computed);
    EXPECT_EQ(dev.h->qg, 0.0);
    EXPECT_EQ(dev.h->cgg, 0.0);
}

} // namespace
