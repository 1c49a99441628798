// The instance rows the B3SOI kinds share, each written once: B3SOIPD,
// B3SOIFD and B3SOIDD keep instance records of their own, with these
// fields under the same names, so one list serves each record type.
// A kind's table is this list, then the rows it adds, then its overrides
// (DEVoverride: B3SOIPD numbers m otherwise), the given bits derived.
//
// Columns: form (place), keyword, id, type word, description, field; then
// the attributes and the default the prepare applies. rth0 and cth0
// without a default take the model's. The five initial voltages are set
// through ic.
#pragma once

#include "devices/common/dev_param.h"

template <typename I> struct B3SOIinstanceRows {
    using R = DevParamRow<I>;
    static constexpr int RW = PARM_INOUT | PARM_REAL;
    static constexpr int RO = PARM_OUT | PARM_REAL;

    static constexpr R shared[] = {
        R::real("l", 2, RW, "Length", &I::l).byDefault(5.0e-6),
        R::real("w", 1, RW, "Width", &I::w).byDefault(5.0e-6),
        R::real("m", 22, RW, "Parallel Multiplier", &I::m).byDefault(1.0),
        R::real("ad", 4, RW, "Drain area", &I::ad).byDefault(0.0),
        R::real("as", 3, RW, "Source area", &I::as).byDefault(0.0),
        R::real("pd", 6, RW, "Drain perimeter", &I::pd).byDefault(0.0),
        R::real("ps", 5, RW, "Source perimeter", &I::ps).byDefault(0.0),
        R::real("nrd", 8, RW, "Number of squares in drain", &I::nrd).byDefault(1.0),
        R::real("nrs", 7, RW, "Number of squares in source", &I::nrs).byDefault(1.0),
        R::integer("off", 9, PARM_INOUT | PARM_FLAG, "Device is initially off", &I::off).byDefault(0),
        // One to five values: vds, vgs, vbs, ves, vps.
        R::kind("ic", 19, PARM_IN | PARM_REAL | PARM_VECTOR, "Vector of DS,GS,BS initial voltages"),
        R::real("gmbs", 918, RO, "Gmb", &I::gmbs).timesM(),
        R::real("gm", 916, RO, "Gm", &I::gm).timesM(),
        R::kind("gm/ids", 946, RO, "Gm/Ids"),
        R::real("gds", 917, RO, "Gds", &I::gds).timesM(),
        R::real("vdsat", 939, RO, "Vdsat", &I::vdsat),
        R::real("vth", 938, RO, "Vth", &I::vth),
        R::real("ids", 913, RO, "Ids", &I::cd).timesM(),
        // The states: 7 before the set-up made the state vectors.
        R::kind("vbs", 909, RO, "Vbs"),
        R::kind("vgs", 910, RO, "Vgs"),
        R::kind("vds", 912, RO, "Vds"),
        R::kind("ves", 911, RO, "Ves"),
        R::integer("bjtoff", 15, PARM_INOUT | PARM_INT, "BJT on/off flag", &I::bjtoff).byDefault(0),
        R::integer("debug", 21, PARM_INOUT | PARM_INT, "BJT on/off flag", &I::debug).byDefault(0).kindAsks(),
        R::real("rth0", 16, RW, "Instance Thermal Resistance", &I::rth0).kindAsks(),
        R::real("cth0", 17, RW, "Instance Thermal Capacitance", &I::cth0).timesM(),
        R::real("nrb", 18, RW, "Number of squares in body", &I::nrb).byDefault(1.0),
    };

    // Given flags without a row of their own: the initial voltages.
    static constexpr double I::*givenOnly[] = { &I::icVDS, &I::icVGS, &I::icVBS, &I::icVES, &I::icVPS };
};
