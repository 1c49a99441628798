// Surface mobility of the channel elements of a two-dimensional device
// (the semiconductor elements under an oxide) and its Jacobian terms.
//
// Per carrier the model F(|Ea|, |Epar|) is the low-field mobility reduced by
// the averaged normal field Ea (trfmob) and by the longitudinal field Epar
// (fldmob); the surface mobility is F(Ea) - r dF/dEperp(Ea), with r the
// offset between the oxide field and the element's normal field. Its exact
// derivatives need F's first and second derivatives, which a hyper-dual
// evaluation of F gives without hand-derived formulas per field model.
#include "grelt/input/numerical_settings.h"
#include "grelt/support/material.h"
#include "grelt/twod/twod_bias.h"
#include "grelt/twod/twod_equations.h"
#include "maths/sparse/sparse.h"

#include <cmath>

namespace {

// A number with two first-order parts and their product part: evaluating
// f at (x, a, b, 0) gives f, f' a, f' b and f'' a b (or, seeding two
// variables, both first derivatives and the mixed second one).
struct TwoHyper {
    double v, a, b, ab;
};

TwoHyper operator+(TwoHyper x, TwoHyper y) { return {x.v + y.v, x.a + y.a, x.b + y.b, x.ab + y.ab}; }
TwoHyper operator+(double c, TwoHyper x) { return {c + x.v, x.a, x.b, x.ab}; }
TwoHyper operator*(double c, TwoHyper x) { return {c * x.v, c * x.a, c * x.b, c * x.ab}; }
TwoHyper operator*(TwoHyper x, TwoHyper y)
{
    return {x.v * y.v, x.v * y.a + x.a * y.v, x.v * y.b + x.b * y.v, x.v * y.ab + x.a * y.b + x.b * y.a + x.ab * y.v};
}

// f(x) from its value and first two derivatives at x.v.
TwoHyper TWOapply(TwoHyper x, double f, double df, double d2f)
{
    return {f, df * x.a, df * x.b, df * x.ab + d2f * x.a * x.b};
}

TwoHyper TWOinverse(TwoHyper x)
{
    const double r = 1.0 / x.v;
    return TWOapply(x, r, -r * r, 2.0 * r * r * r);
}

TwoHyper TWOinverseSqrt(TwoHyper x)
{
    const double r = 1.0 / std::sqrt(x.v);
    return TWOapply(x, r, -0.5 * r / x.v, 0.75 * r / (x.v * x.v));
}

struct TwoSurfaceCoefficients {
    double mu0, thetaA, thetaB, vsat, vwarm, warm;  // warm: 8.8 electrons, 1.6 holes
    bool electrons;
};

// F at the normal field u = |Ea| and longitudinal field w = |Epar|.
TwoHyper TWOsurfaceModel(const TwoSurfaceCoefficients& k, int fieldModel, TwoHyper u, TwoHyper w)
{
    TwoHyper mu = {k.mu0, 0.0, 0.0, 0.0};
    if (numericalSettings.trfmob)
        mu = k.mu0 * TWOinverse(1.0 + (k.thetaA * u + k.thetaB * (u * u)));
    if (!numericalSettings.fldmob)
        return mu;
    const TwoHyper ratio = (1.0 / k.vsat) * (mu * w);
    if (fieldModel == 2 || fieldModel == 3 || fieldModel == 4) {
        if (k.electrons)
            return mu * TWOinverseSqrt(1.0 + ratio * ratio);
        return mu * TWOinverse(1.0 + ratio);
    }
    const TwoHyper x = (1.0 / k.vwarm) * (mu * w);
    const TwoHyper s = x * TWOinverse(k.warm + x);
    return mu * TWOinverseSqrt(1.0 + (x * s + ratio * ratio));
}

double TWOsign(double x) { return x < 0.0 ? -1.0 : 1.0; }

// The surface value and its three derivatives of one carrier, stored into
// the element's fields of that carrier.
void TWOsurfaceMobility(const TwoSurfaceCoefficients& k, int fieldModel, TwoDimElement* e, double ex, double ey,
                        double es, double* muSurf, double* dEs, double* dEx, double* dEy)
{
    const bool first = (e->channelFlags & TWO_CHANNEL_FIRST) != 0;
    const double parallel = e->alongY ? ey : ex;
    const double normal = first ? es : (e->alongY ? ex : ey);
    // Ea = alpha Eperp + beta Es, r = gamma (Es - Eperp).
    const double alpha = k.electrons ? 0.5 : 2.0 / 3.0;
    const double beta = 1.0 - alpha;
    const double gamma = k.electrons ? 0.5 : 2.0 / 3.0;
    const double ea = numericalSettings.trfmob ? alpha * normal + beta * es : normal;
    const double r = numericalSettings.trfmob ? gamma * (es - normal) : 0.0;
    const double u = std::fabs(ea);
    const double w = std::fabs(parallel);
    const double su = TWOsign(ea);
    const double sw = TWOsign(parallel);
    const TwoHyper byU = TWOsurfaceModel(k, fieldModel, {u, 1.0, 1.0, 0.0}, {w, 0.0, 0.0, 0.0});
    const TwoHyper mixed = TWOsurfaceModel(k, fieldModel, {u, 1.0, 0.0, 0.0}, {w, 0.0, 1.0, 0.0});
    const double f = byU.v;
    const double fu = byU.a * su;  // dF/dEa with the sign of Ea
    const double fuu = byU.ab;
    const double fw = mixed.b * sw;
    const double fuw = mixed.ab * su * sw;
    *muSurf = f - r * fu;
    double dNormal = 0.0;
    double dSurface = 0.0;
    if (numericalSettings.trfmob) {
        dSurface = beta * fu - gamma * fu - r * fuu * beta;
        dNormal = alpha * fu + gamma * fu - r * fuu * alpha;
    }
    const double dParallel = numericalSettings.fldmob ? fw - r * fuw : 0.0;
    if (first) {
        dSurface += dNormal;
        dNormal = 0.0;
    }
    *dEs = dSurface;
    *(e->alongY ? dEx : dEy) = dNormal;
    *(e->alongY ? dEy : dEx) = dParallel;
}

// The oxide element's field across the oxide (normalised displacement
// field) for a channel whose oxide lies on `side` of its first element.
double TWOoxideField(const TwoDimChannel* channel, double* tOverEps)
{
    const TwoDimElement* o = channel->oxide;
    const bool vertical = channel->side == TWO_SIDE_TOP || channel->side == TWO_SIDE_BOTTOM;
    // Across a horizontal interface the left and right sides cross the
    // oxide, across a vertical one the top and bottom sides.
    const int s1 = vertical ? TWO_SIDE_LEFT : TWO_SIDE_TOP;
    const int s2 = vertical ? TWO_SIDE_RIGHT : TWO_SIDE_BOTTOM;
    const double t = vertical ? o->dy : o->dx;
    *tOverEps = t / o->permittivity;
    const int facing = twoOppositeSide(channel->side);
    return -(0.5 * o->permittivity) * (o->side[s1]->dpsi + o->side[s2]->dpsi) / t + 0.5 * o->side[facing]->fixedCharge;
}

// Derivatives of the element's fields with respect to its corner
// potentials: Ex = -(top + bottom dpsi) / 2dx, Ey = -(left + right) / 2dy.
constexpr double twoExSign[4] = {1.0, -1.0, -1.0, 1.0};
constexpr double twoEySign[4] = {1.0, 1.0, -1.0, -1.0};

// The sign with which the oxide corners facing the channel enter the
// oxide field, by the side of the channel element where the oxide lies
// (the far corners enter with the other sign).
constexpr double twoFacingSign[4] = {-1.0, 1.0, 1.0, -1.0};

// One carrier's terms: each edge's current depends on the mobility through
// G = f sg / h, the mobility on the corner potentials through the element
// fields and on the oxide potentials through Es.
void TWOsurfaceCarrierJacobian(int side, TwoDimElement* e, double tOverEps, bool electrons)
{
    const double dMuDEx = electrons ? e->dMuNdEx : e->dMuPdEx;
    const double dMuDEy = electrons ? e->dMuNdEy : e->dMuPdEy;
    const double dMuDEs = electrons ? e->dMuNdEs : e->dMuPdEs;
    double dMuDPsi[4];
    for (int k = 0; k < 4; ++k)
        dMuDPsi[k] = dMuDEx * twoExSign[k] / (2.0 * e->dx) + dMuDEy * twoEySign[k] / (2.0 * e->dy);
    const double dEsFacing = twoFacingSign[side] / (2.0 * tOverEps);
    for (int s = 0; s < 4; ++s) {
        const TwoDimEdge* edge = e->side[s];
        const bool horizontal = s % 2 == 0;
        const double h = horizontal ? e->dx : e->dy;
        const double f = horizontal ? 0.5 * e->dy : 0.5 * e->dx;
        // The element's share w of the edge current is f over the face of
        // both elements, which both stamp the current with their own f:
        // the element's mobility reaches the residual as f sg / h.
        const double g = f * (electrons ? edge->sgN : edge->sgP) / h;
        const int ends[2] = {twoSideStart[s], twoSideEnd[s]};
        for (int end = 0; end < 2; ++end) {
            TwoDimNode* row = e->corner[ends[end]];
            if (row->kind == TWO_KIND_CONTACT)
                continue;
            const double sign = end == 0 ? 1.0 : -1.0;
            for (int k = 0; k < 4; ++k) {
                SparseElement* entry =
                    electrons ? *TWOnPsiSlot(row, twoRelative(ends[end], k)) : *TWOpPsiSlot(row, twoRelative(ends[end], k));
                entry->Re += sign * g * dMuDPsi[k];
            }
            const int slot = twoSurfaceSlot(side, ends[end]);
            SparseElement* const* in = electrons ? row->jNPsiIn : row->jPPsiIn;
            SparseElement* const* far = electrons ? row->jNPsiFar : row->jPPsiFar;
            const double term = sign * g * dMuDEs * dEsFacing;
            for (int j = 0; j < 2; ++j) {
                in[slot + j]->Re += term;
                far[slot + j]->Re -= term;
            }
        }
    }
}

TwoSurfaceCoefficients TWOelectronCoefficients(const MaterialInfo* m, const TwoDimElement* e)
{
    return {e->muN, m->thetaAN, m->thetaBN, m->vsatN, m->vwarmN, 8.8, true};
}

TwoSurfaceCoefficients TWOholeCoefficients(const MaterialInfo* m, const TwoDimElement* e)
{
    return {e->muP, m->thetaAP, m->thetaBP, m->vsatP, m->vwarmP, 1.6, false};
}

}  // namespace

void TWOsurfMobElectron(const MaterialInfo* material, TwoDimElement* element, double ex, double ey, double es)
{
    TWOsurfaceMobility(TWOelectronCoefficients(material, element), material->fieldModel, element, ex, ey, es,
                       &element->muSurfN, &element->dMuNdEs, &element->dMuNdEx, &element->dMuNdEy);
}

void TWOsurfMobHole(const MaterialInfo* material, TwoDimElement* element, double ex, double ey, double es)
{
    TWOsurfaceMobility(TWOholeCoefficients(material, element), material->fieldModel, element, ex, ey, es,
                       &element->muSurfP, &element->dMuPdEs, &element->dMuPdEx, &element->dMuPdEy);
}

void TWOelementSurfMob(TwoDimElement* element, double es)
{
    const TwoDimEdge* const* side = element->side;
    auto sum = [side](int s1, int s2, double band1, double band2) {
        return side[s1]->dpsi + band1 + side[s2]->dpsi + band2;
    };
    const double exN = -sum(TWO_SIDE_TOP, TWO_SIDE_BOTTOM, side[TWO_SIDE_TOP]->bandN, side[TWO_SIDE_BOTTOM]->bandN) /
                       (2.0 * element->dx);
    const double eyN = -sum(TWO_SIDE_LEFT, TWO_SIDE_RIGHT, side[TWO_SIDE_LEFT]->bandN, side[TWO_SIDE_RIGHT]->bandN) /
                       (2.0 * element->dy);
    const double exP = -sum(TWO_SIDE_TOP, TWO_SIDE_BOTTOM, -side[TWO_SIDE_TOP]->bandP, -side[TWO_SIDE_BOTTOM]->bandP) /
                       (2.0 * element->dx);
    const double eyP = -sum(TWO_SIDE_LEFT, TWO_SIDE_RIGHT, -side[TWO_SIDE_LEFT]->bandP, -side[TWO_SIDE_RIGHT]->bandP) /
                       (2.0 * element->dy);
    TWOsurfMobElectron(element->material, element, exN, eyN, es);
    TWOsurfMobHole(element->material, element, exP, eyP, es);
}

void TWOsurfMobJacobian(int side, TwoDimElement* element, double tOverEps)
{
    TWOsurfaceCarrierJacobian(side, element, tOverEps, true);
    TWOsurfaceCarrierJacobian(side, element, tOverEps, false);
}

void TWOsurfMobJacobianN(int side, TwoDimElement* element, double tOverEps)
{
    TWOsurfaceCarrierJacobian(side, element, tOverEps, true);
}

void TWOsurfMobJacobianP(int side, TwoDimElement* element, double tOverEps)
{
    TWOsurfaceCarrierJacobian(side, element, tOverEps, false);
}

void TWOchannelTerms(TwoDimDevice* device)
{
    for (const TwoDimChannel* channel = device->channels; channel; channel = channel->next) {
        double tOverEps = 0.0;
        const double es = TWOoxideField(channel, &tOverEps);
        const int deeper = twoOppositeSide(channel->side);
        for (TwoDimElement* e = channel->first; e && e->channelId == channel->number; e = e->adjacent[deeper])
            TWOelementSurfMob(e, es);
    }
}

void TWOchannelJacobian(TwoDimDevice* device, TwoCarriers carriers)
{
    for (const TwoDimChannel* channel = device->channels; channel; channel = channel->next) {
        double tOverEps = 0.0;
        TWOoxideField(channel, &tOverEps);
        const int deeper = twoOppositeSide(channel->side);
        for (TwoDimElement* e = channel->first; e && e->channelId == channel->number; e = e->adjacent[deeper]) {
            if (carriers == TWO_CARRIERS_BOTH)
                TWOsurfMobJacobian(channel->side, e, tOverEps);
            else if (carriers == TWO_CARRIERS_ELECTRONS)
                TWOsurfMobJacobianN(channel->side, e, tOverEps);
            else
                TWOsurfMobJacobianP(channel->side, e, tOverEps);
        }
    }
}
