// The pivot order of the two-dimensional device's matrix: the nested
// dissection of the mesh, and the bias matrix factored in it.
#include "grelt/input/numerical_settings.h"
#include "grelt/twod/twod_equations.h"
#include "grelt/twod/twod_mesh.h"
#include "grelt/twod/twod_setup.h"
#include "grelt/twod/twod_solve.h"
#include "maths/sparse/sparse.h"

#include "twod_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

using twod_test::boxProfile;
using twod_test::MeshFixture;

using Place = std::pair<int, int>;  // (ix, iy)

// Checks that `order` (nodes of the box x0..x1 by y0..y1, every one once) is
// a dissection: for a box of more than one node, its last nodes are the
// middle line across its longer side (the first where they are equal), and before them come all the
// nodes of one half, then all of the other, each a dissection itself.
void expectDissection(const std::vector<Place>& order, int x0, int x1, int y0, int y1)
{
    const int width = x1 - x0 + 1;
    const int height = y1 - y0 + 1;
    ASSERT_EQ(order.size(), std::size_t(width * height)) << x0 << ".." << x1 << " x " << y0 << ".." << y1;
    std::set<Place> seen(order.begin(), order.end());
    ASSERT_EQ(seen.size(), order.size());
    for (const Place& p : order)
        ASSERT_TRUE(p.first >= x0 && p.first <= x1 && p.second >= y0 && p.second <= y1);
    if (width <= 0 || height <= 0 || (width == 1 && height == 1))
        return;
    const bool acrossX = width >= height;
    const int cut = acrossX ? (x0 + x1) / 2 : (y0 + y1) / 2;
    const int line = acrossX ? height : width;
    const std::size_t first = order.size() - std::size_t(line);
    for (std::size_t k = first; k < order.size(); ++k)
        EXPECT_EQ(acrossX ? order[k].first : order[k].second, cut);
    const int low = acrossX ? cut - x0 : cut - y0;
    const std::size_t lowCount = std::size_t(low * line);
    std::vector<Place> lower(order.begin(), order.begin() + long(lowCount));
    std::vector<Place> upper(order.begin() + long(lowCount), order.begin() + long(first));
    if (acrossX) {
        expectDissection(lower, x0, cut - 1, y0, y1);
        expectDissection(upper, cut + 1, x1, y0, y1);
    } else {
        expectDissection(lower, x0, x1, y0, cut - 1);
        expectDissection(upper, x0, x1, cut + 1, y1);
    }
}

std::vector<double> lines(int count, double pitch)
{
    std::vector<double> v;
    for (int i = 0; i < count; ++i)
        v.push_back(pitch * i);
    return v;
}

// A uniform silicon bar on nx by ny lines with contacts on its left and
// right lines.
ErrorCode buildBar(MeshFixture& mesh, int nx, int ny, double doping)
{
    ErrorCode error = mesh.build(lines(nx, 0.2e-4), lines(ny, 0.2e-4), {{1, 1, nx, ny, 2}},
                                 {{1, 1, 1, ny, 1}, {nx, 1, nx, ny, 2}}, 2);
    if (error != ERR_OK)
        return error;
    DopingProfile bulk = boxProfile(doping, -1.0, 1.0, -1.0, 1.0);
    twod_test::temperatureSteps(mesh, &bulk);
    return ERR_OK;
}

TEST(TwoDissectionOrder, EveryNodeOnceHalvesBeforeTheirSeparator)
{
    const std::pair<int, int> meshes[] = {{9, 6}, {6, 13}, {17, 4}, {4, 4}, {3, 8}};
    for (const auto& [nx, ny] : meshes) {
        SCOPED_TRACE(std::to_string(nx) + " x " + std::to_string(ny));
        MeshFixture mesh;
        ASSERT_EQ(buildBar(mesh, nx, ny, 1e16), ERR_OK);
        std::vector<Place> order;
        for (const TwoDimNode* node : TWOdissectionOrder(mesh.device))
            order.emplace_back(node->ix, node->iy);
        expectDissection(order, 1, nx, 1, ny);
    }
}

TEST(TwoDissectionOrder, TheBiasMatrixFollowsItWithLessFillThanTheSearch)
{
    // Numbered by the element loop the mesh goes line by line; the search's
    // local choices on it leave more fill than the dissection order makes.
    struct SettingsGuard {
        ~SettingsGuard() { numericalSettingsReset(); }
    } guard;
    numericalSettings.dcDebug2D = 0;
    MeshFixture mesh;
    ASSERT_EQ(buildBar(mesh, 24, 16, 1e16), ERR_OK);
    TwoDimDevice* d = mesh.device;
    int stateCount = 0;
    TWOstateOffsets(&stateCount, d);
    std::vector<double> states[4];
    double* statePointers[4];
    for (int i = 0; i < 4; ++i) {
        states[i].assign(std::size_t(stateCount), 0.0);
        statePointers[i] = states[i].data();
    }
    d->devStates = statePointers;
    d->abstol = 1e-8;
    d->reltol = 1e-6;
    TWOequilSolve(d);
    ASSERT_TRUE(d->converged);
    // The full system at equilibrium: the bias matrix's whole structure.
    TWObiasSolve(d, 50, false, nullptr);
    ASSERT_TRUE(d->converged);
    // Every step took the diagonal the order gave it: the pivot rows are
    // the equations of the nodes in dissection order.
    std::vector<int> expected;
    for (const TwoDimNode* node : TWOdissectionOrder(d))
        for (int eqn : {node->eqnPsi, node->eqnN, node->eqnP})
            if (eqn > 0)
                expected.push_back(eqn);
    ASSERT_EQ(expected.size(), std::size_t(d->numEqns));
    for (int k = 1; k <= d->numEqns; ++k)
        ASSERT_EQ(d->matrix->RowIntToExt[k], expected[std::size_t(k - 1)]) << "step " << k;
    const int followed = sparse_fillin_count(d->matrix);

    // The same matrix (the Jacobian of the solution, fill-ins left out as
    // zeros) ordered by the search from the element loop's numbering.
    TWOfullLoad(d, false, nullptr);
    ErrorCode error = ERR_OK;
    SparseMatrix* searched = sparse_create(d->numEqns, false, &error);
    for (int i = 1; i <= d->elementCount; ++i)
        for (const TwoDimNode* node : d->elements[i]->corner)
            for (int eqn : {node->eqnPsi, node->eqnN, node->eqnP})
                if (eqn > 0)
                    sparse_element_at(searched, eqn, eqn);
    sparse_visit_elements(
        d->matrix,
        [](void* into, SparseElement* e, int row, int col) {
            if (e->Re != 0.0)
                sparse_element_at(static_cast<SparseMatrix*>(into), row, col)->Re += e->Re;
        },
        searched);
    ASSERT_EQ(sparse_pivot_factor(searched, 0.001, 0.0), ERR_OK);
    const int bySearch = sparse_fillin_count(searched);
    sparse_destroy(searched);
    EXPECT_LT(followed, bySearch) << followed << " fill-ins followed, " << bySearch << " searched";
}

}  // namespace
