// The BSIM4v5 kind as the shared BSIM4 code (src/devices/bsim4/common)
// sees it: its version of the family's tables (spelt the 4.5 way), its
// records and the operations of its own that the shared steps call. The
// 4.5 kind has no phig and no drain-side trap-assisted exponents.
#pragma once

#include "devices/bsim4/bsim4v5/bsim4v5_defs.h"
#include "devices/bsim4/common/b4_eval.h"
#include "devices/bsim4/common/b4_kind.h"
#include "devices/bsim4/common/b4_size.h"
#include "devices/bsim4/common/b4_tables.h"

#include <iterator>

int BSIM4v5checkModel(BSIM4v5model* model, BSIM4v5instance* here, CircuitRecord* circuit);

struct BSIM4v5kind {
    using Model = B4model;
    using Instance = BSIM4v5instance;
    using Layout = BSIM4v5instanceLayout; // its instance record and table
    using Size = B4sizeParams;
    static constexpr unsigned version = B4_V45;
    static constexpr bool v6 = false;
    static constexpr bool noise45 = true; // the 4.5 noise forms
    static constexpr bool v47 = false;
    static constexpr const char* name = "BSIM4v5";
    static constexpr const char* reportName = "bsim4v5";
    static inline char defaultVersion[] = "4.5.0";
    static constexpr const DevRowOverride (&modelOverrides)[std::size(B4overrides45)] = B4overrides45;
    static constexpr const char* checkFailText =
        "Fatal error(s) detected during BSIM4v5.5.0 parameter checking for %s in model %s";
    // The 4.5 evaluation (the switch table in b4_eval.h).
    static constexpr B4evalPolicy eval { .materialSelector = false, .chargeNeededFlag = false,
        .atomicNonConverged = false, .grdswPerFinger = false, .mobility46 = false, .esatAfterOvershoot = false,
        .centroidAdosBdos = false, .vascbeNeedsPscbe1 = false, .emptyJunctionIsat = true,
        .drainTatCoefficients = false, .gislParameters = false, .overlapTunnelSides = false,
        .capmod0BulkChain = false, .cvchargemod = false };
    static constexpr const DevParamTable<Instance>& instanceTable = BSIM4v5instanceTable;
    static int checkModel(Model* m, Instance* here, CircuitRecord* circuit) { return BSIM4v5checkModel(m, here, circuit); }
};

using BSIM4v5slots = B4slots<BSIM4v5kind>; // its tables and the family's slots (b4_slots.h)
