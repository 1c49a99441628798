// The BSIM4v6 kind as the shared BSIM4 code (src/devices/bsim4/common)
// sees it: its version of the family's tables, its records and the
// operations of its own that the shared steps call. Its ids and texts are
// the family's rows as written.
#pragma once

#include "devices/bsim4/bsim4v6/bsim4v6_defs.h"
#include "devices/bsim4/common/b4_eval.h"
#include "devices/bsim4/common/b4_kind.h"
#include "devices/bsim4/common/b4_size.h"
#include "devices/bsim4/common/b4_tables.h"

#include <iterator>

int BSIM4v6checkModel(BSIM4v6model* model, BSIM4v6instance* here, CircuitRecord* circuit);

struct BSIM4v6kind {
    using Model = B4model;
    using Instance = BSIM4v6instance;
    using Layout = BSIM4v6instanceLayout; // its instance record and table
    using Size = B4sizeParams;
    static constexpr unsigned version = B4_V46;
    static constexpr bool v6 = true;
    static constexpr bool noise45 = false; // the 4.6 noise forms
    static constexpr bool v47 = false;
    static constexpr const char* name = "BSIM4v6";
    static constexpr const char* reportName = "bsim4v6";
    static constexpr const char* checkFailText =
        "Fatal error(s) detected during BSIM4.6.4 parameter checking for %s in model %s";
    static inline char defaultVersion[] = "4.6.4";
    // The 4.6 evaluation (the switch table in b4_eval.h).
    static constexpr B4evalPolicy eval { .materialSelector = true, .chargeNeededFlag = true,
        .atomicNonConverged = true, .grdswPerFinger = true, .mobility46 = true, .esatAfterOvershoot = true,
        .centroidAdosBdos = true, .vascbeNeedsPscbe1 = true, .emptyJunctionIsat = false,
        .drainTatCoefficients = true, .gislParameters = true, .overlapTunnelSides = true,
        .capmod0BulkChain = true, .cvchargemod = true };
    static constexpr const DevParamTable<Instance>& instanceTable = BSIM4v6instanceTable;
    static int checkModel(Model* m, Instance* here, CircuitRecord* circuit) { return BSIM4v6checkModel(m, here, circuit); }
};

using BSIM4v6slots = B4slots<BSIM4v6kind>; // its tables and the family's slots (b4_slots.h)
