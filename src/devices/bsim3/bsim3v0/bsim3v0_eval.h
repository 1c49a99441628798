// The evaluation of one BSIM3v0 instance for one Newton iteration
// (BSIM3v0instanceLoad), in the phases its files hold:
//
//   bsim3v0_eval.cpp         the recipe; the voltages of the iteration (by
//                            the circuit mode), the bypass test, the
//                            limiting, the junction currents (the 300.15 K
//                            thermal voltage, held at 0.5 V forward) and the
//                            voltage states;
//   bsim3v0_eval_dc.cpp      the drain and substrate currents of version 3.0
//                            with their exact derivatives (DevDual);
//   bsim3v0_eval_cv.cpp      the intrinsic charges of capMod 1 and of the
//                            smooth form, and their nine capacitances;
//   bsim3v0_eval_charge.cpp  the junction and overlap charges, the
//                            non-quasi-static terms, the integration and the
//                            stamps into the matrix and right-hand side.
//
// The load runs the instances one after another and stamps each at once.
#pragma once

#include "devices/bsim3/bsim3v0/bsim3v0_defs.h"
#include "devices/bsim3/common/b3_eval.h"

// What the phases of one evaluation pass on: the family's record
// (b3_eval.h) on the 3.0 instance; the kind's values (vth0 ... rules) stay
// unset.
using BSIM3v0eval = B3eval<BSIM3v0model, BSIM3v0sizeParams, BSIM3v0instance>;

ErrorCode BSIM3v0instanceLoad(BSIM3v0instance* here, CircuitRecord* circuit);

// bsim3v0_eval_dc.cpp: the oriented currents and conductances into the
// instance; gives cdrain.
void BSIM3v0drainCurrent(BSIM3v0eval& e, double Vgs, double Vds, double Vbs);

// bsim3v0_eval_cv.cpp: qgate, qbulk, qdrn and the nine capacitances (all 0
// when xpart is negative); with nqsMod the channel charge instead.
ErrorCode BSIM3v0intrinsicCharges(BSIM3v0eval& e);

// bsim3v0_eval_charge.cpp.
void BSIM3v0junctionCharges(BSIM3v0eval& e);
// Steps 12 to 17 with the charges (withCharges) or without them.
ErrorCode BSIM3v0chargesAndStamps(BSIM3v0eval& e, bool withCharges);
