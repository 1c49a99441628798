// The SOI3 evaluation in the device's orientation: the static channel and
// impact-ionisation currents (soi3_eval.cpp) and the intrinsic charges
// (soi3_charge.cpp), each with its exact partial derivatives in the four
// variables vgfb, vdb, vsb (body-referred front gate, drain and source)
// and the temperature rise.
#pragma once

#include "devices/common/dev_dual.h"
#include "devices/soi/soi3/soi3_defs.h"

using SOI3dual = DevDualN<4>;

// The variables of the duals.
enum : int { SOI3_VAR_VGFB = 0, SOI3_VAR_VDB = 1, SOI3_VAR_VSB = 2, SOI3_VAR_DT = 3 };

// What the charges and the load need of the channel evaluation.
struct SOI3channel {
    SOI3dual vgeff, s0, delta, vgt, psis0, psis0p, psisL, clm, h;
    SOI3dual id; // channel current of one device
    SOI3dual iii; // impact-ionisation current
    double gammaP; // the geometry-adjusted body factor
    double leff;
    double limitVon, vdsat, mobilityFactor;
};

// The channel at (vgfb, vdb, vsb, dT) for an instance at temperature t
// (kelvin) with vt = t k / q.
void SOI3evaluate(const SOI3model* model, const SOI3instance* here, double vgfb, double vdb, double vsb, double dT,
    double t, double vt, SOI3channel* out);

// The body, drain and front-gate charges of one device from the channel
// evaluation (n-channel signs; the back gate has none of its own).
struct SOI3charges {
    SOI3dual qb, qd, qgf;
};
void SOI3chargeModel(const SOI3model* model, const SOI3instance* here, const SOI3channel& ch, double vt, SOI3charges* out);

// vt ln(1 + e^(x / vt)), x itself above 709 vt.
SOI3dual SOI3softPlus(const SOI3dual& x, double vt);
