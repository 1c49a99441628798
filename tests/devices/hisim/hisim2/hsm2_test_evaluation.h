// A test evaluation for the HiSIM2 load: a smooth device whose currents
// and charges are written in closed form with exact derivatives, in the
// frame the load hands over (n-channel, oriented so that vds >= 0):
//   ids = K ov^2 tanh(vds / 0.5), ov = 0.05 ln(1 + e^((vgs - 0.5)/0.05)), K = 1e-4 A/V^2;
//   qg = Cg vgs, qd = 0, qs = -Cg vgs, Cg = 1 pF.
// With `extras` the other fields get small polynomial values: a body
// effect in ov (vgs - 0.5 - 0.1 vbs), a substrate current, junction
// currents and charges of the two junction biases.
#pragma once

#include "devices/hisim/hisim2/hsm2_defs.h"

#include "circuit/circuit.h"

#include <cmath>

struct HSM2testDevice {
    double k = 1e-4;
    double cg = 1e-12;
    bool extras = false;
    double noithrml = 0.0; // the channel's thermal-noise conductance (S)
    double noiflick = 0.0; // the flicker value (A^2, times f^falph)
};

inline HSM2testDevice HSM2testDeviceNow;

inline int HSM2testEvaluate(
    double vds, double vgs, double vbs, double vbsJct, double vbdJct, HSM2instance* here, HSM2model*, CircuitRecord* c)
{
    const HSM2testDevice& t = HSM2testDeviceNow;
    HSM2outputs& o = here->out;
    const double body = t.extras ? 0.1 : 0.0;
    const double x = (vgs - 0.5 - body * vbs) / 0.05;
    const double ov = 0.05 * std::log1p(std::exp(x));
    const double dov = 1.0 / (1.0 + std::exp(-x)); // d ov / d(vgs - body vbs)
    const double th = std::tanh(vds / 0.5);
    o.HSM2_ids = t.k * ov * ov * th;
    here->HSM2_noithrml = t.noithrml;
    here->HSM2_noiflick = t.noiflick;
    o.HSM2_gm = 2.0 * t.k * ov * dov * th;
    o.HSM2_gmbs = -body * o.HSM2_gm;
    o.HSM2_gds = t.k * ov * ov * (1.0 - th * th) / 0.5;
    o.HSM2_qg = t.cg * vgs;
    o.HSM2_qd = 0.0;
    o.HSM2_qs = -t.cg * vgs;
    o.HSM2_cggb = t.cg;
    o.HSM2_cgsb = -t.cg;
    o.HSM2_cgdb = 0.0;
    o.HSM2_cdgb = o.HSM2_cddb = o.HSM2_cdsb = 0.0;
    o.HSM2_cbgb = o.HSM2_cbdb = o.HSM2_cbsb = 0.0;
    double* s0 = c->stateVectors[0] + here->header.stateBase;
    if (t.extras) {
        // isub = a vds vgs^2, derivatives by vgs, vds, vbs.
        const double a = 1e-7;
        o.HSM2_isub = a * vds * vgs * vgs;
        o.HSM2_gbgs = 2.0 * a * vds * vgs;
        o.HSM2_gbds = a * vgs * vgs;
        o.HSM2_gbbs = 0.0;
        // Junctions: i = g v + h v^2, q = cj v + dj v^2.
        const double g = 1e-6, h = 2e-7, cj = 2e-13, dj = 5e-14;
        o.HSM2_ibs = g * vbsJct + h * vbsJct * vbsJct;
        o.HSM2_gbs = g + 2.0 * h * vbsJct;
        o.HSM2_ibd = g * vbdJct + h * vbdJct * vbdJct;
        o.HSM2_gbd = g + 2.0 * h * vbdJct;
        s0[HSM2_st_qbs] = cj * vbsJct + dj * vbsJct * vbsJct;
        o.HSM2_capbs = cj + 2.0 * dj * vbsJct;
        s0[HSM2_st_qbd] = cj * vbdJct + dj * vbdJct * vbdJct;
        o.HSM2_capbd = cj + 2.0 * dj * vbdJct;
    } else {
        s0[HSM2_st_qbs] = s0[HSM2_st_qbd] = 0.0;
    }
    return 0;
}
