// The BSIM4v5 kind (model version 4.5.0): its instance record and table,
// and the kind's operations. Its load runs serially (no shared instance
// array). The model and size records and the model's rows are the
// family's (common/b4_records.h, b4_model_rows.h); the kind's model table
// is B4modelTableOf<BSIM4v5kind>, spelt the 4.5 way (B4overrides45).
#pragma once

#include "devices/bsim4/common/b4_kind_defs.h"

enum : int { BSIM4v5_INSTANCE_GIVEN_WORDS = 2 };

// The instance record and table: the family's (b4_instance.h,
// b4_instance_rows.h) with no stamp values (its load stamps at once).
struct BSIM4v5instanceLayout : B4layout<B4_V45, BSIM4v5_INSTANCE_GIVEN_WORDS, 0, 14> {
    static constexpr const char* routine = "BSIM4v5ask";
};
using BSIM4v5instance = B4instanceOf<BSIM4v5instanceLayout>;
inline constexpr const DevParamTable<BSIM4v5instance>& BSIM4v5instanceTable = B4instanceTableOf<BSIM4v5instanceLayout>;

// The model and size records are the family's.
using BSIM4v5model = B4model;
using BSIM4v5sizeParams = B4sizeParams;

// The parameter tables and their set, ask and default operations are the
// family's on this kind: BSIM4v5slots (bsim4v5_kind.h, common/b4_slots.h).

extern DeviceDescriptor BSIM4v5descriptor;

// The prepare (and pole-zero prepare) slot: the model and instance
// defaults, 29 state slots per owned instance, the internal nodes and the
// 70 matrix elements.
ErrorCode BSIM4v5prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);

// The temperature slot: per model its temperature values, then per owned
// instance its size record, its own values and the parameter check
// ("bsim4v5.out"); 7 after a size error or a failed check.
ErrorCode BSIM4v5temp(ModelHeader* head, CircuitRecord* circuit);
