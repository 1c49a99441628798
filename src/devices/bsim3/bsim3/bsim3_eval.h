// The evaluation of one BSIM3 instance for one Newton iteration
// (BSIM3instanceLoad), in the phases its files hold:
//
//   bsim3_eval.cpp         the recipe; the voltages of the iteration (from
//                          the mode: small-signal, transient start,
//                          junction start, off, predictor, solution), the
//                          bypass test, the limiting, the junction currents,
//                          the Check update and the voltage states;
//   bsim3_eval_dc.cpp      the drain and substrate currents with their
//                          conductances (exact derivatives through B3Dual);
//   bsim3_eval_cv.cpp      the intrinsic charges of capMod 0 to 3 and their
//                          nine capacitances;
//   bsim3_eval_charge.cpp  the junction charges, the non-quasi-static and
//                          overlap terms, the integration of the charges
//                          and the stamp values the serial stamp adds.
//
// An evaluation writes only its instance and its state slots (and counts a
// limited instance in the circuit's nonConverged, atomically): it runs on
// the worker threads of the parallel load.
#pragma once

#include "devices/bsim3/bsim3/bsim3_defs.h"
#include "devices/bsim3/common/b3_dual.h"

// What the phases of one evaluation pass on.
struct BSIM3eval {
    const BSIM3model* model;
    BSIM3instance* here;
    const BSIM3sizeParams* s;
    CircuitRecord* circuit;
    double* state0;
    double* state1;
    double t; // the channel type as a double
    bool chargeNeeded;
    bool bypassed;
    int check; // 1 until the junction limiting leaves the voltage alone
    // Type-signed terminal voltages of the iteration, not oriented.
    double vbs, vgs, vds, vbd, vgd, vgb, qdef;
    double cdrain;
    // The oriented DC quantities the charge models build on.
    double Vds, Vbs;
    double dVbseff_dVbs;
    B3Dual Vgs_eff, Vbseff, Phis, sqrtPhis, Vth, n, Vgst, Abulk0;
    // The intrinsic charges (then with the overlap and junction parts).
    double qgate, qbulk, qdrn;
};

ErrorCode BSIM3instanceLoad(BSIM3instance* here, CircuitRecord* circuit);

// The drain and bulk currents the last evaluation predicts at new
// type-signed voltages (bypass test and convergence test): cdd and ibtot
// the stored ones, cdhat and cbhat the predicted.
struct BSIM3prediction {
    double delvbs, delvbd, delvgs, delvds, delvgd;
    double cdd, cdhat, ibtot, cbhat;
};
BSIM3prediction BSIM3predict(const BSIM3instance* here, const double* state0, double vbs, double vgs, double vds);

// bsim3_eval_dc.cpp: the oriented currents and conductances into the
// instance; gives cdrain.
void BSIM3drainCurrent(BSIM3eval& e, double Vgs, double Vds, double Vbs);

// bsim3_eval_cv.cpp: qgate, qbulk, qdrn and the nine capacitances.
void BSIM3intrinsicCharges(BSIM3eval& e);

// bsim3_eval_charge.cpp.
// The shares of the drain and source terminals in the channel charge of
// the NQS form, and their derivatives in the gate, drain, source and bulk
// voltages: fixed by xpart (0.4, 0 or 0.5 for the oriented drain) when
// |qcheq| <= 1e-5 cox WeffCV LeffCV, else qdrn / qcheq.
struct BSIM3shares {
    double dxpart, sxpart;
    double ddx[4], dsx[4]; // gate, drain, source, bulk
};
BSIM3shares BSIM3channelShares(const BSIM3model* model, const BSIM3instance* here, double qcheq);
void BSIM3junctionCharges(BSIM3eval& e);
ErrorCode BSIM3chargePhase(BSIM3eval& e);
void BSIM3zeroCharges(BSIM3eval& e);
