/*
 * Builds a device's mesh out of index boxes: nodes first, then edges between neighbouring nodes,
 * then elements wherever four corners exist, and last the kinds, sizes, owners and equation
 * numbers. TWOmeshSetup passes temporary grids, indexed by mesh line, through the steps in a fixed
 * order and frees them at the end; what survives is held by the device's elements and contacts.
 * The visited mark settles sharing: the first element to claim a node or edge owns it, numbering
 * goes through the owners, and the final cleanup deletes unmarked items other than contact nodes.
 * Grid and list indices start at 1.
 */
#include "grelt/twod/twod_mesh.h"

#include "grelt/input/numerical_settings.h"
#include "grelt/input/structure_cards.h"
#include "grelt/support/material.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_geometry.h"

#include <cstdio>
#include <type_traits>

namespace {

// The temporary grids of the setup: nodes [1..nx][1..ny], horizontal edges
// [1..nx-1][1..ny], vertical edges [1..nx][1..ny-1] (null where absent).
struct TwoMeshGrids {
    TwoDimNode*** nodes;
    TwoDimEdge*** horizontal;
    TwoDimEdge*** vertical;
};

// The empty parentheses zero the pointers, so an entry without an item reads as null. Index 0 is
// allocated but unused, which lets mesh line numbers serve directly as indices.
template <typename T>
T*** TWOnewGrid(int nx, int ny)
{
    T*** grid = new T**[nx + 1]();
    for (int x = 1; x <= nx; ++x)
        grid[x] = new T*[ny + 1]();
    return grid;
}

// Frees the rows and the row table only; the items must have been deleted before or be held
// elsewhere. nx must be the value the grid was made with.
template <typename T>
void TWOfreeGrid(T*** grid, int nx)
{
    for (int x = 1; x <= nx; ++x)
        delete[] grid[x];
    delete[] grid;
}

// Goes by the visited mark, so it must run after ownership is settled and before anything clears
// the marks.
template <typename T>
void TWOfreeUnowned(const TwoDimDevice* device, T*** grid)
{
    for (int x = 1; x <= device->nx; ++x)
        for (int y = 1; y <= device->ny; ++y) {
            T* item = grid[x][y];
            if (!item || (item->marks & TWO_MARK_VISITED))
                continue;
            if constexpr (std::is_same_v<T, TwoDimNode>) {
                if (item->kind == TWO_KIND_CONTACT && item->eqnPoisson == 0)
                    continue;
            }
            delete item;
            grid[x][y] = nullptr;
        }
}

const MaterialInfo* TWOfindMaterial(const MaterialInfo* materials, int id)
{
    for (; materials; materials = materials->link)
        if (materials->id == id)
            return materials;
    return nullptr;
}

// The material's type code serves directly as the kind of the nodes. An unknown material gives
// TWO_KIND_NONE, so the domain's nodes are dropped later unless a following box covers them.
int TWOdomainKind(const DomainBoxRec* domain, const MaterialInfo* materials)
{
    const MaterialInfo* material = TWOfindMaterial(materials, domain->material);
    return material ? material->materialType : TWO_KIND_NONE;
}

// Steps 1, 3 and 4: every grid point, its domain kind, electrode boxes 405.
void TWOmakeNodes(const TwoDimDevice* device, TwoDimNode*** nodes, const DomainBoxRec* domains,
                  const ElectrodeBoxRec* electrodes, const MaterialInfo* materials)
{
    // Made in the elements' order (y outer, x inner), so that the passes
    // over the elements meet their nodes close together in memory.
    for (int y = 1; y <= device->ny; ++y)
        for (int x = 1; x <= device->nx; ++x) {
            auto* node = new TwoDimNode{};
            node->ix = x;
            node->iy = y;
            nodes[x][y] = node;
        }
    // Both box ends are included, so domains that touch share a grid line, and the later one in
    // the list wins there. With boxes x 1..5 and 5..9, the nodes at x = 5 take the second domain's
    // kind.
    for (const DomainBoxRec* domain = domains; domain; domain = domain->link) {
        const int kind = TWOdomainKind(domain, materials);
        for (int x = domain->ixLow; x <= domain->ixHigh; ++x)
            for (int y = domain->iyLow; y <= domain->iyHigh; ++y)
                nodes[x][y]->kind = kind;
    }
    // Electrodes come after the domains so that their kind wins. A box may also turn points of no
    // domain into contacts; TWOdropNodes removes those that touch no domain node.
    for (const ElectrodeBoxRec* box = electrodes; box; box = box->link)
        for (int x = box->ixLow; x <= box->ixHigh; ++x)
            for (int y = box->iyLow; y <= box->iyHigh; ++y)
                nodes[x][y]->kind = TWO_KIND_CONTACT;
}

// Points outside the grid count as buried, so a contact node on the device's rim survives only
// through a domain node on one of its inner sides.
bool TWOisBuriedBy(const TwoDimDevice* device, TwoDimNode*** nodes, int x, int y)
{
    if (x < 1 || x > device->nx || y < 1 || y > device->ny)
        return true;
    const int kind = nodes[x][y]->kind;
    return kind == TWO_KIND_NONE || kind == TWO_KIND_CONTACT;
}

// Steps 5 and 6: contact nodes with no non-contact domain node beside them
// are dropped, then every node of no domain.
void TWOdropNodes(TwoDimDevice* device, TwoDimNode*** nodes)
{
    // Clearing within the same pass is harmless: a dropped neighbour has kind NONE, which
    // TWOisBuriedBy treats like CONTACT, so the order of the visits does not matter. Of a wide
    // electrode three rows thick on top of a semiconductor, only the row touching the
    // semiconductor remains.
    for (int x = 1; x <= device->nx; ++x)
        for (int y = 1; y <= device->ny; ++y)
            if (nodes[x][y]->kind == TWO_KIND_CONTACT && TWOisBuriedBy(device, nodes, x - 1, y) &&
                TWOisBuriedBy(device, nodes, x + 1, y) && TWOisBuriedBy(device, nodes, x, y - 1) &&
                TWOisBuriedBy(device, nodes, x, y + 1))
                nodes[x][y]->kind = TWO_KIND_NONE;
    device->nodeCount = 0;
    for (int x = 1; x <= device->nx; ++x)
        for (int y = 1; y <= device->ny; ++y) {
            if (nodes[x][y]->kind == TWO_KIND_NONE) {
                delete nodes[x][y];
                // From here on a null entry means no node, which is what the edge and element
                // steps test.
                nodes[x][y] = nullptr;
            } else {
                ++device->nodeCount;
            }
        }
}

// Step 8.
void TWOmakeEdges(TwoDimDevice* device, const TwoMeshGrids& grids)
{
    device->edgeCount = 0;
    for (int y = 1; y <= device->ny; ++y)  // the elements' order, as the nodes
        for (int x = 1; x <= device->nx; ++x) {
            if (!grids.nodes[x][y])
                continue;
            // An edge joins any two neighbouring nodes, even where no element will use it. This
            // guarantees that an element with four corners also finds its four sides.
            if (x < device->nx && grids.nodes[x + 1][y]) {
                grids.horizontal[x][y] = new TwoDimEdge{};
                ++device->edgeCount;
            }
            if (y < device->ny && grids.nodes[x][y + 1]) {
                grids.vertical[x][y] = new TwoDimEdge{};
                ++device->edgeCount;
            }
        }
}

// Step 9: elements where all four corners exist, listed y outer, x inner.
void TWOmakeElements(TwoDimDevice* device, const TwoMeshGrids& grids)
{
    // Counted first because the list is allocated in one piece; the extra entry keeps index 0
    // empty for the numbering from 1.
    int count = 0;
    for (int x = 1; x < device->nx; ++x)
        for (int y = 1; y < device->ny; ++y)
            if (grids.nodes[x][y] && grids.nodes[x + 1][y] && grids.nodes[x + 1][y + 1] && grids.nodes[x][y + 1])
                ++count;
    device->elementCount = count;
    device->elements = new TwoDimElement*[count + 1]();
    int next = 1;
    for (int y = 1; y < device->ny; ++y)
        for (int x = 1; x < device->nx; ++x) {
            device->elementGrid[x][y] = nullptr;
            if (!(grids.nodes[x][y] && grids.nodes[x + 1][y] && grids.nodes[x + 1][y + 1] &&
                  grids.nodes[x][y + 1]))
                continue;
            auto* element = new TwoDimElement{};
            for (int c = 0; c < 4; ++c)
                element->corner[c] = grids.nodes[x + twoCornerDx[c]][y + twoCornerDy[c]];
            // Edges are filed under their start node, so the bottom side is found one y further
            // and the right side one x further.
            element->side[TWO_SIDE_TOP] = grids.horizontal[x][y];
            element->side[TWO_SIDE_BOTTOM] = grids.horizontal[x][y + 1];
            element->side[TWO_SIDE_LEFT] = grids.vertical[x][y];
            element->side[TWO_SIDE_RIGHT] = grids.vertical[x + 1][y];
            device->elementGrid[x][y] = element;
            device->elements[next++] = element;
        }
}

// Element (x, y) has its top-left node at (x, y), so the last valid indices are nx - 1 and ny - 1.
// Positions beyond give null, which lets the linking step across the rim without tests of its own.
TwoDimElement* TWOgridElement(const TwoDimDevice* device, int x, int y)
{
    if (x < 1 || x >= device->nx || y < 1 || y >= device->ny)
        return nullptr;
    return device->elementGrid[x][y];
}

// Step 10.
void TWOlinkElements(TwoDimDevice* device)
{
    for (int x = 1; x < device->nx; ++x)
        for (int y = 1; y < device->ny; ++y) {
            TwoDimElement* element = device->elementGrid[x][y];
            if (!element)
                continue;
            // Seen from its top-left node, an element lies to the lower right: corner 0 files it
            // under entry 2, corner 2 under entry 0.
            for (int c = 0; c < 4; ++c)
                element->corner[c]->around[twoAroundOfCorner(c)] = element;
            element->adjacent[TWO_SIDE_TOP] = TWOgridElement(device, x, y - 1);
            element->adjacent[TWO_SIDE_RIGHT] = TWOgridElement(device, x + 1, y);
            element->adjacent[TWO_SIDE_BOTTOM] = TWOgridElement(device, x, y + 1);
            element->adjacent[TWO_SIDE_LEFT] = TWOgridElement(device, x - 1, y);
        }
}

// Step 11.
void TWOassignDomains(TwoDimDevice* device, const DomainBoxRec* domains, MaterialInfo* materials)
{
    for (const DomainBoxRec* domain = domains; domain; domain = domain->link) {
        auto* material = const_cast<MaterialInfo*>(TWOfindMaterial(materials, domain->material));
        for (int x = domain->ixLow; x < domain->ixHigh; ++x)
            for (int y = domain->iyLow; y < domain->iyHigh; ++y) {
                TwoDimElement* element = TWOgridElement(device, x, y);
                if (!element)
                    continue;
                element->domainId = domain->id;
                element->kind = material ? material->materialType : TWO_KIND_NONE;
                element->material = material;
            }
    }
}

// Step 12.
void TWOtypeEdges(TwoDimDevice* device)
{
    // Needs the neighbour links and the element kinds. An inner edge is visited from both of its
    // elements, and both visits give the same kind because the tests are symmetric.
    for (int i = 1; i <= device->elementCount; ++i) {
        TwoDimElement* element = device->elements[i];
        for (int s = 0; s < 4; ++s) {
            TwoDimEdge* edge = element->side[s];
            if (element->corner[twoSideStart[s]]->kind == TWO_KIND_CONTACT &&
                element->corner[twoSideEnd[s]]->kind == TWO_KIND_CONTACT) {
                edge->kind = TWO_KIND_CONTACT;
                continue;
            }
            const TwoDimElement* across = element->adjacent[s];
            edge->kind = across && across->kind != element->kind ? TWO_KIND_INTERFACE : element->kind;
        }
    }
}

// The first claimant of a node or edge owns it and later elements get 0, so the marks must be
// clear before the first claim. The index c serves corners and sides alike, as an element has four
// of each.
void TWOclaim(TwoDimElement* element)
{
    for (int c = 0; c < 4; ++c) {
        TwoDimNode* node = element->corner[c];
        element->ownsNode[c] = (node->marks & TWO_MARK_VISITED) ? 0 : 1;
        node->marks |= TWO_MARK_VISITED;
        TwoDimEdge* edge = element->side[c];
        element->ownsEdge[c] = (edge->marks & TWO_MARK_VISITED) ? 0 : 1;
        edge->marks |= TWO_MARK_VISITED;
    }
}

// Steps 13 and 14: sizes, then semiconductors own all they touch, insulators
// what is left.
void TWOsizesAndOwnership(TwoDimDevice* device)
{
    TWOclearMarks(device);
    // This pass must be complete before the next one starts: the edge weights read the neighbour's
    // size, and insulators may claim only after the last semiconductor has. A node on the
    // interface thus belongs to a semiconductor element and gets carrier equations.
    for (int x = 1; x < device->nx; ++x)
        for (int y = 1; y < device->ny; ++y) {
            TwoDimElement* element = device->elementGrid[x][y];
            if (!element)
                continue;
            element->dx = device->xLines[x + 1] - device->xLines[x];
            element->dy = device->yLines[y + 1] - device->yLines[y];
            element->dxByDy = element->dx / element->dy;
            element->dyByDx = element->dy / element->dx;
            if (element->kind == TWO_KIND_SEMICONDUCTOR)
                TWOclaim(element);
        }
    for (int x = 1; x < device->nx; ++x)
        for (int y = 1; y < device->ny; ++y) {
            TwoDimElement* element = device->elementGrid[x][y];
            if (!element)
                continue;
            element->channelFlags &= ~TWO_CHANNEL_FIRST;
            element->channelId = 0;
            element->alongY = 0;
            if (element->kind == TWO_KIND_SEMICONDUCTOR) {
                for (int s = 0; s < 4; ++s)
                    TWOedgeWeights(element, s);
            } else if (element->kind == TWO_KIND_INSULATOR) {
                TWOclaim(element);
            }
        }
}

// Step 15.
void TWOnumberEquations(TwoDimDevice* device)
{
    // Numbers start at 1 because 0 marks a contact node, which has no equation of its own.
    int poissonNext = 1;
    int fullNext = 1;
    const bool oneCarrier = numericalSettings.oneCarrier != 0;
    for (int i = 1; i <= device->elementCount; ++i) {
        const TwoDimElement* element = device->elements[i];
        for (int c = 0; c < 4; ++c) {
            if (!element->ownsNode[c])
                continue;
            TwoDimNode* node = element->corner[c];
            if (node->kind == TWO_KIND_CONTACT) {
                node->eqnPoisson = node->eqnPsi = node->eqnN = node->eqnP = 0;
                continue;
            }
            node->eqnPoisson = poissonNext++;
            node->eqnPsi = fullNext++;
            // The owner's kind decides: an insulator's node has a potential but no carriers. For a
            // semiconductor node followed by an insulator one, with both carriers, the full
            // numbers are 1, 2, 3 and then 4, the Poisson numbers 1 and 2.
            if (element->kind == TWO_KIND_INSULATOR) {
                node->eqnN = node->eqnP = 0;
            } else if (oneCarrier) {
                // With one carrier solved for, both fields name the same unknown, so either of
                // them leads to it.
                node->eqnN = node->eqnP = fullNext++;
            } else {
                node->eqnN = fullNext++;
                node->eqnP = fullNext++;
            }
        }
    }
    // The sizes are the next free numbers, one more than the count of equations: two Poisson
    // unknowns give 3, the length of an array with entries 0 to 2.
    device->poissonSize = poissonNext;
    device->fullSize = fullNext;
}

}  // namespace

// Reaches nodes and edges through the elements, so shared ones are cleared more than once, which
// does no harm. Other mark bits are kept.
void TWOclearMarks(TwoDimDevice* device)
{
    for (int i = 1; i <= device->elementCount; ++i) {
        TwoDimElement* element = device->elements[i];
        for (int c = 0; c < 4; ++c) {
            element->corner[c]->marks &= ~TWO_MARK_VISITED;
            element->side[c]->marks &= ~TWO_MARK_VISITED;
        }
    }
}

// shareFirst is the weight of the left or upper element at the edge, shareSecond that of the right
// or lower one, whichever element asks. The two always add up to 1, and the sizes of both elements
// must be set before the call.
void TWOedgeWeights(TwoDimElement* element, int side)
{
    TwoDimEdge* edge = element->side[side];
    const TwoDimElement* across = element->adjacent[side];
    // With no neighbour or an insulating one, this element carries the edge alone. It is the first
    // element of its right and bottom sides and the second of its top and left sides.
    if (!across || across->kind == TWO_KIND_INSULATOR) {
        const bool whole = side == TWO_SIDE_RIGHT || side == TWO_SIDE_BOTTOM;
        edge->shareFirst = whole ? 1.0 : 0.0;
        edge->shareSecond = whole ? 0.0 : 1.0;
        return;
    }
    // The weights are proportional to the sizes across the edge. For a top side with dy = 1 here
    // and 3 above, shareFirst is 3 / 4 and shareSecond 1 / 4; the upper element gets the same pair
    // from its bottom side.
    switch (side) {
    case TWO_SIDE_TOP:
        edge->shareFirst = across->dy / (across->dy + element->dy);
        edge->shareSecond = element->dy / (across->dy + element->dy);
        break;
    case TWO_SIDE_BOTTOM:
        edge->shareFirst = element->dy / (element->dy + across->dy);
        edge->shareSecond = across->dy / (element->dy + across->dy);
        break;
    case TWO_SIDE_RIGHT:
        edge->shareFirst = element->dx / (element->dx + across->dx);
        edge->shareSecond = across->dx / (element->dx + across->dx);
        break;
    default:
        edge->shareFirst = across->dx / (across->dx + element->dx);
        edge->shareSecond = element->dx / (across->dx + element->dx);
        break;
    }
}

// The order of the steps is binding: edge kinds need the links and the domains' kinds, ownership
// needs the element kinds, numbering needs the owners, and the cleanup needs the marks that the
// claims left behind.
ErrorCode TWOmeshSetup(TwoDimDevice* device, const DomainBoxRec* domains, const ElectrodeBoxRec* electrodes,
                       MaterialInfo* materials)
{
    if (!domains) {
        std::fprintf(stderr, "Error: domains not defined for device\n");
        return ERR_BAD_CARD;
    }
    TwoMeshGrids grids{};
    grids.nodes = TWOnewGrid<TwoDimNode>(device->nx, device->ny);
    TWOmakeNodes(device, grids.nodes, domains, electrodes, materials);
    TWOdropNodes(device, grids.nodes);
    if (TWOelectrodeNodes(device, electrodes, grids.nodes) != ERR_OK) {
        // No edges or elements exist yet, so the nodes and their grid are all there is to release;
        // delete does nothing on the null entries of dropped nodes.
        for (int x = 1; x <= device->nx; ++x)
            for (int y = 1; y <= device->ny; ++y)
                delete grids.nodes[x][y];
        TWOfreeGrid(grids.nodes, device->nx);
        return ERR_BAD_CARD;
    }
    grids.horizontal = TWOnewGrid<TwoDimEdge>(device->nx, device->ny);
    grids.vertical = TWOnewGrid<TwoDimEdge>(device->nx, device->ny);
    TWOmakeEdges(device, grids);
    TWOmakeElements(device, grids);
    TWOlinkElements(device);
    TWOassignDomains(device, domains, materials);
    TWOtypeEdges(device);
    TWOsizesAndOwnership(device);
    TWOnumberEquations(device);
    // What no element owns is reached through no element: it goes with the
    // grids (contact nodes stay, their contact lists hold them).
    TWOfreeUnowned(device, grids.nodes);
    TWOfreeUnowned(device, grids.horizontal);
    TWOfreeUnowned(device, grids.vertical);
    TWOfreeGrid(grids.nodes, device->nx);
    TWOfreeGrid(grids.horizontal, device->nx);
    TWOfreeGrid(grids.vertical, device->nx);
    return ERR_OK;
}

// Row 0 stays null and the rows hold no elements until TWOmakeElements fills them. A row has at
// least one entry, even when ny is 0.
TwoDimElement*** TWOnewElementGrid(int nx, int ny)
{
    auto*** grid = new TwoDimElement**[nx]();
    for (int x = 1; x < nx; ++x)
        grid[x] = new TwoDimElement*[ny > 0 ? ny : 1]();
    return grid;
}

// Releases the rows and the table but not the elements, and nx must be the value used to make the
// grid.
void TWOfreeElementGrid(TwoDimElement*** grid, int nx)
{
    if (!grid)
        return;
    for (int x = 1; x < nx; ++x)
        delete[] grid[x];
    delete[] grid;
}
