// The voltage-controlled current source's parameter table, as rows of the device kit: every row
// is data of the table, set by the kit's walker.
#include "devices/elementary/vccs/vccs_defs.h"

#include "devices/common/dev_binning.h"
#include "devices/common/dev_sens_rows.h"

#include <array>
#include <iterator>

namespace {

using Row = DevParamRow<VccsInstance>;

constexpr int RO = PARM_OUT | PARM_REAL;
constexpr int X = PARM_EXTRA;
constexpr int NODE = PARM_OUT | PARM_INT | X;

// Columns: form (place), keyword, id, type word, description, field or
// terminal; then the given flag and the attributes.
constexpr Row VCCSown[] = {
    Row::real("gain", VCCS_TRANS, PARM_INOUT | PARM_REAL | X, "Transconductance of source (gain)", &VccsInstance::gain)
        .givenBy(&VccsInstance::gainGiven),
    // The request is kept; nothing reads it.
    Row::integer("sens_trans", VCCS_TRANS_SENS, PARM_IN | PARM_FLAG, "flag to request sensitivity WRT transconductance",
        &VccsInstance::sensRequest),
    Row::terminal("pos_node", VCCS_POS_NODE, NODE, "Positive node of source", 0),
    Row::terminal("neg_node", VCCS_NEG_NODE, NODE, "Negative node of source", 1),
    Row::terminal("cont_p_node", VCCS_CONT_P_NODE, NODE, "Positive node of contr. source", 2),
    Row::terminal("cont_n_node", VCCS_CONT_N_NODE, NODE, "Negative node of contr. source", 3),
    // Listed as settable, with no place to keep it: refused like an unknown id.
    Row::kind("ic", VCCS_IC, PARM_IN | PARM_REAL, "Initial condition of controlling source"),
    Row::kind("i", VCCS_CURRENT, RO, "Output current").acRefused(ERR_ASK_CURRENT),
    Row::kind("v", VCCS_VOLTS, RO, "Voltage across output"),
    Row::kind("p", VCCS_POWER, RO, "Power").acRefused(ERR_ASK_POWER),
};
// Then the sensitivity asks (dev_sens_rows.h).
constexpr auto VCCSrows = DEVjoinRows(std::to_array(VCCSown), DEVsensitivityRows<VccsInstance>(VCCS_QUEST_SENS_REAL));
static_assert(std::size(VCCSrows) == VCCS_PARAM_COUNT);
static_assert(DEVfirstBadId(VCCSrows) < 0 && DEVfirstRepeatedKeyword(VCCSrows) < 0);

} // namespace

constexpr DevParamTable<VccsInstance> VCCStable { VCCSrows.data(), VCCS_PARAM_COUNT, "VCCSask" };
constexpr DevTableView VCCSview = DEVtableView<VCCStable>();
constexpr std::array<ParamDescriptor, VCCS_PARAM_COUNT> VCCSparams = DEVdescriptors(VCCSrows);
