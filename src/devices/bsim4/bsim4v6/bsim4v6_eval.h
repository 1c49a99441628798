// The evaluation of one BSIM4v6 instance for one Newton iteration
// (BSIM4v6evaluateInstance): the family's shared engine
// (src/devices/bsim4/common/b4_eval.h) with the 4.6 switches of
// BSIM4v6kind, its stages instantiated for this kind in
//
//   bsim4v6_eval.cpp         the recipe (bias, bypass, limiting, mode);
//   bsim4v6_eval_dc.cpp      threshold, mobility, drain and substrate currents;
//   bsim4v6_eval_leak.cpp    junctions, gate resistance, series
//                            conductances, GIDL/GISL, gate tunnelling;
//   bsim4v6_eval_cv.cpp      intrinsic, junction and overlap charges;
//   bsim4v6_eval_stamp.cpp   NQS charge, integration, charge currents;
//   bsim4v6_eval_values.cpp  the stamp values into the instance's stamp array.
//
// An evaluation writes only its instance and its 29 state slots (and
// counts a limited instance in the circuit's nonConverged, atomically): it
// runs on the worker threads of the parallel load. It never allocates.
#pragma once

#include "devices/common/dev_dual.h"
#include "devices/bsim4/bsim4v6/bsim4v6_defs.h"
#include "devices/bsim4/common/b4_states.h"
#include "devices/bsim4/bsim4v6/bsim4v6_kind.h"

ErrorCode BSIM4v6evaluateInstance(BSIM4v6instance* here, CircuitRecord* circuit);

// bsim4v6_load.cpp, bsim4v6_stamp.cpp: the load slot (the parallel
// evaluation of the whole instance array, then the serial stamp) and the
// stamp of every instance of the array in array order.
ErrorCode BSIM4v6load(ModelHeader* head, CircuitRecord* circuit);
void BSIM4v6stampMatrix(BSIM4v6model* model, CircuitRecord* circuit);
