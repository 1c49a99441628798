// The MESFET's parameter tables, as rows of the device kit.
#include "devices/bipolar/mes/mes_defs.h"

#include <iterator>

namespace {

using InstanceRow = DevParamRow<MesInstance>;
using ModelRow = DevParamRow<MesModel>;

// Settable and askable reals. Every RW row carries a given bit except the alias vto, which shares
// its id with vt0. MESinitialCond passes on the bits of icvds and icvgs, and those two rows
// declare no default.
constexpr int RW = PARM_INOUT | PARM_REAL;
// Results only, with no given bit and no default: the values come from the state slots, from
// fields that MEStemp computes, or, for the kind rows, from code outside the table.
constexpr int RO = PARM_OUT | PARM_REAL;
// Carries neither direction nor value type, so it is always combined with words that do.
constexpr int X = PARM_EXTRA;

// Columns: form (place), keyword, id, type word, description, field or
// slot, given bit; then the default prepare applies and the attributes.
// The rows cg, cd and cgd report the currents of their slots, whatever
// their texts say.
constexpr InstanceRow MESinstanceRows[] = {
    // Listed as an output; the card's off flag still sets it (MESsetParam).
    InstanceRow::integer("off", MES_OFF, PARM_OUT | PARM_FLAG | X, "Device initially off", &MesInstance::off),
    // Asked as area * m.
    InstanceRow::real("area", MES_AREA, RW | X, "Area factor", &MesInstance::area, MES_AREA_GIVEN)
        .byDefault(1.0)
        .kindAsks(),
    InstanceRow::real("m", MES_M, RW | X, "Parallel Multiplier", &MesInstance::m, MES_M_GIVEN).byDefault(1.0),
    InstanceRow::real("icvds", MES_IC_VDS, RW | X, "Initial D-S voltage", &MesInstance::icVDS, MES_ICVDS_GIVEN),
    InstanceRow::real("icvgs", MES_IC_VGS, RW | X, "Initial G-S voltage", &MesInstance::icVGS, MES_ICVGS_GIVEN),
    InstanceRow::terminal("dnode", MES_DRAINNODE, PARM_OUT | PARM_INT | X, "Number of drain node", FET_DRAIN),
    InstanceRow::terminal("gnode", MES_GATENODE, PARM_OUT | PARM_INT | X, "Number of gate node", FET_GATE),
    InstanceRow::terminal("snode", MES_SOURCENODE, PARM_OUT | PARM_INT | X, "Number of source node", FET_SOURCE),
    // The internal nodes live in the group's part of the record.
    InstanceRow::kind(
        "dprimenode", MES_DRAINPRIMENODE, PARM_OUT | PARM_INT | X, "Number of internal drain node"),
    InstanceRow::kind(
        "sprimenode", MES_SOURCEPRIMENODE, PARM_OUT | PARM_INT | X, "Number of internal source node"),
    InstanceRow::state("vgs", MES_VGS, RO, "Gate-Source voltage", FET_STATE_VGS),
    InstanceRow::state("vgd", MES_VGD, RO, "Gate-Drain voltage", FET_STATE_VGD),
    InstanceRow::state("cg", MES_CG, RO, "Gate capacitance", FET_STATE_IG).timesM(),
    InstanceRow::state("cd", MES_CD, RO, "Drain capacitance", FET_STATE_ID).timesM(),
    InstanceRow::state("cgd", MES_CGD, RO, "Gate-Drain capacitance", FET_STATE_IGD).timesM(),
    InstanceRow::state("gm", MES_GM, RO, "Transconductance", FET_STATE_GM).timesM(),
    InstanceRow::state("gds", MES_GDS, RO, "Drain-Source conductance", FET_STATE_GDS).timesM(),
    InstanceRow::state("ggs", MES_GGS, RO, "Gate-Source conductance", FET_STATE_GGS).timesM(),
    InstanceRow::state("ggd", MES_GGD, RO, "Gate-Drain conductance", FET_STATE_GGD).timesM(),
    InstanceRow::state("cqgs", MES_CQGS, RO, "Capacitance due to gate-source charge storage", FET_STATE_CQGS)
        .timesM(),
    InstanceRow::state("cqgd", MES_CQGD, RO, "Capacitance due to gate-drain charge storage", FET_STATE_CQGD)
        .timesM(),
    InstanceRow::state("qgs", MES_QGS, RO | X, "Gate-Source charge storage", FET_STATE_QGS).timesM(),
    InstanceRow::state("qgd", MES_QGD, RO | X, "Gate-Drain charge storage", FET_STATE_QGD).timesM(),
    // -(cd + cg) m.
    InstanceRow::kind("is", MES_CS, RO, "Source current").acRefused(ERR_ASK_CURRENT),
    // (cd vd + cg vg - (cd + cg) vs) m at the terminals.
    InstanceRow::kind("p", MES_POWER, RO, "Power dissipated by the mesfet").acRefused(ERR_ASK_POWER),
};
// The tables and descriptor arrays below are sized by this constant and not by the rows, so a row
// added or removed without changing it must stop the build here.
static_assert(std::size(MESinstanceRows) == MES_INSTANCE_PARAM_COUNT);
// A negative answer is the passing one for both searches.
static_assert(DEVfirstBadId(MESinstanceRows) < 0 && DEVfirstRepeatedKeyword(MESinstanceRows) < 0);

// The type, nmf and pmf rows have no field: for the two flags MESsetModelParam gets DEV_KIND_ROW
// back from the table and writes channelType, 1 or -1, itself. MESprepare applies the defaults,
// and they must be in place before MEStemp derives gd, gs, depl_cap and vcrit. With the defaults,
// rd = 0 gives gd = 0 instead of a division by zero, and depl_cap = 0.5 * 1.0 = 0.5. The default
// alpha of 2 makes the channel saturate from vds = 3 / 2 = 1.5 V and smooths the gate charge over
// 1 / 2 = 0.5 V.
constexpr ModelRow MESmodelRows[] = {
    ModelRow::kind("type", MES_MOD_TYPE, PARM_OUT | PARM_STRING, "N-type or P-type MESfet model"),
    ModelRow::kind("nmf", MES_MOD_NMF, PARM_IN | PARM_FLAG, "N type MESfet model"),
    ModelRow::kind("pmf", MES_MOD_PMF, PARM_IN | PARM_FLAG, "P type MESfet model"),
    ModelRow::real("vt0", MES_MOD_VTO, RW, "Pinch-off voltage", &MesModel::vto, MES_VTO_GIVEN).byDefault(-2.0),
    ModelRow::alias("vto", MES_MOD_VTO, RW | PARM_ALIAS),
    ModelRow::real("alpha", MES_MOD_ALPHA, RW, "Saturation voltage parameter", &MesModel::alpha, MES_ALPHA_GIVEN)
        .byDefault(2.0),
    ModelRow::real("beta", MES_MOD_BETA, RW, "Transconductance parameter", &MesModel::beta, MES_BETA_GIVEN)
        .byDefault(0.0025),
    ModelRow::real(
        "lambda", MES_MOD_LAMBDA, RW, "Channel length modulation parm.", &MesModel::lambda, MES_LAMBDA_GIVEN)
        .byDefault(0.0),
    ModelRow::real("b", MES_MOD_B, RW, "Doping tail extending parameter", &MesModel::b, MES_B_GIVEN).byDefault(0.3),
    ModelRow::real("rd", MES_MOD_RD, RW, "Drain ohmic resistance", &MesModel::rd, MES_RD_GIVEN).byDefault(0.0),
    ModelRow::real("gd", MES_MOD_DRAINCONDUCT, RO | X, "Drain conductance", &MesModel::drainConductance),
    ModelRow::real("rs", MES_MOD_RS, RW, "Source ohmic resistance", &MesModel::rs, MES_RS_GIVEN).byDefault(0.0),
    ModelRow::real("gs", MES_MOD_SOURCECONDUCT, RO | X, "Source conductance", &MesModel::sourceConductance),
    ModelRow::real("cgs", MES_MOD_CGS, RW, "G-S junction capacitance", &MesModel::cgs, MES_CGS_GIVEN).byDefault(0.0),
    ModelRow::real("cgd", MES_MOD_CGD, RW, "G-D junction capacitance", &MesModel::cgd, MES_CGD_GIVEN).byDefault(0.0),
    ModelRow::real("pb", MES_MOD_PB, RW, "Gate junction potential", &MesModel::pb, MES_PB_GIVEN).byDefault(1.0),
    ModelRow::real("is", MES_MOD_IS, RW, "Junction saturation current", &MesModel::is, MES_IS_GIVEN).byDefault(1e-14),
    ModelRow::real("fc", MES_MOD_FC, RW, "Forward bias junction fit parm.", &MesModel::fc, MES_FC_GIVEN)
        .byDefault(0.5),
    ModelRow::real("depl_cap", MES_MOD_DEPLETIONCAP, RO, "Depletion capacitance", &MesModel::deplCap),
    ModelRow::real("vcrit", MES_MOD_VCRIT, RO, "Critical voltage", &MesModel::vcrit),
    ModelRow::real("kf", MES_MOD_KF, RW, "Flicker noise coefficient", &MesModel::kf, MES_KF_GIVEN).byDefault(0.0),
    ModelRow::real("af", MES_MOD_AF, RW, "Flicker noise exponent", &MesModel::af, MES_AF_GIVEN).byDefault(1.0),
};
// This counts rows, not ids: vt0 and vto are two rows with one id.
static_assert(std::size(MESmodelRows) == MES_MODEL_PARAM_COUNT);
// Keywords must be unique within one table only. Both is and cgd occur in the two tables with
// different meanings: an instance answers with currents, a model with its saturation current and a
// capacitance.
static_assert(DEVfirstBadId(MESmodelRows) < 0 && DEVfirstRepeatedKeyword(MESmodelRows) < 0);

} // namespace

// MESsetParam stores the off flag before it turns to this table, because the row is listed as an
// output. The kind rows here are all outputs too, so setting needs no switch after the table,
// unlike the model's.
constexpr DevParamTable<MesInstance> MESinstanceTable { MESinstanceRows, MES_INSTANCE_PARAM_COUNT, "MESask",
    DEV_AC_ASK_TEXT_IN, &MesInstance::m };
// Shared by MESsetModelParam, which sets through it, and MESprepare, which fills in the defaults
// from it.
constexpr DevParamTable<MesModel> MESmodelTable { MESmodelRows, MES_MODEL_PARAM_COUNT };
// The table is a template argument, so it has to be defined above this line.
constexpr DevTableView MESinstanceView = DEVtableView<MESinstanceTable>();
constexpr DevTableView MESmodelView = DEVtableView<MESmodelTable>();

// Built at compile time from the same rows as the tables, so an edited row reaches both.
constexpr std::array<ParamDescriptor, MES_INSTANCE_PARAM_COUNT> MESinstanceParams = DEVdescriptors(MESinstanceRows);
constexpr std::array<ParamDescriptor, MES_MODEL_PARAM_COUNT> MESmodelParams = DEVdescriptors(MESmodelRows);
// A namespace-scope const is local to its source file unless an extern declaration comes first,
// which matters to users elsewhere.
const int MESinstanceParamCount = MES_INSTANCE_PARAM_COUNT;
const int MESmodelParamCount = MES_MODEL_PARAM_COUNT;
