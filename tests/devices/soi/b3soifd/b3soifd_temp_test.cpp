// The B3SOIFD and B3SOIDD temperature pass on built circuits (decks
// without analyses): the temperature laws on the size record against
// numbers worked by hand, the records shared by equal (l, w, rth0, cth0)
// with one check and one set of warnings each, the values an instance
// keeps of its own, and the scaled thermal resistance, CLM factor and flat
// band of a new record.
#include "devices/soi/common/b3soifd_defs.h"

#include "circuit/deck_run.h"
#include "support/own_directory.h"
#include "devices/soi/b3soifd/film_term_hook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

const auto* const ownDirectory = ::testing::AddGlobalTestEnvironment(new OwnWorkingDirectory);
const auto* const filmTerm = ::testing::AddGlobalTestEnvironment(new FilmTermHook);

B3SOIFDinstance* soi(const DeckRun& run, const char* name)
{
    return reinterpret_cast<B3SOIFDinstance*>(run.instance(name));
}

const B3SOIFDmodel* modelOf(const B3SOIFDinstance* here)
{
    return reinterpret_cast<const B3SOIFDmodel*>(here->head.header.model);
}

int records(const B3SOIFDmodel* model)
{
    int count = 0;
    for (const B3SOIFDsizeParam* s = model->sizeList; s; s = s->next)
        count++;
    return count;
}

std::string deckWith(const std::string& model, const std::string& instances, const std::string& extra = "")
{
    return "b3soi\nvd d 0 0.1\n" + instances + ".model f1 nmos level=55 " + model + "\n" + extra + ".end\n";
}

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        count++;
    return count;
}

// At 127 C against tnom 27 C: TRatio = 400.15 / 300.15, eg0 = 1.16 -
// 7.02e-4 300.15^2 / 1408.15 = 1.1150877, vtm = 8.617087e-5 x 400.15.
//   isbjtT / isbjt = TRatio^2 exp((eg0 / vtm) (TRatio - 1)) = 84912.18
//   (xbjt 2, ndiode 1); u0temp / u0 = TRatio^-1.5 = 0.649641.
TEST(B3soifdTemp, LawsAtAHotterCircuit)
{
    DeckRun run(deckWith("tnom=27 xbjt=2 ndiode=1", "m1 d g 0 e f1 w=10u l=1u\n", ".options temp=127\n"));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const B3SOIFDsizeParam* s = soi(run, "m1")->sizeParams;
    const B3SOIFDmodel* m = modelOf(soi(run, "m1"));
    EXPECT_NEAR(m->eg0, 1.1150877, 1e-7);
    EXPECT_NEAR(m->vtm, 8.617087e-5 * 400.15, 1e-15);
    EXPECT_NEAR(s->isbjtT / s->isbjt, 84912.18, 84912.18 * 1e-6);
    EXPECT_NEAR(s->u0temp / s->u0, 0.649641, 0.649641 * 1e-6);
    // isdif is 0 by default; isrec with xrec 20: TRatio^10 exp(...)^0.5.
    const double ratio = 400.15 / 300.15;
    const double t3 = std::exp((1.1150877 / (8.617087e-5 * 400.15)) * (ratio - 1.0));
    EXPECT_NEAR(s->isrecT / s->isrec, std::pow(ratio, 10.0) * std::sqrt(t3), std::pow(ratio, 10.0) * std::sqrt(t3) * 1e-6);
}

// Equal (l, w, rth0, cth0) share a record and its check; a k1-only card
// warns once per new record. rth0 alone makes a second record.
TEST(B3soifdTemp, RecordsSharedByTheKey)
{
    DeckRun run(deckWith("k1=0.5",
        "m1 d g 0 e f1 w=10u l=1u\nm2 d g 0 e f1 w=10u l=1u\nm3 d g 0 e f1 w=10u l=1u rth0=5\n"));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    EXPECT_EQ(soi(run, "m1")->sizeParams, soi(run, "m2")->sizeParams);
    EXPECT_NE(soi(run, "m1")->sizeParams, soi(run, "m3")->sizeParams);
    EXPECT_EQ(records(modelOf(soi(run, "m1"))), 2);
    EXPECT_EQ(occurrences(run.out, "Warning: k2 should be specified with k1.\n"), 2) << run.out;
    EXPECT_EQ(soi(run, "m1")->sizeParams->k2, -0.0186);
    // The pd/ps warnings come from the check, once per record.
    EXPECT_EQ(occurrences(run.out, "Warning: Pd = 0 is less than W.\n"), 2) << run.out;
    // A second pass rebuilds the list from scratch.
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    EXPECT_EQ(records(modelOf(soi(run, "m1"))), 2);
}

// Without vth0 the flat band is -1 and vth0 follows from it; with it, vfb
// = vth0 - phi - k1 sqrt(phi).
TEST(B3soifdTemp, FlatBandWithAndWithoutVth0)
{
    {
        DeckRun run(deckWith("", "m1 d g 0 e f1 w=10u l=1u\n"));
        ASSERT_EQ(run.run(), ERR_OK) << run.err;
        const B3SOIFDsizeParam* s = soi(run, "m1")->sizeParams;
        EXPECT_EQ(s->vfb, -1.0);
        EXPECT_NEAR(s->vth0, s->phi - 1.0 + s->k1 * s->sqrtPhi, 1e-15);
    }
    DeckRun given(deckWith("vth0=0.6", "m1 d g 0 e f1 w=10u l=1u\n"));
    ASSERT_EQ(given.run(), ERR_OK) << given.err;
    const B3SOIFDsizeParam* s = soi(given, "m1")->sizeParams;
    EXPECT_NEAR(s->vfb, 0.6 - s->phi - s->k1 * s->sqrtPhi, 1e-15);
}

// rthScaled = rth0 sqrt(tbox / tsi) / weff = 0.01 sqrt(3) / 1e-5 =
// 1732.05; cthScaled = cth0 tsi; rbodyScaled = rbody weff / leff = 10 x
// 10; clcFactor = (1 + clc / leff)^cle = 1.1^2 = 1.21; pbswg 0.05 becomes
// 0.1; minIsub = 0.05 weff tsi max(isdif, isrec) = 0.05 x 1e-5 x 1e-7 x
// 1e-5 = 5e-19.
TEST(B3soifdTemp, ScaledValuesOfARecord)
{
    DeckRun run(deckWith("shmod=1 cth0=2 rbody=10 clc=1e-7 cle=2 pbswg=0.05", "m1 d g 0 e f1 w=10u l=1u rth0=0.01\n"));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const B3SOIFDinstance* here = soi(run, "m1");
    const B3SOIFDsizeParam* s = here->sizeParams;
    EXPECT_NEAR(s->rthScaled, 1732.0508, 1e-4);
    EXPECT_NEAR(s->cthScaled, 2e-7, 1e-20);
    EXPECT_NEAR(s->rbodyScaled, 100.0, 1e-10);
    EXPECT_NEAR(s->clcFactor, 1.21, 1e-12);
    EXPECT_EQ(modelOf(here)->pbswg, 0.1);
    EXPECT_NEAR(here->minIsub, 5e-19, 1e-30);
}

// The substrate curve is each instance's own (its areas); the least
// capacitance per area is the record's. Box capacitance as x cbox.
TEST(B3soifdTemp, SubstrateCurvePerInstance)
{
    DeckRun run(deckWith("", "m1 d g 0 e f1 w=10u l=1u as=1p ad=2p\nm2 d g 0 e f1 w=10u l=1u as=4p ad=4p\n"));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const B3SOIFDinstance* m1 = soi(run, "m1");
    const B3SOIFDinstance* m2 = soi(run, "m2");
    ASSERT_EQ(m1->sizeParams, m2->sizeParams);
    const double cbox = 3.453133e-11 / 3e-7;
    EXPECT_NEAR(m1->sourceBoxCap, 1e-12 * cbox, 1e-12 * cbox * 1e-12);
    EXPECT_NEAR(m2->drainBoxCap, 4e-12 * cbox, 4e-12 * cbox * 1e-12);
    EXPECT_EQ(m1->sourceMinCap, 1e-12 * m1->sizeParams->csdmin);
    EXPECT_NEAR(m2->csCoefA, 4.0 * m1->csCoefA, std::fabs(m1->csCoefA) * 1e-9);
    EXPECT_NEAR(m1->cdCoefB, 2.0 * m1->csCoefB, std::fabs(m1->csCoefB) * 1e-9);
    EXPECT_EQ(m1->vsdMid, m2->vsdMid);
}

// Without a film term the pass stops after the first instance's record
// and check with ERR_UNSUPPORTED and its text; the instances after it get
// no record. A B3SOIDD model needs none. With the term installed the pass
// runs through.
TEST(B3soifdTemp, StopsWithoutTheFilmTerm)
{
    const B3SOIFDfilmTermFn installed = B3SOIFDfilmTerm;
    B3SOIFDfilmTerm = nullptr;
    {
        DeckRun run(deckWith("", "m1 d g 0 e f1 w=10u l=1u\nm2 d g 0 e f1 w=20u l=1u\n"));
        EXPECT_EQ(run.run(), ERR_UNSUPPORTED);
        const std::string text = "B3SOIFD: mosfet m2, model f1: the film term Xa of the fully depleted bulk-charge "
                                 "correction is defined only in the published BSIMSOI 2.1 FD equations, which this "
                                 "build does not have";
        EXPECT_EQ(occurrences(run.err, text), 1) << run.err;
        EXPECT_NE(soi(run, "m2")->sizeParams, nullptr);
        EXPECT_EQ(soi(run, "m1")->sizeParams, nullptr);
        EXPECT_EQ(records(modelOf(soi(run, "m2"))), 1);
    }
    {
        DeckRun dd("b3soi\nvd d 0 0.1\nm1 d g 0 e d1 w=10u l=1u\n.model d1 nmos level=56\n.end\n");
        EXPECT_EQ(dd.run(), ERR_OK) << dd.err;
    }
    B3SOIFDfilmTerm = installed;
    DeckRun run(deckWith("", "m1 d g 0 e f1 w=10u l=1u\nm2 d g 0 e f1 w=20u l=1u\n"));
    EXPECT_EQ(run.run(), ERR_OK) << run.err;
    EXPECT_EQ(records(modelOf(soi(run, "m1"))), 2);
}

} // namespace
