/*
 * Applies the boundary and interface cards to a mesh whose neighbours, edge owners, node kinds and
 * dopings are already set. Each card scans its box of elements, and every matching side receives
 * fixed charge and shorter lifetimes at its end nodes. A side between semiconductor and insulator
 * may also start a channel, which is put on the device's list and marked on the elements below the
 * interface. The element's channelId carries the result and also keeps a later card from claiming
 * the same element.
 */
#include "grelt/input/numerical_settings.h"
#include "grelt/input/structure_cards.h"
#include "grelt/support/globals.h"
#include "grelt/support/material.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_geometry.h"
#include "grelt/twod/twod_setup.h"

#include <algorithm>
#include <cmath>

namespace {

// The elementary charge of the Debye length of a channel.
constexpr double TWO_DEBYE_CHARGE = 1.60219177e-19;

// Takes a bit position and not a mask: bit 3 tests the value 8.
bool TWOgiven(const BoundaryCardRec* card, int bit) { return (card->given >> bit) & 1u; }

// The side touches a node of no element on its far side (a border) or one
// of another domain; with a neighbour given, exactly that domain.
bool TWOsideMatches(const TwoDimElement* e, int side, const BoundaryCardRec* card)
{
    const TwoDimElement* across = e->adjacent[side];
    // A border has no element across, so it never matches a card that names a neighbour.
    if (TWOgiven(card, BOUNDARY_NEIGHBOR))
        return across && across->domainId == card->neighbor;
    return !across || across->domainId != e->domainId;
}

int TWOelementsAround(const TwoDimNode* node)
{
    int count = 0;
    for (const TwoDimElement* e : node->around)
        count += e != nullptr;
    return count;
}

// Surface recombination shortens the lifetimes of a side's end nodes. On an
// insulator element the control volume A is 0 and the lifetimes stay.
void TWOsurfaceRecombination(const TwoDimElement* e, int side, const BoundaryCardRec* card, double h, double* na,
                             double* nd)
{
    const double tNorm = currentGlobals.TNorm;
    // Side s runs between corners s and s + 1, wrapping round: side 3 joins corners 3 and 0.
    for (int corner : {side, (side + 1) % 4}) {
        TwoDimNode* node = e->corner[corner];
        // Each element around the node gives a quarter of its area, estimated from this element's
        // size. With four elements the result is dx * dy.
        const double area =
            e->kind == TWO_KIND_SEMICONDUCTOR ? 0.25 * e->dx * e->dy * TWOelementsAround(node) : 0.0;
        if (area > 0.0) {
            // Equivalent to adding the rate sn * TNorm * h / area to 1 / tauN, so further sides at
            // the same node add up. If the product over the area is 1, the lifetime halves.
            if (TWOgiven(card, BOUNDARY_SN))
                node->tauN = node->tauN / (1.0 + card->sn * tNorm * h * node->tauN / area);
            if (TWOgiven(card, BOUNDARY_SP))
                node->tauP = node->tauP / (1.0 + card->sp * tNorm * h * node->tauP / area);
        }
        *na += 0.5 * node->dopAcceptor;
        *nd += 0.5 * node->dopDonor;
    }
}

// An element already in a channel is refused, so the first card to reach it wins. Neither end of
// the side may be a contact.
bool TWOmakesChannel(const TwoDimElement* e, int side, const BoundaryCardRec* card)
{
    const TwoDimElement* across = e->adjacent[side];
    return TWOgiven(card, BOUNDARY_LAYER_WIDTH) && numericalSettings.srfmob && e->kind == TWO_KIND_SEMICONDUCTOR &&
           e->channelId == 0 && across && across->kind == TWO_KIND_INSULATOR &&
           e->corner[side]->kind != TWO_KIND_CONTACT && e->corner[(side + 1) % 4]->kind != TWO_KIND_CONTACT;
}

// From the element away from the oxide, until the depth is covered, the
// device ends or an element of another channel is met.
void TWOwalkChannel(TwoDimElement* e, int side, int number, double depth)
{
    // Odd sides are right and left: the oxide then lies beside the channel and depth is measured
    // in dx.
    const bool alongY = side % 2 == 1;
    double s = 0.0;
    for (TwoDimElement* here = e; here && here->channelId == 0; here = here->adjacent[twoOppositeSide(side)]) {
        here->channelId = number;
        here->alongY = alongY ? 1 : 0;
        if (!numericalSettings.matchmob) {
            here->muN = here->material->muns;
            here->muP = here->material->mups;
        }
        // The element that reaches the depth is still included: a depth of 2.5 over elements 1
        // thick marks three of them.
        s += alongY ? here->dx : here->dy;
        if (s >= depth)
            break;
    }
}

void TWOmakeChannel(TwoDimDevice* device, TwoDimElement* e, int side, const BoundaryCardRec* card, double na,
                    double nd)
{
    const MaterialInfo* m = e->material;
    double depth = card->layerWidth;
    // Without a positive width the depth is a Debye length, from the largest of the two mean
    // dopings and ni, so an undoped side still has ni as divisor. Four times the doping halves the
    // depth.
    if (depth <= 0.0)
        depth = std::sqrt(m->eps * currentGlobals.Vt / (TWO_DEBYE_CHARGE * std::max({na, nd, m->ni})));
    auto* channel = new TwoDimChannel{};
    channel->first = e;
    channel->oxide = e->adjacent[side];
    channel->side = side;
    // New channels go to the front of the list, so the head holds the highest number and numbering
    // runs 1, 2, 3.
    channel->number = device->channels ? device->channels->number + 1 : 1;
    channel->next = device->channels;
    device->channels = channel;
    e->channelFlags |= TWO_CHANNEL_FIRST;
    if (depth > 0.0)
        TWOwalkChannel(e, side, channel->number, depth);
}

}  // namespace

void TWOapplyBoundary(TwoDimDevice* device, TwoDimElement* element, int side, const BoundaryCardRec* card)
{
    element->side[side]->fixedCharge += card->qf;
    // Half the side's length, the part that belongs to each end node.
    const double h = side % 2 == 0 ? 0.5 * element->dx : 0.5 * element->dy;
    double na = 0.0, nd = 0.0;
    // Besides changing lifetimes, this fills na and nd with the mean dopings of the two end nodes,
    // so it has to precede the channel.
    TWOsurfaceRecombination(element, side, card, h, &na, &nd);
    if (TWOmakesChannel(element, side, card))
        TWOmakeChannel(device, element, side, card, na, nd);
}

void TWOboundarySetup(const BoundaryCardRec* cards, TwoDimDevice* device)
{
    for (const BoundaryCardRec* card = cards; card; card = card->link)
        for (int x = std::max(card->ixLow, 1); x < card->ixHigh && x < device->nx; ++x)
            for (int y = std::max(card->iyLow, 1); y < card->iyHigh && y < device->ny; ++y) {
                TwoDimElement* e = device->elementGrid[x][y];
                if (!e || e->domainId != card->domain)
                    continue;
                // Testing the owner keeps a side shared by two elements from receiving the same
                // card's charge twice.
                for (int side = 0; side < 4; ++side)
                    if (e->ownsEdge[side] && TWOsideMatches(e, side, card))
                        TWOapplyBoundary(device, e, side, card);
            }
}
