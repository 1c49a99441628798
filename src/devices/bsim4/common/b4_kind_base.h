// The traits a BSIM4 kind starts from (b4_kind.h): its records and
// instance table come from its instance layout L, its version of the
// family's rows is L's, and it has the 4.5 forms, or with V6 the 4.6
// forms (noise and evaluation). A kind derives from B4kindOf and states
// only its names and what differs.
#pragma once

#include "devices/bsim4/common/b4_eval.h"
#include "devices/bsim4/common/b4_kind.h"
#include "devices/bsim4/common/b4_size.h"
#include "devices/bsim4/common/b4_tables.h"

#include <iterator>

template <class L, bool V6 = false> struct B4kindOf {
    using Model = B4model;
    using Layout = L; // its instance record and table
    using Instance = B4instanceOf<L>;
    using Size = B4sizeParams;
    static constexpr unsigned version = L::version;
    static constexpr bool v6 = V6;
    static constexpr bool v47 = false;
    static constexpr bool noise45 = !V6;
    static constexpr B4evalPolicy eval = V6 ? B4eval46 : B4eval45;
    static constexpr const DevParamTable<Instance>& instanceTable = B4instanceTableOf<L>;
};
