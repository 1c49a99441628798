// The level-2 JFET's parameter tables, as rows of the device kit.
#include "devices/bipolar/jfet2/jfet2_defs.h"

#include <iterator>

namespace {

using InstanceRow = DevParamRow<Jfet2Instance>;
using ModelRow = DevParamRow<Jfet2Model>;

// Type word of the real parameters that can be both set and asked. Rows that need more, or are not
// reals, spell their word out instead: ic adds PARM_VECTOR and off is a PARM_FLAG.
constexpr int RW = PARM_INOUT | PARM_REAL;
// For reals that can be asked but not set: the state slots, the source current, the power and the
// model's series conductances. No RO row has a given bit or a default, since no input sets one.
constexpr int RO = PARM_OUT | PARM_REAL;
// An attribute bit ORed onto a type word. Direction and value type stay as they are, so area with
// RW | X is still a real that can be set and asked. In the model table only gd, gs and tnom carry
// it.
constexpr int X = PARM_EXTRA;

// Columns: form (place), keyword, id, type word, description, field or
// slot, given bit; then the default prepare applies and the attributes.
// The texts are the program's own, misspellings included.
constexpr InstanceRow JFET2instanceRows[] = {
    InstanceRow::flagBit("off", JFET2_OFF_PARAM, PARM_INOUT | PARM_FLAG | X, "Device initially off", JFET2_OFF),
    // ic=vds[,vgs]
    InstanceRow::kind("ic", JFET2_IC, PARM_INOUT | PARM_REAL | PARM_VECTOR | X, "Initial VDS,VGS vector"),
    // Asked as area * m.
    InstanceRow::real("area", JFET2_AREA, RW | X, "Area factor", &Jfet2Instance::area, JFET2_AREA_GIVEN)
        .byDefault(1.0)
        .kindAsks(),
    InstanceRow::real("m", JFET2_M, RW | X, "Parallel Multiplier", &Jfet2Instance::m, JFET2_M_GIVEN).byDefault(1.0),
    InstanceRow::real(
        "ic-vds", JFET2_IC_VDS, RW | X, "Initial D-S voltage", &Jfet2Instance::icVDS, JFET2_ICVDS_GIVEN),
    InstanceRow::real(
        "ic-vgs", JFET2_IC_VGS, RW | X, "Initial G-S volrage", &Jfet2Instance::icVGS, JFET2_ICVGS_GIVEN),
    InstanceRow::real("temp", JFET2_TEMP, RW | X, "Instance temperature", &Jfet2Instance::temp, JFET2_TEMP_GIVEN)
        .celsius(),
    InstanceRow::real(
        "dtemp", JFET2_DTEMP, RW | X, "Instance temperature difference", &Jfet2Instance::dtemp, JFET2_DTEMP_GIVEN),
    InstanceRow::terminal("drain-node", JFET2_DRAINNODE, PARM_OUT | PARM_INT | X, "Number of drain node", FET_DRAIN),
    InstanceRow::terminal("gate-node", JFET2_GATENODE, PARM_OUT | PARM_INT | X, "Number of gate node", FET_GATE),
    InstanceRow::terminal(
        "source-node", JFET2_SOURCENODE, PARM_OUT | PARM_INT | X, "Number of source node", FET_SOURCE),
    // The internal nodes live in the group's part of the record.
    InstanceRow::kind("drain-prime-node", JFET2_DRAINPRIMENODE, PARM_OUT | PARM_INT | X, "Internal drain node"),
    InstanceRow::kind("source-prime-node", JFET2_SOURCEPRIMENODE, PARM_OUT | PARM_INT | X, "Internal source node"),
    InstanceRow::state("vgs", JFET2_VGS, RO, "Voltage G-S", FET_STATE_VGS),
    InstanceRow::state("vgd", JFET2_VGD, RO, "Voltage G-D", FET_STATE_VGD),
    InstanceRow::state("ig", JFET2_CG, RO, "Current at gate node", FET_STATE_IG).timesM(),
    InstanceRow::state("id", JFET2_CD, RO, "Current at drain node", FET_STATE_ID).timesM(),
    // -(id + ig) m.
    InstanceRow::kind("is", JFET2_CS, RO, "Source current").acRefused(ERR_ASK_CURRENT),
    InstanceRow::state("igd", JFET2_CGD, RO, "Current G-D", FET_STATE_IGD).timesM(),
    InstanceRow::state("gm", JFET2_GM, RO, "Transconductance", FET_STATE_GM).timesM(),
    InstanceRow::state("gds", JFET2_GDS, RO, "Conductance D-S", FET_STATE_GDS).timesM(),
    InstanceRow::state("ggs", JFET2_GGS, RO, "Conductance G-S", FET_STATE_GGS).timesM(),
    InstanceRow::state("ggd", JFET2_GGD, RO, "Conductance G-D", FET_STATE_GGD).timesM(),
    InstanceRow::state("qgs", JFET2_QGS, RO | X, "Charge storage G-S junction", FET_STATE_QGS).timesM(),
    InstanceRow::state("qgd", JFET2_QGD, RO | X, "Charge storage G-D junction", FET_STATE_QGD).timesM(),
    InstanceRow::state(
        "cqgs", JFET2_CQGS, RO | X, "Capacitance due to charge storage G-S junction", FET_STATE_CQGS)
        .timesM(),
    InstanceRow::state(
        "cqgd", JFET2_CQGD, RO | X, "Capacitance due to charge storage G-D junction", FET_STATE_CQGD)
        .timesM(),
    // (id vd + ig vg - (id + ig) vs) m at the terminals.
    InstanceRow::kind("p", JFET2_POWER, RO | X, "Power dissipated by the JFET2").acRefused(ERR_ASK_POWER),
    // The filtered states, not scaled by m.
    InstanceRow::state(
        "vtrap", JFET2_VTRAP, RO | X, "Quiescent drain feedback potential", JFET2_STATE_TRAP_B),
    InstanceRow::state("vpave", JFET2_PAVE, RO | X, "Quiescent power dissipation", JFET2_STATE_POWER),
};
// The count comes from the headers and also sizes JFET2instanceParams, so a row added or removed
// without changing it stops the build here. It stands at 30, with kind rows such as ic and
// ask-only rows such as vgs counted like the others.
static_assert(std::size(JFET2instanceRows) == JFET2_INSTANCE_PARAM_COUNT);
// Both searches give a negative number when they find no such row, and the compiler runs them, so
// a mistake in a row fails the build instead of a simulation. Keywords that overlap in meaning
// still need their own spelling and id: ic fills icVDS and icVGS through JFET2setParam, while
// ic-vds and ic-vgs each name one of those fields.
static_assert(DEVfirstBadId(JFET2instanceRows) < 0 && DEVfirstRepeatedKeyword(JFET2instanceRows) < 0);

// Every real row takes its default at prepare; hfgam takes lfgam's there
// and tnom the circuit's at the temperature pass, so neither has one here.
constexpr ModelRow JFET2modelRows[] = {
    ModelRow::kind("type", JFET2_MOD_TYPE, PARM_OUT | PARM_STRING, "N-type or P-type JFET2 model"),
    ModelRow::kind("njf", JFET2_MOD_NJF, PARM_INOUT | PARM_FLAG, "N type JFET2 model"),
    ModelRow::kind("pjf", JFET2_MOD_PJF, PARM_INOUT | PARM_FLAG, "P type JFET2 model"),
    ModelRow::alias("vt0", JFET2_MOD_VTO, RW | PARM_ALIAS),
    ModelRow::alias("vbi", JFET2_MOD_PB, RW | PARM_ALIAS),
    ModelRow::real("acgam", JFET2_MOD_ACGAM, RW, nullptr, &Jfet2Model::acgam, JFET2_ACGAM_GIVEN).byDefault(0.0),
    ModelRow::real("af", JFET2_MOD_AF, RW, "Flicker Noise Exponent", &Jfet2Model::af, JFET2_AF_GIVEN).byDefault(1.0),
    ModelRow::real("beta", JFET2_MOD_BETA, RW, "Transconductance parameter", &Jfet2Model::beta, JFET2_BETA_GIVEN)
        .byDefault(1e-4),
    ModelRow::real("cds", JFET2_MOD_CDS, RW, "D-S junction capacitance", &Jfet2Model::cds, JFET2_CDS_GIVEN)
        .byDefault(0.0),
    ModelRow::real("cgd", JFET2_MOD_CGD, RW, "G-D junction capacitance", &Jfet2Model::cgd, JFET2_CGD_GIVEN)
        .byDefault(0.0),
    ModelRow::real("cgs", JFET2_MOD_CGS, RW, "G-S junction capacitance", &Jfet2Model::cgs, JFET2_CGS_GIVEN)
        .byDefault(0.0),
    ModelRow::real(
        "delta", JFET2_MOD_DELTA, RW, "coef of thermal current reduction", &Jfet2Model::delta, JFET2_DELTA_GIVEN)
        .byDefault(0.0),
    ModelRow::real("hfeta", JFET2_MOD_HFETA, RW, "drain feedback modulation", &Jfet2Model::hfeta, JFET2_HFETA_GIVEN)
        .byDefault(0.0),
    ModelRow::real("hfe1", JFET2_MOD_HFE1, RW, nullptr, &Jfet2Model::hfe1, JFET2_HFE1_GIVEN).byDefault(0.0),
    ModelRow::real("hfe2", JFET2_MOD_HFE2, RW, nullptr, &Jfet2Model::hfe2, JFET2_HFE2_GIVEN).byDefault(0.0),
    ModelRow::real("hfg1", JFET2_MOD_HFG1, RW, nullptr, &Jfet2Model::hfg1, JFET2_HFG1_GIVEN).byDefault(0.0),
    ModelRow::real("hfg2", JFET2_MOD_HFG2, RW, nullptr, &Jfet2Model::hfg2, JFET2_HFG2_GIVEN).byDefault(0.0),
    ModelRow::real("mvst", JFET2_MOD_MVST, RW, "modulation index for subtreshold current", &Jfet2Model::mvst,
        JFET2_MVST_GIVEN)
        .byDefault(0.0),
    ModelRow::real(
        "mxi", JFET2_MOD_MXI, RW, "saturation potential modulation parameter", &Jfet2Model::mxi, JFET2_MXI_GIVEN)
        .byDefault(0.0),
    ModelRow::real("fc", JFET2_MOD_FC, RW, "Forward bias junction fit parm.", &Jfet2Model::fc, JFET2_FC_GIVEN)
        .byDefault(0.5),
    ModelRow::real("ibd", JFET2_MOD_IBD, RW, "Breakdown current of diode jnc", &Jfet2Model::ibd, JFET2_IBD_GIVEN)
        .byDefault(0.0),
    ModelRow::real("is", JFET2_MOD_IS, RW, "Gate junction saturation current", &Jfet2Model::is, JFET2_IS_GIVEN)
        .byDefault(1e-14),
    ModelRow::real("kf", JFET2_MOD_KF, RW, "Flicker Noise Coefficient", &Jfet2Model::kf, JFET2_KF_GIVEN)
        .byDefault(0.0),
    ModelRow::real(
        "lambda", JFET2_MOD_LAMBDA, RW, "Channel length modulation param.", &Jfet2Model::lambda, JFET2_LAMBDA_GIVEN)
        .byDefault(0.0),
    ModelRow::real("lfgam", JFET2_MOD_LFGAM, RW, "drain feedback parameter", &Jfet2Model::lfgam, JFET2_LFGAM_GIVEN)
        .byDefault(0.0),
    ModelRow::real("lfg1", JFET2_MOD_LFG1, RW, nullptr, &Jfet2Model::lfg1, JFET2_LFG1_GIVEN).byDefault(0.0),
    ModelRow::real("lfg2", JFET2_MOD_LFG2, RW, nullptr, &Jfet2Model::lfg2, JFET2_LFG2_GIVEN).byDefault(0.0),
    ModelRow::real("n", JFET2_MOD_N, RW, "gate junction ideality factor", &Jfet2Model::n, JFET2_N_GIVEN)
        .byDefault(1.0),
    ModelRow::real("p", JFET2_MOD_P, RW, "Power law (triode region)", &Jfet2Model::p, JFET2_P_GIVEN).byDefault(2.0),
    ModelRow::real("pb", JFET2_MOD_PB, RW, "Gate junction potential", &Jfet2Model::pb, JFET2_PB_GIVEN)
        .byDefault(1.0),
    ModelRow::real("q", JFET2_MOD_Q, RW, "Power Law (Saturated region)", &Jfet2Model::q, JFET2_Q_GIVEN)
        .byDefault(2.0),
    ModelRow::real("rd", JFET2_MOD_RD, RW, "Drain ohmic resistance", &Jfet2Model::rd, JFET2_RD_GIVEN).byDefault(0.0),
    ModelRow::real("rs", JFET2_MOD_RS, RW, "Source ohmic resistance", &Jfet2Model::rs, JFET2_RS_GIVEN)
        .byDefault(0.0),
    ModelRow::real("taud", JFET2_MOD_TAUD, RW, "Thermal relaxation time", &Jfet2Model::taud, JFET2_TAUD_GIVEN)
        .byDefault(0.0),
    ModelRow::real(
        "taug", JFET2_MOD_TAUG, RW, "Drain feedback relaxation time", &Jfet2Model::taug, JFET2_TAUG_GIVEN)
        .byDefault(0.0),
    ModelRow::real("vbd", JFET2_MOD_VBD, RW, "Breakdown potential of diode jnc", &Jfet2Model::vbd, JFET2_VBD_GIVEN)
        .byDefault(1.0),
    ModelRow::real("ver", JFET2_MOD_VER, RW, "version number of PS model", &Jfet2Model::ver, JFET2_VER_GIVEN)
        .byDefault(0.0),
    ModelRow::real("vst", JFET2_MOD_VST, RW, "Crit Poten subthreshold conductn", &Jfet2Model::vst, JFET2_VST_GIVEN)
        .byDefault(0.0),
    ModelRow::real("vto", JFET2_MOD_VTO, RW, "Threshold voltage", &Jfet2Model::vto, JFET2_VTO_GIVEN)
        .byDefault(-2.0),
    ModelRow::real("xc", JFET2_MOD_XC, RW, "amount of cap. red at pinch-off", &Jfet2Model::xc, JFET2_XC_GIVEN)
        .byDefault(0.0),
    ModelRow::real("xi", JFET2_MOD_XI, RW, "velocity saturation index", &Jfet2Model::xi, JFET2_XI_GIVEN)
        .byDefault(1000.0),
    ModelRow::real("z", JFET2_MOD_Z, RW, "rate of velocity saturation", &Jfet2Model::z, JFET2_Z_GIVEN).byDefault(1.0),
    ModelRow::real("hfgam", JFET2_MOD_HFGAM, RW, "high freq drain feedback parm", &Jfet2Model::hfgam,
        JFET2_HFGAM_GIVEN),
    ModelRow::real("gd", JFET2_MOD_DRAINCONDUCT, RO | X, "Drain conductance", &Jfet2Model::drainConductance),
    ModelRow::real("gs", JFET2_MOD_SOURCECONDUCT, RO | X, "Source conductance", &Jfet2Model::sourceConductance),
    ModelRow::real(
        "tnom", JFET2_MOD_TNOM, RW | X, "parameter measurement temperature", &Jfet2Model::tnom, JFET2_TNOM_GIVEN)
        .celsius(),
};
// Rows are counted, not fields: 3 kind rows, 2 aliases and 41 real rows make 46. Of the real rows
// 37 carry a default. The other four are hfgam, copied from lfgam in JFET2prepare when not given,
// tnom, and the conductances gd and gs, which the temperature pass supplies.
static_assert(std::size(JFET2modelRows) == JFET2_MODEL_PARAM_COUNT);
// An alias shares its target's id, vt0 that of vto and vbi that of pb, and the id check accepts
// this, while every keyword must differ. Either spelling therefore reaches JFET2setModelParam as
// the same id, and the aliases need no case of their own there.
static_assert(DEVfirstBadId(JFET2modelRows) < 0 && DEVfirstRepeatedKeyword(JFET2modelRows) < 0);

} // namespace

// JFET2setParam and JFET2prepare both work from this table. Setting goes through DEVsetParam,
// which answers DEV_KIND_ROW for a row the table cannot handle alone, and the caller then deals
// with that id itself, as it does for ic. The pointer to m names the multiplier for the rows
// marked timesM: with m = 2 and a stored drain current of 1 mA, asking id gives 2 mA, while vgs,
// which is not marked, comes back as stored.
constexpr DevParamTable<Jfet2Instance> JFET2instanceTable { JFET2instanceRows, JFET2_INSTANCE_PARAM_COUNT,
    "JFET2ask", DEV_AC_ASK_TEXT, &Jfet2Instance::m };
// No ask name, text or multiplier is passed, as no model row is marked timesM or acRefused.
// JFET2prepare applies this table's defaults before it copies lfgam to hfgam. In the other order,
// a model that gives neither would copy lfgam before its default of 0 was in place.
constexpr DevParamTable<Jfet2Model> JFET2modelTable { JFET2modelRows, JFET2_MODEL_PARAM_COUNT };
// The table is a template argument, so it has to be a compile-time constant defined above this
// line.
constexpr DevTableView JFET2instanceView = DEVtableView<JFET2instanceTable>();
// This has the same type as the instance view although the tables beneath describe different
// structs, so code can handle either one without knowing Jfet2Instance or Jfet2Model.
constexpr DevTableView JFET2modelView = DEVtableView<JFET2modelTable>();

// Built from the rows at compile time, so a keyword, id or type word is edited in the row table
// only and the descriptors follow. The array length is the count checked above.
constexpr std::array<ParamDescriptor, JFET2_INSTANCE_PARAM_COUNT> JFET2instanceParams =
    DEVdescriptors(JFET2instanceRows);
// Alias and kind rows have their place here too, which is why the length is the full row count.
// Seven of the rows, among them acgam, hfe1 and lfg1, pass a null description.
constexpr std::array<ParamDescriptor, JFET2_MODEL_PARAM_COUNT> JFET2modelParams = DEVdescriptors(JFET2modelRows);
// The count again as an object, so that its address can be taken. The MESFET's descriptor uses its
// own counts this way, through &MESinstanceParamCount, which a bare enumerator would not allow.
const int JFET2instanceParamCount = JFET2_INSTANCE_PARAM_COUNT;
// Counts the rows of JFET2modelParams, aliases included, so it is larger than the number of
// distinct model parameters.
const int JFET2modelParamCount = JFET2_MODEL_PARAM_COUNT;
