// The URC parameter tables, as rows of the device kit, set and ask.
#include "devices/elementary/urc/urc_defs.h"

#include <iterator>

namespace {

using Row = DevParamRow<UrcInstance>;
using ModelRow = DevParamRow<UrcModel>;

// The length can be set and asked; the model's MRW is the same without PARM_EXTRA.
constexpr int RW = PARM_INOUT | PARM_REAL | PARM_EXTRA;
// The nodes can be asked but not set through the table: they carry PARM_OUT only, where the length
// and the lump count carry PARM_INOUT.
constexpr int NODE = PARM_OUT | PARM_INT | PARM_EXTRA;
constexpr int MRW = PARM_INOUT | PARM_REAL;

// Columns: form (place), keyword, id, type word, description, field or
// terminal, given bit.
constexpr Row URCrows[] = {
    Row::real("l", URC_LEN, RW, "Length of transmission line", &UrcInstance::length, URC_LEN_GIVEN),
    Row::integer("n", URC_LUMPS, PARM_INOUT | PARM_INT | PARM_EXTRA, "Number of lumps", &UrcInstance::lumps,
        URC_LUMPS_GIVEN),
    Row::terminal("pos_node", URC_POS_NODE, NODE, "Positive node of URC", 0),
    Row::terminal("neg_node", URC_NEG_NODE, NODE, "Negative node of URC", 1),
    Row::terminal("gnd", URC_GND_NODE, NODE, "Ground node of URC", 2),
};
// The count sizes the table and the descriptor array and is also what the descriptor publishes, so
// it has to match the rows exactly.
static_assert(std::size(URCrows) == URC_PARAM_COUNT);
// Catches a bad id or a repeated keyword at compile time; a negative index means no such row.
static_assert(DEVfirstBadId(URCrows) < 0 && DEVfirstRepeatedKeyword(URCrows) < 0);

// No defaults are recorded here. URCprepare writes them into k, fmax, rperl and cperl when the
// given bit is clear, and leaves the bit clear. The isperl bit has a further use: it alone chooses
// diodes over capacitors, so giving isperl as 0 still builds diodes.
constexpr ModelRow URCmodelRows[] = {
    ModelRow::real("k", URC_MOD_K, MRW, "Propagation constant", &UrcModel::k, URC_K_GIVEN),
    ModelRow::real("fmax", URC_MOD_FMAX, MRW, "Maximum frequency of interest", &UrcModel::fmax, URC_FMAX_GIVEN),
    ModelRow::real("rperl", URC_MOD_RPERL, MRW, "Resistance per unit length", &UrcModel::rperl, URC_RPERL_GIVEN),
    ModelRow::real("cperl", URC_MOD_CPERL, MRW, "Capacitance per unit length", &UrcModel::cperl, URC_CPERL_GIVEN),
    ModelRow::real("isperl", URC_MOD_ISPERL, MRW, "Saturation current per length", &UrcModel::isperl,
        URC_ISPERL_GIVEN),
    ModelRow::real("rsperl", URC_MOD_RSPERL, MRW, "Diode resistance per length", &UrcModel::rsperl,
        URC_RSPERL_GIVEN),
    // Only names the kind on a model card.
    ModelRow::none("urc", URC_MOD_URC, PARM_IN | PARM_FLAG, "Uniform R.C. line model"),
};
static_assert(std::size(URCmodelRows) == URC_MODEL_PARAM_COUNT);
static_assert(DEVfirstBadId(URCmodelRows) < 0 && DEVfirstRepeatedKeyword(URCmodelRows) < 0);

} // namespace

// These constants have external linkage only because the header declares them extern first; a
// constexpr variable is otherwise local to its source file and the descriptor could not link to
// it.
constexpr DevParamTable<UrcInstance> URCtable { URCrows, URC_PARAM_COUNT, "URCask" };
constexpr DevParamTable<UrcModel> URCmodelTable { URCmodelRows, URC_MODEL_PARAM_COUNT, "URCmodelAsk" };
constexpr DevTableView URCview = DEVtableView<URCtable>();
constexpr DevTableView URCmodelView = DEVtableView<URCmodelTable>();
constexpr std::array<ParamDescriptor, URC_PARAM_COUNT> URCinstanceParams = DEVdescriptors(URCrows);
constexpr std::array<ParamDescriptor, URC_MODEL_PARAM_COUNT> URCmodelParams = DEVdescriptors(URCmodelRows);
// Real objects rather than the enum constants, because the descriptor stores their addresses.
const int URCinstanceParamCount = URC_PARAM_COUNT;
const int URCmodelParamCount = URC_MODEL_PARAM_COUNT;

// The node rows name their terminal index in the table, so this kind needs no node case of its
// own. The cast relies on the header being the first member of UrcInstance.
ErrorCode URCsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    return DEVsetParam(URCtable, reinterpret_cast<UrcInstance*>(instance), id, value);
}

// Storing a value through a row with a given bit is what keeps URCprepare from replacing it by a
// default.
ErrorCode URCsetModelParam(int id, ParamValue* value, ModelHeader* header)
{
    return DEVsetParam(URCmodelTable, reinterpret_cast<UrcModel*>(header), id, value);
}

ErrorCode URCask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    return DEVaskParam(URCtable, circuit, reinterpret_cast<const UrcInstance*>(instance), id, value);
}

ErrorCode URCmodelAsk(CircuitRecord* circuit, ModelHeader* header, int id, ParamValue* value)
{
    return DEVaskParam(URCmodelTable, circuit, reinterpret_cast<const UrcModel*>(header), id, value);
}
