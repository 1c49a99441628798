// The BSIM4v6 kind as the shared BSIM4 code (src/devices/bsim4/common)
// sees it: its version of the family's tables, its records and the
// operations of its own that the shared steps call. Its ids and texts are
// the family's rows as written.
#pragma once

#include "devices/bsim4/bsim4v6/bsim4v6_defs.h"
#include "devices/bsim4/common/b4_kind_base.h"

// The 4.6 forms and evaluation (the switch table in b4_eval.h).
struct BSIM4v6kind : B4kindOf<BSIM4v6instanceLayout, true> {
    static constexpr const char* name = "BSIM4v6";
    static constexpr const char* reportName = "bsim4v6";
    static constexpr const char* checkFailText =
        "Fatal error(s) detected during BSIM4.6.4 parameter checking for %s in model %s";
    static inline char defaultVersion[] = "4.6.4";
};

using BSIM4v6slots = B4slots<BSIM4v6kind>; // its tables and the family's slots (b4_slots.h)
