// The BSIM3v32 parameter tables, as rows of the device kit: 23 instance
// rows; 152 selector and base model rows, three groups of 84 binned rows
// made from the family's keyword list, and the nine noise and channel-type
// rows.
#include "devices/bsim3/bsim3v32/bsim3v32_defs.h"
#include "devices/bsim3/common/b3_binned.h"

#include <cstddef>
#include <iterator>

namespace {

using InstanceRow = DevParamRow<BSIM3v32instance>;
using ModelRow = DevParamRow<BSIM3v32model>;
using I = BSIM3v32instance;
using M = BSIM3v32model;

constexpr int RW = PARM_INOUT | PARM_REAL;
constexpr int RO = PARM_OUT | PARM_REAL;

// Columns: form (place), keyword, id, type word, description, field or
// state slot, given bit; then the attributes and the default setup applies.
// The sizes are scaled by the setter; id, gm, gds and gmbs are asked times m.
constexpr InstanceRow BSIM3v32instanceRows[] = {
    InstanceRow::real("l", BSIM3V32_L, RW, "Length", &I::l, BSIM3V32_INST_L_GIVEN).kindSets().byDefault(5.0e-6),
    InstanceRow::real("w", BSIM3V32_W, RW, "Width", &I::w, BSIM3V32_INST_W_GIVEN).kindSets().byDefault(5.0e-6),
    InstanceRow::real("m", BSIM3V32_M, RW, "Parallel multiplier", &I::m, BSIM3V32_INST_M_GIVEN).byDefault(1.0),
    InstanceRow::real("ad", BSIM3V32_AD, RW, "Drain area", &I::ad, BSIM3V32_INST_AD_GIVEN).kindSets().byDefault(0.0),
    InstanceRow::real("as", BSIM3V32_AS, RW, "Source area", &I::as, BSIM3V32_INST_AS_GIVEN).kindSets().byDefault(0.0),
    InstanceRow::real("pd", BSIM3V32_PD, RW, "Drain perimeter", &I::pd, BSIM3V32_INST_PD_GIVEN).kindSets().byDefault(0.0),
    InstanceRow::real("ps", BSIM3V32_PS, RW, "Source perimeter", &I::ps, BSIM3V32_INST_PS_GIVEN).kindSets().byDefault(0.0),
    // nrd and nrs default to 1 under acm 0, else to 0: setup's.
    InstanceRow::real("nrd", BSIM3V32_NRD, RW, "Number of squares in drain", &I::nrd, BSIM3V32_INST_NRD_GIVEN),
    InstanceRow::real("nrs", BSIM3V32_NRS, RW, "Number of squares in source", &I::nrs, BSIM3V32_INST_NRS_GIVEN),
    InstanceRow::integer("off", BSIM3V32_OFF, PARM_INOUT | PARM_FLAG, "Device is initially off", &I::off),
    InstanceRow::integer("nqsmod", BSIM3V32_NQSMOD, PARM_INOUT | PARM_INT, "Non-quasi-static model selector",
        &I::nqsMod, BSIM3V32_INST_NQSMOD_GIVEN).byDefault(0),
    InstanceRow::real("delvto", BSIM3V32_DELVTO, RW, "Zero bias threshold voltage variation", &I::delvto,
        BSIM3V32_INST_DELVTO_GIVEN).byDefault(0.0),
    InstanceRow::real("mulu0", BSIM3V32_MULU0, RW, "Low field mobility multiplier", &I::mulu0,
        BSIM3V32_INST_MULU0_GIVEN).byDefault(1.0),
    // One to three values: vds, then vgs, then vbs.
    InstanceRow::kind("ic", BSIM3V32_IC, PARM_IN | PARM_REAL | PARM_VECTOR, "Vector of DS,GS,BS initial voltages"),
    InstanceRow::real("gmbs", BSIM3V32_GMBS, RO, "Gmb", &I::gmbs).timesM(),
    InstanceRow::real("gm", BSIM3V32_GM, RO, "Gm", &I::gm).timesM(),
    InstanceRow::real("gds", BSIM3V32_GDS, RO, "Gds", &I::gds).timesM(),
    InstanceRow::real("vdsat", BSIM3V32_VDSAT, RO, "Vdsat", &I::vdsat),
    InstanceRow::real("vth", BSIM3V32_VTH, RO, "Vth", &I::von),
    InstanceRow::real("id", BSIM3V32_CD, RO, "Ids", &I::cd).timesM(),
    InstanceRow::state("vbs", BSIM3V32_VBS, RO, "Vbs", BSIM3V32_STATE_VBS),
    InstanceRow::state("vgs", BSIM3V32_VGS, RO, "Vgs", BSIM3V32_STATE_VGS),
    InstanceRow::state("vds", BSIM3V32_VDS, RO, "Vds", BSIM3V32_STATE_VDS),
};
static_assert(std::size(BSIM3v32instanceRows) == BSIM3V32_INSTANCE_PARAM_COUNT);
static_assert(DEVfirstBadId(BSIM3v32instanceRows) < 0 && DEVfirstRepeatedKeyword(BSIM3v32instanceRows) < 0);

// The selector and base rows. Columns: form (place), keyword, id, type
// word, description, field, given bit; then the constant default setup
// applies. The defaults that follow another parameter or the channel type
// (toxm, dsub, vth0, uc, uc1, u0, tnom, the overlap capacitances, cf, the
// junction side walls, the C-V offsets, noia, noib, noic, version) are
// setup's; k1, k2, gamma1, gamma2, vbx and vfb the temperature pass
// derives. nch, ngate and their binned forms scale their units after
// storing, tnom is given in degrees Celsius and kept (and asked) in kelvin.
constexpr ModelRow BSIM3v32baseRows[] = {
    ModelRow::integer("capmod", BSIM3V32_MOD_CAPMOD, PARM_INOUT | PARM_INT, "Capacitance model selector", &M::capMod, BSIM3V32_CAPMOD_GIVEN).byDefault(3),
    ModelRow::integer("mobmod", BSIM3V32_MOD_MOBMOD, PARM_INOUT | PARM_INT, "Mobility model selector", &M::mobMod, BSIM3V32_MOBMOD_GIVEN).byDefault(1),
    ModelRow::integer("noimod", BSIM3V32_MOD_NOIMOD, PARM_INOUT | PARM_INT, "Noise model selector", &M::noiMod, BSIM3V32_NOIMOD_GIVEN).byDefault(1),
    ModelRow::integer("acm", BSIM3V32_MOD_ACM, PARM_INOUT | PARM_INT, "Area calculation method selector", &M::acm, BSIM3V32_ACM_GIVEN).byDefault(0),
    ModelRow::integer("paramchk", BSIM3V32_MOD_PARAMCHK, PARM_INOUT | PARM_INT, "Model parameter checking selector", &M::paramChk, BSIM3V32_PARAMCHK_GIVEN).byDefault(0),
    ModelRow::integer("binunit", BSIM3V32_MOD_BINUNIT, PARM_INOUT | PARM_INT, "Bin  unit  selector", &M::binUnit, BSIM3V32_BINUNIT_GIVEN).byDefault(1),
    ModelRow::text("version", BSIM3V32_MOD_VERSION, PARM_INOUT | PARM_STRING, " parameter for model version", &M::version, BSIM3V32_VERSION_GIVEN).kindSets(),
    ModelRow::real("tox", BSIM3V32_MOD_TOX, RW, "Gate oxide thickness in meters", &M::tox, BSIM3V32_TOX_GIVEN).byDefault(1.5e-8),
    ModelRow::real("toxm", BSIM3V32_MOD_TOXM, RW, "Gate oxide thickness used in extraction", &M::toxm, BSIM3V32_TOXM_GIVEN),
    ModelRow::real("cdsc", BSIM3V32_MOD_CDSC, RW, "Drain/Source and channel coupling capacitance", &M::cdsc, BSIM3V32_CDSC_GIVEN).byDefault(2.4e-4),
    ModelRow::real("cdscb", BSIM3V32_MOD_CDSCB, RW, "Body-bias dependence of cdsc", &M::cdscb, BSIM3V32_CDSCB_GIVEN).byDefault(0),
    ModelRow::real("cdscd", BSIM3V32_MOD_CDSCD, RW, "Drain-bias dependence of cdsc", &M::cdscd, BSIM3V32_CDSCD_GIVEN).byDefault(0),
    ModelRow::real("cit", BSIM3V32_MOD_CIT, RW, "Interface state capacitance", &M::cit, BSIM3V32_CIT_GIVEN).byDefault(0),
    ModelRow::real("nfactor", BSIM3V32_MOD_NFACTOR, RW, "Subthreshold swing Coefficient", &M::nfactor, BSIM3V32_NFACTOR_GIVEN).byDefault(1),
    ModelRow::real("xj", BSIM3V32_MOD_XJ, RW, "Junction depth in meters", &M::xj, BSIM3V32_XJ_GIVEN).byDefault(1.5e-7),
    ModelRow::real("vsat", BSIM3V32_MOD_VSAT, RW, "Saturation velocity at tnom", &M::vsat, BSIM3V32_VSAT_GIVEN).byDefault(8.0e4),
    ModelRow::real("at", BSIM3V32_MOD_AT, RW, "Temperature coefficient of vsat", &M::at, BSIM3V32_AT_GIVEN).byDefault(3.3e4),
    ModelRow::real("a0", BSIM3V32_MOD_A0, RW, "Non-uniform depletion width effect coefficient.", &M::a0, BSIM3V32_A0_GIVEN).byDefault(1),
    ModelRow::real("ags", BSIM3V32_MOD_AGS, RW, "Gate bias  coefficient of Abulk.", &M::ags, BSIM3V32_AGS_GIVEN).byDefault(0),
    ModelRow::real("a1", BSIM3V32_MOD_A1, RW, "Non-saturation effect coefficient", &M::a1, BSIM3V32_A1_GIVEN).byDefault(0),
    ModelRow::real("a2", BSIM3V32_MOD_A2, RW, "Non-saturation effect coefficient", &M::a2, BSIM3V32_A2_GIVEN).byDefault(1),
    ModelRow::real("keta", BSIM3V32_MOD_KETA, RW, "Body-bias coefficient of non-uniform depletion width effect.", &M::keta, BSIM3V32_KETA_GIVEN).byDefault(-0.047),
    ModelRow::real("nsub", BSIM3V32_MOD_NSUB, RW, "Substrate doping concentration", &M::nsub, BSIM3V32_NSUB_GIVEN).byDefault(6.0e16),
    ModelRow::real("nch", BSIM3V32_MOD_NCH, RW, "Channel doping concentration", &M::nch, BSIM3V32_NCH_GIVEN).byDefault(1.7e17),
    ModelRow::real("ngate", BSIM3V32_MOD_NGATE, RW, "Poly-gate doping concentration", &M::ngate, BSIM3V32_NGATE_GIVEN).byDefault(0),
    ModelRow::real("gamma1", BSIM3V32_MOD_GAMMA1, RW, "Vth body coefficient", &M::gamma1, BSIM3V32_GAMMA1_GIVEN),
    ModelRow::real("gamma2", BSIM3V32_MOD_GAMMA2, RW, "Vth body coefficient", &M::gamma2, BSIM3V32_GAMMA2_GIVEN),
    ModelRow::real("vbx", BSIM3V32_MOD_VBX, RW, "Vth transition body Voltage", &M::vbx, BSIM3V32_VBX_GIVEN),
    ModelRow::real("vbm", BSIM3V32_MOD_VBM, RW, "Maximum body voltage", &M::vbm, BSIM3V32_VBM_GIVEN).byDefault(-3),
    ModelRow::real("xt", BSIM3V32_MOD_XT, RW, "Doping depth", &M::xt, BSIM3V32_XT_GIVEN).byDefault(1.55e-7),
    ModelRow::real("k1", BSIM3V32_MOD_K1, RW, "Bulk effect coefficient 1", &M::k1, BSIM3V32_K1_GIVEN),
    ModelRow::real("kt1", BSIM3V32_MOD_KT1, RW, "Temperature coefficient of Vth", &M::kt1, BSIM3V32_KT1_GIVEN).byDefault(-0.11),
    ModelRow::real("kt1l", BSIM3V32_MOD_KT1L, RW, "Temperature coefficient of Vth", &M::kt1l, BSIM3V32_KT1L_GIVEN).byDefault(0),
    ModelRow::real("kt2", BSIM3V32_MOD_KT2, RW, "Body-coefficient of kt1", &M::kt2, BSIM3V32_KT2_GIVEN).byDefault(0.022),
    ModelRow::real("k2", BSIM3V32_MOD_K2, RW, "Bulk effect coefficient 2", &M::k2, BSIM3V32_K2_GIVEN),
    ModelRow::real("k3", BSIM3V32_MOD_K3, RW, "Narrow width effect coefficient", &M::k3, BSIM3V32_K3_GIVEN).byDefault(80),
    ModelRow::real("k3b", BSIM3V32_MOD_K3B, RW, "Body effect coefficient of k3", &M::k3b, BSIM3V32_K3B_GIVEN).byDefault(0),
    ModelRow::real("w0", BSIM3V32_MOD_W0, RW, "Narrow width effect parameter", &M::w0, BSIM3V32_W0_GIVEN).byDefault(2.5e-6),
    ModelRow::real("nlx", BSIM3V32_MOD_NLX, RW, "Lateral non-uniform doping effect", &M::nlx, BSIM3V32_NLX_GIVEN).byDefault(1.74e-7),
    ModelRow::real("dvt0", BSIM3V32_MOD_DVT0, RW, "Short channel effect coeff. 0", &M::dvt0, BSIM3V32_DVT0_GIVEN).byDefault(2.2),
    ModelRow::real("dvt1", BSIM3V32_MOD_DVT1, RW, "Short channel effect coeff. 1", &M::dvt1, BSIM3V32_DVT1_GIVEN).byDefault(0.53),
    ModelRow::real("dvt2", BSIM3V32_MOD_DVT2, RW, "Short channel effect coeff. 2", &M::dvt2, BSIM3V32_DVT2_GIVEN).byDefault(-0.032),
    ModelRow::real("dvt0w", BSIM3V32_MOD_DVT0W, RW, "Narrow Width coeff. 0", &M::dvt0w, BSIM3V32_DVT0W_GIVEN).byDefault(0),
    ModelRow::real("dvt1w", BSIM3V32_MOD_DVT1W, RW, "Narrow Width effect coeff. 1", &M::dvt1w, BSIM3V32_DVT1W_GIVEN).byDefault(5.3e6),
    ModelRow::real("dvt2w", BSIM3V32_MOD_DVT2W, RW, "Narrow Width effect coeff. 2", &M::dvt2w, BSIM3V32_DVT2W_GIVEN).byDefault(-0.032),
    ModelRow::real("drout", BSIM3V32_MOD_DROUT, RW, "DIBL coefficient of output resistance", &M::drout, BSIM3V32_DROUT_GIVEN).byDefault(0.56),
    ModelRow::real("dsub", BSIM3V32_MOD_DSUB, RW, "DIBL coefficient in the subthreshold region", &M::dsub, BSIM3V32_DSUB_GIVEN),
    ModelRow::real("vth0", BSIM3V32_MOD_VTH0, RW, "Threshold voltage", &M::vth0, BSIM3V32_VTH0_GIVEN),
    ModelRow::alias("vtho", BSIM3V32_MOD_VTH0, RW | PARM_ALIAS, "Threshold voltage"),
    ModelRow::real("ua", BSIM3V32_MOD_UA, RW, "Linear gate dependence of mobility", &M::ua, BSIM3V32_UA_GIVEN).byDefault(2.25e-9),
    ModelRow::real("ua1", BSIM3V32_MOD_UA1, RW, "Temperature coefficient of ua", &M::ua1, BSIM3V32_UA1_GIVEN).byDefault(4.31e-9),
    ModelRow::real("ub", BSIM3V32_MOD_UB, RW, "Quadratic gate dependence of mobility", &M::ub, BSIM3V32_UB_GIVEN).byDefault(5.87e-19),
    ModelRow::real("ub1", BSIM3V32_MOD_UB1, RW, "Temperature coefficient of ub", &M::ub1, BSIM3V32_UB1_GIVEN).byDefault(-7.61e-18),
    ModelRow::real("uc", BSIM3V32_MOD_UC, RW, "Body-bias dependence of mobility", &M::uc, BSIM3V32_UC_GIVEN),
    ModelRow::real("uc1", BSIM3V32_MOD_UC1, RW, "Temperature coefficient of uc", &M::uc1, BSIM3V32_UC1_GIVEN),
    ModelRow::real("u0", BSIM3V32_MOD_U0, RW, "Low-field mobility at Tnom", &M::u0, BSIM3V32_U0_GIVEN),
    ModelRow::real("ute", BSIM3V32_MOD_UTE, RW, "Temperature coefficient of mobility", &M::ute, BSIM3V32_UTE_GIVEN).byDefault(-1.5),
    ModelRow::real("voff", BSIM3V32_MOD_VOFF, RW, "Threshold voltage offset", &M::voff, BSIM3V32_VOFF_GIVEN).byDefault(-0.08),
    ModelRow::real("tnom", BSIM3V32_MOD_TNOM, RW, "Parameter measurement temperature", &M::tnom, BSIM3V32_TNOM_GIVEN).kindSets(),
    ModelRow::real("cgso", BSIM3V32_MOD_CGSO, RW, "Gate-source overlap capacitance per width", &M::cgso, BSIM3V32_CGSO_GIVEN),
    ModelRow::real("cgdo", BSIM3V32_MOD_CGDO, RW, "Gate-drain overlap capacitance per width", &M::cgdo, BSIM3V32_CGDO_GIVEN),
    ModelRow::real("cgbo", BSIM3V32_MOD_CGBO, RW, "Gate-bulk overlap capacitance per length", &M::cgbo, BSIM3V32_CGBO_GIVEN),
    ModelRow::real("xpart", BSIM3V32_MOD_XPART, RW, "Channel charge partitioning", &M::xpart, BSIM3V32_XPART_GIVEN).byDefault(0),
    ModelRow::real("elm", BSIM3V32_MOD_ELM, RW, "Non-quasi-static Elmore Constant Parameter", &M::elm, BSIM3V32_ELM_GIVEN).byDefault(5),
    ModelRow::real("delta", BSIM3V32_MOD_DELTA, RW, "Effective Vds parameter", &M::delta, BSIM3V32_DELTA_GIVEN).byDefault(0.01),
    ModelRow::real("rsh", BSIM3V32_MOD_RSH, RW, "Source-drain sheet resistance", &M::rsh, BSIM3V32_RSH_GIVEN).byDefault(0),
    ModelRow::real("rdsw", BSIM3V32_MOD_RDSW, RW, "Source-drain resistance per width", &M::rdsw, BSIM3V32_RDSW_GIVEN).byDefault(0),
    ModelRow::real("prwg", BSIM3V32_MOD_PRWG, RW, "Gate-bias effect on parasitic resistance ", &M::prwg, BSIM3V32_PRWG_GIVEN).byDefault(0),
    ModelRow::real("prwb", BSIM3V32_MOD_PRWB, RW, "Body-effect on parasitic resistance ", &M::prwb, BSIM3V32_PRWB_GIVEN).byDefault(0),
    ModelRow::real("prt", BSIM3V32_MOD_PRT, RW, "Temperature coefficient of parasitic resistance ", &M::prt, BSIM3V32_PRT_GIVEN).byDefault(0),
    ModelRow::real("eta0", BSIM3V32_MOD_ETA0, RW, "Subthreshold region DIBL coefficient", &M::eta0, BSIM3V32_ETA0_GIVEN).byDefault(0.08),
    ModelRow::real("etab", BSIM3V32_MOD_ETAB, RW, "Subthreshold region DIBL coefficient", &M::etab, BSIM3V32_ETAB_GIVEN).byDefault(-0.07),
    ModelRow::real("pclm", BSIM3V32_MOD_PCLM, RW, "Channel length modulation Coefficient", &M::pclm, BSIM3V32_PCLM_GIVEN).byDefault(1.3),
    ModelRow::real("pdiblc1", BSIM3V32_MOD_PDIBLC1, RW, "Drain-induced barrier lowering coefficient", &M::pdiblc1, BSIM3V32_PDIBLC1_GIVEN).byDefault(0.39),
    ModelRow::real("pdiblc2", BSIM3V32_MOD_PDIBLC2, RW, "Drain-induced barrier lowering coefficient", &M::pdiblc2, BSIM3V32_PDIBLC2_GIVEN).byDefault(0.0086),
    ModelRow::real("pdiblcb", BSIM3V32_MOD_PDIBLCB, RW, "Body-effect on drain-induced barrier lowering", &M::pdiblcb, BSIM3V32_PDIBLCB_GIVEN).byDefault(0),
    ModelRow::real("pscbe1", BSIM3V32_MOD_PSCBE1, RW, "Substrate current body-effect coefficient", &M::pscbe1, BSIM3V32_PSCBE1_GIVEN).byDefault(4.24e8),
    ModelRow::real("pscbe2", BSIM3V32_MOD_PSCBE2, RW, "Substrate current body-effect coefficient", &M::pscbe2, BSIM3V32_PSCBE2_GIVEN).byDefault(1.0e-5),
    ModelRow::real("pvag", BSIM3V32_MOD_PVAG, RW, "Gate dependence of output resistance parameter", &M::pvag, BSIM3V32_PVAG_GIVEN).byDefault(0),
    ModelRow::real("js", BSIM3V32_MOD_JS, RW, "Source/drain junction reverse saturation current density", &M::js, BSIM3V32_JS_GIVEN).byDefault(1.0e-4),
    ModelRow::real("jsw", BSIM3V32_MOD_JSW, RW, "Sidewall junction reverse saturation current density", &M::jsw, BSIM3V32_JSW_GIVEN).byDefault(0),
    ModelRow::real("pb", BSIM3V32_MOD_PB, RW, "Source/drain junction built-in potential", &M::pb, BSIM3V32_PB_GIVEN).byDefault(1.0),
    ModelRow::real("nj", BSIM3V32_MOD_NJ, RW, "Source/drain junction emission coefficient", &M::nj, BSIM3V32_NJ_GIVEN).byDefault(1),
    ModelRow::real("xti", BSIM3V32_MOD_XTI, RW, "Junction current temperature exponent", &M::xti, BSIM3V32_XTI_GIVEN).byDefault(3),
    ModelRow::real("mj", BSIM3V32_MOD_MJ, RW, "Source/drain bottom junction capacitance grading coefficient", &M::mj, BSIM3V32_MJ_GIVEN).byDefault(0.5),
    ModelRow::real("pbsw", BSIM3V32_MOD_PBSW, RW, "Source/drain sidewall junction capacitance built in potential", &M::pbsw, BSIM3V32_PBSW_GIVEN).byDefault(1.0),
    ModelRow::real("mjsw", BSIM3V32_MOD_MJSW, RW, "Source/drain sidewall junction capacitance grading coefficient", &M::mjsw, BSIM3V32_MJSW_GIVEN).byDefault(0.33),
    ModelRow::real("pbswg", BSIM3V32_MOD_PBSWG, RW, "Source/drain (gate side) sidewall junction capacitance built in potential", &M::pbswg, BSIM3V32_PBSWG_GIVEN),
    ModelRow::real("mjswg", BSIM3V32_MOD_MJSWG, RW, "Source/drain (gate side) sidewall junction capacitance grading coefficient", &M::mjswg, BSIM3V32_MJSWG_GIVEN),
    ModelRow::real("cj", BSIM3V32_MOD_CJ, RW, "Source/drain bottom junction capacitance per unit area", &M::cj, BSIM3V32_CJ_GIVEN).byDefault(5.0e-4),
    ModelRow::real("vfbcv", BSIM3V32_MOD_VFBCV, RW, "Flat Band Voltage parameter for capmod=0 only", &M::vfbcv, BSIM3V32_VFBCV_GIVEN).byDefault(-1),
    ModelRow::real("vfb", BSIM3V32_MOD_VFB, RW, "Flat Band Voltage", &M::vfb, BSIM3V32_VFB_GIVEN),
    ModelRow::real("cjsw", BSIM3V32_MOD_CJSW, RW, "Source/drain sidewall junction capacitance per unit periphery", &M::cjsw, BSIM3V32_CJSW_GIVEN).byDefault(5.0e-10),
    ModelRow::real("cjswg", BSIM3V32_MOD_CJSWG, RW, "Source/drain (gate side) sidewall junction capacitance per unit width", &M::cjswg, BSIM3V32_CJSWG_GIVEN),
    ModelRow::real("tpb", BSIM3V32_MOD_TPB, RW, "Temperature coefficient of pb", &M::tpb, BSIM3V32_TPB_GIVEN).byDefault(0),
    ModelRow::real("tcj", BSIM3V32_MOD_TCJ, RW, "Temperature coefficient of cj", &M::tcj, BSIM3V32_TCJ_GIVEN).byDefault(0),
    ModelRow::real("tpbsw", BSIM3V32_MOD_TPBSW, RW, "Temperature coefficient of pbsw", &M::tpbsw, BSIM3V32_TPBSW_GIVEN).byDefault(0),
    ModelRow::real("tcjsw", BSIM3V32_MOD_TCJSW, RW, "Temperature coefficient of cjsw", &M::tcjsw, BSIM3V32_TCJSW_GIVEN).byDefault(0),
    ModelRow::real("tpbswg", BSIM3V32_MOD_TPBSWG, RW, "Temperature coefficient of pbswg", &M::tpbswg, BSIM3V32_TPBSWG_GIVEN).byDefault(0),
    ModelRow::real("tcjswg", BSIM3V32_MOD_TCJSWG, RW, "Temperature coefficient of cjswg", &M::tcjswg, BSIM3V32_TCJSWG_GIVEN).byDefault(0),
    ModelRow::real("acde", BSIM3V32_MOD_ACDE, RW, "Exponential coefficient for finite charge thickness", &M::acde, BSIM3V32_ACDE_GIVEN).byDefault(1),
    ModelRow::real("moin", BSIM3V32_MOD_MOIN, RW, "Coefficient for gate-bias dependent surface potential", &M::moin, BSIM3V32_MOIN_GIVEN).byDefault(15),
    ModelRow::real("noff", BSIM3V32_MOD_NOFF, RW, "C-V turn-on/off parameter", &M::noff, BSIM3V32_NOFF_GIVEN).byDefault(1),
    ModelRow::real("voffcv", BSIM3V32_MOD_VOFFCV, RW, "C-V lateral-shift parameter", &M::voffcv, BSIM3V32_VOFFCV_GIVEN).byDefault(0),
    ModelRow::real("lint", BSIM3V32_MOD_LINT, RW, "Length reduction parameter", &M::lint, BSIM3V32_LINT_GIVEN).byDefault(0),
    ModelRow::real("ll", BSIM3V32_MOD_LL, RW, "Length reduction parameter", &M::ll, BSIM3V32_LL_GIVEN).byDefault(0),
    ModelRow::real("llc", BSIM3V32_MOD_LLC, RW, "Length reduction parameter for CV", &M::llc, BSIM3V32_LLC_GIVEN),
    ModelRow::real("lln", BSIM3V32_MOD_LLN, RW, "Length reduction parameter", &M::lln, BSIM3V32_LLN_GIVEN).byDefault(1),
    ModelRow::real("lw", BSIM3V32_MOD_LW, RW, "Length reduction parameter", &M::lw, BSIM3V32_LW_GIVEN).byDefault(0),
    ModelRow::real("lwc", BSIM3V32_MOD_LWC, RW, "Length reduction parameter for CV", &M::lwc, BSIM3V32_LWC_GIVEN),
    ModelRow::real("lwn", BSIM3V32_MOD_LWN, RW, "Length reduction parameter", &M::lwn, BSIM3V32_LWN_GIVEN).byDefault(1),
    ModelRow::real("lwl", BSIM3V32_MOD_LWL, RW, "Length reduction parameter", &M::lwl, BSIM3V32_LWL_GIVEN).byDefault(0),
    ModelRow::real("lwlc", BSIM3V32_MOD_LWLC, RW, "Length reduction parameter for CV", &M::lwlc, BSIM3V32_LWLC_GIVEN),
    ModelRow::real("lmin", BSIM3V32_MOD_LMIN, RW, "Minimum length for the model", &M::lmin, BSIM3V32_LMIN_GIVEN).byDefault(0),
    ModelRow::real("lmax", BSIM3V32_MOD_LMAX, RW, "Maximum length for the model", &M::lmax, BSIM3V32_LMAX_GIVEN).byDefault(1),
    ModelRow::real("xl", BSIM3V32_MOD_XL, RW, "Length correction parameter", &M::xl, BSIM3V32_XL_GIVEN).byDefault(0),
    ModelRow::real("xw", BSIM3V32_MOD_XW, RW, "Width correction parameter", &M::xw, BSIM3V32_XW_GIVEN).byDefault(0),
    ModelRow::real("wr", BSIM3V32_MOD_WR, RW, "Width dependence of rds", &M::wr, BSIM3V32_WR_GIVEN).byDefault(1),
    ModelRow::real("wint", BSIM3V32_MOD_WINT, RW, "Width reduction parameter", &M::wint, BSIM3V32_WINT_GIVEN).byDefault(0),
    ModelRow::real("dwg", BSIM3V32_MOD_DWG, RW, "Width reduction parameter", &M::dwg, BSIM3V32_DWG_GIVEN).byDefault(0),
    ModelRow::real("dwb", BSIM3V32_MOD_DWB, RW, "Width reduction parameter", &M::dwb, BSIM3V32_DWB_GIVEN).byDefault(0),
    ModelRow::real("wl", BSIM3V32_MOD_WL, RW, "Width reduction parameter", &M::wl, BSIM3V32_WL_GIVEN).byDefault(0),
    ModelRow::real("wlc", BSIM3V32_MOD_WLC, RW, "Width reduction parameter for CV", &M::wlc, BSIM3V32_WLC_GIVEN),
    ModelRow::real("wln", BSIM3V32_MOD_WLN, RW, "Width reduction parameter", &M::wln, BSIM3V32_WLN_GIVEN).byDefault(1),
    ModelRow::real("ww", BSIM3V32_MOD_WW, RW, "Width reduction parameter", &M::ww, BSIM3V32_WW_GIVEN).byDefault(0),
    ModelRow::real("wwc", BSIM3V32_MOD_WWC, RW, "Width reduction parameter for CV", &M::wwc, BSIM3V32_WWC_GIVEN),
    ModelRow::real("wwn", BSIM3V32_MOD_WWN, RW, "Width reduction parameter", &M::wwn, BSIM3V32_WWN_GIVEN).byDefault(1),
    ModelRow::real("wwl", BSIM3V32_MOD_WWL, RW, "Width reduction parameter", &M::wwl, BSIM3V32_WWL_GIVEN).byDefault(0),
    ModelRow::real("wwlc", BSIM3V32_MOD_WWLC, RW, "Width reduction parameter for CV", &M::wwlc, BSIM3V32_WWLC_GIVEN),
    ModelRow::real("wmin", BSIM3V32_MOD_WMIN, RW, "Minimum width for the model", &M::wmin, BSIM3V32_WMIN_GIVEN).byDefault(0),
    ModelRow::real("wmax", BSIM3V32_MOD_WMAX, RW, "Maximum width for the model", &M::wmax, BSIM3V32_WMAX_GIVEN).byDefault(1),
    ModelRow::real("b0", BSIM3V32_MOD_B0, RW, "Abulk narrow width parameter", &M::b0, BSIM3V32_B0_GIVEN).byDefault(0),
    ModelRow::real("b1", BSIM3V32_MOD_B1, RW, "Abulk narrow width parameter", &M::b1, BSIM3V32_B1_GIVEN).byDefault(0),
    ModelRow::real("cgsl", BSIM3V32_MOD_CGSL, RW, "New C-V model parameter", &M::cgsl, BSIM3V32_CGSL_GIVEN).byDefault(0),
    ModelRow::real("cgdl", BSIM3V32_MOD_CGDL, RW, "New C-V model parameter", &M::cgdl, BSIM3V32_CGDL_GIVEN).byDefault(0),
    ModelRow::real("ckappa", BSIM3V32_MOD_CKAPPA, RW, "New C-V model parameter", &M::ckappa, BSIM3V32_CKAPPA_GIVEN).byDefault(0.6),
    ModelRow::real("cf", BSIM3V32_MOD_CF, RW, "Fringe capacitance parameter", &M::cf, BSIM3V32_CF_GIVEN),
    ModelRow::real("clc", BSIM3V32_MOD_CLC, RW, "Vdsat parameter for C-V model", &M::clc, BSIM3V32_CLC_GIVEN).byDefault(1.0e-7),
    ModelRow::real("cle", BSIM3V32_MOD_CLE, RW, "Vdsat parameter for C-V model", &M::cle, BSIM3V32_CLE_GIVEN).byDefault(0.6),
    ModelRow::real("dwc", BSIM3V32_MOD_DWC, RW, "Delta W for C-V model", &M::dwc, BSIM3V32_DWC_GIVEN),
    ModelRow::real("dlc", BSIM3V32_MOD_DLC, RW, "Delta L for C-V model", &M::dlc, BSIM3V32_DLC_GIVEN),
    ModelRow::real("hdif", BSIM3V32_MOD_HDIF, RW, "ACM Parameter: Distance Gate - contact", &M::hdif, BSIM3V32_HDIF_GIVEN).byDefault(0),
    ModelRow::real("ldif", BSIM3V32_MOD_LDIF, RW, "ACM Parameter: Length of LDD Gate-Source/Drain", &M::ldif, BSIM3V32_LDIF_GIVEN).byDefault(0),
    ModelRow::real("ld", BSIM3V32_MOD_LD, RW, "ACM Parameter: Length of LDD under Gate", &M::ld, BSIM3V32_LD_GIVEN).byDefault(0),
    ModelRow::real("rd", BSIM3V32_MOD_RD, RW, "ACM Parameter: Resistance of LDD drain side", &M::rd, BSIM3V32_RD_GIVEN).byDefault(0),
    ModelRow::real("rs", BSIM3V32_MOD_RS, RW, "ACM Parameter: Resistance of LDD source side", &M::rs, BSIM3V32_RS_GIVEN).byDefault(0),
    ModelRow::real("rdc", BSIM3V32_MOD_RDC, RW, "ACM Parameter: Resistance contact drain side", &M::rdc, BSIM3V32_RDC_GIVEN).byDefault(0),
    ModelRow::real("rsc", BSIM3V32_MOD_RSC, RW, "ACM Parameter: Resistance contact source side", &M::rsc, BSIM3V32_RSC_GIVEN).byDefault(0),
    ModelRow::real("alpha0", BSIM3V32_MOD_ALPHA0, RW, "substrate current model parameter", &M::alpha0, BSIM3V32_ALPHA0_GIVEN).byDefault(0),
    ModelRow::real("alpha1", BSIM3V32_MOD_ALPHA1, RW, "substrate current model parameter", &M::alpha1, BSIM3V32_ALPHA1_GIVEN).byDefault(0),
    ModelRow::real("beta0", BSIM3V32_MOD_BETA0, RW, "substrate current model parameter", &M::beta0, BSIM3V32_BETA0_GIVEN).byDefault(30),
    ModelRow::real("ijth", BSIM3V32_MOD_IJTH, RW, "Diode limiting current", &M::ijth, BSIM3V32_IJTH_GIVEN).byDefault(0.1),
};
static_assert(std::size(BSIM3v32baseRows) == 152);

constexpr ModelRow BSIM3v32finalRows[] = {
    ModelRow::real("noia", BSIM3V32_MOD_NOIA, RW, "Flicker noise parameter", &M::noia, BSIM3V32_NOIA_GIVEN),
    ModelRow::real("noib", BSIM3V32_MOD_NOIB, RW, "Flicker noise parameter", &M::noib, BSIM3V32_NOIB_GIVEN),
    ModelRow::real("noic", BSIM3V32_MOD_NOIC, RW, "Flicker noise parameter", &M::noic, BSIM3V32_NOIC_GIVEN),
    ModelRow::real("em", BSIM3V32_MOD_EM, RW, "Flicker noise parameter", &M::em, BSIM3V32_EM_GIVEN).byDefault(4.1e7),
    ModelRow::real("ef", BSIM3V32_MOD_EF, RW, "Flicker noise frequency exponent", &M::ef, BSIM3V32_EF_GIVEN).byDefault(1),
    ModelRow::real("af", BSIM3V32_MOD_AF, RW, "Flicker noise exponent", &M::af, BSIM3V32_AF_GIVEN).byDefault(1),
    ModelRow::real("kf", BSIM3V32_MOD_KF, RW, "Flicker noise coefficient", &M::kf, BSIM3V32_KF_GIVEN).byDefault(0),
    ModelRow::kind("nmos", BSIM3V32_MOD_NMOS, PARM_IN | PARM_FLAG, "Flag to indicate NMOS"),
    ModelRow::kind("pmos", BSIM3V32_MOD_PMOS, PARM_IN | PARM_FLAG, "Flag to indicate PMOS"),
};
static_assert(std::size(BSIM3v32finalRows) == 9);

constexpr DevBinnedTexts<BSIM3V32_BINNED_KEYWORDS> BSIM3v32binnedTexts = DEVbinnedTexts(B3binnedKeywords);

constexpr DevBinnedLayout BSIM3v32binnedLayout {
    { BSIM3V32_LENGTH_ID_FIRST, BSIM3V32_WIDTH_ID_FIRST, BSIM3V32_CROSS_ID_FIRST },
    { offsetof(BSIM3v32model, lengthCoef), offsetof(BSIM3v32model, widthCoef), offsetof(BSIM3v32model, crossCoef) },
    BSIM3V32_BINNED_GIVEN_FIRST,
    RW,
};

constexpr auto BSIM3v32modelRows = DEVjoinRows(DEVrowArray(BSIM3v32baseRows),
    DEVbinnedRows<BSIM3v32model>(B3binnedKeywords, BSIM3v32binnedTexts, BSIM3v32binnedLayout),
    DEVrowArray(BSIM3v32finalRows));
static_assert(BSIM3v32modelRows.size() == BSIM3V32_MODEL_PARAM_COUNT);
static_assert(DEVfirstBadId(BSIM3v32modelRows) < 0 && DEVfirstRepeatedKeyword(BSIM3v32modelRows) < 0);

} // namespace

constexpr DevParamTable<BSIM3v32instance> BSIM3v32instanceTable { BSIM3v32instanceRows,
    BSIM3V32_INSTANCE_PARAM_COUNT, "BSIM3v32ask", DEV_AC_ASK_TEXT, &BSIM3v32instance::m };
constexpr DevParamTable<BSIM3v32model> BSIM3v32modelTable { BSIM3v32modelRows.data(), BSIM3V32_MODEL_PARAM_COUNT };
constexpr DevTableView BSIM3v32instanceView = DEVtableView<BSIM3v32instanceTable>();
constexpr DevTableView BSIM3v32modelView = DEVtableView<BSIM3v32modelTable>();

constexpr std::array<ParamDescriptor, BSIM3V32_INSTANCE_PARAM_COUNT> BSIM3v32instanceParams =
    DEVdescriptors(BSIM3v32instanceRows);
constexpr std::array<ParamDescriptor, BSIM3V32_MODEL_PARAM_COUNT> BSIM3v32modelParams =
    DEVdescriptors(BSIM3v32modelRows);
const int BSIM3v32instanceParamCount = BSIM3V32_INSTANCE_PARAM_COUNT;
const int BSIM3v32modelParamCount = BSIM3V32_MODEL_PARAM_COUNT;
