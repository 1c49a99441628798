// The checks of the models and output cards and the method and options
// defaults by device kind, on cards read through the deck.
#include "grelt/input/global_cards.h"

#include "grelt/input/card_list.h"

#include "numerical_deck.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds small decks with a models, output, method or options card, runs that card's check or
// defaults function directly and compares the fields it leaves. The cards are installed before a
// test body builds its NumericalDeck. The decks are locals of the body or its loops, so they are
// destroyed before TearDown removes the cards. Method and options defaults also take the device
// kind, so those tests walk tables of kinds.
class GlobalCardTest : public ::testing::Test {
protected:
    void SetUp() override { numerical_cards_install(); }
    void TearDown() override { numerical_cards_remove(); }
};

constexpr double TWO_PI = 6.283185307179586;

TEST_F(GlobalCardTest, ModelsCheckClearsWhatWasNotGiven)
{
    NumericalDeck deck("+ models srh auger\n");
    ModelsCardRec* card = deck.model->modelsCard;
    // Writing the field directly bypasses the deck, so the card holds a 1 that no input line gave.
    // The check must go by what was given, not by the value it finds.
    card->bgn = 1;  // not given: cleared
    ASSERT_EQ(modelsCheck(card), ERR_OK);
    EXPECT_EQ(card->bgn, 0);
    EXPECT_EQ(card->srh, 1);
    EXPECT_EQ(card->auger, 1);
    EXPECT_EQ(card->avalanche, 0);
}

TEST_F(GlobalCardTest, OutputCheckDefaults)
{
    NumericalDeck deck("+ output ^psi jt\n");
    OutputCardRec* card = deck.model->outputCard;
    ASSERT_EQ(outputCheck(card), ERR_OK);
    EXPECT_EQ(card->variableCount, -1);
    // EXPECT_STREQ tells a null pointer from an empty string, so this needs rootFile to be a real,
    // empty string.
    EXPECT_STREQ(card->rootFile, "");
    // Given values stay.
    EXPECT_EQ(card->psi, 0);
    // jt is off by default, so the 1 here can only come from the deck.
    EXPECT_EQ(card->jt, 1);
    // Defaults on: statistics, doping, n.conc, p.conc,
    // e.field, jd, jn, jp; off: the rest.
    EXPECT_EQ(card->statistics, 1);
    EXPECT_EQ(card->doping, 1);
    EXPECT_EQ(card->nConc, 1);
    EXPECT_EQ(card->pConc, 1);
    EXPECT_EQ(card->eField, 1);
    EXPECT_EQ(card->jd, 1);
    EXPECT_EQ(card->jn, 1);
    EXPECT_EQ(card->jp, 1);
    EXPECT_EQ(card->jc, 0);
    EXPECT_EQ(card->equPsi, 0);
    EXPECT_EQ(card->phin, 0);
    EXPECT_EQ(card->mun, 0);
    EXPECT_EQ(card->dcDebug, 0);
    EXPECT_EQ(card->globals, 0);
    EXPECT_EQ(card->fileFormat, 0);
}

// A given 0 is kept (statistics off), as every given value is.
TEST_F(GlobalCardTest, OutputCheckKeepsGivenZero)
{
    // Statistics defaults to 1, so a check that took a stored 0 for "not given" would turn it back
    // on.
    NumericalDeck deck("+ output ^statistics rootfile=dev\n");
    OutputCardRec* card = deck.model->outputCard;
    ASSERT_EQ(outputCheck(card), ERR_OK);
    EXPECT_EQ(card->statistics, 0);
    EXPECT_STREQ(card->rootFile, "dev");
}

TEST_F(GlobalCardTest, MethodDefaultsByKind)
{
    struct Case {
        NumericalKind kind;
        double dabstol;
        int itlim;
    };
    for (const Case& c : { Case { NUMERICAL_NUMD, 1e-12, 20 }, Case { NUMERICAL_NBJT, 1e-12, 20 },
                           Case { NUMERICAL_NUMD2, 1e-8, 50 }, Case { NUMERICAL_NBJT2, 1e-8, 50 },
                           Case { NUMERICAL_NUMOS, 1e-8, 50 } }) {
        // Each kind gets a fresh deck, because methodDefaults writes into the card and values from
        // one kind must not reach the next.
        NumericalDeck deck("+ method frequency=0\n");
        MethodCardRec* card = deck.model->methodCard;
        methodDefaults(card, c.kind, 1e-3);
        EXPECT_DOUBLE_EQ(card->dabstol, c.dabstol);
        EXPECT_EQ(card->itlim, c.itlim);
        // dreltol has no value on the card, so it takes the third argument of methodDefaults.
        EXPECT_DOUBLE_EQ(card->dreltol, 1e-3);
        EXPECT_DOUBLE_EQ(card->omega, TWO_PI);  // 0 Hz given: 1 Hz
        EXPECT_EQ(card->acAnalysis, AC_SOR);
        EXPECT_EQ(card->mobilityDerivatives, 1);
        EXPECT_EQ(card->oneCarrier, 0);
        EXPECT_EQ(card->voltPred, 0);
    }
    // Each value here differs from the NUMD default: itlim 7 against 20, dabstol 1e-9 against
    // 1e-12, direct against SOR. At 2 Hz omega is 2 * 2 pi, about 12.57.
    NumericalDeck given("+ method frequency=2 itlim=7 nomobderiv ac.analysis=direct dabstol=1e-9\n");
    MethodCardRec* card = given.model->methodCard;
    methodDefaults(card, NUMERICAL_NUMD, 1e-3);
    EXPECT_DOUBLE_EQ(card->omega, 2 * TWO_PI);
    EXPECT_EQ(card->itlim, 7);
    EXPECT_EQ(card->mobilityDerivatives, 0);
    EXPECT_EQ(card->acAnalysis, AC_DIRECT);
    EXPECT_DOUBLE_EQ(card->dabstol, 1e-9);
}

TEST_F(GlobalCardTest, OptionsDefaultsByKind)
{
    struct Case {
        const char* lines;
        NumericalKind kind;
        int deviceKind;
        double defa, defl, defw;  // cm^2, cm, cm
    };
    // Lengths go in as metres and come out as cm, areas as m^2 and cm^2; a negative value counts
    // as not given. For NUMD2 and NBJT2 the width follows from area over length: 0.04 m^2 is 400
    // cm^2, and 400 / 100 gives 4. NUMOS does not derive it: the last case keeps the default 100,
    // not 400 / 2 = 200.
    const Case cases[] = {
        { "+ options defa=-1\n", NUMERICAL_NUMD, DEVICE_KIND_DIODE, 1e4, 0, 0 },
        { "+ options\n", NUMERICAL_NBJT, DEVICE_KIND_BIPOLAR, 1e4, 0, 0 },
        // 1e-8 m^2 is 1e-4 cm^2: defw = 1e-4 / 100.
        { "+ options defa=1e-8\n", NUMERICAL_NUMD2, DEVICE_KIND_DIODE, 1e-4, 100, 1e-6 },
        { "+ options defa=0.04\n", NUMERICAL_NBJT2, DEVICE_KIND_BIPOLAR, 400, 100, 4 },
        { "+ options\n", NUMERICAL_NUMOS, DEVICE_KIND_MOSFET, 1e4, 100, 100 },
        { "+ options defw=0.5 defl=-1 moscap\n", NUMERICAL_NUMOS, DEVICE_KIND_MOSCAP, 1e4, 100, 50 },
        { "+ options defw=-1 defa=0.04 defl=0.02\n", NUMERICAL_NUMOS, DEVICE_KIND_MOSFET, 400, 2, 100 },
    };
    for (const Case& c : cases) {
        NumericalDeck deck(c.lines);
        OptionsCardRec* card = deck.model->optionsCard;
        // Both runs use the same card, so values already in cm must not be scaled again: a second
        // conversion would turn an area of 400 into 4e6.
        for (int run = 0; run < 2; run++) {  // a second setup gives the same
            optionsDefaults(card, c.kind);
            EXPECT_EQ(card->deviceKind, c.deviceKind) << c.lines;
            EXPECT_DOUBLE_EQ(card->defa, c.defa) << c.lines;
            EXPECT_DOUBLE_EQ(card->defl, c.defl) << c.lines;
            EXPECT_DOUBLE_EQ(card->defw, c.defw) << c.lines;
        }
    }
}

// Without ic.file, unique is cleared too; NBJT's base sizes default to an
// area of 1 and a length of 0.
TEST_F(GlobalCardTest, OptionsFileAndBaseDefaults)
{
    NumericalDeck deck("+ options unique base.depth=0.3\n");
    OptionsCardRec* card = deck.model->optionsCard;
    optionsDefaults(card, NUMERICAL_NBJT);
    EXPECT_EQ(card->unique, 0);
    EXPECT_EQ(card->icFile, nullptr);
    EXPECT_DOUBLE_EQ(card->baseArea, 1.0);
    EXPECT_EQ(card->baseLength, 0.0);
    // The depth is given in microns and kept in cm, hence the factor 1e-4.
    EXPECT_DOUBLE_EQ(card->baseDepth, 0.3e-4);

    NumericalDeck named("+ options ic.file=init unique base.area=2\n");
    card = named.model->optionsCard;
    optionsDefaults(card, NUMERICAL_NBJT);
    EXPECT_EQ(card->unique, 1);
    EXPECT_STREQ(card->icFile, "init");
    // Unlike defa, the base area is not scaled: 2 stays 2.
    EXPECT_DOUBLE_EQ(card->baseArea, 2.0);
}

} // namespace
