// The voltage-controlled current source's parameter table, as rows of the device kit, and the
// setting of its parameters: every row is data of the table.
#include "devices/elementary/vccs/vccs_defs.h"

#include <iterator>

namespace {

using Row = DevParamRow<VccsInstance>;

constexpr int RO = PARM_OUT | PARM_REAL;
constexpr int X = PARM_EXTRA;
constexpr int NODE = PARM_OUT | PARM_INT | X;

// Columns: form (place), keyword, id, type word, description, field or
// terminal; then the given flag and the attributes.
constexpr Row VCCSrows[] = {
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
    // No analysis makes a sensitivity record: the asks leave the value as it is.
    Row::none("sens_dc", VCCS_QUEST_SENS_DC, RO | X, "dc sensitivity "),
    Row::none("sens_real", VCCS_QUEST_SENS_REAL, RO | X, "real part of ac sensitivity"),
    Row::none("sens_imag", VCCS_QUEST_SENS_IMAG, RO | X, "imag part of ac sensitivity"),
    Row::none("sens_mag", VCCS_QUEST_SENS_MAG, RO | X, "sensitivity of ac magnitude"),
    Row::none("sens_ph", VCCS_QUEST_SENS_PH, RO | X, "sensitivity of ac phase"),
    Row::none("sens_cplx", VCCS_QUEST_SENS_CPLX, PARM_OUT | PARM_COMPLEX | X, "ac sensitivity"),
};
static_assert(std::size(VCCSrows) == VCCS_PARAM_COUNT);
static_assert(DEVfirstBadId(VCCSrows) < 0 && DEVfirstRepeatedKeyword(VCCSrows) < 0);

} // namespace

constexpr DevParamTable<VccsInstance> VCCStable { VCCSrows, VCCS_PARAM_COUNT, "VCCSask" };
constexpr DevTableView VCCSview = DEVtableView<VCCStable>();
constexpr std::array<ParamDescriptor, VCCS_PARAM_COUNT> VCCSparams = DEVdescriptors(VCCSrows);
const int VCCSparamCount = VCCS_PARAM_COUNT;

ErrorCode VCCSsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    return DEVsetRowsOnly(VCCStable, reinterpret_cast<VccsInstance*>(instance), id, value);
}
