// The currents the last evaluation of a BSIM4v5 or BSIM4v6 instance
// predicts at new voltages, beside the totals it stored: the bypass test of
// the evaluation and the convergence test compare each pair. The instance
// record of either kind holds the operating-point fields by the same names.
//
//   B4deltas d = B4deltasAt(here, state0, v);   the steps from the stored point
//   B4prediction p = B4predict(here, d, vses0); the pairs (hat, tot)
#pragma once

#include "devices/bsim4/common/b4_states.h"

// Type-signed terminal-frame voltages of one iteration.
struct B4voltages {
    double vds, vgs, vbs, vdbs, vsbs, vses, vdes;
};

struct B4deltas {
    double delvbd, delvdbd, delvgd, delvds, delvgs, delvbs, delvsbs, delvses, delvded;
    double delvbdJct, delvbsJct;
    double vdedo;     // stored vdes - stored vds
    double storedVses;
};

// Each pair: the stored total and the first-order prediction.
struct B4prediction {
    double Idtot, cdhat;
    double Ibtot, cbhat;
    double Igstot, cgshat;
    double Igdtot, cgdhat;
    double Igbtot, cgbhat;
    double Isestot, cseshat;
    double Idedtot, cdedhat;
};

template <class Instance> B4deltas B4deltasAt(const Instance* here, const double* s0, const B4voltages& v)
{
    const double vbd = v.vbs - v.vds;
    const double vdbd = v.vdbs - v.vds;
    const double vgd = v.vgs - v.vds;
    const double vgdo = s0[B4_STATE_VGS] - s0[B4_STATE_VDS];
    B4deltas d;
    d.vdedo = s0[B4_STATE_VDES] - s0[B4_STATE_VDS];
    d.storedVses = s0[B4_STATE_VSES];
    d.delvbd = vbd - s0[B4_STATE_VBD];
    d.delvdbd = vdbd - s0[B4_STATE_VDBD];
    d.delvgd = vgd - vgdo;
    d.delvds = v.vds - s0[B4_STATE_VDS];
    d.delvgs = v.vgs - s0[B4_STATE_VGS];
    d.delvbs = v.vbs - s0[B4_STATE_VBS];
    d.delvsbs = v.vsbs - s0[B4_STATE_VSBS];
    d.delvses = v.vses - s0[B4_STATE_VSES];
    d.delvded = v.vdes - v.vds - d.vdedo;
    d.delvbdJct = here->rbodymod ? d.delvdbd : d.delvbd;
    d.delvbsJct = here->rbodymod ? d.delvsbs : d.delvbs;
    return d;
}

template <class Instance> B4prediction B4predict(const Instance* h, const B4deltas& d)
{
    B4prediction p;
    if (h->modeSign >= 0) {
        p.Idtot = h->id + h->isub - h->ibd + h->igidl;
        p.cdhat = p.Idtot - h->gbd * d.delvbdJct + (h->gmbs + h->gIsubB + h->gIgidlB) * d.delvbs
            + (h->gm + h->gIsubG + h->gIgidlG) * d.delvgs + (h->gds + h->gIsubD + h->gIgidlD) * d.delvds;
        p.Ibtot = h->ibs + h->ibd - h->igidl - h->igisl - h->isub;
        p.cbhat = p.Ibtot + h->gbd * d.delvbdJct + h->gbs * d.delvbsJct - (h->gIsubB + h->gIgidlB) * d.delvbs
            - (h->gIsubG + h->gIgidlG) * d.delvgs - (h->gIsubD + h->gIgidlD - h->gIgislS) * d.delvds
            - h->gIgislG * d.delvgd - h->gIgislB * d.delvbd;
        p.Igstot = h->igs + h->igcs;
        p.cgshat = p.Igstot + (h->gIgsG + h->gIgcsG) * d.delvgs + h->gIgcsD * d.delvds + h->gIgcsB * d.delvbs;
        p.Igdtot = h->igd + h->igcd;
        p.cgdhat = p.Igdtot + h->gIgdG * d.delvgd + h->gIgcdG * d.delvgs + h->gIgcdD * d.delvds
            + h->gIgcdB * d.delvbs;
        p.Igbtot = h->igb;
        p.cgbhat = p.Igbtot + h->gIgbG * d.delvgs + h->gIgbD * d.delvds + h->gIgbB * d.delvbs;
    } else {
        p.Idtot = h->id + h->ibd - h->igidl;
        p.cdhat = p.Idtot + h->gbd * d.delvbdJct + h->gmbs * d.delvbd + h->gm * d.delvgd
            - (h->gds + h->gIgidlS) * d.delvds - h->gIgidlG * d.delvgs - h->gIgidlB * d.delvbs;
        p.Ibtot = h->ibs + h->ibd - h->igidl - h->igisl - h->isub;
        p.cbhat = p.Ibtot + h->gbs * d.delvbsJct + h->gbd * d.delvbdJct - (h->gIsubB + h->gIgislB) * d.delvbd
            - (h->gIsubG + h->gIgislG) * d.delvgd + (h->gIsubD + h->gIgislD - h->gIgidlS) * d.delvds
            - h->gIgidlG * d.delvgs - h->gIgidlB * d.delvbs;
        p.Igstot = h->igs + h->igcd;
        p.cgshat = p.Igstot + h->gIgsG * d.delvgs + h->gIgcdG * d.delvgd - h->gIgcdD * d.delvds
            + h->gIgcdB * d.delvbd;
        p.Igdtot = h->igd + h->igcs;
        p.cgdhat = p.Igdtot + (h->gIgdG + h->gIgcsG) * d.delvgd - h->gIgcsD * d.delvds + h->gIgcsB * d.delvbd;
        p.Igbtot = h->igb;
        p.cgbhat = p.Igbtot + h->gIgbG * d.delvgd - h->gIgbD * d.delvds + h->gIgbB * d.delvbd;
    }
    p.Isestot = h->gstot * d.storedVses;
    p.cseshat = p.Isestot + h->gstot * d.delvses + h->gstotD * d.delvds + h->gstotG * d.delvgs
        + h->gstotB * d.delvbs;
    p.Idedtot = h->gdtot * d.vdedo;
    p.cdedhat = p.Idedtot + h->gdtot * d.delvded + h->gdtotD * d.delvds + h->gdtotG * d.delvgs
        + h->gdtotB * d.delvbs;
    return p;
}

// The reverse-mode drain and bulk predictions of a 4.2 card's bypass test:
// the GISL terms of the drain with the voltages themselves (vgd, vbd, vds),
// the bulk's with the GIDL derivatives on the drain-side steps.
template <class Instance>
void B4predictReverse42(const Instance* h, const B4deltas& d, double vgd, double vbd, double vds, B4prediction* p)
{
    p->Idtot = h->id + h->ibd - h->igisl;
    p->cdhat = p->Idtot + h->gbd * d.delvbdJct + h->gmbs * d.delvbd + h->gm * d.delvgd - h->gds * d.delvds
        - h->gIgislG * vgd - h->gIgislB * vbd + h->gIgislS * vds;
    p->cbhat = p->Ibtot + h->gbs * d.delvbsJct + h->gbd * d.delvbdJct - (h->gIsubB + h->gIgidlB) * d.delvbd
        - (h->gIsubG + h->gIgidlG) * d.delvgd + (h->gIsubD + h->gIgidlD) * d.delvds - h->gIgislG * d.delvgs
        - h->gIgislB * d.delvbs + h->gIgislS * d.delvds;
}

// The type-signed voltages of an instance at the solution x (node 0 reads
// as ground).
template <class Instance> B4voltages B4voltagesAt(const Instance* h, const double* x, double type)
{
    const int* t = h->header.terminalNodes; // drain, gate, source, bulk
    const double vsp = x[h->sNodePrime];
    return { type * (x[h->dNodePrime] - vsp), type * (x[h->gNodePrime] - vsp), type * (x[h->bNodePrime] - vsp),
             type * (x[h->dbNode] - vsp),     type * (x[h->sbNode] - vsp),     type * (x[t[2]] - vsp),
             type * (x[t[0]] - vsp) };
}
