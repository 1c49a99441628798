/*
 * Derives field, current and avalanche generation at a node from values stored on the edges around
 * it. TWOnodeAxes first sorts those edges into a before and an after edge per axis, then the axis
 * helpers reduce each pair to one component, and the public functions combine x and y. With two
 * edges the component is a weighted mean; with a single edge it is that edge's value at a contact
 * node and zero elsewhere. Nothing in the mesh is changed, but the ownership flags and the edge
 * values must be up to date.
 */
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_geometry.h"
#include "grelt/twod/twod_output.h"

#include "grelt/support/globals.h"
#include "grelt/support/material.h"
#include "grelt/twod/twod_equations.h"

#include <cmath>

namespace {

// One edge touching a node, with the element that owns it and its length.
struct TwoNodeEdge {
    const TwoDimEdge* edge;
    const TwoDimElement* owner;
    double length;
};

// The edges of a node along one axis: before it (left or above) and after
// it (right or below); null where absent or owned by no element.
struct TwoNodeAxis {
    TwoNodeEdge before, after;
};

// Two elements around the node can share an edge; taking it from its owner alone fills each place
// once and fixes whose kind and permittivity apply. A node that starts a side has that edge after
// it: around entry 2 sees the node as top-left corner and can supply the right and lower edges.
void TWOnodeAxes(const TwoDimNode* node, TwoNodeAxis* x, TwoNodeAxis* y)
{
    *x = {};
    *y = {};
    for (int i = 0; i < 4; ++i) {
        const TwoDimElement* e = node->around[i];
        if (!e)
            continue;
        const TwoNeighbourRow& row = twoNeighbourTable[i];
        if (e->ownsEdge[row.hSide])
            (row.startOfH ? x->after : x->before) = {e->side[row.hSide], e, e->dx};
        if (e->ownsEdge[row.vSide])
            (row.startOfV ? y->after : y->before) = {e->side[row.vSide], e, e->dy};
    }
}

// Each slope is weighted by the length of the opposite edge, which gives the exact slope at the
// node for a parabola through the three points. With lengths 1 before and 3 after and dpsi 2 and
// 12, the slopes are 2 and 4 and the field is -(4 * 1 / 4) - (2 * 3 / 4) = -2.5.
double TWOaxisField(const TwoNodeAxis& axis, bool contact)
{
    const TwoNodeEdge& a = axis.before;
    const TwoNodeEdge& c = axis.after;
    if (a.edge && c.edge) {
        const double sum = a.length + c.length;
        return -(c.edge->dpsi / c.length) * a.length / sum - (a.edge->dpsi / a.length) * c.length / sum;
    }
    const TwoNodeEdge& one = a.edge ? a : c;
    // A missing edge at a node that is no contact means a boundary, where the component normal to
    // it is taken as zero.
    return one.edge && contact ? -one.edge->dpsi / one.length : 0.0;
}

// Uses the opposite-length weights of TWOaxisField, so the nearer edge midpoint counts more.
void TWOaxisCurrents(const TwoNodeAxis& axis, bool contact, double* jn, double* jp, double* jd)
{
    const TwoNodeEdge& a = axis.before;
    const TwoNodeEdge& c = axis.after;
    *jn = *jp = *jd = 0.0;
    if (a.edge && c.edge) {
        const double sum = a.length + c.length;
        const double wAfter = a.length / sum;
        const double wBefore = c.length / sum;
        // Next to an insulator the electron and hole components keep the zeros set above, and only
        // the displacement part is filled in.
        if (a.owner->kind == TWO_KIND_INSULATOR || c.owner->kind == TWO_KIND_INSULATOR) {
            *jd = wAfter * c.owner->permittivity * c.edge->currD + wBefore * a.owner->permittivity * a.edge->currD;
            return;
        }
        *jn = wAfter * c.edge->currN + wBefore * a.edge->currN;
        *jp = wAfter * c.edge->currP + wBefore * a.edge->currP;
        *jd = wAfter * c.edge->currD + wBefore * a.edge->currD;
        return;
    }
    const TwoNodeEdge& one = a.edge ? a : c;
    if (one.edge && contact) {
        *jn = one.edge->currN;
        *jp = one.edge->currP;
        *jd = one.edge->currD;
    }
}

// Electron and hole current and field components of one axis for the
// avalanche generation: both edges weighted by the length on the other
// side (no current when either owner is an insulator); one edge only at a
// contact node.
struct TwoAxisCarriers {
    double jn, jp, en, ep;
};

// The band terms shift the potential difference separately for each carrier, so the two fields
// differ where bandN or bandP is not zero. Next to an insulator the fields are still formed; only
// the currents stay zero.
TwoAxisCarriers TWOaxisCarriers(const TwoNodeAxis& axis, bool contact)
{
    auto fieldN = [](const TwoNodeEdge& e) { return -(e.edge->dpsi + e.edge->bandN) / e.length; };
    auto fieldP = [](const TwoNodeEdge& e) { return -(e.edge->dpsi - e.edge->bandP) / e.length; };
    const TwoNodeEdge& a = axis.before;
    const TwoNodeEdge& c = axis.after;
    if (a.edge && c.edge) {
        const double sum = a.length + c.length;
        const double wAfter = a.length / sum;
        const double wBefore = c.length / sum;
        TwoAxisCarriers v{0.0, 0.0, wAfter * fieldN(c) + wBefore * fieldN(a), wAfter * fieldP(c) + wBefore * fieldP(a)};
        if (a.owner->kind != TWO_KIND_INSULATOR && c.owner->kind != TWO_KIND_INSULATOR) {
            v.jn = wAfter * c.edge->currN + wBefore * a.edge->currN;
            v.jp = wAfter * c.edge->currP + wBefore * a.edge->currP;
        }
        return v;
    }
    const TwoNodeEdge& one = a.edge ? a : c;
    if (one.edge && contact)
        return {one.edge->currN, one.edge->currP, fieldN(one), fieldP(one)};
    return {};
}

// The component of the field along the current, or 0 without current.
double TWOfieldAlong(double jx, double jy, double ex, double ey, double* magnitude)
{
    *magnitude = std::sqrt(jx * jx + jy * jy);
    // Projects the field on the current's direction: j = (3, 4) and e = (10, 0) give 30 / 5 = 6.
    // The result is negative when the field opposes the current, and the test avoids a division by
    // zero.
    return *magnitude > 0.0 ? (jx * ex + jy * ey) / *magnitude : 0.0;
}

}  // namespace

double TWOimpactGeneration(const TwoDimElement* element, const TwoDimNode* node)
{
    TwoNodeAxis x, y;
    TWOnodeAxes(node, &x, &y);
    const bool contact = node->kind == TWO_KIND_CONTACT;
    const TwoAxisCarriers cx = TWOaxisCarriers(x, contact);
    const TwoAxisCarriers cy = TWOaxisCarriers(y, contact);
    const MaterialInfo* m = element->material;
    double generation = 0.0;
    double jn = 0.0;
    const double en = TWOfieldAlong(cx.jn, cy.jn, cx.en, cy.en, &jn);
    // The sign test comes first so that the division never sees a zero field. A quotient above 80
    // is skipped, as exp(-80) is about 2e-35 and adds nothing that matters.
    if (jn > 0.0 && en > 0.0 && m->biin / en <= 80.0)
        generation = m->aiin * jn * std::exp(-m->biin / en);
    double jp = 0.0;
    const double ep = TWOfieldAlong(cx.jp, cy.jp, cx.ep, cy.ep, &jp);
    if (jp > 0.0) {
        const GLOBvalues& g = currentGlobals;
        // Above this field fixed coefficients replace the material's own; ENorm and LNorm bring
        // them to normalised units. No limit on the exponent is needed in this branch, since it
        // stays below 1.693e6 / 4.0e5, about 4.2.
        if (ep > 4.0e5 / g.ENorm)
            generation += 6.71e5 * g.LNorm * jp * std::exp(-(1.693e6 / g.ENorm) / ep);
        else if (ep > 0.0 && m->biip / ep <= 80.0)
            generation += m->aiip * jp * std::exp(-m->biip / ep);
    }
    return generation;
}

void TWOfieldAtNode(const TwoDimNode* node, double* ex, double* ey)
{
    TwoNodeAxis x, y;
    TWOnodeAxes(node, &x, &y);
    const bool contact = node->kind == TWO_KIND_CONTACT;
    *ex = TWOaxisField(x, contact);
    *ey = TWOaxisField(y, contact);
}

void TWOcurrentsAtNode(const TwoDimNode* node, double* mun, double* mup, double* jnx, double* jny, double* jpx,
                       double* jpy, double* jdx, double* jdy)
{
    // The mobilities are plain means over the elements present, without weights for their sizes:
    // two elements with 3 and 5 give 4. A node with no element gets zero instead of a division by
    // zero.
    int count = 0;
    double sumN = 0.0, sumP = 0.0;
    for (const TwoDimElement* e : node->around)
        if (e) {
            ++count;
            sumN += e->muN;
            sumP += e->muP;
        }
    *mun = count ? sumN / count : 0.0;
    *mup = count ? sumP / count : 0.0;
    TwoNodeAxis x, y;
    TWOnodeAxes(node, &x, &y);
    const bool contact = node->kind == TWO_KIND_CONTACT;
    TWOaxisCurrents(x, contact, jnx, jpx, jdx);
    TWOaxisCurrents(y, contact, jny, jpy, jdy);
}
