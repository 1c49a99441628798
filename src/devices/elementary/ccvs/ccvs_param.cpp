// The current-controlled voltage source's parameter table, as rows of the device kit: every row
// is data of the table, set by the kit's walker.
#include "devices/elementary/ccvs/ccvs_defs.h"

#include "devices/common/dev_binning.h"
#include "devices/common/dev_sens_rows.h"

#include <array>
#include <iterator>

namespace {

using Row = DevParamRow<CcvsInstance>;

constexpr int RO = PARM_OUT | PARM_REAL;
constexpr int X = PARM_EXTRA;
constexpr int NODE = PARM_OUT | PARM_INT | X;

// Columns: form (place), keyword, id, type word, description, field or
// terminal; then the given flag and the attributes.
constexpr Row CCVSown[] = {
    Row::real("gain", CCVS_TRANS, PARM_INOUT | PARM_REAL | X, "Transresistance (gain)", &CcvsInstance::gain)
        .givenBy(&CcvsInstance::gainGiven),
    Row::text("control", CCVS_CONTROL, PARM_INOUT | PARM_INSTANCE | X, "Controlling voltage source",
        &CcvsInstance::controlName),
    // The request is kept; nothing reads it.
    Row::integer("sens_trans", CCVS_TRANS_SENS, PARM_IN | PARM_FLAG, "flag to request sens. WRT transimpedance",
        &CcvsInstance::sensRequest),
    Row::terminal("pos_node", CCVS_POS_NODE, NODE, "Positive node of source", 0),
    Row::terminal("neg_node", CCVS_NEG_NODE, NODE, "Negative node of source", 1),
    Row::kind("i", CCVS_CURRENT, RO, "CCVS output current").acRefused(ERR_ASK_CURRENT),
    Row::kind("v", CCVS_VOLTS, RO, "CCVS output voltage"),
    Row::kind("p", CCVS_POWER, RO, "CCVS power").acRefused(ERR_ASK_POWER),
};
// Then the sensitivity asks (dev_sens_rows.h).
constexpr auto CCVSrows = DEVjoinRows(std::to_array(CCVSown), DEVsensitivityRows<CcvsInstance>(CCVS_QUEST_SENS_REAL));
static_assert(std::size(CCVSrows) == CCVS_PARAM_COUNT);
static_assert(DEVfirstBadId(CCVSrows) < 0 && DEVfirstRepeatedKeyword(CCVSrows) < 0);

} // namespace

constexpr DevParamTable<CcvsInstance> CCVStable { CCVSrows.data(), CCVS_PARAM_COUNT, "CCVSask" };
constexpr DevTableView CCVSview = DEVtableView<CCVStable>();
constexpr std::array<ParamDescriptor, CCVS_PARAM_COUNT> CCVSparams = DEVdescriptors(CCVSrows);
