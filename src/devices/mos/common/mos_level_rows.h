// The parameter rows the MOSFET level kinds share, each written once and
// filtered to a kind's level at compile time (DEVrowsIn), with the kind's
// own ids and texts where it spells them otherwise (DEVoverride): the
// model rows of levels 1 and 2, and the instance rows of levels 2 and 3.
//
// The model rows of levels 1 and 2 stand in both kinds' order, level 2's
// own parameters before tnom. A row carries the level it exists in (none:
// both) or the level whose default it has where only one defaults it; mjsw
// (0.5 and 0.33) and tnom (level 2 marks it extra) are written once per
// level. The ids (the numbers of MOS1_MOD_* and MOS2_MOD_*) are level
// 1's; level 2's own parameters and tnom carry level 2's, and level 2
// renumbers type, nmos, pmos, kf and af.
//
// rd, rs, rsh, cbd, cbs, nsub, tpg, nss, tox, u0 and tnom default in
// neither level, kp and cj in level 1 only, rd, rs, rsh, cbd and cbs in
// level 2 only: without a default a parameter acts only when given, or the
// temperature pass derives it.
#pragma once

#include "devices/common/dev_param.h"
#include "devices/mos/common/mos_record.h"

#include <iterator>

enum : unsigned { MOS12_LEVEL1 = 1, MOS12_LEVEL2 = 2 };

template <typename M> struct MosLevelModelRows {
    using R = DevParamRow<M>;
    static constexpr int RW = PARM_INOUT | PARM_REAL;
    static constexpr int FLAG_IN = PARM_IN | PARM_FLAG;
    static constexpr unsigned L1 = MOS12_LEVEL1;
    static constexpr unsigned L2 = MOS12_LEVEL2;

    static constexpr R list[] = {
        R::kind("type", 133, PARM_OUT | PARM_STRING, "N-channel or P-channel MOS"),
        R::real("vto", 101, RW, "Threshold voltage", &M::vto, MOS12_VTO_GIVEN).byDefault(0.0),
        R::alias("vt0", 101, RW | PARM_ALIAS),
        R::real("kp", 102, RW, "Transconductance parameter", &M::kp, MOS12_KP_GIVEN).byDefault(2e-5, L1),
        R::real("gamma", 103, RW, "Bulk threshold parameter", &M::gamma, MOS12_GAMMA_GIVEN).byDefault(0.0),
        R::real("phi", 104, RW, "Surface potential", &M::phi, MOS12_PHI_GIVEN).byDefault(0.6),
        R::real("lambda", 105, RW, "Channel length modulation", &M::lambda, MOS12_LAMBDA_GIVEN)
            .byDefault(0.0),
        R::real("rd", 106, RW, "Drain ohmic resistance", &M::rd, MOS12_RD_GIVEN).byDefault(0.0, L2),
        R::real("rs", 107, RW, "Source ohmic resistance", &M::rs, MOS12_RS_GIVEN).byDefault(0.0, L2),
        R::real("cbd", 108, RW, "B-D junction capacitance", &M::cbd, MOS12_CBD_GIVEN).byDefault(0.0, L2),
        R::real("cbs", 109, RW, "B-S junction capacitance", &M::cbs, MOS12_CBS_GIVEN).byDefault(0.0, L2),
        R::real("is", 110, RW, "Bulk junction sat. current", &M::is, MOS12_IS_GIVEN).byDefault(1e-14),
        R::real("pb", 111, RW, "Bulk junction potential", &M::pb, MOS12_PB_GIVEN).byDefault(0.8),
        R::real("cgso", 112, RW, "Gate-source overlap cap.", &M::cgso, MOS12_CGSO_GIVEN).byDefault(0.0),
        R::real("cgdo", 113, RW, "Gate-drain overlap cap.", &M::cgdo, MOS12_CGDO_GIVEN).byDefault(0.0),
        R::real("cgbo", 114, RW, "Gate-bulk overlap cap.", &M::cgbo, MOS12_CGBO_GIVEN).byDefault(0.0),
        R::real("rsh", 122, RW, "Sheet resistance", &M::rsh, MOS12_RSH_GIVEN).byDefault(0.0, L2),
        R::real("cj", 115, RW, "Bottom junction cap per area", &M::cj, MOS12_CJ_GIVEN).byDefault(0.0, L1),
        R::real("mj", 116, RW, "Bottom grading coefficient", &M::mj, MOS12_MJ_GIVEN).byDefault(0.5),
        R::real("cjsw", 117, RW, "Side junction cap per area", &M::cjsw, MOS12_CJSW_GIVEN).byDefault(0.0),
        R::real("mjsw", 118, RW, "Side grading coefficient", &M::mjsw, MOS12_MJSW_GIVEN)
            .byDefault(0.5)
            .in(L1),
        R::real("mjsw", 118, RW, "Side grading coefficient", &M::mjsw, MOS12_MJSW_GIVEN)
            .byDefault(0.33)
            .in(L2),
        R::real("js", 119, RW, "Bulk jct. sat. current density", &M::js, MOS12_JS_GIVEN).byDefault(0.0),
        R::real("tox", 120, RW, "Oxide thickness", &M::tox, MOS12_TOX_GIVEN),
        R::real("ld", 121, RW, "Lateral diffusion", &M::ld, MOS12_LD_GIVEN).byDefault(0.0),
        R::real("u0", 123, RW, "Surface mobility", &M::u0, MOS12_U0_GIVEN),
        R::alias("uo", 123, RW | PARM_ALIAS),
        R::real("fc", 124, RW, "Forward bias jct. fit parm.", &M::fc, MOS12_FC_GIVEN).byDefault(0.5),
        R::kind("nmos", 128, FLAG_IN, "N type MOSfet model"),
        R::kind("pmos", 129, FLAG_IN, "P type MOSfet model"),
        R::real("nsub", 125, RW, "Substrate doping", &M::nsub, MOS12_NSUB_GIVEN),
        R::integer("tpg", 126, PARM_INOUT | PARM_INT, "Gate type", &M::tpg, MOS12_TPG_GIVEN),
        R::real("nss", 127, RW, "Surface state density", &M::nss, MOS12_NSS_GIVEN),
        R::real("delta", 129, RW, "Width effect on threshold", &M::delta, MOS12_DELTA_GIVEN)
            .byDefault(0.0)
            .in(L2),
        R::real("uexp", 130, RW, "Crit. field exp for mob. deg.", &M::uexp, MOS12_UEXP_GIVEN)
            .byDefault(0.0)
            .in(L2),
        R::real("ucrit", 134, RW, "Crit. field for mob. degradation", &M::ucrit, MOS12_UCRIT_GIVEN)
            .byDefault(1e4)
            .in(L2),
        R::real("vmax", 131, RW, "Maximum carrier drift velocity", &M::vmax, MOS12_VMAX_GIVEN)
            .byDefault(0.0)
            .in(L2),
        R::real("xj", 132, RW, "Junction depth", &M::xj, MOS12_XJ_GIVEN).byDefault(0.0).in(L2),
        R::real("neff", 133, RW, "Total channel charge coeff.", &M::neff, MOS12_NEFF_GIVEN)
            .byDefault(1.0)
            .in(L2),
        R::real("nfs", 128, RW, "Fast surface state density", &M::nfs, MOS12_NFS_GIVEN)
            .byDefault(0.0)
            .in(L2),
        R::real("tnom", 130, RW, "Parameter measurement temperature", &M::tnom, MOS12_TNOM_GIVEN)
            .celsius()
            .in(L1),
        R::real("tnom", 137, RW | PARM_EXTRA, "Parameter measurement temperature", &M::tnom,
            MOS12_TNOM_GIVEN)
            .celsius()
            .in(L2),
        R::real("kf", 131, RW, "Flicker noise coefficient", &M::kf, MOS12_KF_GIVEN).byDefault(0.0),
        R::real("af", 132, RW, "Flicker noise exponent", &M::af, MOS12_AF_GIVEN).byDefault(1.0),
    };
};

// Level 2's ids where they differ from level 1's.
inline constexpr DevRowOverride MOS2modelIdOverrides[] = {
    { "type", 141 },
    { "nmos", 135 },
    { "pmos", 136 },
    { "kf", 139 },
    { "af", 140 },
};

// A level's rows of a shared list, at compile time: the list filtered to
// the level, with the overrides where the level is the one that has them.
template <const auto& List, unsigned Level, unsigned OverridingLevel, const auto& Overrides>
constexpr auto MOSlevelRows()
{
    constexpr auto rows = DEVrowsIn<List, Level>();
    if constexpr (Level == OverridingLevel)
        return DEVoverride(rows, Overrides, std::size(Overrides));
    else
        return rows;
}

template <typename M, unsigned Level> constexpr auto MOS12modelRows()
{
    return MOSlevelRows<MosLevelModelRows<M>::list, Level, MOS12_LEVEL2, MOS2modelIdOverrides>();
}

// The instance parameters of the level-2 and level-3 MOSFETs (level 9
// takes level 3's table), each written once in level 2's order: a row
// carries the level it exists in where the two spell it otherwise (the
// type word, the text, or the place: ic, the zero-bias capacitances and
// qbs stand elsewhere in level 3), and level 3's texts of von and p and
// its ids of the dc sensitivities are its overrides. The ids and given
// bits are the numbers both kinds' enums give them (mos2_defs.h,
// mos3_defs.h); m, l, w, ad and as take the circuit's defaults (level 3's
// ad in prepare, the others in the temperature pass).
enum : unsigned { MOS23_LEVEL2 = 1, MOS23_LEVEL3 = 2 };

template <typename I> struct MosLevel23InstanceRows {
    using R = DevParamRow<I>;
    static constexpr int RW = PARM_INOUT | PARM_REAL;
    static constexpr int RO = PARM_OUT | PARM_REAL;
    static constexpr int NODE = PARM_OUT | PARM_INT | PARM_EXTRA;
    static constexpr int FLAG_IN = PARM_IN | PARM_FLAG;
    static constexpr int X = PARM_EXTRA;
    static constexpr int CAP = PARM_NOT_DC;
    static constexpr unsigned L2 = MOS23_LEVEL2;
    static constexpr unsigned L3 = MOS23_LEVEL3;

    static constexpr R list[] = {
        R::real("m", 80, RW | X, "Multiplier", &I::m, 3),
        R::real("l", 2, RW | X, "Length", &I::l, 4),
        R::real("w", 1, RW | X, "Width", &I::w, 5),
        R::real("ad", 4, RW | X, "Drain area", &I::ad, 6),
        R::real("as", 3, RW | X, "Source area", &I::as, 7),
        R::real("pd", 6, RW | X, "Drain perimeter", &I::pd, 10).byDefault(0.0),
        R::real("ps", 5, RW | X, "Source perimeter", &I::ps, 11).byDefault(0.0),
        R::real("id", 34, RO, "Drain current", &I::id),
        R::alias("cd", 34, RO | PARM_ALIAS),
        R::real("ibd", 36, RO, "B-D junction current", &I::ibd).in(L2),
        R::real("ibs", 35, RO, "B-S junction current", &I::ibs).in(L2),
        R::real("ibd", 36, RO | X, "B-D junction current", &I::ibd).in(L3),
        R::real("ibs", 35, RO | X, "B-S junction current", &I::ibs).in(L3),
        // The terminal currents and the power are sums of the last load's.
        R::kind("is", 18, RO, "Source current ").acRefused(ERR_ASK_CURRENT).in(L2),
        R::kind("ig", 17, RO, "Gate current ").acRefused(ERR_ASK_CURRENT).in(L2),
        R::kind("ib", 16, RO, "Bulk current ").acRefused(ERR_ASK_CURRENT).in(L2),
        R::kind("is", 18, RO | X, "Source current").acRefused(ERR_ASK_CURRENT).in(L3),
        R::kind("ig", 17, RO | X, "Gate current").acRefused(ERR_ASK_CURRENT).in(L3),
        R::kind("ib", 16, RO | X, "Bulk current").acRefused(ERR_ASK_CURRENT).in(L3),
        R::state("vgs", 50, RO, "Gate-Source voltage", MOS_VGS),
        R::state("vds", 51, RO, "Drain-Source voltage", MOS_VDS),
        R::state("vbs", 49, RO, "Bulk-Source voltage", MOS_VBS),
        R::state("vbd", 48, RO | X, "Bulk-Drain voltage", MOS_VBD),
        R::real("nrd", 8, RW | X, "Drain squares", &I::nrd, 8).byDefault(1.0),
        R::real("nrs", 7, RW | X, "Source squares", &I::nrs, 9).byDefault(1.0),
        R::flagBit("off", 9, FLAG_IN, "Device initially off", 0),
        // Level 3 marks the initial voltages not-DC (nothing reads the bit).
        R::real("icvds", 12, RW | X, "Initial D-S voltage", &I::icvds, 15).byDefault(0.0).in(L2),
        R::real("icvgs", 13, RW | X, "Initial G-S voltage", &I::icvgs, 16).byDefault(0.0).in(L2),
        R::real("icvbs", 11, RW | X, "Initial B-S voltage", &I::icvbs, 14).byDefault(0.0).in(L2),
        R::real("icvds", 12, RW | CAP | X, "Initial D-S voltage", &I::icvds, 15).byDefault(0.0).in(L3),
        R::real("icvgs", 13, RW | CAP | X, "Initial G-S voltage", &I::icvgs, 16).byDefault(0.0).in(L3),
        R::real("icvbs", 11, RW | CAP | X, "Initial B-S voltage", &I::icvbs, 14).byDefault(0.0).in(L3),
        // One to three values: vds, then vgs, then vbs; level 3 answers an
        // ask with 7.
        R::kind("ic", 10, PARM_INOUT | PARM_REAL | PARM_VECTOR | X, "Vector of D-S, G-S, B-S voltages").in(L3),
        R::real("temp", 77, RW | X, "Instance operating temperature", &I::temp, 1).celsius(),
        R::real("dtemp", 81, RW | X, "Instance temperature difference", &I::dtemp, 2),
        R::kind("ic", 10, PARM_IN | PARM_REAL | PARM_VECTOR, "Vector of D-S, G-S, B-S voltages").in(L2),
        R::kind("sens_l", 15, FLAG_IN, "flag to request sensitivity WRT length"),
        R::kind("sens_w", 14, FLAG_IN, "flag to request sensitivity WRT width"),
        R::terminal("dnode", 22, NODE, "Number of drain node", MOS_DRAIN_TERMINAL),
        R::terminal("gnode", 23, NODE, "Number of gate node", MOS_GATE_TERMINAL),
        R::terminal("snode", 24, NODE, "Number of source node", MOS_SOURCE_TERMINAL),
        R::terminal("bnode", 25, NODE, "Number of bulk node", MOS_BULK_TERMINAL),
        // The internal nodes live in the shared MOSFET head.
        R::kind("dnodeprime", 26, NODE, "Number of internal drain node"),
        R::kind("snodeprime", 27, NODE, "Number of internal source node"),
        R::real("von", 30, RO, " ", &I::von),
        R::real("vdsat", 31, RO, "Saturation drain voltage", &I::vdsat),
        R::real("sourcevcrit", 32, RO | X, "Critical source voltage", &I::sourcevcrit),
        R::real("drainvcrit", 33, RO | X, "Critical drain voltage", &I::drainvcrit),
        // 0 without the internal node, not an infinite resistance.
        R::kind("rs", 78, RO, "Source resistance"),
        R::real("sourceconductance", 28, RO | X, "Source conductance", &I::sourceconductance),
        R::kind("rd", 79, RO, "Drain resistance"),
        R::real("drainconductance", 29, RO | X, "Drain conductance", &I::drainconductance),
        R::real("gm", 38, RO, "Transconductance", &I::gm),
        R::real("gds", 39, RO, "Drain-Source conductance", &I::gds),
        R::real("gmb", 37, RO, "Bulk-Source transconductance", &I::gmbs),
        R::alias("gmbs", 37, RO | PARM_ALIAS),
        R::real("gbd", 40, RO | X, "Bulk-Drain conductance", &I::gbd),
        R::real("gbs", 41, RO | X, "Bulk-Source conductance", &I::gbs),
        R::real("cbd", 42, RO, "Bulk-Drain capacitance", &I::capBD),
        R::real("cbs", 43, RO, "Bulk-Source capacitance", &I::capBS),
        // Twice the Meyer half-capacitance of the states plus the overlap.
        R::kind("cgs", 52, RO, "Gate-Source capacitance"),
        R::kind("cgd", 55, RO, "Gate-Drain capacitance"),
        R::kind("cgb", 58, RO, "Gate-Bulk capacitance"),
        R::real("cbd0", 44, RO | X, "Zero-Bias B-D junction capacitance", &I::cbd0).in(L2),
        R::real("cbdsw0", 45, RO | X, " ", &I::cbdsw0).in(L2),
        R::real("cbs0", 46, RO | X, "Zero-Bias B-S junction capacitance", &I::cbs0).in(L2),
        R::real("cbssw0", 47, RO | X, " ", &I::cbssw0).in(L2),
        R::state("cqgs", 54, RO | X, "Capacitance due to gate-source charge storage", MOS_CQGS),
        R::state("cqgd", 57, RO | X, "Capacitance due to gate-drain charge storage", MOS_CQGD),
        R::state("cqgb", 60, RO | X, "Capacitance due to gate-bulk charge storage", MOS_CQGB),
        R::state("cqbd", 62, RO | X, "Capacitance due to bulk-drain charge storage", MOS_CQBD),
        R::state("cqbs", 64, RO | X, "Capacitance due to bulk-source charge storage", MOS_CQBS),
        R::real("cbd0", 44, RO | X, "Zero-Bias B-D junction capacitance", &I::cbd0).in(L3),
        R::real("cbdsw0", 45, RO | X, "Zero-Bias B-D sidewall capacitance", &I::cbdsw0).in(L3),
        R::real("cbs0", 46, RO | X, "Zero-Bias B-S junction capacitance", &I::cbs0).in(L3),
        R::real("cbssw0", 47, RO | X, "Zero-Bias B-S sidewall capacitance", &I::cbssw0).in(L3),
        R::state("qbs", 63, RO | X, "Bulk-Source charge storage", MOS_QBS).in(L3),
        R::state("qgs", 53, RO | X, "Gate-Source charge storage", MOS_QGS),
        R::state("qgd", 56, RO | X, "Gate-Drain charge storage", MOS_QGD),
        R::state("qgb", 59, RO | X, "Gate-Bulk charge storage", MOS_QGB),
        R::state("qbd", 61, RO | X, "Bulk-Drain charge storage", MOS_QBD),
        R::state("qbs", 63, RO | X, "Bulk-Source charge storage", MOS_QBS).in(L2),
        R::kind("p", 19, RO | X, "Instantaneous power ").acRefused(ERR_ASK_POWER),
        // The sensitivity entries read the circuit's sensitivity record.
        R::kind("sens_l_dc", 75, RO | X, "dc sensitivity wrt length"),
        R::kind("sens_l_real", 70, RO | X, "real part of ac sensitivity wrt length"),
        R::kind("sens_l_imag", 71, RO | X, "imag part of ac sensitivity wrt length"),
        R::kind("sens_l_cplx", 74, PARM_OUT | PARM_COMPLEX | X, "ac sensitivity wrt length"),
        R::kind("sens_l_mag", 72, RO | X, "sensitivity wrt l of ac magnitude"),
        R::kind("sens_l_ph", 73, RO | X, "sensitivity wrt l of ac phase"),
        R::kind("sens_w_dc", 76, RO | X, "dc sensitivity wrt width"),
        R::kind("sens_w_real", 65, RO | X, "dc sensitivity and real part of ac sensitivity wrt width"),
        R::kind("sens_w_imag", 66, RO | X, "imag part of ac sensitivity wrt width"),
        R::kind("sens_w_mag", 67, RO | X, "sensitivity wrt w of ac magnitude"),
        R::kind("sens_w_ph", 68, RO | X, "sensitivity wrt w of ac phase"),
        R::kind("sens_w_cplx", 69, PARM_OUT | PARM_COMPLEX | X, "ac sensitivity wrt width"),
    };
};

// Level 3's texts and ids where they differ from level 2's.
inline constexpr DevRowOverride MOS3instanceOverrides[] = {
    { "von", 0, "Turn-on voltage" },
    { "p", 0, "Instantaneous power" },
    { "sens_l_dc", 76 },
    { "sens_w_dc", 75 },
};

template <typename I, unsigned Level> constexpr auto MOS23instanceRows()
{
    return MOSlevelRows<MosLevel23InstanceRows<I>::list, Level, MOS23_LEVEL3, MOS3instanceOverrides>();
}
