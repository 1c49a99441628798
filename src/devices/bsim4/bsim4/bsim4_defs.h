// The BSIM4 kind (model version 4.7): its instance record and table, and
// the kind's operations. The model and size records and the model's rows
// are the family's (common/b4_records.h, b4_model_rows.h); the kind's
// model table is B4modelTableOf<BSIM4kind>, its ids numbered in table
// order (bsim4_kind.h).
#pragma once

#include "devices/bsim4/bsim4v6/bsim4v6_stamps.h"
#include "devices/bsim4/common/b4_kind_defs.h"

enum : int { BSIM4_INSTANCE_GIVEN_WORDS = 2 };

// The instance record and table: the family's (b4_instance.h,
// b4_instance_rows.h) with the stamp values its evaluation keeps.
struct BSIM4instanceLayout : B4layout<B4_V47, BSIM4_INSTANCE_GIVEN_WORDS, BSIM4v6_STAMP_COUNT, 15> {
    static constexpr const char* routine = "BSIM4ask";
};
using BSIM4instance = B4instanceOf<BSIM4instanceLayout>;
inline constexpr const DevParamTable<BSIM4instance>& BSIM4instanceTable = B4instanceTableOf<BSIM4instanceLayout>;

// The model and size records are the family's.
using BSIM4model = B4model;
using BSIM4sizeParams = B4sizeParams;

// The model's shared array of every BSIM4 instance of the circuit.
inline constexpr auto* BSIM4instances = &B4instancesOf<BSIM4instanceLayout>;

// The parameter tables and their set, ask and default operations are the
// family's on this kind: BSIM4slots (bsim4_kind.h, common/b4_slots.h).

// The prepare and pole-zero prepare: defaults, 29 state slots per owned
// instance, the internal nodes, the 70 elements, the thread count and the
// shared instance array.
ErrorCode BSIM4prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
// The temperature pass: model values, size records, instance values and
// the parameter check ("bsim4.out"); 7 after a fatal finding.
ErrorCode BSIM4temp(ModelHeader* head, CircuitRecord* circuit);

// The load (bsim4_load.cpp); the convergence test, initial conditions,
// truncation and unprepare are the family's (BSIM4slots).
ErrorCode BSIM4load(ModelHeader* head, CircuitRecord* circuit);
// One evaluation of an instance (bsim4_eval.cpp): its stamp values into
// its stamp array; 0 or the code of a failed charge integration.
ErrorCode BSIM4evaluateInstance(BSIM4instance* here, CircuitRecord* circuit);

extern DeviceDescriptor BSIM4descriptor;
