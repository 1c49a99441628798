// The merged stamps of the MOSFET kinds: the plan made from an instance's
// nodes must add every one of the 22 stamps off the ground rows and
// columns exactly once, to the element of its row and column, and none to
// the trash element. Stamp k carries 2^k, so that every sum is exact and
// shows which stamps reached an element.
#include "devices/mos/common/mos_matrix.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace {

// Drain, gate, source, bulk, D', S'.
struct PlanCase {
    const char* name;
    int d, g, s, b, dp, sp;
    int targets; // distinct elements off the ground rows and columns
    int layout; // the straight-line write the plan takes
};

// The (row, column) of each stamp, in table order.
std::pair<int, int> stampPlace(const PlanCase& c, int k)
{
    const std::pair<int, int> places[MOS_ELEMENT_COUNT] = {
        { c.d, c.d }, { c.g, c.g }, { c.s, c.s }, { c.b, c.b }, { c.dp, c.dp }, { c.sp, c.sp }, { c.d, c.dp },
        { c.g, c.b }, { c.g, c.dp }, { c.g, c.sp }, { c.s, c.sp }, { c.b, c.dp }, { c.b, c.sp }, { c.dp, c.sp },
        { c.dp, c.d }, { c.b, c.g }, { c.dp, c.g }, { c.sp, c.g }, { c.sp, c.s }, { c.dp, c.b }, { c.sp, c.b },
        { c.sp, c.dp } };
    return places[k];
}

class MosStampPlanTest : public ::testing::TestWithParam<PlanCase> { };

TEST_P(MosStampPlanTest, EveryStampReachesItsElementOnce)
{
    const PlanCase c = GetParam();
    ErrorCode error = ERR_OK;
    SparseMatrix* matrix = sparse_create(0, false, &error);
    ASSERT_NE(matrix, nullptr);
    MosInstanceHead head {};
    head.header.terminalNodes[MOS_DRAIN_TERMINAL] = c.d;
    head.header.terminalNodes[MOS_GATE_TERMINAL] = c.g;
    head.header.terminalNodes[MOS_SOURCE_TERMINAL] = c.s;
    head.header.terminalNodes[MOS_BULK_TERMINAL] = c.b;
    head.drainPrimeNode = c.dp;
    head.sourcePrimeNode = c.sp;
    MosElements elements {};
    MosStampPlan plan {};
    ASSERT_EQ(MOSgetElements(matrix, head, &elements, &plan), ERR_OK);
    EXPECT_EQ(plan.targetCount, c.targets);
    EXPECT_EQ(plan.layout, c.layout);

    double value[MOS_ELEMENT_COUNT];
    std::map<std::pair<int, int>, double> expected;
    for (int k = 0; k < MOS_ELEMENT_COUNT; k++) {
        value[k] = static_cast<double>(1u << k);
        const auto place = stampPlace(c, k);
        if (place.first != 0 && place.second != 0)
            expected[place] += value[k];
    }
    MOSstampPlanned(plan, value);
    MOSstampPlanned(plan, value); // a second load adds the same again
    for (const auto& [place, sum] : expected)
        EXPECT_EQ(sparse_element_at(matrix, place.first, place.second)->Re, 2.0 * sum)
            << "element (" << place.first << ", " << place.second << ")";
    EXPECT_EQ(sparse_element_at(matrix, 0, 0)->Re, 0.0);
    sparse_destroy(matrix);
}

// d g s b d' s': all apart (internal drain and source nodes); the bulk on
// the source; source and bulk on ground without series resistances (the
// ring's n-channel device); source and bulk on the supply (its p-channel
// device); everything on one node; the gate on the drain (a diode: the
// two special layouts need D and G apart); the bulk on ground below a
// source off ground (the tied layout needs it on the source); the gate on
// ground with a grounded source (the grounded layout needs the gate).
INSTANTIATE_TEST_SUITE_P(Layouts, MosStampPlanTest,
    ::testing::Values(PlanCase { "apart", 1, 2, 3, 4, 5, 6, 22, MOS_LAYOUT_GENERAL },
        PlanCase { "bulk_on_source", 1, 2, 3, 3, 4, 5, 19, MOS_LAYOUT_GENERAL },
        PlanCase { "grounded_source", 1, 2, 0, 0, 1, 0, 4, MOS_LAYOUT_GROUNDED },
        PlanCase { "supply_source", 1, 2, 3, 3, 1, 3, 9, MOS_LAYOUT_TIED },
        PlanCase { "one_node", 1, 1, 1, 1, 1, 1, 1, MOS_LAYOUT_GENERAL },
        PlanCase { "diode_on_supply", 1, 1, 3, 3, 1, 3, 4, MOS_LAYOUT_GENERAL },
        PlanCase { "diode_on_ground", 1, 1, 0, 0, 1, 0, 1, MOS_LAYOUT_GENERAL },
        PlanCase { "bulk_on_ground", 1, 2, 3, 0, 1, 3, 9, MOS_LAYOUT_GENERAL },
        PlanCase { "gate_on_ground", 1, 0, 0, 0, 1, 0, 1, MOS_LAYOUT_GENERAL }),
    [](const ::testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

// The ring's n-channel device worked by hand: (d, d) takes DD, D'D', DD'
// and D'D (stamps 0, 4, 6, 14), (g, g) GG (1), (g, d) GD' (8), (d, g) D'G
// (16); everything else is on ground.
TEST(MosStampPlan, GroundedSourceSumsByHand)
{
    ErrorCode error = ERR_OK;
    SparseMatrix* matrix = sparse_create(0, false, &error);
    ASSERT_NE(matrix, nullptr);
    MosInstanceHead head {};
    head.header.terminalNodes[MOS_DRAIN_TERMINAL] = 1;
    head.header.terminalNodes[MOS_GATE_TERMINAL] = 2;
    head.drainPrimeNode = 1;
    MosElements elements {};
    MosStampPlan plan {};
    ASSERT_EQ(MOSgetElements(matrix, head, &elements, &plan), ERR_OK);
    double value[MOS_ELEMENT_COUNT];
    for (int k = 0; k < MOS_ELEMENT_COUNT; k++)
        value[k] = static_cast<double>(1u << k);
    MOSstampPlanned(plan, value);
    EXPECT_EQ(sparse_element_at(matrix, 1, 1)->Re, 1.0 + 16.0 + 64.0 + 16384.0);
    EXPECT_EQ(sparse_element_at(matrix, 2, 2)->Re, 2.0);
    EXPECT_EQ(sparse_element_at(matrix, 2, 1)->Re, 256.0);
    EXPECT_EQ(sparse_element_at(matrix, 1, 2)->Re, 65536.0);
    sparse_destroy(matrix);
}

} // namespace
