// The BSIM4v5 evaluation and load: the family's shared engine
// (src/devices/bsim4/common/b4_eval.h) with the 4.5 switches of
// BSIM4v5kind. The load is serial: each owned instance, in list order, is
// evaluated and stamped at once (no stored stamp values), and the first
// failed integration stops it.
#pragma once

#include "devices/bsim4/bsim4v5/bsim4v5_kind.h"

// One evaluation; its stamp values (times m, laid out by the BSIM4v6 stamp
// enum) into `values`, which initSmallSignal leaves untouched. 0 or the
// code of a failed integration.
ErrorCode BSIM4v5evaluateInstance(BSIM4v5instance* here, CircuitRecord* circuit, double* values);

// bsim4v5_load.cpp: the load slot.
ErrorCode BSIM4v5load(ModelHeader* head, CircuitRecord* circuit);
