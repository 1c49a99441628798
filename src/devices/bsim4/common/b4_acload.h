// The AC load of the BSIM4 4.5 and 4.6 kinds: for every owned instance,
// the admittance G + j omega C at the operating point the last
// small-signal evaluation stored, each value times m, into the complex
// matrix (no model equation, no right-hand side, no state is written):
//
//   1. the channel response: with acnqsmod the one-pole form of time
//      constant taunet (B4acResponse), else the stored values;
//   2. the oriented conductances (b4_smallsignal.h);
//   3. the capacitive coefficients of the response's real capacitances,
//      times j omega;
//   4. the response's imaginary-origin terms as real parts (B4acExtras);
//   5. the stamps; with trnqsmod a unit on the charge node's diagonal,
//      which the small-signal model does not use.
//
// A kind's loadAc slot is B4slots<K>::loadAc (b4_family.h).
#pragma once

#include "devices/bsim4/common/b4_smallsignal.h"
#include "devices/common/dev_visit.h"

// The channel's response at omega: its real capacitances (the intrinsic
// set of the coefficients) and, with acnqsmod, the capacitive terms that
// the pole turns into conductances (already times omega).
struct B4AcResponse {
    B4Channel channel;
    B4Intrinsic real;
    double cddI, cdgI, cdsI, cdbI, csdI, csgI, cssI, csbI, cgdI, cggI, cgsI, cgbI;
};

// Step 1.
template <class Instance> B4AcResponse B4acResponse(const Instance* h, double omega)
{
    B4AcResponse r {};
    const B4Intrinsic q = B4storedIntrinsic(h);
    if (!h->acnqsmod) {
        r.channel = B4Channel { h->gm, h->gmbs, h->gds, 0.0, 0.0, 0.0 };
        r.real = q;
        return r;
    }
    const double x = omega * h->taunet;
    const double a = 1.0 / (1.0 + x * x);
    const double b = x * a;
    r.channel = B4Channel { h->gm * a, h->gmbs * a, h->gds * a, -h->gm * b, -h->gmbs * b, -h->gds * b };
    B4Intrinsic& c = r.real;
    c.cdd = h->cdd * a, c.cdg = h->cdg * a, c.cds = h->cds * a;
    c.csd = q.csd * a, c.csg = q.csg * a, c.css = q.css * a;
    c.cbg = h->cbg, c.cbd = h->cbd, c.cbs = h->cbs;
    c.cgd = -(c.cdd + c.csd + h->cbd);
    c.cgg = -(c.cdg + c.csg + h->cbg);
    c.cgs = -(c.cds + c.css + h->cbs);
    const double bw = b * omega;
    r.cddI = h->cdd * bw, r.cdgI = h->cdg * bw, r.cdsI = h->cds * bw;
    r.cdbI = -(r.cddI + r.cdgI + r.cdsI);
    r.csdI = q.csd * bw, r.csgI = q.csg * bw, r.cssI = q.css * bw;
    r.csbI = -(r.csdI + r.csgI + r.cssI);
    r.cgdI = -(r.cddI + r.csdI);
    r.cggI = -(r.cdgI + r.csgI);
    r.cgsI = -(r.cdsI + r.cssI);
    r.cgbI = -(r.cgdI + r.cggI + r.cgsI);
    return r;
}

// Step 4: the imaginary-origin terms by the instance's orientation.
template <class Instance> B4RealExtras B4acExtras(const Instance* h, const B4AcResponse& r)
{
    const bool fwd = h->modeSign >= 0;
    B4RealExtras n {};
    double* g = n.row[0];
    double* d = n.row[1];
    double* s = n.row[2];
    g[B4C_G] = r.cggI;
    g[B4C_D] = fwd ? r.cgdI : r.cgsI;
    g[B4C_S] = fwd ? r.cgsI : r.cgdI;
    g[B4C_B] = r.cgbI;
    d[B4C_G] = fwd ? r.cdgI : r.csgI;
    d[B4C_D] = fwd ? r.cddI : r.cssI;
    d[B4C_S] = fwd ? r.cdsI : r.csdI;
    d[B4C_B] = fwd ? r.cdbI : r.csbI;
    s[B4C_G] = fwd ? r.csgI : r.cdgI;
    s[B4C_D] = fwd ? r.csdI : r.cdsI;
    s[B4C_S] = fwd ? r.cssI : r.cddI;
    s[B4C_B] = fwd ? r.csbI : r.cdbI;
    return n;
}

template <class K> void B4acLoadInstance(const typename K::Model* model, const typename K::Instance* h,
    const CircuitRecord* circuit)
{
    const double omega = circuit->omega;
    const B4AcResponse r = B4acResponse(h, omega);
    const B4Conductances c = B4orientedConductances<K>(model, h, circuit->stateVectors[0] + h->header.stateBase);
    const B4Capacitive p = B4capacitive(h, h->sizeParams->cgboTotal, r.real);
    B4stampInstance(h, model->rdsmod != 0, c, p, r.channel, B4acExtras(h, r), 0.0, omega);
    if (h->trnqsmod)
        h->elements[B4_Q_Q]->Re += h->m;
}

template <class K> ErrorCode B4loadAc(ModelHeader* head, CircuitRecord* circuit)
{
    using Model = typename K::Model;
    using Instance = typename K::Instance;
    return DEVvisitOwned<Model, Instance>(
        head, [circuit](Model* model, Instance* here) { B4acLoadInstance<K>(model, here, circuit); });
}
