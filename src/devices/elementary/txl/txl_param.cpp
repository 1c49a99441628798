// The simple lossy line's parameter tables, as rows of the device kit, and
// their set and ask operations.
#include "devices/elementary/txl/txl_defs.h"

#include <iterator>

namespace {

using Row = DevParamRow<TxlInstance>;
using ModelRow = DevParamRow<TxlModel>;

// A real value that can be both set and asked; the length row and the five real model rows share
// it.
constexpr int RW_REAL = PARM_INOUT | PARM_REAL;

// Columns: form (place), keyword, id, type word, description, field; then
// the given flag. The node rows are listed as settable only, yet set and
// ask the terminals: the kind handles them.
constexpr Row TXLrows[] = {
    Row::kind("pos_node", TXL_POS_NODE, PARM_IN | PARM_INT, "Positive node of txl"),
    Row::kind("neg_node", TXL_NEG_NODE, PARM_IN | PARM_INT, "Negative node of txl"),
    Row::real("length", TXL_LENGTH, RW_REAL, "length of line", &TxlInstance::length)
        .givenBy(&TxlInstance::lengthGiven),
};
// TXL_PARAM_COUNT sizes the table and the descriptor array below, so adding a row without raising
// the count stops the build here.
static_assert(std::size(TXLrows) == TXL_PARAM_COUNT);
// Ids and keywords are how rows are looked up, so a bad id or a keyword used twice must fail at
// compile time; a negative result means none was found.
static_assert(DEVfirstBadId(TXLrows) < 0 && DEVfirstRepeatedKeyword(TXLrows) < 0);

// Presence is kept as a bit per value here, unlike the instance length with its own flag member.
// TXLcheckModel tests these bits, so a row tied to the wrong bit would make prepare reject a
// complete model card.
constexpr ModelRow TXLmodelRows[] = {
    ModelRow::real("r", TXL_MOD_R, RW_REAL, "resistance per length", &TxlModel::r, TXL_R_GIVEN),
    ModelRow::real("l", TXL_MOD_L, RW_REAL, "inductance per length", &TxlModel::l, TXL_L_GIVEN),
    ModelRow::real("c", TXL_MOD_C, RW_REAL, "capacitance per length", &TxlModel::c, TXL_C_GIVEN),
    ModelRow::real("g", TXL_MOD_G, RW_REAL, "conductance per length", &TxlModel::g, TXL_G_GIVEN),
    ModelRow::real("length", TXL_MOD_LENGTH, RW_REAL, "length", &TxlModel::length, TXL_LENGTH_MODEL_GIVEN),
    // The model card's type word: accepted, nothing to store.
    ModelRow::none("txl", TXL_MOD_TXL, PARM_IN | PARM_FLAG, "Device is a txl model"),
};
static_assert(std::size(TXLmodelRows) == TXL_MODEL_PARAM_COUNT);
static_assert(DEVfirstBadId(TXLmodelRows) < 0 && DEVfirstRepeatedKeyword(TXLmodelRows) < 0);

} // namespace

constexpr DevParamTable<TxlInstance> TXLtable { TXLrows, TXL_PARAM_COUNT, "TXLask" };
constexpr DevParamTable<TxlModel> TXLmodelTable { TXLmodelRows, TXL_MODEL_PARAM_COUNT, "TXLmodelAsk" };
constexpr DevTableView TXLview = DEVtableView<TXLtable>();
constexpr DevTableView TXLmodelView = DEVtableView<TXLmodelTable>();
// Built from the same rows as the table, so that keywords, ids and types cannot drift apart
// between the two.
constexpr std::array<ParamDescriptor, TXL_PARAM_COUNT> TXLinstanceParams = DEVdescriptors(TXLrows);
constexpr std::array<ParamDescriptor, TXL_MODEL_PARAM_COUNT> TXLmodelParams = DEVdescriptors(TXLmodelRows);
const int TXLinstanceParamCount = TXL_PARAM_COUNT;
const int TXLmodelParamCount = TXL_MODEL_PARAM_COUNT;

// The table stores the ordinary fields; a node row comes back as DEV_KIND_ROW with nothing stored,
// and is finished here.
ErrorCode TXLsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    ErrorCode done = DEVsetParam(TXLtable, reinterpret_cast<TxlInstance*>(instance), id, value);
    if (done != DEV_KIND_ROW)
        return done;
    // The two node rows are the only kind rows, so any id other than TXL_POS_NODE means the
    // negative node. A third kind row would need its own case, or it would overwrite terminal 1.
    instance->terminalNodes[id == TXL_POS_NODE ? 0 : 1] = value->iValue;
    return ERR_OK;
}

ErrorCode TXLsetModelParam(int id, ParamValue* value, ModelHeader* header)
{
    return DEVsetParam(TXLmodelTable, reinterpret_cast<TxlModel*>(header), id, value);
}

// Works in the opposite order to TXLsetParam: the node ids are answered first, and only the rest
// reach the table. Both use the same mapping, positive node to terminal 0 and negative to terminal
// 1.
ErrorCode TXLask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    if (id == TXL_POS_NODE || id == TXL_NEG_NODE) {
        value->iValue = instance->terminalNodes[id == TXL_POS_NODE ? 0 : 1];
        return ERR_OK;
    }
    return DEVaskParam(TXLtable, circuit, reinterpret_cast<const TxlInstance*>(instance), id, value);
}

ErrorCode TXLmodelAsk(CircuitRecord* circuit, ModelHeader* header, int id, ParamValue* value)
{
    return DEVaskParam(TXLmodelTable, circuit, reinterpret_cast<const TxlModel*>(header), id, value);
}
