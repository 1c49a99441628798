// Field and current densities at a node, on a 3 x 3 silicon grid with
// contacts on the left and right columns. Around the centre node the edges
// are 1 (left) and 2 (right) long, 1 (above) and 3 (below): each side's
// value is weighted by the other side's length.
#include "grelt/twod/twod_output.h"

#include "grelt/twod/twod_geometry.h"

#include "twod_fixture.h"

#include <gtest/gtest.h>

namespace {

using twod_test::MeshFixture;

struct CentreEdges {
    TwoDimEdge *left, *right, *above, *below;
};

CentreEdges centreEdges(const MeshFixture& mesh)
{
    const TwoDimNode* centre = mesh.node(2, 2);
    const TwoDimElement* upLeft = centre->around[0];
    const TwoDimElement* downRight = centre->around[2];
    return {upLeft->side[TWO_SIDE_BOTTOM], downRight->side[TWO_SIDE_TOP], upLeft->side[TWO_SIDE_RIGHT],
            downRight->side[TWO_SIDE_LEFT]};
}

ErrorCode buildGrid(MeshFixture& mesh)
{
    return mesh.build({0, 1, 3}, {0, 1, 4}, {{1, 1, 3, 3, 2}}, {{1, 1, 1, 3, 1}, {3, 1, 3, 3, 2}}, 2);
}

// Ex = -(0.6/2)(1/3) - (0.2/1)(2/3) = -0.2333; Ey = -(0.9/3)(1/4) - (0.3/1)(3/4)
// = -0.3. The left contact node has only its right edge: Ex = -0.2/1; the
// top node (2,1) has only the edge below and is no contact: Ey = 0.
TEST(TwoNodeValues, FieldInterpolatesBetweenTheEdgesOfANode)
{
    MeshFixture mesh;
    ASSERT_EQ(buildGrid(mesh), ERR_OK);
    CentreEdges edges = centreEdges(mesh);
    edges.left->dpsi = 0.2;
    edges.right->dpsi = 0.6;
    edges.above->dpsi = 0.3;
    edges.below->dpsi = 0.9;
    double ex = 0.0, ey = 0.0;
    TWOfieldAtNode(mesh.node(2, 2), &ex, &ey);
    EXPECT_NEAR(ex, -0.7 / 3.0, 1e-15);
    EXPECT_NEAR(ey, -0.3, 1e-15);
    TWOfieldAtNode(mesh.node(1, 2), &ex, &ey);
    EXPECT_NEAR(ex, -0.2, 1e-15);
    TWOfieldAtNode(mesh.node(2, 1), &ex, &ey);
    EXPECT_EQ(ey, 0.0);
}

// jnx = 4 (1/3) + 1 (2/3) = 2, jpx = 20, jdx = 2 (1/3) + 0.5 (2/3) = 1;
// jny = 7 (1/4) + 3 (3/4) = 4. With the up-left element (owner of the left
// and upper edges) an insulator: no carrier currents on either axis,
// jdx = (1/3) 2 * 2 + (2/3) 3 * 0.5.
TEST(TwoNodeValues, CurrentsInterpolateAndInsulatorsCarryOnlyDisplacement)
{
    for (bool insulator : {false, true}) {
        SCOPED_TRACE(insulator);
        MeshFixture mesh;
        ASSERT_EQ(buildGrid(mesh), ERR_OK);
        TwoDimDevice* d = mesh.device;
        for (int i = 1; i <= d->elementCount; ++i) {
            d->elements[i]->muN = 100.0 * i;
            d->elements[i]->muP = 10.0 * i;
            d->elements[i]->permittivity = 2.0;
        }
        const TwoDimNode* centre = mesh.node(2, 2);
        TwoDimElement* upLeft = centre->around[0];
        if (insulator) {
            upLeft->kind = TWO_KIND_INSULATOR;
            upLeft->permittivity = 3.0;
        }
        CentreEdges edges = centreEdges(mesh);
        *edges.left = TwoDimEdge{};
        edges.left->currN = 1.0;
        edges.left->currP = 10.0;
        edges.left->currD = 0.5;
        edges.right->currN = 4.0;
        edges.right->currP = 40.0;
        edges.right->currD = 2.0;
        edges.above->currN = 3.0;
        edges.below->currN = 7.0;
        double mun, mup, jnx, jny, jpx, jpy, jdx, jdy;
        TWOcurrentsAtNode(centre, &mun, &mup, &jnx, &jny, &jpx, &jpy, &jdx, &jdy);
        EXPECT_DOUBLE_EQ(mun, 250.0);
        EXPECT_DOUBLE_EQ(mup, 25.0);
        EXPECT_DOUBLE_EQ(jnx, insulator ? 0.0 : 2.0);
        EXPECT_DOUBLE_EQ(jpx, insulator ? 0.0 : 20.0);
        EXPECT_DOUBLE_EQ(jdx, insulator ? 4.0 / 3.0 + 1.0 : 1.0);
        EXPECT_DOUBLE_EQ(jny, insulator ? 0.0 : 4.0);  // the edge above is the insulator's too
        // The left contact node: its right edge alone; mobilities of its two elements.
        TWOcurrentsAtNode(mesh.node(1, 2), &mun, &mup, &jnx, &jny, &jpx, &jpy, &jdx, &jdy);
        EXPECT_DOUBLE_EQ(mun, 200.0);
        EXPECT_DOUBLE_EQ(jnx, 1.0);
        EXPECT_DOUBLE_EQ(jdx, 0.5);
    }
}

}  // namespace
