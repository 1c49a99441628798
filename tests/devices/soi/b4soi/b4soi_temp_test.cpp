// The B4SOI temperature pass on built circuits (decks without analyses):
// the temperature laws against numbers worked by hand, the size sets
// shared by equal (l, w, rth0, cth0, nf) with one check each, u0 above 1,
// the stress effect of sharers in either list order, and the bottom-curve
// coefficients each instance keeps of its own.
#include "devices/soi/b4soi/b4soi_defs.h"

#include "circuit/deck_run.h"
#include "support/own_directory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using I = B4SOIinstance;
using M = B4SOImodel;
using S = B4SOIsizeParams;

const auto* const ownDirectory = ::testing::AddGlobalTestEnvironment(new OwnWorkingDirectory);

I* soi(const DeckRun& run, const char* name)
{
    return reinterpret_cast<I*>(run.instance(name));
}

const M* modelOf(const I* here)
{
    return reinterpret_cast<const M*>(here->head.header.model);
}

int sets(const M* model)
{
    int count = 0;
    for (const S* s = model->sizeParamsList; s; s = s->next)
        count++;
    return count;
}

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        count++;
    return count;
}

std::string deckWith(const std::string& model, const std::string& instances, const std::string& extra = "")
{
    return "b4soi\nvd d 0 0.1\n" + instances + ".model n1 nmos level=58 " + model + "\n" + extra + ".end\n";
}

// At 127 C against tnom 27 C, TempRatio = 400.15 / 300.15:
//   u0temp / u0 = TempRatio^ute = TempRatio^-1.5 = 0.649641;
//   vsattemp = 80000 - 33000 (TempRatio - 1) = 80000 - 33000 x 100 / 300.15
//   = 69005.49725;
//   jdifs / isdif = exp(1.115 (TempRatio - 1) / vtm) with vtm =
//   8.617087e-5 x 400.15 and xdif = ndiode = 1: 47734.55.
TEST(B4soiTemp, LawsAtAHotterCircuit)
{
    DeckRun run(deckWith("tnom=27 isdif=1e-4 xdif=1 ndiode=1", "m1 d g 0 e p n1 w=10u l=1u\n", ".options temp=127\n"));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const S* s = soi(run, "m1")->sizeParams;
    EXPECT_NEAR(s->u0temp / s->u0, 0.649641, 0.649641 * 1e-6);
    EXPECT_NEAR(s->vsattemp, 69005.49725, 69005.5 * 1e-9);
    EXPECT_NEAR(s->jdifs / s->isdif, 47734.55, 47734.55 * 1e-7);
    EXPECT_NEAR(modelOf(soi(run, "m1"))->vtm, 8.617087e-5 * 400.15, 1e-15);
    // The unstressed instance takes the set's values.
    EXPECT_DOUBLE_EQ(soi(run, "m1")->u0temp, s->u0temp);
    EXPECT_DOUBLE_EQ(soi(run, "m1")->vsattemp, s->vsattemp);
}

// The surface and substrate values of the defaults at 27 C, worked by hand:
// vtm = 8.617087e-5 x 300.15, Eg = 1.16 - 7.02e-4 T^2 / (T + 1108), ni =
// 1.45e10 exp(21.5565981 - Eg / 2vtm) = 1.4500003e10; phi = 2 vtm ln(nch /
// ni) with nch 1.7e17; vbi = vtm ln(1e20 nch / ni^2); for nsub 6e16:
// vsdfb = -(vtm ln(1e20 nsub / ni^2) - 0.3), phisd = 2 vtm ln(nsub / ni),
// Xmax = sqrt(2 epssi phisd / (nsub q 1e6)), csdmin = (epssi / Xmax) cbox
// / (epssi / Xmax + cbox) with cbox = 3.453133e-11 / 3e-7.
TEST(B4soiTemp, SurfaceAndSubstrateValues)
{
    DeckRun run(deckWith("", "m1 d g 0 e p n1 w=10u l=1u\n"));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const S* s = soi(run, "m1")->sizeParams;
    const M* m = modelOf(soi(run, "m1"));
    EXPECT_NEAR(m->ni, 1.4500003e10, 1.45e10 * 1e-7);
    EXPECT_NEAR(s->phi, 0.841991015, 1e-8);
    EXPECT_NEAR(s->vbi, 1.00693022, 1e-8);
    EXPECT_NEAR(s->vsdfb, -0.679993862, 1e-8);
    EXPECT_NEAR(s->csdmin, 1.00544449e-4, 1e-12);
    EXPECT_DOUBLE_EQ(soi(run, "m1")->phi, s->phi);
}

// Equal keys share one set and one check (its noff warning once); another
// nf alone makes a second set, checked again; u0 above 1 is per cm^2.
TEST(B4soiTemp, SetsByExactKey)
{
    DeckRun run(deckWith("noff=0.05 u0=300",
        "m1 d g 0 e p n1 w=10u l=1u\nm2 d g 0 e p n1 w=10u l=1u\nm3 d g 0 e p n1 w=10u l=1u nf=2\n"));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    EXPECT_EQ(soi(run, "m1")->sizeParams, soi(run, "m2")->sizeParams);
    EXPECT_NE(soi(run, "m1")->sizeParams, soi(run, "m3")->sizeParams);
    EXPECT_EQ(sets(modelOf(soi(run, "m1"))), 2);
    EXPECT_EQ(occurrences(run.out, "Warning: Noff = 0.05 is too small.\n"), 2) << run.out;
    EXPECT_DOUBLE_EQ(soi(run, "m1")->sizeParams->u0, 0.03);
    // W' = w / nf: the finger width halves the effective width.
    EXPECT_DOUBLE_EQ(soi(run, "m3")->sizeParams->weff, 5e-6);
    // Each pass builds its sets anew.
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    EXPECT_EQ(sets(modelOf(soi(run, "m1"))), 2);
}

// Two instances of one key, one stressed (sa = sb = 2u) and one not, in
// both list orders: the stressed one's vth0 is the set's plus
//   kvth0 / kvth0Factor (Inv - refSum),
// Inv = 2 / (2u + 0.5u) = 8e5, refSum = 2 / (1u + 0.5u) = 1.33333e6, so
// 1e-8 x (8e5 - 1.33333e6) = -5.33333e-3 (kvth0Factor = sqrt(1 + 1e-9)).
TEST(B4soiTemp, StressIndependentOfListOrder)
{
    const char* const orders[] = {
        "m1 d g 0 e p n1 w=10u l=1u sa=2u sb=2u\nm2 d g 0 e p n1 w=10u l=1u\n",
        "m2 d g 0 e p n1 w=10u l=1u\nm1 d g 0 e p n1 w=10u l=1u sa=2u sb=2u\n",
    };
    for (const char* order : orders) {
        DeckRun run(deckWith("kvth0=1e-8", order));
        ASSERT_EQ(run.run(), ERR_OK) << run.err;
        const I* stressed = soi(run, "m1");
        const I* plain = soi(run, "m2");
        ASSERT_EQ(stressed->sizeParams, plain->sizeParams);
        EXPECT_NEAR(stressed->vth0 - plain->vth0, -5.333333e-3, 1e-9) << order;
        EXPECT_NEAR(stressed->stressInv, 8e5, 1e-6) << order;
        EXPECT_EQ(plain->stressInv, 0.0) << order;
    }
}

// Sharers with different source areas keep their own bottom-curve
// coefficients: st2 follows as (csbox - csmin = as (cbox - csdmin)).
TEST(B4soiTemp, BottomCoefficientsPerInstance)
{
    DeckRun run(deckWith("", "m1 d g 0 e p n1 w=10u l=1u as=1e-12\nm2 d g 0 e p n1 w=10u l=1u as=4e-12\n"));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const I* m1 = soi(run, "m1");
    const I* m2 = soi(run, "m2");
    ASSERT_EQ(m1->sizeParams, m2->sizeParams);
    ASSERT_NE(m1->st2, 0.0);
    EXPECT_NEAR(m2->st2 / m1->st2, 4.0, 1e-12);
    EXPECT_NEAR(m2->st3 / m1->st3, 4.0, 1e-12);
    // No drain area: no drain coefficients.
    EXPECT_EQ(m1->dst2, 0.0);
    // cbox = 3.453133e-11 / tbox; csmin = csdmin as.
    const M* m = modelOf(m1);
    EXPECT_NEAR(m->cbox, 3.453133e-11 / 3e-7, 1e-12);
    EXPECT_NEAR(m1->csbox, m->cbox * 1e-12, 1e-24);
    EXPECT_NEAR(m1->csmin, m1->sizeParams->csdmin * 1e-12, 1e-24);
}

// The least bottom capacitance follows each set's nsub (lnsub makes it
// length-dependent): two lengths, two values, each instance with its own
// set's; the model's csdmin stays as it was (not given: 0). A given one
// holds for every set.
TEST(B4soiTemp, LeastBottomCapacitancePerSet)
{
    {
        DeckRun run(deckWith("lnsub=1e17", "m1 d g 0 e p n1 w=10u l=1u as=1e-12\nm2 d g 0 e p n1 w=10u l=2u as=1e-12\n"));
        ASSERT_EQ(run.run(), ERR_OK) << run.err;
        const I* m1 = soi(run, "m1");
        const I* m2 = soi(run, "m2");
        ASSERT_NE(m1->sizeParams, m2->sizeParams);
        EXPECT_NE(m1->sizeParams->csdmin, m2->sizeParams->csdmin);
        EXPECT_GT(m1->sizeParams->csdmin, 0.0);
        EXPECT_NEAR(m1->csmin, m1->sizeParams->csdmin * 1e-12, 1e-24);
        EXPECT_NEAR(m2->csmin, m2->sizeParams->csdmin * 1e-12, 1e-24);
        EXPECT_EQ(modelOf(m1)->csdmin, 0.0);
    }
    DeckRun given(deckWith("lnsub=1e17 csdmin=2e-5", "m1 d g 0 e p n1 w=10u l=1u\nm2 d g 0 e p n1 w=10u l=2u\n"));
    ASSERT_EQ(given.run(), ERR_OK) << given.err;
    EXPECT_EQ(soi(given, "m1")->sizeParams->csdmin, 2e-5);
    EXPECT_EQ(soi(given, "m2")->sizeParams->csdmin, 2e-5);
}

// The series, gate and body-network conductances of the instance.
TEST(B4soiTemp, InstanceConductances)
{
    DeckRun run(deckWith("rsh=10 rshg=0 rbodymod=1 rbody=1",
        "m1 d g 0 e p n1 w=10u l=1u nrd=2 nrs=0 rbdb=100 rbsb=0.0001 rgatemod=1\n"
        "m2 d g 0 e p n1 w=10u l=1u\n"));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const I* m1 = soi(run, "m1");
    EXPECT_DOUBLE_EQ(m1->drainConductance, 1.0 / 20.0);
    EXPECT_EQ(m1->sourceConductance, 0.0);
    EXPECT_NEAR(m1->bodyDrainConductance, 1.0 / 100.0 + 1e-12, 1e-18);
    EXPECT_EQ(m1->bodySourceConductance, 1000.0);
    EXPECT_EQ(m1->gateElectrodeConductance, 1000.0);
    EXPECT_EQ(soi(run, "m2")->gateElectrodeConductance, 1000.0);
    // The gate warning comes only for the instance with a gate resistance.
    EXPECT_EQ(occurrences(run.out, "Warning: The gate conductance reset to 1.0e3 mho.\n"), 1) << run.out;
}

// paramchk 1 repairs the shared set: a2 = 5 becomes 1 with a1 0, a
// negative rdsw zeroes rdsw and rds0. A perimeter below weff (10u) is
// raised for the instance the set was built for only (the first in the
// model's list).
TEST(B4soiTemp, CheckRepairsTheSet)
{
    DeckRun run(deckWith("paramchk=1 a2=5 a1=0.3 rdsw=-10",
        "m1 d g 0 e p n1 w=10u l=1u pd=1u\nm2 d g 0 e p n1 w=10u l=1u pd=1u\n"));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const S* s = soi(run, "m1")->sizeParams;
    ASSERT_EQ(s, soi(run, "m2")->sizeParams);
    EXPECT_EQ(s->a2, 1.0);
    EXPECT_EQ(s->a1, 0.0);
    EXPECT_EQ(s->rdsw, 0.0);
    EXPECT_EQ(s->rds0, 0.0);
    // The pass takes the instances in the model's list order.
    const auto* first = reinterpret_cast<const I*>(modelOf(soi(run, "m1"))->header.instances);
    const I* second = first == soi(run, "m1") ? soi(run, "m2") : soi(run, "m1");
    EXPECT_DOUBLE_EQ(first->pd, 1e-5);
    EXPECT_DOUBLE_EQ(second->pd, 1e-6);
    EXPECT_EQ(occurrences(run.out, "Warning: Pd = 1e-06 is less than W.\n"), 1) << run.out;
}

} // namespace
