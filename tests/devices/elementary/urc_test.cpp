// The uniform RC line: the lump count from 2 pi fmax R C, the graded
// ladder that adds up to R and C, a divider through it at DC, a T section
// for n = 1, the refusals of n <= 0 and k <= 1, the diode form, and
// unprepare followed by prepare.
#include "devices/elementary/urc/urc_defs.h"

#include "line_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>

namespace {

// Runs small decks around one U line and reads back the resistors, capacitors or diodes that the
// line's setup put into the circuit. Ladder holds the counts and sums, ladderOf fills it by
// walking the circuit's model lists, and the tests compare it with values worked out by hand from
// k, n, R and C. The ladder is made by the setup inside run, so a test calls run before it asks
// for a segment such as u1#rlo1. It stays in the circuit after the run, which the unprepare and
// pole-zero prepare checks build on.
struct Ladder {
    int resistors = 0;
    int capacitors = 0;
    int diodes = 0;
    double resistance = 0;
    double capacitance = 0;
};

// Sums the segments the line's expansion made (their models are named
// after the line).
Ladder ladderOf(DeckRun& deck, const char* line)
{
    Ladder ladder;
    // The # closes the name, so the models of u1 are found and those of a line u10 are not. Names
    // are in lower case here although the decks write U1.
    std::string prefix = std::string(line) + "#";
    for (int type = 0; type < deck.circuit->modelHeadCount; type++) {
        for (ModelHeader* model = deck.circuit->modelHeads[type]; model; model = model->nextModel) {
            // With start position 0, rfind can match only at the front, so this tests for the
            // prefix. A model without a name is passed over first, because a std::string must not
            // be built from a null pointer.
            if (!model->modelName || std::string(model->modelName).rfind(prefix, 0) != 0)
                continue;
            const DeviceDescriptor* kind = DEVdescriptor(type);
            for (InstanceHeader* i = model->instances; i; i = i->nextInstance) {
                std::string name = i->instanceName;
                // The kind's name picks the parameter to sum. A kind other than resistor or
                // capacitor gets an empty keyword, is not asked for a value and lands in the diode
                // count.
                std::string keyword = std::string(kind->deviceName) == "Resistor"    ? "resistance"
                                      : std::string(kind->deviceName) == "Capacitor" ? "capacitance"
                                                                                    : "";
                double value = keyword.empty() ? 0 : deck.ask(name.c_str(), keyword.c_str());
                if (keyword == "resistance") {
                    ladder.resistors++;
                    ladder.resistance += value;
                } else if (keyword == "capacitance") {
                    ladder.capacitors++;
                    ladder.capacitance += value;
                } else {
                    ladder.diodes++;
                }
            }
        }
    }
    return ladder;
}

// Calls the count function alone, without a deck. R and C both grow with the length, so ten times
// the length gives 100 times w. The result is cut to a whole number, 10.47 to 10 and 21.8 to 21,
// and the short line gets 3.
TEST(UrcLumps, CountFollowsTheHighestFrequencyOfInterest)
{
    struct Case {
        double length;
        int lumps;
    };
    // Defaults k 1.5, fmax 1 GHz, 1 kohm/m, 1 pF/m. l = 1: w = 6.28 < 35.
    // l = 10: w = 628.3, ln(628.3/9)/ln 1.5 = 10.47. l = 100: w = 62832,
    // ln(6981)/ln 1.5 = 21.8.
    for (Case c : { Case { 1, 3 }, Case { 10, 10 }, Case { 100, 21 } })
        EXPECT_EQ(URClumpCount(1.5, 1e9, c.length * 1000, c.length * 1e-12), c.lumps) << c.length;
}

// With k = 1.5 each side of the ladder holds r1 (1 + 1.5 + 2.25) = 4.75 r1 = 500 ohm, so both
// sides make R. The capacitors add up to 2 c1 (1 + 1.5) + 2.25 c1 = 7.25 c1 = 1 pF.
TEST(UrcDeck, ThreeLumpLadderAddsUpAndDivides)
{
    DECK_RUN_REQUIRE("URC", "Resistor", "Capacitor", "Vsource");
    DeckRun deck("urc\nV1 1 0 1\nU1 1 2 0 um l=1\nR2 2 0 1k\n.model um urc\n.op\n.end\n");
    ASSERT_EQ(deck.status, 0);
    deck.expectCleanCards();
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages();
    // r1 = 1000 * 0.5 / (2 * (1.5^3 - 1)) = 105.263; c1 = 1e-12 * 0.5 / 3.625.
    EXPECT_NEAR(deck.ask("u1#rlo1", "resistance"), 105.263157894737, 1e-9);
    EXPECT_NEAR(deck.ask("u1#rhi1", "resistance"), 105.263157894737, 1e-9);
    // The tolerance is absolute and has to shrink with the value: 1e-25 is about 1e-12 of this
    // capacitance, while 1e-9 would accept zero as well.
    EXPECT_NEAR(deck.ask("u1#clo1", "capacitance"), 1.37931034482759e-13, 1e-25);
    // Lump 3 is two grading steps above lump 1, so its factor is 1.5^2 = 2.25.
    EXPECT_NEAR(deck.ask("u1#rlo3", "resistance"), 105.263157894737 * 2.25, 1e-9);
    Ladder ladder = ladderOf(deck, "u1");
    // Lumps 1 and 2 have a hi and a lo node, lump 3 only its hi node.
    EXPECT_EQ(ladder.resistors, 6);
    EXPECT_EQ(ladder.capacitors, 5);
    EXPECT_NEAR(ladder.resistance, 1000.0, 1e-9);
    EXPECT_NEAR(ladder.capacitance, 1e-12, 1e-24);
    // 1 V over the line's 1 kohm and the 1 kohm load.
    EXPECT_NEAR(DeckRun::column(deck.plots().at(0), "2")[0], 0.5, 1e-9);
}

TEST(UrcDeck, LongerLineGetsMoreLumps)
{
    DECK_RUN_REQUIRE("URC", "Resistor", "Capacitor", "Vsource");
    DeckRun deck("urc\nV1 1 0 1\nU1 1 2 0 um l=10\nR2 2 0 10k\n.model um urc\n.op\n.end\n");
    ASSERT_EQ(deck.status, 0);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages();
    EXPECT_NEAR(deck.ask("u1#rlo1", "resistance"), 44.1189, 1e-4);
    EXPECT_NEAR(deck.ask("u1#clo1", "capacitance"), 5.31302e-14, 1e-19);
    Ladder ladder = ladderOf(deck, "u1");
    // n lumps make 2 n resistors and 2 n - 1 capacitors, as the last lump has a single node.
    EXPECT_EQ(ladder.resistors, 20);
    EXPECT_EQ(ladder.capacitors, 19);
    EXPECT_NEAR(ladder.resistance, 1e4, 1e-7);
    EXPECT_NEAR(ladder.capacitance, 1e-11, 1e-23);
    EXPECT_NEAR(DeckRun::column(deck.plots().at(0), "2")[0], 0.5, 1e-9);
}

// The card's n = 1 takes the place of the computed count, which is 3 for this length. The grading
// cancels out: 1000 * 0.5 / (2 * 0.5) = 500 ohm on either side of one capacitor that holds all of
// C.
TEST(UrcDeck, OneLumpIsATSection)
{
    DECK_RUN_REQUIRE("URC", "Resistor", "Capacitor", "Vsource");
    DeckRun deck("urc\nV1 1 0 1\nU1 1 2 0 um l=1 n=1\nR2 2 0 1k\n.model um urc\n.op\n.end\n");
    ASSERT_EQ(deck.status, 0);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages();
    EXPECT_NEAR(deck.ask("u1#rlo1", "resistance"), 500.0, 1e-9);
    EXPECT_NEAR(deck.ask("u1#rhi1", "resistance"), 500.0, 1e-9);
    EXPECT_NEAR(deck.ask("u1#clo1", "capacitance"), 1e-12, 1e-24);
    Ladder ladder = ladderOf(deck, "u1");
    EXPECT_EQ(ladder.resistors, 2);
    EXPECT_EQ(ladder.capacitors, 1);
}

// The decks read in with status 0 and are refused in run. With k = 1 the first resistor, R (k - 1)
// / (2 (k^n - 1)), would be zero over zero, and ln k, the divisor in the lump count, would be zero
// too.
TEST(UrcDeck, SetupRefusesNoLumpsAndAGradingNotAboveOne)
{
    DECK_RUN_REQUIRE("URC", "Resistor", "Capacitor", "Vsource");
    struct Case {
        const char* line;
        const char* model;
        const char* text;
    };
    for (Case c : { Case { "U1 1 2 0 um l=1 n=0", ".model um urc", "u1: uniform RC line needs at least one lump" },
                    Case { "U1 1 2 0 um l=1 n=-2", ".model um urc", "u1: uniform RC line needs at least one lump" },
                    Case { "U1 1 2 0 um l=1", ".model um urc k=1",
                           "u1: uniform RC line grading ratio k must be greater than 1" },
                    Case { "U1 1 2 0 um l=1", ".model um urc k=0.5",
                           "u1: uniform RC line grading ratio k must be greater than 1" } }) {
        DeckRun deck(std::string("urc\nV1 1 0 1\n") + c.line + "\nR2 2 0 1k\n" + c.model + "\n.op\n.end\n");
        ASSERT_EQ(deck.status, 0);
        EXPECT_EQ(deck.run(), ERR_BAD_VALUE) << c.line << " " << c.model;
        EXPECT_NE(deck.messages().find(c.text), std::string::npos) << deck.messages();
    }
}

// The model's isperl puts five diodes where the five capacitors were; the six resistors stay. The
// grading now shows in the area: dlo2 is one step up from lump 1, hence 1.5.
TEST(UrcDeck, DiodeFormCarriesTheCapacitanceInItsJunctions)
{
    DECK_RUN_REQUIRE("URC", "Resistor", "Diode", "Vsource");
    DeckRun deck("urc\nV1 1 0 -1\nU1 1 2 0 um l=1\nR2 2 0 1k\n.model um urc isperl=1e-15\n.op\n.end\n");
    ASSERT_EQ(deck.status, 0);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages();
    Ladder ladder = ladderOf(deck, "u1");
    EXPECT_EQ(ladder.resistors, 6);
    EXPECT_EQ(ladder.capacitors, 0);
    EXPECT_EQ(ladder.diodes, 5);
    EXPECT_NEAR(deck.ask("u1#dlo2", "area"), 1.5, 1e-12);
}

// The second run has to replace the first ladder. Segments left over from it would raise the
// unknown count or the totals of six and five.
TEST(UrcDeck, RunningTwiceRebuildsTheSameLadder)
{
    DECK_RUN_REQUIRE("URC", "Resistor", "Capacitor", "Vsource");
    DeckRun deck("urc\nV1 1 0 1\nU1 1 2 0 um l=1\nR2 2 0 1k\n.model um urc\n.op\n.end\n");
    ASSERT_EQ(deck.status, 0);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages();
    int unknowns = deck.circuit->unknownCount;
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages();
    EXPECT_EQ(deck.circuit->unknownCount, unknowns);
    Ladder ladder = ladderOf(deck, "u1");
    EXPECT_EQ(ladder.resistors, 6);
    EXPECT_EQ(ladder.capacitors, 5);
    // Without a ladder there is nothing to remove: code 4.
    ModelHeader* head = deck.circuit->modelHeads[CKTdeviceTypeIndex("URC")];
    // The second run left its ladder standing, so the first call has something to remove.
    ASSERT_EQ(URCunprepare(head, deck.circuit), ERR_OK);
    EXPECT_EQ(URCunprepare(head, deck.circuit), ERR_NO_MODEL);
}

// The run has already left a ladder, and a second expansion beside it would show as more than six
// resistors.
TEST(UrcDeck, PoleZeroPrepareLeavesAnExistingLadder)
{
    DECK_RUN_REQUIRE("URC", "Resistor", "Capacitor", "Vsource");
    DeckRun deck("urc\nV1 1 0 1\nU1 1 2 0 um l=1\nR2 2 0 1k\n.model um urc\n.op\n.end\n");
    ASSERT_EQ(deck.status, 0);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages();
    ModelHeader* head = deck.circuit->modelHeads[CKTdeviceTypeIndex("URC")];
    int states = 0;
    EXPECT_EQ(URCpzPrepare(deck.circuit->matrix, head, deck.circuit, &states), ERR_OK);
    EXPECT_EQ(ladderOf(deck, "u1").resistors, 6);
}

TEST(UrcDeck, PoleZeroAnalysisFindsRealNegativePoles)
{
    DECK_RUN_REQUIRE("URC", "Resistor", "Capacitor", "Vsource");
    DeckRun deck("urc\nV1 1 0 dc 1 ac 1\nU1 1 2 0 um l=1\nR2 2 0 1k\n.model um urc\n.pz 1 0 2 0 vol pol\n.end\n");
    ASSERT_EQ(deck.status, 0);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages();
    const RecordedPlot* poles = nullptr;
    for (const RecordedPlot* plot : deck.plots()) {
        // The pole plot is known by its job type and by a first name that starts with "pole". The
        // job and the name list are tested before they are read; if several plots fitted, the last
        // would be kept.
        if (plot->job && plot->job->type == ANALYSIS_PZ && !plot->names.empty() &&
            plot->names[0].rfind("pole", 0) == 0)
            poles = plot;
    }
    ASSERT_NE(poles, nullptr);
    ASSERT_FALSE(poles->names.empty());
    // An RC ladder has only real poles in the left half plane; the
    // slowest is near 1 / (R C) scale, above 1e8 rad/s here.
    for (const std::string& name : poles->names) {
        std::complex<double> pole = DeckRun::complexAt(poles, 0, name);
        EXPECT_LT(pole.real(), 0.0) << name;
        // The bound scales with the real part because rounding does: a pole at -1e8 may have an
        // imaginary part of up to 100.
        EXPECT_NEAR(pole.imag(), 0.0, 1e-6 * std::abs(pole.real())) << name;
    }
}

// rm is a resistor model, so the U card is faulted while the deck is read. The test looks at the
// card's errors and does not run the deck.
TEST(UrcCard, ModelOfAnotherKindIsRefused)
{
    DECK_RUN_REQUIRE("URC", "Resistor");
    DeckRun deck("urc\nU1 1 2 0 rm l=1\nR2 2 0 1k\n.model rm r\n.end\n");
    EXPECT_NE(deck.cardErrors("u1").find("incorrect model type"), std::string::npos) << deck.cardErrors("u1") << "|" << deck.cardErrors(".model");
}

} // namespace
