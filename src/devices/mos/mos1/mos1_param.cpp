// The level-1 MOSFET's parameter tables, as rows of the device kit.
#include "devices/mos/mos1/mos1_defs.h"

#include "devices/mos/common/mos_level_rows.h"

#include <iterator>

namespace {

using InstanceRow = DevParamRow<Mos1Instance>;
using I = Mos1Instance;

// A real that can be both set and asked. The 14 rows built on it, m to dtemp, each name an
// instance field and a given bit. The bit is what tells a value that was set from a default of the
// same size: pd set to 0.0 and pd left at its default 0.0 differ only there.
constexpr int RW = PARM_INOUT | PARM_REAL;
// A real that can be asked but not set, for results of the temperature pass and the load. Rows on
// it carry no given bit. The two complex sensitivity rows spell out their own word, because
// PARM_REAL would state the wrong value type for them.
constexpr int RO = PARM_OUT | PARM_REAL;
// Node numbers are integers and can only be asked. PARM_EXTRA is already part of this word, so the
// six node rows do not add X as the rows on RW and RO do.
constexpr int NODE = PARM_OUT | PARM_INT | PARM_EXTRA;
// A flag that can be set but not asked: off, sens_l and sens_w. Without PARM_OUT these rows offer
// no value to read back.
constexpr int FLAG_IN = PARM_IN | PARM_FLAG;
// Kept apart from RW and RO because it varies by row: gm and vgs go without it, while gbd and vbd
// carry it. A new row has to choose.
constexpr int X = PARM_EXTRA;

// Columns: form (place), keyword, id, type word, description, field, slot
// or terminal, given bit; then the default prepare applies and the
// attributes. m, l, w, ad and as take the circuit's defaults in the
// temperature pass.
constexpr InstanceRow MOS1instanceRows[] = {
    InstanceRow::real("m", MOS1_M, RW | X, "Multiplier", &I::m, MOS1_M_GIVEN),
    InstanceRow::real("l", MOS1_L, RW | X, "Length", &I::l, MOS1_L_GIVEN),
    InstanceRow::real("w", MOS1_W, RW | X, "Width", &I::w, MOS1_W_GIVEN),
    InstanceRow::real("ad", MOS1_AD, RW | X, "Drain area", &I::ad, MOS1_AD_GIVEN),
    InstanceRow::real("as", MOS1_AS, RW | X, "Source area", &I::as, MOS1_AS_GIVEN),
    InstanceRow::real("pd", MOS1_PD, RW | X, "Drain perimeter", &I::pd, MOS1_PD_GIVEN).byDefault(0.0),
    InstanceRow::real("ps", MOS1_PS, RW | X, "Source perimeter", &I::ps, MOS1_PS_GIVEN).byDefault(0.0),
    InstanceRow::real("nrd", MOS1_NRD, RW | X, "Drain squares", &I::nrd, MOS1_NRD_GIVEN).byDefault(1.0),
    InstanceRow::real("nrs", MOS1_NRS, RW | X, "Source squares", &I::nrs, MOS1_NRS_GIVEN).byDefault(1.0),
    InstanceRow::flagBit("off", MOS1_OFF_PARAM, FLAG_IN, "Device initially off", MOS1_OFF),
    InstanceRow::real("icvds", MOS1_IC_VDS, RW | X, "Initial D-S voltage", &I::icvds, MOS1_ICVDS_GIVEN).byDefault(0.0),
    InstanceRow::real("icvgs", MOS1_IC_VGS, RW | X, "Initial G-S voltage", &I::icvgs, MOS1_ICVGS_GIVEN).byDefault(0.0),
    InstanceRow::real("icvbs", MOS1_IC_VBS, RW | X, "Initial B-S voltage", &I::icvbs, MOS1_ICVBS_GIVEN).byDefault(0.0),
    InstanceRow::real("temp", MOS1_TEMP, RW | X, "Instance temperature", &I::temp, MOS1_TEMP_GIVEN).celsius(),
    InstanceRow::real("dtemp", MOS1_DTEMP, RW | X, "Instance temperature difference", &I::dtemp, MOS1_DTEMP_GIVEN),
    // One to three values: vds, then vgs, then vbs.
    InstanceRow::kind("ic", MOS1_IC, PARM_IN | PARM_REAL | PARM_VECTOR, "Vector of D-S, G-S, B-S voltages"),
    InstanceRow::kind("sens_l", MOS1_L_SENS, FLAG_IN, "flag to request sensitivity WRT length"),
    InstanceRow::kind("sens_w", MOS1_W_SENS, FLAG_IN, "flag to request sensitivity WRT width"),
    InstanceRow::real("id", MOS1_CD, RO, "Drain current", &I::id),
    // The terminal currents and the power are sums of the last load's.
    InstanceRow::kind("is", MOS1_CS, RO, "Source current").acRefused(ERR_ASK_CURRENT),
    InstanceRow::kind("ig", MOS1_CG, RO, "Gate current ").acRefused(ERR_ASK_CURRENT),
    InstanceRow::kind("ib", MOS1_CB, RO, "Bulk current ").acRefused(ERR_ASK_CURRENT),
    InstanceRow::real("ibd", MOS1_CBD_CURRENT, RO | X, "B-D junction current", &I::ibd),
    InstanceRow::real("ibs", MOS1_CBS_CURRENT, RO | X, "B-S junction current", &I::ibs),
    InstanceRow::state("vgs", MOS1_VGS_PARAM, RO, "Gate-Source voltage", MOS_VGS),
    InstanceRow::state("vds", MOS1_VDS_PARAM, RO, "Drain-Source voltage", MOS_VDS),
    InstanceRow::state("vbs", MOS1_VBS_PARAM, RO, "Bulk-Source voltage", MOS_VBS),
    InstanceRow::state("vbd", MOS1_VBD_PARAM, RO | X, "Bulk-Drain voltage", MOS_VBD),
    InstanceRow::terminal("dnode", MOS1_DNODE, NODE, "Number of the drain node ", MOS_DRAIN_TERMINAL),
    InstanceRow::terminal("gnode", MOS1_GNODE, NODE, "Number of the gate node ", MOS_GATE_TERMINAL),
    InstanceRow::terminal("snode", MOS1_SNODE, NODE, "Number of the source node ", MOS_SOURCE_TERMINAL),
    InstanceRow::terminal("bnode", MOS1_BNODE, NODE, "Number of the node ", MOS_BULK_TERMINAL),
    // The internal nodes live in the shared MOSFET head.
    InstanceRow::kind("dnodeprime", MOS1_DNODEPRIME, NODE, "Number of int. drain node"),
    InstanceRow::kind("snodeprime", MOS1_SNODEPRIME, NODE, "Number of int. source node "),
    InstanceRow::real("von", MOS1_VON, RO, " ", &I::von),
    InstanceRow::real("vdsat", MOS1_VDSAT, RO, "Saturation drain voltage", &I::vdsat),
    InstanceRow::real("sourcevcrit", MOS1_SOURCEVCRIT, RO | X, "Critical source voltage", &I::sourcevcrit),
    InstanceRow::real("drainvcrit", MOS1_DRAINVCRIT, RO | X, "Critical drain voltage", &I::drainvcrit),
    // 0 without the internal node, not an infinite resistance.
    InstanceRow::kind("rs", MOS1_SOURCERESIST, RO, "Source resistance"),
    InstanceRow::real(
        "sourceconductance", MOS1_SOURCECONDUCT, RO | X, "Conductance of source", &I::sourceconductance),
    InstanceRow::kind("rd", MOS1_DRAINRESIST, RO, "Drain conductance"),
    InstanceRow::real("drainconductance", MOS1_DRAINCONDUCT, RO | X, "Conductance of drain", &I::drainconductance),
    InstanceRow::real("gm", MOS1_GM, RO, "Transconductance", &I::gm),
    InstanceRow::real("gds", MOS1_GDS, RO, "Drain-Source conductance", &I::gds),
    InstanceRow::real("gmb", MOS1_GMBS, RO, "Bulk-Source transconductance", &I::gmbs),
    InstanceRow::alias("gmbs", MOS1_GMBS, RO | PARM_ALIAS),
    InstanceRow::real("gbd", MOS1_GBD, RO | X, "Bulk-Drain conductance", &I::gbd),
    InstanceRow::real("gbs", MOS1_GBS, RO | X, "Bulk-Source conductance", &I::gbs),
    InstanceRow::real("cbd", MOS1_CAPBD, RO, "Bulk-Drain capacitance", &I::capBD),
    InstanceRow::real("cbs", MOS1_CAPBS, RO, "Bulk-Source capacitance", &I::capBS),
    // Twice the Meyer half-capacitance of the states plus the overlap.
    InstanceRow::kind("cgs", MOS1_CAPGS, RO, "Gate-Source capacitance"),
    InstanceRow::kind("cgd", MOS1_CAPGD, RO, "Gate-Drain capacitance"),
    InstanceRow::kind("cgb", MOS1_CAPGB, RO, "Gate-Bulk capacitance"),
    InstanceRow::state("cqgs", MOS1_CQGS_PARAM, RO | X, "Capacitance due to gate-source charge storage", MOS_CQGS),
    InstanceRow::state("cqgd", MOS1_CQGD_PARAM, RO | X, "Capacitance due to gate-drain charge storage", MOS_CQGD),
    InstanceRow::state("cqgb", MOS1_CQGB_PARAM, RO | X, "Capacitance due to gate-bulk charge storage", MOS_CQGB),
    InstanceRow::state("cqbd", MOS1_CQBD_PARAM, RO | X, "Capacitance due to bulk-drain charge storage", MOS_CQBD),
    InstanceRow::state("cqbs", MOS1_CQBS_PARAM, RO | X, "Capacitance due to bulk-source charge storage", MOS_CQBS),
    InstanceRow::real("cbd0", MOS1_CAPZEROBIASBD, RO, "Zero-Bias B-D junction capacitance", &I::cbd0),
    InstanceRow::real("cbdsw0", MOS1_CAPZEROBIASBDSW, RO, " ", &I::cbdsw0),
    InstanceRow::real("cbs0", MOS1_CAPZEROBIASBS, RO, "Zero-Bias B-S junction capacitance", &I::cbs0),
    InstanceRow::real("cbssw0", MOS1_CAPZEROBIASBSSW, RO, " ", &I::cbssw0),
    InstanceRow::state("qgs", MOS1_QGS_PARAM, RO | X, "Gate-Source charge storage", MOS_QGS),
    InstanceRow::state("qgd", MOS1_QGD_PARAM, RO | X, "Gate-Drain charge storage", MOS_QGD),
    InstanceRow::state("qgb", MOS1_QGB_PARAM, RO | X, "Gate-Bulk charge storage", MOS_QGB),
    InstanceRow::state("qbd", MOS1_QBD_PARAM, RO | X, "Bulk-Drain charge storage", MOS_QBD),
    InstanceRow::state("qbs", MOS1_QBS_PARAM, RO | X, "Bulk-Source charge storage", MOS_QBS),
    InstanceRow::kind("p", MOS1_POWER, RO | X, "Instaneous power").acRefused(ERR_ASK_POWER),
    // The sensitivity entries read a result store that nothing fills.
    InstanceRow::none("sens_l_dc", MOS1_L_SENS_DC, RO | X, "dc sensitivity wrt length"),
    InstanceRow::none("sens_l_real", MOS1_L_SENS_REAL, RO | X, "real part of ac sensitivity wrt length"),
    InstanceRow::none("sens_l_imag", MOS1_L_SENS_IMAG, RO | X, "imag part of ac sensitivity wrt length"),
    InstanceRow::none("sens_l_mag", MOS1_L_SENS_MAG, RO | X, "sensitivity wrt l of ac magnitude"),
    InstanceRow::none("sens_l_ph", MOS1_L_SENS_PH, RO | X, "sensitivity wrt l of ac phase"),
    InstanceRow::none("sens_l_cplx", MOS1_L_SENS_CPLX, PARM_OUT | PARM_COMPLEX | X, "ac sensitivity wrt length"),
    InstanceRow::none("sens_w_dc", MOS1_W_SENS_DC, RO | X, "dc sensitivity wrt width"),
    InstanceRow::none("sens_w_real", MOS1_W_SENS_REAL, RO | X, "real part of ac sensitivity wrt width"),
    InstanceRow::none("sens_w_imag", MOS1_W_SENS_IMAG, RO | X, "imag part of ac sensitivity wrt width"),
    InstanceRow::none("sens_w_mag", MOS1_W_SENS_MAG, RO | X, "sensitivity wrt w of ac magnitude"),
    InstanceRow::none("sens_w_ph", MOS1_W_SENS_PH, RO | X, "sensitivity wrt w of ac phase"),
    InstanceRow::none("sens_w_cplx", MOS1_W_SENS_CPLX, PARM_OUT | PARM_COMPLEX | X, "ac sensitivity wrt width"),
};
// The count is a constant in mos1_defs.h, so code that sees only the header can size by it; a row
// added or removed here must change it too. The 80 rows cover 79 ids, 1 to 22 and 203 to 259, and
// the alias gmbs makes up the difference as a second row for MOS1_GMBS.
static_assert(std::size(MOS1instanceRows) == MOS1_INSTANCE_PARAM_COUNT);
// Both helpers give a negative result when they find nothing to report, so a bad id or a keyword
// used twice stops the build. Two rows may still share an id through an alias, as gmb and gmbs do;
// their keywords must differ.
static_assert(DEVfirstBadId(MOS1instanceRows) < 0 && DEVfirstRepeatedKeyword(MOS1instanceRows) < 0);

// The rows the level-1 kind shares with the level-2 kind (mos_level_rows.h).
constexpr auto MOS1modelRows = MOS12modelRows<Mos1Model, MOS12_LEVEL1>();
// The length comes from the shared row builder, so a change made there for the level-2 kind that
// also alters the level-1 selection stops the build here. The 35 rows outnumber the 33 ids in
// mos1_defs.h (101 to 133), so the count cannot be worked out from the id range.
static_assert(MOS1modelRows.size() == MOS1_MODEL_PARAM_COUNT);
// The same checks as for the instance rows, run on the level-1 selection of the shared rows, so an
// edit to the shared list is tested against this kind as well.
static_assert(DEVfirstBadId(MOS1modelRows) < 0 && DEVfirstRepeatedKeyword(MOS1modelRows) < 0);

} // namespace

// The count is passed beside the rows, and the size assertion above keeps the two in step. The
// table stands outside the unnamed namespace because MOS1ask in mos1_ask.cpp uses it by name. A
// constexpr object has internal linkage unless an extern declaration came before it, so this file
// must see the header's declaration first.
constexpr DevParamTable<Mos1Instance> MOS1instanceTable { MOS1instanceRows, MOS1_INSTANCE_PARAM_COUNT, "MOS1ask.c" };
// The shared rows arrive as an array object, hence data(). The pointer is a valid constant only
// because MOS1modelRows has static storage; rows built inside a function would not do.
// MOS1modelAsk reads through this table and names MOS1_MOD_TYPE separately.
constexpr DevParamTable<Mos1Model> MOS1modelTable { MOS1modelRows.data(), MOS1_MODEL_PARAM_COUNT };
// The ids the kind's own set and ask switch on.
static_assert(DEVidOfKeyword(MOS1modelTable, "type") == MOS1_MOD_TYPE
    && DEVidOfKeyword(MOS1modelTable, "nmos") == MOS1_MOD_NMOS
    && DEVidOfKeyword(MOS1modelTable, "pmos") == MOS1_MOD_PMOS);
// Each table is passed as a template argument, which needs a constant object with static storage,
// so the views must follow the tables. The tables are typed by their record, Mos1Instance or
// Mos1Model, while both views have the one type DevTableView, so code that takes a view need not
// know the record.
constexpr DevTableView MOS1instanceView = DEVtableView<MOS1instanceTable>(),
                       MOS1modelView = DEVtableView<MOS1modelTable>();

// The parameter lists that mos1_desc.cpp hands to MOSdescriptor, instance list first and model
// list second, in the order of the two counts. They are made from the same row arrays as the
// tables, so a row edited above changes both. Being constexpr, they are complete before any
// start-up code runs, and MOS1descriptor, which is constinit, can refer to them.
constexpr MosParamLists<MOS1_INSTANCE_PARAM_COUNT, MOS1_MODEL_PARAM_COUNT> MOS1params {
    DEVdescriptors(MOS1instanceRows), DEVdescriptors(MOS1modelRows)
};
