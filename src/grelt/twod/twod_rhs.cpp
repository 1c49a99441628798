#include "grelt/input/numerical_settings.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_geometry.h"
#include "grelt/twod/twod_setup.h"

namespace {

// One neighbour H (or V) of a contact node inside E over side S: the
// displacement term of the potential row and the drift terms of the
// carrier rows.
void TWOstepNeighbour(double* rhs, const TwoDimElement* e, const TwoDimNode* neighbour, const TwoDimEdge* side,
                      double coupling, double half)
{
    if (neighbour->kind == TWO_KIND_CONTACT)
        return;
    const int oneCarrier = numericalSettings.oneCarrier;
    rhs[neighbour->eqnPsi] += 0.5 * e->permittivity * coupling;
    if (e->kind != TWO_KIND_SEMICONDUCTOR)
        return;
    if (oneCarrier == 0 || oneCarrier == 301)
        rhs[neighbour->eqnN] -= half * side->dNdPsiEnd;
    if (oneCarrier == 0 || oneCarrier == 302)
        rhs[neighbour->eqnP] -= half * side->dPdPsiEnd;
}

}  // namespace

void storeNewRhs(TwoDimDevice* device, const TwoDimContact* contact)
{
    double* rhs = device->rhs;
    for (int i = 1; i <= device->numEqns; ++i)
        rhs[i] = 0.0;
    for (int k = 0; k < contact->nodeCount; ++k) {
        const TwoDimNode* node = contact->nodes[k];
        for (int i = 0; i < 4; ++i) {
            const TwoDimElement* e = node->around[i];
            if (!e)
                continue;
            const TwoNeighbourRow& row = twoNeighbourTable[i];
            TWOstepNeighbour(rhs, e, e->corner[row.hCorner], e->side[row.hSide], e->dyByDx, 0.5 * e->dy);
            TWOstepNeighbour(rhs, e, e->corner[row.vCorner], e->side[row.vSide], e->dxByDy, 0.5 * e->dx);
        }
    }
}
