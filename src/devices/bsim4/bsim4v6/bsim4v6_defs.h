// The BSIM4v6 kind (model version 4.6): its instance record and table,
// and the kind's operations. The model and size records and the model's
// rows are the family's (common/b4_records.h, b4_model_rows.h); the
// kind's model table is B4modelTableOf<BSIM4v6kind>.
#pragma once

#include "devices/bsim4/bsim4v6/bsim4v6_stamps.h"
#include "devices/bsim4/common/b4_kind_defs.h"

enum : int { BSIM4v6_INSTANCE_GIVEN_WORDS = 2 };

// The instance record and table: the family's (b4_instance.h,
// b4_instance_rows.h) with the stamp values its evaluation keeps.
struct BSIM4v6instanceLayout : B4layout<B4_V46, BSIM4v6_INSTANCE_GIVEN_WORDS, BSIM4v6_STAMP_COUNT, 14> {
    static constexpr const char* routine = "BSIM4v6ask";
};
using BSIM4v6instance = B4instanceOf<BSIM4v6instanceLayout>;
inline constexpr const DevParamTable<BSIM4v6instance>& BSIM4v6instanceTable = B4instanceTableOf<BSIM4v6instanceLayout>;

// The model and size records are the family's.
using BSIM4v6model = B4model;
using BSIM4v6sizeParams = B4sizeParams;

// The model's shared array of every BSIM4v6 instance of the circuit.
inline constexpr auto* BSIM4v6instances = &B4instancesOf<BSIM4v6instanceLayout>;

// The parameter tables and their set, ask and default operations are the
// family's on this kind: BSIM4v6slots (bsim4v6_kind.h, common/b4_slots.h).

// The prepare and pole-zero prepare: defaults, 29 state slots per owned
// instance, the internal nodes, the 70 elements, the thread count and the
// shared instance array.
ErrorCode BSIM4v6prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
// The temperature pass: model values, size records, instance values and
// the parameter check ("bsim4v6.out"); 7 after a fatal finding.
ErrorCode BSIM4v6temp(ModelHeader* head, CircuitRecord* circuit);

extern DeviceDescriptor BSIM4v6descriptor;
