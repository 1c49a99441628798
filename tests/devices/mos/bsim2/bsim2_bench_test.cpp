// BSIM2's records on the device kit's bench and in a built circuit: the
// model defaults, the parameter sets shared by drawn size (made anew by
// every temperature pass, none leaked), the body-bias bound vbb, and the
// equations at the joins of the gate drive and at their floors.
#include "kit_bench.h"

#include "circuit/deck_run.h"
#include "devices/mos/bsim2/bsim2_defs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

Bsim2Instance* b2(const KitBench& bench)
{
    return reinterpret_cast<Bsim2Instance*>(bench.instance());
}

Bsim2Model* modelOf(const KitBench& bench)
{
    return reinterpret_cast<Bsim2Model*>(bench.model());
}

// A card giving only the level takes every default of the table; vbb is
// -5 (the lower bound 2 vbb = -10 V of vbs), and Vtm = 300 * 8.625e-5.
TEST(Bsim2Params, DefaultsOfABareCard)
{
    KitBench bench("BSIM2", "", "");
    ASSERT_EQ(bench.failure(), "");
    const Bsim2Model* m = modelOf(bench);
    const double expected[][2] = { { m->vfb, -1.0 }, { m->phi, 0.75 }, { m->k1, 0.8 }, { m->mu0, 400 },
        { m->mus0, 500 }, { m->mu20, 1.5 }, { m->mu30, 10 }, { m->ua0, 0.2 }, { m->u10, 0.1 }, { m->n0, 1.4 },
        { m->nb, 0.5 }, { m->vof0, 1.8 }, { m->vghigh, 0.2 }, { m->vglow, -0.15 }, { m->tox, 0.03 },
        { m->temp, 27 }, { m->vdd, 5 }, { m->vgg, 5 }, { m->vbb, -5 }, { m->wdf, 10 }, { m->kf, 0 },
        { m->af, 0 } };
    for (const auto& pair : expected)
        EXPECT_EQ(pair[0], pair[1]);
    EXPECT_DOUBLE_EQ(m->vbb2, -10.0);
    EXPECT_DOUBLE_EQ(m->vtm, 0.025875);
    ParamValue value {};
    value.iValue = 7;
    ASSERT_EQ(B2setModelParam(B2_MOD_XPART, &value, bench.model()), ERR_OK);
    ASSERT_EQ(B2modelAsk(nullptr, bench.model(), B2_MOD_XPART, &value), ERR_OK);
    EXPECT_EQ(value.iValue, 1);
}

// With k1 = 0.5 and the bulk at 0, the threshold the load keeps is
// vfb + phi + k1 sqrt(phi) = 0.4 + 0.6 + 0.5 sqrt(0.6) = 1.38730 V: vbs
// is not raised to +10 V, which a bound vbb of +5 would do. A vbb given
// on the card is used as given: +5 moves the threshold (Vpb = phi^2 /
// (phi + 10), S = phi^1.5 / (phi + 5)).
TEST(Bsim2Params, TheBodyBiasBoundDefaultsBelowZero)
{
    const std::string card = "vfb=0.4 phi=0.6 k1=0 mu0=600 mus0=606 mu20=0 mu30=0 ua0=0 u10=0 n0=0 tox=0.1 k1=0.5";
    auto threshold = [](const std::string& model) {
        KitBench bench("BSIM2", model, "l=1u w=10u");
        std::vector<double> x(bench.unknowns().size(), 0.0);
        x[static_cast<size_t>(bench.unknownIndex("Drain"))] = 5.0;
        x[static_cast<size_t>(bench.unknownIndex("Gate"))] = 3.0;
        EXPECT_TRUE(bench.settle(modeDcOp | initFloating, x));
        return b2(bench)->von;
    };
    EXPECT_NEAR(threshold(card), 0.4 + 0.6 + 0.5 * std::sqrt(0.6), 1e-12);
    EXPECT_NEAR(threshold(card), 1.38730, 1e-5);
    const double phi = 0.6;
    EXPECT_NEAR(threshold(card + " vbb=5"), 0.4 + phi + 0.5 * std::pow(phi, 1.5) / (phi + 5.0), 1e-12);
}

// Two instances of l = 2u, w = 10u and a third of w = 20u make two sets,
// the first two sharing one; the third at w = 10u and a new temperature
// pass make one set for all. The sanitizer build finds any set leaked by
// the passes or by the circuit's release.
TEST(Bsim2Sizes, OneSetPerDrawnSize)
{
    DeckRun run("sets\n.model b2 nmos level=5\nm1 d g 0 0 b2 l=2u w=10u\nm2 d g 0 0 b2 l=2u w=10u\n"
                "m3 d g 0 0 b2 l=2u w=20u\nvd d 0 1\nvg g 0 2\n.op\n.end\n");
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    auto* m1 = reinterpret_cast<Bsim2Instance*>(run.instance("m1"));
    auto* m2 = reinterpret_cast<Bsim2Instance*>(run.instance("m2"));
    auto* m3 = reinterpret_cast<Bsim2Instance*>(run.instance("m3"));
    ASSERT_TRUE(m1 && m2 && m3);
    auto count = [](const Bsim2Instance* here) {
        int n = 0;
        for (const Bsim2Sizes* set = reinterpret_cast<const Bsim2Model*>(here->head.header.model)->sizes; set;
             set = set->next)
            n++;
        return n;
    };
    EXPECT_EQ(count(m1), 2);
    EXPECT_EQ(m1->sizes, m2->sizes);
    EXPECT_NE(m1->sizes, m3->sizes);
    EXPECT_EQ(m3->sizes->w, 20e-6);
    ParamValue value {};
    value.rValue = 10e-6;
    ASSERT_EQ(B2setParam(1, &value, &m3->head.header, nullptr), ERR_OK);
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    EXPECT_EQ(count(m1), 1);
    EXPECT_EQ(m1->sizes, m3->sizes);
    EXPECT_EQ(m2->sizes, m3->sizes);
}

const std::string card = "vfb=-0.6 phi=0.7 k1=0.5 k2=0.02 n0=1.4 nb=0.5 vghigh=0.2 vglow=-0.15 tox=0.02";

BsimEval at(const KitBench& bench, double vds, double vbs, double vgs)
{
    return B2modelEquations(b2(bench), modelOf(bench), bench.circuit(), vds, vbs, vgs);
}

// Just below and above vghigh and vglow the drive joins: the same
// current and gm on both sides (the spline meets the straight drive with
// slope 1 and the exponential with its own slope). At vglow the current
// law changes too, from Beta Vgeff^2 / (2 A K D) to the subthreshold one,
// which equals it where D = K = 1: ua0 = u10 = 0.
TEST(Bsim2Equations, TheSplineJoinsBothDrives)
{
    KitBench bench("BSIM2", card + " ua0=0 u10=0", "w=10u l=1u");
    ASSERT_EQ(bench.failure(), "");
    bench.circuit()->mode = modeDcOp;
    const double vth = at(bench, 2.0, -0.5, 1.0).von;
    for (double join : { 0.2, -0.15 }) {
        const BsimEval below = at(bench, 2.0, -0.5, vth + join - 1e-9);
        const BsimEval above = at(bench, 2.0, -0.5, vth + join + 1e-9);
        EXPECT_NEAR(below.ids, above.ids, 1e-6 * above.ids) << join;
        EXPECT_NEAR(below.gm, above.gm, 1e-5 * above.gm) << join;
    }
}

// Beyond 2 vdd the drain voltage is taken as 2 vdd; vds = 0 gives the
// current floor and a gds of at least 1e-20; with n0 = 0 a drive below
// threshold is 0: Ids = 1e-50 A, gds = 1e-20 S.
TEST(Bsim2Equations, LimitsAndFloors)
{
    {
        KitBench bench("BSIM2", card, "w=10u l=1u");
        bench.circuit()->mode = modeDcOp;
        EXPECT_EQ(at(bench, 12.0, -0.5, 3.0).ids, at(bench, 10.0, -0.5, 3.0).ids);
        const BsimEval zero = at(bench, 0.0, -0.5, 3.0);
        EXPECT_EQ(zero.ids, 1e-50);
        EXPECT_GE(zero.gds, 1e-20);
    }
    // One bench at a time: the session of each serves its circuit.
    KitBench strong("BSIM2", card + " n0=0", "w=10u l=1u");
    strong.circuit()->mode = modeDcOp;
    const BsimEval off = at(strong, 2.0, -0.5, at(strong, 2.0, -0.5, 1.0).von - 0.1);
    EXPECT_EQ(off.ids, 1e-50);
    EXPECT_EQ(off.gds, 1e-20);
}

} // namespace
