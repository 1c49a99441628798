// The rows the BSIM3 kinds' instance tables have alike, for a kind's rows
// struct to derive from (struct BSIM3instanceRows : B3instanceRowKit<...>)
// and list in its own order. The sizes have the ids 1 to 6 in every kind
// (w, l, as, ad, ps, pd), nrs and nrd 7 and 8, off 9, ic 13; m is the
// kind's, and the asked values are numbered from the kind's OutputBase
// (vbs, vgs, vds, id at + 0 to 3, gm, gds, gmbs at + 6 to 8, vth and vdsat
// at + 28 and 29). The sizes are scaled by the setter; id, gm, gds and
// gmbs are asked times m; vbs, vgs and vds are state slots 1 to 3.
#pragma once

#include "devices/common/dev_param.h"

template <class Instance, int MultiplierId, int OutputBase> struct B3instanceRowKit {
    using R = DevParamRow<Instance>;
    using I = Instance;
    static constexpr int RW = PARM_INOUT | PARM_REAL;
    static constexpr int RO = PARM_OUT | PARM_REAL;

    static constexpr R l = R::real("l", 2, RW, "Length", &I::l).kindSets().byDefault(5.0e-6);
    static constexpr R w = R::real("w", 1, RW, "Width", &I::w).kindSets().byDefault(5.0e-6);
    static constexpr R m = R::real("m", MultiplierId, RW, "Parallel multiplier", &I::m).byDefault(1.0);
    static constexpr R ad = R::real("ad", 4, RW, "Drain area", &I::ad).kindSets().byDefault(0.0);
    static constexpr R as = R::real("as", 3, RW, "Source area", &I::as).kindSets().byDefault(0.0);
    static constexpr R pd = R::real("pd", 6, RW, "Drain perimeter", &I::pd).kindSets().byDefault(0.0);
    static constexpr R ps = R::real("ps", 5, RW, "Source perimeter", &I::ps).kindSets().byDefault(0.0);
    // nrd and nrs defaulting to 1 (the kinds whose setup does not choose).
    static constexpr R nrd1 = R::real("nrd", 8, RW, "Number of squares in drain", &I::nrd).byDefault(1.0);
    static constexpr R nrs1 = R::real("nrs", 7, RW, "Number of squares in source", &I::nrs).byDefault(1.0);
    static constexpr R off = R::integer("off", 9, PARM_INOUT | PARM_FLAG, "Device is initially off", &I::off)
                                 .noGivenFlag();
    // One to three values: vds, then vgs, then vbs.
    static constexpr R ic = R::kind("ic", 13, PARM_IN | PARM_REAL | PARM_VECTOR, "Vector of DS,GS,BS initial voltages");

    static constexpr R gmbs = R::real("gmbs", OutputBase + 8, RO, "Gmb", &I::gmbs).timesM();
    static constexpr R gm = R::real("gm", OutputBase + 6, RO, "Gm", &I::gm).timesM();
    static constexpr R gds = R::real("gds", OutputBase + 7, RO, "Gds", &I::gds).timesM();
    static constexpr R vdsat = R::real("vdsat", OutputBase + 29, RO, "Vdsat", &I::vdsat);
    static constexpr R vth = R::real("vth", OutputBase + 28, RO, "Vth", &I::von);
    static constexpr R id = R::real("id", OutputBase + 3, RO, "Ids", &I::cd).timesM();
    static constexpr R vbs = R::state("vbs", OutputBase, RO, "Vbs", 1);
    static constexpr R vgs = R::state("vgs", OutputBase + 1, RO, "Vgs", 2);
    static constexpr R vds = R::state("vds", OutputBase + 2, RO, "Vds", 3);
};

// The state slots of the BSIM3 3.2 and 3.3 instances from stateBase, P
// the kind's id prefix; qb, qg and qd (4, 6, 8) are the charges the
// shared truncation reads.
#define B3_STATE_SLOTS(P)                                                                                         \
    enum : int {                                                                                                  \
        P##_STATE_VBD = 0,                                                                                        \
        P##_STATE_VBS = 1,                                                                                        \
        P##_STATE_VGS = 2,                                                                                        \
        P##_STATE_VDS = 3,                                                                                        \
        P##_STATE_QB = 4,                                                                                         \
        P##_STATE_CQB = 5,                                                                                        \
        P##_STATE_QG = 6,                                                                                         \
        P##_STATE_CQG = 7,                                                                                        \
        P##_STATE_QD = 8,                                                                                         \
        P##_STATE_CQD = 9,                                                                                        \
        P##_STATE_QBS = 10,                                                                                       \
        P##_STATE_QBD = 11,                                                                                       \
        P##_STATE_QCHEQ = 12,                                                                                     \
        P##_STATE_CQCHEQ = 13,                                                                                    \
        P##_STATE_QCDUMP = 14,                                                                                    \
        P##_STATE_CQCDUMP = 15,                                                                                   \
        P##_STATE_QDEF = 16,                                                                                      \
        P##_STATE_COUNT = 17,                                                                                     \
    }

// The table views, descriptor arrays and counts of kind K (ids prefix P).
#define B3_KIND_TABLES(K, P)                                                                                      \
    extern const DevTableView K##instanceView;                                                                    \
    extern const DevTableView K##modelView;                                                                       \
    extern const std::array<ParamDescriptor, P##_INSTANCE_PARAM_COUNT> K##instanceParams;                         \
    extern const std::array<ParamDescriptor, P##_MODEL_PARAM_COUNT> K##modelParams;                               \
    extern const int K##instanceParamCount;                                                                       \
    extern const int K##modelParamCount
