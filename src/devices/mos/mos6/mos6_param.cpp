// The level-6 MOSFET's parameter tables, as rows of the device kit.
#include "devices/mos/mos6/mos6_defs.h"

#include <iterator>

namespace {

using InstanceRow = DevParamRow<Mos6Instance>;
using ModelRow = DevParamRow<Mos6Model>;
using I = Mos6Instance;
using M = Mos6Model;

// Rows with this type word can be both set and asked as a real. Apart from the aliases, each one
// names a given bit, which records that the user set the value and so keeps a default or a derived
// value from replacing it. A new settable row therefore needs its own bit in the enums of
// mos6_defs.h. tpg spells out its type word because it is an integer.
constexpr int RW = PARM_INOUT | PARM_REAL;
// For values that can be asked but not set: results of the temperature pass and the load, state
// slots and sums formed in MOS6ask. These rows have no given bit, since no input can reach them.
// The two sens_*_cplx rows can't use this word because their answer is a complex pair, so they
// combine PARM_OUT with PARM_COMPLEX.
constexpr int RO = PARM_OUT | PARM_REAL;
// Node numbers are integers, so the answer goes in iValue, as the MOS6_DNODEPRIME and
// MOS6_SNODEPRIME cases of MOS6ask do. PARM_EXTRA is already part of the word, so the rows using
// it add no X. The four terminals are read by a terminal row, while the two internal nodes are
// kind rows answered by the switch in MOS6ask.
constexpr int NODE = PARM_OUT | PARM_INT | PARM_EXTRA;
// Flags that are set and not asked back. Each ends in a different place: off in bit 0 of the
// instance's given word, where the load tests it before counting a limited junction as not
// converged; sens_l and sens_w in sensFlags, which MOS6askSensitivity tests; nmos and pmos in
// channelType, which is read back through the separate type row.
constexpr int FLAG_IN = PARM_IN | PARM_FLAG;
// Added to a type word with a bitwise or, so RW | X is still a settable real. It marks instance
// rows only; no model row carries it. It changes neither the field, the id nor the given bit of a
// row.
constexpr int X = PARM_EXTRA;

// Columns: form (place), keyword, id, type word, description, field, slot
// or terminal, given bit; then the default prepare applies and the
// attributes. The stored values are one device's: the geometry, the
// conductances, currents, capacitances and charges are asked times m.
// l, w, ad and as take the circuit's defaults in the temperature pass.
constexpr InstanceRow MOS6instanceRows[] = {
    InstanceRow::real("l", MOS6_L, RW | X, "Length", &I::l, MOS6_L_GIVEN),
    InstanceRow::real("w", MOS6_W, RW | X, "Width", &I::w, MOS6_W_GIVEN).timesM(),
    InstanceRow::real("m", MOS6_M, RW | X, "Parallel Multiplier", &I::m, MOS6_M_GIVEN).byDefault(1.0),
    InstanceRow::real("ad", MOS6_AD, RW | X, "Drain area", &I::ad, MOS6_AD_GIVEN).timesM(),
    InstanceRow::real("as", MOS6_AS, RW | X, "Source area", &I::as, MOS6_AS_GIVEN).timesM(),
    InstanceRow::real("pd", MOS6_PD, RW | X, "Drain perimeter", &I::pd, MOS6_PD_GIVEN).byDefault(0.0).timesM(),
    InstanceRow::real("ps", MOS6_PS, RW | X, "Source perimeter", &I::ps, MOS6_PS_GIVEN).byDefault(0.0).timesM(),
    InstanceRow::real("id", MOS6_CD, RO, "Drain current", &I::id).timesM(),
    InstanceRow::alias("cd", MOS6_CD, RO | PARM_ALIAS, "Drain current"),
    // The terminal currents and the power are sums of the last load's.
    InstanceRow::kind("is", MOS6_CS, RO, "Source current").acRefused(ERR_ASK_CURRENT),
    InstanceRow::kind("ig", MOS6_CG, RO, "Gate current ").acRefused(ERR_ASK_CURRENT),
    InstanceRow::kind("ib", MOS6_CB, RO, "Bulk current ").acRefused(ERR_ASK_CURRENT),
    InstanceRow::real("ibs", MOS6_CBS_CURRENT, RO, "B-S junction capacitance", &I::ibs).timesM(),
    InstanceRow::real("ibd", MOS6_CBD_CURRENT, RO, "B-D junction capacitance", &I::ibd).timesM(),
    InstanceRow::state("vgs", MOS6_VGS_PARAM, RO, "Gate-Source voltage", MOS_VGS),
    InstanceRow::state("vds", MOS6_VDS_PARAM, RO, "Drain-Source voltage", MOS_VDS),
    InstanceRow::state("vbs", MOS6_VBS_PARAM, RO, "Bulk-Source voltage", MOS_VBS),
    InstanceRow::state("vbd", MOS6_VBD_PARAM, RO | X, "Bulk-Drain voltage", MOS_VBD),
    InstanceRow::real("nrd", MOS6_NRD, RW | X, "Drain squares", &I::nrd, MOS6_NRD_GIVEN).timesM(),
    InstanceRow::real("nrs", MOS6_NRS, RW | X, "Source squares", &I::nrs, MOS6_NRS_GIVEN).timesM(),
    InstanceRow::flagBit("off", MOS6_OFF_PARAM, FLAG_IN, "Device initially off", MOS6_OFF),
    InstanceRow::real("icvds", MOS6_IC_VDS, RW | X, "Initial D-S voltage", &I::icvds, MOS6_ICVDS_GIVEN).byDefault(0.0),
    InstanceRow::real("icvgs", MOS6_IC_VGS, RW | X, "Initial G-S voltage", &I::icvgs, MOS6_ICVGS_GIVEN).byDefault(0.0),
    InstanceRow::real("icvbs", MOS6_IC_VBS, RW | X, "Initial B-S voltage", &I::icvbs, MOS6_ICVBS_GIVEN).byDefault(0.0),
    InstanceRow::real("temp", MOS6_TEMP, RW | X, "Instance temperature", &I::temp, MOS6_TEMP_GIVEN).celsius(),
    InstanceRow::real("dtemp", MOS6_DTEMP, RW | X, "Instance temperature difference", &I::dtemp, MOS6_DTEMP_GIVEN),
    // One to three values: vds, then vgs, then vbs.
    InstanceRow::kind("ic", MOS6_IC, PARM_IN | PARM_REAL | PARM_VECTOR, "Vector of D-S, G-S, B-S voltages"),
    InstanceRow::kind("sens_l", MOS6_L_SENS, FLAG_IN, "flag to request sensitivity WRT length"),
    InstanceRow::kind("sens_w", MOS6_W_SENS, FLAG_IN, "flag to request sensitivity WRT width"),
    InstanceRow::terminal("dnode", MOS6_DNODE, NODE, "Number of the drain node ", MOS_DRAIN_TERMINAL),
    InstanceRow::terminal("gnode", MOS6_GNODE, NODE, "Number of the gate node ", MOS_GATE_TERMINAL),
    InstanceRow::terminal("snode", MOS6_SNODE, NODE, "Number of the source node ", MOS_SOURCE_TERMINAL),
    InstanceRow::terminal("bnode", MOS6_BNODE, NODE, "Number of the node ", MOS_BULK_TERMINAL),
    // The internal nodes live in the shared MOSFET head.
    InstanceRow::kind("dnodeprime", MOS6_DNODEPRIME, NODE, "Number of int. drain node"),
    InstanceRow::kind("snodeprime", MOS6_SNODEPRIME, NODE, "Number of int. source node "),
    // 0 without the internal node, not an infinite resistance.
    InstanceRow::kind("rs", MOS6_SOURCERESIST, RO, "Source resistance"),
    InstanceRow::real("sourceconductance", MOS6_SOURCECONDUCT, RO | X, "Source conductance", &I::sourceconductance)
        .timesM(),
    InstanceRow::kind("rd", MOS6_DRAINRESIST, RO, "Drain resistance"),
    InstanceRow::real("drainconductance", MOS6_DRAINCONDUCT, RO | X, "Drain conductance", &I::drainconductance)
        .timesM(),
    InstanceRow::real("von", MOS6_VON, RO, "Turn-on voltage", &I::von),
    InstanceRow::real("vdsat", MOS6_VDSAT, RO, "Saturation drain voltage", &I::vdsat),
    InstanceRow::real("sourcevcrit", MOS6_SOURCEVCRIT, RO | X, "Critical source voltage", &I::sourcevcrit),
    InstanceRow::real("drainvcrit", MOS6_DRAINVCRIT, RO | X, "Critical drain voltage", &I::drainvcrit),
    InstanceRow::real("gmbs", MOS6_GMBS, RO, "Bulk-Source transconductance", &I::gmbs).timesM(),
    InstanceRow::real("gm", MOS6_GM, RO, "Transconductance", &I::gm).timesM(),
    InstanceRow::real("gds", MOS6_GDS, RO, "Drain-Source conductance", &I::gds).timesM(),
    InstanceRow::real("gbd", MOS6_GBD, RO, "Bulk-Drain conductance", &I::gbd).timesM(),
    InstanceRow::real("gbs", MOS6_GBS, RO, "Bulk-Source conductance", &I::gbs).timesM(),
    // Twice the Meyer half-capacitance of the states plus the overlap,
    // times m.
    InstanceRow::kind("cgs", MOS6_CAPGS, RO, "Gate-Source capacitance"),
    InstanceRow::kind("cgd", MOS6_CAPGD, RO, "Gate-Drain capacitance"),
    InstanceRow::kind("cgb", MOS6_CAPGB, RO, "Gate-Bulk capacitance"),
    InstanceRow::real("cbd", MOS6_CAPBD, RO, "Bulk-Drain capacitance", &I::capBD).timesM(),
    InstanceRow::real("cbs", MOS6_CAPBS, RO, "Bulk-Source capacitance", &I::capBS).timesM(),
    InstanceRow::real("cbd0", MOS6_CAPZEROBIASBD, RO, "Zero-Bias B-D junction capacitance", &I::cbd0).timesM(),
    InstanceRow::real("cbdsw0", MOS6_CAPZEROBIASBDSW, RO, " ", &I::cbdsw0).timesM(),
    InstanceRow::real("cbs0", MOS6_CAPZEROBIASBS, RO, "Zero-Bias B-S junction capacitance", &I::cbs0).timesM(),
    InstanceRow::real("cbssw0", MOS6_CAPZEROBIASBSSW, RO, " ", &I::cbssw0).timesM(),
    InstanceRow::state("cqgs", MOS6_CQGS_PARAM, RO | X, "Capacitance due to gate-source charge storage", MOS_CQGS)
        .timesM(),
    InstanceRow::state("cqgd", MOS6_CQGD_PARAM, RO | X, "Capacitance due to gate-drain charge storage", MOS_CQGD)
        .timesM(),
    InstanceRow::state("cqgb", MOS6_CQGB_PARAM, RO | X, "Capacitance due to gate-bulk charge storage", MOS_CQGB)
        .timesM(),
    InstanceRow::state("cqbd", MOS6_CQBD_PARAM, RO | X, "Capacitance due to bulk-drain charge storage", MOS_CQBD)
        .timesM(),
    InstanceRow::state("cqbs", MOS6_CQBS_PARAM, RO | X, "Capacitance due to bulk-source charge storage", MOS_CQBS)
        .timesM(),
    InstanceRow::state("qgs", MOS6_QGS_PARAM, RO | X, "Gate-Source charge storage", MOS_QGS).timesM(),
    InstanceRow::state("qgd", MOS6_QGD_PARAM, RO | X, "Gate-Drain charge storage", MOS_QGD).timesM(),
    InstanceRow::state("qgb", MOS6_QGB_PARAM, RO | X, "Gate-Bulk charge storage", MOS_QGB).timesM(),
    InstanceRow::state("qbd", MOS6_QBD_PARAM, RO | X, "Bulk-Drain charge storage", MOS_QBD).timesM(),
    InstanceRow::state("qbs", MOS6_QBS_PARAM, RO | X, "Bulk-Source charge storage", MOS_QBS).timesM(),
    InstanceRow::kind("p", MOS6_POWER, RO | X, "Instaneous power").acRefused(ERR_ASK_POWER),
    // The sensitivity entries read the circuit's sensitivity record.
    InstanceRow::kind("sens_l_dc", MOS6_L_SENS_DC, RO | X, "dc sensitivity wrt length"),
    InstanceRow::kind("sens_l_real", MOS6_L_SENS_REAL, RO | X, "real part of ac sensitivity wrt length"),
    InstanceRow::kind("sens_l_imag", MOS6_L_SENS_IMAG, RO | X, "imag part of ac sensitivity wrt length"),
    InstanceRow::kind("sens_l_mag", MOS6_L_SENS_MAG, RO | X, "sensitivity wrt l of ac magnitude"),
    InstanceRow::kind("sens_l_ph", MOS6_L_SENS_PH, RO | X, "sensitivity wrt l of ac phase"),
    InstanceRow::kind("sens_l_cplx", MOS6_L_SENS_CPLX, PARM_OUT | PARM_COMPLEX | X, "ac sensitivity wrt length"),
    InstanceRow::kind("sens_w_dc", MOS6_W_SENS_DC, RO | X, "dc sensitivity wrt width"),
    InstanceRow::kind("sens_w_real", MOS6_W_SENS_REAL, RO | X, "real part of ac sensitivity wrt width"),
    InstanceRow::kind("sens_w_imag", MOS6_W_SENS_IMAG, RO | X, "imag part of ac sensitivity wrt width"),
    InstanceRow::kind("sens_w_mag", MOS6_W_SENS_MAG, RO | X, "sensitivity wrt w of ac magnitude"),
    InstanceRow::kind("sens_w_ph", MOS6_W_SENS_PH, RO | X, "sensitivity wrt w of ac phase"),
    InstanceRow::kind("sens_w_cplx", MOS6_W_SENS_CPLX, PARM_OUT | PARM_COMPLEX | X, "ac sensitivity wrt width"),
};
// The count is written by hand in mos6_defs.h because the other files of the kind need it while
// the rows stay private here. An alias takes a row of its own: 79 ids plus cd, the second keyword
// of MOS6_CD, make 80. Adding a row without raising the enum gives 81 against 80 and stops the
// build, before the table and the descriptor list could disagree with the rows.
static_assert(std::size(MOS6instanceRows) == MOS6_INSTANCE_PARAM_COUNT);
// Both helpers give a negative result when they find nothing to object to. Keywords have to be
// unique within one table, as a repeated one would leave two rows answering to the same name. An
// id may appear again through an alias, as id and cd do. The instance's ps and the model's ps
// don't clash, since each table is checked by itself.
static_assert(DEVfirstBadId(MOS6instanceRows) < 0 && DEVfirstRepeatedKeyword(MOS6instanceRows) < 0);

// rd, rs, rsh, cbd, cbs, lambda, nsub, tox, tpg, nss and tnom have no
// default here: they act only when given, or the temperature pass derives
// them; lambda0 takes lambda's value in prepare when only lambda is given.
constexpr ModelRow MOS6modelRows[] = {
    ModelRow::kind("type", MOS6_MOD_TYPE, PARM_OUT | PARM_STRING, "N-channel or P-channel MOS"),
    ModelRow::real("vto", MOS6_MOD_VTO, RW, "Threshold voltage", &M::vto, MOS6_VTO_GIVEN).byDefault(0.0),
    ModelRow::alias("vt0", MOS6_MOD_VTO, RW | PARM_ALIAS),
    ModelRow::real("kv", MOS6_MOD_KV, RW, "Saturation voltage factor", &M::kv, MOS6_KV_GIVEN).byDefault(2.0),
    ModelRow::real("nv", MOS6_MOD_NV, RW, "Saturation voltage coeff.", &M::nv, MOS6_NV_GIVEN).byDefault(0.5),
    ModelRow::real("kc", MOS6_MOD_KC, RW, "Saturation current factor", &M::kc, MOS6_KC_GIVEN).byDefault(5e-5),
    ModelRow::real("nc", MOS6_MOD_NC, RW, "Saturation current coeff.", &M::nc, MOS6_NC_GIVEN).byDefault(1.0),
    ModelRow::real("nvth", MOS6_MOD_NVTH, RW, "Threshold voltage coeff.", &M::nvth, MOS6_NVTH_GIVEN).byDefault(0.5),
    ModelRow::real("ps", MOS6_MOD_PS, RW, "Sat. current modification  par.", &M::ps, MOS6_MOD_PS_GIVEN).byDefault(0.0),
    ModelRow::real("gamma", MOS6_MOD_GAMMA, RW, "Bulk threshold parameter", &M::gamma, MOS6_GAMMA_GIVEN)
        .byDefault(0.0),
    ModelRow::real("gamma1", MOS6_MOD_GAMMA1, RW, "Bulk threshold parameter 1", &M::gamma1, MOS6_GAMMA1_GIVEN)
        .byDefault(0.0),
    ModelRow::real("sigma", MOS6_MOD_SIGMA, RW, "Static feedback effect par.", &M::sigma, MOS6_SIGMA_GIVEN)
        .byDefault(0.0),
    ModelRow::real("phi", MOS6_MOD_PHI, RW, "Surface potential", &M::phi, MOS6_PHI_GIVEN).byDefault(0.6),
    ModelRow::real("lambda", MOS6_MOD_LAMBDA, RW, "Channel length modulation param.", &M::lambda, MOS6_LAMBDA_GIVEN),
    ModelRow::real(
        "lambda0", MOS6_MOD_LAMBDA0, RW, "Channel length modulation param. 0", &M::lambda0, MOS6_LAMBDA0_GIVEN),
    ModelRow::real(
        "lambda1", MOS6_MOD_LAMBDA1, RW, "Channel length modulation param. 1", &M::lambda1, MOS6_LAMBDA1_GIVEN)
        .byDefault(0.0),
    ModelRow::real("rd", MOS6_MOD_RD, RW, "Drain ohmic resistance", &M::rd, MOS6_RD_GIVEN),
    ModelRow::real("rs", MOS6_MOD_RS, RW, "Source ohmic resistance", &M::rs, MOS6_RS_GIVEN),
    ModelRow::real("cbd", MOS6_MOD_CBD, RW, "B-D junction capacitance", &M::cbd, MOS6_CBD_GIVEN),
    ModelRow::real("cbs", MOS6_MOD_CBS, RW, "B-S junction capacitance", &M::cbs, MOS6_CBS_GIVEN),
    ModelRow::real("is", MOS6_MOD_IS, RW, "Bulk junction sat. current", &M::is, MOS6_IS_GIVEN).byDefault(1e-14),
    ModelRow::real("pb", MOS6_MOD_PB, RW, "Bulk junction potential", &M::pb, MOS6_PB_GIVEN).byDefault(0.8),
    ModelRow::real("cgso", MOS6_MOD_CGSO, RW, "Gate-source overlap cap.", &M::cgso, MOS6_CGSO_GIVEN).byDefault(0.0),
    ModelRow::real("cgdo", MOS6_MOD_CGDO, RW, "Gate-drain overlap cap.", &M::cgdo, MOS6_CGDO_GIVEN).byDefault(0.0),
    ModelRow::real("cgbo", MOS6_MOD_CGBO, RW, "Gate-bulk overlap cap.", &M::cgbo, MOS6_CGBO_GIVEN).byDefault(0.0),
    ModelRow::real("rsh", MOS6_MOD_RSH, RW, "Sheet resistance", &M::rsh, MOS6_RSH_GIVEN),
    ModelRow::real("cj", MOS6_MOD_CJ, RW, "Bottom junction cap per area", &M::cj, MOS6_CJ_GIVEN).byDefault(0.0),
    ModelRow::real("mj", MOS6_MOD_MJ, RW, "Bottom grading coefficient", &M::mj, MOS6_MJ_GIVEN).byDefault(0.5),
    ModelRow::real("cjsw", MOS6_MOD_CJSW, RW, "Side junction cap per area", &M::cjsw, MOS6_CJSW_GIVEN)
        .byDefault(0.0),
    ModelRow::real("mjsw", MOS6_MOD_MJSW, RW, "Side grading coefficient", &M::mjsw, MOS6_MJSW_GIVEN).byDefault(0.5),
    ModelRow::real("js", MOS6_MOD_JS, RW, "Bulk jct. sat. current density", &M::js, MOS6_JS_GIVEN).byDefault(0.0),
    ModelRow::real("ld", MOS6_MOD_LD, RW, "Lateral diffusion", &M::ld, MOS6_LD_GIVEN).byDefault(0.0),
    ModelRow::real("tox", MOS6_MOD_TOX, RW, "Oxide thickness", &M::tox, MOS6_TOX_GIVEN),
    ModelRow::real("u0", MOS6_MOD_U0, RW, "Surface mobility", &M::u0, MOS6_U0_GIVEN).byDefault(600.0),
    ModelRow::alias("uo", MOS6_MOD_U0, RW | PARM_ALIAS),
    ModelRow::real("fc", MOS6_MOD_FC, RW, "Forward bias jct. fit parm.", &M::fc, MOS6_FC_GIVEN).byDefault(0.5),
    ModelRow::kind("nmos", MOS6_MOD_NMOS, FLAG_IN, "N type MOSfet model"),
    ModelRow::kind("pmos", MOS6_MOD_PMOS, FLAG_IN, "P type MOSfet model"),
    ModelRow::integer("tpg", MOS6_MOD_TPG, PARM_INOUT | PARM_INT, "Gate type", &M::tpg, MOS6_TPG_GIVEN),
    ModelRow::real("nsub", MOS6_MOD_NSUB, RW, "Substrate doping", &M::nsub, MOS6_NSUB_GIVEN),
    ModelRow::real("nss", MOS6_MOD_NSS, RW, "Surface state density", &M::nss, MOS6_NSS_GIVEN),
    ModelRow::real("tnom", MOS6_MOD_TNOM, RW, "Parameter measurement temperature", &M::tnom, MOS6_TNOM_GIVEN)
        .celsius(),
};
// Here 40 ids (101 to 140) and the two aliases vt0 and uo make 42 rows. The given bits number
// fewer, 38: the aliases name none, type can't be set, and nmos and pmos share MOS6_TYPE_GIVEN.
// Since 38 bits don't fit one 32-bit word, Mos6Model holds two, and the bits from MOS6_FC_GIVEN
// (32) on fall in the second.
static_assert(std::size(MOS6modelRows) == MOS6_MODEL_PARAM_COUNT);
// The same check as for the instance rows, made at compile time, which is why the rows have to
// stay constexpr. The aliases pass because vto and vt0, or u0 and uo, are different keywords for
// one id.
static_assert(DEVfirstBadId(MOS6modelRows) < 0 && DEVfirstRepeatedKeyword(MOS6modelRows) < 0);

} // namespace

// MOS6ask tries this table first and goes on to its own switch only when the row found is a kind
// row. A new kind row that can be asked therefore needs a case there too, or the ask ends in
// ERR_NO_PARAM. The pointer to m names the multiplier for the timesM rows: a stored id of 1 mA
// with m = 4 is asked as 4 mA. Length isn't marked, as devices in parallel add their widths and
// keep one length.
constexpr DevParamTable<Mos6Instance> MOS6instanceTable { MOS6instanceRows, MOS6_INSTANCE_PARAM_COUNT, "MOS6ask",
    DEV_AC_ASK_TEXT, &Mos6Instance::m };
// A model has no multiplier, so no member pointer is given and no model row is marked timesM.
// MOS6modelAsk passes MOS6_MOD_TYPE beside the table because the type row has no field of its own
// to read. The setter in mos6_defs.h likewise names the nmos and pmos ids, whose rows only carry
// the keyword and the type word.
constexpr DevParamTable<Mos6Model> MOS6modelTable { MOS6modelRows, MOS6_MODEL_PARAM_COUNT };
// The tables are typed by their record, Mos6Instance or Mos6Model, while both views have the one
// type DevTableView, so code that knows neither record can hold them. Each table is passed as a
// template argument, so it must be a constant with static storage and be defined above this line.
constexpr DevTableView MOS6instanceView = DEVtableView<MOS6instanceTable>(),
                       MOS6modelView = DEVtableView<MOS6modelTable>();

// Built from the same row arrays as the tables, so a keyword, id or type word is changed in one
// place and both the lists and the asks follow. The instance list comes first, matching the order
// of the two template counts, 80 and then 42. MOS6descriptor takes this object, and being
// constinit it can't be initialised by code that runs at start-up.
constexpr MosParamLists<MOS6_INSTANCE_PARAM_COUNT, MOS6_MODEL_PARAM_COUNT> MOS6params {
    DEVdescriptors(MOS6instanceRows), DEVdescriptors(MOS6modelRows)
};
