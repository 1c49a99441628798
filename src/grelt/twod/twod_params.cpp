/*
 * Gives a device's elements, nodes and edges their temperature-dependent values, normalises them,
 * and puts bias on contacts. A first pass over the elements works in physical units, a second
 * divides by the norms, and contact voltages are set on the normalised result. Nodes and edges are
 * shared between elements, so ownership flags decide which element writes or scales each one.
 */
#include "grelt/input/numerical_settings.h"
#include "grelt/support/globals.h"
#include "grelt/support/material.h"
#include "grelt/support/mobility.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_geometry.h"
#include "grelt/twod/twod_setup.h"

#include <cmath>

namespace {

// Work function given to a contact node of an insulator element.
constexpr double TWO_INSULATOR_CONTACT_AFFINITY = 4.1;

// At |dopNet| equal to the reference density g is 0 and the gap shrinks by sqrt(0.5), about 0.707,
// times the coefficient. Zero doping returns the plain gap, because its log is not finite.
double TWOnarrowedGap(const MaterialInfo* m, double dopNet)
{
    if (!numericalSettings.bgn || dopNet == 0.0)
        return m->eg;
    const bool nType = dopNet > 0.0;
    const double g = std::log(std::fabs(dopNet) / (nType ? m->nref : m->pref));
    return m->eg - (std::sqrt(g * g + 0.5) + g) * (nType ? m->dEgdN : m->dEgdP);
}

// Band offset of a node: -phi_m of the material of the element that owns it
// (for a node of a heterojunction, the owner's material).
double TWObandOffset(const TwoDimElement* element, int corner)
{
    if (element->ownsNode[corner])
        return -element->material->refPsi;
    const TwoDimElement* owner = TWOowningElement(element->corner[corner]);
    return -(owner ? owner->material : element->material)->refPsi;
}

void TWOinsulatorParams(TwoDimElement* e)
{
    for (int c = 0; c < 4; ++c) {
        if (!e->ownsNode[c])
            continue;
        TwoDimNode* node = e->corner[c];
        const bool contact = node->kind == TWO_KIND_CONTACT;
        // For nodes on the device's contact list this affinity is provisional: TWOmaterialParams
        // ends by replacing it with the contact's work function.
        node->affinity = contact ? TWO_INSULATOR_CONTACT_AFFINITY : e->material->affin;
        node->bandGap = contact ? 0.0 : e->material->eg;
    }
}

void TWOsemiconductorParams(TwoDimElement* e)
{
    const MaterialInfo* m = e->material;
    const double c = std::sqrt(m->nc) * std::sqrt(m->nv);
    for (int k = 0; k < 4; ++k) {
        if (!e->ownsNode[k])
            continue;
        TwoDimNode* node = e->corner[k];
        node->bandGap = TWOnarrowedGap(m, node->dopNet);
        // Needs the narrowed gap stored just above: with Vt 0.025, a gap smaller by 0.05
        // multiplies niEff by exp(1), about 2.72.
        node->niEff = c * std::exp(-0.5 * node->bandGap / currentGlobals.Vt);
        node->affinity = m->affin;
        if (numericalSettings.conctau) {
            node->tauN = m->tn0 / (1.0 + node->dopTotal / m->nsrhn);
            node->tauP = m->tp0 / (1.0 + node->dopTotal / m->nsrhp);
        } else {
            node->tauN = m->tn0;
            node->tauP = m->tp0;
        }
    }
    for (int s = 0; s < 4; ++s) {
        if (!e->ownsEdge[s])
            continue;
        TwoDimEdge* edge = e->side[s];
        const int start = twoSideStart[s];
        const int end = twoSideEnd[s];
        edge->fixedCharge = 0.0;
        // An end node may belong to another element, so its niEff must already have been set by
        // then. Equal niEff and a single material make both band terms 0; a material offset enters
        // them with opposite signs.
        const double l = std::log(e->corner[end]->niEff / e->corner[start]->niEff);
        const double delta = TWObandOffset(e, end) - TWObandOffset(e, start);
        edge->bandN = l + delta;
        edge->bandP = l - delta;
    }
    double total = 0.0, net = 0.0;
    for (const TwoDimNode* node : e->corner) {
        total += node->dopTotal;
        net += node->dopNet;
    }
    concDepMobility(m, 0.25 * total, 0.25 * net, &e->muN, &e->muP);
}

}  // namespace

void TWOneutralValues(TwoDimNode* node, double phiM)
{
    const double r = node->dopNet / node->niEff;
    double psi = 0.0;
    // This is asinh(r / 2); taking |r| and restoring the sign avoids cancellation for strong p
    // doping. For r = 1.5: 1.25 + 0.75 = 2, so n = 2 niEff, p = 0.5 niEff, and n - p = 1.5 niEff.
    if (r != 0.0)
        psi = (r < 0.0 ? -1.0 : 1.0) * std::log(std::sqrt(1.0 + 0.25 * r * r) + 0.5 * std::fabs(r));
    node->n = node->niEff * std::exp(psi);
    node->p = node->niEff * std::exp(-psi);
    node->psi = phiM + psi;
}

TwoDimElement* TWOowningElement(const TwoDimNode* node)
{
    for (int i = 0; i < 4; ++i) {
        TwoDimElement* element = node->around[i];
        if (element && element->ownsNode[twoCornerOfAround(i)])
            return element;
    }
    return nullptr;
}

void TWOmaterialParams(TwoDimDevice* device)
{
    for (int i = 1; i <= device->elementCount; ++i) {
        TwoDimElement* e = device->elements[i];
        e->dx = device->xLines[e->corner[TWO_CORNER_TR]->ix] - device->xLines[e->corner[TWO_CORNER_TL]->ix];
        e->dy = device->yLines[e->corner[TWO_CORNER_BL]->iy] - device->yLines[e->corner[TWO_CORNER_TL]->iy];
        e->permittivity = e->material->eps;
        if (e->kind == TWO_KIND_INSULATOR)
            TWOinsulatorParams(e);
        else if (e->kind == TWO_KIND_SEMICONDUCTOR)
            TWOsemiconductorParams(e);
    }
    // Must follow the element loop, which writes affinities into the same nodes.
    for (TwoDimContact* contact = device->contacts; contact; contact = contact->next)
        for (int i = 0; i < contact->nodeCount; ++i)
            contact->nodes[i]->affinity = contact->workFunction;
}

void TWOscaleQuantities(TwoDimDevice* device)
{
    const GLOBvalues& g = currentGlobals;
    for (int i = 1; i <= device->elementCount; ++i) {
        TwoDimElement* e = device->elements[i];
        e->dx /= g.LNorm;
        e->dy /= g.LNorm;
        e->permittivity /= g.EpsNorm;
        for (int c = 0; c < 4; ++c) {
            // Without this test a node shared by four elements would be divided four times. A
            // repeated call divides again: TWOmaterialParams rewrites niEff, gap and affinity but
            // not the dopings, which must be back in physical units first.
            if (e->ownsNode[c]) {
                TwoDimNode* node = e->corner[c];
                node->dopNet /= g.NNorm;
                node->dopDonor /= g.NNorm;
                node->dopAcceptor /= g.NNorm;
                node->niEff /= g.NNorm;
                node->bandGap /= g.VNorm;
                node->affinity /= g.VNorm;
            }
            if (e->ownsEdge[c])
                e->side[c]->fixedCharge /= g.NNorm * g.LNorm;
        }
    }
}

void TWOsetContactVoltage(TwoDimContact* contact, double voltage)
{
    const GLOBvalues& g = currentGlobals;
    for (int i = 0; i < contact->nodeCount; ++i) {
        TwoDimNode* node = contact->nodes[i];
        const TwoDimElement* e = TWOowningElement(node);
        if (e && e->kind == TWO_KIND_INSULATOR) {
            // An owned node's psi is set afresh, so a new voltage replaces the old one instead of
            // adding to it.
            node->psi = g.RefPsi - node->affinity;
            node->n = node->p = 0.0;
        } else if (e) {
            TWOneutralValues(node, e->material->refPsi);
        }
        node->psi += voltage / g.VNorm;
    }
}
