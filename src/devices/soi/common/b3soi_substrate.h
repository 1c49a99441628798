// The substrate capacitance curve of a B3SOI source or drain against the
// backgate, on the family's model and size records and any side record
// with boxCap, minCap, coefA, coefB and q0.
#pragma once

// The charge at v on the curve and its capacitance: without csdmin the
// box capacitance alone; else lowCap below the first of vsdfb and vsdth
// (vsdfb first where the substrate accumulates), a cubic blend through
// vsdMid to the last, highCap above it.
template <class Model, class Size, class Side>
inline void B3SOIsubstrateCharge(const Model* m, const Size* s, double vsdMid, const Side& c, double v, double& q,
    double& cap)
{
    if (s->csdmin == 0.0) {
        q = c.boxCap * v;
        cap = c.boxCap;
        return;
    }
    const bool accumulates = (s->nsub > 0.0 && m->type > 0) || (s->nsub < 0.0 && m->type < 0);
    const double first = accumulates ? s->vsdfb : s->vsdth;
    const double last = accumulates ? s->vsdth : s->vsdfb;
    const double lowCap = accumulates ? c.boxCap : c.minCap;
    const double highCap = accumulates ? c.minCap : c.boxCap;
    if (v < first) {
        q = (v - first) * lowCap;
        cap = lowCap;
    } else if (v < vsdMid) {
        const double t = v - first;
        q = (lowCap - c.coefA * t * t / 3.0) * t;
        cap = lowCap - c.coefA * t * t;
    } else if (v < last) {
        const double t = v - last;
        q = c.coefB * t * t * t / 3.0 + highCap * v + c.q0;
        cap = c.coefB * t * t + highCap;
    } else {
        q = highCap * v + c.q0;
        cap = highCap;
    }
}
