// The evaluation of one BSIM3v1 instance for one Newton iteration
// (BSIM3v1instanceLoad), in the phases its files hold:
//
//   bsim3v1_eval.cpp         the recipe; the voltages of the iteration by
//                            the circuit mode, the bypass test, the
//                            limiting and the junction currents;
//   bsim3v1_eval_dc.cpp      the drain and substrate currents with their
//                            conductances (derivatives through DevDual);
//   bsim3v1_eval_cv.cpp      the intrinsic charges of capMod 0, 1 and 2 and
//                            their nine capacitances;
//   bsim3v1_load.cpp         the junction, non-quasi-static and overlap
//                            charges, their integration and the stamp.
#pragma once

#include "devices/bsim3/bsim3v1/bsim3v1_defs.h"
#include "devices/bsim3/common/b3_eval.h"

// What the phases of one evaluation pass on: the family's record
// (b3_eval.h) on the 3.0 instance; the kind's values (vth0 ... rules) stay
// unset.
using BSIM3v1eval = B3eval<BSIM3v1model, BSIM3v1sizeParams, BSIM3v0instance>;

// The evaluation and stamp of one instance; a failed integration's code.
ErrorCode BSIM3v1instanceLoad(BSIM3v1instance* here, CircuitRecord* circuit);

// bsim3v1_eval_dc.cpp: the oriented currents and conductances into the
// instance; gives cdrain.
void BSIM3v1drainCurrent(BSIM3v1eval& e, double Vgs, double Vds, double Vbs);

// bsim3v1_eval_cv.cpp: qgate, qbulk, qdrn and the nine capacitances.
void BSIM3v1intrinsicCharges(BSIM3v1eval& e);

// bsim3v1_load.cpp: steps from the junction charges on.
ErrorCode BSIM3v1chargesAndStamp(BSIM3v1eval& e);
