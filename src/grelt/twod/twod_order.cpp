// The pivot order of a device's matrix, chosen from the mesh before the
// matrix sees its first element.
//
// A local ordering (the sparse package's Markowitz search) on a mesh of n
// nodes makes more fill than needed and factor work growing faster than
// n^1.5. Nested dissection reaches that bound on a planar mesh: split the
// box of mesh lines across its longer side by one line, order both halves
// (recursively) before the line, and the line last, down to single nodes
// (on these meshes less fill than leaving small boxes in mesh order). The
// equations are named to the matrix in this order, each node's together,
// by looking up their diagonals (which creates nothing: the elements keep
// the memory order the setup gives them), and the matrix is told to follow
// it (see sparse_follow_order for a diagonal that fails the thresholds).
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_equations.h"
#include "maths/sparse/sparse.h"

#include <vector>

namespace {

struct TwoNodeGrid {
    int nx, ny;
    std::vector<TwoDimNode*> nodes;  // [(ix - 1) * ny + iy - 1], null where no element reaches
    TwoDimNode* at(int ix, int iy) const { return nodes[static_cast<size_t>(ix - 1) * ny + iy - 1]; }
};

TwoNodeGrid TWOnodeGrid(const TwoDimDevice* device)
{
    TwoNodeGrid grid{device->nx, device->ny, {}};
    grid.nodes.assign(static_cast<size_t>(grid.nx) * grid.ny, nullptr);
    for (int i = 1; i <= device->elementCount; ++i)
        for (TwoDimNode* node : device->elements[i]->corner)
            grid.nodes[static_cast<size_t>(node->ix - 1) * grid.ny + node->iy - 1] = node;
    return grid;
}

// The nodes of lines x0..x1 by y0..y1 in dissection order, onto `order`.
void TWOdissect(const TwoNodeGrid& grid, int x0, int x1, int y0, int y1, std::vector<TwoDimNode*>* order)
{
    if (x0 > x1 || y0 > y1)
        return;
    const int width = x1 - x0 + 1;
    const int height = y1 - y0 + 1;
    if (width == 1 && height == 1) {
        order->push_back(grid.at(x0, y0));
        return;
    }
    if (width >= height) {
        const int cut = (x0 + x1) / 2;
        TWOdissect(grid, x0, cut - 1, y0, y1, order);
        TWOdissect(grid, cut + 1, x1, y0, y1, order);
        for (int iy = y0; iy <= y1; ++iy)
            order->push_back(grid.at(cut, iy));
    } else {
        const int cut = (y0 + y1) / 2;
        TWOdissect(grid, x0, x1, y0, cut - 1, order);
        TWOdissect(grid, x0, x1, cut + 1, y1, order);
        for (int ix = x0; ix <= x1; ++ix)
            order->push_back(grid.at(ix, cut));
    }
}

}  // namespace

std::vector<TwoDimNode*> TWOdissectionOrder(const TwoDimDevice* device)
{
    const TwoNodeGrid grid = TWOnodeGrid(device);
    std::vector<TwoDimNode*> order;
    order.reserve(grid.nodes.size());
    TWOdissect(grid, 1, grid.nx, 1, grid.ny, &order);
    std::erase(order, nullptr);
    return order;
}

void TWOorderMatrix(TwoDimDevice* device, bool poisson)
{
    SparseMatrix* matrix = device->matrix;
    for (const TwoDimNode* node : TWOdissectionOrder(device)) {
        const int equations[3] = {poisson ? node->eqnPoisson : node->eqnPsi, poisson ? 0 : node->eqnN,
                                  poisson ? 0 : node->eqnP};
        for (int eqn : equations)
            if (eqn > 0)
                sparse_find_element(matrix, eqn, eqn);  // names it, creates nothing
    }
    sparse_follow_order(matrix, true);
}
