// The BSIM3 parameter tables, as rows of the device kit: 22 instance rows;
// 144 base model rows, three groups of 84 binned rows made from one keyword
// list, and the nine noise and channel-type rows.
#include "devices/bsim3/bsim3/bsim3_defs.h"
#include "devices/bsim3/common/b3_binned.h"

#include <cstddef>
#include <iterator>

namespace {

using InstanceRow = DevParamRow<BSIM3instance>;
using ModelRow = DevParamRow<BSIM3model>;
using I = BSIM3instance;
using M = BSIM3model;
using S = BSIM3sizeParams;

constexpr int RW = PARM_INOUT | PARM_REAL;
constexpr int RO = PARM_OUT | PARM_REAL;

// Columns: form (place), keyword, id, type word, description, field or
// state slot, given bit; then the attributes and the default setup applies.
// The sizes are scaled by the setter; id, gm, gds and gmbs are asked times m.
constexpr InstanceRow BSIM3instanceRows[] = {
    InstanceRow::real("l", BSIM3_L, RW, "Length", &I::l, BSIM3_INST_L_GIVEN).kindSets().byDefault(5.0e-6),
    InstanceRow::real("w", BSIM3_W, RW, "Width", &I::w, BSIM3_INST_W_GIVEN).kindSets().byDefault(5.0e-6),
    InstanceRow::real("m", BSIM3_M, RW, "Parallel multiplier", &I::m, BSIM3_INST_M_GIVEN).byDefault(1.0),
    InstanceRow::real("ad", BSIM3_AD, RW, "Drain area", &I::ad, BSIM3_INST_AD_GIVEN).kindSets().byDefault(0.0),
    InstanceRow::real("as", BSIM3_AS, RW, "Source area", &I::as, BSIM3_INST_AS_GIVEN).kindSets().byDefault(0.0),
    InstanceRow::real("pd", BSIM3_PD, RW, "Drain perimeter", &I::pd, BSIM3_INST_PD_GIVEN).kindSets().byDefault(0.0),
    InstanceRow::real("ps", BSIM3_PS, RW, "Source perimeter", &I::ps, BSIM3_INST_PS_GIVEN).kindSets().byDefault(0.0),
    InstanceRow::real("nrd", BSIM3_NRD, RW, "Number of squares in drain", &I::nrd, BSIM3_INST_NRD_GIVEN).byDefault(1.0),
    InstanceRow::real("nrs", BSIM3_NRS, RW, "Number of squares in source", &I::nrs, BSIM3_INST_NRS_GIVEN).byDefault(1.0),
    InstanceRow::integer("off", BSIM3_OFF, PARM_INOUT | PARM_FLAG, "Device is initially off", &I::off),
    InstanceRow::integer("nqsmod", BSIM3_NQSMOD, PARM_INOUT | PARM_INT, "Non-quasi-static model selector",
        &I::nqsMod, BSIM3_INST_NQSMOD_GIVEN).byDefault(0),
    InstanceRow::integer(
        "acnqsmod", BSIM3_ACNQSMOD, PARM_INOUT | PARM_INT, "AC NQS model selector", &I::acnqsMod, BSIM3_INST_ACNQSMOD_GIVEN),
    // One to three values: vds, then vgs, then vbs.
    InstanceRow::kind("ic", BSIM3_IC, PARM_IN | PARM_REAL | PARM_VECTOR, "Vector of DS,GS,BS initial voltages"),
    InstanceRow::real("gmbs", BSIM3_GMBS, RO, "Gmb", &I::gmbs).timesM(),
    InstanceRow::real("gm", BSIM3_GM, RO, "Gm", &I::gm).timesM(),
    InstanceRow::real("gds", BSIM3_GDS, RO, "Gds", &I::gds).timesM(),
    InstanceRow::real("vdsat", BSIM3_VDSAT, RO, "Vdsat", &I::vdsat),
    InstanceRow::real("vth", BSIM3_VTH, RO, "Vth", &I::von),
    InstanceRow::real("id", BSIM3_CD, RO, "Ids", &I::cd).timesM(),
    InstanceRow::state("vbs", BSIM3_VBS, RO, "Vbs", BSIM3_STATE_VBS),
    InstanceRow::state("vgs", BSIM3_VGS, RO, "Vgs", BSIM3_STATE_VGS),
    InstanceRow::state("vds", BSIM3_VDS, RO, "Vds", BSIM3_STATE_VDS),
};
static_assert(std::size(BSIM3instanceRows) == BSIM3_INSTANCE_PARAM_COUNT);
static_assert(DEVfirstBadId(BSIM3instanceRows) < 0 && DEVfirstRepeatedKeyword(BSIM3instanceRows) < 0);

// The base rows. Columns: form (place), keyword, id, type word,
// description, field, given bit; then the constant default setup applies.
// The defaults that follow another parameter or the channel type (toxm,
// dsub, vth0, uc, uc1, u0, the CV offsets, tnom, the overlap capacitances,
// cf, the junction side walls, noia, noib, noic, version) are setup's; k1,
// k2, gamma1, gamma2, vbx and vfb the temperature pass derives. nch, ngate
// and their binned forms scale their units after storing, tnom is
// given in degrees Celsius and kept (and asked) in kelvin.
constexpr ModelRow BSIM3baseRows[] = {
    ModelRow::integer("capmod", BSIM3_MOD_CAPMOD, PARM_INOUT | PARM_INT, "Capacitance model selector", &M::capMod, BSIM3_CAPMOD_GIVEN).byDefault(3),
    ModelRow::integer("mobmod", BSIM3_MOD_MOBMOD, PARM_INOUT | PARM_INT, "Mobility model selector", &M::mobMod, BSIM3_MOBMOD_GIVEN).byDefault(1),
    ModelRow::integer("noimod", BSIM3_MOD_NOIMOD, PARM_INOUT | PARM_INT, "Noise model selector", &M::noiMod, BSIM3_NOIMOD_GIVEN).byDefault(1),
    ModelRow::integer("acnqsmod", BSIM3_MOD_ACNQSMOD, PARM_INOUT | PARM_INT, "AC NQS model selector", &M::acnqsMod, BSIM3_ACNQSMOD_GIVEN).byDefault(0),
    ModelRow::integer("paramchk", BSIM3_MOD_PARAMCHK, PARM_INOUT | PARM_INT, "Model parameter checking selector", &M::paramChk, BSIM3_PARAMCHK_GIVEN).byDefault(0),
    ModelRow::integer("binunit", BSIM3_MOD_BINUNIT, PARM_INOUT | PARM_INT, "Bin  unit  selector", &M::binUnit, BSIM3_BINUNIT_GIVEN).byDefault(1),
    ModelRow::text("version", BSIM3_MOD_VERSION, PARM_INOUT | PARM_STRING, " parameter for model version", &M::version, BSIM3_VERSION_GIVEN).kindSets(),
    ModelRow::real("tox", BSIM3_MOD_TOX, RW, "Gate oxide thickness in meters", &M::tox, BSIM3_TOX_GIVEN).byDefault(1.5e-8),
    ModelRow::real("toxm", BSIM3_MOD_TOXM, RW, "Gate oxide thickness used in extraction", &M::toxm, BSIM3_TOXM_GIVEN),
    ModelRow::real("cdsc", BSIM3_MOD_CDSC, RW, "Drain/Source and channel coupling capacitance", &M::cdsc, BSIM3_CDSC_GIVEN).byDefault(2.4e-4),
    ModelRow::real("cdscb", BSIM3_MOD_CDSCB, RW, "Body-bias dependence of cdsc", &M::cdscb, BSIM3_CDSCB_GIVEN).byDefault(0),
    ModelRow::real("cdscd", BSIM3_MOD_CDSCD, RW, "Drain-bias dependence of cdsc", &M::cdscd, BSIM3_CDSCD_GIVEN).byDefault(0),
    ModelRow::real("cit", BSIM3_MOD_CIT, RW, "Interface state capacitance", &M::cit, BSIM3_CIT_GIVEN).byDefault(0),
    ModelRow::real("nfactor", BSIM3_MOD_NFACTOR, RW, "Subthreshold swing Coefficient", &M::nfactor, BSIM3_NFACTOR_GIVEN).byDefault(1),
    ModelRow::real("xj", BSIM3_MOD_XJ, RW, "Junction depth in meters", &M::xj, BSIM3_XJ_GIVEN).byDefault(1.5e-7),
    ModelRow::real("vsat", BSIM3_MOD_VSAT, RW, "Saturation velocity at tnom", &M::vsat, BSIM3_VSAT_GIVEN).byDefault(8.0e4),
    ModelRow::real("at", BSIM3_MOD_AT, RW, "Temperature coefficient of vsat", &M::at, BSIM3_AT_GIVEN).byDefault(3.3e4),
    ModelRow::real("a0", BSIM3_MOD_A0, RW, "Non-uniform depletion width effect coefficient.", &M::a0, BSIM3_A0_GIVEN).byDefault(1),
    ModelRow::real("ags", BSIM3_MOD_AGS, RW, "Gate bias  coefficient of Abulk.", &M::ags, BSIM3_AGS_GIVEN).byDefault(0),
    ModelRow::real("a1", BSIM3_MOD_A1, RW, "Non-saturation effect coefficient", &M::a1, BSIM3_A1_GIVEN).byDefault(0),
    ModelRow::real("a2", BSIM3_MOD_A2, RW, "Non-saturation effect coefficient", &M::a2, BSIM3_A2_GIVEN).byDefault(1),
    ModelRow::real("keta", BSIM3_MOD_KETA, RW, "Body-bias coefficient of non-uniform depletion width effect.", &M::keta, BSIM3_KETA_GIVEN).byDefault(-0.047),
    ModelRow::real("nsub", BSIM3_MOD_NSUB, RW, "Substrate doping concentration", &M::nsub, BSIM3_NSUB_GIVEN).byDefault(6.0e16),
    ModelRow::real("nch", BSIM3_MOD_NCH, RW, "Channel doping concentration", &M::nch, BSIM3_NCH_GIVEN).byDefault(1.7e17),
    ModelRow::real("ngate", BSIM3_MOD_NGATE, RW, "Poly-gate doping concentration", &M::ngate, BSIM3_NGATE_GIVEN).byDefault(0),
    ModelRow::real("gamma1", BSIM3_MOD_GAMMA1, RW, "Vth body coefficient", &M::gamma1, BSIM3_GAMMA1_GIVEN),
    ModelRow::real("gamma2", BSIM3_MOD_GAMMA2, RW, "Vth body coefficient", &M::gamma2, BSIM3_GAMMA2_GIVEN),
    ModelRow::real("vbx", BSIM3_MOD_VBX, RW, "Vth transition body Voltage", &M::vbx, BSIM3_VBX_GIVEN),
    ModelRow::real("vbm", BSIM3_MOD_VBM, RW, "Maximum body voltage", &M::vbm, BSIM3_VBM_GIVEN).byDefault(-3),
    ModelRow::real("xt", BSIM3_MOD_XT, RW, "Doping depth", &M::xt, BSIM3_XT_GIVEN).byDefault(1.55e-7),
    ModelRow::real("k1", BSIM3_MOD_K1, RW, "Bulk effect coefficient 1", &M::k1, BSIM3_K1_GIVEN),
    ModelRow::real("kt1", BSIM3_MOD_KT1, RW, "Temperature coefficient of Vth", &M::kt1, BSIM3_KT1_GIVEN).byDefault(-0.11),
    ModelRow::real("kt1l", BSIM3_MOD_KT1L, RW, "Temperature coefficient of Vth", &M::kt1l, BSIM3_KT1L_GIVEN).byDefault(0),
    ModelRow::real("kt2", BSIM3_MOD_KT2, RW, "Body-coefficient of kt1", &M::kt2, BSIM3_KT2_GIVEN).byDefault(0.022),
    ModelRow::real("k2", BSIM3_MOD_K2, RW, "Bulk effect coefficient 2", &M::k2, BSIM3_K2_GIVEN),
    ModelRow::real("k3", BSIM3_MOD_K3, RW, "Narrow width effect coefficient", &M::k3, BSIM3_K3_GIVEN).byDefault(80),
    ModelRow::real("k3b", BSIM3_MOD_K3B, RW, "Body effect coefficient of k3", &M::k3b, BSIM3_K3B_GIVEN).byDefault(0),
    ModelRow::real("w0", BSIM3_MOD_W0, RW, "Narrow width effect parameter", &M::w0, BSIM3_W0_GIVEN).byDefault(2.5e-6),
    ModelRow::real("nlx", BSIM3_MOD_NLX, RW, "Lateral non-uniform doping effect", &M::nlx, BSIM3_NLX_GIVEN).byDefault(1.74e-7),
    ModelRow::real("dvt0", BSIM3_MOD_DVT0, RW, "Short channel effect coeff. 0", &M::dvt0, BSIM3_DVT0_GIVEN).byDefault(2.2),
    ModelRow::real("dvt1", BSIM3_MOD_DVT1, RW, "Short channel effect coeff. 1", &M::dvt1, BSIM3_DVT1_GIVEN).byDefault(0.53),
    ModelRow::real("dvt2", BSIM3_MOD_DVT2, RW, "Short channel effect coeff. 2", &M::dvt2, BSIM3_DVT2_GIVEN).byDefault(-0.032),
    ModelRow::real("dvt0w", BSIM3_MOD_DVT0W, RW, "Narrow Width coeff. 0", &M::dvt0w, BSIM3_DVT0W_GIVEN).byDefault(0),
    ModelRow::real("dvt1w", BSIM3_MOD_DVT1W, RW, "Narrow Width effect coeff. 1", &M::dvt1w, BSIM3_DVT1W_GIVEN).byDefault(5.3e6),
    ModelRow::real("dvt2w", BSIM3_MOD_DVT2W, RW, "Narrow Width effect coeff. 2", &M::dvt2w, BSIM3_DVT2W_GIVEN).byDefault(-0.032),
    ModelRow::real("drout", BSIM3_MOD_DROUT, RW, "DIBL coefficient of output resistance", &M::drout, BSIM3_DROUT_GIVEN).byDefault(0.56),
    ModelRow::real("dsub", BSIM3_MOD_DSUB, RW, "DIBL coefficient in the subthreshold region", &M::dsub, BSIM3_DSUB_GIVEN),
    ModelRow::real("vth0", BSIM3_MOD_VTH0, RW, "Threshold voltage", &M::vth0, BSIM3_VTH0_GIVEN),
    ModelRow::alias("vtho", BSIM3_MOD_VTH0, RW | PARM_ALIAS, "Threshold voltage"),
    ModelRow::real("ua", BSIM3_MOD_UA, RW, "Linear gate dependence of mobility", &M::ua, BSIM3_UA_GIVEN).byDefault(2.25e-9),
    ModelRow::real("ua1", BSIM3_MOD_UA1, RW, "Temperature coefficient of ua", &M::ua1, BSIM3_UA1_GIVEN).byDefault(4.31e-9),
    ModelRow::real("ub", BSIM3_MOD_UB, RW, "Quadratic gate dependence of mobility", &M::ub, BSIM3_UB_GIVEN).byDefault(5.87e-19),
    ModelRow::real("ub1", BSIM3_MOD_UB1, RW, "Temperature coefficient of ub", &M::ub1, BSIM3_UB1_GIVEN).byDefault(-7.61e-18),
    ModelRow::real("uc", BSIM3_MOD_UC, RW, "Body-bias dependence of mobility", &M::uc, BSIM3_UC_GIVEN),
    ModelRow::real("uc1", BSIM3_MOD_UC1, RW, "Temperature coefficient of uc", &M::uc1, BSIM3_UC1_GIVEN),
    ModelRow::real("u0", BSIM3_MOD_U0, RW, "Low-field mobility at Tnom", &M::u0, BSIM3_U0_GIVEN),
    ModelRow::real("ute", BSIM3_MOD_UTE, RW, "Temperature coefficient of mobility", &M::ute, BSIM3_UTE_GIVEN).byDefault(-1.5),
    ModelRow::real("voff", BSIM3_MOD_VOFF, RW, "Threshold voltage offset", &M::voff, BSIM3_VOFF_GIVEN).byDefault(-0.08),
    ModelRow::real("tnom", BSIM3_MOD_TNOM, RW, "Parameter measurement temperature", &M::tnom, BSIM3_TNOM_GIVEN).kindSets(),
    ModelRow::real("cgso", BSIM3_MOD_CGSO, RW, "Gate-source overlap capacitance per width", &M::cgso, BSIM3_CGSO_GIVEN),
    ModelRow::real("cgdo", BSIM3_MOD_CGDO, RW, "Gate-drain overlap capacitance per width", &M::cgdo, BSIM3_CGDO_GIVEN),
    ModelRow::real("cgbo", BSIM3_MOD_CGBO, RW, "Gate-bulk overlap capacitance per length", &M::cgbo, BSIM3_CGBO_GIVEN),
    ModelRow::real("xpart", BSIM3_MOD_XPART, RW, "Channel charge partitioning", &M::xpart, BSIM3_XPART_GIVEN).byDefault(0),
    ModelRow::real("elm", BSIM3_MOD_ELM, RW, "Non-quasi-static Elmore Constant Parameter", &M::elm, BSIM3_ELM_GIVEN).byDefault(5),
    ModelRow::real("delta", BSIM3_MOD_DELTA, RW, "Effective Vds parameter", &M::delta, BSIM3_DELTA_GIVEN).byDefault(0.01),
    ModelRow::real("rsh", BSIM3_MOD_RSH, RW, "Source-drain sheet resistance", &M::rsh, BSIM3_RSH_GIVEN).byDefault(0),
    ModelRow::real("rdsw", BSIM3_MOD_RDSW, RW, "Source-drain resistance per width", &M::rdsw, BSIM3_RDSW_GIVEN).byDefault(0),
    ModelRow::real("prwg", BSIM3_MOD_PRWG, RW, "Gate-bias effect on parasitic resistance ", &M::prwg, BSIM3_PRWG_GIVEN).byDefault(0),
    ModelRow::real("prwb", BSIM3_MOD_PRWB, RW, "Body-effect on parasitic resistance ", &M::prwb, BSIM3_PRWB_GIVEN).byDefault(0),
    ModelRow::real("prt", BSIM3_MOD_PRT, RW, "Temperature coefficient of parasitic resistance ", &M::prt, BSIM3_PRT_GIVEN).byDefault(0),
    ModelRow::real("eta0", BSIM3_MOD_ETA0, RW, "Subthreshold region DIBL coefficient", &M::eta0, BSIM3_ETA0_GIVEN).byDefault(0.08),
    ModelRow::real("etab", BSIM3_MOD_ETAB, RW, "Subthreshold region DIBL coefficient", &M::etab, BSIM3_ETAB_GIVEN).byDefault(-0.07),
    ModelRow::real("pclm", BSIM3_MOD_PCLM, RW, "Channel length modulation Coefficient", &M::pclm, BSIM3_PCLM_GIVEN).byDefault(1.3),
    ModelRow::real("pdiblc1", BSIM3_MOD_PDIBLC1, RW, "Drain-induced barrier lowering coefficient", &M::pdiblc1, BSIM3_PDIBLC1_GIVEN).byDefault(0.39),
    ModelRow::real("pdiblc2", BSIM3_MOD_PDIBLC2, RW, "Drain-induced barrier lowering coefficient", &M::pdiblc2, BSIM3_PDIBLC2_GIVEN).byDefault(0.0086),
    ModelRow::real("pdiblcb", BSIM3_MOD_PDIBLCB, RW, "Body-effect on drain-induced barrier lowering", &M::pdiblcb, BSIM3_PDIBLCB_GIVEN).byDefault(0),
    ModelRow::real("pscbe1", BSIM3_MOD_PSCBE1, RW, "Substrate current body-effect coefficient", &M::pscbe1, BSIM3_PSCBE1_GIVEN).byDefault(4.24e8),
    ModelRow::real("pscbe2", BSIM3_MOD_PSCBE2, RW, "Substrate current body-effect coefficient", &M::pscbe2, BSIM3_PSCBE2_GIVEN).byDefault(1.0e-5),
    ModelRow::real("pvag", BSIM3_MOD_PVAG, RW, "Gate dependence of output resistance parameter", &M::pvag, BSIM3_PVAG_GIVEN).byDefault(0),
    ModelRow::real("js", BSIM3_MOD_JS, RW, "Source/drain junction reverse saturation current density", &M::js, BSIM3_JS_GIVEN).byDefault(1.0e-4),
    ModelRow::real("jsw", BSIM3_MOD_JSW, RW, "Sidewall junction reverse saturation current density", &M::jsw, BSIM3_JSW_GIVEN).byDefault(0),
    ModelRow::real("pb", BSIM3_MOD_PB, RW, "Source/drain junction built-in potential", &M::pb, BSIM3_PB_GIVEN).byDefault(1.0),
    ModelRow::real("nj", BSIM3_MOD_NJ, RW, "Source/drain junction emission coefficient", &M::nj, BSIM3_NJ_GIVEN).byDefault(1),
    ModelRow::real("xti", BSIM3_MOD_XTI, RW, "Junction current temperature exponent", &M::xti, BSIM3_XTI_GIVEN).byDefault(3),
    ModelRow::real("mj", BSIM3_MOD_MJ, RW, "Source/drain bottom junction capacitance grading coefficient", &M::mj, BSIM3_MJ_GIVEN).byDefault(0.5),
    ModelRow::real("pbsw", BSIM3_MOD_PBSW, RW, "Source/drain sidewall junction capacitance built in potential", &M::pbsw, BSIM3_PBSW_GIVEN).byDefault(1.0),
    ModelRow::real("mjsw", BSIM3_MOD_MJSW, RW, "Source/drain sidewall junction capacitance grading coefficient", &M::mjsw, BSIM3_MJSW_GIVEN).byDefault(0.33),
    ModelRow::real("pbswg", BSIM3_MOD_PBSWG, RW, "Source/drain (gate side) sidewall junction capacitance built in potential", &M::pbswg, BSIM3_PBSWG_GIVEN),
    ModelRow::real("mjswg", BSIM3_MOD_MJSWG, RW, "Source/drain (gate side) sidewall junction capacitance grading coefficient", &M::mjswg, BSIM3_MJSWG_GIVEN),
    ModelRow::real("cj", BSIM3_MOD_CJ, RW, "Source/drain bottom junction capacitance per unit area", &M::cj, BSIM3_CJ_GIVEN).byDefault(5.0e-4),
    ModelRow::real("vfbcv", BSIM3_MOD_VFBCV, RW, "Flat Band Voltage parameter for capmod=0 only", &M::vfbcv, BSIM3_VFBCV_GIVEN).byDefault(-1),
    ModelRow::real("vfb", BSIM3_MOD_VFB, RW, "Flat Band Voltage", &M::vfb, BSIM3_VFB_GIVEN),
    ModelRow::real("cjsw", BSIM3_MOD_CJSW, RW, "Source/drain sidewall junction capacitance per unit periphery", &M::cjsw, BSIM3_CJSW_GIVEN).byDefault(5.0e-10),
    ModelRow::real("cjswg", BSIM3_MOD_CJSWG, RW, "Source/drain (gate side) sidewall junction capacitance per unit width", &M::cjswg, BSIM3_CJSWG_GIVEN),
    ModelRow::real("tpb", BSIM3_MOD_TPB, RW, "Temperature coefficient of pb", &M::tpb, BSIM3_TPB_GIVEN).byDefault(0),
    ModelRow::real("tcj", BSIM3_MOD_TCJ, RW, "Temperature coefficient of cj", &M::tcj, BSIM3_TCJ_GIVEN).byDefault(0),
    ModelRow::real("tpbsw", BSIM3_MOD_TPBSW, RW, "Temperature coefficient of pbsw", &M::tpbsw, BSIM3_TPBSW_GIVEN).byDefault(0),
    ModelRow::real("tcjsw", BSIM3_MOD_TCJSW, RW, "Temperature coefficient of cjsw", &M::tcjsw, BSIM3_TCJSW_GIVEN).byDefault(0),
    ModelRow::real("tpbswg", BSIM3_MOD_TPBSWG, RW, "Temperature coefficient of pbswg", &M::tpbswg, BSIM3_TPBSWG_GIVEN).byDefault(0),
    ModelRow::real("tcjswg", BSIM3_MOD_TCJSWG, RW, "Temperature coefficient of cjswg", &M::tcjswg, BSIM3_TCJSWG_GIVEN).byDefault(0),
    ModelRow::real("acde", BSIM3_MOD_ACDE, RW, "Exponential coefficient for finite charge thickness", &M::acde, BSIM3_ACDE_GIVEN).byDefault(1),
    ModelRow::real("moin", BSIM3_MOD_MOIN, RW, "Coefficient for gate-bias dependent surface potential", &M::moin, BSIM3_MOIN_GIVEN).byDefault(15),
    ModelRow::real("noff", BSIM3_MOD_NOFF, RW, "C-V turn-on/off parameter", &M::noff, BSIM3_NOFF_GIVEN).byDefault(1),
    ModelRow::real("voffcv", BSIM3_MOD_VOFFCV, RW, "C-V lateral-shift parameter", &M::voffcv, BSIM3_VOFFCV_GIVEN).byDefault(0),
    ModelRow::real("lintnoi", BSIM3_MOD_LINTNOI, RW, "lint offset for noise calculation", &M::lintnoi, BSIM3_LINTNOI_GIVEN).byDefault(0),
    ModelRow::real("lint", BSIM3_MOD_LINT, RW, "Length reduction parameter", &M::lint, BSIM3_LINT_GIVEN).byDefault(0),
    ModelRow::real("ll", BSIM3_MOD_LL, RW, "Length reduction parameter", &M::ll, BSIM3_LL_GIVEN).byDefault(0),
    ModelRow::real("llc", BSIM3_MOD_LLC, RW, "Length reduction parameter for CV", &M::llc, BSIM3_LLC_GIVEN),
    ModelRow::real("lln", BSIM3_MOD_LLN, RW, "Length reduction parameter", &M::lln, BSIM3_LLN_GIVEN).byDefault(1),
    ModelRow::real("lw", BSIM3_MOD_LW, RW, "Length reduction parameter", &M::lw, BSIM3_LW_GIVEN).byDefault(0),
    ModelRow::real("lwc", BSIM3_MOD_LWC, RW, "Length reduction parameter for CV", &M::lwc, BSIM3_LWC_GIVEN),
    ModelRow::real("lwn", BSIM3_MOD_LWN, RW, "Length reduction parameter", &M::lwn, BSIM3_LWN_GIVEN).byDefault(1),
    ModelRow::real("lwl", BSIM3_MOD_LWL, RW, "Length reduction parameter", &M::lwl, BSIM3_LWL_GIVEN).byDefault(0),
    ModelRow::real("lwlc", BSIM3_MOD_LWLC, RW, "Length reduction parameter for CV", &M::lwlc, BSIM3_LWLC_GIVEN),
    ModelRow::real("lmin", BSIM3_MOD_LMIN, RW, "Minimum length for the model", &M::lmin, BSIM3_LMIN_GIVEN).byDefault(0),
    ModelRow::real("lmax", BSIM3_MOD_LMAX, RW, "Maximum length for the model", &M::lmax, BSIM3_LMAX_GIVEN).byDefault(1),
    ModelRow::real("wr", BSIM3_MOD_WR, RW, "Width dependence of rds", &M::wr, BSIM3_WR_GIVEN).byDefault(1),
    ModelRow::real("wint", BSIM3_MOD_WINT, RW, "Width reduction parameter", &M::wint, BSIM3_WINT_GIVEN).byDefault(0),
    ModelRow::real("dwg", BSIM3_MOD_DWG, RW, "Width reduction parameter", &M::dwg, BSIM3_DWG_GIVEN).byDefault(0),
    ModelRow::real("dwb", BSIM3_MOD_DWB, RW, "Width reduction parameter", &M::dwb, BSIM3_DWB_GIVEN).byDefault(0),
    ModelRow::real("wl", BSIM3_MOD_WL, RW, "Width reduction parameter", &M::wl, BSIM3_WL_GIVEN).byDefault(0),
    ModelRow::real("wlc", BSIM3_MOD_WLC, RW, "Width reduction parameter for CV", &M::wlc, BSIM3_WLC_GIVEN),
    ModelRow::real("wln", BSIM3_MOD_WLN, RW, "Width reduction parameter", &M::wln, BSIM3_WLN_GIVEN).byDefault(1),
    ModelRow::real("ww", BSIM3_MOD_WW, RW, "Width reduction parameter", &M::ww, BSIM3_WW_GIVEN).byDefault(0),
    ModelRow::real("wwc", BSIM3_MOD_WWC, RW, "Width reduction parameter for CV", &M::wwc, BSIM3_WWC_GIVEN),
    ModelRow::real("wwn", BSIM3_MOD_WWN, RW, "Width reduction parameter", &M::wwn, BSIM3_WWN_GIVEN).byDefault(1),
    ModelRow::real("wwl", BSIM3_MOD_WWL, RW, "Width reduction parameter", &M::wwl, BSIM3_WWL_GIVEN).byDefault(0),
    ModelRow::real("wwlc", BSIM3_MOD_WWLC, RW, "Width reduction parameter for CV", &M::wwlc, BSIM3_WWLC_GIVEN),
    ModelRow::real("wmin", BSIM3_MOD_WMIN, RW, "Minimum width for the model", &M::wmin, BSIM3_WMIN_GIVEN).byDefault(0),
    ModelRow::real("wmax", BSIM3_MOD_WMAX, RW, "Maximum width for the model", &M::wmax, BSIM3_WMAX_GIVEN).byDefault(1),
    ModelRow::real("b0", BSIM3_MOD_B0, RW, "Abulk narrow width parameter", &M::b0, BSIM3_B0_GIVEN).byDefault(0),
    ModelRow::real("b1", BSIM3_MOD_B1, RW, "Abulk narrow width parameter", &M::b1, BSIM3_B1_GIVEN).byDefault(0),
    ModelRow::real("cgsl", BSIM3_MOD_CGSL, RW, "New C-V model parameter", &M::cgsl, BSIM3_CGSL_GIVEN).byDefault(0),
    ModelRow::real("cgdl", BSIM3_MOD_CGDL, RW, "New C-V model parameter", &M::cgdl, BSIM3_CGDL_GIVEN).byDefault(0),
    ModelRow::real("ckappa", BSIM3_MOD_CKAPPA, RW, "New C-V model parameter", &M::ckappa, BSIM3_CKAPPA_GIVEN).byDefault(0.6),
    ModelRow::real("cf", BSIM3_MOD_CF, RW, "Fringe capacitance parameter", &M::cf, BSIM3_CF_GIVEN),
    ModelRow::real("clc", BSIM3_MOD_CLC, RW, "Vdsat parameter for C-V model", &M::clc, BSIM3_CLC_GIVEN).byDefault(1.0e-7),
    ModelRow::real("cle", BSIM3_MOD_CLE, RW, "Vdsat parameter for C-V model", &M::cle, BSIM3_CLE_GIVEN).byDefault(0.6),
    ModelRow::real("dwc", BSIM3_MOD_DWC, RW, "Delta W for C-V model", &M::dwc, BSIM3_DWC_GIVEN),
    ModelRow::real("dlc", BSIM3_MOD_DLC, RW, "Delta L for C-V model", &M::dlc, BSIM3_DLC_GIVEN),
    ModelRow::real("alpha0", BSIM3_MOD_ALPHA0, RW, "substrate current model parameter", &M::alpha0, BSIM3_ALPHA0_GIVEN).byDefault(0),
    ModelRow::real("alpha1", BSIM3_MOD_ALPHA1, RW, "substrate current model parameter", &M::alpha1, BSIM3_ALPHA1_GIVEN).byDefault(0),
    ModelRow::real("beta0", BSIM3_MOD_BETA0, RW, "substrate current model parameter", &M::beta0, BSIM3_BETA0_GIVEN).byDefault(30),
    ModelRow::real("ijth", BSIM3_MOD_IJTH, RW, "Diode limiting current", &M::ijth, BSIM3_IJTH_GIVEN).byDefault(0.1),
};
static_assert(std::size(BSIM3baseRows) == 144);

constexpr ModelRow BSIM3finalRows[] = {
    ModelRow::real("noia", BSIM3_MOD_NOIA, RW, "Flicker noise parameter", &M::noia, BSIM3_NOIA_GIVEN),
    ModelRow::real("noib", BSIM3_MOD_NOIB, RW, "Flicker noise parameter", &M::noib, BSIM3_NOIB_GIVEN),
    ModelRow::real("noic", BSIM3_MOD_NOIC, RW, "Flicker noise parameter", &M::noic, BSIM3_NOIC_GIVEN),
    ModelRow::real("em", BSIM3_MOD_EM, RW, "Flicker noise parameter", &M::em, BSIM3_EM_GIVEN).byDefault(4.1e7),
    ModelRow::real("ef", BSIM3_MOD_EF, RW, "Flicker noise frequency exponent", &M::ef, BSIM3_EF_GIVEN).byDefault(1),
    ModelRow::real("af", BSIM3_MOD_AF, RW, "Flicker noise exponent", &M::af, BSIM3_AF_GIVEN).byDefault(1),
    ModelRow::real("kf", BSIM3_MOD_KF, RW, "Flicker noise coefficient", &M::kf, BSIM3_KF_GIVEN).byDefault(0),
    ModelRow::kind("nmos", BSIM3_MOD_NMOS, PARM_IN | PARM_FLAG, "Flag to indicate NMOS"),
    ModelRow::kind("pmos", BSIM3_MOD_PMOS, PARM_IN | PARM_FLAG, "Flag to indicate PMOS"),
};
static_assert(std::size(BSIM3finalRows) == 9);

constexpr const auto& BSIM3binnedKeywords = B3binnedKeywords;
static_assert(std::size(BSIM3binnedKeywords) == BSIM3_BINNED_KEYWORDS);
static_assert(DEVbinnedDistinct(BSIM3binnedKeywords) == BSIM3_BINNED_COUNT);

constexpr DevBinnedTexts<BSIM3_BINNED_KEYWORDS> BSIM3binnedTexts = DEVbinnedTexts(BSIM3binnedKeywords);

constexpr DevBinnedLayout BSIM3binnedLayout {
    { BSIM3_LENGTH_ID_FIRST, BSIM3_WIDTH_ID_FIRST, BSIM3_CROSS_ID_FIRST },
    { offsetof(BSIM3model, lengthCoef), offsetof(BSIM3model, widthCoef), offsetof(BSIM3model, crossCoef) },
    BSIM3_BINNED_GIVEN_FIRST,
    RW,
};

constexpr auto BSIM3modelRows = DEVjoinRows(DEVrowArray(BSIM3baseRows),
    DEVbinnedRows<BSIM3model>(BSIM3binnedKeywords, BSIM3binnedTexts, BSIM3binnedLayout), DEVrowArray(BSIM3finalRows));
static_assert(BSIM3modelRows.size() == BSIM3_MODEL_PARAM_COUNT);
static_assert(DEVfirstBadId(BSIM3modelRows) < 0 && DEVfirstRepeatedKeyword(BSIM3modelRows) < 0);

} // namespace

// The temperature pass bins through the family's table of the
// keyword-named fields (b3_binned.h).
using BSIM3binned = B3BinnedFieldTable<M, S>;
static_assert(BSIM3binned::fields[BSIM3_BIN_NCH].base == &M::nch
    && BSIM3binned::fields[BSIM3_BIN_NGATE].base == &M::ngate && BSIM3binned::fields[BSIM3_BIN_VTH0].base == &M::vth0);

constexpr DevParamTable<BSIM3instance> BSIM3instanceTable { BSIM3instanceRows, BSIM3_INSTANCE_PARAM_COUNT, "BSIM3ask",
    DEV_AC_ASK_TEXT, &BSIM3instance::m };
constexpr DevParamTable<BSIM3model> BSIM3modelTable { BSIM3modelRows.data(), BSIM3_MODEL_PARAM_COUNT };
constexpr DevTableView BSIM3instanceView = DEVtableView<BSIM3instanceTable>();
constexpr DevTableView BSIM3modelView = DEVtableView<BSIM3modelTable>();

constexpr std::array<ParamDescriptor, BSIM3_INSTANCE_PARAM_COUNT> BSIM3instanceParams =
    DEVdescriptors(BSIM3instanceRows);
constexpr std::array<ParamDescriptor, BSIM3_MODEL_PARAM_COUNT> BSIM3modelParams = DEVdescriptors(BSIM3modelRows);
const int BSIM3instanceParamCount = BSIM3_INSTANCE_PARAM_COUNT;
const int BSIM3modelParamCount = BSIM3_MODEL_PARAM_COUNT;
