// The instance tables of the BSIM4 kinds: the parameter ids (every
// version numbers them alike; 4.4 lacks some), the rows of the four
// versions written once, and a kind's table made from them by its layout
// (b4_instance.h: its version bit and its ask's routine name): its rows
// with their given bits derived, and after them the bits of the three
// initial voltages that ids 11 to 13 set without a row; the currents and
// the like asked times m (the rows say which).
#pragma once

#include "devices/bsim4/common/b4_instance.h"
#include "devices/bsim4/common/b4_states.h"
#include "devices/common/dev_binning.h"
#include "devices/common/dev_param.h"

#include <iterator>

// Instance parameter ids; 11 to 13 set the initial voltages one by one and
// the ids from 945 on without a row ask nodes, states and conductances.
enum : int {
    B4_W = 1, B4_L = 2, B4_AS = 3, B4_AD = 4, B4_PS = 5, B4_PD = 6,
    B4_NRS = 7, B4_NRD = 8, B4_OFF = 9, B4_IC = 10, B4_IC_VDS = 11,
    B4_IC_VGS = 12, B4_IC_VBS = 13, B4_TRNQSMOD = 14, B4_RBODYMOD = 15,
    B4_RGATEMOD = 16, B4_GEOMOD = 17, B4_RGEOMOD = 18, B4_NF = 19, B4_MIN = 20,
    B4_ACNQSMOD = 22, B4_RBDB = 23, B4_RBSB = 24, B4_RBPB = 25, B4_RBPS = 26,
    B4_RBPD = 27, B4_SA = 28, B4_SB = 29, B4_SD = 30, B4_DELVTO = 31,
    B4_XGW = 32, B4_NGCON = 33, B4_SCA = 34, B4_SCB = 35, B4_SCC = 36,
    B4_SC = 37, B4_M = 38,
    B4_DNODE = 945, B4_GNODEEXT = 946, B4_SNODE = 947, B4_BNODE = 948,
    B4_DNODEPRIME = 949, B4_GNODEPRIME = 950, B4_GNODEMID = 952, B4_SNODEPRIME = 953,
    B4_BNODEPRIME = 954, B4_DBNODE = 955, B4_SBNODE = 956, B4_VBD = 957,
    B4_VBS = 958, B4_VGS = 959, B4_VDS = 960, B4_CD = 961, B4_CBS = 962,
    B4_CBD = 963, B4_GM = 964, B4_GDS = 965, B4_GMBS = 966, B4_GBD = 967,
    B4_GBS = 968, B4_QB = 969, B4_CQB = 970, B4_QG = 971, B4_CQG = 972,
    B4_QD = 973, B4_CQD = 974, B4_CGGB = 975, B4_CGDB = 976, B4_CGSB = 977,
    B4_CBGB = 978, B4_CAPBD = 979, B4_CAPBS = 981, B4_CDGB = 983, B4_CDDB = 984,
    B4_CDSB = 985, B4_VON = 986, B4_VDSAT = 987, B4_QBS = 988, B4_QBD = 989,
    B4_SOURCECONDUCT = 990, B4_DRAINCONDUCT = 991, B4_CBDB = 992, B4_CBSB = 993,
    B4_CSUB = 994, B4_QINV = 995, B4_IGIDL = 996, B4_CSGB = 997, B4_CSDB = 998,
    B4_CSSB = 999, B4_CGBB = 1000, B4_CDBB = 1001, B4_CSBB = 1002, B4_CBBB = 1003,
    B4_QS = 1004, B4_IGISL = 1005, B4_IGS = 1006, B4_IGD = 1007, B4_IGB = 1008,
    B4_IGCS = 1009, B4_IGCD = 1010, B4_QDEF = 1011, B4_GCRG = 1013, B4_GTAU = 1014,
};

// The instance rows of the four versions, each written once in table
// order, the list made for the version V of the instance record I.
// Columns: form (place), keyword, id, type word, description, field or
// state slot; then the versions the row exists in (none: all) and the
// attributes and the default setup applies, where only some versions
// default it with those versions. The sizes are scaled by the setter
// (kindSets) before 4.7 (which stores them as given), the stress distances
// sa, sb, sd and sc in 4.4 and 4.5 too; the currents, conductances,
// charges and capacitances are asked times m, and gtau too but in 4.6.
template <class I, unsigned V> struct B4instanceFamilyRows {
    using R = DevParamRow<I>;
    static constexpr int RW = PARM_INOUT | PARM_REAL;
    static constexpr int RO = PARM_OUT | PARM_REAL;
    static constexpr int IW = PARM_INOUT | PARM_INT;
    static constexpr unsigned sized = (V & B4_V47) ? 0u : unsigned(DEV_KIND_SETS);
    static constexpr unsigned spaced = (V & (B4_V44 | B4_V45)) ? unsigned(DEV_KIND_SETS) : 0u;
    static constexpr unsigned gtauTimesM = (V & B4_V46) ? 0u : unsigned(DEV_TIMES_M);
    static constexpr R list[] = {
        R::real("l", B4_L, RW, "Length", &I::l).with(sized).byDefault(5.0e-6),
        R::real("w", B4_W, RW, "Width", &I::w).with(sized).byDefault(5.0e-6),
        R::real("m", B4_M, RW, "Separate Parallel multiplier", &I::m).byDefault(1.0),
        R::real("nf", B4_NF, RW, "Number of fingers", &I::nf).byDefault(1.0),
        R::real("sa", B4_SA, RW, "distance between  OD edge to poly of one side ", &I::sa).with(spaced).byDefault(0.0, B4_V44 | B4_V45),
        R::real("sb", B4_SB, RW, "distance between  OD edge to poly of the other side", &I::sb).with(spaced).byDefault(0.0, B4_V44 | B4_V45),
        R::real("sd", B4_SD, RW, "distance between neighbour fingers", &I::sd).with(spaced),
        R::real("sca", B4_SCA, RW, "Integral of the first distribution function for scattered well dopant", &I::sca).byDefault(0.0, B4_V45).in(B4_SINCE45),
        R::real("scb", B4_SCB, RW, "Integral of the second distribution function for scattered well dopant", &I::scb).byDefault(0.0, B4_V45).in(B4_SINCE45),
        R::real("scc", B4_SCC, RW, "Integral of the third distribution function for scattered well dopant", &I::scc).byDefault(0.0, B4_V45).in(B4_SINCE45),
        R::real("sc", B4_SC, RW, "Distance to a single well edge ", &I::sc).with(spaced).byDefault(0.0, B4_V45).in(B4_SINCE45),
        R::integer("min", B4_MIN, IW, "Minimize either D or S", &I::min).byDefault(0),
        R::real("ad", B4_AD, RW, "Drain area", &I::ad).with(sized).byDefault(0.0),
        R::real("as", B4_AS, RW, "Source area", &I::as).with(sized).byDefault(0.0),
        R::real("pd", B4_PD, RW, "Drain perimeter", &I::pd).with(sized).byDefault(0.0),
        R::real("ps", B4_PS, RW, "Source perimeter", &I::ps).with(sized).byDefault(0.0),
        R::real("nrd", B4_NRD, RW, "Number of squares in drain", &I::nrd).byDefault(1.0),
        R::real("nrs", B4_NRS, RW, "Number of squares in source", &I::nrs).byDefault(1.0),
        R::integer("off", B4_OFF, PARM_INOUT | PARM_FLAG, "Device is initially off", &I::off).noGivenFlag(),
        R::real("rbdb", B4_RBDB, RW, "Body resistance", &I::rbdb),
        R::real("rbsb", B4_RBSB, RW, "Body resistance", &I::rbsb),
        R::real("rbpb", B4_RBPB, RW, "Body resistance", &I::rbpb),
        R::real("rbps", B4_RBPS, RW, "Body resistance", &I::rbps),
        R::real("rbpd", B4_RBPD, RW, "Body resistance", &I::rbpd),
        R::real("delvto", B4_DELVTO, RW, "Zero bias threshold voltage variation", &I::delvto).byDefault(0.0).in(B4_SINCE45),
        R::real("xgw", B4_XGW, RW, "Distance from gate contact center to device edge", &I::xgw).in(B4_SINCE45),
        R::real("ngcon", B4_NGCON, RW, "Number of gate contacts", &I::ngcon).in(B4_SINCE45),
        R::integer("trnqsmod", B4_TRNQSMOD, IW, "Transient NQS model selector", &I::trnqsmod),
        R::integer("acnqsmod", B4_ACNQSMOD, IW, "AC NQS model selector", &I::acnqsmod),
        R::integer("rbodymod", B4_RBODYMOD, IW, "Distributed body R model selector", &I::rbodymod),
        R::integer("rgatemod", B4_RGATEMOD, IW, "Gate resistance model selector", &I::rgatemod),
        R::integer("geomod", B4_GEOMOD, IW, "Geometry dependent parasitics model selector", &I::geomod),
        R::integer("rgeomod", B4_RGEOMOD, IW, "S/D resistance and contact model selector", &I::rgeomod).byDefault(0),
        // One to three values: vds, then vgs, then vbs.
        R::kind("ic", B4_IC, PARM_IN | PARM_REAL | PARM_VECTOR, "Vector of DS,GS,BS initial voltages"),
        R::real("gmbs", B4_GMBS, RO, "Gmb", &I::gmbs).timesM(),
        R::real("gm", B4_GM, RO, "Gm", &I::gm).timesM(),
        R::real("gds", B4_GDS, RO, "Gds", &I::gds).timesM(),
        R::real("vdsat", B4_VDSAT, RO, "Vdsat", &I::vdsat),
        R::real("vth", B4_VON, RO, "Vth", &I::vth),
        R::real("id", B4_CD, RO, "Ids", &I::id).timesM(),
        R::real("ibd", B4_CBD, RO, "Ibd", &I::ibd).timesM(),
        R::real("ibs", B4_CBS, RO, "Ibs", &I::ibs).timesM(),
        R::real("gbd", B4_GBD, RO, "gbd", &I::gbd).timesM(),
        R::real("gbs", B4_GBS, RO, "gbs", &I::gbs).timesM(),
        R::real("isub", B4_CSUB, RO, "Isub", &I::isub).timesM(),
        R::real("igidl", B4_IGIDL, RO, "Igidl", &I::igidl).timesM(),
        R::real("igisl", B4_IGISL, RO, "Igisl", &I::igisl).timesM(),
        R::real("igs", B4_IGS, RO, "Igs", &I::igs).timesM(),
        R::real("igd", B4_IGD, RO, "Igd", &I::igd).timesM(),
        R::real("igb", B4_IGB, RO, "Igb", &I::igb).timesM(),
        R::real("igcs", B4_IGCS, RO, "Igcs", &I::igcs).timesM(),
        R::real("igcd", B4_IGCD, RO, "Igcd", &I::igcd).timesM(),
        R::state("vbs", B4_VBS, RO, "Vbs", B4_STATE_VBS),
        R::state("vgs", B4_VGS, RO, "Vgs", B4_STATE_VGS),
        R::state("vds", B4_VDS, RO, "Vds", B4_STATE_VDS),
        R::real("cgg", B4_CGGB, RO, "Cggb", &I::cgg).timesM(),
        R::real("cgs", B4_CGSB, RO, "Cgsb", &I::cgs).timesM(),
        R::real("cgd", B4_CGDB, RO, "Cgdb", &I::cgd).timesM(),
        R::real("cbg", B4_CBGB, RO, "Cbgb", &I::cbg).timesM(),
        R::real("cbd", B4_CBDB, RO, "Cbdb", &I::cbd).timesM(),
        R::real("cbs", B4_CBSB, RO, "Cbsb", &I::cbs).timesM(),
        R::real("cdg", B4_CDGB, RO, "Cdgb", &I::cdg).timesM(),
        R::real("cdd", B4_CDDB, RO, "Cddb", &I::cdd).timesM(),
        R::real("cds", B4_CDSB, RO, "Cdsb", &I::cds).timesM(),
        R::real("csg", B4_CSGB, RO, "Csgb", &I::csg).timesM(),
        R::real("csd", B4_CSDB, RO, "Csdb", &I::csd).timesM(),
        R::real("css", B4_CSSB, RO, "Cssb", &I::css).timesM(),
        R::real("cgb", B4_CGBB, RO, "Cgbb", &I::cgb).timesM(),
        R::real("cdb", B4_CDBB, RO, "Cdbb", &I::cdb).timesM(),
        R::real("csb", B4_CSBB, RO, "Csbb", &I::csb).timesM(),
        R::real("cbb", B4_CBBB, RO, "Cbbb", &I::cbb).timesM(),
        R::real("capbd", B4_CAPBD, RO, "Capbd", &I::capbd).timesM(),
        R::real("capbs", B4_CAPBS, RO, "Capbs", &I::capbs).timesM(),
        R::real("qg", B4_QG, RO, "Qgate", &I::qg).timesM(),
        R::real("qb", B4_QB, RO, "Qbulk", &I::qb).timesM(),
        R::real("qd", B4_QD, RO, "Qdrain", &I::qd).timesM(),
        R::real("qs", B4_QS, RO, "Qsource", &I::qs).timesM(),
        R::real("qinv", B4_QINV, RO, "Qinversion", &I::qinv).timesM(),
        R::state("qdef", B4_QDEF, RO, "Qdef", B4_STATE_QDEF).in(B4_SINCE45),
        R::real("gcrg", B4_GCRG, RO, "Gcrg", &I::gcrg).timesM().in(B4_SINCE45),
        R::real("gtau", B4_GTAU, RO, "Gtau", &I::gtau).with(gtauTimesM).in(B4_SINCE45),
    };
};

// A kind's instance record and rows, by its layout L (b4_instance.h, with
// L::version its version bit and L::routine its ask's name).
template <class L>
inline constexpr auto B4instanceRowsOf
    = DEVderiveGiven(DEVrowsIn<B4instanceFamilyRows<B4instanceOf<L>, L::version>::list, L::version>());

template <class I> inline constexpr double I::*B4initialVoltages[] = { &I::icVDS, &I::icVGS, &I::icVBS };

template <class L>
inline constexpr DevParamTable<B4instanceOf<L>> B4instanceTableOf { B4instanceRowsOf<L>.data(),
    static_cast<int>(B4instanceRowsOf<L>.size()), L::routine, DEV_AC_ASK_TEXT, &B4instanceOf<L>::m,
    B4initialVoltages<B4instanceOf<L>>, 3 };

// Whether the table's given bits fit the instance record's words.
template <class L> constexpr bool B4instanceBitsFit()
{
    return DEVgivenBitCount(B4instanceTableOf<L>) + 3 <= 32 * L::givenWords;
}
