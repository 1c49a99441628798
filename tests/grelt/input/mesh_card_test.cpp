// Mesh lines from x.mesh and y.mesh cards read through the deck: equal
// steps, the three automatic spacings (steps worked out by hand from the
// geometric sums in the comments), the checks' messages, and the lookups.
#include "grelt/input/mesh_card.h"

#include "grelt/input/card_list.h"
#include "grelt/input/mesh_spacing.h"

#include "circuit/util/memory.h"

#include "numerical_deck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// Each test body runs between SetUp and TearDown, and a NumericalDeck local to the body is
// destroyed before TearDown. The deck's circuit is therefore freed while the numerical model size
// and the card table are still installed.
class MeshCardTest : public ::testing::Test {
protected:
    void SetUp() override { numerical_cards_install(); }
    void TearDown() override { numerical_cards_remove(); }
};

// The steps between consecutive lines, in microns.
std::vector<double> mesh_steps(const MeshLineRec* lines)
{
    // Positions are kept in centimetres, so 1e4 turns a difference into microns. A null list or a
    // single line has no steps and gives an empty vector.
    std::vector<double> steps;
    for (const MeshLineRec* line = lines; line && line->link; line = line->link)
        steps.push_back((line->link->position - line->position) * 1e4);
    return steps;
}

std::vector<double> repeated(int n, double h)
{
    return std::vector<double>(static_cast<size_t>(n), h);
}

std::vector<double> geometric(int n, double h, double r)
{
    // h is the function's own copy, so multiplying it in the loop header moves it on to the next
    // step: geometric(3, 1, 2) gives 1, 2, 4.
    std::vector<double> steps;
    for (int i = 0; i < n; i++, h *= r)
        steps.push_back(h);
    return steps;
}

std::vector<double> joined(std::vector<double> a, const std::vector<double>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct SpacingCase {
    const char* what;
    const char* lines;
    // The steps run from the start of the interval to its end, so a case with h.end lists its
    // small step last. For h.start=0.01, h.max=0.1 and ratio 10, the two geometric steps must sum
    // to 0.1: 0.01 (1 + r) = 0.1 gives r = 9 and steps 0.01 and 0.09. Nine steps of 0.1 then
    // complete the width of 1.
    std::vector<double> steps;  // microns
    // Loose (2e-6) where the expected steps come from a rounded ratio, tight where they are plain
    // decimals.
    double tolerance;
};

// GoogleTest finds this overload by argument type and names the case by its text instead of
// dumping the bytes of the struct.
void PrintTo(const SpacingCase& c, std::ostream* out)
{
    *out << c.what;
}

class MeshSpacingTest : public MeshCardTest, public ::testing::WithParamInterface<SpacingCase> {};

TEST_P(MeshSpacingTest, MakesTheLines)
{
    const SpacingCase& c = GetParam();
    NumericalDeck deck(c.lines);
    ASSERT_NE(deck.model, nullptr);
    int count = 0;
    MeshLineRec* lines = nullptr;
    // A failed setup ends the test here, with the reported messages in the output to tell why.
    ASSERT_EQ(meshSetup(deck.model->xMeshCards, 'x', &count, &lines), ERR_OK) << numerical_messages();
    std::vector<double> steps = mesh_steps(lines);
    // The sizes must agree before the loop, which indexes both vectors with the same i.
    ASSERT_EQ(steps.size(), c.steps.size());
    for (size_t i = 0; i < steps.size(); i++)
        EXPECT_NEAR(steps[i], c.steps[i], c.tolerance) << "step " << i;
    // n steps lie between n + 1 lines, so ten steps mean a count of 11.
    EXPECT_EQ(count, static_cast<int>(steps.size()) + 1);
    // Lines are numbered from 1 without gaps, also across card boundaries: the case "two
    // intervals" gives 1, 2, 3, 4.
    int number = 1;
    for (const MeshLineRec* line = lines; line; line = line->link)
        EXPECT_EQ(line->number, number++);
    cardListFree(lines);
}

// r of the two-sided case: 0.1 (1 + r + r^2 + r^3) + 0.3 = 1, r = 1.389194;
// of the max-limited case: 0.01 (r^13 - 1)/(r - 1) = 1 - 5 * 0.1, r = 1.204390.
const SpacingCase spacingCases[] = {
    { "equal steps after a first line", "+ x.mesh location=0\n+ x.mesh width=1 number=10\n", repeated(10, 0.1), 1e-12 },
    { "a first card with only a width starts at 0", "+ x.mesh width=1 number=4\n", repeated(4, 0.25), 1e-12 },
    { "a later card by location and line number", "+ x.mesh location=0 node=1\n+ x.mesh location=2 node=5\n",
      repeated(4, 0.5), 1e-12 },
    { "one-sided, an exact fit", "+ x.mesh location=0\n+ x.mesh width=1 h.start=0.1 ratio=1\n", repeated(10, 0.1),
      1e-12 },
    { "one-sided from the end, growing", "+ x.mesh location=0\n+ x.mesh width=1 h.end=0.1 ratio=1.5\n",
      // ln(1 + 0.5 * 10)/ln 1.5 = 4.42 steps; 0.1 (r^4 - 1)/(r - 1) = 1 gives
      // r = 1.660802, 0.1 (r^5 - 1)/(r - 1) = 1 gives r = 1.352395, which is
      // taken: |1.5 - 1.352395| < 4 |1.5 - 1.660802|.
      { 0.1 * std::pow(1.352395, 4), 0.1 * std::pow(1.352395, 3), 0.1 * std::pow(1.352395, 2), 0.1 * 1.352395, 0.1 },
      2e-6 },
    { "two-sided, four start steps and one end step",
      "+ x.mesh location=0\n+ x.mesh width=1 h.start=0.1 h.end=0.3\n",
      { 0.1, 0.1389194, 0.1929859, 0.2680948, 0.3 }, 2e-6 },
    { "two-sided, equal ends", "+ x.mesh location=0\n+ x.mesh width=1 h.start=0.5 h.end=0.5\n", { 0.5, 0.5 }, 1e-12 },
    { "two-sided, total 3", "+ x.mesh location=0\n+ x.mesh width=1 h.start=0.35 h.end=0.3\n", { 0.35, 0.35, 0.3 },
      1e-12 },
    { "max-limited, 13 geometric steps and 5 of h.max",
      "+ x.mesh location=0\n+ x.mesh width=1 h.start=0.01 h.max=0.1 ratio=1.2\n",
      joined(geometric(13, 0.01, 1.2043902437), repeated(5, 0.1)), 2e-6 },
    { "max-limited, ratio 10 gives two geometric steps", "+ x.mesh location=0\n+ x.mesh width=1 h.start=0.01 h.max=0.1 ratio=10\n",
      joined({ 0.01, 0.09 }, repeated(9, 0.1)), 1e-9 },
    { "max-limited from the end", "+ x.mesh location=0\n+ x.mesh width=1 h.end=0.01 h.max=0.1 ratio=10\n",
      joined(repeated(9, 0.1), { 0.09, 0.01 }), 1e-9 },
    { "a ratio out of range is reset to 1", "+ x.mesh location=0\n+ x.mesh width=1 h.start=0.1 ratio=20\n",
      repeated(10, 0.1), 1e-12 },
    { "two intervals", "+ x.mesh location=0\n+ x.mesh width=1 number=2\n+ x.mesh width=2 number=1\n",
      { 0.5, 0.5, 2.0 }, 1e-12 },
};

INSTANTIATE_TEST_SUITE_P(Spacings, MeshSpacingTest, ::testing::ValuesIn(spacingCases));

// The messages of the checks and the setup, exactly as reported.
struct MeshFailureCase {
    const char* what;
    const char* lines;
    // The whole text in the order it was reported, so an additional, missing or reordered message
    // fails the case. Notes are part of it because the fixture sets "printinfo".
    const char* messages;
};

void PrintTo(const MeshFailureCase& c, std::ostream* out)
{
    *out << c.what;
}

class MeshFailureTest : public MeshCardTest, public ::testing::WithParamInterface<MeshFailureCase> {};

TEST_P(MeshFailureTest, FailsWithItsMessages)
{
    const MeshFailureCase& c = GetParam();
    NumericalDeck deck(c.lines);
    ASSERT_NE(deck.model, nullptr);
    // Drops anything reported while the deck was read, so that the comparison below sees the
    // setup's messages alone.
    numerical_messages();
    // Starts from a value other than 0, so the check for 0 below shows that a failing setup really
    // writes the count.
    int count = 7;
    MeshLineRec* lines = nullptr;
    EXPECT_EQ(meshSetup(deck.model->xMeshCards, 'x', &count, &lines), ERR_BAD_CARD);
    // A failed setup hands out no list, hence there is nothing to free in this test.
    EXPECT_EQ(lines, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(numerical_messages(), c.messages);
}

// A card's width is measured from where the preceding card ended: location=0.5 after location=1 is
// a width of -0.5. Where no spacing is found, two messages appear: the warning of the spacing
// method, then the error that names the card. With h.start=2 on a width of 1, for example, the
// first step alone is already longer than the interval.
const MeshFailureCase failureCases[] = {
    { "no cards", "+ y.mesh location=0\n", "Fatal error: x.mesh card list is empty\n" },
    { "one-sided, a spacing larger than the interval", "+ x.mesh location=0\n+ x.mesh width=1 h.start=2\n",
      "Warning: one-sided spacing can't find an acceptable solution\n\n"
      "Fatal error: x.mesh card 2 can't be spaced automatically\n" },
    { "two-sided, no pair joins", "+ x.mesh location=0\n+ x.mesh width=1 h.start=0.4 h.end=0.5\n",
      "Warning: two-sided spacing can't find an acceptable solution\n\n"
      "Fatal error: x.mesh card 2 can't be spaced automatically\n" },
    { "max-limited, no ratio at least 1", "+ x.mesh location=0\n+ x.mesh width=1 h.start=0.3 h.max=0.3\n",
      "Warning: max-limited spacing can't find an acceptable solution\n\n"
      "Fatal error: x.mesh card 2 can't be spaced automatically\n" },
    { "line numbers that decrease over an interval",
      "+ x.mesh location=0 node=1\n+ x.mesh location=1 node=5\n+ x.mesh location=2 node=3\n",
      "Fatal error: x.mesh card 3 results in out-of-order node numbers ( 5 > 3 )\n" },
    { "line numbers that decrease on a zero-width card", "+ x.mesh location=0 node=5\n+ x.mesh location=0 node=2\n",
      "Note: x.mesh card 2 has negligible width - ignored\n"
      "Fatal error: x.mesh card 2 has out-of-order node numbers ( 5 > 2 )\n" },
    // Its interval ends where it starts, so the width note follows.
    { "a card without distances", "+ x.mesh location=0\n+ x.mesh number=3\n",
      "Fatal error: x.mesh card 2 has no distances\nNote: x.mesh card 2 has negligible width - ignored\n" },
    { "a negative width", "+ x.mesh location=1\n+ x.mesh location=0.5 number=3\n",
      "Fatal error: x.mesh card 2 uses negative width\n" },
    { "a spacing that is not positive", "+ x.mesh location=0\n+ x.mesh width=1 h.start=0\n",
      "Fatal error: x.mesh card 2 wants to use a non-positive spacing\n" },
    { "h.max with both end spacings", "+ x.mesh location=0\n+ x.mesh width=1 h.start=0.1 h.end=0.1 h.max=0.2\n",
      "Fatal error: x.mesh card 2 needs to use one of h.start or h.end with h.max\n" },
    { "h.max alone", "+ x.mesh location=0\n+ x.mesh width=1 h.max=0.2\n",
      "Fatal error: x.mesh card 2 needs to use one of h.start or h.end with h.max\n" },
    { "h.max below h.start", "+ x.mesh location=0\n+ x.mesh width=1 h.start=0.3 h.max=0.2\n",
      "Fatal error: x.mesh card 2 wants h.start > h.max\n" },
    { "h.max below h.end", "+ x.mesh location=0\n+ x.mesh width=1 h.end=0.3 h.max=0.2\n",
      "Fatal error: x.mesh card 2 wants h.end > h.max\n" },
    { "a card without distances ends the check, later cards unread",
      "+ x.mesh number=2\n+ x.mesh width=-1\n", "Fatal error: x.mesh card 1 has no distances\n" },
};

INSTANTIATE_TEST_SUITE_P(Failures, MeshFailureTest, ::testing::ValuesIn(failureCases));

// The harmless notes: both number and ratio (number ignored), both
// location and width (location ignored), an out-of-range ratio.
TEST_F(MeshCardTest, NotesOfTheCheck)
{
    // Card 2 runs from 0 to 1, since its width wins over location=5, and h.start=0.1 with ratio 1
    // makes 10 steps instead of the 4 of its number. Card 3 runs from 1 to 2 and makes 10 more
    // once its ratio is reset, which explains the 20 steps below.
    NumericalDeck deck("+ y.mesh location=0\n+ y.mesh location=5 width=1 number=4 ratio=1 h.start=0.1\n"
                       "+ y.mesh width=1 h.start=0.1 ratio=20\n");
    ASSERT_NE(deck.model, nullptr);
    numerical_messages();
    int count = 0;
    MeshLineRec* lines = nullptr;
    ASSERT_EQ(meshSetup(deck.model->yMeshCards, 'y', &count, &lines), ERR_OK);
    EXPECT_EQ(numerical_messages(), "Note: y.mesh card 2 uses both number and ratio - number ignored\n"
                                    "Note: y.mesh card 2 uses both location and width - location ignored\n"
                                    "Note: y.mesh card 3 has ratio out of range - reset to 1.0\n");
    std::vector<double> steps = mesh_steps(lines);
    ASSERT_EQ(steps.size(), 20u);
    for (double step : steps)
        EXPECT_NEAR(step, 0.1, 1e-12);
    // The check writes its results back into the card records: the reset ratio, and the start and
    // end in microns that the deck did not give directly.
    const MeshCardRec* third = deck.model->yMeshCards->link->link;
    EXPECT_DOUBLE_EQ(third->ratio, 1.0);
    EXPECT_DOUBLE_EQ(third->start, 1.0);
    EXPECT_DOUBLE_EQ(third->end, 2.0);
    cardListFree(lines);
}

// A setup run twice on the same cards gives the same lines (the checks
// only complete what was not given).
TEST_F(MeshCardTest, ASecondSetupGivesTheSameLines)
{
    NumericalDeck deck("+ x.mesh location=0\n+ x.mesh width=1 h.start=0.01 h.max=0.1 ratio=1.2\n");
    ASSERT_NE(deck.model, nullptr);
    int count = 0;
    MeshLineRec* first = nullptr;
    MeshLineRec* second = nullptr;
    ASSERT_EQ(meshSetup(deck.model->xMeshCards, 'x', &count, &first), ERR_OK);
    ASSERT_EQ(meshSetup(deck.model->xMeshCards, 'x', &count, &second), ERR_OK);
    // Compared exactly, without a tolerance: the second setup has to repeat the same arithmetic
    // although the first one has already completed the cards.
    EXPECT_EQ(mesh_steps(first), mesh_steps(second));
    // 13 geometric steps and 5 of h.max.
    EXPECT_EQ(mesh_steps(first).size(), 18u);
    // Each setup makes a list of its own, so both are freed.
    cardListFree(first);
    cardListFree(second);
}

// 10^4 random one-interval cards: each setup ends, either with increasing
// lines whose last one is the interval end, or with the card error.
TEST_F(MeshCardTest, RandomCardsAllEnd)
{
    // The fixed seed gives the same engine output on every run, so the trial number in a failure
    // message can be reproduced.
    std::mt19937 random(80);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int made = 0;
    for (int trial = 0; trial < 10000; trial++) {
        NumericalModel* model = numerical_model_new();
        void* card = nullptr;
        // The new card is returned through the pointer, and the meshSetParam calls that follow
        // fill that card until the next one is made.
        xMeshNewCard(&card, &model->header);
        ParamValue value {};
        value.rValue = 0.0;
        meshSetParam(1, &value, card);  // location 0
        xMeshNewCard(&card, &model->header);
        double width = 0.1 + 10.0 * unit(random);
        value.rValue = width;
        meshSetParam(2, &value, card);
        // Any of h.start, h.end, h.max (ids 5 to 7) from width/100 to 2 width,
        // and sometimes a ratio from 0.5 to 12 (id 4).
        for (int id = 4; id <= 7; id++) {
            // Each parameter is left out half of the time, so combinations the check rejects, such
            // as h.max alone, turn up along with valid ones.
            if (unit(random) < 0.5)
                continue;
            value.rValue = id == 4 ? 0.5 + 11.5 * unit(random) : width * std::pow(10.0, -2.0 + 2.3 * unit(random));
            meshSetParam(id, &value, card);
        }
        int count = 0;
        MeshLineRec* lines = nullptr;
        ErrorCode code = meshSetup(model->xMeshCards, 'x', &count, &lines);
        // Random input may be rejected, but only as a bad card; any other code is a failure.
        EXPECT_TRUE(code == ERR_OK || code == ERR_BAD_CARD);
        if (code == ERR_OK) {
            made++;
            const MeshLineRec* last = lines;
            // Reads lines->link at once, so it relies on ERR_OK meaning at least one line.
            for (const MeshLineRec* line = lines; line->link; line = line->link) {
                // Strict, so two lines at the same position fail too. The assertion ends the test
                // at the first bad trial instead of repeating the failure through thousands of
                // them.
                ASSERT_GT(line->link->position, line->position) << "trial " << trial;
                last = line->link;
            }
            EXPECT_NEAR(last->position * 1e4, width, 1e-12);
        }
        // After ERR_BAD_CARD the list is still null, so the same call serves both outcomes.
        cardListFree(lines);
        // The cards go first, because their list heads are in the model record released next.
        numericalModelCardsFree(model);
        mem_release(model);
    }
    // Empties the messages that the rejected trials left in the recording front end.
    numerical_messages();
    // Guards against an empty success: if nearly every setup failed, the position checks above
    // would hardly run.
    EXPECT_GT(made, 1000);
}

TEST_F(MeshCardTest, NearestLineAndArrayOfPositions)
{
    NumericalDeck deck("+ x.mesh location=0\n+ x.mesh width=1 number=2\n+ x.mesh width=2 number=1\n");
    ASSERT_NE(deck.model, nullptr);
    int count = 0;
    MeshLineRec* lines = nullptr;
    ASSERT_EQ(meshSetup(deck.model->xMeshCards, 'x', &count, &lines), ERR_OK);
    // Lines 1, 2, 3, 4 at 0, 0.5, 1 and 3 microns.
    struct Case {
        double micron;
        int line;
    };
    for (const Case& c : { Case { -1.0, 1 }, Case { 0.25, 1 }, Case { 0.2500001, 2 }, Case { 0.5, 2 },
                           Case { 2.0, 3 }, Case { 2.1, 4 }, Case { 3.0, 4 }, Case { 9.0, 4 } })
        EXPECT_EQ(nearestMeshIndex(lines, c.micron * 1e-4), c.line) << c.micron;
    // Line numbers start at 1, so -1 can't be mistaken for a line.
    EXPECT_EQ(nearestMeshIndex(nullptr, 0.0), -1);

    double* positions = meshListToArray(0, lines);  // counts the list
    ASSERT_NE(positions, nullptr);
    // The array is indexed by line number, so entry 0 belongs to no line and four lines need five
    // entries. Positions stay in centimetres.
    EXPECT_EQ(positions[0], 0.0);
    EXPECT_DOUBLE_EQ(positions[2], 0.5e-4);
    EXPECT_DOUBLE_EQ(positions[4], 3e-4);
    mem_release(positions);
    EXPECT_EQ(meshListToArray(0, nullptr), nullptr);
    cardListFree(lines);
}

// The sums and roots the spacings rest on.
TEST(MeshSpacing, GeometricSumAndQuadratic)
{
    // The sum 1 + r + r^2 + ... of n terms: 1 + 2 + 4 = 7.
    EXPECT_DOUBLE_EQ(geometricSum(2.0, 3.0), 7.0);
    // Near r = 1 the quotient (r^n - 1)/(r - 1) loses digits, and the expected value is the series
    // n (1 + (r - 1)(n - 1)/2). Its next term, 4e-10 here, is far above the tolerance of
    // EXPECT_DOUBLE_EQ, so this exact form is pinned.
    EXPECT_DOUBLE_EQ(geometricSum(1.00001, 4.0), 4.0 * (1.0 + 0.00001 * 3.0 / 2.0));
    EXPECT_EQ(geometricSum(0.0, 5.0), 1.0);
    // A negative ratio gives 0, not the alternating sum 1 - 1 + 1 - 1 + 1 = 1.
    EXPECT_EQ(geometricSum(-1.0, 5.0), 0.0);
    EXPECT_EQ(geometricSum(2.0, 0.0), 0.0);
    // At r = 1 the logarithmic formula would divide by ln 1 = 0; the count is then width over
    // step, 1/0.1.
    EXPECT_DOUBLE_EQ(intervalCountForRatio(1.0, 0.1, 1.0), 10.0);
    // 0.1 (2^n - 1) = 1.5: n = 4.
    EXPECT_DOUBLE_EQ(intervalCountForRatio(1.5, 0.1, 2.0), 4.0);
    double first = 0.0;
    double second = 0.0;
    // x^2 - 3x + 2 = (x - 1)(x - 2): the stable form gives 2 first.
    ASSERT_EQ(solveQuadratic(1.0, -3.0, 2.0, &first, &second), 2);
    EXPECT_DOUBLE_EQ(first, 2.0);
    EXPECT_DOUBLE_EQ(second, 1.0);
    ASSERT_EQ(solveQuadratic(1.0, 0.0, -4.0, &first, &second), 2);
    EXPECT_DOUBLE_EQ(first, 2.0);
    EXPECT_DOUBLE_EQ(second, -2.0);
    // Discriminants of -16 and -3 leave no real root. A zero leading coefficient also counts as no
    // roots, although x + 1 = 0 has one.
    EXPECT_EQ(solveQuadratic(1.0, 0.0, 4.0, &first, &second), 0);
    EXPECT_EQ(solveQuadratic(1.0, 1.0, 1.0, &first, &second), 0);
    EXPECT_EQ(solveQuadratic(0.0, 1.0, 1.0, &first, &second), 0);
    // 0.1 (1 + r + r^2) = 0.7: r = 2.
    EXPECT_NEAR(solveRatioForCount(1.0, 3, 0.7, 0.1), 2.0, 1e-6);
    // 0 means no ratio: a first step of 0.1 already exceeds 0.05, and on the next line a single
    // step of 0.1 can't reach 0.7 whatever the ratio.
    EXPECT_EQ(solveRatioForCount(1.0, 3, 0.05, 0.1), 0.0);
    EXPECT_EQ(solveRatioForCount(1.0, 1, 0.7, 0.1), 0.0);
}

} // namespace
