// The DC transfer function on dividers built from decks with the program's
// devices: voltage and current outputs, voltage and current inputs, the
// output taken through the input source itself, the output names, and the
// missing sources.
#include "circuit/analysis_runs.h"

#include "deck_run.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// V1 1 0 1; R1 1 2 1k; R2 2 0 3k: gain 3k / 4k = 0.75, the source sees
// 4k, and node 2 sees 1k || 3k = 750 with V1 shorted.
const std::string divider = "divider\nV1 1 0 1\nR1 1 2 1k\nR2 2 0 3k\n";
// The same with a 0 V ammeter between node 2 and R2.
const std::string dividerWithAmmeter = "ammeter\nV1 1 0 1\nR1 1 2 1k\nVm 2 3 0\nR2 3 0 3k\n";
// I1 drives 1 A into node 1 for the small-signal solve; R1 1 2 1k; R2 2 0 3k:
// v(2) = 3k per ampere, the source sees 4k, and node 2 sees R2 alone (R1
// ends at the open current source).
const std::string currentDriven = "current driven\nI1 0 1 1m\nR1 1 2 1k\nR2 2 0 3k\n";

struct TransferCase {
    const char* name;
    std::string deck;
    const char* card;
    std::vector<std::string> names;
    std::vector<double> values;
};

void PrintTo(const TransferCase& p, std::ostream* os)
{
    *os << p.card;
}

class TransferFunction : public ::testing::TestWithParam<TransferCase> { };

TEST_P(TransferFunction, GivesGainInputAndOutputResistance)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource", "Isource");
    const TransferCase& c = GetParam();
    DeckRun deck(c.deck + c.card + "\n.end\n");
    ASSERT_EQ(deck.status, 0);
    deck.expectCleanCards();
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages();
    ASSERT_EQ(deck.plots().size(), 1u);
    RecordedPlot* plot = deck.plots()[0];
    EXPECT_EQ(plot->analysisName, "Transfer Function");
    EXPECT_EQ(plot->refName, "");
    EXPECT_EQ(plot->names, c.names);
    EXPECT_TRUE(plot->ended);
    ASSERT_EQ(plot->points.size(), 1u);
    EXPECT_EQ(plot->references, std::vector<double> { 0.0 });
    ASSERT_EQ(plot->points[0].size(), 3u);
    for (size_t i = 0; i < 3; i++)
        EXPECT_NEAR(plot->points[0][i], c.values[i], 1e-9 * std::max(1.0, std::fabs(c.values[i]))) << c.names[i];
}

INSTANTIATE_TEST_SUITE_P(Cases, TransferFunction,
    ::testing::Values(
        TransferCase { "NodeOutput", divider, ".tf v(2) v1",
            { "Transfer_function", "v1#Input_impedance", "output_impedance_at_V(2)" }, { 0.75, 4000, 750 } },
        // between nodes 1 and 2: 1 - 0.75, and R1 || R2 with node 1 held by V1
        TransferCase { "NodePairOutput", divider, ".tf v(1,2) v1",
            { "Transfer_function", "v1#Input_impedance", "output_impedance_at_V(1,2)" }, { 0.25, 4000, 750 } },
        // 1 V / 4k through the ammeter; a unit voltage in its branch drives
        // 1 / (1k + 3k) the other way round: 4000, not 1e20
        TransferCase { "CurrentOutput", dividerWithAmmeter, ".tf i(vm) v1",
            { "Transfer_function", "v1#Input_impedance", "vm#Output_impedance" }, { 2.5e-4, 4000, 4000 } },
        // the source's own current is -1 / 4k per volt; its output
        // resistance is its input resistance
        TransferCase { "OutputThroughTheInputSource", divider, ".tf i(v1) v1",
            { "Transfer_function", "v1#Input_impedance", "v1#Output_impedance" }, { -2.5e-4, 4000, 4000 } },
        TransferCase { "CurrentInput", currentDriven, ".tf v(2) i1",
            { "Transfer_function", "i1#Input_impedance", "output_impedance_at_V(2)" }, { 3000, 4000, 3000 } }),
    [](const ::testing::TestParamInfo<TransferCase>& info) { return info.param.name; });

// An ammeter in series with an open circuit carries no current: its
// output resistance is reported as 1e20.
TEST(TransferFunctionAnalysis, OpenCurrentOutputGivesTheLargeResistance)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource", "Isource");
    DeckRun deck("open ammeter\nV1 1 0 1\nR1 1 0 1k\nVm 2 3 0\nR2 2 0 1k\nI1 3 0 0\n.tf i(vm) v1\n.end\n");
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages();
    ASSERT_EQ(deck.plots().size(), 1u);
    ASSERT_EQ(deck.plots()[0]->points.size(), 1u);
    EXPECT_NEAR(deck.plots()[0]->points[0][0], 0.0, 1e-15);
    EXPECT_EQ(deck.plots()[0]->points[0][2], 1e20);
}

struct MissingSource {
    const char* card;
    const char* message;
};

void PrintTo(const MissingSource& p, std::ostream* os)
{
    *os << p.card;
}

class TransferFunctionMissing : public ::testing::TestWithParam<MissingSource> { };

TEST_P(TransferFunctionMissing, WarnsAndGivesNotFound)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource", "Isource");
    DeckRun deck(divider + GetParam().card + "\n.end\n");
    ASSERT_EQ(deck.status, 0);
    EXPECT_EQ(deck.run(), ERR_NOT_FOUND);
    EXPECT_NE(deck.messages().find(GetParam().message), std::string::npos) << deck.messages();
    EXPECT_TRUE(deck.plots().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, TransferFunctionMissing,
    ::testing::Values(MissingSource { ".tf v(2) vx", "Warning: Transfer function source vx not in circuit" },
        // a resistor is no input source
        MissingSource { ".tf v(2) r1", "Warning: Transfer function source r1 not in circuit" },
        MissingSource { ".tf i(vy) v1", "Warning: Transfer function source vy not in circuit" }));

} // namespace
