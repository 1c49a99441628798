// The model parameters of the level-1 and level-2 MOSFETs, each written
// once: the rows of both kinds' model tables in their order, level 2's own
// parameters before tnom. A row carries the level it exists in (none:
// both) or the level whose default it has where only one defaults it; mjsw
// (0.5 and 0.33) and tnom (level 2 marks it extra) are written once per
// level. A kind's table is this list filtered to its level (DEVrowsIn);
// the ids are level 1's, level 2's own parameters and tnom carry level 2's,
// and level 2 renumbers type, nmos, pmos, kf and af (its overrides).
//
// rd, rs, rsh, cbd, cbs, nsub, tpg, nss, tox, u0 and tnom default in
// neither level, kp and cj in level 1 only, rd, rs, rsh, cbd and cbs in
// level 2 only: without a default a parameter acts only when given, or the
// temperature pass derives it.
#pragma once

#include "devices/common/dev_param.h"
#include "devices/mos/mos1/mos1_defs.h"
#include "devices/mos/mos2/mos2_defs.h"

enum : unsigned { MOS12_LEVEL1 = 1, MOS12_LEVEL2 = 2 };

template <typename M> struct MosLevelModelRows {
    using R = DevParamRow<M>;
    static constexpr int RW = PARM_INOUT | PARM_REAL;
    static constexpr int FLAG_IN = PARM_IN | PARM_FLAG;
    static constexpr unsigned L1 = MOS12_LEVEL1;
    static constexpr unsigned L2 = MOS12_LEVEL2;

    static constexpr R list[] = {
        R::kind("type", MOS1_MOD_TYPE, PARM_OUT | PARM_STRING, "N-channel or P-channel MOS"),
        R::real("vto", MOS1_MOD_VTO, RW, "Threshold voltage", &M::vto, MOS12_VTO_GIVEN).byDefault(0.0),
        R::alias("vt0", MOS1_MOD_VTO, RW | PARM_ALIAS),
        R::real("kp", MOS1_MOD_KP, RW, "Transconductance parameter", &M::kp, MOS12_KP_GIVEN).byDefault(2e-5, L1),
        R::real("gamma", MOS1_MOD_GAMMA, RW, "Bulk threshold parameter", &M::gamma, MOS12_GAMMA_GIVEN).byDefault(0.0),
        R::real("phi", MOS1_MOD_PHI, RW, "Surface potential", &M::phi, MOS12_PHI_GIVEN).byDefault(0.6),
        R::real("lambda", MOS1_MOD_LAMBDA, RW, "Channel length modulation", &M::lambda, MOS12_LAMBDA_GIVEN)
            .byDefault(0.0),
        R::real("rd", MOS1_MOD_RD, RW, "Drain ohmic resistance", &M::rd, MOS12_RD_GIVEN).byDefault(0.0, L2),
        R::real("rs", MOS1_MOD_RS, RW, "Source ohmic resistance", &M::rs, MOS12_RS_GIVEN).byDefault(0.0, L2),
        R::real("cbd", MOS1_MOD_CBD, RW, "B-D junction capacitance", &M::cbd, MOS12_CBD_GIVEN).byDefault(0.0, L2),
        R::real("cbs", MOS1_MOD_CBS, RW, "B-S junction capacitance", &M::cbs, MOS12_CBS_GIVEN).byDefault(0.0, L2),
        R::real("is", MOS1_MOD_IS, RW, "Bulk junction sat. current", &M::is, MOS12_IS_GIVEN).byDefault(1e-14),
        R::real("pb", MOS1_MOD_PB, RW, "Bulk junction potential", &M::pb, MOS12_PB_GIVEN).byDefault(0.8),
        R::real("cgso", MOS1_MOD_CGSO, RW, "Gate-source overlap cap.", &M::cgso, MOS12_CGSO_GIVEN).byDefault(0.0),
        R::real("cgdo", MOS1_MOD_CGDO, RW, "Gate-drain overlap cap.", &M::cgdo, MOS12_CGDO_GIVEN).byDefault(0.0),
        R::real("cgbo", MOS1_MOD_CGBO, RW, "Gate-bulk overlap cap.", &M::cgbo, MOS12_CGBO_GIVEN).byDefault(0.0),
        R::real("rsh", MOS1_MOD_RSH, RW, "Sheet resistance", &M::rsh, MOS12_RSH_GIVEN).byDefault(0.0, L2),
        R::real("cj", MOS1_MOD_CJ, RW, "Bottom junction cap per area", &M::cj, MOS12_CJ_GIVEN).byDefault(0.0, L1),
        R::real("mj", MOS1_MOD_MJ, RW, "Bottom grading coefficient", &M::mj, MOS12_MJ_GIVEN).byDefault(0.5),
        R::real("cjsw", MOS1_MOD_CJSW, RW, "Side junction cap per area", &M::cjsw, MOS12_CJSW_GIVEN).byDefault(0.0),
        R::real("mjsw", MOS1_MOD_MJSW, RW, "Side grading coefficient", &M::mjsw, MOS12_MJSW_GIVEN)
            .byDefault(0.5)
            .in(L1),
        R::real("mjsw", MOS1_MOD_MJSW, RW, "Side grading coefficient", &M::mjsw, MOS12_MJSW_GIVEN)
            .byDefault(0.33)
            .in(L2),
        R::real("js", MOS1_MOD_JS, RW, "Bulk jct. sat. current density", &M::js, MOS12_JS_GIVEN).byDefault(0.0),
        R::real("tox", MOS1_MOD_TOX, RW, "Oxide thickness", &M::tox, MOS12_TOX_GIVEN),
        R::real("ld", MOS1_MOD_LD, RW, "Lateral diffusion", &M::ld, MOS12_LD_GIVEN).byDefault(0.0),
        R::real("u0", MOS1_MOD_U0, RW, "Surface mobility", &M::u0, MOS12_U0_GIVEN),
        R::alias("uo", MOS1_MOD_U0, RW | PARM_ALIAS),
        R::real("fc", MOS1_MOD_FC, RW, "Forward bias jct. fit parm.", &M::fc, MOS12_FC_GIVEN).byDefault(0.5),
        R::kind("nmos", MOS1_MOD_NMOS, FLAG_IN, "N type MOSfet model"),
        R::kind("pmos", MOS1_MOD_PMOS, FLAG_IN, "P type MOSfet model"),
        R::real("nsub", MOS1_MOD_NSUB, RW, "Substrate doping", &M::nsub, MOS12_NSUB_GIVEN),
        R::integer("tpg", MOS1_MOD_TPG, PARM_INOUT | PARM_INT, "Gate type", &M::tpg, MOS12_TPG_GIVEN),
        R::real("nss", MOS1_MOD_NSS, RW, "Surface state density", &M::nss, MOS12_NSS_GIVEN),
        R::real("delta", MOS2_MOD_DELTA, RW, "Width effect on threshold", &M::delta, MOS12_DELTA_GIVEN)
            .byDefault(0.0)
            .in(L2),
        R::real("uexp", MOS2_MOD_UEXP, RW, "Crit. field exp for mob. deg.", &M::uexp, MOS12_UEXP_GIVEN)
            .byDefault(0.0)
            .in(L2),
        R::real("ucrit", MOS2_MOD_UCRIT, RW, "Crit. field for mob. degradation", &M::ucrit, MOS12_UCRIT_GIVEN)
            .byDefault(1e4)
            .in(L2),
        R::real("vmax", MOS2_MOD_VMAX, RW, "Maximum carrier drift velocity", &M::vmax, MOS12_VMAX_GIVEN)
            .byDefault(0.0)
            .in(L2),
        R::real("xj", MOS2_MOD_XJ, RW, "Junction depth", &M::xj, MOS12_XJ_GIVEN).byDefault(0.0).in(L2),
        R::real("neff", MOS2_MOD_NEFF, RW, "Total channel charge coeff.", &M::neff, MOS12_NEFF_GIVEN)
            .byDefault(1.0)
            .in(L2),
        R::real("nfs", MOS2_MOD_NFS, RW, "Fast surface state density", &M::nfs, MOS12_NFS_GIVEN)
            .byDefault(0.0)
            .in(L2),
        R::real("tnom", MOS1_MOD_TNOM, RW, "Parameter measurement temperature", &M::tnom, MOS12_TNOM_GIVEN)
            .celsius()
            .in(L1),
        R::real("tnom", MOS2_MOD_TNOM, RW | PARM_EXTRA, "Parameter measurement temperature", &M::tnom,
            MOS12_TNOM_GIVEN)
            .celsius()
            .in(L2),
        R::real("kf", MOS1_MOD_KF, RW, "Flicker noise coefficient", &M::kf, MOS12_KF_GIVEN).byDefault(0.0),
        R::real("af", MOS1_MOD_AF, RW, "Flicker noise exponent", &M::af, MOS12_AF_GIVEN).byDefault(1.0),
    };
};

// Level 2's ids where they differ from level 1's.
inline constexpr DevRowOverride MOS2modelIdOverrides[] = {
    { "type", MOS2_MOD_TYPE },
    { "nmos", MOS2_MOD_NMOS },
    { "pmos", MOS2_MOD_PMOS },
    { "kf", MOS2_MOD_KF },
    { "af", MOS2_MOD_AF },
};

// A level's model rows, at compile time.
template <typename M, unsigned Level> constexpr auto MOS12modelRows()
{
    constexpr auto rows = DEVrowsIn<MosLevelModelRows<M>::list, Level>();
    if constexpr (Level == MOS12_LEVEL2)
        return DEVoverride(rows, MOS2modelIdOverrides, std::size(MOS2modelIdOverrides));
    else
        return rows;
}
