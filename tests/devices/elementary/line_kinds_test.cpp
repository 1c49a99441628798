// What every transmission-line kind does alike, on one deck: 1 V behind
// 50 ohm into a line of Z0 = 50 ohm and td = 1 ns, loaded by RL. The
// lossless line (T), and the lossy lines with l = 50n and c = 20p per metre
// and no loss (O, Y: Z0 = sqrt(l/c) = 50 ohm, td = sqrt(l c) * 1 m = 1 ns):
//   - matched (RL = 50): the source sees Z0, 0.5 V at once; the far end is
//     quiet until 0.1 ns + td and at 0.5 V from the end of the edge on;
//   - mismatched (RL = 150): Gamma = (150 - 50)/(150 + 50) = 0.5, so the
//     far end sees 0.5 * (1 + 0.5) = 0.75 V from td on, and the reflection
//     is back at the matched source at 2 td, which absorbs it;
//   - AC (the kinds that have a small-signal model): the far end is the
//     phase delay -omega td at half the source, -36 degrees at 100 MHz;
//   - pole-zero refuses every line.
// The setups' refusals of lines they cannot model.
// Then the end-node records and history entries that the lossy kinds
// share across circuits: a second deck in one process runs as a fresh one,
// and the records outlive a circuit only while another one uses them.
#include "devices/elementary/cpl/cpl_defs.h"
#include "devices/elementary/txl/txl_defs.h"

#include "circuit/util/memory.h"
#include "line_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct LineKind {
    const char* kind;     // the registry's name
    const char* card;     // the line between nodes 2 and 3
    const char* model;    // its model card, or empty
    const char* note;     // a message the matched run gives, or null
    double quiet;         // the far end before the wave arrives
    double level;         // a settled level (0.5 V)
    double reflected;     // the levels after the reflection (0.75 V)
    double arrival;       // from here on the far end has settled (0.11 ns + td and the line's own rise)
    bool hasAc;
};

void PrintTo(const LineKind& line, std::ostream* out)
{
    *out << line.kind;
}

// Columns: kind, line card, model card, note of the matched run, then the
// tolerances of the quiet far end, of a 0.5 V level and of a 0.75 V
// level, the time from which the far end has settled, and whether the
// kind has a small-signal model. The lossy kinds step through the edge
// less exactly than the lossless line: their tolerances are wider, and
// the Y line settles 4 ps later.
const LineKind LINE_KINDS[] = {
    { "Tranline", "T1 2 0 3 0 z0=50 td=1n", "", nullptr, 1e-6, 1e-3, 2e-3, 1.111e-9, true },
    { "LTRA", "O1 2 0 3 0 lcl", ".model lcl ltra l=50n c=20p len=1",
      "lcl: lossy line series resistance not given, assumed zero", 5e-3, 5e-3, 7.5e-3, 1.111e-9, true },
    { "TransLine", "Y1 2 0 3 0 ym", ".model ym txl r=0 l=50n g=0 c=20p length=1", nullptr, 1e-3, 5e-3, 7.5e-3,
      1.115e-9, false },
};

std::string lineDeck(const LineKind& line, const char* load, const char* analysis)
{
    return std::string("line\n"
                       "V1 1 0 pulse(0 1 0.1n 10p 10p 10n 20n) ac 1\n"
                       "Rs 1 2 50\n") +
           line.card + "\nRL 3 0 " + load + "\n" + line.model + "\n" + analysis + "\n.end\n";
}

class LineKindTest : public ::testing::TestWithParam<LineKind> {};

TEST_P(LineKindTest, MatchedLineDelaysTheStepByTd)
{
    const LineKind& line = GetParam();
    DECK_RUN_REQUIRE(line.kind, "Resistor", "Vsource");
    DeckRun deck(lineDeck(line, "50", ".tran 1p 4n"));
    ASSERT_EQ(deck.status, 0);
    deck.expectCleanCards();
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages() << deck.err;
    if (line.note) {
        EXPECT_NE(deck.messages().find(line.note), std::string::npos) << deck.messages();
    }
    const RecordedPlot* plot = linePlot(deck, "time");
    ASSERT_NE(plot, nullptr);
    expectLevel(plot, "2", 0.2e-9, 4e-9, 0.5, line.level);
    expectLevel(plot, "3", 0, 1.099e-9, 0.0, line.quiet);
    expectLevel(plot, "3", line.arrival, 4e-9, 0.5, line.level);
}

TEST_P(LineKindTest, MismatchedLoadReflectsOnceIntoTheMatchedSource)
{
    const LineKind& line = GetParam();
    DECK_RUN_REQUIRE(line.kind, "Resistor", "Vsource");
    DeckRun deck(lineDeck(line, "150", ".tran 1p 4n"));
    ASSERT_EQ(deck.status, 0);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages() << deck.err;
    const RecordedPlot* plot = linePlot(deck, "time");
    ASSERT_NE(plot, nullptr);
    expectLevel(plot, "3", line.arrival, 4e-9, 0.75, line.reflected);
    expectLevel(plot, "2", 0.2e-9, 2.099e-9, 0.5, line.level);
    // Back at the source one td after it reached the load.
    expectLevel(plot, "2", line.arrival + 1e-9, 4e-9, 0.75, line.reflected);
}

TEST_P(LineKindTest, AcIsAPhaseDelayOfOmegaTd)
{
    const LineKind& line = GetParam();
    if (!line.hasAc)
        GTEST_SKIP() << line.kind << " has no small-signal model";
    DECK_RUN_REQUIRE(line.kind, "Resistor", "Vsource");
    DeckRun deck(lineDeck(line, "50", ".ac lin 6 100meg 600meg"));
    ASSERT_EQ(deck.status, 0);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages();
    const RecordedPlot* plot = linePlot(deck, "frequency");
    ASSERT_NE(plot, nullptr);
    ASSERT_EQ(plot->points.size(), 6u);
    // -omega td: -36 degrees at 100 MHz, -108 at 300 MHz; -216 wraps to
    // +144 at 600 MHz. Both ends at half the source.
    struct Case {
        size_t point;
        double degrees;
    };
    for (Case c : { Case { 0, -36.0 }, Case { 2, -108.0 }, Case { 5, 144.0 } }) {
        std::complex<double> v3 = DeckRun::complexAt(plot, c.point, "3");
        EXPECT_NEAR(std::abs(v3), 0.5, 1e-9) << c.point;
        EXPECT_NEAR(std::arg(v3) * 180 / std::numbers::pi, c.degrees, 1e-6) << c.point;
        EXPECT_NEAR(std::abs(DeckRun::complexAt(plot, c.point, "2")), 0.5, 1e-9) << c.point;
    }
}

TEST_P(LineKindTest, PoleZeroRefusesTheLine)
{
    const LineKind& line = GetParam();
    DECK_RUN_REQUIRE(line.kind, "Resistor", "Vsource");
    DeckRun deck(lineDeck(line, "50", ".pz 1 0 3 0 vol pol"));
    ASSERT_EQ(deck.status, 0);
    EXPECT_EQ(deck.run(), ERR_PZ_LINES);
    std::string texts = deck.messages() + (pendingErrorMessage ? pendingErrorMessage : "");
    EXPECT_NE(texts.find("Transmission lines not supported"), std::string::npos) << texts;
}

INSTANTIATE_TEST_SUITE_P(Kinds, LineKindTest, ::testing::ValuesIn(LINE_KINDS),
                         [](const ::testing::TestParamInfo<LineKind>& info) { return std::string(info.param.kind); });

// The setups refuse what they cannot model, each with its text: the
// lossless line without z0 or with z0 <= 0, the lossy line's unsupported
// combinations of r, l, g and c and a missing length.
TEST(LineSetup, RefusesLinesItCannotModel)
{
    struct Case {
        const char* kind;
        const char* card;
        const char* model;
        const char* text;
    };
    const Case cases[] = {
        { "Tranline", "T1 1 0 2 0 td=1n", "", "t1: transmission line z0 must be given" },
        { "Tranline", "T1 1 0 2 0 z0=0 td=1n", "", "t1: transmission line z0 must be positive" },
        { "Tranline", "T1 1 0 2 0 z0=-50 td=1n", "", "t1: transmission line z0 must be positive" },
        { "LTRA", "O1 1 0 2 0 m", ".model m ltra r=0 l=1u c=1p g=1m len=1",
          "m: Nonzero G (except RG) line not supported yet" },
        { "LTRA", "O1 1 0 2 0 m", ".model m ltra r=1 l=1u len=1", "m: RL line not supported yet" },
        { "LTRA", "O1 1 0 2 0 m", ".model m ltra r=1 l=1u c=1p", "m: lossy line length must be given" },
        { "LTRA", "O1 1 0 2 0 m", ".model m ltra r=1 len=1",
          "m: At least two of R,L,G,C must be specified and nonzero" },
    };
    for (const Case& c : cases) {
        if (!DeckRun::missingKind({ c.kind, "Resistor", "Vsource" }).empty())
            continue;
        DeckRun deck(std::string("bad\nV1 1 0 1\n") + c.card + "\nRL 2 0 50\n" + c.model + "\n.op\n.end\n");
        ASSERT_EQ(deck.status, 0) << c.card;
        EXPECT_EQ(deck.run(), ERR_NO_PARAM) << c.card << " " << c.model;
        EXPECT_NE(deck.messages().find(c.text), std::string::npos) << deck.messages();
    }
}

// A Y line and a one-conductor P line, each into a mismatched load.
const char* const LOSSY_PAIR = "lossy pair\n"
                               "V1 1 0 pulse(0 1 0.1n 10p 10p 10n 20n)\n"
                               "Rs1 1 2 50\nY1 2 0 3 0 ym\nRL1 3 0 150\n"
                               "Rs2 1 4 50\nP1 4 0 5 0 cm len=1\nRL2 5 0 150\n"
                               ".model ym txl r=5 l=50n g=0 c=20p length=1\n"
                               ".model cm cpl r=10 l=250n c=100p g=0\n"
                               ".tran 2p 3n\n.end\n";

struct LineRun {
    std::vector<double> times;
    std::vector<double> far1;
    std::vector<double> far2;
};

LineRun runLossyPair()
{
    LineRun result;
    DeckRun deck(LOSSY_PAIR);
    EXPECT_EQ(deck.status, 0);
    EXPECT_EQ(deck.run(), ERR_OK) << deck.messages() << deck.err;
    const RecordedPlot* plot = linePlot(deck, "time");
    EXPECT_NE(plot, nullptr);
    if (plot) {
        result.times = plot->references;
        result.far1 = DeckRun::column(plot, "3");
        result.far2 = DeckRun::column(plot, "5");
    }
    return result;
}

// The first run of the deck is the fresh one. Then another deck with the
// same end-node names and other lines runs, and its circuit goes: the
// shared end-node records and free history entries go with it, and the
// deck's second run is the first one to the bit.
TEST(LineHistory, ASecondDeckInOneProcessRunsAsAFreshOne)
{
    DECK_RUN_REQUIRE("TransLine", "CplLines", "Resistor", "Vsource");
    LineRun fresh = runLossyPair();
    ASSERT_FALSE(fresh.times.empty());
    EXPECT_EQ(TXLtransLineNames, nullptr) << "released with the only circuit that used it";
    {
        DeckRun other("other lines\n"
                      "V1 1 0 pulse(0 2 0 50p 50p 5n 10n)\n"
                      "Rs1 1 2 10\nY1 2 0 3 0 ym\nRL1 3 0 20\n"
                      "Rs2 1 4 10\nP1 4 0 5 0 cm len=2\nRL2 5 0 20\n"
                      ".model ym txl r=20 l=100n g=1m c=10p length=1\n"
                      ".model cm cpl r=30 l=100n c=50p g=0\n"
                      ".tran 5p 4n\n.end\n");
        ASSERT_EQ(other.status, 0);
        ASSERT_EQ(other.run(), ERR_OK) << other.messages() << other.err;
        ASSERT_NE(TXLtransLineNames, nullptr);
        // The record of the Y line's far end holds that run's last voltage.
        const RecordedPlot* plot = linePlot(other, "time");
        ASSERT_NE(plot, nullptr);
        EXPECT_NE(DeckRun::column(plot, "3").back(), 0.0);
    }
    EXPECT_EQ(TXLtransLineNames, nullptr);
    // A coupled line's end record made now starts at zero.
    CplEndNode* end = CPLendNode("5");
    EXPECT_EQ(end->voltage, 0.0);
    EXPECT_EQ(end->slope, 0.0);

    LineRun again = runLossyPair();
    EXPECT_EQ(again.times, fresh.times);
    EXPECT_EQ(again.far1, fresh.far1);
    EXPECT_EQ(again.far2, fresh.far2);
}

// One Y line of its own model, as a circuit's model list holds it.
ModelHeader* oneTxlLine(const char* end1, const char* end2)
{
    auto* model = mem_alloc_array<TxlModel>(1);
    model->r = 5;
    model->l = 50e-9;
    model->g = 0;
    model->c = 20e-12;
    model->length = 1;
    auto* line = mem_alloc_array<TxlInstance>(1);
    line->end1Name = end1;
    line->end2Name = end2;
    line->header.model = &model->header;
    model->header.instances = &line->header;
    EXPECT_EQ(TXLcharacterise(line, model), ERR_OK);
    return &model->header;
}

// Two circuits whose lines share an end name share its record; releasing
// the first leaves the record to the second, releasing the second
// releases the tree.
TEST(LineHistory, SharedRecordsLiveWhileAnyCircuitUsesThem)
{
    ModelHeader* first = oneTxlLine("a", "b");
    ModelHeader* second = oneTxlLine("a", "c");
    TxlEndNode* shared = reinterpret_cast<TxlInstance*>(second->instances)->accepted.end1;
    EXPECT_EQ(reinterpret_cast<TxlInstance*>(first->instances)->accepted.end1, shared);
    // Characterising a line again does not count it twice.
    auto* again = reinterpret_cast<TxlInstance*>(first->instances);
    ASSERT_EQ(TXLcharacterise(again, reinterpret_cast<TxlModel*>(first)), ERR_OK);

    ASSERT_EQ(TXLfreeAll(&first), ERR_OK);
    ASSERT_NE(TXLtransLineNames, nullptr);
    shared->voltage = 1.5;  // still the second line's record
    EXPECT_EQ(TXLnameTreeFind(&TXLtransLineNames, "a")->endNode, shared);

    ASSERT_EQ(TXLfreeAll(&second), ERR_OK);
    EXPECT_EQ(TXLtransLineNames, nullptr);
}

} // namespace
