// The lossy line's parameter tables, as rows of the device kit, set and
// ask.
#include "devices/elementary/ltra/ltra_defs.h"

#include "devices/elementary/common/elt_line_ic.h"

#include <iterator>

namespace {

using Row = DevParamRow<LtraInstance>;
using ModelRow = DevParamRow<LtraModel>;

// Sets and reads the line's instance and model values by id, from two tables of rows built at
// compile time. A request goes to the table, which deals with rows bound to a field or terminal;
// DEV_KIND_ROW hands the rest back to the functions here, which know what those rows mean. A few
// model ids are handled before the table sees them. The exported views and descriptor arrays
// derive from the same rows, so a change to a row reaches the listing as well.
constexpr int RW_LISTED = PARM_INOUT | PARM_REAL | PARM_EXTRA;
constexpr int FLAG_LISTED = PARM_INOUT | PARM_FLAG | PARM_EXTRA;
constexpr int NODE = PARM_OUT | PARM_INT | PARM_EXTRA;

// Columns: form (place), keyword, id, type word, description, field or
// terminal; then the given field.
constexpr Row LTRArows[] = {
    Row::real("v1", LTRA_V1, RW_LISTED, "Initial voltage at end 1", &LtraInstance::v1).givenBy(&LtraInstance::v1Given),
    Row::real("v2", LTRA_V2, RW_LISTED, "Initial voltage at end 2", &LtraInstance::v2).givenBy(&LtraInstance::v2Given),
    Row::real("i1", LTRA_I1, RW_LISTED, "Initial current at end 1", &LtraInstance::i1).givenBy(&LtraInstance::i1Given),
    Row::real("i2", LTRA_I2, RW_LISTED, "Initial current at end 2", &LtraInstance::i2).givenBy(&LtraInstance::i2Given),
    Row::kind("ic", LTRA_IC, PARM_IN | PARM_REAL | PARM_VECTOR, "Initial condition vector:v1,i1,v2,i2"),
    Row::terminal("pos_node1", LTRA_POS_NODE1, NODE, "Positive node of end 1 of t-line", 0),
    Row::terminal("neg_node1", LTRA_NEG_NODE1, NODE, "Negative node of end 1 of t.line", 1),
    Row::terminal("pos_node2", LTRA_POS_NODE2, NODE, "Positive node of end 2 of t-line", 2),
    Row::terminal("neg_node2", LTRA_NEG_NODE2, NODE, "Negative node of end 2 of t-line", 3),
};
// The count also sizes the descriptor array and is exported on its own, so adding a row means
// raising LTRA_PARAM_COUNT with it.
static_assert(std::size(LTRArows) == LTRA_PARAM_COUNT);
// Both searches give a negative result when they find nothing, so a bad id or a repeated keyword
// stops the build.
static_assert(DEVfirstBadId(LTRArows) < 0 && DEVfirstRepeatedKeyword(LTRArows) < 0);

// Row order matters: the id check below addresses the "g" row by index 3, so a row inserted before
// it must be matched there. Rows of the "kind" form name no field and need a case in
// LTRAsetModelParam and LTRAmodelAsk.
constexpr ModelRow LTRAmodelRows[] = {
    ModelRow::kind("ltra", LTRA_MOD_LTRA, PARM_INOUT | PARM_FLAG, "LTRA model"),
    ModelRow::real("r", LTRA_MOD_R, RW_LISTED, "Resistance per metre", &LtraModel::r).givenBy(&LtraModel::rGiven),
    ModelRow::real("l", LTRA_MOD_L, RW_LISTED, "Inductance per metre", &LtraModel::l).givenBy(&LtraModel::lGiven),
    // Listed as an alias of no other row: the kind sets and asks it.
    ModelRow::kind("g", LTRA_MOD_G, PARM_INOUT | PARM_REAL | PARM_ALIAS, ""),
    ModelRow::real("c", LTRA_MOD_C, RW_LISTED, "Capacitance per metre", &LtraModel::c).givenBy(&LtraModel::cGiven),
    ModelRow::real("len", LTRA_MOD_LEN, RW_LISTED, "length of line", &LtraModel::len).givenBy(&LtraModel::lenGiven),
    // Listed as ask-only; a set by id is taken all the same.
    ModelRow::real("rel", LTRA_MOD_RELTOL, PARM_OUT | PARM_REAL, "Rel. rate of change of deriv. for bkpt",
        &LtraModel::rel).givenBy(&LtraModel::relGiven),
    ModelRow::real("abs", LTRA_MOD_ABSTOL, PARM_OUT | PARM_REAL, "Abs. rate of change of deriv. for bkpt",
        &LtraModel::abs).givenBy(&LtraModel::absGiven),
    ModelRow::kind("nocontrol", LTRA_MOD_NOCONTROL, FLAG_LISTED, "No timestep control"),
    ModelRow::kind("steplimit", LTRA_MOD_STEPLIMIT, FLAG_LISTED, "always limit timestep to 0.8*(delay of line)"),
    ModelRow::kind("nosteplimit", LTRA_MOD_NOSTEPLIMIT, FLAG_LISTED,
        "don't always limit timestep to 0.8*(delay of line)"),
    ModelRow::kind("lininterp", LTRA_MOD_LININTERP, FLAG_LISTED, "use linear interpolation"),
    ModelRow::kind("quadinterp", LTRA_MOD_QUADINTERP, FLAG_LISTED, "use quadratic interpolation"),
    ModelRow::kind("mixedinterp", LTRA_MOD_MIXEDINTERP, FLAG_LISTED,
        "use linear interpolation if quadratic results look unacceptable"),
    ModelRow::kind("truncnr", LTRA_MOD_TRUNCNR, FLAG_LISTED, "use N-R iterations for step calculation in LTRAtrunc"),
    ModelRow::kind("truncdontcut", LTRA_MOD_TRUNCDONTCUT, FLAG_LISTED,
        "don't limit timestep to keep impulse response calculation errors low"),
    ModelRow::real("compactrel", LTRA_MOD_COMPACTREL, RW_LISTED, "special reltol for straight line checking",
        &LtraModel::compactrel),
    ModelRow::real("compactabs", LTRA_MOD_COMPACTABS, RW_LISTED, "special abstol for straight line checking",
        &LtraModel::compactabs),
};
static_assert(std::size(LTRAmodelRows) == LTRA_MODEL_PARAM_COUNT);
// Only keywords are checked here; the ids need the special treatment of LTRAmodelIdsSound.
static_assert(DEVfirstRepeatedKeyword(LTRAmodelRows) < 0);

// The ids are sound but for the "g" row, an alias that follows no row of
// its id.
constexpr bool LTRAmodelIdsSound()
{
    // Works on a copy, as the table itself is constant. Clearing the alias bit lets the id check
    // judge "g" like an ordinary row, and the id comparison at the end makes sure index 3 still is
    // that row.
    std::array<ModelRow, LTRA_MODEL_PARAM_COUNT> rows {};
    for (std::size_t i = 0; i < rows.size(); i++)
        rows[i] = LTRAmodelRows[i];
    rows[3].type &= ~PARM_ALIAS;
    return rows[3].id == LTRA_MOD_G && DEVfirstBadId(rows) < 0;
}
static_assert(LTRAmodelIdsSound());

} // namespace

constexpr DevParamTable<LtraInstance> LTRAtable { LTRArows, LTRA_PARAM_COUNT, "LTRAask" };
constexpr DevParamTable<LtraModel> LTRAmodelTable { LTRAmodelRows, LTRA_MODEL_PARAM_COUNT, "LTRAmodelAsk" };
constexpr DevTableView LTRAview = DEVtableView<LTRAtable>();
constexpr DevTableView LTRAmodelView = DEVtableView<LTRAmodelTable>();
constexpr std::array<ParamDescriptor, LTRA_PARAM_COUNT> LTRAinstanceParams = DEVdescriptors(LTRArows);
constexpr std::array<ParamDescriptor, LTRA_MODEL_PARAM_COUNT> LTRAmodelParams = DEVdescriptors(LTRAmodelRows);
// Objects with an address, since the device descriptor holds pointers to the counts rather than
// their values.
const int LTRAinstanceParamCount = LTRA_PARAM_COUNT;
const int LTRAmodelParamCount = LTRA_MODEL_PARAM_COUNT;

// "ic" is the one kind row among the instance parameters, so DEV_KIND_ROW can mean nothing else
// and no switch is needed. A second kind row would need a test of the id here.
ErrorCode LTRAsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<LtraInstance*>(instance);
    ErrorCode done = DEVsetParam(LTRAtable, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    // The order is voltage then current for each end, as the row's description lists them, and not
    // the v1, v2, i1, i2 order of the rows. A transient load without useInitialConditions later
    // overwrites these four fields with the operating point.
    return ELTsetLineIc(value, &here->v1, &here->i1, &here->v2, &here->i2);
}

ErrorCode LTRAsetModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<LtraModel*>(header);
    // These ids are taken before the table call: the "g" row has no field bound to it, and "rel"
    // and "abs" are marked as output only. Their given flags must therefore be set by hand.
    switch (id) {
    case LTRA_MOD_G: model->g = value->rValue; model->gGiven = 1; return ERR_OK;
    case LTRA_MOD_RELTOL: model->rel = value->rValue; model->relGiven = 1; return ERR_OK;
    case LTRA_MOD_ABSTOL: model->abs = value->rValue; model->absGiven = 1; return ERR_OK;
    default: break;
    }
    ErrorCode done = DEVsetParam(LTRAmodelTable, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    // The flag's own value is not read; naming the keyword makes the choice. Keywords that share a
    // field override each other, so "quadinterp" followed by "lininterp" leaves LTRA_LINEAR, while
    // truncnr and truncdontcut can be switched on here but not off.
    switch (id) {
    case LTRA_MOD_NOCONTROL: model->controlMode = LTRA_NO_CONTROL; return ERR_OK;
    case LTRA_MOD_STEPLIMIT: model->stepLimit = LTRA_STEP_LIMIT; return ERR_OK;
    case LTRA_MOD_NOSTEPLIMIT: model->stepLimit = LTRA_NO_STEP_LIMIT; return ERR_OK;
    case LTRA_MOD_LININTERP: model->interpolation = LTRA_LINEAR; return ERR_OK;
    case LTRA_MOD_QUADINTERP: model->interpolation = LTRA_QUADRATIC; return ERR_OK;
    case LTRA_MOD_MIXEDINTERP: model->interpolation = LTRA_MIXED; return ERR_OK;
    case LTRA_MOD_TRUNCNR: model->truncnr = 1; return ERR_OK;
    case LTRA_MOD_TRUNCDONTCUT: model->truncdontcut = 1; return ERR_OK;
    default: return ERR_OK;  // the model card's type word
    }
}

ErrorCode LTRAask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    // "ic" is settable only.
    return DEVaskRowsOnly(LTRAtable, circuit, reinterpret_cast<const LtraInstance*>(instance), id, value);
}

ErrorCode LTRAmodelAsk(CircuitRecord* circuit, ModelHeader* header, int id, ParamValue* value)
{
    auto* model = reinterpret_cast<LtraModel*>(header);
    // Answered first for the same reason as in the setter: the row carries no field from which the
    // table could read g.
    if (id == LTRA_MOD_G) {
        value->rValue = model->g;
        return ERR_OK;
    }
    ErrorCode done = DEVaskParam(LTRAmodelTable, circuit, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case LTRA_MOD_LTRA: value->iValue = 1; return ERR_OK;
    // Gives the stored mode itself, not a yes or no about the keyword. The step limit and
    // interpolation ids likewise return their shared field, so "lininterp" and "quadinterp" get
    // the same answer.
    case LTRA_MOD_NOCONTROL: value->iValue = model->controlMode; return ERR_OK;
    case LTRA_MOD_STEPLIMIT:
    case LTRA_MOD_NOSTEPLIMIT: value->iValue = model->stepLimit; return ERR_OK;
    case LTRA_MOD_LININTERP:
    case LTRA_MOD_QUADINTERP:
    case LTRA_MOD_MIXEDINTERP: value->iValue = model->interpolation; return ERR_OK;
    case LTRA_MOD_TRUNCNR: value->iValue = model->truncnr ? 1 : 0; return ERR_OK;
    // Stands for truncdontcut, the one kind row left at this point. A new kind row without its own
    // case would report this flag instead.
    default: value->iValue = model->truncdontcut ? 1 : 0; return ERR_OK;
    }
}
