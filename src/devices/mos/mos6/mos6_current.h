// The level-6 drain current: the n-th power law of the gate overdrive with
// a square-root and a linear bulk term and a static drain feedback in the
// threshold, and bulk-dependent channel-length modulation, with its
// conductances, in the device's frame (vdse >= 0).
//
//   von   = vbi + gamma sarg(vx) - gamma1 vx - sigma vdse,  vgon = vgx - von
//   idsat = betac vgon^nc,  vdsat = kv vgon^nv,  lambda = lambda0 - lambda1 vx
//   saturation (vdse >= vdsat): id = idsat (1 + lambda vdse)
//   linear: id times f = vdst (2 - vdst), vdst = vdse / vdsat
//
// where vx is vbs (vbd reversed), vgx is vgs (vgd reversed) and sarg is
// sqrt(phi - vx), continued linearly for forward bulk bias and clipped at 0.
#pragma once

#include "devices/mos/mos6/mos6_defs.h"

#include <cmath>

struct Mos6CurrentInput {
    double phi;  // tPhi
    double vbi;  // type vbiTemp: the threshold without bulk and drain terms
    double betac;
    const Mos6Model* model;
};

struct Mos6Current {
    double cdrain;
    double gm;
    double gds;
    double gmbs;
    double von;
    double vdsat;
};

inline Mos6Current MOS6drainCurrent(const Mos6CurrentInput& in, double vx, double vgx, double vdse)
{
    const Mos6Model* model = in.model;
    Mos6Current c {};
    // Step 8.1: the body-effect root.
    double sarg = 0.0;
    if (vx <= 0.0) {
        sarg = std::sqrt(in.phi - vx);
    } else {
        const double root = std::sqrt(in.phi);
        sarg = std::fmax(root - vx / (2.0 * root), 0.0);
    }
    // Step 8.2: the turn-on voltage.
    c.von = in.vbi + model->gamma * sarg - model->gamma1 * vx - model->sigma * vdse;
    const double vgon = vgx - c.von;
    // Step 8.3: cut-off.
    if (vgon <= 0.0)
        return c;
    // Step 8.4: -d von / d vx.
    double arg = 0.0;
    if (sarg > 0.0)
        arg = vx <= 0.0 ? model->gamma / (2.0 * sarg) + model->gamma1 : 0.5 * model->gamma / std::sqrt(in.phi) + model->gamma1;
    // Steps 8.5, 8.6: saturation.
    const double logVgon = std::log(vgon);
    c.vdsat = model->kv * std::exp(model->nv * logVgon);
    const double idsat = in.betac * std::exp(model->nc * logVgon);
    const double lambda = model->lambda0 - model->lambda1 * vx;
    c.cdrain = idsat * (1.0 + lambda * vdse);
    c.gm = model->nc * c.cdrain / vgon;
    c.gds = lambda * idsat + c.gm * model->sigma;
    c.gmbs = c.gm * arg - model->lambda1 * idsat * vdse;
    // Step 8.7: the linear region.
    if (c.vdsat > vdse) {
        const double vdst = vdse / c.vdsat;
        const double f = vdst * (2.0 - vdst);
        const double q = -model->nv * vdst / vgon;
        const double slope = (2.0 - 2.0 * vdst) * c.cdrain;
        const double t = slope * q;
        c.gm = c.gm * f + t;
        c.gds = c.gds * f + slope * (q * model->sigma + 1.0 / c.vdsat);
        c.gmbs = c.gmbs * f + arg * t;
        c.cdrain *= f;
    }
    return c;
}
