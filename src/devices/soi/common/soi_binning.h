// The binning of the SOI kinds' listed values at a size record's
// geometry, on any model with binunit and the length, width and cross
// coefficient arrays and any size record with leff and weff.
#pragma once

// The geometry factors: unit / leff, unit / weff and unit^2 / (leff weff),
// the unit a micron with binunit 1.
struct SOIbinGeometry {
    double invL, invW, invLW;
};

// Every sum's value from its base and coefficients; the factors for the
// values a kind bins on its own.
template <class Model, class Size, class Sums> SOIbinGeometry SOIbinSums(const Model* m, Size* s, const Sums& sums)
{
    const double unit = m->binunit == 1 ? 1.0e-6 : 1.0;
    const double invL = unit / s->leff;
    const double invW = unit / s->weff;
    const double invLW = unit * unit / (s->leff * s->weff);
    for (const auto& sum : sums) {
        const int k = sum.index;
        s->*sum.value = m->*sum.base + m->lengthCoef[k] * invL + m->widthCoef[k] * invW + m->crossCoef[k] * invLW;
    }
    return { invL, invW, invLW };
}
