// The JFET's parameter tables, as rows of the device kit.
#include "devices/bipolar/jfet/jfet_defs.h"

#include <iterator>

namespace {

using InstanceRow = DevParamRow<JfetInstance>;
using ModelRow = DevParamRow<JfetModel>;

// The value can be both set and asked. In these tables the real rows of this kind that hold a
// field also name a given bit, which is how the later passes tell a user's value from a default.
constexpr int RW = PARM_INOUT | PARM_REAL;
// For results that can be asked but not set; the rows using it carry no given bit.
constexpr int RO = PARM_OUT | PARM_REAL;
constexpr int X = PARM_EXTRA;

// Columns: form (place), keyword, id, type word, description, field or
// slot, given bit; then the default prepare applies and the attributes.
// The texts are the program's own, misspellings included.
constexpr InstanceRow JFETinstanceRows[] = {
    InstanceRow::flagBit("off", JFET_OFF_PARAM, PARM_INOUT | PARM_FLAG | X, "Device initially off", JFET_OFF),
    // ic=vds[,vgs]
    InstanceRow::kind("ic", JFET_IC, PARM_INOUT | PARM_REAL | PARM_VECTOR | X, "Initial VDS,VGS vector"),
    // Asked as area * m.
    InstanceRow::real("area", JFET_AREA, RW | X, "Area factor", &JfetInstance::area, JFET_AREA_GIVEN)
        .byDefault(1.0)
        .kindAsks(),
    InstanceRow::real("m", JFET_M, RW | X, "Parallel multiplier", &JfetInstance::m, JFET_M_GIVEN).byDefault(1.0),
    InstanceRow::real("ic-vds", JFET_IC_VDS, RW | X, "Initial D-S voltage", &JfetInstance::icVDS, JFET_ICVDS_GIVEN),
    InstanceRow::real("ic-vgs", JFET_IC_VGS, RW | X, "Initial G-S volrage", &JfetInstance::icVGS, JFET_ICVGS_GIVEN),
    InstanceRow::real("temp", JFET_TEMP, RW | X, "Instance temperature", &JfetInstance::temp, JFET_TEMP_GIVEN)
        .celsius(),
    InstanceRow::real(
        "dtemp", JFET_DTEMP, RW | X, "Instance temperature difference", &JfetInstance::dtemp, JFET_DTEMP_GIVEN),
    InstanceRow::terminal("drain-node", JFET_DRAINNODE, PARM_OUT | PARM_INT | X, "Number of drain node", FET_DRAIN),
    InstanceRow::terminal("gate-node", JFET_GATENODE, PARM_OUT | PARM_INT | X, "Number of gate node", FET_GATE),
    InstanceRow::terminal(
        "source-node", JFET_SOURCENODE, PARM_OUT | PARM_INT | X, "Number of source node", FET_SOURCE),
    // The internal nodes live in the group's part of the record.
    InstanceRow::kind("drain-prime-node", JFET_DRAINPRIMENODE, PARM_OUT | PARM_INT | X, "Internal drain node"),
    InstanceRow::kind("source-prime-node", JFET_SOURCEPRIMENODE, PARM_OUT | PARM_INT | X, "Internal source node"),
    InstanceRow::state("vgs", JFET_VGS, RO, "Voltage G-S", FET_STATE_VGS),
    InstanceRow::state("vgd", JFET_VGD, RO, "Voltage G-D", FET_STATE_VGD),
    InstanceRow::state("ig", JFET_CG, RO, "Current at gate node", FET_STATE_IG).timesM(),
    InstanceRow::state("id", JFET_CD, RO, "Current at drain node", FET_STATE_ID).timesM(),
    // -(id + ig) m.
    InstanceRow::kind("is", JFET_CS, RO, "Source current").acRefused(ERR_ASK_CURRENT),
    InstanceRow::state("igd", JFET_CGD, RO, "Current G-D", FET_STATE_IGD).timesM(),
    InstanceRow::state("gm", JFET_GM, RO, "Transconductance", FET_STATE_GM).timesM(),
    InstanceRow::state("gds", JFET_GDS, RO, "Conductance D-S", FET_STATE_GDS).timesM(),
    InstanceRow::state("ggs", JFET_GGS, RO, "Conductance G-S", FET_STATE_GGS).timesM(),
    InstanceRow::state("ggd", JFET_GGD, RO, "Conductance G-D", FET_STATE_GGD).timesM(),
    InstanceRow::state("qgs", JFET_QGS, RO | X, "Charge storage G-S junction", FET_STATE_QGS).timesM(),
    InstanceRow::state("qgd", JFET_QGD, RO | X, "Charge storage G-D junction", FET_STATE_QGD).timesM(),
    InstanceRow::state(
        "cqgs", JFET_CQGS, RO | X, "Capacitance due to charge storage G-S junction", FET_STATE_CQGS)
        .timesM(),
    InstanceRow::state(
        "cqgd", JFET_CQGD, RO | X, "Capacitance due to charge storage G-D junction", FET_STATE_CQGD)
        .timesM(),
    // (id vd + ig vg - (id + ig) vs) m at the terminals.
    InstanceRow::kind("p", JFET_POWER, RO | X, "Power dissipated by the JFET").acRefused(ERR_ASK_POWER),
};
// The header declares the descriptor array with this count, so a new row needs the enumerator
// raised with it. A mismatch stops the build here.
static_assert(std::size(JFETinstanceRows) == JFET_INSTANCE_PARAM_COUNT);
// Both checks return a negative number when they find nothing, so a repeated keyword is caught at
// compile time.
static_assert(DEVfirstBadId(JFETinstanceRows) < 0 && DEVfirstRepeatedKeyword(JFETinstanceRows) < 0);

// tnom has no default: the temperature pass takes the circuit's.
constexpr ModelRow JFETmodelRows[] = {
    ModelRow::kind("type", JFET_MOD_TYPE, PARM_OUT | PARM_STRING, "N-type or P-type JFET model"),
    ModelRow::kind("njf", JFET_MOD_NJF, PARM_IN | PARM_FLAG, "N type JFET model"),
    ModelRow::kind("pjf", JFET_MOD_PJF, PARM_IN | PARM_FLAG, "P type JFET model"),
    ModelRow::real("vt0", JFET_MOD_VTO, RW, "Threshold voltage", &JfetModel::vto, JFET_VTO_GIVEN).byDefault(-2.0),
    ModelRow::alias("vto", JFET_MOD_VTO, RW | PARM_ALIAS),
    ModelRow::real("beta", JFET_MOD_BETA, RW, "Transconductance parameter", &JfetModel::beta, JFET_BETA_GIVEN)
        .byDefault(1e-4),
    ModelRow::real(
        "lambda", JFET_MOD_LAMBDA, RW, "Channel length modulation param.", &JfetModel::lambda, JFET_LAMBDA_GIVEN)
        .byDefault(0.0),
    ModelRow::real("rd", JFET_MOD_RD, RW, "Drain ohmic resistance", &JfetModel::rd, JFET_RD_GIVEN).byDefault(0.0),
    ModelRow::real("gd", JFET_MOD_DRAINCONDUCT, RO | X, "Drain conductance", &JfetModel::drainConductance),
    ModelRow::real("rs", JFET_MOD_RS, RW, "Source ohmic resistance", &JfetModel::rs, JFET_RS_GIVEN).byDefault(0.0),
    ModelRow::real("gs", JFET_MOD_SOURCECONDUCT, RO | X, "Source conductance", &JfetModel::sourceConductance),
    ModelRow::real("cgs", JFET_MOD_CGS, RW, "G-S junction capactance", &JfetModel::cgs, JFET_CGS_GIVEN)
        .byDefault(0.0),
    ModelRow::real("cgd", JFET_MOD_CGD, RW, "G-D junction cap", &JfetModel::cgd, JFET_CGD_GIVEN).byDefault(0.0),
    ModelRow::real("pb", JFET_MOD_PB, RW, "Gate junction potential", &JfetModel::pb, JFET_PB_GIVEN).byDefault(1.0),
    ModelRow::real("is", JFET_MOD_IS, RW, "Gate junction saturation current", &JfetModel::is, JFET_IS_GIVEN)
        .byDefault(1e-14),
    ModelRow::real("fc", JFET_MOD_FC, RW, "Forward bias junction fit parm.", &JfetModel::fc, JFET_FC_GIVEN)
        .byDefault(0.5),
    ModelRow::real("b", JFET_MOD_B, RW, "Doping tail parameter", &JfetModel::b, JFET_B_GIVEN).byDefault(1.0),
    ModelRow::real(
        "tnom", JFET_MOD_TNOM, RW | X, "parameter measurement temperature", &JfetModel::tnom, JFET_TNOM_GIVEN)
        .celsius(),
    ModelRow::real("kf", JFET_MOD_KF, RW, "Flicker Noise Coefficient", &JfetModel::kf, JFET_KF_GIVEN).byDefault(0.0),
    ModelRow::real("af", JFET_MOD_AF, RW, "Flicker Noise Exponent", &JfetModel::af, JFET_AF_GIVEN).byDefault(1.0),
};
// The count of 20 includes the alias row and the two conductances that can only be asked. The
// given bits of these rows run from 0 to 13 in the model's single word, so a new parameter takes
// the next free bit in jfet_defs.h.
static_assert(std::size(JFETmodelRows) == JFET_MODEL_PARAM_COUNT);
// vt0 and its alias vto share one id on purpose and still pass, since their keywords differ.
static_assert(DEVfirstBadId(JFETmodelRows) < 0 && DEVfirstRepeatedKeyword(JFETmodelRows) < 0);

} // namespace

// The extern declaration in the header gives this constant external linkage; without it a
// namespace-scope constexpr would be local to this file and jfet_ask.cpp could not link to it.
// Rows marked as the kind's own are left to the switch in JFETask, so a new one needs a case there
// or asking it ends in ERR_NO_PARAM. The last member names the multiplier for the rows marked
// timesM: with m = 3 a stored drain current of 2 mA is reported as 6 mA.
constexpr DevParamTable<JfetInstance> JFETinstanceTable { JFETinstanceRows, JFET_INSTANCE_PARAM_COUNT, "JFETask",
    DEV_AC_ASK_TEXT, &JfetInstance::m };
// No multiplier is named, as no model row is scaled by one. Of the rows left to the kind,
// JFETmodelAsk answers only the type; njf and pjf are flags for setting. With all defaults in
// place, b = 1, pb = 1 and vto = -2 make the doping-tail factor (1 - 1) / (1 + 2) = 0, so the
// channel follows the plain square law.
constexpr DevParamTable<JfetModel> JFETmodelTable { JFETmodelRows, JFET_MODEL_PARAM_COUNT };
// The table is itself the template argument, so it has to be a constant defined before this line.
constexpr DevTableView JFETinstanceView = DEVtableView<JFETinstanceTable>();
constexpr DevTableView JFETmodelView = DEVtableView<JFETmodelTable>();

// Built at compile time from the same rows as the table, so a keyword, id or description is edited
// in one place. JFETdescriptor stores the address of the first element and is constinit, which
// works because this array has static storage.
constexpr std::array<ParamDescriptor, JFET_INSTANCE_PARAM_COUNT> JFETinstanceParams =
    DEVdescriptors(JFETinstanceRows);
constexpr std::array<ParamDescriptor, JFET_MODEL_PARAM_COUNT> JFETmodelParams = DEVdescriptors(JFETmodelRows);
// The descriptor holds the addresses of these two counts. An enumerator has no address, so each
// count needs an object of its own.
const int JFETinstanceParamCount = JFET_INSTANCE_PARAM_COUNT;
const int JFETmodelParamCount = JFET_MODEL_PARAM_COUNT;
