// The parameter tables of the level-3 and level-9 MOSFETs, as rows of the
// device kit. The kinds share both tables; their instance descriptors
// differ in the description of dtemp.
#include "devices/mos/common/mos3_defs.h"

#include <iterator>

namespace {

using InstanceRow = DevParamRow<Mos3Instance>;
using ModelRow = DevParamRow<Mos3Model>;
using I = Mos3Instance;
using M = Mos3Model;

constexpr int RW = PARM_INOUT | PARM_REAL;
constexpr int RO = PARM_OUT | PARM_REAL;
constexpr int NODE = PARM_OUT | PARM_INT | PARM_EXTRA;
constexpr int FLAG_IN = PARM_IN | PARM_FLAG;
constexpr int X = PARM_EXTRA;
constexpr int CAP = PARM_NOT_DC; // the capacitances and initial voltages; nothing reads the bit

constexpr const char* MOS3_DTEMP_TEXT = "Instance temperature difference";
constexpr const char* MOS9_DTEMP_TEXT = "Instance operating temperature difference";

// Columns: form (place), keyword, id, type word, description, field, slot
// or terminal, given bit; then the default prepare applies and the
// attributes. m, l, w, ad and as take the circuit's defaults (ad in
// prepare, the others in the temperature pass).
constexpr InstanceRow MOS3instanceRows[] = {
    InstanceRow::real("m", MOS3_M, RW | X, "Multiplier", &I::m, MOS3_M_GIVEN),
    InstanceRow::real("l", MOS3_L, RW | X, "Length", &I::l, MOS3_L_GIVEN),
    InstanceRow::real("w", MOS3_W, RW | X, "Width", &I::w, MOS3_W_GIVEN),
    InstanceRow::real("ad", MOS3_AD, RW | X, "Drain area", &I::ad, MOS3_AD_GIVEN),
    InstanceRow::real("as", MOS3_AS, RW | X, "Source area", &I::as, MOS3_AS_GIVEN),
    InstanceRow::real("pd", MOS3_PD, RW | X, "Drain perimeter", &I::pd, MOS3_PD_GIVEN).byDefault(0.0),
    InstanceRow::real("ps", MOS3_PS, RW | X, "Source perimeter", &I::ps, MOS3_PS_GIVEN).byDefault(0.0),
    InstanceRow::real("id", MOS3_CD, RO, "Drain current", &I::id),
    InstanceRow::alias("cd", MOS3_CD, RO | PARM_ALIAS),
    InstanceRow::real("ibd", MOS3_CBD_CURRENT, RO | X, "B-D junction current", &I::ibd),
    InstanceRow::real("ibs", MOS3_CBS_CURRENT, RO | X, "B-S junction current", &I::ibs),
    // The terminal currents and the power are sums of the last load's.
    InstanceRow::kind("is", MOS3_CS, RO | X, "Source current").acRefused(ERR_ASK_CURRENT),
    InstanceRow::kind("ig", MOS3_CG, RO | X, "Gate current").acRefused(ERR_ASK_CURRENT),
    InstanceRow::kind("ib", MOS3_CB, RO | X, "Bulk current").acRefused(ERR_ASK_CURRENT),
    InstanceRow::state("vgs", MOS3_VGS_PARAM, RO, "Gate-Source voltage", MOS_VGS),
    InstanceRow::state("vds", MOS3_VDS_PARAM, RO, "Drain-Source voltage", MOS_VDS),
    InstanceRow::state("vbs", MOS3_VBS_PARAM, RO, "Bulk-Source voltage", MOS_VBS),
    InstanceRow::state("vbd", MOS3_VBD_PARAM, RO | X, "Bulk-Drain voltage", MOS_VBD),
    InstanceRow::real("nrd", MOS3_NRD, RW | X, "Drain squares", &I::nrd, MOS3_NRD_GIVEN).byDefault(1.0),
    InstanceRow::real("nrs", MOS3_NRS, RW | X, "Source squares", &I::nrs, MOS3_NRS_GIVEN).byDefault(1.0),
    InstanceRow::flagBit("off", MOS3_OFF_PARAM, FLAG_IN, "Device initially off", MOS3_OFF),
    InstanceRow::real("icvds", MOS3_IC_VDS, RW | CAP | X, "Initial D-S voltage", &I::icvds, MOS3_ICVDS_GIVEN)
        .byDefault(0.0),
    InstanceRow::real("icvgs", MOS3_IC_VGS, RW | CAP | X, "Initial G-S voltage", &I::icvgs, MOS3_ICVGS_GIVEN)
        .byDefault(0.0),
    InstanceRow::real("icvbs", MOS3_IC_VBS, RW | CAP | X, "Initial B-S voltage", &I::icvbs, MOS3_ICVBS_GIVEN)
        .byDefault(0.0),
    // One to three values: vds, then vgs, then vbs. Asking it gives 7.
    InstanceRow::kind("ic", MOS3_IC, PARM_INOUT | PARM_REAL | PARM_VECTOR | X, "Vector of D-S, G-S, B-S voltages"),
    InstanceRow::real("temp", MOS3_TEMP, RW | X, "Instance operating temperature", &I::temp, MOS3_TEMP_GIVEN).celsius(),
    InstanceRow::real("dtemp", MOS3_DTEMP, RW | X, MOS3_DTEMP_TEXT, &I::dtemp, MOS3_DTEMP_GIVEN),
    InstanceRow::kind("sens_l", MOS3_L_SENS, FLAG_IN, "flag to request sensitivity WRT length"),
    InstanceRow::kind("sens_w", MOS3_W_SENS, FLAG_IN, "flag to request sensitivity WRT width"),
    InstanceRow::terminal("dnode", MOS3_DNODE, NODE, "Number of drain node", MOS_DRAIN_TERMINAL),
    InstanceRow::terminal("gnode", MOS3_GNODE, NODE, "Number of gate node", MOS_GATE_TERMINAL),
    InstanceRow::terminal("snode", MOS3_SNODE, NODE, "Number of source node", MOS_SOURCE_TERMINAL),
    InstanceRow::terminal("bnode", MOS3_BNODE, NODE, "Number of bulk node", MOS_BULK_TERMINAL),
    // The internal nodes live in the shared MOSFET head.
    InstanceRow::kind("dnodeprime", MOS3_DNODEPRIME, NODE, "Number of internal drain node"),
    InstanceRow::kind("snodeprime", MOS3_SNODEPRIME, NODE, "Number of internal source node"),
    InstanceRow::real("von", MOS3_VON, RO, "Turn-on voltage", &I::von),
    InstanceRow::real("vdsat", MOS3_VDSAT, RO, "Saturation drain voltage", &I::vdsat),
    InstanceRow::real("sourcevcrit", MOS3_SOURCEVCRIT, RO | X, "Critical source voltage", &I::sourcevcrit),
    InstanceRow::real("drainvcrit", MOS3_DRAINVCRIT, RO | X, "Critical drain voltage", &I::drainvcrit),
    // 0 without the internal node, not an infinite resistance.
    InstanceRow::kind("rs", MOS3_SOURCERESIST, RO, "Source resistance"),
    InstanceRow::real("sourceconductance", MOS3_SOURCECONDUCT, RO | X, "Source conductance", &I::sourceconductance),
    InstanceRow::kind("rd", MOS3_DRAINRESIST, RO, "Drain resistance"),
    InstanceRow::real("drainconductance", MOS3_DRAINCONDUCT, RO | X, "Drain conductance", &I::drainconductance),
    InstanceRow::real("gm", MOS3_GM, RO, "Transconductance", &I::gm),
    InstanceRow::real("gds", MOS3_GDS, RO, "Drain-Source conductance", &I::gds),
    InstanceRow::real("gmb", MOS3_GMBS, RO, "Bulk-Source transconductance", &I::gmbs),
    InstanceRow::alias("gmbs", MOS3_GMBS, RO | PARM_ALIAS),
    InstanceRow::real("gbd", MOS3_GBD, RO | X, "Bulk-Drain conductance", &I::gbd),
    InstanceRow::real("gbs", MOS3_GBS, RO | X, "Bulk-Source conductance", &I::gbs),
    InstanceRow::real("cbd", MOS3_CAPBD, RO, "Bulk-Drain capacitance", &I::capBD),
    InstanceRow::real("cbs", MOS3_CAPBS, RO, "Bulk-Source capacitance", &I::capBS),
    // Twice the Meyer half-capacitance of the states plus the overlap.
    InstanceRow::kind("cgs", MOS3_CAPGS, RO, "Gate-Source capacitance"),
    InstanceRow::kind("cgd", MOS3_CAPGD, RO, "Gate-Drain capacitance"),
    InstanceRow::kind("cgb", MOS3_CAPGB, RO, "Gate-Bulk capacitance"),
    InstanceRow::state("cqgs", MOS3_CQGS_PARAM, RO | X, "Capacitance due to gate-source charge storage", MOS_CQGS),
    InstanceRow::state("cqgd", MOS3_CQGD_PARAM, RO | X, "Capacitance due to gate-drain charge storage", MOS_CQGD),
    InstanceRow::state("cqgb", MOS3_CQGB_PARAM, RO | X, "Capacitance due to gate-bulk charge storage", MOS_CQGB),
    InstanceRow::state("cqbd", MOS3_CQBD_PARAM, RO | X, "Capacitance due to bulk-drain charge storage", MOS_CQBD),
    InstanceRow::state("cqbs", MOS3_CQBS_PARAM, RO | X, "Capacitance due to bulk-source charge storage", MOS_CQBS),
    InstanceRow::real("cbd0", MOS3_CAPZEROBIASBD, RO | X, "Zero-Bias B-D junction capacitance", &I::cbd0),
    InstanceRow::real("cbdsw0", MOS3_CAPZEROBIASBDSW, RO | X, "Zero-Bias B-D sidewall capacitance", &I::cbdsw0),
    InstanceRow::real("cbs0", MOS3_CAPZEROBIASBS, RO | X, "Zero-Bias B-S junction capacitance", &I::cbs0),
    InstanceRow::real("cbssw0", MOS3_CAPZEROBIASBSSW, RO | X, "Zero-Bias B-S sidewall capacitance", &I::cbssw0),
    InstanceRow::state("qbs", MOS3_QBS_PARAM, RO | X, "Bulk-Source charge storage", MOS_QBS),
    InstanceRow::state("qgs", MOS3_QGS_PARAM, RO | X, "Gate-Source charge storage", MOS_QGS),
    InstanceRow::state("qgd", MOS3_QGD_PARAM, RO | X, "Gate-Drain charge storage", MOS_QGD),
    InstanceRow::state("qgb", MOS3_QGB_PARAM, RO | X, "Gate-Bulk charge storage", MOS_QGB),
    InstanceRow::state("qbd", MOS3_QBD_PARAM, RO | X, "Bulk-Drain charge storage", MOS_QBD),
    InstanceRow::kind("p", MOS3_POWER, RO | X, "Instantaneous power").acRefused(ERR_ASK_POWER),
    // The sensitivity entries read the circuit's sensitivity record.
    InstanceRow::kind("sens_l_dc", MOS3_L_SENS_DC, RO | X, "dc sensitivity wrt length"),
    InstanceRow::kind("sens_l_real", MOS3_L_SENS_REAL, RO | X, "real part of ac sensitivity wrt length"),
    InstanceRow::kind("sens_l_imag", MOS3_L_SENS_IMAG, RO | X, "imag part of ac sensitivity wrt length"),
    InstanceRow::kind("sens_l_cplx", MOS3_L_SENS_CPLX, PARM_OUT | PARM_COMPLEX | X, "ac sensitivity wrt length"),
    InstanceRow::kind("sens_l_mag", MOS3_L_SENS_MAG, RO | X, "sensitivity wrt l of ac magnitude"),
    InstanceRow::kind("sens_l_ph", MOS3_L_SENS_PH, RO | X, "sensitivity wrt l of ac phase"),
    InstanceRow::kind("sens_w_dc", MOS3_W_SENS_DC, RO | X, "dc sensitivity wrt width"),
    InstanceRow::kind(
        "sens_w_real", MOS3_W_SENS_REAL, RO | X, "dc sensitivity and real part of ac sensitivity wrt width"),
    InstanceRow::kind("sens_w_imag", MOS3_W_SENS_IMAG, RO | X, "imag part of ac sensitivity wrt width"),
    InstanceRow::kind("sens_w_mag", MOS3_W_SENS_MAG, RO | X, "sensitivity wrt w of ac magnitude"),
    InstanceRow::kind("sens_w_ph", MOS3_W_SENS_PH, RO | X, "sensitivity wrt w of ac phase"),
    InstanceRow::kind("sens_w_cplx", MOS3_W_SENS_CPLX, PARM_OUT | PARM_COMPLEX | X, "ac sensitivity wrt width"),
};
static_assert(std::size(MOS3instanceRows) == MOS3_INSTANCE_PARAM_COUNT);
static_assert(DEVfirstBadId(MOS3instanceRows) < 0 && DEVfirstRepeatedKeyword(MOS3instanceRows) < 0);

// nsub, tpg, nss, u0 and tnom have no default here: they act only when
// given, or the temperature pass derives them. xd and alpha are asked, not
// set; delta asks the derived narrow-width factor and input_delta the delta
// as set.
constexpr ModelRow MOS3modelRows[] = {
    ModelRow::kind("type", MOS3_MOD_TYPE, PARM_OUT | PARM_STRING, "N-channel or P-channel MOS"),
    ModelRow::kind("nmos", MOS3_MOD_NMOS, FLAG_IN, "N type MOSfet model"),
    ModelRow::kind("pmos", MOS3_MOD_PMOS, FLAG_IN, "P type MOSfet model"),
    ModelRow::real("vto", MOS3_MOD_VTO, RW, "Threshold voltage", &M::vto, MOS3_VTO_GIVEN).byDefault(0.0),
    ModelRow::alias("vt0", MOS3_MOD_VTO, RW | PARM_ALIAS),
    ModelRow::real("kp", MOS3_MOD_KP, RW, "Transconductance parameter", &M::kp, MOS3_KP_GIVEN).byDefault(2e-5),
    ModelRow::real("gamma", MOS3_MOD_GAMMA, RW, "Bulk threshold parameter", &M::gamma, MOS3_GAMMA_GIVEN).byDefault(0.0),
    ModelRow::real("phi", MOS3_MOD_PHI, RW, "Surface potential", &M::phi, MOS3_PHI_GIVEN).byDefault(0.6),
    ModelRow::real("rd", MOS3_MOD_RD, RW, "Drain ohmic resistance", &M::rd, MOS3_RD_GIVEN).byDefault(0.0),
    ModelRow::real("rs", MOS3_MOD_RS, RW, "Source ohmic resistance", &M::rs, MOS3_RS_GIVEN).byDefault(0.0),
    ModelRow::real("cbd", MOS3_MOD_CBD, RW | CAP, "B-D junction capacitance", &M::cbd, MOS3_CBD_GIVEN).byDefault(0.0),
    ModelRow::real("cbs", MOS3_MOD_CBS, RW | CAP, "B-S junction capacitance", &M::cbs, MOS3_CBS_GIVEN).byDefault(0.0),
    ModelRow::real("is", MOS3_MOD_IS, RW, "Bulk junction sat. current", &M::is, MOS3_IS_GIVEN).byDefault(1e-14),
    ModelRow::real("pb", MOS3_MOD_PB, RW, "Bulk junction potential", &M::pb, MOS3_PB_GIVEN).byDefault(0.8),
    ModelRow::real("cgso", MOS3_MOD_CGSO, RW | CAP, "Gate-source overlap cap.", &M::cgso, MOS3_CGSO_GIVEN)
        .byDefault(0.0),
    ModelRow::real("cgdo", MOS3_MOD_CGDO, RW | CAP, "Gate-drain overlap cap.", &M::cgdo, MOS3_CGDO_GIVEN)
        .byDefault(0.0),
    ModelRow::real("cgbo", MOS3_MOD_CGBO, RW | CAP, "Gate-bulk overlap cap.", &M::cgbo, MOS3_CGBO_GIVEN).byDefault(0.0),
    ModelRow::real("rsh", MOS3_MOD_RSH, RW, "Sheet resistance", &M::rsh, MOS3_RSH_GIVEN).byDefault(0.0),
    ModelRow::real("cj", MOS3_MOD_CJ, RW | CAP, "Bottom junction cap per area", &M::cj, MOS3_CJ_GIVEN).byDefault(0.0),
    ModelRow::real("mj", MOS3_MOD_MJ, RW, "Bottom grading coefficient", &M::mj, MOS3_MJ_GIVEN).byDefault(0.5),
    ModelRow::real("cjsw", MOS3_MOD_CJSW, RW | CAP, "Side junction cap per area", &M::cjsw, MOS3_CJSW_GIVEN)
        .byDefault(0.0),
    ModelRow::real("mjsw", MOS3_MOD_MJSW, RW, "Side grading coefficient", &M::mjsw, MOS3_MJSW_GIVEN).byDefault(0.33),
    ModelRow::real("js", MOS3_MOD_JS, RW | X, "Bulk jct. sat. current density", &M::js, MOS3_JS_GIVEN).byDefault(0.0),
    ModelRow::real("tox", MOS3_MOD_TOX, RW, "Oxide thickness", &M::tox, MOS3_TOX_GIVEN).byDefault(1e-7),
    ModelRow::real("ld", MOS3_MOD_LD, RW, "Lateral diffusion", &M::ld, MOS3_LD_GIVEN).byDefault(0.0),
    ModelRow::real("xl", MOS3_MOD_XL, RW, "Length mask adjustment", &M::xl, MOS3_XL_GIVEN).byDefault(0.0),
    ModelRow::real("wd", MOS3_MOD_WD, RW, "Width Narrowing (Diffusion)", &M::wd, MOS3_WD_GIVEN).byDefault(0.0),
    ModelRow::real("xw", MOS3_MOD_XW, RW, "Width mask adjustment", &M::xw, MOS3_XW_GIVEN).byDefault(0.0),
    ModelRow::real("delvto", MOS3_MOD_DELVTO, RW | X, "Threshold voltage Adjust", &M::delvto, MOS3_DELVTO_GIVEN)
        .byDefault(0.0),
    ModelRow::alias("delvt0", MOS3_MOD_DELVTO, RW | PARM_ALIAS),
    ModelRow::real("u0", MOS3_MOD_U0, RW, "Surface mobility", &M::u0, MOS3_U0_GIVEN),
    ModelRow::alias("uo", MOS3_MOD_U0, RW | PARM_ALIAS),
    ModelRow::real("fc", MOS3_MOD_FC, RW, "Forward bias jct. fit parm.", &M::fc, MOS3_FC_GIVEN).byDefault(0.5),
    ModelRow::real("nsub", MOS3_MOD_NSUB, RW, "Substrate doping", &M::nsub, MOS3_NSUB_GIVEN),
    ModelRow::integer("tpg", MOS3_MOD_TPG, PARM_INOUT | PARM_INT, "Gate type", &M::tpg, MOS3_TPG_GIVEN),
    ModelRow::real("nss", MOS3_MOD_NSS, RW, "Surface state density", &M::nss, MOS3_NSS_GIVEN),
    ModelRow::real("vmax", MOS3_MOD_VMAX, RW, "Maximum carrier drift velocity", &M::vmax, MOS3_VMAX_GIVEN)
        .byDefault(0.0),
    ModelRow::real("xj", MOS3_MOD_XJ, RW, "Junction depth", &M::xj, MOS3_XJ_GIVEN).byDefault(0.0),
    ModelRow::real("nfs", MOS3_MOD_NFS, RW, "Fast surface state density", &M::nfs, MOS3_NFS_GIVEN).byDefault(0.0),
    ModelRow::real("xd", MOS3_MOD_XD, RW, "Depletion layer width", &M::xd).kindSets(),
    ModelRow::real("alpha", MOS3_MOD_ALPHA, RW, "Alpha", &M::alpha).kindSets(),
    ModelRow::real("eta", MOS3_MOD_ETA, RW, "Vds dependence of threshold voltage", &M::eta, MOS3_ETA_GIVEN)
        .byDefault(0.0),
    ModelRow::real("delta", MOS3_MOD_DELTA, RW, "Width effect on threshold", &M::delta, MOS3_DELTA_GIVEN)
        .byDefault(0.0)
        .kindAsks(),
    // Its own id, though the row is an alias: the kit's id check skips it
    // (MOS3_INPUT_DELTA_ROW below).
    ModelRow::kind("input_delta", MOS3_MOD_INPUT_DELTA, RW | PARM_ALIAS, nullptr),
    ModelRow::real("theta", MOS3_MOD_THETA, RW, "Vgs dependence on mobility", &M::theta, MOS3_THETA_GIVEN)
        .byDefault(0.0),
    ModelRow::real("kappa", MOS3_MOD_KAPPA, RW, "Kappa", &M::kappa, MOS3_KAPPA_GIVEN).byDefault(0.2),
    ModelRow::real("tnom", MOS3_MOD_TNOM, RW | X, "Parameter measurement temperature", &M::tnom, MOS3_TNOM_GIVEN)
        .celsius(),
    ModelRow::real("kf", MOS3_MOD_KF, RW, "Flicker noise coefficient", &M::kf, MOS3_KF_GIVEN).byDefault(0.0),
    ModelRow::real("af", MOS3_MOD_AF, RW, "Flicker noise exponent", &M::af, MOS3_AF_GIVEN).byDefault(1.0),
};
constexpr std::size_t MOS3_INPUT_DELTA_ROW = 43;
static_assert(std::size(MOS3modelRows) == MOS3_MODEL_PARAM_COUNT);
static_assert(MOS3modelRows[MOS3_INPUT_DELTA_ROW].id == MOS3_MOD_INPUT_DELTA);
static_assert(DEVfirstBadIdOf(MOS3modelRows, MOS3_INPUT_DELTA_ROW) < 0
    && DEVfirstBadIdOf(MOS3modelRows + MOS3_INPUT_DELTA_ROW + 1, MOS3_MODEL_PARAM_COUNT - MOS3_INPUT_DELTA_ROW - 1)
        < 0);
static_assert(DEVfirstRepeatedKeyword(MOS3modelRows) < 0);

// The level-9 instance rows: the level-3 rows with their own dtemp text.
constexpr std::array<ParamDescriptor, MOS3_INSTANCE_PARAM_COUNT> MOS9descriptorsOf(
    std::array<ParamDescriptor, MOS3_INSTANCE_PARAM_COUNT> rows)
{
    for (ParamDescriptor& row : rows) {
        if (row.paramId == MOS3_DTEMP)
            row.paramDescription = MOS9_DTEMP_TEXT;
    }
    return rows;
}

} // namespace

constexpr DevParamTable<Mos3Instance> MOS3instanceTable { MOS3instanceRows, MOS3_INSTANCE_PARAM_COUNT, "MOS3ask" };
// The same rows, refusing AC current asks in the level-9 routine's name.
constexpr DevParamTable<Mos3Instance> MOS9instanceTable { MOS3instanceRows, MOS3_INSTANCE_PARAM_COUNT, "MOS9ask" };
constexpr DevParamTable<Mos3Model> MOS3modelTable { MOS3modelRows, MOS3_MODEL_PARAM_COUNT };
constexpr DevTableView MOS3instanceView = DEVtableView<MOS3instanceTable>();
constexpr DevTableView MOS3modelView = DEVtableView<MOS3modelTable>();

constexpr std::array<ParamDescriptor, MOS3_INSTANCE_PARAM_COUNT> MOS3instanceParams = DEVdescriptors(MOS3instanceRows);
constexpr std::array<ParamDescriptor, MOS3_INSTANCE_PARAM_COUNT> MOS9instanceParams
    = MOS9descriptorsOf(DEVdescriptors(MOS3instanceRows));
constexpr std::array<ParamDescriptor, MOS3_MODEL_PARAM_COUNT> MOS3modelParams = DEVdescriptors(MOS3modelRows);
const int MOS3instanceParamCount = MOS3_INSTANCE_PARAM_COUNT;
const int MOS3modelParamCount = MOS3_MODEL_PARAM_COUNT;
