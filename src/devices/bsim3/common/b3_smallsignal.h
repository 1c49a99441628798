// What the loads of the BSIM3 3.2 and 3.3 kinds share about the charge
// partition of the NQS form: the shares of the drain and source terminals
// in the channel charge and their derivatives, read from a kind's instance
// by the fields' common names (mode, qdrn, cggb ... cdsb).
#pragma once

#include <cmath>

// The shares of the drain and source terminals in the channel charge of
// the NQS form, and their derivatives in the gate, drain, source and bulk
// voltages.
struct B3Shares {
    double dxpart, sxpart;
    double ddx[4], dsx[4]; // gate, drain, source, bulk
};

// Fixed by xpart (0.4, 0 or 0.5 for the oriented drain) when |qcheq| <=
// 1e-5 cox weffCV leffCV, else qdrn / qcheq with its derivatives from the
// stored capacitances.
template <class Model, class Instance, class Size>
B3Shares B3channelShares(const Model* model, const Instance* h, const Size* s, double qcheq)
{
    double x = 0.0;
    double dg = 0.0;
    double dOwnD = 0.0; // by the oriented drain's own voltage
    double dOwnS = 0.0;
    if (std::fabs(qcheq) <= 1.0e-5 * model->cox * s->weffCV * s->leffCV) {
        x = model->xpart < 0.5 ? 0.4 : model->xpart > 0.5 ? 0.0 : 0.5;
    } else {
        x = h->qdrn / qcheq;
        const double csd = -(h->cgdb + h->cddb + h->cbdb);
        const double csg = -(h->cggb + h->cdgb + h->cbgb);
        const double css = -(h->cgsb + h->cdsb + h->cbsb);
        dg = (h->cdgb - x * (h->cdgb + csg)) / qcheq;
        dOwnD = (h->cddb - x * (h->cddb + csd)) / qcheq;
        dOwnS = (h->cdsb - x * (h->cdsb + css)) / qcheq;
    }
    // In terminal voltages: reversed, the oriented drain is the source.
    const bool forward = h->mode > 0;
    const double dd = forward ? dOwnD : dOwnS;
    const double ds = forward ? dOwnS : dOwnD;
    const double own[4] = { dg, dd, ds, -(dg + dd + ds) };
    B3Shares out;
    double* ownShare = forward ? out.ddx : out.dsx;
    double* otherShare = forward ? out.dsx : out.ddx;
    for (int k = 0; k < 4; k++) {
        ownShare[k] = own[k];
        otherShare[k] = -own[k];
    }
    out.dxpart = forward ? x : 1.0 - x;
    out.sxpart = 1.0 - out.dxpart;
    return out;
}
