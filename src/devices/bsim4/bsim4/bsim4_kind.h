// The BSIM4 kind as the shared BSIM4 code (src/devices/bsim4/common)
// sees it: its version of the family's tables, its records and the
// operations of its own that the shared steps call. Its model table is
// spelt otherwise than the family's rows in three ways: its ids follow its
// table order, nine binned texts, and the order of its cross-term GISL
// rows.
#pragma once

#include "devices/bsim4/bsim4/bsim4_defs.h"
#include "devices/bsim4/common/b4_kind_base.h"

#include <cstddef>

struct BSIM4kind : B4kindOf<BSIM4instanceLayout, true> {
    static constexpr bool v47 = true; // the 4.7 additions to the 4.6 forms
    static constexpr const char* name = "BSIM4";
    static constexpr const char* reportName = "bsim4";
    static inline char defaultVersion[] = "4.7.0";
    // The ids follow the table order: the rows from 1, the binned groups
    // from these.
    static constexpr bool idsFollowOrder = true;
    static constexpr int binnedFirstIds[DEV_BIN_GROUPS] = { 1001, 1201, 1401 };
    // eigbinv, pigcd and poxedge end their binned descriptions "for <keyword>".
    static constexpr DevRowOverride modelOverrides[] = {
        { "leigbinv", 0, "Length dependence for eigbinv" },
        { "lpigcd", 0, "Length dependence for pigcd" },
        { "lpoxedge", 0, "Length dependence for poxedge" },
        { "weigbinv", 0, "Width dependence for eigbinv" },
        { "wpigcd", 0, "Width dependence for pigcd" },
        { "wpoxedge", 0, "Width dependence for poxedge" },
        { "peigbinv", 0, "Cross-term dependence for eigbinv" },
        { "ppigcd", 0, "Cross-term dependence for pigcd" },
        { "ppoxedge", 0, "Cross-term dependence for poxedge" },
    };
    // The cross-term group lists the GISL values as a, b, c, e, r, k, f (the
    // other groups, as the list, a, b, c, r, k, f, e): its rows are put in
    // that order, each keeping its id and place.
    template <typename Rows> static constexpr Rows orderBinned(Rows rows)
    {
        std::size_t at = 0;
        while (at < rows.size() && !dev_param_detail::DEVsameText(rows[at].keyword, "pagisl"))
            at++;
        if (at + 6 >= rows.size() || !dev_param_detail::DEVsameText(rows[at + 6].keyword, "pegisl"))
            dev_param_detail::DEVtableFault("the cross-term GISL rows are not where 4.7 moves them from");
        const auto r = rows[at + 3], k = rows[at + 4], f = rows[at + 5];
        rows[at + 3] = rows[at + 6];
        rows[at + 4] = r;
        rows[at + 5] = k;
        rows[at + 6] = f;
        return rows;
    }
    static constexpr const char* checkFailText =
        "Fatal error(s) detected during BSIM4.6.0 parameter checking for %s in model %s";
    // The last line of the check's report: which equations the kind takes
    // from the 4.6 kind.
    static constexpr const char* sharedEquationsText =
        "Note: the threshold voltage, Vgsteff, mobility, saturation, output-conductance, substrate-current and "
        "gate-current-partition terms and the capacitance models use the BSIM4 4.6 equations; the 4.7 additions "
        "are included.\n";
    // The 4.6 evaluation with the 4.7 switches (the table in b4_eval.h).
    static constexpr B4evalPolicy eval = [] {
        B4evalPolicy p = B4eval46;
        p.dvtp2Shift = p.mobilityOffsetCompat = p.gidlNewForm = true;
        return p;
    }();
};

using BSIM4slots = B4slots<BSIM4kind>; // its tables and the family's slots (b4_slots.h)
