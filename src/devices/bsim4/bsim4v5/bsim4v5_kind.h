// The BSIM4v5 kind as the shared BSIM4 code (src/devices/bsim4/common)
// sees it: its version of the family's tables (spelt the 4.5 way), its
// records and the operations of its own that the shared steps call. The
// 4.5 kind has no phig and no drain-side trap-assisted exponents.
#pragma once

#include "devices/bsim4/bsim4v5/bsim4v5_defs.h"
#include "devices/bsim4/common/b4_kind_base.h"

// The 4.5 evaluation (the switch table in b4_eval.h), without the charge flag.
struct BSIM4v5kind : B4kindOf<BSIM4v5instanceLayout> {
    static constexpr const char* name = "BSIM4v5";
    static constexpr const char* reportName = "bsim4v5";
    static inline char defaultVersion[] = "4.5.0";
    static constexpr const DevRowOverride (&modelOverrides)[std::size(B4overrides45)] = B4overrides45;
    static constexpr const char* checkFailText =
        "Fatal error(s) detected during BSIM4v5.5.0 parameter checking for %s in model %s";
};

using BSIM4v5slots = B4slots<BSIM4v5kind>; // its tables and the family's slots (b4_slots.h)
