// The arbitrary source's parameter table, as rows of the device kit, and
// the setting of its expression.
#include "devices/elementary/asrc/asrc.h"

#include "circuit/parse_tree.h"

#include <iterator>

namespace {

using Row = DevParamRow<AsrcInstance>;

// Columns: form (place), keyword, id, type word, description, terminal. The
// same keyword sets the expression (settable row) and asks the solution
// value (askable row).
constexpr Row ASRCrows[] = {
    Row::kind("i", ASRC_CURRENT, PARM_IN | PARM_TREE, "Current source "),
    Row::kind("v", ASRC_VOLTAGE, PARM_IN | PARM_TREE, "Voltage source"),
    Row::kind("i", ASRC_OUTPUT_CURRENT, PARM_OUT | PARM_REAL, "Current through source "),
    Row::kind("v", ASRC_OUTPUT_VOLTAGE, PARM_OUT | PARM_REAL, "Voltage across source"),
    Row::terminal("pos_node", ASRC_POS_NODE, PARM_OUT | PARM_INT, "Positive Node", 0),
    Row::terminal("neg_node", ASRC_NEG_NODE, PARM_OUT | PARM_INT, "Negative Node", 1),
};
static_assert(std::size(ASRCrows) == ASRC_PARAM_COUNT);
static_assert(DEVfirstBadId(ASRCrows) < 0 && DEVfirstRepeatedKeyword(ASRCrows) < 0);

} // namespace

constexpr DevParamTable<AsrcInstance> ASRCtable { ASRCrows, ASRC_PARAM_COUNT, "ASRCask" };
constexpr DevTableView ASRCview = DEVtableView<ASRCtable>();
constexpr std::array<ParamDescriptor, ASRC_PARAM_COUNT> ASRCparams = DEVdescriptors(ASRCrows);
const int ASRCparamCount = ASRC_PARAM_COUNT;

// "v" makes a voltage source, "i" a current source; the last one given
// wins. The instance owns its tree, so a tree it no longer uses is
// released.
ErrorCode ASRCsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<AsrcInstance*>(instance);
    ErrorCode done = DEVsetParam(ASRCtable, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    int type = id == ASRC_VOLTAGE ? ASRC_VOLTAGE_SOURCE : ASRC_CURRENT_SOURCE;
    if (here->tree && here->tree != value->tValue)
        pt_free_tree(here->tree);
    here->sourceType = type;
    here->tree = value->tValue;
    return ERR_OK;
}
