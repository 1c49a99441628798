// The BSIM4v4 evaluation and load: the family's shared engine
// (src/devices/bsim4/common/b4_eval.h) with the 4.5 switches and the
// releases' own of BSIM4v4kind. The load is serial: each owned instance, in
// list order, is evaluated and stamped at once, and the first failed
// integration stops it.
#pragma once

#include "devices/bsim4/bsim4v4/bsim4v4_kind.h"

// One evaluation; its stamp values (times m, laid out by the BSIM4v6 stamp
// enum) into `values`. 0 or the code of a failed integration.
ErrorCode BSIM4v4evaluateInstance(BSIM4v4instance* here, CircuitRecord* circuit, double* values);

// bsim4v4_load.cpp: the load slot.
ErrorCode BSIM4v4load(ModelHeader* head, CircuitRecord* circuit);
