// Mesh setup of the two-dimensional device on small grids whose counts are
// worked out by hand, and the electrode check's messages.
#include "grelt/twod/twod_mesh.h"

#include "twod_fixture.h"

#include "grelt/input/doping_profile.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/input/structure_cards.h"
#include "grelt/support/material.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_geometry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using twod_test::Box;
using twod_test::MeshFixture;

struct SettingsGuard {
    ~SettingsGuard() { numericalSettingsReset(); }
};

// --- electrode check -------------------------------------------------------

struct ElectrodeRow {
    const char* what;
    std::vector<int> numbers;
    const char* message;
};

TEST(TwoElectrodeCheck, NumberingFaultsPrintTheirMessageAndFailTheDeck)
{
    const ElectrodeRow rows[] = {
        {"first missing", {2, 3}, "Error: electrode(s) 1 to 1 missing\n"},
        {"middle missing", {1, 3}, "Error: electrode(s) 2 to 2 missing\n"},
        {"too few", {1, 2}, "Error: 2 electrodes are not equal to 3 required\n"},
        {"one only", {1}, "Error: 1 electrode is not equal to 3 required\n"},
        {"out of range", {1, 2, 3, 5}, "Error: electrode 5 out of range\n"},
        {"unnumbered too many", {-1, -1, -1, -1}, "Error: electrode 4 out of range\n"},
    };
    for (const ElectrodeRow& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<ElectrodeBoxRec> boxes(row.numbers.size());
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            boxes[i] = ElectrodeBoxRec{};
            boxes[i].link = i + 1 < boxes.size() ? &boxes[i + 1] : nullptr;
            boxes[i].id = row.numbers[i];
        }
        ElectrodeBoxRec* list = boxes.data();
        testing::internal::CaptureStderr();
        const ErrorCode error = TWOelectrodeCheck(&list, 3);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), row.message);
        EXPECT_EQ(error, ERR_BAD_CARD);
    }
}

TEST(TwoElectrodeCheck, UnnumberedTakeTheLowestNumbersInInputOrder)
{
    // Input order A (none), B (3), C (none), D (1). The first sort puts the
    // unnumbered first in input order (A, C, D, B); they take 1 and 2, so
    // electrode 1 has two boxes (A, then D) and C is electrode 2.
    ElectrodeBoxRec boxes[4] = {};
    const int numbers[4] = {-1, 3, -1, 1};
    for (int i = 0; i < 4; ++i) {
        boxes[i].link = i < 3 ? &boxes[i + 1] : nullptr;
        boxes[i].id = numbers[i];
    }
    ElectrodeBoxRec* list = boxes;
    EXPECT_EQ(TWOelectrodeCheck(&list, 3), ERR_OK);
    std::vector<const ElectrodeBoxRec*> order;
    for (const ElectrodeBoxRec* box = list; box; box = box->link)
        order.push_back(box);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(boxes[0].id, 1);
    EXPECT_EQ(boxes[2].id, 2);
    EXPECT_EQ(order[0], &boxes[0]);
    EXPECT_EQ(order[1], &boxes[3]);
    EXPECT_EQ(order[2], &boxes[2]);
    EXPECT_EQ(order[3], &boxes[1]);
}

TEST(TwoElectrodeCheck, MergeSortIsStableOnLongLists)
{
    std::vector<ElectrodeBoxRec> boxes(37);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        boxes[i] = ElectrodeBoxRec{};
        boxes[i].link = i + 1 < boxes.size() ? &boxes[i + 1] : nullptr;
        boxes[i].id = int((i * 7) % 4);
        boxes[i].ixLow = int(i);
    }
    ElectrodeBoxRec* list = TWOlistSort(boxes.data(), TWOelectrodeOrder, int(boxes.size()));
    int count = 0;
    for (const ElectrodeBoxRec* box = list; box->link; box = box->link, ++count) {
        const ElectrodeBoxRec* next = box->link;
        EXPECT_TRUE(box->id < next->id || (box->id == next->id && box->ixLow < next->ixLow));
    }
    EXPECT_EQ(count + 1, 37);
}

// --- structure ---------------------------------------------------------------

// A MOS-like stack on 4 x lines 1 um apart: `oxideRows` element rows of
// oxide on top of one row of silicon, a gate on the top line, a substrate
// contact on the bottom line. Counts by hand:
//   nodes 4 * ny, edges 3 * ny horizontal + 4 * (ny - 1) vertical,
//   elements 3 * (ny - 1);
//   non-contact nodes 4 * (ny - 2): those on the silicon's top line belong
//   to silicon (3 equations, or 2 with one carrier), the others to oxide
//   (potential only).
struct StackRow {
    int oxideRows;
    int oneCarrier;
    int poissonSize, fullSize;
};

TEST(TwoMeshSetup, OxideOnSiliconCountsKindsAndEquations)
{
    const StackRow rows[] = {
        {1, 0, 5, 13},   // 4 silicon nodes x 3
        {1, 301, 5, 9},  // 4 silicon nodes x 2
        {2, 0, 9, 17},   // 4 oxide nodes x 1 + 4 silicon nodes x 3
        {2, 302, 9, 13},
    };
    for (const StackRow& row : rows) {
        SCOPED_TRACE(row.oxideRows * 1000 + row.oneCarrier);
        SettingsGuard guard;
        numericalSettings.oneCarrier = row.oneCarrier;
        const int ny = row.oxideRows + 2;
        std::vector<double> y;
        for (int i = 0; i < ny; ++i)
            y.push_back(1e-5 * i);
        MeshFixture mesh;
        ASSERT_EQ(mesh.build({0, 1e-4, 2e-4, 3e-4}, y, {{1, 1, 4, ny - 1, 1}, {1, ny - 1, 4, ny, 2}},
                             {{1, 1, 4, 1, 1}, {1, ny, 4, ny, 2}}, 2),
                  ERR_OK);
        TwoDimDevice* d = mesh.device;
        EXPECT_EQ(d->nodeCount, 4 * ny);
        EXPECT_EQ(d->edgeCount, 3 * ny + 4 * (ny - 1));
        EXPECT_EQ(d->elementCount, 3 * (ny - 1));
        EXPECT_EQ(d->poissonSize, row.poissonSize);
        EXPECT_EQ(d->fullSize, row.fullSize);

        int interface = 0, contact = 0, insulator = 0, semiconductor = 0;
        std::set<const TwoDimEdge*> seen;
        for (int i = 1; i <= d->elementCount; ++i)
            for (const TwoDimEdge* edge : d->elements[i]->side)
                if (seen.insert(edge).second) {
                    interface += edge->kind == TWO_KIND_INTERFACE;
                    contact += edge->kind == TWO_KIND_CONTACT;
                    insulator += edge->kind == TWO_KIND_INSULATOR;
                    semiconductor += edge->kind == TWO_KIND_SEMICONDUCTOR;
                }
        EXPECT_EQ(interface, 3);  // the silicon's top line
        EXPECT_EQ(contact, 6);    // top and bottom lines
        EXPECT_EQ(semiconductor, 4);
        EXPECT_EQ(insulator, 4 * row.oxideRows + 3 * (row.oxideRows - 1));

        for (int x = 1; x <= 4; ++x) {
            const TwoDimNode* top = mesh.node(x, ny - 1);  // silicon side of the interface
            ASSERT_NE(top, nullptr);
            EXPECT_EQ(top->kind, TWO_KIND_SEMICONDUCTOR);
            EXPECT_NE(top->eqnN, 0);
            EXPECT_EQ(top->eqnN == top->eqnP, row.oneCarrier != 0);
            if (row.oxideRows == 2) {
                const TwoDimNode* inside = mesh.node(x, 2);
                EXPECT_EQ(inside->kind, TWO_KIND_INSULATOR);
                EXPECT_NE(inside->eqnPsi, 0);
                EXPECT_EQ(inside->eqnN, 0);
                EXPECT_EQ(inside->eqnP, 0);
            }
            EXPECT_EQ(mesh.node(x, 1)->eqnPsi, 0);
            EXPECT_EQ(mesh.node(x, 1)->kind, TWO_KIND_CONTACT);
        }
        ASSERT_NE(d->contacts, nullptr);
        EXPECT_EQ(d->contacts->number, 1);
        EXPECT_EQ(d->contacts->nodeCount, 4);
        EXPECT_EQ(d->contacts->next, d->lastContact);
        EXPECT_EQ(d->lastContact->number, 2);
        EXPECT_DOUBLE_EQ(d->lastContact->workFunction, 4.2);

        // Equation numbers are 1..n without gaps or repeats.
        std::set<int> full, poisson;
        for (int i = 1; i <= d->elementCount; ++i)
            for (const TwoDimNode* n : d->elements[i]->corner)
                for (int eqn : {n->eqnPsi, n->eqnN, n->eqnP})
                    if (eqn)
                        full.insert(eqn);
        EXPECT_EQ(int(full.size()), row.fullSize - 1);
        EXPECT_EQ(*full.rbegin(), row.fullSize - 1);

        // Five slots per node, two per edge, each owned once.
        int counter = 0;
        TWOstateOffsets(&counter, d);
        EXPECT_EQ(counter, 5 * d->nodeCount + 2 * d->edgeCount);
    }
}

TEST(TwoMeshSetup, ElementsAreListedRowByRowAndLinkedToTheirCornersAndNeighbours)
{
    MeshFixture mesh;
    ASSERT_EQ(mesh.build({0, 1e-4, 3e-4, 6e-4}, {0, 1e-4, 2e-4}, {{1, 1, 4, 3, 2}}, {{1, 1, 1, 3, 1}, {4, 1, 4, 3, 2}},
                         2),
              ERR_OK);
    const TwoDimDevice* d = mesh.device;
    ASSERT_EQ(d->elementCount, 6);
    // x runs fastest: element 4 starts the second row.
    EXPECT_EQ(d->elements[4]->corner[TWO_CORNER_TL]->ix, 1);
    EXPECT_EQ(d->elements[4]->corner[TWO_CORNER_TL]->iy, 2);
    EXPECT_EQ(d->elements[3]->corner[TWO_CORNER_BR]->ix, 4);
    for (int i = 1; i <= 6; ++i) {
        const TwoDimElement* e = d->elements[i];
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(e->corner[c]->around[twoAroundOfCorner(c)], e);
        for (int s = 0; s < 4; ++s) {
            if (e->adjacent[s]) {
                EXPECT_EQ(e->adjacent[s]->adjacent[twoOppositeSide(s)], e);
                EXPECT_EQ(e->adjacent[s]->side[twoOppositeSide(s)], e->side[s]);
            }
        }
    }
    // Widths 1, 2, 3 um: the vertical edge between the first two elements
    // takes 1/3 of its face from the left one; a border edge all of it.
    const TwoDimElement* first = d->elements[1];
    EXPECT_DOUBLE_EQ(first->dx, 1e-4);
    EXPECT_DOUBLE_EQ(first->dxByDy, 1.0);
    EXPECT_DOUBLE_EQ(d->elements[2]->dyByDx, 0.5);
    EXPECT_NEAR(first->side[TWO_SIDE_RIGHT]->shareFirst, 1.0 / 3.0, 1e-15);
    EXPECT_NEAR(first->side[TWO_SIDE_RIGHT]->shareSecond, 2.0 / 3.0, 1e-15);
    EXPECT_DOUBLE_EQ(first->side[TWO_SIDE_LEFT]->shareFirst, 0.0);
    EXPECT_DOUBLE_EQ(first->side[TWO_SIDE_LEFT]->shareSecond, 1.0);
    EXPECT_DOUBLE_EQ(first->side[TWO_SIDE_BOTTOM]->shareFirst, 0.5);  // equal heights
    EXPECT_DOUBLE_EQ(d->elements[3]->side[TWO_SIDE_RIGHT]->shareFirst, 1.0);
}

TEST(TwoMeshSetup, BuriedElectrodeNodesAreDroppedAndSharedNodesCountedOnce)
{
    // Electrode 1 covers the two left columns of a 4 x 3 silicon grid: the
    // first column has only contacts and the border around it and goes.
    MeshFixture mesh;
    ASSERT_EQ(mesh.build({0, 1e-4, 2e-4, 3e-4}, {0, 1e-4, 2e-4}, {{1, 1, 4, 3, 2}},
                         {{1, 1, 2, 3, 1}, {2, 2, 2, 3, 1}, {4, 1, 4, 3, 2}}, 2),
              ERR_OK);
    const TwoDimDevice* d = mesh.device;
    EXPECT_EQ(d->nodeCount, 9);
    EXPECT_EQ(d->elementCount, 4);
    EXPECT_EQ(d->edgeCount, 2 * 3 + 3 * 2);
    EXPECT_EQ(mesh.node(1, 2), nullptr);
    ASSERT_NE(d->contacts, nullptr);
    EXPECT_EQ(d->contacts->nodeCount, 3);  // (2,2), (2,3) in both boxes once
    for (int i = 0; i < d->contacts->nodeCount; ++i) {
        EXPECT_EQ(d->contacts->nodes[i]->ix, 2);
        EXPECT_EQ(d->contacts->nodes[i]->eqnPoisson, 0);  // tag cleared
    }
    EXPECT_EQ(d->poissonSize, 4);  // only the nodes (3, y) are not contacts
    EXPECT_EQ(d->fullSize, 10);
}

TEST(TwoMeshSetup, DeckFaultsPrintAndFail)
{
    {
        MeshFixture mesh;
        testing::internal::CaptureStderr();
        EXPECT_EQ(mesh.build({0, 1e-4, 2e-4}, {0, 1e-4}, {}, {{1, 1, 1, 2, 1}, {3, 1, 3, 2, 2}}, 2), ERR_BAD_CARD);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: domains not defined for device\n");
    }
    {
        MeshFixture mesh;
        testing::internal::CaptureStderr();
        EXPECT_EQ(mesh.build({0, 1e-4, 2e-4, 3e-4}, {0, 1e-4}, {{1, 1, 4, 2, 2}}, {{1, 1, 2, 1, 1}, {2, 1, 4, 1, 2}},
                             2),
                  ERR_BAD_CARD);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: electrodes 1 and 2 overlap at (2,1)\n");
    }
}

}  // namespace

namespace {

using twod_test::Box;
using twod_test::MeshFixture;

// Donors 1e16 everywhere, acceptors 3e16 only in domain 2 (the right half
// of a 5 x 2 silicon bar): nodes owned by a domain-2 element are p-type
// (net -2e16, total 4e16), the others n-type 1e16. The node on the domain
// boundary belongs to the left element, which claims it first.
TEST(TwoNodeDoping, ProfilesAddOnTheNodesOfTheirDomains)
{
    MeshFixture mesh;
    ASSERT_EQ(mesh.build({0, 1e-4, 2e-4, 3e-4, 4e-4}, {0, 1e-4}, {{1, 1, 3, 2, 2}, {3, 1, 5, 2, 2}},
                         {{1, 1, 1, 2, 1}, {5, 1, 5, 2, 2}}, 2),
              ERR_OK);
    int domainTwo[1] = {2};
    DopingProfile donors{};
    donors.kind = PROFILE_UNIFORM;
    donors.conc = 1e16;
    donors.xLow = donors.yLow = -1.0;
    donors.xHigh = donors.yHigh = 1.0;
    donors.charLength = 1.0;
    donors.axis = PROFILE_X_AXIS;
    donors.ratioLat = 1.0;
    DopingProfile acceptors = donors;
    acceptors.conc = -3e16;
    acceptors.domainCount = 1;
    acceptors.domains = domainTwo;
    donors.link = &acceptors;
    TWOnodeDoping(&donors, mesh.device, nullptr);
    for (int x = 2; x <= 4; ++x)
        for (int y = 1; y <= 2; ++y) {
            SCOPED_TRACE(x * 10 + y);
            const TwoDimNode* node = mesh.node(x, y);
            const bool pType = x >= 4;
            EXPECT_DOUBLE_EQ(node->dopNet, pType ? -2e16 : 1e16);
            EXPECT_DOUBLE_EQ(node->dopTotal, pType ? 4e16 : 1e16);
            EXPECT_DOUBLE_EQ(node->dopAcceptor, pType ? 3e16 : 0.0);
            EXPECT_DOUBLE_EQ(node->dopDonor, 1e16);
        }
}

}  // namespace

namespace {

TEST(TwoDestroyDeathTest, UnknownSolverStateEndsTheProgram)
{
    auto* device = new TwoDimDevice{};
    device->solverState = 7;
    EXPECT_EXIT(TWOdestroy(device), testing::ExitedWithCode(255), "Panic: Unknown solver type in TWOdestroy.\n");
    device->solverState = TWO_SOLVER_NONE;
    TWOdestroy(device);
    TWOdestroy(nullptr);  // ignored
}

}  // namespace
