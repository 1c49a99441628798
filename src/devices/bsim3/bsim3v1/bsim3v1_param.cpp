// The BSIM3v1 parameter tables, as rows of the device kit. The 21
// instance rows are the first rows of BSIM3v0's table (one setter and one
// query serve both kinds). The model table: 123 base rows, three groups of
// 78 binned rows made from one keyword list (their ids the kind's own, set
// over the generated ones), and ten closing rows.
#include "devices/bsim3/bsim3v1/bsim3v1_defs.h"

#include <cstddef>
#include <iterator>

namespace {

using ModelRow = DevParamRow<BSIM3v1model>;
using M = BSIM3v1model;

constexpr int RW = PARM_INOUT | PARM_REAL;

// The base rows. Columns: form (place), keyword, id, type word,
// description, field, given bit; then the constant default setup applies.
// The defaults that follow another parameter or the channel type (dsub,
// vth0, uc, uc1, u0, tnom, the overlap capacitances, cf, pbswg, mjswg,
// cjswg, dwc, dlc, noia, noib, noic) are setup's; k1, k2, gamma1, gamma2,
// vbx the temperature pass derives. nch, ngate and their binned forms
// change units after storing; tnom is given in degrees Celsius and kept
// (and asked) in kelvin.
constexpr ModelRow BSIM3v1baseRows[] = {
    ModelRow::integer("capmod", BSIM3V1_MOD_CAPMOD, PARM_INOUT | PARM_INT, "Capacitance model selector", &M::capMod, BSIM3V1_CAPMOD_GIVEN).byDefault(2),
    ModelRow::integer("nqsmod", BSIM3V1_MOD_NQSMOD, PARM_INOUT | PARM_INT, "Non-quasi-static model selector", &M::nqsMod, BSIM3V1_NQSMOD_GIVEN).byDefault(0),
    ModelRow::integer("mobmod", BSIM3V1_MOD_MOBMOD, PARM_INOUT | PARM_INT, "Mobility model selector", &M::mobMod, BSIM3V1_MOBMOD_GIVEN).byDefault(1),
    ModelRow::integer("noimod", BSIM3V1_MOD_NOIMOD, PARM_INOUT | PARM_INT, "Noise model selector", &M::noiMod, BSIM3V1_NOIMOD_GIVEN).byDefault(1),
    ModelRow::integer("paramchk", BSIM3V1_MOD_PARAMCHK, PARM_INOUT | PARM_INT, "Model parameter checking selector", &M::paramChk, BSIM3V1_PARAMCHK_GIVEN).byDefault(0),
    ModelRow::integer("binunit", BSIM3V1_MOD_BINUNIT, PARM_INOUT | PARM_INT, "Bin  unit  selector", &M::binUnit, BSIM3V1_BINUNIT_GIVEN).byDefault(1),
    ModelRow::real("version", BSIM3V1_MOD_VERSION, RW, " parameter for model version", &M::version, BSIM3V1_VERSION_GIVEN).byDefault(3.1),
    ModelRow::real("tox", BSIM3V1_MOD_TOX, RW, "Gate oxide thickness in meters", &M::tox, BSIM3V1_TOX_GIVEN).byDefault(1.5e-8),
    ModelRow::real("cdsc", BSIM3V1_MOD_CDSC, RW, "Drain/Source and channel coupling capacitance", &M::cdsc, BSIM3V1_CDSC_GIVEN).byDefault(2.4e-4),
    ModelRow::real("cdscb", BSIM3V1_MOD_CDSCB, RW, "Body-bias dependence of cdsc", &M::cdscb, BSIM3V1_CDSCB_GIVEN).byDefault(0),
    ModelRow::real("cdscd", BSIM3V1_MOD_CDSCD, RW, "Drain-bias dependence of cdsc", &M::cdscd, BSIM3V1_CDSCD_GIVEN).byDefault(0),
    ModelRow::real("cit", BSIM3V1_MOD_CIT, RW, "Interface state capacitance", &M::cit, BSIM3V1_CIT_GIVEN).byDefault(0),
    ModelRow::real("nfactor", BSIM3V1_MOD_NFACTOR, RW, "Subthreshold swing Coefficient", &M::nfactor, BSIM3V1_NFACTOR_GIVEN).byDefault(1),
    ModelRow::real("xj", BSIM3V1_MOD_XJ, RW, "Junction depth in meters", &M::xj, BSIM3V1_XJ_GIVEN).byDefault(1.5e-7),
    ModelRow::real("vsat", BSIM3V1_MOD_VSAT, RW, "Saturation velocity at tnom", &M::vsat, BSIM3V1_VSAT_GIVEN).byDefault(8.0e4),
    ModelRow::real("at", BSIM3V1_MOD_AT, RW, "Temperature coefficient of vsat", &M::at, BSIM3V1_AT_GIVEN).byDefault(3.3e4),
    ModelRow::real("a0", BSIM3V1_MOD_A0, RW, "Non-uniform depletion width effect coefficient.", &M::a0, BSIM3V1_A0_GIVEN).byDefault(1),
    ModelRow::real("ags", BSIM3V1_MOD_AGS, RW, "Gate bias  coefficient of Abulk.", &M::ags, BSIM3V1_AGS_GIVEN).byDefault(0),
    ModelRow::real("a1", BSIM3V1_MOD_A1, RW, "Non-saturation effect coefficient", &M::a1, BSIM3V1_A1_GIVEN).byDefault(0),
    ModelRow::real("a2", BSIM3V1_MOD_A2, RW, "Non-saturation effect coefficient", &M::a2, BSIM3V1_A2_GIVEN).byDefault(1),
    ModelRow::real("keta", BSIM3V1_MOD_KETA, RW, "Body-bias coefficient of non-uniform depletion width effect.", &M::keta, BSIM3V1_KETA_GIVEN).byDefault(-0.047),
    ModelRow::real("nsub", BSIM3V1_MOD_NSUB, RW, "Substrate doping concentration", &M::nsub, BSIM3V1_NSUB_GIVEN).byDefault(6.0e16),
    ModelRow::real("nch", BSIM3V1_MOD_NCH, RW, "Channel doping concentration", &M::nch, BSIM3V1_NCH_GIVEN).byDefault(1.7e17),
    ModelRow::real("ngate", BSIM3V1_MOD_NGATE, RW, "Poly-gate doping concentration", &M::ngate, BSIM3V1_NGATE_GIVEN).byDefault(0),
    ModelRow::real("gamma1", BSIM3V1_MOD_GAMMA1, RW, "Vth body coefficient", &M::gamma1, BSIM3V1_GAMMA1_GIVEN),
    ModelRow::real("gamma2", BSIM3V1_MOD_GAMMA2, RW, "Vth body coefficient", &M::gamma2, BSIM3V1_GAMMA2_GIVEN),
    ModelRow::real("vbx", BSIM3V1_MOD_VBX, RW, "Vth transition body Voltage", &M::vbx, BSIM3V1_VBX_GIVEN),
    ModelRow::real("vbm", BSIM3V1_MOD_VBM, RW, "Maximum body voltage", &M::vbm, BSIM3V1_VBM_GIVEN).byDefault(-3),
    ModelRow::real("xt", BSIM3V1_MOD_XT, RW, "Doping depth", &M::xt, BSIM3V1_XT_GIVEN).byDefault(1.55e-7),
    ModelRow::real("k1", BSIM3V1_MOD_K1, RW, "Bulk effect coefficient 1", &M::k1, BSIM3V1_K1_GIVEN),
    ModelRow::real("kt1", BSIM3V1_MOD_KT1, RW, "Temperature coefficient of Vth", &M::kt1, BSIM3V1_KT1_GIVEN).byDefault(-0.11),
    ModelRow::real("kt1l", BSIM3V1_MOD_KT1L, RW, "Temperature coefficient of Vth", &M::kt1l, BSIM3V1_KT1L_GIVEN).byDefault(0),
    ModelRow::real("kt2", BSIM3V1_MOD_KT2, RW, "Body-coefficient of kt1", &M::kt2, BSIM3V1_KT2_GIVEN).byDefault(0.022),
    ModelRow::real("k2", BSIM3V1_MOD_K2, RW, "Bulk effect coefficient 2", &M::k2, BSIM3V1_K2_GIVEN),
    ModelRow::real("k3", BSIM3V1_MOD_K3, RW, "Narrow width effect coefficient", &M::k3, BSIM3V1_K3_GIVEN).byDefault(80),
    ModelRow::real("k3b", BSIM3V1_MOD_K3B, RW, "Body effect coefficient of k3", &M::k3b, BSIM3V1_K3B_GIVEN).byDefault(0),
    ModelRow::real("w0", BSIM3V1_MOD_W0, RW, "Narrow width effect parameter", &M::w0, BSIM3V1_W0_GIVEN).byDefault(2.5e-6),
    ModelRow::real("nlx", BSIM3V1_MOD_NLX, RW, "Lateral non-uniform doping effect", &M::nlx, BSIM3V1_NLX_GIVEN).byDefault(1.74e-7),
    ModelRow::real("dvt0", BSIM3V1_MOD_DVT0, RW, "Short channel effect coeff. 0", &M::dvt0, BSIM3V1_DVT0_GIVEN).byDefault(2.2),
    ModelRow::real("dvt1", BSIM3V1_MOD_DVT1, RW, "Short channel effect coeff. 1", &M::dvt1, BSIM3V1_DVT1_GIVEN).byDefault(0.53),
    ModelRow::real("dvt2", BSIM3V1_MOD_DVT2, RW, "Short channel effect coeff. 2", &M::dvt2, BSIM3V1_DVT2_GIVEN).byDefault(-0.032),
    ModelRow::real("dvt0w", BSIM3V1_MOD_DVT0W, RW, "Narrow Width coeff. 0", &M::dvt0w, BSIM3V1_DVT0W_GIVEN).byDefault(0),
    ModelRow::real("dvt1w", BSIM3V1_MOD_DVT1W, RW, "Narrow Width effect coeff. 1", &M::dvt1w, BSIM3V1_DVT1W_GIVEN).byDefault(5.3e6),
    ModelRow::real("dvt2w", BSIM3V1_MOD_DVT2W, RW, "Narrow Width effect coeff. 2", &M::dvt2w, BSIM3V1_DVT2W_GIVEN).byDefault(-0.032),
    ModelRow::real("drout", BSIM3V1_MOD_DROUT, RW, "DIBL coefficient of output resistance", &M::drout, BSIM3V1_DROUT_GIVEN).byDefault(0.56),
    ModelRow::real("dsub", BSIM3V1_MOD_DSUB, RW, "DIBL coefficient in the subthreshold region", &M::dsub, BSIM3V1_DSUB_GIVEN),
    ModelRow::real("vth0", BSIM3V1_MOD_VTH0, RW, "Threshold voltage", &M::vth0, BSIM3V1_VTH0_GIVEN),
    ModelRow::alias("vtho", BSIM3V1_MOD_VTH0, RW | PARM_ALIAS, "Threshold voltage"),
    ModelRow::real("ua", BSIM3V1_MOD_UA, RW, "Linear gate dependence of mobility", &M::ua, BSIM3V1_UA_GIVEN).byDefault(2.25e-9),
    ModelRow::real("ua1", BSIM3V1_MOD_UA1, RW, "Temperature coefficient of ua", &M::ua1, BSIM3V1_UA1_GIVEN).byDefault(4.31e-9),
    ModelRow::real("ub", BSIM3V1_MOD_UB, RW, "Quadratic gate dependence of mobility", &M::ub, BSIM3V1_UB_GIVEN).byDefault(5.87e-19),
    ModelRow::real("ub1", BSIM3V1_MOD_UB1, RW, "Temperature coefficient of ub", &M::ub1, BSIM3V1_UB1_GIVEN).byDefault(-7.61e-18),
    ModelRow::real("uc", BSIM3V1_MOD_UC, RW, "Body-bias dependence of mobility", &M::uc, BSIM3V1_UC_GIVEN),
    ModelRow::real("uc1", BSIM3V1_MOD_UC1, RW, "Temperature coefficient of uc", &M::uc1, BSIM3V1_UC1_GIVEN),
    ModelRow::real("u0", BSIM3V1_MOD_U0, RW, "Low-field mobility at Tnom", &M::u0, BSIM3V1_U0_GIVEN),
    ModelRow::real("ute", BSIM3V1_MOD_UTE, RW, "Temperature coefficient of mobility", &M::ute, BSIM3V1_UTE_GIVEN).byDefault(-1.5),
    ModelRow::real("voff", BSIM3V1_MOD_VOFF, RW, "Threshold voltage offset", &M::voff, BSIM3V1_VOFF_GIVEN).byDefault(-0.08),
    ModelRow::real("tnom", BSIM3V1_MOD_TNOM, RW, "Parameter measurement temperature", &M::tnom, BSIM3V1_TNOM_GIVEN).kindSets(),
    ModelRow::real("cgso", BSIM3V1_MOD_CGSO, RW, "Gate-source overlap capacitance per width", &M::cgso, BSIM3V1_CGSO_GIVEN),
    ModelRow::real("cgdo", BSIM3V1_MOD_CGDO, RW, "Gate-drain overlap capacitance per width", &M::cgdo, BSIM3V1_CGDO_GIVEN),
    ModelRow::real("cgbo", BSIM3V1_MOD_CGBO, RW, "Gate-bulk overlap capacitance per length", &M::cgbo, BSIM3V1_CGBO_GIVEN),
    ModelRow::real("xpart", BSIM3V1_MOD_XPART, RW, "Channel charge partitioning", &M::xpart, BSIM3V1_XPART_GIVEN).byDefault(0),
    ModelRow::real("elm", BSIM3V1_MOD_ELM, RW, "Non-quasi-static Elmore Constant Parameter", &M::elm, BSIM3V1_ELM_GIVEN).byDefault(5),
    ModelRow::real("delta", BSIM3V1_MOD_DELTA, RW, "Effective Vds parameter", &M::delta, BSIM3V1_DELTA_GIVEN).byDefault(0.01),
    ModelRow::real("rsh", BSIM3V1_MOD_RSH, RW, "Source-drain sheet resistance", &M::rsh, BSIM3V1_RSH_GIVEN).byDefault(0),
    ModelRow::real("rdsw", BSIM3V1_MOD_RDSW, RW, "Source-drain resistance per width", &M::rdsw, BSIM3V1_RDSW_GIVEN).byDefault(0),
    ModelRow::real("prwg", BSIM3V1_MOD_PRWG, RW, "Gate-bias effect on parasitic resistance ", &M::prwg, BSIM3V1_PRWG_GIVEN).byDefault(0),
    ModelRow::real("prwb", BSIM3V1_MOD_PRWB, RW, "Body-effect on parasitic resistance ", &M::prwb, BSIM3V1_PRWB_GIVEN).byDefault(0),
    ModelRow::real("prt", BSIM3V1_MOD_PRT, RW, "Temperature coefficient of parasitic resistance ", &M::prt, BSIM3V1_PRT_GIVEN).byDefault(0),
    ModelRow::real("eta0", BSIM3V1_MOD_ETA0, RW, "Subthreshold region DIBL coefficient", &M::eta0, BSIM3V1_ETA0_GIVEN).byDefault(0.08),
    ModelRow::real("etab", BSIM3V1_MOD_ETAB, RW, "Subthreshold region DIBL coefficient", &M::etab, BSIM3V1_ETAB_GIVEN).byDefault(-0.07),
    ModelRow::real("pclm", BSIM3V1_MOD_PCLM, RW, "Channel length modulation Coefficient", &M::pclm, BSIM3V1_PCLM_GIVEN).byDefault(1.3),
    ModelRow::real("pdiblc1", BSIM3V1_MOD_PDIBLC1, RW, "Drain-induced barrier lowering coefficient", &M::pdiblc1, BSIM3V1_PDIBLC1_GIVEN).byDefault(0.39),
    ModelRow::real("pdiblc2", BSIM3V1_MOD_PDIBLC2, RW, "Drain-induced barrier lowering coefficient", &M::pdiblc2, BSIM3V1_PDIBLC2_GIVEN).byDefault(0.0086),
    ModelRow::real("pdiblcb", BSIM3V1_MOD_PDIBLCB, RW, "Body-effect on drain-induced barrier lowering", &M::pdiblcb, BSIM3V1_PDIBLCB_GIVEN).byDefault(0),
    ModelRow::real("pscbe1", BSIM3V1_MOD_PSCBE1, RW, "Substrate current body-effect coefficient", &M::pscbe1, BSIM3V1_PSCBE1_GIVEN).byDefault(4.24e8),
    ModelRow::real("pscbe2", BSIM3V1_MOD_PSCBE2, RW, "Substrate current body-effect coefficient", &M::pscbe2, BSIM3V1_PSCBE2_GIVEN).byDefault(1.0e-5),
    ModelRow::real("pvag", BSIM3V1_MOD_PVAG, RW, "Gate dependence of output resistance parameter", &M::pvag, BSIM3V1_PVAG_GIVEN).byDefault(0),
    ModelRow::real("js", BSIM3V1_MOD_JS, RW, "Source/drain junction reverse saturation current density", &M::js, BSIM3V1_JS_GIVEN).byDefault(1.0e-4),
    ModelRow::real("jsw", BSIM3V1_MOD_JSW, RW, "Sidewall junction reverse saturation current density", &M::jsw, BSIM3V1_JSW_GIVEN).byDefault(0),
    ModelRow::real("pb", BSIM3V1_MOD_PB, RW, "Source/drain junction built-in potential", &M::pb, BSIM3V1_PB_GIVEN).byDefault(1.0),
    ModelRow::real("nj", BSIM3V1_MOD_NJ, RW, "Source/drain junction emission coefficient", &M::nj, BSIM3V1_NJ_GIVEN).byDefault(1),
    ModelRow::real("xti", BSIM3V1_MOD_XTI, RW, "Junction current temperature exponent", &M::xti, BSIM3V1_XTI_GIVEN).byDefault(3),
    ModelRow::real("mj", BSIM3V1_MOD_MJ, RW, "Source/drain bottom junction capacitance grading coefficient", &M::mj, BSIM3V1_MJ_GIVEN).byDefault(0.5),
    ModelRow::real("pbsw", BSIM3V1_MOD_PBSW, RW, "Source/drain sidewall junction capacitance built in potential", &M::pbsw, BSIM3V1_PBSW_GIVEN).byDefault(1.0),
    ModelRow::real("mjsw", BSIM3V1_MOD_MJSW, RW, "Source/drain sidewall junction capacitance grading coefficient", &M::mjsw, BSIM3V1_MJSW_GIVEN).byDefault(0.33),
    ModelRow::real("pbswg", BSIM3V1_MOD_PBSWG, RW, "Source/drain (gate side) sidewall junction capacitance built in potential", &M::pbswg, BSIM3V1_PBSWG_GIVEN),
    ModelRow::real("mjswg", BSIM3V1_MOD_MJSWG, RW, "Source/drain (gate side) sidewall junction capacitance grading coefficient", &M::mjswg, BSIM3V1_MJSWG_GIVEN),
    ModelRow::real("cj", BSIM3V1_MOD_CJ, RW, "Source/drain bottom junction capacitance per unit area", &M::cj, BSIM3V1_CJ_GIVEN).byDefault(5.0e-4),
    ModelRow::real("vfbcv", BSIM3V1_MOD_VFBCV, RW, "Flat Band Voltage parameter for capmod=0 only", &M::vfbcv, BSIM3V1_VFBCV_GIVEN).byDefault(-1),
    ModelRow::real("cjsw", BSIM3V1_MOD_CJSW, RW, "Source/drain sidewall junction capacitance per unit periphery", &M::cjsw, BSIM3V1_CJSW_GIVEN).byDefault(5.0e-10),
    ModelRow::real("cjswg", BSIM3V1_MOD_CJSWG, RW, "Source/drain (gate side) sidewall junction capacitance per unit width", &M::cjswg, BSIM3V1_CJSWG_GIVEN),
    ModelRow::real("lint", BSIM3V1_MOD_LINT, RW, "Length reduction parameter", &M::lint, BSIM3V1_LINT_GIVEN).byDefault(0),
    ModelRow::real("ll", BSIM3V1_MOD_LL, RW, "Length reduction parameter", &M::ll, BSIM3V1_LL_GIVEN).byDefault(0),
    ModelRow::real("lln", BSIM3V1_MOD_LLN, RW, "Length reduction parameter", &M::lln, BSIM3V1_LLN_GIVEN).byDefault(1),
    ModelRow::real("lw", BSIM3V1_MOD_LW, RW, "Length reduction parameter", &M::lw, BSIM3V1_LW_GIVEN).byDefault(0),
    ModelRow::real("lwn", BSIM3V1_MOD_LWN, RW, "Length reduction parameter", &M::lwn, BSIM3V1_LWN_GIVEN).byDefault(1),
    ModelRow::real("lwl", BSIM3V1_MOD_LWL, RW, "Length reduction parameter", &M::lwl, BSIM3V1_LWL_GIVEN).byDefault(0),
    ModelRow::real("lmin", BSIM3V1_MOD_LMIN, RW, "Minimum length for the model", &M::lmin, BSIM3V1_LMIN_GIVEN).byDefault(0),
    ModelRow::real("lmax", BSIM3V1_MOD_LMAX, RW, "Maximum length for the model", &M::lmax, BSIM3V1_LMAX_GIVEN).byDefault(1),
    ModelRow::real("wr", BSIM3V1_MOD_WR, RW, "Width dependence of rds", &M::wr, BSIM3V1_WR_GIVEN).byDefault(1),
    ModelRow::real("wint", BSIM3V1_MOD_WINT, RW, "Width reduction parameter", &M::wint, BSIM3V1_WINT_GIVEN).byDefault(0),
    ModelRow::real("dwg", BSIM3V1_MOD_DWG, RW, "Width reduction parameter", &M::dwg, BSIM3V1_DWG_GIVEN).byDefault(0),
    ModelRow::real("dwb", BSIM3V1_MOD_DWB, RW, "Width reduction parameter", &M::dwb, BSIM3V1_DWB_GIVEN).byDefault(0),
    ModelRow::real("wl", BSIM3V1_MOD_WL, RW, "Width reduction parameter", &M::wl, BSIM3V1_WL_GIVEN).byDefault(0),
    ModelRow::real("wln", BSIM3V1_MOD_WLN, RW, "Width reduction parameter", &M::wln, BSIM3V1_WLN_GIVEN).byDefault(1),
    ModelRow::real("ww", BSIM3V1_MOD_WW, RW, "Width reduction parameter", &M::ww, BSIM3V1_WW_GIVEN).byDefault(0),
    ModelRow::real("wwn", BSIM3V1_MOD_WWN, RW, "Width reduction parameter", &M::wwn, BSIM3V1_WWN_GIVEN).byDefault(1),
    ModelRow::real("wwl", BSIM3V1_MOD_WWL, RW, "Width reduction parameter", &M::wwl, BSIM3V1_WWL_GIVEN).byDefault(0),
    ModelRow::real("wmin", BSIM3V1_MOD_WMIN, RW, "Minimum width for the model", &M::wmin, BSIM3V1_WMIN_GIVEN).byDefault(0),
    ModelRow::real("wmax", BSIM3V1_MOD_WMAX, RW, "Maximum width for the model", &M::wmax, BSIM3V1_WMAX_GIVEN).byDefault(1),
    ModelRow::real("b0", BSIM3V1_MOD_B0, RW, "Abulk narrow width parameter", &M::b0, BSIM3V1_B0_GIVEN).byDefault(0),
    ModelRow::real("b1", BSIM3V1_MOD_B1, RW, "Abulk narrow width parameter", &M::b1, BSIM3V1_B1_GIVEN).byDefault(0),
    ModelRow::real("cgsl", BSIM3V1_MOD_CGSL, RW, "New C-V model parameter", &M::cgsl, BSIM3V1_CGSL_GIVEN).byDefault(0),
    ModelRow::real("cgdl", BSIM3V1_MOD_CGDL, RW, "New C-V model parameter", &M::cgdl, BSIM3V1_CGDL_GIVEN).byDefault(0),
    ModelRow::real("ckappa", BSIM3V1_MOD_CKAPPA, RW, "New C-V model parameter", &M::ckappa, BSIM3V1_CKAPPA_GIVEN).byDefault(0.6),
    ModelRow::real("cf", BSIM3V1_MOD_CF, RW, "Fringe capacitance parameter", &M::cf, BSIM3V1_CF_GIVEN),
    ModelRow::real("clc", BSIM3V1_MOD_CLC, RW, "Vdsat parameter for C-V model", &M::clc, BSIM3V1_CLC_GIVEN).byDefault(1.0e-7),
    ModelRow::real("cle", BSIM3V1_MOD_CLE, RW, "Vdsat parameter for C-V model", &M::cle, BSIM3V1_CLE_GIVEN).byDefault(0.6),
    ModelRow::real("dwc", BSIM3V1_MOD_DWC, RW, "Delta W for C-V model", &M::dwc, BSIM3V1_DWC_GIVEN),
    ModelRow::real("dlc", BSIM3V1_MOD_DLC, RW, "Delta L for C-V model", &M::dlc, BSIM3V1_DLC_GIVEN),
    ModelRow::real("alpha0", BSIM3V1_MOD_ALPHA0, RW, "substrate current model parameter", &M::alpha0, BSIM3V1_ALPHA0_GIVEN).byDefault(0),
    ModelRow::real("beta0", BSIM3V1_MOD_BETA0, RW, "substrate current model parameter", &M::beta0, BSIM3V1_BETA0_GIVEN).byDefault(30),
};
static_assert(std::size(BSIM3v1baseRows) == 123);

// The closing rows: the flicker-noise parameters, the channel-type flags
// and the junction extension hdif (no default: 0 unless given).
constexpr ModelRow BSIM3v1closingRows[] = {
    ModelRow::real("noia", BSIM3V1_MOD_NOIA, RW, "Flicker noise parameter", &M::noia, BSIM3V1_NOIA_GIVEN),
    ModelRow::real("noib", BSIM3V1_MOD_NOIB, RW, "Flicker noise parameter", &M::noib, BSIM3V1_NOIB_GIVEN),
    ModelRow::real("noic", BSIM3V1_MOD_NOIC, RW, "Flicker noise parameter", &M::noic, BSIM3V1_NOIC_GIVEN),
    ModelRow::real("em", BSIM3V1_MOD_EM, RW, "Flicker noise parameter", &M::em, BSIM3V1_EM_GIVEN).byDefault(4.1e7),
    ModelRow::real("ef", BSIM3V1_MOD_EF, RW, "Flicker noise frequency exponent", &M::ef, BSIM3V1_EF_GIVEN).byDefault(1),
    ModelRow::real("af", BSIM3V1_MOD_AF, RW, "Flicker noise exponent", &M::af, BSIM3V1_AF_GIVEN).byDefault(1),
    ModelRow::real("kf", BSIM3V1_MOD_KF, RW, "Flicker noise coefficient", &M::kf, BSIM3V1_KF_GIVEN).byDefault(0),
    ModelRow::kind("nmos", BSIM3V1_MOD_NMOS, PARM_IN | PARM_FLAG, "Flag to indicate NMOS"),
    ModelRow::kind("pmos", BSIM3V1_MOD_PMOS, PARM_IN | PARM_FLAG, "Flag to indicate PMOS"),
    ModelRow::real("hdif", BSIM3V1_MOD_HDIF, RW, "S/D junction extension", &M::hdif, BSIM3V1_HDIF_GIVEN),
};
static_assert(std::size(BSIM3v1closingRows) == 10);

// The binned keywords, in table order; vtho is vth0's synonym, and the
// forms of both say "vto"; those of rdsw, prwg, prwb and prt end in a
// blank, except wprt.
constexpr DevBinnedKeyword BSIM3v1binnedKeywords[] = {
    { "cdsc" },
    { "cdscb" },
    { "cdscd" },
    { "cit" },
    { "nfactor" },
    { "xj" },
    { "vsat" },
    { "at" },
    { "a0" },
    { "ags" },
    { "a1" },
    { "a2" },
    { "keta" },
    { "nsub" },
    { "nch" },
    { "ngate" },
    { "gamma1" },
    { "gamma2" },
    { "vbx" },
    { "vbm" },
    { "xt" },
    { "k1" },
    { "kt1" },
    { "kt1l" },
    { "kt2" },
    { "k2" },
    { "k3" },
    { "k3b" },
    { "w0" },
    { "nlx" },
    { "dvt0" },
    { "dvt1" },
    { "dvt2" },
    { "dvt0w" },
    { "dvt1w" },
    { "dvt2w" },
    { "drout" },
    { "dsub" },
    { "vth0", false, { "vto", "vto", "vto" } },
    { "vtho", true, { "vto", "vto", "vto" } },
    { "ua" },
    { "ua1" },
    { "ub" },
    { "ub1" },
    { "uc" },
    { "uc1" },
    { "u0" },
    { "ute" },
    { "voff" },
    { "elm" },
    { "delta" },
    { "rdsw", false, { "rdsw ", "rdsw ", "rdsw " } },
    { "prwg", false, { "prwg ", "prwg ", "prwg " } },
    { "prwb", false, { "prwb ", "prwb ", "prwb " } },
    { "prt", false, { "prt ", "prt", "prt " } },
    { "eta0" },
    { "etab" },
    { "pclm" },
    { "pdiblc1" },
    { "pdiblc2" },
    { "pdiblcb" },
    { "pscbe1" },
    { "pscbe2" },
    { "pvag" },
    { "wr" },
    { "dwg" },
    { "dwb" },
    { "b0" },
    { "b1" },
    { "cgsl" },
    { "cgdl" },
    { "ckappa" },
    { "cf" },
    { "clc" },
    { "cle" },
    { "alpha0" },
    { "beta0" },
    { "vfbcv" },
};
static_assert(std::size(BSIM3v1binnedKeywords) == BSIM3V1_BINNED_KEYWORDS);
static_assert(DEVbinnedDistinct(BSIM3v1binnedKeywords) == BSIM3V1_BINNED_COUNT);

// The id of each length form, keyword by keyword (vtho's that of vth0);
// the width forms are 100 above, the cross-term forms 200.
constexpr int BSIM3v1lengthIds[BSIM3V1_BINNED_KEYWORDS] = { 201, 202, 277, 203, 204, 205, 206, 207, 208, 278, 209, 210, 211, 212, 213, 215, 216, 217, 218, 220, 222, 225, 226, 227, 229, 228, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 240, 241, 242, 242, 243, 244, 245, 246, 247, 248, 249, 250, 251, 282, 252, 253, 275, 276, 254, 257, 258, 259, 260, 261, 274, 262, 263, 264, 265, 266, 267, 268, 269, 283, 284, 285, 286, 287, 288, 270, 271, 289 };
static_assert(BSIM3v1lengthIds[BSIM3V1_BIN_NCH] == BSIM3V1_MOD_LNCH
    && BSIM3v1lengthIds[BSIM3V1_BIN_NGATE + 0] == BSIM3V1_MOD_LNGATE);

constexpr DevBinnedTexts<BSIM3V1_BINNED_KEYWORDS> BSIM3v1binnedTexts = DEVbinnedTexts(BSIM3v1binnedKeywords);

constexpr DevBinnedLayout BSIM3v1binnedLayout {
    { 0, 0, 0 },
    { offsetof(BSIM3v1model, lengthCoef), offsetof(BSIM3v1model, widthCoef), offsetof(BSIM3v1model, crossCoef) },
    BSIM3V1_BINNED_GIVEN_FIRST,
    RW,
};

// The generated groups with the kind's ids in place of the running ones.
constexpr auto BSIM3v1binnedRows()
{
    auto rows = DEVbinnedRows<BSIM3v1model>(BSIM3v1binnedKeywords, BSIM3v1binnedTexts, BSIM3v1binnedLayout);
    for (int g = 0; g < DEV_BIN_GROUPS; g++) {
        for (int i = 0; i < BSIM3V1_BINNED_KEYWORDS; i++)
            rows[g * BSIM3V1_BINNED_KEYWORDS + i].id = BSIM3v1lengthIds[i] + 100 * g;
    }
    return rows;
}

constexpr auto BSIM3v1modelRows
    = DEVjoinRows(DEVrowArray(BSIM3v1baseRows), BSIM3v1binnedRows(), DEVrowArray(BSIM3v1closingRows));
static_assert(BSIM3v1modelRows.size() == BSIM3V1_MODEL_PARAM_COUNT);
static_assert(DEVfirstBadId(BSIM3v1modelRows) < 0 && DEVfirstRepeatedKeyword(BSIM3v1modelRows) < 0);

} // namespace

using S = BSIM3v1sizeParams;

// Columns: keyword of the binned list, the model's base field, the size
// record's field.
constexpr DevBinnedField<BSIM3v1model, BSIM3v1sizeParams> BSIM3v1binnedFields[BSIM3V1_BINNED_COUNT] = {
    { "cdsc", &M::cdsc, &S::cdsc },
    { "cdscb", &M::cdscb, &S::cdscb },
    { "cdscd", &M::cdscd, &S::cdscd },
    { "cit", &M::cit, &S::cit },
    { "nfactor", &M::nfactor, &S::nfactor },
    { "xj", &M::xj, &S::xj },
    { "vsat", &M::vsat, &S::vsat },
    { "at", &M::at, &S::at },
    { "a0", &M::a0, &S::a0 },
    { "ags", &M::ags, &S::ags },
    { "a1", &M::a1, &S::a1 },
    { "a2", &M::a2, &S::a2 },
    { "keta", &M::keta, &S::keta },
    { "nsub", &M::nsub, &S::nsub },
    { "nch", &M::nch, &S::nch },
    { "ngate", &M::ngate, &S::ngate },
    { "gamma1", &M::gamma1, &S::gamma1 },
    { "gamma2", &M::gamma2, &S::gamma2 },
    { "vbx", &M::vbx, &S::vbx },
    { "vbm", &M::vbm, &S::vbm },
    { "xt", &M::xt, &S::xt },
    { "k1", &M::k1, &S::k1 },
    { "kt1", &M::kt1, &S::kt1 },
    { "kt1l", &M::kt1l, &S::kt1l },
    { "kt2", &M::kt2, &S::kt2 },
    { "k2", &M::k2, &S::k2 },
    { "k3", &M::k3, &S::k3 },
    { "k3b", &M::k3b, &S::k3b },
    { "w0", &M::w0, &S::w0 },
    { "nlx", &M::nlx, &S::nlx },
    { "dvt0", &M::dvt0, &S::dvt0 },
    { "dvt1", &M::dvt1, &S::dvt1 },
    { "dvt2", &M::dvt2, &S::dvt2 },
    { "dvt0w", &M::dvt0w, &S::dvt0w },
    { "dvt1w", &M::dvt1w, &S::dvt1w },
    { "dvt2w", &M::dvt2w, &S::dvt2w },
    { "drout", &M::drout, &S::drout },
    { "dsub", &M::dsub, &S::dsub },
    { "vth0", &M::vth0, &S::vth0 },
    { "ua", &M::ua, &S::ua },
    { "ua1", &M::ua1, &S::ua1 },
    { "ub", &M::ub, &S::ub },
    { "ub1", &M::ub1, &S::ub1 },
    { "uc", &M::uc, &S::uc },
    { "uc1", &M::uc1, &S::uc1 },
    { "u0", &M::u0, &S::u0 },
    { "ute", &M::ute, &S::ute },
    { "voff", &M::voff, &S::voff },
    { "elm", &M::elm, &S::elm },
    { "delta", &M::delta, &S::delta },
    { "rdsw", &M::rdsw, &S::rdsw },
    { "prwg", &M::prwg, &S::prwg },
    { "prwb", &M::prwb, &S::prwb },
    { "prt", &M::prt, &S::prt },
    { "eta0", &M::eta0, &S::eta0 },
    { "etab", &M::etab, &S::etab },
    { "pclm", &M::pclm, &S::pclm },
    { "pdiblc1", &M::pdiblc1, &S::pdiblc1 },
    { "pdiblc2", &M::pdiblc2, &S::pdiblc2 },
    { "pdiblcb", &M::pdiblcb, &S::pdiblcb },
    { "pscbe1", &M::pscbe1, &S::pscbe1 },
    { "pscbe2", &M::pscbe2, &S::pscbe2 },
    { "pvag", &M::pvag, &S::pvag },
    { "wr", &M::wr, &S::wr },
    { "dwg", &M::dwg, &S::dwg },
    { "dwb", &M::dwb, &S::dwb },
    { "b0", &M::b0, &S::b0 },
    { "b1", &M::b1, &S::b1 },
    { "cgsl", &M::cgsl, &S::cgsl },
    { "cgdl", &M::cgdl, &S::cgdl },
    { "ckappa", &M::ckappa, &S::ckappa },
    { "cf", &M::cf, &S::cf },
    { "clc", &M::clc, &S::clc },
    { "cle", &M::cle, &S::cle },
    { "alpha0", &M::alpha0, &S::alpha0 },
    { "beta0", &M::beta0, &S::beta0 },
    { "vfbcv", &M::vfbcv, &S::vfbcv },
};
static_assert(DEVbinnedFieldsMismatch(BSIM3v1binnedKeywords, BSIM3v1binnedFields) < 0);
static_assert(BSIM3v1binnedFields[BSIM3V1_BIN_NCH].base == &M::nch
    && BSIM3v1binnedFields[BSIM3V1_BIN_NGATE].base == &M::ngate && BSIM3v1binnedFields[BSIM3V1_BIN_VTH0].base == &M::vth0);

constexpr DevParamTable<BSIM3v1model> BSIM3v1modelTable { BSIM3v1modelRows.data(), BSIM3V1_MODEL_PARAM_COUNT };
constexpr DevTableView BSIM3v1modelView = DEVtableView<BSIM3v1modelTable>();

constexpr std::array<ParamDescriptor, BSIM3V1_MODEL_PARAM_COUNT> BSIM3v1modelParams = DEVdescriptors(BSIM3v1modelRows);
const int BSIM3v1instanceParamCount = BSIM3V1_INSTANCE_PARAM_COUNT;
const int BSIM3v1modelParamCount = BSIM3V1_MODEL_PARAM_COUNT;

// The kit's view of the instance table: BSIM3v0's, cut to its first 21 rows.
const DevTableView BSIM3v1instanceView = [] {
    DevTableView view = BSIM3v0instanceView;
    view.count = BSIM3V1_INSTANCE_PARAM_COUNT;
    return view;
}();
