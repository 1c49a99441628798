// The BSIM4v4 parameter tables, as rows of the device kit: 71 instance
// rows; 270 base model rows, three groups of 125 binned rows made from the
// 4.6 keyword list without the values the 4.4 releases do not bin, and the
// layout-stress, noise and channel-type rows. The rows keep the keywords,
// types, descriptions and ids of the 4.5 kind.
#include "devices/bsim4/bsim4v4/bsim4v4_defs.h"

#include "devices/bsim4/common/b4_binning.h"

#include <cstddef>
#include <iterator>

namespace {

using InstanceRow = DevParamRow<BSIM4v4instance>;
using ModelRow = DevParamRow<BSIM4v4model>;
using I = BSIM4v4instance;
using M = BSIM4v4model;

constexpr int RW = PARM_INOUT | PARM_REAL;
constexpr int RO = PARM_OUT | PARM_REAL;
constexpr int IW = PARM_INOUT | PARM_INT;

// Columns: form (place), keyword, id, type word, description, field or
// state slot, given bit; then the attributes and the default setup applies.
// The sizes and the layout distances sa, sb and sd are scaled by the
// setter; the currents, conductances, charges and capacitances are asked
// times m.
constexpr InstanceRow BSIM4v4instanceRows[] = {
    InstanceRow::real("l", BSIM4v4_L, RW, "Length", &I::l, BSIM4v4_INST_L_GIVEN).kindSets().byDefault(5.0e-6),
    InstanceRow::real("w", BSIM4v4_W, RW, "Width", &I::w, BSIM4v4_INST_W_GIVEN).kindSets().byDefault(5.0e-6),
    InstanceRow::real("m", BSIM4v4_M, RW, "Separate Parallel multiplier", &I::m, BSIM4v4_INST_M_GIVEN).byDefault(1.0),
    InstanceRow::real("nf", BSIM4v4_NF, RW, "Number of fingers", &I::nf, BSIM4v4_INST_NF_GIVEN).byDefault(1.0),
    InstanceRow::real("sa", BSIM4v4_SA, RW, "distance between  OD edge to poly of one side ", &I::sa, BSIM4v4_INST_SA_GIVEN).kindSets().byDefault(0.0),
    InstanceRow::real("sb", BSIM4v4_SB, RW, "distance between  OD edge to poly of the other side", &I::sb, BSIM4v4_INST_SB_GIVEN).kindSets().byDefault(0.0),
    InstanceRow::real("sd", BSIM4v4_SD, RW, "distance between neighbour fingers", &I::sd, BSIM4v4_INST_SD_GIVEN).kindSets(),
    InstanceRow::integer("min", BSIM4v4_MIN, IW, "Minimize either D or S", &I::min, BSIM4v4_INST_MIN_GIVEN).byDefault(0),
    InstanceRow::real("ad", BSIM4v4_AD, RW, "Drain area", &I::ad, BSIM4v4_INST_AD_GIVEN).kindSets().byDefault(0.0),
    InstanceRow::real("as", BSIM4v4_AS, RW, "Source area", &I::as, BSIM4v4_INST_AS_GIVEN).kindSets().byDefault(0.0),
    InstanceRow::real("pd", BSIM4v4_PD, RW, "Drain perimeter", &I::pd, BSIM4v4_INST_PD_GIVEN).kindSets().byDefault(0.0),
    InstanceRow::real("ps", BSIM4v4_PS, RW, "Source perimeter", &I::ps, BSIM4v4_INST_PS_GIVEN).kindSets().byDefault(0.0),
    InstanceRow::real("nrd", BSIM4v4_NRD, RW, "Number of squares in drain", &I::nrd, BSIM4v4_INST_NRD_GIVEN).byDefault(1.0),
    InstanceRow::real("nrs", BSIM4v4_NRS, RW, "Number of squares in source", &I::nrs, BSIM4v4_INST_NRS_GIVEN).byDefault(1.0),
    InstanceRow::integer("off", BSIM4v4_OFF, PARM_INOUT | PARM_FLAG, "Device is initially off", &I::off),
    InstanceRow::real("rbdb", BSIM4v4_RBDB, RW, "Body resistance", &I::rbdb, BSIM4v4_INST_RBDB_GIVEN),
    InstanceRow::real("rbsb", BSIM4v4_RBSB, RW, "Body resistance", &I::rbsb, BSIM4v4_INST_RBSB_GIVEN),
    InstanceRow::real("rbpb", BSIM4v4_RBPB, RW, "Body resistance", &I::rbpb, BSIM4v4_INST_RBPB_GIVEN),
    InstanceRow::real("rbps", BSIM4v4_RBPS, RW, "Body resistance", &I::rbps, BSIM4v4_INST_RBPS_GIVEN),
    InstanceRow::real("rbpd", BSIM4v4_RBPD, RW, "Body resistance", &I::rbpd, BSIM4v4_INST_RBPD_GIVEN),
    InstanceRow::integer("trnqsmod", BSIM4v4_TRNQSMOD, IW, "Transient NQS model selector", &I::trnqsmod, BSIM4v4_INST_TRNQSMOD_GIVEN),
    InstanceRow::integer("acnqsmod", BSIM4v4_ACNQSMOD, IW, "AC NQS model selector", &I::acnqsmod, BSIM4v4_INST_ACNQSMOD_GIVEN),
    InstanceRow::integer("rbodymod", BSIM4v4_RBODYMOD, IW, "Distributed body R model selector", &I::rbodymod, BSIM4v4_INST_RBODYMOD_GIVEN),
    InstanceRow::integer("rgatemod", BSIM4v4_RGATEMOD, IW, "Gate resistance model selector", &I::rgatemod, BSIM4v4_INST_RGATEMOD_GIVEN),
    InstanceRow::integer("geomod", BSIM4v4_GEOMOD, IW, "Geometry dependent parasitics model selector", &I::geomod, BSIM4v4_INST_GEOMOD_GIVEN),
    InstanceRow::integer("rgeomod", BSIM4v4_RGEOMOD, IW, "S/D resistance and contact model selector", &I::rgeomod, BSIM4v4_INST_RGEOMOD_GIVEN).byDefault(0),
    InstanceRow::kind("ic", BSIM4v4_IC, PARM_IN | PARM_REAL | PARM_VECTOR, "Vector of DS,GS,BS initial voltages"),
    InstanceRow::real("gmbs", BSIM4v4_GMBS, RO, "Gmb", &I::gmbs).timesM(),
    InstanceRow::real("gm", BSIM4v4_GM, RO, "Gm", &I::gm).timesM(),
    InstanceRow::real("gds", BSIM4v4_GDS, RO, "Gds", &I::gds).timesM(),
    InstanceRow::real("vdsat", BSIM4v4_VDSAT, RO, "Vdsat", &I::vdsat),
    InstanceRow::real("vth", BSIM4v4_VON, RO, "Vth", &I::vth),
    InstanceRow::real("id", BSIM4v4_CD, RO, "Ids", &I::id).timesM(),
    InstanceRow::real("ibd", BSIM4v4_CBD, RO, "Ibd", &I::ibd).timesM(),
    InstanceRow::real("ibs", BSIM4v4_CBS, RO, "Ibs", &I::ibs).timesM(),
    InstanceRow::real("gbd", BSIM4v4_GBD, RO, "gbd", &I::gbd).timesM(),
    InstanceRow::real("gbs", BSIM4v4_GBS, RO, "gbs", &I::gbs).timesM(),
    InstanceRow::real("isub", BSIM4v4_CSUB, RO, "Isub", &I::isub).timesM(),
    InstanceRow::real("igidl", BSIM4v4_IGIDL, RO, "Igidl", &I::igidl).timesM(),
    InstanceRow::real("igisl", BSIM4v4_IGISL, RO, "Igisl", &I::igisl).timesM(),
    InstanceRow::real("igs", BSIM4v4_IGS, RO, "Igs", &I::igs).timesM(),
    InstanceRow::real("igd", BSIM4v4_IGD, RO, "Igd", &I::igd).timesM(),
    InstanceRow::real("igb", BSIM4v4_IGB, RO, "Igb", &I::igb).timesM(),
    InstanceRow::real("igcs", BSIM4v4_IGCS, RO, "Igcs", &I::igcs).timesM(),
    InstanceRow::real("igcd", BSIM4v4_IGCD, RO, "Igcd", &I::igcd).timesM(),
    InstanceRow::state("vbs", BSIM4v4_VBS, RO, "Vbs", BSIM4v4_STATE_VBS),
    InstanceRow::state("vgs", BSIM4v4_VGS, RO, "Vgs", BSIM4v4_STATE_VGS),
    InstanceRow::state("vds", BSIM4v4_VDS, RO, "Vds", BSIM4v4_STATE_VDS),
    InstanceRow::real("cgg", BSIM4v4_CGGB, RO, "Cggb", &I::cgg).timesM(),
    InstanceRow::real("cgs", BSIM4v4_CGSB, RO, "Cgsb", &I::cgs).timesM(),
    InstanceRow::real("cgd", BSIM4v4_CGDB, RO, "Cgdb", &I::cgd).timesM(),
    InstanceRow::real("cbg", BSIM4v4_CBGB, RO, "Cbgb", &I::cbg).timesM(),
    InstanceRow::real("cbd", BSIM4v4_CBDB, RO, "Cbdb", &I::cbd).timesM(),
    InstanceRow::real("cbs", BSIM4v4_CBSB, RO, "Cbsb", &I::cbs).timesM(),
    InstanceRow::real("cdg", BSIM4v4_CDGB, RO, "Cdgb", &I::cdg).timesM(),
    InstanceRow::real("cdd", BSIM4v4_CDDB, RO, "Cddb", &I::cdd).timesM(),
    InstanceRow::real("cds", BSIM4v4_CDSB, RO, "Cdsb", &I::cds).timesM(),
    InstanceRow::real("csg", BSIM4v4_CSGB, RO, "Csgb", &I::csg).timesM(),
    InstanceRow::real("csd", BSIM4v4_CSDB, RO, "Csdb", &I::csd).timesM(),
    InstanceRow::real("css", BSIM4v4_CSSB, RO, "Cssb", &I::css).timesM(),
    InstanceRow::real("cgb", BSIM4v4_CGBB, RO, "Cgbb", &I::cgb).timesM(),
    InstanceRow::real("cdb", BSIM4v4_CDBB, RO, "Cdbb", &I::cdb).timesM(),
    InstanceRow::real("csb", BSIM4v4_CSBB, RO, "Csbb", &I::csb).timesM(),
    InstanceRow::real("cbb", BSIM4v4_CBBB, RO, "Cbbb", &I::cbb).timesM(),
    InstanceRow::real("capbd", BSIM4v4_CAPBD, RO, "Capbd", &I::capbd).timesM(),
    InstanceRow::real("capbs", BSIM4v4_CAPBS, RO, "Capbs", &I::capbs).timesM(),
    InstanceRow::real("qg", BSIM4v4_QG, RO, "Qgate", &I::qg).timesM(),
    InstanceRow::real("qb", BSIM4v4_QB, RO, "Qbulk", &I::qb).timesM(),
    InstanceRow::real("qd", BSIM4v4_QD, RO, "Qdrain", &I::qd).timesM(),
    InstanceRow::real("qs", BSIM4v4_QS, RO, "Qsource", &I::qs).timesM(),
    InstanceRow::real("qinv", BSIM4v4_QINV, RO, "Qinversion", &I::qinv).timesM(),
};
static_assert(std::size(BSIM4v4instanceRows) == BSIM4v4_INSTANCE_PARAM_COUNT);
static_assert(DEVfirstBadId(BSIM4v4instanceRows) < 0 && DEVfirstRepeatedKeyword(BSIM4v4instanceRows) < 0);

// The base rows. Columns: form (place), keyword, id, type word,
// description, field, given bit; then the constant default setup applies.
// The defaults that follow the channel type, mobmod or another parameter
// (toxp, toxm, dsub, vth0, the mobility set, tnom, the drain-side junction
// set, dmci, the offsets that follow lint and wint, cf, ckappad, the
// tunnelling set, the drain-side limits, noia, noib, version) and those
// only some versions have (tempmod, lambda, vtl, lc, xn, the stress set,
// rnoia, rnoib, vfbsdoff, lintnoi, the trap-assisted tunnelling set) are
// setup's; k1, k2 and the overlap capacitances have none (the size and
// temperature passes derive them when not given). ndep, nsd and ngate and
// their binned forms scale their units after storing; tnom is given in
// degrees Celsius and kept (and asked) in kelvin.
constexpr ModelRow BSIM4v4baseRows[] = {
    ModelRow::integer("capmod", BSIM4v4_MOD_CAPMOD, PARM_INOUT | PARM_INT, "Capacitance model selector", &M::capmod, BSIM4v4_CAPMOD_GIVEN).byDefault(2),
    ModelRow::integer("diomod", BSIM4v4_MOD_DIOMOD, PARM_INOUT | PARM_INT, "Diode IV model selector", &M::diomod, BSIM4v4_DIOMOD_GIVEN).byDefault(1),
    ModelRow::integer("rdsmod", BSIM4v4_MOD_RDSMOD, PARM_INOUT | PARM_INT, "Bias-dependent S/D resistance model selector", &M::rdsmod, BSIM4v4_RDSMOD_GIVEN).byDefault(0),
    ModelRow::integer("trnqsmod", BSIM4v4_MOD_TRNQSMOD, PARM_INOUT | PARM_INT, "Transient NQS model selector", &M::trnqsmod, BSIM4v4_TRNQSMOD_GIVEN).byDefault(0),
    ModelRow::integer("acnqsmod", BSIM4v4_MOD_ACNQSMOD, PARM_INOUT | PARM_INT, "AC NQS model selector", &M::acnqsmod, BSIM4v4_ACNQSMOD_GIVEN).byDefault(0),
    ModelRow::integer("mobmod", BSIM4v4_MOD_MOBMOD, PARM_INOUT | PARM_INT, "Mobility model selector", &M::mobmod, BSIM4v4_MOBMOD_GIVEN).byDefault(0),
    ModelRow::integer("rbodymod", BSIM4v4_MOD_RBODYMOD, PARM_INOUT | PARM_INT, "Distributed body R model selector", &M::rbodymod, BSIM4v4_RBODYMOD_GIVEN).byDefault(0),
    ModelRow::integer("rgatemod", BSIM4v4_MOD_RGATEMOD, PARM_INOUT | PARM_INT, "Gate R model selector", &M::rgatemod, BSIM4v4_RGATEMOD_GIVEN).byDefault(0),
    ModelRow::integer("permod", BSIM4v4_MOD_PERMOD, PARM_INOUT | PARM_INT, "Pd and Ps model selector", &M::permod, BSIM4v4_PERMOD_GIVEN).byDefault(1),
    ModelRow::integer("geomod", BSIM4v4_MOD_GEOMOD, PARM_INOUT | PARM_INT, "Geometry dependent parasitics model selector", &M::geomod, BSIM4v4_GEOMOD_GIVEN).byDefault(0),
    ModelRow::integer("fnoimod", BSIM4v4_MOD_FNOIMOD, PARM_INOUT | PARM_INT, "Flicker noise model selector", &M::fnoimod, BSIM4v4_FNOIMOD_GIVEN).byDefault(1),
    ModelRow::integer("tnoimod", BSIM4v4_MOD_TNOIMOD, PARM_INOUT | PARM_INT, "Thermal noise model selector", &M::tnoimod, BSIM4v4_TNOIMOD_GIVEN).byDefault(0),
    ModelRow::integer("igcmod", BSIM4v4_MOD_IGCMOD, PARM_INOUT | PARM_INT, "Gate-to-channel Ig model selector", &M::igcmod, BSIM4v4_IGCMOD_GIVEN).byDefault(0),
    ModelRow::integer("igbmod", BSIM4v4_MOD_IGBMOD, PARM_INOUT | PARM_INT, "Gate-to-body Ig model selector", &M::igbmod, BSIM4v4_IGBMOD_GIVEN).byDefault(0),
    ModelRow::integer("tempmod", BSIM4v4_MOD_TEMPMOD, PARM_INOUT | PARM_INT, "Temperature model selector", &M::tempmod, BSIM4v4_TEMPMOD_GIVEN),
    ModelRow::integer("paramchk", BSIM4v4_MOD_PARAMCHK, PARM_INOUT | PARM_INT, "Model parameter checking selector", &M::paramchk, BSIM4v4_PARAMCHK_GIVEN).byDefault(1),
    ModelRow::integer("binunit", BSIM4v4_MOD_BINUNIT, PARM_INOUT | PARM_INT, "Bin  unit  selector", &M::binunit, BSIM4v4_BINUNIT_GIVEN).byDefault(1),
    ModelRow::text("version", BSIM4v4_MOD_VERSION, PARM_INOUT | PARM_STRING, "parameter for model version", &M::version, BSIM4v4_VERSION_GIVEN).kindSets(),
    ModelRow::real("toxe", BSIM4v4_MOD_TOXE, RW, "Electrical gate oxide thickness in meters", &M::toxe, BSIM4v4_TOXE_GIVEN).byDefault(3e-09),
    ModelRow::real("toxp", BSIM4v4_MOD_TOXP, RW, "Physical gate oxide thickness in meters", &M::toxp, BSIM4v4_TOXP_GIVEN),
    ModelRow::real("toxm", BSIM4v4_MOD_TOXM, RW, "Gate oxide thickness at which parameters are extracted", &M::toxm, BSIM4v4_TOXM_GIVEN),
    ModelRow::real("toxref", BSIM4v4_MOD_TOXREF, RW, "Target tox value", &M::toxref, BSIM4v4_TOXREF_GIVEN).byDefault(3e-09),
    ModelRow::real("dtox", BSIM4v4_MOD_DTOX, RW, "Defined as (toxe - toxp) ", &M::dtox, BSIM4v4_DTOX_GIVEN).byDefault(0),
    ModelRow::real("epsrox", BSIM4v4_MOD_EPSROX, RW, "Dielectric constant of the gate oxide relative to vacuum", &M::epsrox, BSIM4v4_EPSROX_GIVEN).byDefault(3.9),
    ModelRow::real("cdsc", BSIM4v4_MOD_CDSC, RW, "Drain/Source and channel coupling capacitance", &M::cdsc, BSIM4v4_CDSC_GIVEN).byDefault(0.00024),
    ModelRow::real("cdscb", BSIM4v4_MOD_CDSCB, RW, "Body-bias dependence of cdsc", &M::cdscb, BSIM4v4_CDSCB_GIVEN).byDefault(0),
    ModelRow::real("cdscd", BSIM4v4_MOD_CDSCD, RW, "Drain-bias dependence of cdsc", &M::cdscd, BSIM4v4_CDSCD_GIVEN).byDefault(0),
    ModelRow::real("cit", BSIM4v4_MOD_CIT, RW, "Interface state capacitance", &M::cit, BSIM4v4_CIT_GIVEN).byDefault(0),
    ModelRow::real("nfactor", BSIM4v4_MOD_NFACTOR, RW, "Subthreshold swing Coefficient", &M::nfactor, BSIM4v4_NFACTOR_GIVEN).byDefault(1),
    ModelRow::real("xj", BSIM4v4_MOD_XJ, RW, "Junction depth in meters", &M::xj, BSIM4v4_XJ_GIVEN).byDefault(1.5e-07),
    ModelRow::real("vsat", BSIM4v4_MOD_VSAT, RW, "Saturation velocity at tnom", &M::vsat, BSIM4v4_VSAT_GIVEN).byDefault(80000),
    ModelRow::real("at", BSIM4v4_MOD_AT, RW, "Temperature coefficient of vsat", &M::at, BSIM4v4_AT_GIVEN).byDefault(33000),
    ModelRow::real("a0", BSIM4v4_MOD_A0, RW, "Non-uniform depletion width effect coefficient.", &M::a0, BSIM4v4_A0_GIVEN).byDefault(1),
    ModelRow::real("ags", BSIM4v4_MOD_AGS, RW, "Gate bias  coefficient of Abulk.", &M::ags, BSIM4v4_AGS_GIVEN).byDefault(0),
    ModelRow::real("a1", BSIM4v4_MOD_A1, RW, "Non-saturation effect coefficient", &M::a1, BSIM4v4_A1_GIVEN).byDefault(0),
    ModelRow::real("a2", BSIM4v4_MOD_A2, RW, "Non-saturation effect coefficient", &M::a2, BSIM4v4_A2_GIVEN).byDefault(1),
    ModelRow::real("keta", BSIM4v4_MOD_KETA, RW, "Body-bias coefficient of non-uniform depletion width effect.", &M::keta, BSIM4v4_KETA_GIVEN).byDefault(-0.047),
    ModelRow::real("nsub", BSIM4v4_MOD_NSUB, RW, "Substrate doping concentration", &M::nsub, BSIM4v4_NSUB_GIVEN).byDefault(6e+16),
    ModelRow::real("ndep", BSIM4v4_MOD_NDEP, RW, "Channel doping concentration at the depletion edge", &M::ndep, BSIM4v4_NDEP_GIVEN).byDefault(1.7e+17),
    ModelRow::real("nsd", BSIM4v4_MOD_NSD, RW, "S/D doping concentration", &M::nsd, BSIM4v4_NSD_GIVEN).byDefault(1e+20),
    ModelRow::real("phin", BSIM4v4_MOD_PHIN, RW, "Adjusting parameter for surface potential due to non-uniform vertical doping", &M::phin, BSIM4v4_PHIN_GIVEN).byDefault(0),
    ModelRow::real("ngate", BSIM4v4_MOD_NGATE, RW, "Poly-gate doping concentration", &M::ngate, BSIM4v4_NGATE_GIVEN).byDefault(0),
    ModelRow::real("gamma1", BSIM4v4_MOD_GAMMA1, RW, "Vth body coefficient", &M::gamma1, BSIM4v4_GAMMA1_GIVEN),
    ModelRow::real("gamma2", BSIM4v4_MOD_GAMMA2, RW, "Vth body coefficient", &M::gamma2, BSIM4v4_GAMMA2_GIVEN),
    ModelRow::real("vbx", BSIM4v4_MOD_VBX, RW, "Vth transition body Voltage", &M::vbx, BSIM4v4_VBX_GIVEN),
    ModelRow::real("vbm", BSIM4v4_MOD_VBM, RW, "Maximum body voltage", &M::vbm, BSIM4v4_VBM_GIVEN).byDefault(-3),
    ModelRow::real("xt", BSIM4v4_MOD_XT, RW, "Doping depth", &M::xt, BSIM4v4_XT_GIVEN).byDefault(1.55e-07),
    ModelRow::real("k1", BSIM4v4_MOD_K1, RW, "Bulk effect coefficient 1", &M::k1, BSIM4v4_K1_GIVEN),
    ModelRow::real("kt1", BSIM4v4_MOD_KT1, RW, "Temperature coefficient of Vth", &M::kt1, BSIM4v4_KT1_GIVEN).byDefault(-0.11),
    ModelRow::real("kt1l", BSIM4v4_MOD_KT1L, RW, "Temperature coefficient of Vth", &M::kt1l, BSIM4v4_KT1L_GIVEN).byDefault(0),
    ModelRow::real("kt2", BSIM4v4_MOD_KT2, RW, "Body-coefficient of kt1", &M::kt2, BSIM4v4_KT2_GIVEN).byDefault(0.022),
    ModelRow::real("k2", BSIM4v4_MOD_K2, RW, "Bulk effect coefficient 2", &M::k2, BSIM4v4_K2_GIVEN),
    ModelRow::real("k3", BSIM4v4_MOD_K3, RW, "Narrow width effect coefficient", &M::k3, BSIM4v4_K3_GIVEN).byDefault(80),
    ModelRow::real("k3b", BSIM4v4_MOD_K3B, RW, "Body effect coefficient of k3", &M::k3b, BSIM4v4_K3B_GIVEN).byDefault(0),
    ModelRow::real("w0", BSIM4v4_MOD_W0, RW, "Narrow width effect parameter", &M::w0, BSIM4v4_W0_GIVEN).byDefault(2.5e-06),
    ModelRow::real("dvtp0", BSIM4v4_MOD_DVTP0, RW, "First parameter for Vth shift due to pocket", &M::dvtp0, BSIM4v4_DVTP0_GIVEN).byDefault(0),
    ModelRow::real("dvtp1", BSIM4v4_MOD_DVTP1, RW, "Second parameter for Vth shift due to pocket", &M::dvtp1, BSIM4v4_DVTP1_GIVEN).byDefault(0),
    ModelRow::real("lpe0", BSIM4v4_MOD_LPE0, RW, "Equivalent length of pocket region at zero bias", &M::lpe0, BSIM4v4_LPE0_GIVEN).byDefault(1.74e-07),
    ModelRow::real("lpeb", BSIM4v4_MOD_LPEB, RW, "Equivalent length of pocket region accounting for body bias", &M::lpeb, BSIM4v4_LPEB_GIVEN).byDefault(0),
    ModelRow::real("dvt0", BSIM4v4_MOD_DVT0, RW, "Short channel effect coeff. 0", &M::dvt0, BSIM4v4_DVT0_GIVEN).byDefault(2.2),
    ModelRow::real("dvt1", BSIM4v4_MOD_DVT1, RW, "Short channel effect coeff. 1", &M::dvt1, BSIM4v4_DVT1_GIVEN).byDefault(0.53),
    ModelRow::real("dvt2", BSIM4v4_MOD_DVT2, RW, "Short channel effect coeff. 2", &M::dvt2, BSIM4v4_DVT2_GIVEN).byDefault(-0.032),
    ModelRow::real("dvt0w", BSIM4v4_MOD_DVT0W, RW, "Narrow Width coeff. 0", &M::dvt0w, BSIM4v4_DVT0W_GIVEN).byDefault(0),
    ModelRow::real("dvt1w", BSIM4v4_MOD_DVT1W, RW, "Narrow Width effect coeff. 1", &M::dvt1w, BSIM4v4_DVT1W_GIVEN).byDefault(5300000.0),
    ModelRow::real("dvt2w", BSIM4v4_MOD_DVT2W, RW, "Narrow Width effect coeff. 2", &M::dvt2w, BSIM4v4_DVT2W_GIVEN).byDefault(-0.032),
    ModelRow::real("drout", BSIM4v4_MOD_DROUT, RW, "DIBL coefficient of output resistance", &M::drout, BSIM4v4_DROUT_GIVEN).byDefault(0.56),
    ModelRow::real("dsub", BSIM4v4_MOD_DSUB, RW, "DIBL coefficient in the subthreshold region", &M::dsub, BSIM4v4_DSUB_GIVEN),
    ModelRow::real("vth0", BSIM4v4_MOD_VTH0, RW, "Threshold voltage", &M::vth0, BSIM4v4_VTH0_GIVEN),
    ModelRow::alias("vtho", BSIM4v4_MOD_VTH0, RW | PARM_ALIAS, "Threshold voltage"),
    ModelRow::real("ua", BSIM4v4_MOD_UA, RW, "Linear gate dependence of mobility", &M::ua, BSIM4v4_UA_GIVEN),
    ModelRow::real("ua1", BSIM4v4_MOD_UA1, RW, "Temperature coefficient of ua", &M::ua1, BSIM4v4_UA1_GIVEN).byDefault(1e-09),
    ModelRow::real("ub", BSIM4v4_MOD_UB, RW, "Quadratic gate dependence of mobility", &M::ub, BSIM4v4_UB_GIVEN).byDefault(1e-19),
    ModelRow::real("ub1", BSIM4v4_MOD_UB1, RW, "Temperature coefficient of ub", &M::ub1, BSIM4v4_UB1_GIVEN).byDefault(-1e-18),
    ModelRow::real("uc", BSIM4v4_MOD_UC, RW, "Body-bias dependence of mobility", &M::uc, BSIM4v4_UC_GIVEN),
    ModelRow::real("uc1", BSIM4v4_MOD_UC1, RW, "Temperature coefficient of uc", &M::uc1, BSIM4v4_UC1_GIVEN),
    ModelRow::real("u0", BSIM4v4_MOD_U0, RW, "Low-field mobility at Tnom", &M::u0, BSIM4v4_U0_GIVEN),
    ModelRow::real("eu", BSIM4v4_MOD_EU, RW, "Mobility exponent", &M::eu, BSIM4v4_EU_GIVEN),
    ModelRow::real("ute", BSIM4v4_MOD_UTE, RW, "Temperature coefficient of mobility", &M::ute, BSIM4v4_UTE_GIVEN).byDefault(-1.5),
    ModelRow::real("voff", BSIM4v4_MOD_VOFF, RW, "Threshold voltage offset", &M::voff, BSIM4v4_VOFF_GIVEN).byDefault(-0.08),
    ModelRow::real("minv", BSIM4v4_MOD_MINV, RW, "Fitting parameter for moderate invversion in Vgsteff", &M::minv, BSIM4v4_MINV_GIVEN).byDefault(0),
    ModelRow::real("voffl", BSIM4v4_MOD_VOFFL, RW, "Length dependence parameter for Vth offset", &M::voffl, BSIM4v4_VOFFL_GIVEN).byDefault(0),
    ModelRow::real("tnom", BSIM4v4_MOD_TNOM, RW, "Parameter measurement temperature", &M::tnom, BSIM4v4_TNOM_GIVEN).kindSets(),
    ModelRow::real("cgso", BSIM4v4_MOD_CGSO, RW, "Gate-source overlap capacitance per width", &M::cgso, BSIM4v4_CGSO_GIVEN),
    ModelRow::real("cgdo", BSIM4v4_MOD_CGDO, RW, "Gate-drain overlap capacitance per width", &M::cgdo, BSIM4v4_CGDO_GIVEN),
    ModelRow::real("cgbo", BSIM4v4_MOD_CGBO, RW, "Gate-bulk overlap capacitance per length", &M::cgbo, BSIM4v4_CGBO_GIVEN),
    ModelRow::real("xpart", BSIM4v4_MOD_XPART, RW, "Channel charge partitioning", &M::xpart, BSIM4v4_XPART_GIVEN).byDefault(0),
    ModelRow::real("delta", BSIM4v4_MOD_DELTA, RW, "Effective Vds parameter", &M::delta, BSIM4v4_DELTA_GIVEN).byDefault(0.01),
    ModelRow::real("rsh", BSIM4v4_MOD_RSH, RW, "Source-drain sheet resistance", &M::rsh, BSIM4v4_RSH_GIVEN).byDefault(0),
    ModelRow::real("rdsw", BSIM4v4_MOD_RDSW, RW, "Source-drain resistance per width", &M::rdsw, BSIM4v4_RDSW_GIVEN).byDefault(200),
    ModelRow::real("rdswmin", BSIM4v4_MOD_RDSWMIN, RW, "Source-drain resistance per width at high Vg", &M::rdswmin, BSIM4v4_RDSWMIN_GIVEN).byDefault(0),
    ModelRow::real("rsw", BSIM4v4_MOD_RSW, RW, "Source resistance per width", &M::rsw, BSIM4v4_RSW_GIVEN).byDefault(100),
    ModelRow::real("rdw", BSIM4v4_MOD_RDW, RW, "Drain resistance per width", &M::rdw, BSIM4v4_RDW_GIVEN).byDefault(100),
    ModelRow::real("rdwmin", BSIM4v4_MOD_RDWMIN, RW, "Drain resistance per width at high Vg", &M::rdwmin, BSIM4v4_RDWMIN_GIVEN).byDefault(0),
    ModelRow::real("rswmin", BSIM4v4_MOD_RSWMIN, RW, "Source resistance per width at high Vg", &M::rswmin, BSIM4v4_RSWMIN_GIVEN).byDefault(0),
    ModelRow::real("prwg", BSIM4v4_MOD_PRWG, RW, "Gate-bias effect on parasitic resistance ", &M::prwg, BSIM4v4_PRWG_GIVEN).byDefault(1),
    ModelRow::real("prwb", BSIM4v4_MOD_PRWB, RW, "Body-effect on parasitic resistance ", &M::prwb, BSIM4v4_PRWB_GIVEN).byDefault(0),
    ModelRow::real("prt", BSIM4v4_MOD_PRT, RW, "Temperature coefficient of parasitic resistance ", &M::prt, BSIM4v4_PRT_GIVEN).byDefault(0),
    ModelRow::real("eta0", BSIM4v4_MOD_ETA0, RW, "Subthreshold region DIBL coefficient", &M::eta0, BSIM4v4_ETA0_GIVEN).byDefault(0.08),
    ModelRow::real("etab", BSIM4v4_MOD_ETAB, RW, "Subthreshold region DIBL coefficient", &M::etab, BSIM4v4_ETAB_GIVEN).byDefault(-0.07),
    ModelRow::real("pclm", BSIM4v4_MOD_PCLM, RW, "Channel length modulation Coefficient", &M::pclm, BSIM4v4_PCLM_GIVEN).byDefault(1.3),
    ModelRow::real("pdiblc1", BSIM4v4_MOD_PDIBLC1, RW, "Drain-induced barrier lowering coefficient", &M::pdiblc1, BSIM4v4_PDIBLC1_GIVEN).byDefault(0.39),
    ModelRow::real("pdiblc2", BSIM4v4_MOD_PDIBLC2, RW, "Drain-induced barrier lowering coefficient", &M::pdiblc2, BSIM4v4_PDIBLC2_GIVEN).byDefault(0.0086),
    ModelRow::real("pdiblcb", BSIM4v4_MOD_PDIBLCB, RW, "Body-effect on drain-induced barrier lowering", &M::pdiblcb, BSIM4v4_PDIBLCB_GIVEN).byDefault(0),
    ModelRow::real("fprout", BSIM4v4_MOD_FPROUT, RW, "Rout degradation coefficient for pocket devices", &M::fprout, BSIM4v4_FPROUT_GIVEN).byDefault(0),
    ModelRow::real("pdits", BSIM4v4_MOD_PDITS, RW, "Coefficient for drain-induced Vth shifts", &M::pdits, BSIM4v4_PDITS_GIVEN).byDefault(0),
    ModelRow::real("pditsl", BSIM4v4_MOD_PDITSL, RW, "Length dependence of drain-induced Vth shifts", &M::pditsl, BSIM4v4_PDITSL_GIVEN).byDefault(0),
    ModelRow::real("pditsd", BSIM4v4_MOD_PDITSD, RW, "Vds dependence of drain-induced Vth shifts", &M::pditsd, BSIM4v4_PDITSD_GIVEN).byDefault(0),
    ModelRow::real("pscbe1", BSIM4v4_MOD_PSCBE1, RW, "Substrate current body-effect coefficient", &M::pscbe1, BSIM4v4_PSCBE1_GIVEN).byDefault(424000000.0),
    ModelRow::real("pscbe2", BSIM4v4_MOD_PSCBE2, RW, "Substrate current body-effect coefficient", &M::pscbe2, BSIM4v4_PSCBE2_GIVEN).byDefault(1e-05),
    ModelRow::real("pvag", BSIM4v4_MOD_PVAG, RW, "Gate dependence of output resistance parameter", &M::pvag, BSIM4v4_PVAG_GIVEN).byDefault(0),
    ModelRow::real("jss", BSIM4v4_MOD_JSS, RW, "Bottom source junction reverse saturation current density", &M::jss, BSIM4v4_JSS_GIVEN).byDefault(0.0001),
    ModelRow::real("jsws", BSIM4v4_MOD_JSWS, RW, "Isolation edge sidewall source junction reverse saturation current density", &M::jsws, BSIM4v4_JSWS_GIVEN).byDefault(0),
    ModelRow::real("jswgs", BSIM4v4_MOD_JSWGS, RW, "Gate edge source junction reverse saturation current density", &M::jswgs, BSIM4v4_JSWGS_GIVEN).byDefault(0),
    ModelRow::real("pbs", BSIM4v4_MOD_PBS, RW, "Source junction built-in potential", &M::pbs, BSIM4v4_PBS_GIVEN).byDefault(1),
    ModelRow::real("njs", BSIM4v4_MOD_NJS, RW, "Source junction emission coefficient", &M::njs, BSIM4v4_NJS_GIVEN).byDefault(1),
    ModelRow::real("xtis", BSIM4v4_MOD_XTIS, RW, "Source junction current temperature exponent", &M::xtis, BSIM4v4_XTIS_GIVEN).byDefault(3),
    ModelRow::real("mjs", BSIM4v4_MOD_MJS, RW, "Source bottom junction capacitance grading coefficient", &M::mjs, BSIM4v4_MJS_GIVEN).byDefault(0.5),
    ModelRow::real("pbsws", BSIM4v4_MOD_PBSWS, RW, "Source sidewall junction capacitance built in potential", &M::pbsws, BSIM4v4_PBSWS_GIVEN).byDefault(1),
    ModelRow::real("mjsws", BSIM4v4_MOD_MJSWS, RW, "Source sidewall junction capacitance grading coefficient", &M::mjsws, BSIM4v4_MJSWS_GIVEN).byDefault(0.33),
    ModelRow::real("pbswgs", BSIM4v4_MOD_PBSWGS, RW, "Source (gate side) sidewall junction capacitance built in potential", &M::pbswgs, BSIM4v4_PBSWGS_GIVEN),
    ModelRow::real("mjswgs", BSIM4v4_MOD_MJSWGS, RW, "Source (gate side) sidewall junction capacitance grading coefficient", &M::mjswgs, BSIM4v4_MJSWGS_GIVEN),
    ModelRow::real("cjs", BSIM4v4_MOD_CJS, RW, "Source bottom junction capacitance per unit area", &M::cjs, BSIM4v4_CJS_GIVEN).byDefault(0.0005),
    ModelRow::real("cjsws", BSIM4v4_MOD_CJSWS, RW, "Source sidewall junction capacitance per unit periphery", &M::cjsws, BSIM4v4_CJSWS_GIVEN).byDefault(5e-10),
    ModelRow::real("cjswgs", BSIM4v4_MOD_CJSWGS, RW, "Source (gate side) sidewall junction capacitance per unit width", &M::cjswgs, BSIM4v4_CJSWGS_GIVEN),
    ModelRow::real("jsd", BSIM4v4_MOD_JSD, RW, "Bottom drain junction reverse saturation current density", &M::jsd, BSIM4v4_JSD_GIVEN),
    ModelRow::real("jswd", BSIM4v4_MOD_JSWD, RW, "Isolation edge sidewall drain junction reverse saturation current density", &M::jswd, BSIM4v4_JSWD_GIVEN),
    ModelRow::real("jswgd", BSIM4v4_MOD_JSWGD, RW, "Gate edge drain junction reverse saturation current density", &M::jswgd, BSIM4v4_JSWGD_GIVEN),
    ModelRow::real("pbd", BSIM4v4_MOD_PBD, RW, "Drain junction built-in potential", &M::pbd, BSIM4v4_PBD_GIVEN),
    ModelRow::real("njd", BSIM4v4_MOD_NJD, RW, "Drain junction emission coefficient", &M::njd, BSIM4v4_NJD_GIVEN),
    ModelRow::real("xtid", BSIM4v4_MOD_XTID, RW, "Drainjunction current temperature exponent", &M::xtid, BSIM4v4_XTID_GIVEN),
    ModelRow::real("mjd", BSIM4v4_MOD_MJD, RW, "Drain bottom junction capacitance grading coefficient", &M::mjd, BSIM4v4_MJD_GIVEN),
    ModelRow::real("pbswd", BSIM4v4_MOD_PBSWD, RW, "Drain sidewall junction capacitance built in potential", &M::pbswd, BSIM4v4_PBSWD_GIVEN),
    ModelRow::real("mjswd", BSIM4v4_MOD_MJSWD, RW, "Drain sidewall junction capacitance grading coefficient", &M::mjswd, BSIM4v4_MJSWD_GIVEN),
    ModelRow::real("pbswgd", BSIM4v4_MOD_PBSWGD, RW, "Drain (gate side) sidewall junction capacitance built in potential", &M::pbswgd, BSIM4v4_PBSWGD_GIVEN),
    ModelRow::real("mjswgd", BSIM4v4_MOD_MJSWGD, RW, "Drain (gate side) sidewall junction capacitance grading coefficient", &M::mjswgd, BSIM4v4_MJSWGD_GIVEN),
    ModelRow::real("cjd", BSIM4v4_MOD_CJD, RW, "Drain bottom junction capacitance per unit area", &M::cjd, BSIM4v4_CJD_GIVEN),
    ModelRow::real("cjswd", BSIM4v4_MOD_CJSWD, RW, "Drain sidewall junction capacitance per unit periphery", &M::cjswd, BSIM4v4_CJSWD_GIVEN),
    ModelRow::real("cjswgd", BSIM4v4_MOD_CJSWGD, RW, "Drain (gate side) sidewall junction capacitance per unit width", &M::cjswgd, BSIM4v4_CJSWGD_GIVEN),
    ModelRow::real("vfbcv", BSIM4v4_MOD_VFBCV, RW, "Flat Band Voltage parameter for capmod=0 only", &M::vfbcv, BSIM4v4_VFBCV_GIVEN).byDefault(-1),
    ModelRow::real("vfb", BSIM4v4_MOD_VFB, RW, "Flat Band Voltage", &M::vfb, BSIM4v4_VFB_GIVEN),
    ModelRow::real("tpb", BSIM4v4_MOD_TPB, RW, "Temperature coefficient of pb", &M::tpb, BSIM4v4_TPB_GIVEN).byDefault(0),
    ModelRow::real("tcj", BSIM4v4_MOD_TCJ, RW, "Temperature coefficient of cj", &M::tcj, BSIM4v4_TCJ_GIVEN).byDefault(0),
    ModelRow::real("tpbsw", BSIM4v4_MOD_TPBSW, RW, "Temperature coefficient of pbsw", &M::tpbsw, BSIM4v4_TPBSW_GIVEN).byDefault(0),
    ModelRow::real("tcjsw", BSIM4v4_MOD_TCJSW, RW, "Temperature coefficient of cjsw", &M::tcjsw, BSIM4v4_TCJSW_GIVEN).byDefault(0),
    ModelRow::real("tpbswg", BSIM4v4_MOD_TPBSWG, RW, "Temperature coefficient of pbswg", &M::tpbswg, BSIM4v4_TPBSWG_GIVEN).byDefault(0),
    ModelRow::real("tcjswg", BSIM4v4_MOD_TCJSWG, RW, "Temperature coefficient of cjswg", &M::tcjswg, BSIM4v4_TCJSWG_GIVEN).byDefault(0),
    ModelRow::real("acde", BSIM4v4_MOD_ACDE, RW, "Exponential coefficient for finite charge thickness", &M::acde, BSIM4v4_ACDE_GIVEN).byDefault(1),
    ModelRow::real("moin", BSIM4v4_MOD_MOIN, RW, "Coefficient for gate-bias dependent surface potential", &M::moin, BSIM4v4_MOIN_GIVEN).byDefault(15),
    ModelRow::real("noff", BSIM4v4_MOD_NOFF, RW, "C-V turn-on/off parameter", &M::noff, BSIM4v4_NOFF_GIVEN).byDefault(1),
    ModelRow::real("voffcv", BSIM4v4_MOD_VOFFCV, RW, "C-V lateral-shift parameter", &M::voffcv, BSIM4v4_VOFFCV_GIVEN).byDefault(0),
    ModelRow::real("dmcg", BSIM4v4_MOD_DMCG, RW, "Distance of Mid-Contact to Gate edge", &M::dmcg, BSIM4v4_DMCG_GIVEN).byDefault(0),
    ModelRow::real("dmci", BSIM4v4_MOD_DMCI, RW, "Distance of Mid-Contact to Isolation", &M::dmci, BSIM4v4_DMCI_GIVEN),
    ModelRow::real("dmdg", BSIM4v4_MOD_DMDG, RW, "Distance of Mid-Diffusion to Gate edge", &M::dmdg, BSIM4v4_DMDG_GIVEN).byDefault(0),
    ModelRow::real("dmcgt", BSIM4v4_MOD_DMCGT, RW, "Distance of Mid-Contact to Gate edge in Test structures", &M::dmcgt, BSIM4v4_DMCGT_GIVEN).byDefault(0),
    ModelRow::real("xgw", BSIM4v4_MOD_XGW, RW, "Distance from gate contact center to device edge", &M::xgw, BSIM4v4_XGW_GIVEN).byDefault(0),
    ModelRow::real("xgl", BSIM4v4_MOD_XGL, RW, "Variation in Ldrawn", &M::xgl, BSIM4v4_XGL_GIVEN).byDefault(0),
    ModelRow::real("rshg", BSIM4v4_MOD_RSHG, RW, "Gate sheet resistance", &M::rshg, BSIM4v4_RSHG_GIVEN).byDefault(0.1),
    ModelRow::real("ngcon", BSIM4v4_MOD_NGCON, RW, "Number of gate contacts", &M::ngcon, BSIM4v4_NGCON_GIVEN).byDefault(1),
    ModelRow::real("xrcrg1", BSIM4v4_MOD_XRCRG1, RW, "First fitting parameter the bias-dependent Rg", &M::xrcrg1, BSIM4v4_XRCRG1_GIVEN).byDefault(12),
    ModelRow::real("xrcrg2", BSIM4v4_MOD_XRCRG2, RW, "Second fitting parameter the bias-dependent Rg", &M::xrcrg2, BSIM4v4_XRCRG2_GIVEN).byDefault(1),
    ModelRow::real("lambda", BSIM4v4_MOD_LAMBDA, RW, "Velocity overshoot parameter", &M::lambda, BSIM4v4_LAMBDA_GIVEN),
    ModelRow::real("vtl", BSIM4v4_MOD_VTL, RW, "thermal velocity", &M::vtl, BSIM4v4_VTL_GIVEN),
    ModelRow::real("lc", BSIM4v4_MOD_LC, RW, "back scattering parameter", &M::lc, BSIM4v4_LC_GIVEN),
    ModelRow::real("xn", BSIM4v4_MOD_XN, RW, "back scattering parameter", &M::xn, BSIM4v4_XN_GIVEN),
    ModelRow::real("vfbsdoff", BSIM4v4_MOD_VFBSDOFF, RW, "S/D flatband voltage offset", &M::vfbsdoff, BSIM4v4_VFBSDOFF_GIVEN),
    ModelRow::real("lintnoi", BSIM4v4_MOD_LINTNOI, RW, "lint offset for noise calculation", &M::lintnoi, BSIM4v4_LINTNOI_GIVEN),
    ModelRow::real("lint", BSIM4v4_MOD_LINT, RW, "Length reduction parameter", &M::lint, BSIM4v4_LINT_GIVEN).byDefault(0),
    ModelRow::real("ll", BSIM4v4_MOD_LL, RW, "Length reduction parameter", &M::ll, BSIM4v4_LL_GIVEN).byDefault(0),
    ModelRow::real("llc", BSIM4v4_MOD_LLC, RW, "Length reduction parameter for CV", &M::llc, BSIM4v4_LLC_GIVEN),
    ModelRow::real("lln", BSIM4v4_MOD_LLN, RW, "Length reduction parameter", &M::lln, BSIM4v4_LLN_GIVEN).byDefault(1),
    ModelRow::real("lw", BSIM4v4_MOD_LW, RW, "Length reduction parameter", &M::lw, BSIM4v4_LW_GIVEN).byDefault(0),
    ModelRow::real("lwc", BSIM4v4_MOD_LWC, RW, "Length reduction parameter for CV", &M::lwc, BSIM4v4_LWC_GIVEN),
    ModelRow::real("lwn", BSIM4v4_MOD_LWN, RW, "Length reduction parameter", &M::lwn, BSIM4v4_LWN_GIVEN).byDefault(1),
    ModelRow::real("lwl", BSIM4v4_MOD_LWL, RW, "Length reduction parameter", &M::lwl, BSIM4v4_LWL_GIVEN).byDefault(0),
    ModelRow::real("lwlc", BSIM4v4_MOD_LWLC, RW, "Length reduction parameter for CV", &M::lwlc, BSIM4v4_LWLC_GIVEN),
    ModelRow::real("lmin", BSIM4v4_MOD_LMIN, RW, "Minimum length for the model", &M::lmin, BSIM4v4_LMIN_GIVEN).byDefault(0),
    ModelRow::real("lmax", BSIM4v4_MOD_LMAX, RW, "Maximum length for the model", &M::lmax, BSIM4v4_LMAX_GIVEN).byDefault(1),
    ModelRow::real("wr", BSIM4v4_MOD_WR, RW, "Width dependence of rds", &M::wr, BSIM4v4_WR_GIVEN).byDefault(1),
    ModelRow::real("wint", BSIM4v4_MOD_WINT, RW, "Width reduction parameter", &M::wint, BSIM4v4_WINT_GIVEN).byDefault(0),
    ModelRow::real("dwg", BSIM4v4_MOD_DWG, RW, "Width reduction parameter", &M::dwg, BSIM4v4_DWG_GIVEN).byDefault(0),
    ModelRow::real("dwb", BSIM4v4_MOD_DWB, RW, "Width reduction parameter", &M::dwb, BSIM4v4_DWB_GIVEN).byDefault(0),
    ModelRow::real("wl", BSIM4v4_MOD_WL, RW, "Width reduction parameter", &M::wl, BSIM4v4_WL_GIVEN).byDefault(0),
    ModelRow::real("wlc", BSIM4v4_MOD_WLC, RW, "Width reduction parameter for CV", &M::wlc, BSIM4v4_WLC_GIVEN),
    ModelRow::real("wln", BSIM4v4_MOD_WLN, RW, "Width reduction parameter", &M::wln, BSIM4v4_WLN_GIVEN).byDefault(1),
    ModelRow::real("ww", BSIM4v4_MOD_WW, RW, "Width reduction parameter", &M::ww, BSIM4v4_WW_GIVEN).byDefault(0),
    ModelRow::real("wwc", BSIM4v4_MOD_WWC, RW, "Width reduction parameter for CV", &M::wwc, BSIM4v4_WWC_GIVEN),
    ModelRow::real("wwn", BSIM4v4_MOD_WWN, RW, "Width reduction parameter", &M::wwn, BSIM4v4_WWN_GIVEN).byDefault(1),
    ModelRow::real("wwl", BSIM4v4_MOD_WWL, RW, "Width reduction parameter", &M::wwl, BSIM4v4_WWL_GIVEN).byDefault(0),
    ModelRow::real("wwlc", BSIM4v4_MOD_WWLC, RW, "Width reduction parameter for CV", &M::wwlc, BSIM4v4_WWLC_GIVEN),
    ModelRow::real("wmin", BSIM4v4_MOD_WMIN, RW, "Minimum width for the model", &M::wmin, BSIM4v4_WMIN_GIVEN).byDefault(0),
    ModelRow::real("wmax", BSIM4v4_MOD_WMAX, RW, "Maximum width for the model", &M::wmax, BSIM4v4_WMAX_GIVEN).byDefault(1),
    ModelRow::real("b0", BSIM4v4_MOD_B0, RW, "Abulk narrow width parameter", &M::b0, BSIM4v4_B0_GIVEN).byDefault(0),
    ModelRow::real("b1", BSIM4v4_MOD_B1, RW, "Abulk narrow width parameter", &M::b1, BSIM4v4_B1_GIVEN).byDefault(0),
    ModelRow::real("cgsl", BSIM4v4_MOD_CGSL, RW, "New C-V model parameter", &M::cgsl, BSIM4v4_CGSL_GIVEN).byDefault(0),
    ModelRow::real("cgdl", BSIM4v4_MOD_CGDL, RW, "New C-V model parameter", &M::cgdl, BSIM4v4_CGDL_GIVEN).byDefault(0),
    ModelRow::real("ckappas", BSIM4v4_MOD_CKAPPAS, RW, "S/G overlap C-V parameter ", &M::ckappas, BSIM4v4_CKAPPAS_GIVEN).byDefault(0.6),
    ModelRow::real("ckappad", BSIM4v4_MOD_CKAPPAD, RW, "D/G overlap C-V parameter", &M::ckappad, BSIM4v4_CKAPPAD_GIVEN),
    ModelRow::real("cf", BSIM4v4_MOD_CF, RW, "Fringe capacitance parameter", &M::cf, BSIM4v4_CF_GIVEN),
    ModelRow::real("clc", BSIM4v4_MOD_CLC, RW, "Vdsat parameter for C-V model", &M::clc, BSIM4v4_CLC_GIVEN).byDefault(1e-07),
    ModelRow::real("cle", BSIM4v4_MOD_CLE, RW, "Vdsat parameter for C-V model", &M::cle, BSIM4v4_CLE_GIVEN).byDefault(0.6),
    ModelRow::real("dwc", BSIM4v4_MOD_DWC, RW, "Delta W for C-V model", &M::dwc, BSIM4v4_DWC_GIVEN),
    ModelRow::real("dlc", BSIM4v4_MOD_DLC, RW, "Delta L for C-V model", &M::dlc, BSIM4v4_DLC_GIVEN),
    ModelRow::real("xw", BSIM4v4_MOD_XW, RW, "W offset for channel width due to mask/etch effect", &M::xw, BSIM4v4_XW_GIVEN).byDefault(0),
    ModelRow::real("xl", BSIM4v4_MOD_XL, RW, "L offset for channel length due to mask/etch effect", &M::xl, BSIM4v4_XL_GIVEN).byDefault(0),
    ModelRow::real("dlcig", BSIM4v4_MOD_DLCIG, RW, "Delta L for Ig model", &M::dlcig, BSIM4v4_DLCIG_GIVEN),
    ModelRow::real("dwj", BSIM4v4_MOD_DWJ, RW, "Delta W for S/D junctions", &M::dwj, BSIM4v4_DWJ_GIVEN),
    ModelRow::real("alpha0", BSIM4v4_MOD_ALPHA0, RW, "substrate current model parameter", &M::alpha0, BSIM4v4_ALPHA0_GIVEN).byDefault(0),
    ModelRow::real("alpha1", BSIM4v4_MOD_ALPHA1, RW, "substrate current model parameter", &M::alpha1, BSIM4v4_ALPHA1_GIVEN).byDefault(0),
    ModelRow::real("beta0", BSIM4v4_MOD_BETA0, RW, "substrate current model parameter", &M::beta0, BSIM4v4_BETA0_GIVEN).byDefault(30),
    ModelRow::real("agidl", BSIM4v4_MOD_AGIDL, RW, "Pre-exponential constant for GIDL", &M::agidl, BSIM4v4_AGIDL_GIVEN).byDefault(0),
    ModelRow::real("bgidl", BSIM4v4_MOD_BGIDL, RW, "Exponential constant for GIDL", &M::bgidl, BSIM4v4_BGIDL_GIVEN).byDefault(2300000000.0),
    ModelRow::real("cgidl", BSIM4v4_MOD_CGIDL, RW, "Parameter for body-bias dependence of GIDL", &M::cgidl, BSIM4v4_CGIDL_GIVEN).byDefault(0.5),
    ModelRow::real("egidl", BSIM4v4_MOD_EGIDL, RW, "Fitting parameter for Bandbending", &M::egidl, BSIM4v4_EGIDL_GIVEN).byDefault(0.8),
    ModelRow::real("aigc", BSIM4v4_MOD_AIGC, RW, "Parameter for Igc", &M::aigc, BSIM4v4_AIGC_GIVEN),
    ModelRow::real("bigc", BSIM4v4_MOD_BIGC, RW, "Parameter for Igc", &M::bigc, BSIM4v4_BIGC_GIVEN),
    ModelRow::real("cigc", BSIM4v4_MOD_CIGC, RW, "Parameter for Igc", &M::cigc, BSIM4v4_CIGC_GIVEN),
    ModelRow::real("aigsd", BSIM4v4_MOD_AIGSD, RW, "Parameter for Igs,d", &M::aigsd, BSIM4v4_AIGSD_GIVEN),
    ModelRow::real("bigsd", BSIM4v4_MOD_BIGSD, RW, "Parameter for Igs,d", &M::bigsd, BSIM4v4_BIGSD_GIVEN),
    ModelRow::real("cigsd", BSIM4v4_MOD_CIGSD, RW, "Parameter for Igs,d", &M::cigsd, BSIM4v4_CIGSD_GIVEN),
    ModelRow::real("aigbacc", BSIM4v4_MOD_AIGBACC, RW, "Parameter for Igb", &M::aigbacc, BSIM4v4_AIGBACC_GIVEN).byDefault(0.43),
    ModelRow::real("bigbacc", BSIM4v4_MOD_BIGBACC, RW, "Parameter for Igb", &M::bigbacc, BSIM4v4_BIGBACC_GIVEN).byDefault(0.054),
    ModelRow::real("cigbacc", BSIM4v4_MOD_CIGBACC, RW, "Parameter for Igb", &M::cigbacc, BSIM4v4_CIGBACC_GIVEN).byDefault(0.075),
    ModelRow::real("aigbinv", BSIM4v4_MOD_AIGBINV, RW, "Parameter for Igb", &M::aigbinv, BSIM4v4_AIGBINV_GIVEN).byDefault(0.35),
    ModelRow::real("bigbinv", BSIM4v4_MOD_BIGBINV, RW, "Parameter for Igb", &M::bigbinv, BSIM4v4_BIGBINV_GIVEN).byDefault(0.03),
    ModelRow::real("cigbinv", BSIM4v4_MOD_CIGBINV, RW, "Parameter for Igb", &M::cigbinv, BSIM4v4_CIGBINV_GIVEN).byDefault(0.006),
    ModelRow::real("nigc", BSIM4v4_MOD_NIGC, RW, "Parameter for Igc slope", &M::nigc, BSIM4v4_NIGC_GIVEN).byDefault(1),
    ModelRow::real("nigbinv", BSIM4v4_MOD_NIGBINV, RW, "Parameter for Igbinv slope", &M::nigbinv, BSIM4v4_NIGBINV_GIVEN).byDefault(3),
    ModelRow::real("nigbacc", BSIM4v4_MOD_NIGBACC, RW, "Parameter for Igbacc slope", &M::nigbacc, BSIM4v4_NIGBACC_GIVEN).byDefault(1),
    ModelRow::real("ntox", BSIM4v4_MOD_NTOX, RW, "Exponent for Tox ratio", &M::ntox, BSIM4v4_NTOX_GIVEN).byDefault(1),
    ModelRow::real("eigbinv", BSIM4v4_MOD_EIGBINV, RW, "Parameter for the Si bandgap for Igbinv", &M::eigbinv, BSIM4v4_EIGBINV_GIVEN).byDefault(1.1),
    ModelRow::real("pigcd", BSIM4v4_MOD_PIGCD, RW, "Parameter for Igc partition", &M::pigcd, BSIM4v4_PIGCD_GIVEN).byDefault(1),
    ModelRow::real("poxedge", BSIM4v4_MOD_POXEDGE, RW, "Factor for the gate edge Tox", &M::poxedge, BSIM4v4_POXEDGE_GIVEN).byDefault(1),
    ModelRow::real("ijthdfwd", BSIM4v4_MOD_IJTHDFWD, RW, "Forward drain diode forward limiting current", &M::ijthdfwd, BSIM4v4_IJTHDFWD_GIVEN),
    ModelRow::real("ijthsfwd", BSIM4v4_MOD_IJTHSFWD, RW, "Forward source diode forward limiting current", &M::ijthsfwd, BSIM4v4_IJTHSFWD_GIVEN).byDefault(0.1),
    ModelRow::real("ijthdrev", BSIM4v4_MOD_IJTHDREV, RW, "Reverse drain diode forward limiting current", &M::ijthdrev, BSIM4v4_IJTHDREV_GIVEN),
    ModelRow::real("ijthsrev", BSIM4v4_MOD_IJTHSREV, RW, "Reverse source diode forward limiting current", &M::ijthsrev, BSIM4v4_IJTHSREV_GIVEN).byDefault(0.1),
    ModelRow::real("xjbvd", BSIM4v4_MOD_XJBVD, RW, "Fitting parameter for drain diode breakdown current", &M::xjbvd, BSIM4v4_XJBVD_GIVEN),
    ModelRow::real("xjbvs", BSIM4v4_MOD_XJBVS, RW, "Fitting parameter for source diode breakdown current", &M::xjbvs, BSIM4v4_XJBVS_GIVEN).byDefault(1),
    ModelRow::real("bvd", BSIM4v4_MOD_BVD, RW, "Drain diode breakdown voltage", &M::bvd, BSIM4v4_BVD_GIVEN),
    ModelRow::real("bvs", BSIM4v4_MOD_BVS, RW, "Source diode breakdown voltage", &M::bvs, BSIM4v4_BVS_GIVEN).byDefault(10),
    ModelRow::real("jtss", BSIM4v4_MOD_JTSS, RW, "Source bottom trap-assisted saturation current density", &M::jtss, BSIM4v4_JTSS_GIVEN),
    ModelRow::real("jtsd", BSIM4v4_MOD_JTSD, RW, "Drain bottom trap-assisted saturation current density", &M::jtsd, BSIM4v4_JTSD_GIVEN),
    ModelRow::real("jtssws", BSIM4v4_MOD_JTSSWS, RW, "Source STI sidewall trap-assisted saturation current density", &M::jtssws, BSIM4v4_JTSSWS_GIVEN),
    ModelRow::real("jtsswd", BSIM4v4_MOD_JTSSWD, RW, "Drain STI sidewall trap-assisted saturation current density", &M::jtsswd, BSIM4v4_JTSSWD_GIVEN),
    ModelRow::real("jtsswgs", BSIM4v4_MOD_JTSSWGS, RW, "Source gate-edge sidewall trap-assisted saturation current density", &M::jtsswgs, BSIM4v4_JTSSWGS_GIVEN),
    ModelRow::real("jtsswgd", BSIM4v4_MOD_JTSSWGD, RW, "Drain gate-edge sidewall trap-assisted saturation current density", &M::jtsswgd, BSIM4v4_JTSSWGD_GIVEN),
    ModelRow::real("njts", BSIM4v4_MOD_NJTS, RW, "Non-ideality factor for bottom junction", &M::njts, BSIM4v4_NJTS_GIVEN),
    ModelRow::real("njtssw", BSIM4v4_MOD_NJTSSW, RW, "Non-ideality factor for STI sidewall junction", &M::njtssw, BSIM4v4_NJTSSW_GIVEN),
    ModelRow::real("njtsswg", BSIM4v4_MOD_NJTSSWG, RW, "Non-ideality factor for gate-edge sidewall junction", &M::njtsswg, BSIM4v4_NJTSSWG_GIVEN),
    ModelRow::real("xtss", BSIM4v4_MOD_XTSS, RW, "Power dependence of JTSS on temperature", &M::xtss, BSIM4v4_XTSS_GIVEN),
    ModelRow::real("xtsd", BSIM4v4_MOD_XTSD, RW, "Power dependence of JTSD on temperature", &M::xtsd, BSIM4v4_XTSD_GIVEN),
    ModelRow::real("xtssws", BSIM4v4_MOD_XTSSWS, RW, "Power dependence of JTSSWS on temperature", &M::xtssws, BSIM4v4_XTSSWS_GIVEN),
    ModelRow::real("xtsswd", BSIM4v4_MOD_XTSSWD, RW, "Power dependence of JTSSWD on temperature", &M::xtsswd, BSIM4v4_XTSSWD_GIVEN),
    ModelRow::real("xtsswgs", BSIM4v4_MOD_XTSSWGS, RW, "Power dependence of JTSSWGS on temperature", &M::xtsswgs, BSIM4v4_XTSSWGS_GIVEN),
    ModelRow::real("xtsswgd", BSIM4v4_MOD_XTSSWGD, RW, "Power dependence of JTSSWGD on temperature", &M::xtsswgd, BSIM4v4_XTSSWGD_GIVEN),
    ModelRow::real("tnjts", BSIM4v4_MOD_TNJTS, RW, "Temperature coefficient for NJTS", &M::tnjts, BSIM4v4_TNJTS_GIVEN),
    ModelRow::real("tnjtssw", BSIM4v4_MOD_TNJTSSW, RW, "Temperature coefficient for NJTSSW", &M::tnjtssw, BSIM4v4_TNJTSSW_GIVEN),
    ModelRow::real("tnjtsswg", BSIM4v4_MOD_TNJTSSWG, RW, "Temperature coefficient for NJTSSWG", &M::tnjtsswg, BSIM4v4_TNJTSSWG_GIVEN),
    ModelRow::real("vtss", BSIM4v4_MOD_VTSS, RW, "Source bottom trap-assisted voltage dependent parameter", &M::vtss, BSIM4v4_VTSS_GIVEN),
    ModelRow::real("vtsd", BSIM4v4_MOD_VTSD, RW, "Drain bottom trap-assisted voltage dependent parameter", &M::vtsd, BSIM4v4_VTSD_GIVEN),
    ModelRow::real("vtssws", BSIM4v4_MOD_VTSSWS, RW, "Source STI sidewall trap-assisted voltage dependent parameter", &M::vtssws, BSIM4v4_VTSSWS_GIVEN),
    ModelRow::real("vtsswd", BSIM4v4_MOD_VTSSWD, RW, "Drain STI sidewall trap-assisted voltage dependent parameter", &M::vtsswd, BSIM4v4_VTSSWD_GIVEN),
    ModelRow::real("vtsswgs", BSIM4v4_MOD_VTSSWGS, RW, "Source gate-edge sidewall trap-assisted voltage dependent parameter", &M::vtsswgs, BSIM4v4_VTSSWGS_GIVEN),
    ModelRow::real("vtsswgd", BSIM4v4_MOD_VTSSWGD, RW, "Drain gate-edge sidewall trap-assisted voltage dependent parameter", &M::vtsswgd, BSIM4v4_VTSSWGD_GIVEN),
    ModelRow::real("gbmin", BSIM4v4_MOD_GBMIN, RW, "Minimum body conductance", &M::gbmin, BSIM4v4_GBMIN_GIVEN).byDefault(1e-12),
    ModelRow::real("rbdb", BSIM4v4_MOD_RBDB, RW, "Resistance between bNode and dbNode", &M::rbdb, BSIM4v4_RBDB_GIVEN).byDefault(50),
    ModelRow::real("rbpb", BSIM4v4_MOD_RBPB, RW, "Resistance between bNodePrime and bNode", &M::rbpb, BSIM4v4_RBPB_GIVEN).byDefault(50),
    ModelRow::real("rbsb", BSIM4v4_MOD_RBSB, RW, "Resistance between bNode and sbNode", &M::rbsb, BSIM4v4_RBSB_GIVEN).byDefault(50),
    ModelRow::real("rbps", BSIM4v4_MOD_RBPS, RW, "Resistance between bNodePrime and sbNode", &M::rbps, BSIM4v4_RBPS_GIVEN).byDefault(50),
    ModelRow::real("rbpd", BSIM4v4_MOD_RBPD, RW, "Resistance between bNodePrime and bNode", &M::rbpd, BSIM4v4_RBPD_GIVEN).byDefault(50),
};
static_assert(std::size(BSIM4v4baseRows) == 270);

// Layout stress, well proximity, noise and the channel type.
constexpr ModelRow BSIM4v4finalRows[] = {
    ModelRow::real("saref", BSIM4v4_MOD_SAREF, RW, "Reference distance between OD edge to poly of one side", &M::saref, BSIM4v4_SAREF_GIVEN),
    ModelRow::real("sbref", BSIM4v4_MOD_SBREF, RW, "Reference distance between OD edge to poly of the other side", &M::sbref, BSIM4v4_SBREF_GIVEN),
    ModelRow::real("wlod", BSIM4v4_MOD_WLOD, RW, "Width parameter for stress effect", &M::wlod, BSIM4v4_WLOD_GIVEN),
    ModelRow::real("ku0", BSIM4v4_MOD_KU0, RW, "Mobility degradation/enhancement coefficient for LOD", &M::ku0, BSIM4v4_KU0_GIVEN),
    ModelRow::real("kvsat", BSIM4v4_MOD_KVSAT, RW, "Saturation velocity degradation/enhancement parameter for LOD", &M::kvsat, BSIM4v4_KVSAT_GIVEN),
    ModelRow::real("kvth0", BSIM4v4_MOD_KVTH0, RW, "Threshold degradation/enhancement parameter for LOD", &M::kvth0, BSIM4v4_KVTH0_GIVEN),
    ModelRow::real("tku0", BSIM4v4_MOD_TKU0, RW, "Temperature coefficient of KU0", &M::tku0, BSIM4v4_TKU0_GIVEN),
    ModelRow::real("llodku0", BSIM4v4_MOD_LLODKU0, RW, "Length parameter for u0 LOD effect", &M::llodku0, BSIM4v4_LLODKU0_GIVEN),
    ModelRow::real("wlodku0", BSIM4v4_MOD_WLODKU0, RW, "Width parameter for u0 LOD effect", &M::wlodku0, BSIM4v4_WLODKU0_GIVEN),
    ModelRow::real("llodvth", BSIM4v4_MOD_LLODVTH, RW, "Length parameter for vth LOD effect", &M::llodvth, BSIM4v4_LLODVTH_GIVEN),
    ModelRow::real("wlodvth", BSIM4v4_MOD_WLODVTH, RW, "Width parameter for vth LOD effect", &M::wlodvth, BSIM4v4_WLODVTH_GIVEN),
    ModelRow::real("lku0", BSIM4v4_MOD_LKU0, RW, "Length dependence of ku0", &M::lku0, BSIM4v4_LKU0_GIVEN),
    ModelRow::real("wku0", BSIM4v4_MOD_WKU0, RW, "Width dependence of ku0", &M::wku0, BSIM4v4_WKU0_GIVEN),
    ModelRow::real("pku0", BSIM4v4_MOD_PKU0, RW, "Cross-term dependence of ku0", &M::pku0, BSIM4v4_PKU0_GIVEN),
    ModelRow::real("lkvth0", BSIM4v4_MOD_LKVTH0, RW, "Length dependence of kvth0", &M::lkvth0, BSIM4v4_LKVTH0_GIVEN),
    ModelRow::real("wkvth0", BSIM4v4_MOD_WKVTH0, RW, "Width dependence of kvth0", &M::wkvth0, BSIM4v4_WKVTH0_GIVEN),
    ModelRow::real("pkvth0", BSIM4v4_MOD_PKVTH0, RW, "Cross-term dependence of kvth0", &M::pkvth0, BSIM4v4_PKVTH0_GIVEN),
    ModelRow::real("stk2", BSIM4v4_MOD_STK2, RW, "K2 shift factor related to stress effect on vth", &M::stk2, BSIM4v4_STK2_GIVEN),
    ModelRow::real("lodk2", BSIM4v4_MOD_LODK2, RW, "K2 shift modification factor for stress effect", &M::lodk2, BSIM4v4_LODK2_GIVEN),
    ModelRow::real("steta0", BSIM4v4_MOD_STETA0, RW, "eta0 shift factor related to stress effect on vth", &M::steta0, BSIM4v4_STETA0_GIVEN),
    ModelRow::real("lodeta0", BSIM4v4_MOD_LODETA0, RW, "eta0 shift modification factor for stress effect", &M::lodeta0, BSIM4v4_LODETA0_GIVEN),
    ModelRow::real("noia", BSIM4v4_MOD_NOIA, RW, "Flicker noise parameter", &M::noia, BSIM4v4_NOIA_GIVEN),
    ModelRow::real("noib", BSIM4v4_MOD_NOIB, RW, "Flicker noise parameter", &M::noib, BSIM4v4_NOIB_GIVEN),
    ModelRow::real("noic", BSIM4v4_MOD_NOIC, RW, "Flicker noise parameter", &M::noic, BSIM4v4_NOIC_GIVEN).byDefault(8750000000.0),
    ModelRow::real("tnoia", BSIM4v4_MOD_TNOIA, RW, "Thermal noise parameter", &M::tnoia, BSIM4v4_TNOIA_GIVEN).byDefault(1.5),
    ModelRow::real("tnoib", BSIM4v4_MOD_TNOIB, RW, "Thermal noise parameter", &M::tnoib, BSIM4v4_TNOIB_GIVEN).byDefault(3.5),
    ModelRow::real("rnoia", BSIM4v4_MOD_RNOIA, RW, "Thermal noise coefficient", &M::rnoia, BSIM4v4_RNOIA_GIVEN),
    ModelRow::real("rnoib", BSIM4v4_MOD_RNOIB, RW, "Thermal noise coefficient", &M::rnoib, BSIM4v4_RNOIB_GIVEN),
    ModelRow::real("ntnoi", BSIM4v4_MOD_NTNOI, RW, "Thermal noise parameter", &M::ntnoi, BSIM4v4_NTNOI_GIVEN).byDefault(1),
    ModelRow::real("em", BSIM4v4_MOD_EM, RW, "Flicker noise parameter", &M::em, BSIM4v4_EM_GIVEN).byDefault(41000000.0),
    ModelRow::real("ef", BSIM4v4_MOD_EF, RW, "Flicker noise frequency exponent", &M::ef, BSIM4v4_EF_GIVEN).byDefault(1),
    ModelRow::real("af", BSIM4v4_MOD_AF, RW, "Flicker noise exponent", &M::af, BSIM4v4_AF_GIVEN).byDefault(1),
    ModelRow::real("kf", BSIM4v4_MOD_KF, RW, "Flicker noise coefficient", &M::kf, BSIM4v4_KF_GIVEN).byDefault(0),
    ModelRow::kind("nmos", BSIM4v4_MOD_NMOS, PARM_IN | PARM_FLAG, "Flag to indicate NMOS", BSIM4v4_POLARITY_GIVEN),
    ModelRow::kind("pmos", BSIM4v4_MOD_PMOS, PARM_IN | PARM_FLAG, "Flag to indicate PMOS", BSIM4v4_POLARITY_GIVEN),
};
static_assert(std::size(BSIM4v4finalRows) == 35);

// The 4.6 binned keywords, in their order: the reference of the binned
// ids. vtho is vth0's synonym, and the descriptions of both say "vto".
constexpr DevBinnedKeyword BSIM4v4referenceKeywords[] = {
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
    { "ndep" },
    { "nsd" },
    { "phin" },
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
    { "dvtp0" },
    { "dvtp1" },
    { "lpe0" },
    { "lpeb" },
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
    { "ud" },
    { "ud1" },
    { "up" },
    { "lp" },
    { "u0" },
    { "ute" },
    { "ucste" },
    { "voff" },
    { "minv" },
    { "minvcv" },
    { "delta" },
    { "rdsw" },
    { "rsw" },
    { "rdw" },
    { "prwg" },
    { "prwb" },
    { "prt" },
    { "eta0" },
    { "etab" },
    { "pclm" },
    { "pdiblc1" },
    { "pdiblc2" },
    { "pdiblcb" },
    { "fprout" },
    { "pdits" },
    { "pditsd" },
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
    { "ckappas" },
    { "ckappad" },
    { "cf" },
    { "clc" },
    { "cle" },
    { "alpha0" },
    { "alpha1" },
    { "beta0" },
    { "agidl" },
    { "bgidl" },
    { "cgidl" },
    { "egidl" },
    { "agisl" },
    { "bgisl" },
    { "cgisl" },
    { "egisl" },
    { "aigc" },
    { "bigc" },
    { "cigc" },
    { "aigsd" },
    { "bigsd" },
    { "cigsd" },
    { "aigs" },
    { "bigs" },
    { "cigs" },
    { "aigd" },
    { "bigd" },
    { "cigd" },
    { "aigbacc" },
    { "bigbacc" },
    { "cigbacc" },
    { "aigbinv" },
    { "bigbinv" },
    { "cigbinv" },
    { "nigc" },
    { "nigbinv" },
    { "nigbacc" },
    { "ntox" },
    { "eigbinv" },
    { "pigcd" },
    { "poxedge" },
    { "vfbcv" },
    { "vfb" },
    { "acde" },
    { "moin" },
    { "noff" },
    { "voffcv" },
    { "xrcrg1" },
    { "xrcrg2" },
    { "lambda" },
    { "vtl" },
    { "xn" },
    { "eu" },
    { "ucs" },
    { "vfbsdoff" },
    { "tvfbsdoff" },
    { "tvoff" },
};
static_assert(std::size(BSIM4v4referenceKeywords) == 144);

// The values the 4.4 releases do not bin.
constexpr const char* BSIM4v4unbinned[] = {
    "ucste", "minvcv", "agisl", "bgisl", "cgisl", "egisl", "aigs", "bigs", "cigs", "aigd", "bigd", "cigd", "ucs",
    "ud", "ud1", "up", "lp", "tvfbsdoff", "tvoff",
};

struct BSIM4v4binnedList {
    DevBinnedKeyword keywords[BSIM4v4_BINNED_KEYWORDS];
    std::size_t count;
};

// The reference list without those values, in its order.
constexpr BSIM4v4binnedList BSIM4v4binnedListOf()
{
    BSIM4v4binnedList list {};
    for (const DevBinnedKeyword& k : BSIM4v4referenceKeywords) {
        bool dropped = false;
        for (const char* name : BSIM4v4unbinned)
            dropped = dropped || dev_param_detail::DEVsameText(k.keyword, name);
        if (!dropped && list.count < BSIM4v4_BINNED_KEYWORDS)
            list.keywords[list.count] = k;
        list.count += dropped ? 0 : 1;
    }
    return list;
}

constexpr BSIM4v4binnedList BSIM4v4binned = BSIM4v4binnedListOf();
constexpr const DevBinnedKeyword (&BSIM4v4binnedKeywords)[BSIM4v4_BINNED_KEYWORDS] = BSIM4v4binned.keywords;
static_assert(BSIM4v4binned.count == BSIM4v4_BINNED_KEYWORDS);
static_assert(DEVbinnedDistinct(BSIM4v4binnedKeywords) == BSIM4v4_BINNED_COUNT);

// The values whose id offset is not their place in the list: the doping
// ids stand where the card tools expect them (lndep 313, lngate 315,
// lnsd 414), bigbacc takes the place nsd leaves.
constexpr B4binnedIdException BSIM4v4binnedIdExceptions[] = {
    { "ngate", 16 },
    { "phin", 17 },
    { "nsd", 115 },
    { "bigbacc", 15 },
};

constexpr DevBinnedTexts<BSIM4v4_BINNED_KEYWORDS> BSIM4v4binnedTexts = DEVbinnedTexts(BSIM4v4binnedKeywords);

constexpr int BSIM4v4binnedFirstIds[DEV_BIN_GROUPS] = { BSIM4v4_LENGTH_ID_FIRST, BSIM4v4_WIDTH_ID_FIRST, BSIM4v4_CROSS_ID_FIRST };

constexpr DevBinnedLayout BSIM4v4binnedLayout {
    { BSIM4v4_LENGTH_ID_FIRST, BSIM4v4_WIDTH_ID_FIRST, BSIM4v4_CROSS_ID_FIRST },
    { offsetof(BSIM4v4model, lengthCoef), offsetof(BSIM4v4model, widthCoef), offsetof(BSIM4v4model, crossCoef) },
    BSIM4v4_BINNED_GIVEN_FIRST,
    RW,
};

constexpr auto BSIM4v4binnedRows = B4binnedRenumber<BSIM4v4model>(
    DEVbinnedRows<BSIM4v4model>(BSIM4v4binnedKeywords, BSIM4v4binnedTexts, BSIM4v4binnedLayout),
    BSIM4v4binnedKeywords, BSIM4v4referenceKeywords, BSIM4v4binnedIdExceptions, BSIM4v4binnedFirstIds);

constexpr auto BSIM4v4modelRows =
    DEVjoinRows(DEVrowArray(BSIM4v4baseRows), BSIM4v4binnedRows, DEVrowArray(BSIM4v4finalRows));
static_assert(BSIM4v4modelRows.size() == BSIM4v4_MODEL_PARAM_COUNT);
static_assert(DEVfirstBadId(BSIM4v4modelRows) < 0);
// The keyword check of the whole table is too long for the compiler; the
// hand-written rows and the generated rows are checked apart (no base
// keyword is a binned prefix letter followed by a binned keyword; the
// tables' test checks the whole table).
static_assert(DEVfirstRepeatedKeyword(DEVjoinRows(DEVrowArray(BSIM4v4baseRows), DEVrowArray(BSIM4v4finalRows))) < 0);
static_assert(DEVfirstRepeatedKeyword(BSIM4v4binnedRows) < 0);

// The ids the card tools rely on.
static_assert(BSIM4v4binnedRows[BSIM4v4_BIN_NDEP].id == 313 && BSIM4v4binnedRows[BSIM4v4_BIN_NSD].id == 414);
static_assert(BSIM4v4binnedRows[BSIM4v4_BIN_NGATE].id == 315);
static_assert(BSIM4v4binnedRows[int(BSIM4v4_BINNED_KEYWORDS) + int(BSIM4v4_BIN_VTH0)].id == 522);
// The values after the first one the list leaves out keep their ids too:
// lvfbsdoff 299 + 140, wvfbsdoff 479 + 140.
static_assert(BSIM4v4binnedRows[BSIM4v4_BINNED_KEYWORDS - 1].id == 439);
static_assert(BSIM4v4binnedRows[2 * BSIM4v4_BINNED_KEYWORDS - 1].id == 619);

constexpr bool BSIM4v4idsPositive()
{
    for (const ModelRow& row : BSIM4v4modelRows) {
        if (row.id <= 0)
            return false;
    }
    return true;
}
static_assert(BSIM4v4idsPositive());

} // namespace

constexpr DevParamTable<BSIM4v4instance> BSIM4v4instanceTable { BSIM4v4instanceRows, BSIM4v4_INSTANCE_PARAM_COUNT,
    "BSIM4v4ask", DEV_AC_ASK_TEXT, &BSIM4v4instance::m };
constexpr DevParamTable<BSIM4v4model> BSIM4v4modelTable { BSIM4v4modelRows.data(), BSIM4v4_MODEL_PARAM_COUNT };
constexpr DevTableView BSIM4v4instanceView = DEVtableView<BSIM4v4instanceTable>();
constexpr DevTableView BSIM4v4modelView = DEVtableView<BSIM4v4modelTable>();

constexpr std::array<ParamDescriptor, BSIM4v4_INSTANCE_PARAM_COUNT> BSIM4v4instanceParams =
    DEVdescriptors(BSIM4v4instanceRows);
constexpr std::array<ParamDescriptor, BSIM4v4_MODEL_PARAM_COUNT> BSIM4v4modelParams = DEVdescriptors(BSIM4v4modelRows);
const int BSIM4v4instanceParamCount = BSIM4v4_INSTANCE_PARAM_COUNT;
const int BSIM4v4modelParamCount = BSIM4v4_MODEL_PARAM_COUNT;
