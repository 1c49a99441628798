// The voltage-controlled voltage source's parameter table, as rows of the device kit: every row
// is data of the table, set by the kit's walker.
#include "devices/elementary/vcvs/vcvs_defs.h"

#include "devices/common/dev_binning.h"
#include "devices/common/dev_sens_rows.h"

#include <array>
#include <iterator>

namespace {

using Row = DevParamRow<VcvsInstance>;

constexpr int RO = PARM_OUT | PARM_REAL;
constexpr int X = PARM_EXTRA;
constexpr int NODE = PARM_OUT | PARM_INT | X;

// Columns: form (place), keyword, id, type word, description, field or
// terminal; then the given flag and the attributes.
constexpr Row VCVSown[] = {
    Row::real("gain", VCVS_GAIN, PARM_INOUT | PARM_REAL | X, "Voltage gain", &VcvsInstance::gain)
        .givenBy(&VcvsInstance::gainGiven),
    // The request is kept; nothing reads it.
    Row::integer("sens_gain", VCVS_GAIN_SENS, PARM_IN | PARM_FLAG, "flag to request sensitivity WRT gain",
        &VcvsInstance::sensRequest),
    Row::terminal("pos_node", VCVS_POS_NODE, NODE, "Positive node of source", 0),
    Row::terminal("neg_node", VCVS_NEG_NODE, NODE, "Negative node of source", 1),
    Row::terminal("cont_p_node", VCVS_CONT_P_NODE, NODE, "Positive node of contr. source", 2),
    Row::terminal("cont_n_node", VCVS_CONT_N_NODE, NODE, "Negative node of contr. source", 3),
    // Listed as settable, with no place to keep it: refused like an unknown id.
    Row::kind("ic", VCVS_IC, PARM_IN | PARM_REAL, "Initial condition of controlling source"),
    Row::kind("i", VCVS_CURRENT, RO, "Output current").acRefused(ERR_ASK_CURRENT),
    Row::kind("v", VCVS_VOLTS, RO, "Output voltage"),
    Row::kind("p", VCVS_POWER, RO, "Power").acRefused(ERR_ASK_POWER),
};
// Then the sensitivity asks (dev_sens_rows.h).
constexpr auto VCVSrows = DEVjoinRows(std::to_array(VCVSown), DEVsensitivityRows<VcvsInstance>(VCVS_QUEST_SENS_REAL));
static_assert(std::size(VCVSrows) == VCVS_PARAM_COUNT);
static_assert(DEVfirstBadId(VCVSrows) < 0 && DEVfirstRepeatedKeyword(VCVSrows) < 0);

} // namespace

constexpr DevParamTable<VcvsInstance> VCVStable { VCVSrows.data(), VCVS_PARAM_COUNT, "VCVSask" };
constexpr DevTableView VCVSview = DEVtableView<VCVStable>();
constexpr std::array<ParamDescriptor, VCVS_PARAM_COUNT> VCVSparams = DEVdescriptors(VCVSrows);
