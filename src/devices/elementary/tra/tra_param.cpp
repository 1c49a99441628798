// The lossless line's parameter table, as rows of the device kit, and its
// set operation.
#include "devices/elementary/tra/tra_defs.h"

#include "devices/elementary/common/elt_line_ic.h"

#include <iterator>

namespace {

using Row = DevParamRow<TranlineInstance>;

// The rows for "z0" and "zo" share this word and the id TRA_Z0; the second only adds PARM_ALIAS,
// so both spellings reach the same field.
constexpr int RW_LISTED = PARM_INOUT | PARM_REAL | PARM_EXTRA;
constexpr int RO_NODE = PARM_OUT | PARM_INT | PARM_EXTRA;

// Columns: form (place), keyword, id, type word, description, field or
// terminal, given bit.
constexpr Row TRArows[] = {
    Row::real("z0", TRA_Z0, RW_LISTED, "Characteristic impedance", &TranlineInstance::z0, TRA_Z0_GIVEN),
    Row::alias("zo", TRA_Z0, RW_LISTED | PARM_ALIAS, ""),
    Row::real("f", TRA_FREQ, RW_LISTED, "Frequency", &TranlineInstance::f, TRA_F_GIVEN),
    Row::real("td", TRA_TD, RW_LISTED, "Transmission delay", &TranlineInstance::td, TRA_TD_GIVEN),
    Row::real("nl", TRA_NL, RW_LISTED, "Normalized length at frequency given", &TranlineInstance::nl, TRA_NL_GIVEN),
    Row::real("v1", TRA_V1, RW_LISTED, "Initial voltage at end 1", &TranlineInstance::v1, TRA_V1_GIVEN),
    Row::real("v2", TRA_V2, RW_LISTED, "Initial voltage at end 2", &TranlineInstance::v2, TRA_V2_GIVEN),
    Row::real("i1", TRA_I1, RW_LISTED, "Initial current at end 1", &TranlineInstance::i1, TRA_I1_GIVEN),
    Row::real("i2", TRA_I2, RW_LISTED, "Initial current at end 2", &TranlineInstance::i2, TRA_I2_GIVEN),
    Row::kind("ic", TRA_IC, PARM_IN | PARM_REAL | PARM_VECTOR, "Initial condition vector:v1,i1,v2,i2"),
    // Listed as ask-only; a set by id is taken all the same.
    Row::real("rel", TRA_RELTOL, PARM_OUT | PARM_REAL, "Rel. rate of change of deriv. for bkpt",
        &TranlineInstance::rel, TRA_REL_GIVEN),
    Row::real("abs", TRA_ABSTOL, PARM_OUT | PARM_REAL, "Abs. rate of change of deriv. for bkpt",
        &TranlineInstance::abs, TRA_ABS_GIVEN),
    Row::terminal("pos_node1", TRA_POS_NODE1, RO_NODE, "Positive node of end 1 of t. line", 0),
    Row::terminal("neg_node1", TRA_NEG_NODE1, RO_NODE, "Negative node of end 1 of t. line", 1),
    Row::terminal("pos_node2", TRA_POS_NODE2, RO_NODE, "Positive node of end 2 of t. line", 2),
    Row::terminal("neg_node2", TRA_NEG_NODE2, RO_NODE, "Negative node of end 2 of t. line", 3),
    Row::kind("delays", TRA_DELAY, PARM_OUT | PARM_REAL | PARM_VECTOR | PARM_EXTRA, "Delayed values of excitation"),
};
// The alias counts as a row of its own, which makes 17. The same constant sizes the table, the
// descriptor array and the exported count, so a row added without raising it stops the build.
static_assert(std::size(TRArows) == TRA_PARAM_COUNT);
// Both searches give a negative result when they find nothing, so a bad id or a repeated keyword
// is caught at compile time.
static_assert(DEVfirstBadId(TRArows) < 0 && DEVfirstRepeatedKeyword(TRArows) < 0);

} // namespace

constexpr DevParamTable<TranlineInstance> TRANLINEtable { TRArows, TRA_PARAM_COUNT, "TRANLINEask" };
constexpr DevTableView TRANLINEview = DEVtableView<TRANLINEtable>();
constexpr std::array<ParamDescriptor, TRA_PARAM_COUNT> TRANLINEinstanceParams = DEVdescriptors(TRArows);
const int TRANLINEinstanceParamCount = TRA_PARAM_COUNT;

// Sets one parameter by its id. The two tolerances are stored here directly, every other id goes
// through the kit's table, and only a row without a field of its own comes back for the initial
// condition vector.
ErrorCode TRANLINEsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<TranlineInstance*>(instance);
    if (id == TRA_RELTOL || id == TRA_ABSTOL) {
        // The row is used without a null test, which holds as long as the table keeps rows for
        // both tolerance ids.
        const DevParamRow<TranlineInstance>* row = DEVfindRow(TRANLINEtable, id);
        here->*row->realField = value->rValue;
        // Without this mark TRANLINEprepare would replace the value with its default of 1.
        DEVmarkRowGiven(*row, here);
        return ERR_OK;
    }
    // DEV_KIND_ROW is not a final result here: it says the table could not store the value itself.
    // Anything else, success or error, goes straight to the caller.
    ErrorCode done = DEVsetParam(TRANLINEtable, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    // The addresses follow the order of the vector, v1,i1,v2,i2, and not that of the table rows,
    // which list both voltages first.
    return ELTsetLineIc(value, &here->v1, &here->i1, &here->v2, &here->i2);
}
