// The current-controlled voltage source's parameter table, as rows of the device kit, and the
// setting of its parameters: every row is data of the table.
#include "devices/elementary/ccvs/ccvs_defs.h"

#include <iterator>

namespace {

using Row = DevParamRow<CcvsInstance>;

constexpr int RO = PARM_OUT | PARM_REAL;
constexpr int X = PARM_EXTRA;
constexpr int NODE = PARM_OUT | PARM_INT | X;

// Columns: form (place), keyword, id, type word, description, field or
// terminal; then the given flag and the attributes.
constexpr Row CCVSrows[] = {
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
    // No analysis makes a sensitivity record: the asks leave the value as it is.
    Row::none("sens_dc", CCVS_QUEST_SENS_DC, RO | X, "dc sensitivity "),
    Row::none("sens_real", CCVS_QUEST_SENS_REAL, RO | X, "real part of ac sensitivity"),
    Row::none("sens_imag", CCVS_QUEST_SENS_IMAG, RO | X, "imag part of ac sensitivity"),
    Row::none("sens_mag", CCVS_QUEST_SENS_MAG, RO | X, "sensitivity of ac magnitude"),
    Row::none("sens_ph", CCVS_QUEST_SENS_PH, RO | X, "sensitivity of ac phase"),
    Row::none("sens_cplx", CCVS_QUEST_SENS_CPLX, PARM_OUT | PARM_COMPLEX | X, "ac sensitivity"),
};
static_assert(std::size(CCVSrows) == CCVS_PARAM_COUNT);
static_assert(DEVfirstBadId(CCVSrows) < 0 && DEVfirstRepeatedKeyword(CCVSrows) < 0);

} // namespace

constexpr DevParamTable<CcvsInstance> CCVStable { CCVSrows, CCVS_PARAM_COUNT, "CCVSask" };
constexpr DevTableView CCVSview = DEVtableView<CCVStable>();
constexpr std::array<ParamDescriptor, CCVS_PARAM_COUNT> CCVSparams = DEVdescriptors(CCVSrows);
const int CCVSparamCount = CCVS_PARAM_COUNT;

ErrorCode CCVSsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    return DEVsetRowsOnly(CCVStable, reinterpret_cast<CcvsInstance*>(instance), id, value);
}
