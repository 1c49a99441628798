// The evaluation of one BSIM3 instance for one Newton iteration
// (BSIM3instanceLoad): the family's phases (src/devices/bsim3/common,
// b3_eval*.h) on the BSIM3 records, in the files:
//
//   bsim3_eval.cpp         the recipe, and the values the family's phases
//                          read by this kind's field names;
//   bsim3_eval_dc.cpp      the drain and substrate currents;
//   bsim3_eval_cv.cpp      the intrinsic charges (capMod 3 of the 3.3
//                          version here, the others the family's);
//   bsim3_eval_charge.cpp  the charge phase and the stamp values the serial
//                          stamp adds.
//
// An evaluation writes only its instance and its state slots (and counts a
// limited instance in the circuit's nonConverged, atomically): it runs on
// the worker threads of the parallel load.
#pragma once

#include "devices/bsim3/bsim3/bsim3_defs.h"
#include "devices/bsim3/common/b3_eval.h"
#include "devices/bsim3/common/b3_eval_charge.h"

using BSIM3eval = B3eval<BSIM3model, BSIM3sizeParams, BSIM3instance>;
using BSIM3prediction = B3prediction;
using BSIM3shares = B3Shares; // the family's (b3_smallsignal.h)

static_assert(int(BSIM3_STATE_QB) == int(B3_STATE_QB) && int(BSIM3_STATE_QDEF) == int(B3_STATE_QDEF)
    && int(BSIM3_STATE_VBD) == int(B3_STATE_VBD) && int(BSIM3_STATE_CQCDUMP) == int(B3_STATE_CQCDUMP));

ErrorCode BSIM3instanceLoad(BSIM3instance* here, CircuitRecord* circuit);

// The drain and bulk currents the last evaluation predicts at new
// type-signed voltages (bypass test and convergence test).
inline BSIM3prediction BSIM3predict(const BSIM3instance* here, const double* state0, double vbs, double vgs, double vds)
{
    return B3predict(here, state0, vbs, vgs, vds);
}

// bsim3_eval_dc.cpp: the oriented currents and conductances into the
// instance; gives cdrain.
void BSIM3drainCurrent(BSIM3eval& e, double Vgs, double Vds, double Vbs);

// bsim3_eval_cv.cpp: qgate, qbulk, qdrn and the nine capacitances.
void BSIM3intrinsicCharges(BSIM3eval& e);

// bsim3_eval_charge.cpp.
// The shares of the drain and source terminals in the channel charge of
// the NQS form (B3Shares).
BSIM3shares BSIM3channelShares(const BSIM3model* model, const BSIM3instance* here, double qcheq);
ErrorCode BSIM3chargePhase(BSIM3eval& e);
void BSIM3zeroCharges(BSIM3eval& e);
