// The model core of a B4SOI evaluation, after the orientation and before
// the channel current, on the oriented voltages with their derivatives:
//
//   1. the poly-gate depletion of Vgs and Vgd (ngate strictly inside
//      (1e18, 1e25), a gate permittivity not 0);
//   2. the effective body voltage: soimod 0 the solved body; soimod 1-3
//      the film's back-interface voltage (the fully depleted threshold,
//      the surface potential with inversion, soimod 2 replacing the body
//      by it), then the smooth limits below 1.5 V and 0.95 phi;
//   3. the depletion width and the noise factor nstar;
//   4. the threshold voltage (short-channel, narrow-width, barrier
//      lowering, drain-induced shift, the body effect continued linearly
//      past the 0.95 phi clamp), with capmod 3 and self-heating the
//      zero-bias threshold of the capacitances at T;
//   5. the gate overdrive, the pocket factor, the effective width, Rds;
//   6. the bulk-charge factor, the mobility by mobmod, the saturation
//      voltage.
// vth, vgsteff, Rds, Abulk, ueff, abovVgst2Vtm, vdsat, nstar, thetavth and
// the debug Vbseff go to the instance.
#pragma once

#include "devices/soi/b4soi/b4soi_device_temp.h"

struct B4SOIcoreInputs {
    // The mode's orientation: the variables G, D, B, E, P.
    B4SOIdual Vds, Vgs, Vbs, Ves, Vps;
    bool selfheat;
};

struct B4SOIcore {
    B4SOIdual Vgs_eff, Vgd_eff, Vesfb, Vbs, Vbs0, Vbsh, Vbseff, Vbp, Phis, sqrtPhis, Xdep, n;
    B4SOIdual Vth, Vgst, Vgsteff, Vgst2Vtm, Fp, Weff, Rds, Abulk0, Abulk, ueff, WVCox, WVCoxRds, Esat, EsatL,
        Lambda, Vdsat;
    B4SOIdual vth0CV; // capmod 3 with self-heating: the zero-bias threshold at T
    double Leff, toxe, epssub;
};

B4SOIcore B4SOImodelCore(
    const B4SOImodel* model, B4SOIinstance* here, const B4SOIdeviceTemp& t, const B4SOIcoreInputs& in);
