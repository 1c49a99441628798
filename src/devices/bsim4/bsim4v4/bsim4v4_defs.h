// The BSIM4v4 kind (model versions 4.2.1, 4.3.0 and 4.4.0, one chosen per
// model card by its versionCode): its instance record and table, and the
// kind's operations. The model and size records and the model's rows are
// the family's (common/b4_records.h, b4_model_rows.h), read as the 4.5
// kind reads them; a field for a value the 4.4 releases do not have (ud,
// up, lp, tvoff, the scalable body resistances, the well-proximity set
// ...) has no row and stays 0, which is the form without that term. The
// kind's model table is B4modelTableOf<BSIM4v4kind>, spelt the 4.5 way
// (B4overrides45). The load runs serially: no instance array.
#pragma once

#include "devices/bsim4/common/b4_kind_defs.h"

enum : int { BSIM4v4_INSTANCE_GIVEN_WORDS = 1 };

// The instance record and table: the family's (b4_instance.h,
// b4_instance_rows.h) with no stamp values (its load stamps at once).
struct BSIM4v4instanceLayout : B4layout<B4_V44, BSIM4v4_INSTANCE_GIVEN_WORDS, 0, 14> {
    static constexpr const char* routine = "BSIM4v4ask";
};
using BSIM4v4instance = B4instanceOf<BSIM4v4instanceLayout>;
inline constexpr const DevParamTable<BSIM4v4instance>& BSIM4v4instanceTable = B4instanceTableOf<BSIM4v4instanceLayout>;

// The model and size records are the family's.
using BSIM4v4model = B4model;
using BSIM4v4sizeParams = B4sizeParams;

// The parameter tables and their set, ask and default operations are the
// family's on this kind: BSIM4v4slots (bsim4v4_kind.h, common/b4_slots.h).

// The internal version of a version text, compared whole: 421 ("4.2.1",
// "4.21"), 430 ("4.3.0", "4.30", "4.3"), 440 ("4.4.0", "4.40", "4.4"), else
// 420 (also for no text).
int BSIM4v4versionCode(const char* version);

extern DeviceDescriptor BSIM4v4descriptor;

// The prepare (and pole-zero prepare) slot: the model and instance
// defaults, 29 state slots per owned instance, the internal nodes and the
// 70 matrix elements.
ErrorCode BSIM4v4prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);

// The temperature slot: per model its temperature values, then per owned
// instance its size record, its own values and the parameter check
// ("bsim4v4.out"); 7 after a size error or a failed check.
ErrorCode BSIM4v4temp(ModelHeader* head, CircuitRecord* circuit);

// The initial voltages not given, from the solution across the terminals.
ErrorCode BSIM4v4initialCond(ModelHeader* head, CircuitRecord* circuit);
