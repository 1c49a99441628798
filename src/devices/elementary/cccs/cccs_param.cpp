// The current-controlled current source's parameter table, as rows of the device kit: every row
// is data of the table, set by the kit's walker.
#include "devices/elementary/cccs/cccs_defs.h"

#include "devices/common/dev_binning.h"
#include "devices/common/dev_sens_rows.h"

#include <array>
#include <iterator>

namespace {

using Row = DevParamRow<CccsInstance>;

constexpr int RO = PARM_OUT | PARM_REAL;
constexpr int X = PARM_EXTRA;
constexpr int NODE = PARM_OUT | PARM_INT | X;

// Columns: form (place), keyword, id, type word, description, field or
// terminal; then the given flag and the attributes.
constexpr Row CCCSown[] = {
    Row::real("gain", CCCS_GAIN, PARM_INOUT | PARM_REAL | X, "Gain of source", &CccsInstance::gain)
        .givenBy(&CccsInstance::gainGiven),
    Row::text("control", CCCS_CONTROL, PARM_INOUT | PARM_INSTANCE | X, "Name of controlling source",
        &CccsInstance::controlName),
    // The request is kept; nothing reads it.
    Row::integer("sens_gain", CCCS_GAIN_SENS, PARM_IN | PARM_FLAG, "flag to request sensitivity WRT gain",
        &CccsInstance::sensRequest),
    Row::terminal("neg_node", CCCS_NEG_NODE, NODE, "Negative node of source", 1),
    Row::terminal("pos_node", CCCS_POS_NODE, NODE, "Positive node of source", 0),
    Row::kind("i", CCCS_CURRENT, RO, "CCCS output current").acRefused(ERR_ASK_CURRENT),
    Row::kind("v", CCCS_VOLTS, RO, "CCCS voltage at output"),
    Row::kind("p", CCCS_POWER, RO, "CCCS power").acRefused(ERR_ASK_POWER),
};
// Then the sensitivity asks (dev_sens_rows.h).
constexpr auto CCCSrows = DEVjoinRows(std::to_array(CCCSown), DEVsensitivityRows<CccsInstance>(CCCS_QUEST_SENS_REAL));
static_assert(std::size(CCCSrows) == CCCS_PARAM_COUNT);
static_assert(DEVfirstBadId(CCCSrows) < 0 && DEVfirstRepeatedKeyword(CCCSrows) < 0);

} // namespace

constexpr DevParamTable<CccsInstance> CCCStable { CCCSrows.data(), CCCS_PARAM_COUNT, "CCCSask" };
constexpr DevTableView CCCSview = DEVtableView<CCCStable>();
constexpr std::array<ParamDescriptor, CCCS_PARAM_COUNT> CCCSparams = DEVdescriptors(CCCSrows);
