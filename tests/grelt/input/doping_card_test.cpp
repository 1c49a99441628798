// Doping cards read through the deck, checked and set up on the mesh lines,
// and the profiles' values at nodes: each analytic form at a distance
// worked out by hand, the lateral fall-offs and the boxes the setup places.
#include "grelt/input/doping_card.h"

#include "grelt/input/card_list.h"
#include "grelt/input/doping_profile.h"
#include "grelt/input/mesh_card.h"

#include "numerical_deck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

namespace {

constexpr double CM = 1e-4;  // one micron

// x lines over 0 to 2 microns; with y lines over 0 to 4 microns.
const char* const xMesh = "+ x.mesh location=0\n+ x.mesh width=2 number=20\n";
const char* const yMesh = "+ y.mesh location=0\n+ y.mesh width=4 number=4\n";

class DopingCardTest : public ::testing::Test {
protected:
    void SetUp() override { numerical_cards_install(); }
    void TearDown() override
    {
        release();
        numerical_cards_remove();
    }
    void release()
    {
        cardListFree(xLines);
        cardListFree(yLines);
        dopingProfilesFree(profiles);
        dopingTablesFree(tables);
        xLines = yLines = nullptr;
        profiles = nullptr;
        tables = nullptr;
        deck.reset();
    }

    // The doping cards over the mesh (with y lines for two dimensions), set
    // up; the result of dopingSetup.
    ErrorCode setup(const std::string& doping, bool twoDimensional = false)
    {
        release();
        deck = std::make_unique<NumericalDeck>(std::string(xMesh) + (twoDimensional ? yMesh : "") + doping);
        NumericalModel* model = deck->model;
        int count = 0;
        EXPECT_EQ(meshSetup(model->xMeshCards, 'x', &count, &xLines), ERR_OK);
        if (twoDimensional) {
            EXPECT_EQ(meshSetup(model->yMeshCards, 'y', &count, &yLines), ERR_OK);
        }
        numerical_messages();
        return dopingSetup(xLines, yLines, model->dopingCards, &profiles, &tables);
    }

    std::unique_ptr<NumericalDeck> deck;
    MeshLineRec* xLines = nullptr;
    MeshLineRec* yLines = nullptr;
    DopingProfile* profiles = nullptr;
    DopingTable* tables = nullptr;
};

// One-dimensional values, x in microns.
struct NodeCase {
    const char* what;
    const char* card;
    double micron;
    double expected;
    double peak;  // the card's concentration, the scale of the tolerance
};

void PrintTo(const NodeCase& c, std::ostream* out)
{
    *out << c.what;
}

class OneDimNodeTest : public DopingCardTest, public ::testing::WithParamInterface<NodeCase> {};

TEST_P(OneDimNodeTest, GivesTheProfileValue)
{
    const NodeCase& c = GetParam();
    ASSERT_EQ(setup(c.card), ERR_OK) << numerical_messages();
    ASSERT_NE(profiles, nullptr);
    double value = oneDimNodeDoping(tables, profiles, c.micron * CM);
    EXPECT_NEAR(value, c.expected, 1e-12 * c.peak);
}

// Most cards: a box at x = 0 and char.length 0.1 micron, p' = x / 0.1 micron.
const NodeCase oneDimCases[] = {
    { "uniform without a box dopes the device", "+ doping uniform conc=1e16\n", 1.3, 1e16, 1e16 },
    { "uniform at the device's end", "+ doping uniform conc=1e16\n", 2.0, 1e16, 1e16 },
    { "uniform is 0 outside its box", "+ doping uniform conc=1e16 x.low=0 x.high=1\n", 1.2, 0.0, 1e16 },
    { "acceptor is negative", "+ doping uniform conc=1e16 acceptor\n", 0.5, -1e16, 1e16 },
    { "boron on an analytic profile is not", "+ doping uniform conc=1e16 boron\n", 0.5, 1e16, 1e16 },
    { "a negative conc counts by its size", "+ doping uniform conc=-1e16\n", 0.5, 1e16, 1e16 },
    // exp(-1) at p' = 1; exp(-4) at p' = 2.
    { "gaussian one length away", "+ doping gaussian peak.conc=1e18 x.low=0 x.high=0 char.length=0.1\n", 0.1,
      1e18 * std::exp(-1.0), 1e18 },
    { "gaussian two lengths away", "+ doping gaussian peak.conc=1e18 x.low=0 x.high=0 char.length=0.1\n", 0.2,
      1e18 * std::exp(-4.0), 1e18 },
    { "gaussian is 0 beyond p'^2 = 80", "+ doping gaussian peak.conc=1e18 x.low=0 x.high=0 char.length=0.1\n", 0.9,
      0.0, 1e18 },
    // The peak 0.2 micron from the box: p' = (0.3 - 0.2)/0.1 = 1.
    { "gaussian with a peak location", "+ doping gaussian peak.conc=1e18 x.low=0 x.high=0 char.length=0.1 range=0.2\n",
      0.3, 1e18 * std::exp(-1.0), 1e18 },
    // num_erfc takes |x|, so erfc(-|p'|) is erfc(0.5) = 0.4795001 at p' = 0.5.
    { "erfc half a length away", "+ doping erfc conc=1e16 x.low=0 x.high=0 char.length=0.1\n", 0.05,
      1e16 * 0.4795001221869535, 1e16 },
    { "erfc is 0 beyond p' = 10", "+ doping erfc conc=1e16 x.low=0 x.high=0 char.length=0.1\n", 1.05, 0.0, 1e16 },
    { "exponential", "+ doping exponential conc=1e16 x.low=0 x.high=0 char.length=0.1\n", 0.3,
      1e16 * std::exp(-3.0), 1e16 },
    { "linear", "+ doping linear conc=1e16 x.low=0 x.high=0 char.length=0.1\n", 0.025, 0.75e16, 1e16 },
    { "linear is 0 beyond one length", "+ doping linear conc=1e16 x.low=0 x.high=0 char.length=0.1\n", 0.15, 0.0, 1e16 },
    // Below the box the distance counts the same way.
    { "gaussian below its box", "+ doping gaussian conc=1 x.low=1 x.high=1.5 char.length=0.1\n", 0.9, std::exp(-1.0), 1 },
    { "gaussian inside its box", "+ doping gaussian conc=1 x.low=1 x.high=1.5 char.length=0.1\n", 1.2, 1.0, 1 },
};

INSTANTIATE_TEST_SUITE_P(Forms, OneDimNodeTest, ::testing::ValuesIn(oneDimCases));

// Two dimensions: the principal form along the axis times the lateral
// fall-off across it, distances from the box, lateral ones / ratio.lat.
struct PlaneCase {
    const char* what;
    const char* card;
    double xMicron, yMicron;
    double expected;
    double peak;  // the card's concentration, the scale of the tolerance
};

void PrintTo(const PlaneCase& c, std::ostream* out)
{
    *out << c.what;
}

class TwoDimNodeTest : public DopingCardTest, public ::testing::WithParamInterface<PlaneCase> {};

TEST_P(TwoDimNodeTest, GivesTheProfileValue)
{
    const PlaneCase& c = GetParam();
    ASSERT_EQ(setup(c.card, true), ERR_OK) << numerical_messages();
    double value = twoDimNodeDoping(tables, profiles, c.xMicron * CM, c.yMicron * CM);
    EXPECT_NEAR(value, c.expected, 1e-12 * c.peak);
}

// Most cards: a uniform layer y = 0 .. 1 micron over x = 0 .. 1 micron, its
// lateral fall-off over char.length 0.1 micron beyond x = 1.
const PlaneCase planeCases[] = {
    { "inside the box", "+ doping uniform conc=1e16 y.axis x.low=0 x.high=1 y.low=0 y.high=1 lat.linf\n", 0.5, 0.5,
      1e16, 1e16 },
    { "linear fall-off, half a length sideways",
      "+ doping uniform conc=1e16 y.axis x.low=0 x.high=1 y.low=0 y.high=1 char.length=0.1 lat.linf ratio.lat=1\n",
      1.05, 0.5, 0.5e16, 1e16 },
    { "linear fall-off reaches 0 one length sideways",
      "+ doping uniform conc=1e16 y.axis x.low=0 x.high=1 y.low=0 y.high=1 char.length=0.1 lat.linf ratio.lat=1\n",
      1.1, 0.5, 0.0, 1e16 },
    { "ratio.lat 2 halves the lateral distance",
      "+ doping uniform conc=1e16 y.axis x.low=0 x.high=1 y.low=0 y.high=1 char.length=0.1 lat.linf ratio.lat=2\n",
      1.1, 0.5, 0.5e16, 1e16 },
    { "erfc fall-off at l' = 0.5 (num_erfc takes |x|)",
      "+ doping uniform conc=1e16 y.axis x.low=0 x.high=1 y.low=0 y.high=1 char.length=0.1 lat.erfc\n", 1.05, 0.5,
      1e16 * 0.4795001221869535, 1e16 },
    { "erfc fall-off is 0 beyond l' = 10",
      "+ doping uniform conc=1e16 y.axis x.low=0 x.high=1 y.low=0 y.high=1 char.length=0.1 lat.erfc\n", 2.05, 0.5, 0.0, 1e16 },
    { "gaussian fall-off", "+ doping uniform conc=1e16 y.axis x.low=0 x.high=1 y.low=0 y.high=1 char.length=0.1 lat.gauss\n",
      1.1, 0.5, 1e16 * std::exp(-1.0), 1e16 },
    { "exponential fall-off",
      "+ doping uniform conc=1e16 y.axis x.low=0 x.high=1 y.low=0 y.high=1 char.length=0.1 lat.exp\n", 1.2, 0.5,
      1e16 * std::exp(-2.0), 1e16 },
    { "uniform fall-off is 0 outside",
      "+ doping uniform conc=1e16 y.axis x.low=0 x.high=1 y.low=0 y.high=1 char.length=0.1 lat.unif\n", 1.05, 0.5, 0.0, 1e16 },
    // Principal gaussian along y from y = 1 (0.1 micron below: p' = 1), the
    // lateral gaussian 0.1 micron beyond x = 1 (l' = 1).
    { "principal and lateral forms multiply",
      "+ doping gaussian conc=1 y.axis x.low=0 x.high=1 y.low=0 y.high=1 char.length=0.1 lat.gauss\n", 1.1, 1.1,
      std::exp(-2.0), 1 },
    // Rotated: the distance sqrt(0.1^2 + 0.1^2) micron takes the principal
    // form alone, p'^2 = 2.
    { "a rotated profile",
      "+ doping gaussian conc=1 y.axis x.low=0 x.high=1 y.low=0 y.high=1 char.length=0.1 lat.rotate lat.linf\n", 1.1,
      1.1, std::exp(-2.0), 1 },
    // x.axis: the principal distance runs along x.
    { "an x principal axis", "+ doping gaussian conc=1 x.axis x.low=0 x.high=1 y.low=0 y.high=4 char.length=0.1\n",
      1.1, 2.0, std::exp(-1.0), 1 },
};

INSTANTIATE_TEST_SUITE_P(Plane, TwoDimNodeTest, ::testing::ValuesIn(planeCases));

// The boxes the setup places for edges the card leaves open.
TEST_F(DopingCardTest, OpenEdgesOfTheBox)
{
    struct Case {
        const char* card;
        double xLow, xHigh, yLow, yHigh;  // microns
    };
    const Case cases[] = {
        // The lateral kind follows the gaussian profile: the x box shrinks
        // to its one edge, the y box sits in the middle of the y lines.
        { "+ doping gaussian conc=1 y.axis x.low=1\n", 1, 1, 2, 2 },
        { "+ doping gaussian conc=1 y.axis\n", 1, 1, 2, 2 },
        // A uniform lateral kind spans the x lines.
        { "+ doping gaussian conc=1 y.axis lat.unif\n", 0, 2, 2, 2 },
        // Uniform along y from the first y line to y.high, the middle in x.
        { "+ doping uniform conc=1 y.axis lat.gauss y.high=3\n", 1, 1, 0, 3 },
        { "+ doping uniform conc=1 y.axis lat.gauss y.low=3\n", 1, 1, 3, 4 },
        { "+ doping gaussian conc=1 x.axis x.high=0.5 y.low=1 y.high=2\n", 0.5, 0.5, 1, 2 },
        { "+ doping uniform conc=1 x.axis x.high=0.5 lat.unif\n", 0, 0.5, 0, 4 },
    };
    for (const Case& c : cases) {
        ASSERT_EQ(setup(c.card, true), ERR_OK) << c.card;
        EXPECT_NEAR(profiles->xLow / CM, c.xLow, 1e-9) << c.card;
        EXPECT_NEAR(profiles->xHigh / CM, c.xHigh, 1e-9) << c.card;
        EXPECT_NEAR(profiles->yLow / CM, c.yLow, 1e-9) << c.card;
        EXPECT_NEAR(profiles->yHigh / CM, c.yHigh, 1e-9) << c.card;
    }
}

// The check's defaults: lateral as the profile, char.length 1 micron,
// ratio.lat 1, location 0, donors, the y axis when there are y lines.
TEST_F(DopingCardTest, CheckDefaults)
{
    ASSERT_EQ(setup("+ doping gaussian conc=3 domains=2,4\n+ doping erfc conc=1 lat.exp lat.rotate\n", true), ERR_OK);
    const DopingProfile* first = profiles;
    EXPECT_EQ(first->kind, PROFILE_GAUSSIAN);
    EXPECT_EQ(first->lateralKind, PROFILE_GAUSSIAN);
    EXPECT_DOUBLE_EQ(first->charLength, 1e-4);
    EXPECT_DOUBLE_EQ(first->ratioLat, 1.0);
    EXPECT_EQ(first->location, 0.0);
    EXPECT_DOUBLE_EQ(first->conc, 3.0);
    EXPECT_EQ(first->axis, PROFILE_Y_AXIS);
    EXPECT_EQ(first->rotate, 0);
    ASSERT_EQ(first->domainCount, 2);
    EXPECT_EQ(first->domains[1], 4);
    // With rotate the lateral kind is the profile's whatever was given.
    const DopingProfile* second = first->link;
    EXPECT_EQ(second->kind, PROFILE_ERFC);
    EXPECT_EQ(second->lateralKind, PROFILE_ERFC);
    EXPECT_EQ(second->rotate, 1);
    EXPECT_EQ(second->domainCount, 0);
    EXPECT_EQ(second->link, nullptr);

    ASSERT_EQ(setup("+ doping exponential conc=1\n"), ERR_OK);
    EXPECT_EQ(profiles->kind, PROFILE_EXPONENTIAL);
    EXPECT_EQ(profiles->axis, PROFILE_X_AXIS);
}

TEST_F(DopingCardTest, CheckFailures)
{
    struct Case {
        const char* card;
        const char* message;
    };
    const Case cases[] = {
        { "+ doping conc=1\n", "Warning: doping card 1 does not specify profile type\n" },
        { "+ doping uniform conc=1\n+ doping uniform\n", "Warning: doping card 2 needs conc of uniform distribution\n" },
        { "+ doping linear\n", "Warning: doping card 1 needs peak conc of linear distribution\n" },
        { "+ doping gimp\n", "Warning: doping card 1 needs peak conc of gaussian distribution\n" },
        { "+ doping errfc\n", "Warning: doping card 1 needs peak conc of error-function distribution\n" },
        { "+ doping exponential\n", "Warning: doping card 1 needs peak conc of exponential distribution\n" },
        { "+ doping ascii\n", "Warning: doping card 1 needs input-file name of ascii data\n" },
        { "+ doping suprem3\n", "Warning: doping card 1 needs input-file name of suprem3 data\n" },
        { "+ doping ascii suprem3\n", "Warning: doping card 1 needs input-file name of suprem3 data\n" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(setup(c.card), ERR_BAD_CARD) << c.card;
        EXPECT_EQ(numerical_messages(), c.message);
    }
}

// A table number that no table carries is an internal error.
TEST(DopingProfileDeathTest, UnknownTable)
{
    DopingProfile profile {};
    profile.kind = PROFILE_TABLE;
    profile.conc = 3;
    profile.charLength = 1e-4;
    profile.ratioLat = 1.0;
    EXPECT_EXIT(oneDimNodeDoping(nullptr, &profile, 0.0), ::testing::ExitedWithCode(255),
                "Error: unknown impurity profile 3\n");
}

} // namespace
