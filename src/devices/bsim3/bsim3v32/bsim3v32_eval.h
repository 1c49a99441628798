// The evaluation of one BSIM3v32 instance for one Newton iteration: the
// family's phases (src/devices/bsim3/common, b3_eval*.h) on the BSIM3v32
// records, with the instance's own threshold, flat-band, mobility and NQS
// values and the rules of the model's revision (versionCode), in the files:
//
//   bsim3v32_eval.cpp     the recipe: voltages, bypass, limiting, the
//                         junction currents (with the acm area defaults),
//                         the currents, the charges, the bias states;
//   bsim3v32_eval_cv.cpp  the intrinsic charges: capMod 0 to 2 the
//                         family's, with the flat band of capMod 1 and 2 by
//                         revision; capMod 3 the 3.2 line's own;
//   bsim3v32_load.cpp     the serial load: evaluate and stamp each instance;
//   bsim3v32_conv.cpp     the convergence test.
#pragma once

#include "devices/bsim3/bsim3v32/bsim3v32_defs.h"
#include "devices/bsim3/common/b3_eval.h"
#include "devices/bsim3/common/b3_eval_charge.h"

using BSIM3v32eval = B3eval<BSIM3v32model, BSIM3v32sizeParams, BSIM3v32instance>;

static_assert(int(BSIM3V32_STATE_QB) == int(B3_STATE_QB) && int(BSIM3V32_STATE_QDEF) == int(B3_STATE_QDEF)
    && int(BSIM3V32_STATE_VBD) == int(B3_STATE_VBD) && int(BSIM3V32_STATE_CQCDUMP) == int(B3_STATE_CQCDUMP));

// The rules of a revision: 322, 323 and 324 take the knee current above
// ijth, the zero Vdseff at Vds = 0 and the full derivative of the Abulk
// floor; 32 and an unknown version text (0) the older forms.
B3rules BSIM3v32rules(int versionCode);

// Evaluates the instance; the stamp values go to *stamps, and *stamped
// says whether they are to be added (not in an initSmallSignal load). 0 or
// the code of a failed charge integration (its text left).
ErrorCode BSIM3v32instanceLoad(BSIM3v32instance* here, CircuitRecord* circuit, B3stamps* stamps, bool* stamped);

// bsim3v32_eval_cv.cpp: qgate, qbulk, qdrn and the nine capacitances.
void BSIM3v32intrinsicCharges(BSIM3v32eval& e);

ErrorCode BSIM3v32load(ModelHeader* head, CircuitRecord* circuit);
ErrorCode BSIM3v32convCheck(ModelHeader* head, CircuitRecord* circuit);
