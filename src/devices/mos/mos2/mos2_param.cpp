// The level-2 MOSFET's parameter tables, as rows of the device kit.
#include "devices/mos/mos2/mos2_defs.h"

#include "devices/mos/common/mos_level_rows.h"

#include <iterator>

namespace {

using InstanceRow = DevParamRow<Mos2Instance>;
using I = Mos2Instance;

constexpr int RW = PARM_INOUT | PARM_REAL;
constexpr int RO = PARM_OUT | PARM_REAL;
constexpr int NODE = PARM_OUT | PARM_INT | PARM_EXTRA;
constexpr int FLAG_IN = PARM_IN | PARM_FLAG;
constexpr int X = PARM_EXTRA;

// Columns: form (place), keyword, id, type word, description, field, slot
// or terminal, given bit; then the default prepare applies and the
// attributes. m, l, w, ad and as take the circuit's defaults in the
// temperature pass.
constexpr InstanceRow MOS2instanceRows[] = {
    InstanceRow::real("m", MOS2_M, RW | X, "Multiplier", &I::m, MOS2_M_GIVEN),
    InstanceRow::real("l", MOS2_L, RW | X, "Length", &I::l, MOS2_L_GIVEN),
    InstanceRow::real("w", MOS2_W, RW | X, "Width", &I::w, MOS2_W_GIVEN),
    InstanceRow::real("ad", MOS2_AD, RW | X, "Drain area", &I::ad, MOS2_AD_GIVEN),
    InstanceRow::real("as", MOS2_AS, RW | X, "Source area", &I::as, MOS2_AS_GIVEN),
    InstanceRow::real("pd", MOS2_PD, RW | X, "Drain perimeter", &I::pd, MOS2_PD_GIVEN).byDefault(0.0),
    InstanceRow::real("ps", MOS2_PS, RW | X, "Source perimeter", &I::ps, MOS2_PS_GIVEN).byDefault(0.0),
    InstanceRow::real("id", MOS2_CD, RO, "Drain current", &I::id),
    InstanceRow::alias("cd", MOS2_CD, RO | PARM_ALIAS),
    InstanceRow::real("ibd", MOS2_CBD_CURRENT, RO, "B-D junction current", &I::ibd),
    InstanceRow::real("ibs", MOS2_CBS_CURRENT, RO, "B-S junction current", &I::ibs),
    // The terminal currents and the power are sums of the last load's.
    InstanceRow::kind("is", MOS2_CS, RO, "Source current ").acRefused(ERR_ASK_CURRENT),
    InstanceRow::kind("ig", MOS2_CG, RO, "Gate current ").acRefused(ERR_ASK_CURRENT),
    InstanceRow::kind("ib", MOS2_CB, RO, "Bulk current ").acRefused(ERR_ASK_CURRENT),
    InstanceRow::state("vgs", MOS2_VGS_PARAM, RO, "Gate-Source voltage", MOS_VGS),
    InstanceRow::state("vds", MOS2_VDS_PARAM, RO, "Drain-Source voltage", MOS_VDS),
    InstanceRow::state("vbs", MOS2_VBS_PARAM, RO, "Bulk-Source voltage", MOS_VBS),
    InstanceRow::state("vbd", MOS2_VBD_PARAM, RO | X, "Bulk-Drain voltage", MOS_VBD),
    InstanceRow::real("nrd", MOS2_NRD, RW | X, "Drain squares", &I::nrd, MOS2_NRD_GIVEN).byDefault(1.0),
    InstanceRow::real("nrs", MOS2_NRS, RW | X, "Source squares", &I::nrs, MOS2_NRS_GIVEN).byDefault(1.0),
    InstanceRow::flagBit("off", MOS2_OFF_PARAM, FLAG_IN, "Device initially off", MOS2_OFF),
    InstanceRow::real("icvds", MOS2_IC_VDS, RW | X, "Initial D-S voltage", &I::icvds, MOS2_ICVDS_GIVEN).byDefault(0.0),
    InstanceRow::real("icvgs", MOS2_IC_VGS, RW | X, "Initial G-S voltage", &I::icvgs, MOS2_ICVGS_GIVEN).byDefault(0.0),
    InstanceRow::real("icvbs", MOS2_IC_VBS, RW | X, "Initial B-S voltage", &I::icvbs, MOS2_ICVBS_GIVEN).byDefault(0.0),
    InstanceRow::real("temp", MOS2_TEMP, RW | X, "Instance operating temperature", &I::temp, MOS2_TEMP_GIVEN)
        .celsius(),
    InstanceRow::real("dtemp", MOS2_DTEMP, RW | X, "Instance temperature difference", &I::dtemp, MOS2_DTEMP_GIVEN),
    // One to three values: vds, then vgs, then vbs.
    InstanceRow::kind("ic", MOS2_IC, PARM_IN | PARM_REAL | PARM_VECTOR, "Vector of D-S, G-S, B-S voltages"),
    InstanceRow::kind("sens_l", MOS2_L_SENS, FLAG_IN, "flag to request sensitivity WRT length"),
    InstanceRow::kind("sens_w", MOS2_W_SENS, FLAG_IN, "flag to request sensitivity WRT width"),
    InstanceRow::terminal("dnode", MOS2_DNODE, NODE, "Number of drain node", MOS_DRAIN_TERMINAL),
    InstanceRow::terminal("gnode", MOS2_GNODE, NODE, "Number of gate node", MOS_GATE_TERMINAL),
    InstanceRow::terminal("snode", MOS2_SNODE, NODE, "Number of source node", MOS_SOURCE_TERMINAL),
    InstanceRow::terminal("bnode", MOS2_BNODE, NODE, "Number of bulk node", MOS_BULK_TERMINAL),
    // The internal nodes live in the shared MOSFET head.
    InstanceRow::kind("dnodeprime", MOS2_DNODEPRIME, NODE, "Number of internal drain node"),
    InstanceRow::kind("snodeprime", MOS2_SNODEPRIME, NODE, "Number of internal source node"),
    InstanceRow::real("von", MOS2_VON, RO, " ", &I::von),
    InstanceRow::real("vdsat", MOS2_VDSAT, RO, "Saturation drain voltage", &I::vdsat),
    InstanceRow::real("sourcevcrit", MOS2_SOURCEVCRIT, RO | X, "Critical source voltage", &I::sourcevcrit),
    InstanceRow::real("drainvcrit", MOS2_DRAINVCRIT, RO | X, "Critical drain voltage", &I::drainvcrit),
    // 0 without the internal node, not an infinite resistance.
    InstanceRow::kind("rs", MOS2_SOURCERESIST, RO, "Source resistance"),
    InstanceRow::real("sourceconductance", MOS2_SOURCECONDUCT, RO | X, "Source conductance", &I::sourceconductance),
    InstanceRow::kind("rd", MOS2_DRAINRESIST, RO, "Drain resistance"),
    InstanceRow::real("drainconductance", MOS2_DRAINCONDUCT, RO | X, "Drain conductance", &I::drainconductance),
    InstanceRow::real("gm", MOS2_GM, RO, "Transconductance", &I::gm),
    InstanceRow::real("gds", MOS2_GDS, RO, "Drain-Source conductance", &I::gds),
    InstanceRow::real("gmb", MOS2_GMBS, RO, "Bulk-Source transconductance", &I::gmbs),
    InstanceRow::alias("gmbs", MOS2_GMBS, RO | PARM_ALIAS),
    InstanceRow::real("gbd", MOS2_GBD, RO | X, "Bulk-Drain conductance", &I::gbd),
    InstanceRow::real("gbs", MOS2_GBS, RO | X, "Bulk-Source conductance", &I::gbs),
    InstanceRow::real("cbd", MOS2_CAPBD, RO, "Bulk-Drain capacitance", &I::capBD),
    InstanceRow::real("cbs", MOS2_CAPBS, RO, "Bulk-Source capacitance", &I::capBS),
    // Twice the Meyer half-capacitance of the states plus the overlap.
    InstanceRow::kind("cgs", MOS2_CAPGS, RO, "Gate-Source capacitance"),
    InstanceRow::kind("cgd", MOS2_CAPGD, RO, "Gate-Drain capacitance"),
    InstanceRow::kind("cgb", MOS2_CAPGB, RO, "Gate-Bulk capacitance"),
    InstanceRow::real("cbd0", MOS2_CAPZEROBIASBD, RO | X, "Zero-Bias B-D junction capacitance", &I::cbd0),
    InstanceRow::real("cbdsw0", MOS2_CAPZEROBIASBDSW, RO | X, " ", &I::cbdsw0),
    InstanceRow::real("cbs0", MOS2_CAPZEROBIASBS, RO | X, "Zero-Bias B-S junction capacitance", &I::cbs0),
    InstanceRow::real("cbssw0", MOS2_CAPZEROBIASBSSW, RO | X, " ", &I::cbssw0),
    InstanceRow::state("cqgs", MOS2_CQGS_PARAM, RO | X, "Capacitance due to gate-source charge storage", MOS_CQGS),
    InstanceRow::state("cqgd", MOS2_CQGD_PARAM, RO | X, "Capacitance due to gate-drain charge storage", MOS_CQGD),
    InstanceRow::state("cqgb", MOS2_CQGB_PARAM, RO | X, "Capacitance due to gate-bulk charge storage", MOS_CQGB),
    InstanceRow::state("cqbd", MOS2_CQBD_PARAM, RO | X, "Capacitance due to bulk-drain charge storage", MOS_CQBD),
    InstanceRow::state("cqbs", MOS2_CQBS_PARAM, RO | X, "Capacitance due to bulk-source charge storage", MOS_CQBS),
    InstanceRow::state("qgs", MOS2_QGS_PARAM, RO | X, "Gate-Source charge storage", MOS_QGS),
    InstanceRow::state("qgd", MOS2_QGD_PARAM, RO | X, "Gate-Drain charge storage", MOS_QGD),
    InstanceRow::state("qgb", MOS2_QGB_PARAM, RO | X, "Gate-Bulk charge storage", MOS_QGB),
    InstanceRow::state("qbd", MOS2_QBD_PARAM, RO | X, "Bulk-Drain charge storage", MOS_QBD),
    InstanceRow::state("qbs", MOS2_QBS_PARAM, RO | X, "Bulk-Source charge storage", MOS_QBS),
    InstanceRow::kind("p", MOS2_POWER, RO | X, "Instantaneous power ").acRefused(ERR_ASK_POWER),
    // The sensitivity entries read the circuit's sensitivity record.
    InstanceRow::kind("sens_l_dc", MOS2_L_SENS_DC, RO | X, "dc sensitivity wrt length"),
    InstanceRow::kind("sens_l_real", MOS2_L_SENS_REAL, RO | X, "real part of ac sensitivity wrt length"),
    InstanceRow::kind("sens_l_imag", MOS2_L_SENS_IMAG, RO | X, "imag part of ac sensitivity wrt length"),
    InstanceRow::kind("sens_l_cplx", MOS2_L_SENS_CPLX, PARM_OUT | PARM_COMPLEX | X, "ac sensitivity wrt length"),
    InstanceRow::kind("sens_l_mag", MOS2_L_SENS_MAG, RO | X, "sensitivity wrt l of ac magnitude"),
    InstanceRow::kind("sens_l_ph", MOS2_L_SENS_PH, RO | X, "sensitivity wrt l of ac phase"),
    InstanceRow::kind("sens_w_dc", MOS2_W_SENS_DC, RO | X, "dc sensitivity wrt width"),
    InstanceRow::kind(
        "sens_w_real", MOS2_W_SENS_REAL, RO | X, "dc sensitivity and real part of ac sensitivity wrt width"),
    InstanceRow::kind("sens_w_imag", MOS2_W_SENS_IMAG, RO | X, "imag part of ac sensitivity wrt width"),
    InstanceRow::kind("sens_w_mag", MOS2_W_SENS_MAG, RO | X, "sensitivity wrt w of ac magnitude"),
    InstanceRow::kind("sens_w_ph", MOS2_W_SENS_PH, RO | X, "sensitivity wrt w of ac phase"),
    InstanceRow::kind("sens_w_cplx", MOS2_W_SENS_CPLX, PARM_OUT | PARM_COMPLEX | X, "ac sensitivity wrt width"),
};
static_assert(std::size(MOS2instanceRows) == MOS2_INSTANCE_PARAM_COUNT);
static_assert(DEVfirstBadId(MOS2instanceRows) < 0 && DEVfirstRepeatedKeyword(MOS2instanceRows) < 0);

// The rows the level-2 kind shares with the level-1 kind (mos_level_rows.h).
constexpr auto MOS2modelRows = MOS12modelRows<Mos2Model, MOS12_LEVEL2>();
static_assert(MOS2modelRows.size() == MOS2_MODEL_PARAM_COUNT);
static_assert(DEVfirstBadId(MOS2modelRows) < 0 && DEVfirstRepeatedKeyword(MOS2modelRows) < 0);

} // namespace

constexpr DevParamTable<Mos2Instance> MOS2instanceTable { MOS2instanceRows, MOS2_INSTANCE_PARAM_COUNT, "MOS2ask" };
constexpr DevParamTable<Mos2Model> MOS2modelTable { MOS2modelRows.data(), MOS2_MODEL_PARAM_COUNT };
constexpr DevTableView MOS2instanceView = DEVtableView<MOS2instanceTable>();
constexpr DevTableView MOS2modelView = DEVtableView<MOS2modelTable>();

constexpr std::array<ParamDescriptor, MOS2_INSTANCE_PARAM_COUNT> MOS2instanceParams =
    DEVdescriptors(MOS2instanceRows);
constexpr std::array<ParamDescriptor, MOS2_MODEL_PARAM_COUNT> MOS2modelParams = DEVdescriptors(MOS2modelRows);
const int MOS2instanceParamCount = MOS2_INSTANCE_PARAM_COUNT;
const int MOS2modelParamCount = MOS2_MODEL_PARAM_COUNT;
