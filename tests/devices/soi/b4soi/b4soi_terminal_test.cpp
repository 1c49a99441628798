// The terminal stage of the B4SOI evaluation on a built instance with
// currents set by hand: the body-contact conductance's three cases, the
// terminal currents, nf scaling (the body contact once), the gate
// resistance in series with the electrode, the series resistances off
// without rdsmod, and the linearised equivalents giving back their
// currents at the bias.
#include "devices/soi/b4soi/b4soi_terminal.h"

#include "circuit/deck_run.h"
#include "support/own_directory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using I = B4SOIinstance;

const auto* const ownDirectory = ::testing::AddGlobalTestEnvironment(new OwnWorkingDirectory);

B4SOIdual dual(double v, double g, double d, double b, double e = 0.0, double t = 0.0)
{
    B4SOIdual x(v);
    x.d[B4SOI_VAR_G] = g;
    x.d[B4SOI_VAR_D] = d;
    x.d[B4SOI_VAR_B] = b;
    x.d[B4SOI_VAR_E] = e;
    x.d[B4SOI_VAR_T] = t;
    return x;
}

B4SOIterminalInputs inputs()
{
    B4SOIterminalInputs in {};
    in.Vds = 1.0;
    in.Vgs = 0.8;
    in.Vbs = 0.1;
    in.Vbd = -0.9;
    in.VbsJct = 0.12;
    in.VbdJct = -0.85;
    in.Ves = 0.2;
    in.Vps = 0.05;
    in.Vbp = 0.05;
    in.Ids = dual(1e-4, 1e-3, 1e-5, 2e-4, 1e-6, -1e-7);
    in.Ic = dual(1e-9, 0.0, 1e-10, 1e-8);
    in.Ibs = dual(2e-12, 0.0, 0.0, 3e-11, 0.0, 1e-14);
    in.Ibd = dual(-1e-12, 0.0, 2e-12, 4e-11, 0.0, 2e-14);
    in.Igidl = dual(1e-13, 1e-12, 2e-12, 0.0);
    in.Igisl = dual(2e-13, 3e-12, 0.0, 1e-13);
    in.Iii = dual(5e-10, 1e-9, 2e-9, 3e-10, 1e-11, 1e-12);
    in.Igb = dual(1e-11, 0.0, 0.0, 0.0);
    in.beta = dual(2e-3, 1e-4, 0.0, 1e-5);
    in.idovvds = dual(1e-4, 1e-3, -1e-5, 2e-4);
    return in;
}

// One circuit at a time: a circuit's teardown needs the registry that the
// next one's end releases.
struct TerminalCircuit {
    explicit TerminalCircuit(const std::string& model, const std::string& nodes, const std::string& instance = "")
        : run("b4soi\nvd d 0 0\nm1 " + nodes + " n1 w=10u l=1u" + instance + "\n.model n1 " + model + "\n.end\n")
    {
        EXPECT_EQ(run.run(), ERR_OK) << run.err;
        h = reinterpret_cast<I*>(run.instance("m1"));
        m = reinterpret_cast<const B4SOImodel*>(h->head.header.model);
        h->mode = 1;
    }
    DeckRun run;
    I* h = nullptr;
    const B4SOImodel* m = nullptr;
};

// The body contact: 1/(rbodyext + rbody); below 1e-3 of rbody 1/rbodyext,
// or 1000 when rbodyext is below 1e-3 too.
TEST(B4soiTerminal, BodyContactConductance)
{
    {
        TerminalCircuit t("nmos level=58 rbody=1", "d g s e p");
        ASSERT_EQ(t.h->bodyMod, B4SOI_BODY_RESISTOR);
        struct Case {
            double rbody, rbodyext, gppb;
        };
        const Case cases[]
            = { { 0.0, 0.0, 1000.0 }, { 0.0005, 5.0, 0.2 }, { 2.0, 3.0, 0.2 }, { 0.0005, 0.0005, 1000.0 } };
        for (const Case& k : cases) {
            t.h->sizeParams->rbody = k.rbody;
            t.h->rbodyExt = k.rbodyext;
            B4SOIterminalStage(t.m, t.h, inputs());
            EXPECT_DOUBLE_EQ(t.h->gbpbs, k.gppb) << k.rbody << " " << k.rbodyext;
            EXPECT_DOUBLE_EQ(t.h->debugValues[B4SOI_DBG_IBP], k.gppb * 0.05);
            EXPECT_DOUBLE_EQ(t.h->cbodcon, k.gppb * 0.05 - (-k.gppb * 0.05 + k.gppb * 0.1));
        }
    }
    // The tied body has no contact current.
    TerminalCircuit tied("nmos level=58", "d g s e p");
    B4SOIterminalStage(tied.m, tied.h, inputs());
    EXPECT_EQ(tied.h->gbpbs, 0.0);
}

// The linearised currents give back the currents at the bias, and the
// terminal currents are the sums of their parts.
TEST(B4soiTerminal, EquivalentsGiveBackTheirCurrents)
{
    for (const char* model : { "nmos level=58", "nmos level=58 rbody=1 rbodymod=1" }) {
        SCOPED_TRACE(model);
        TerminalCircuit t(model, "d g s e p");
        const B4SOIterminalInputs in = inputs();
        B4SOIterminalStage(t.m, t.h, in);
        const I* h = t.h;
        EXPECT_DOUBLE_EQ(h->ids, 1e-4 + 1e-9);
        EXPECT_DOUBLE_EQ(h->cd, 1e-4 + 1e-9 + 1e-12 + 5e-10 + 1e-13);
        EXPECT_DOUBLE_EQ(h->gm, 1e-3);
        EXPECT_DOUBLE_EQ(h->gds, 1e-5 + 1e-10);
        EXPECT_DOUBLE_EQ(h->gmbs, 2e-4 + 1e-8);
        const double drainJunction = h->cjd + in.Vds * h->gjdd + in.Vbs * h->gjdb + in.Vgs * h->gjdg
            + in.Ves * h->gjde + in.delTemp * h->gjdT;
        // With the body network the junctions' parts are linearised at the
        // junctions' own voltages (their body slopes 4e-11 and 3e-11).
        const double drainShift = h->rbodymod ? (in.Vbs - in.VbdJct) * 4e-11 : 0.0;
        const double sourceShift = h->rbodymod ? (in.Vbs - in.VbsJct) * 3e-11 : 0.0;
        EXPECT_NEAR(drainJunction, -1e-12 - 5e-10 - 1e-13 + drainShift, 1e-24);
        EXPECT_NEAR(h->cjs + in.Vbs * h->gjsb, 2e-12 - 2e-13 + sourceShift, 1e-24);
        EXPECT_NEAR(h->cgate + in.Vgs * h->gigg, 1e-11, 1e-24);
        if (h->rbodymod) {
            // Taken in the junctions' own voltages (the body network's sides).
            EXPECT_NEAR(h->cjdrb + in.VbdJct * 4e-11 + in.Vds * 2e-12, -1e-12, 1e-24);
            EXPECT_NEAR(h->cjsrb + in.VbsJct * 3e-11, 2e-12, 1e-24);
            EXPECT_EQ(h->gjdrb, 4e-11);
            EXPECT_EQ(h->gjsrb, 3e-11);
        }
        // No rdsmod: no bias-dependent resistance.
        EXPECT_EQ(h->gstot, 0.0);
        EXPECT_EQ(h->gdtotg, 0.0);
    }
}

// nf 2 doubles the currents and conductances, but the body-contact
// current enters cb once and its own values stay.
TEST(B4soiTerminal, FingersScaleAllButTheBodyContact)
{
    const B4SOIterminalInputs in = inputs();
    // The same contact resistance on both (the set's rbody follows w / nf).
    auto stage = [&](const char* instance) {
        TerminalCircuit t("nmos level=58 rbody=1", "d g s e p", instance);
        t.h->sizeParams->rbody = 2.0;
        t.h->rbodyExt = 3.0;
        B4SOIterminalStage(t.m, t.h, in);
        return *t.h;
    };
    const I one = stage("");
    const I two = stage(" nf=2");
    const double ibp = one.debugValues[B4SOI_DBG_IBP];
    EXPECT_NE(ibp, 0.0);
    EXPECT_DOUBLE_EQ(two.ids, 2 * one.ids);
    EXPECT_DOUBLE_EQ(two.cd, 2 * one.cd);
    EXPECT_DOUBLE_EQ(two.isub, 2 * one.isub);
    EXPECT_DOUBLE_EQ(two.cb, 2 * (one.cb - ibp) + ibp);
    EXPECT_EQ(two.debugValues[B4SOI_DBG_IBP], ibp);
    EXPECT_EQ(two.gbpbs, one.gbpbs);
    EXPECT_EQ(two.cbodcon, one.cbodcon);
}

// rgatemod 2 with the electrode conductance equal to the intrinsic one:
// gcrg halves and its slopes become a quarter; rgatemod 0 writes none.
TEST(B4soiTerminal, GateResistanceInSeriesWithTheElectrode)
{
    const B4SOIterminalInputs in = inputs();
    double gcrg = 0.0, gcrgg = 0.0;
    {
        TerminalCircuit three("nmos level=58 rshg=10 xrcrg1=12", "d g s e p", " rgatemod=3");
        B4SOIterminalStage(three.m, three.h, in);
        gcrg = three.h->gcrg;
        gcrgg = three.h->gcrgg;
        ASSERT_GT(gcrg, 0.0);
        EXPECT_DOUBLE_EQ(three.h->gcrgs, -(three.h->gcrgg + three.h->gcrgd + three.h->gcrgb));
    }
    {
        TerminalCircuit two("nmos level=58 rshg=10 xrcrg1=12", "d g s e p", " rgatemod=2");
        two.h->gateElectrodeConductance = gcrg;
        B4SOIterminalStage(two.m, two.h, in);
        EXPECT_DOUBLE_EQ(two.h->gcrg, gcrg / 2);
        EXPECT_DOUBLE_EQ(two.h->gcrgg, gcrgg / 4);
    }
    TerminalCircuit none("nmos level=58", "d g s e p");
    none.h->gcrg = 7.0;
    B4SOIterminalStage(none.m, none.h, in);
    EXPECT_EQ(none.h->gcrg, 7.0);
}

} // namespace
