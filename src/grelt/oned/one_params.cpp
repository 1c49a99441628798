// The values of a one-dimensional device's nodes, elements and edges at an
// instance temperature: doping, material parameters, boundaries and
// contacts, normalisation; and the NBJT junctions and base contact.
#include "grelt/oned/one_dim.h"

#include "grelt/input/card_rows.h"
#include "grelt/input/doping_profile.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/input/structure_cards.h"
#include "grelt/support/globals.h"
#include "grelt/support/material.h"
#include "grelt/support/mobility.h"

#include <cmath>
#include <cstdio>

namespace {

// Fills in the physical values of the device in stages that build on each other: doping first,
// then material parameters that depend on it, then boundaries and contacts that adjust those, and
// last the division by the normalising constants. Values are written through each node's owning
// element, so a shared node is set or scaled once per stage. Scaling works in place, so a new
// temperature needs the whole sequence again from the doping on. The NBJT functions then read the
// finished doping and carrier densities to find the junctions and place the base contact.
constexpr double DEFAULT_CONTACT_WORK_FUNCTION = 4.1;

// A profile that lists no domains applies to all of them.
bool profileCovers(const DopingProfile* profile, int domain)
{
    if (profile->domainCount <= 0)
        return true;
    for (int i = 0; i < profile->domainCount; i++) {
        if (profile->domains[i] == domain)
            return true;
    }
    return false;
}

OneDimNode* elementNode(const OneDimElement* element, int side)
{
    return side == 0 ? element->leftNode : element->rightNode;
}

// Zero doping returns early because its logarithm would be minus infinity and the sum below not a
// number. The result keeps the sign of the coefficient and fades towards 0 for light doping; at a
// doping equal to nref, l is 0 and the narrowing is dEgdN times 0.707.
double bandGapNarrowing(const MaterialInfo* m, double dopNet)
{
    if (dopNet == 0.0)
        return 0.0;
    bool donors = dopNet > 0.0;
    double l = std::log(std::fabs(dopNet) / (donors ? m->nref : m->pref));
    return (donors ? m->dEgdN : m->dEgdP) * (l + std::sqrt(l * l + 0.5));
}

// Reads dopNet and dopTotal, so the doping must be in place and not yet scaled. Resetting
// fixedCharge here lets the boundaries add to it afresh.
void semiconductorNodeParams(OneDimNode* node, const MaterialInfo* m)
{
    node->fixedCharge = 0.0;
    node->bandGap = m->eg;
    if (numericalSettings.bgn)
        node->bandGap -= bandGapNarrowing(m, node->dopNet);
    // Uses the gap after narrowing, so heavy doping raises niEff.
    node->niEff = std::sqrt(m->nc) * std::sqrt(m->nv) * std::exp(-0.5 * node->bandGap / currentGlobals.Vt);
    node->affinity = m->affin;
    // With this setting a lifetime falls with total doping: at dopTotal equal to nsrhn, tauN is
    // half of tn0.
    if (numericalSettings.conctau) {
        node->tauN = m->tn0 / (1.0 + node->dopTotal / m->nsrhn);
        node->tauP = m->tp0 / (1.0 + node->dopTotal / m->nsrhp);
    } else {
        node->tauN = m->tn0;
        node->tauP = m->tp0;
    }
}

// Fixed charge and surface recombination of a boundary at a node.
void ONEapplyBoundary(OneDimNode* node, const BoundaryCardRec* boundary, const OneDimElement* element)
{
    // Added, not assigned, so several boundaries at one node sum up.
    node->fixedCharge += boundary->qf;
    // The stretch of semiconductor the surface recombination is spread over: with dx 0.2, a node
    // with elements on both sides gets 0.2 and an end node of the device 0.1.
    double width = 0.0;
    if (element->kind == ONE_SEMICONDUCTOR) {
        if (node->leftElement)
            width += 0.5 * element->dx;
        if (node->rightElement)
            width += 0.5 * element->dx;
    }
    if (width <= 0.0)
        return;  // an insulator's node: its lifetimes are never used
    // Recombination rates add: the new 1 / tauN is the old one plus sn * tnorm / width. When tauN
    // * sn * tnorm / width is 1, the lifetime halves. The width is still unscaled here, which is
    // why boundaries come before ONEscaleQuantities.
    double tnorm = currentGlobals.TNorm;
    if (cardIsGiven(boundary, BOUNDARY_SN))
        node->tauN = node->tauN / (1.0 + node->tauN * boundary->sn * tnorm / width);
    if (cardIsGiven(boundary, BOUNDARY_SP))
        node->tauP = node->tauP / (1.0 + node->tauP * boundary->sp * tnorm / width);
}

double majorityDensity(const OneDimNode* node, int baseKind)
{
    return baseKind == BASE_P_TYPE ? node->p : node->n;
}

} // namespace

void ONEnodeDoping(const DopingProfile* profiles, OneDimDevice* device, const DopingTable* tables)
{
    // Clearing first lets the profiles accumulate from zero, also on a repeated call.
    for (int i = 1; i < device->nodeCount; i++) {
        OneDimElement* element = device->elements[i];
        for (int side = 0; side < 2; side++) {
            if (!element->ownsNode[side])
                continue;
            OneDimNode* node = elementNode(element, side);
            node->dopNet = node->dopTotal = node->dopAcceptor = node->dopDonor = 0.0;
        }
    }
    for (const DopingProfile* profile = profiles; profile; profile = profile->link) {
        for (int i = 1; i < device->nodeCount; i++) {
            OneDimElement* element = device->elements[i];
            // The owning element's domain decides, so an interface node is doped by the profiles
            // of its semiconductor side.
            if (element->kind != ONE_SEMICONDUCTOR || !profileCovers(profile, element->domainId))
                continue;
            for (int side = 0; side < 2; side++) {
                if (!element->ownsNode[side])
                    continue;
                OneDimNode* node = elementNode(element, side);
                double value = oneDimNodeDoping(tables, profile, node->position);
                node->dopNet += value;
                // Positive values are donors, negative ones acceptors. Contributions of 3e17 and
                // -1e17 give a net of 2e17, a total of 4e17, donors 3e17 and acceptors 1e17.
                if (value < 0.0) {
                    node->dopTotal -= value;
                    node->dopAcceptor -= value;
                } else {
                    node->dopTotal += value;
                    node->dopDonor += value;
                }
            }
        }
    }
}

void ONEmaterialParams(OneDimDevice* device)
{
    double refLeft = 0.0;
    double refRight = 0.0;
    for (int i = 1; i < device->nodeCount; i++) {
        OneDimElement* element = device->elements[i];
        const MaterialInfo* m = element->material;
        // Recomputed from the positions, which are never scaled, so this undoes an earlier
        // ONEscaleQuantities.
        element->dx = element->rightNode->position - element->leftNode->position;
        if (!m)
            continue;
        element->permittivity = m->eps;
        if (element->kind == ONE_INSULATOR) {
            for (int side = 0; side < 2; side++) {
                if (!element->ownsNode[side])
                    continue;
                OneDimNode* node = elementNode(element, side);
                bool contact = node->kind == ONE_CONTACT;
                // A contact on an insulator is treated as a metal: a work function for its
                // affinity and no gap. ONEboundarySetup may replace the work function.
                node->affinity = contact ? DEFAULT_CONTACT_WORK_FUNCTION : m->affin;
                node->bandGap = contact ? 0.0 : m->eg;
            }
            continue;
        }
        if (element->kind != ONE_SEMICONDUCTOR)
            continue;
        for (int side = 0; side < 2; side++) {
            if (element->ownsNode[side])
                semiconductorNodeParams(elementNode(element, side), m);
        }
        if (element->ownsNode[0])
            refLeft = -m->refPsi;
        if (element->ownsNode[1])
            refRight = -m->refPsi;
        OneDimNode* left = element->leftNode;
        OneDimNode* right = element->rightNode;
        double d = refRight - refLeft;
        // Both niEff values must be known by now. The left node belongs to this element or to one
        // already passed, and the right node of a semiconductor element is taken by this element
        // at the latest.
        double r = std::log(right->niEff / left->niEff);
        element->edge->bandN = r + d;
        element->edge->bandP = r - d;
        // The edge's mobilities are taken at the mean doping of its two nodes.
        concDepMobility(m, 0.5 * (left->dopTotal + right->dopTotal), 0.5 * (left->dopNet + right->dopNet),
                        &element->edge->muN, &element->edge->muP);
    }
}

// Runs after ONEmaterialParams, which would overwrite the charges, lifetimes and affinities set
// here.
void ONEboundarySetup(const BoundaryCardRec* boundaries, OneDimDevice* device, const ContactCardRec* contacts)
{
    for (const BoundaryCardRec* b = boundaries; b; b = b->link) {
        bool namesNeighbour = cardIsGiven(b, BOUNDARY_NEIGHBOR);
        for (int i = b->ixLow; i < b->ixHigh; i++) {
            if (i < 1 || i >= device->nodeCount)
                continue;
            OneDimElement* element = device->elements[i];
            if (element->domainId != b->domain)
                continue;
            for (int side = 0; side < 2; side++) {
                if (!element->ownsNode[side])
                    continue;
                const OneDimElement* beside = side == 0 ? element->previous : element->next;
                // With a named neighbour, the card applies only on the side facing that domain.
                // Without one it applies wherever the card's domain ends, including the end of the
                // device, where beside is null.
                bool apply = namesNeighbour ? beside && beside->domainId == b->neighbor
                                            : !beside || beside->domainId != b->domain;
                if (apply)
                    ONEapplyBoundary(elementNode(element, side), b, element);
            }
        }
    }
    OneDimNode* first = device->elements[1]->leftNode;
    OneDimNode* last = device->elements[device->nodeCount - 1]->rightNode;
    // Electrode 1 is the first node; 2 and 3 both mean the last. If several cards name one end,
    // the last card wins.
    for (const ContactCardRec* c = contacts; c; c = c->link) {
        double workFunction = cardIsGiven(c, CONTACT_GIVEN_WORKFUNCTION) ? c->workFunction
                                                                        : DEFAULT_CONTACT_WORK_FUNCTION;
        if (c->electrode == 1)
            first->affinity = workFunction;
        else if (c->electrode == 2 || c->electrode == 3)
            last->affinity = workFunction;
    }
}

// Must run once per fresh set of values: a second run would divide everything again.
void ONEscaleQuantities(OneDimDevice* device)
{
    const GLOBvalues& g = currentGlobals;
    for (int i = 1; i < device->nodeCount; i++) {
        OneDimElement* element = device->elements[i];
        element->dx /= g.LNorm;
        // Taken after dx is scaled, so that the two stay reciprocal.
        element->dxInverse = 1.0 / element->dx;
        element->permittivity /= g.EpsNorm;
        for (int side = 0; side < 2; side++) {
            if (!element->ownsNode[side])
                continue;
            OneDimNode* node = elementNode(element, side);
            node->dopNet /= g.NNorm;
            node->dopDonor /= g.NNorm;
            node->dopAcceptor /= g.NNorm;
            node->niEff /= g.NNorm;
            node->fixedCharge /= g.LNorm * g.NNorm;
            node->bandGap /= g.VNorm;
            node->affinity /= g.VNorm;
        }
    }
}

// A junction is an element whose ends have net doping of opposite sign. Signs +, +, -, -, + at
// nodes 1 to 5 give elements 2 and 4. The search stops at the second; with fewer than two, the
// outputs are left unwritten.
ErrorCode NBJTlocateJunctions(const OneDimDevice* device, int* first, int* second)
{
    int found = 0;
    int junctions[2] = { 0, 0 };
    for (int i = 1; i < device->nodeCount && found < 2; i++) {
        const OneDimElement* element = device->elements[i];
        if (element->leftNode->dopNet * element->rightNode->dopNet < 0.0)
            junctions[found++] = i;
    }
    if (found < 2) {
        std::fprintf(stderr, "BJT: Device does not have two junctions!\n");
        return ERR_BAD_CARD;
    }
    *first = junctions[0];
    *second = junctions[1];
    return ERR_OK;
}

// Moves the base contact to the node between the junctions with the most majority carriers, so n
// and p must be computed first. Does nothing if no node has the device's baseNode number.
void adjustBaseContact(OneDimDevice* device, int first, int second)
{
    OneDimNode* base = nullptr;
    for (int i = 1; i < device->nodeCount && !base; i++) {
        OneDimElement* element = device->elements[i];
        if (element->leftNode->number == device->baseNode)
            base = element->leftNode;
        else if (element->rightNode->number == device->baseNode)
            base = element->rightNode;
    }
    if (!base)
        return;
    int kind = base->baseKind;
    // The search starts from the middle: junctions 2 and 4 give the left node of element 3. Only a
    // strictly greater density displaces it, so a uniform base keeps its contact there.
    int middle = (first + second) / 2;
    OneDimNode* candidate = device->elements[middle]->leftNode;
    if (kind != BASE_N_TYPE && kind != BASE_P_TYPE) {
        std::printf("adjustBaseContact: unknown base type %d\n", kind);
    } else {
        double best = majorityDensity(candidate, kind);
        for (int i = first; i < second; i++) {
            OneDimElement* element = device->elements[i];
            OneDimNode* ends[2] = { element->leftNode, element->rightNode };
            for (OneDimNode* node : ends) {
                double density = majorityDensity(node, kind);
                if (density > best) {
                    best = density;
                    candidate = node;
                }
            }
        }
    }
    // The old node is cleared so that one node alone carries the contact, and baseNode follows it
    // for later lookups.
    if (candidate != base) {
        candidate->baseKind = base->baseKind;
        candidate->baseContactPotential = base->baseContactPotential;
        base->baseKind = 0;
        base->baseContactPotential = 0.0;
        device->baseNode = candidate->number;
    }
}
