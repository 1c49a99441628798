// The current-controlled switch's parameter tables, as rows of the device
// kit, and the setting of its parameters.
#include "devices/elementary/csw/csw_defs.h"

#include <iterator>

namespace {

using Row = DevParamRow<SwitchInstance>;
using ModelRow = DevParamRow<SwitchModel>;

// RW rows can be set and asked, RO rows only asked. The conductances gon and goff are RO because
// they follow from ron and roff.
constexpr int RW = PARM_INOUT | PARM_REAL | PARM_EXTRA;
constexpr int RO = PARM_OUT | PARM_REAL | PARM_EXTRA;

// Columns: form (place), keyword, id, type word, description, field or
// terminal; then the given flag and the attributes.
constexpr Row CSWrows[] = {
    Row::text("control", CSW_CONTROL, PARM_INOUT | PARM_INSTANCE, "Name of controlling source",
        &SwitchInstance::control),
    Row::kind("on", CSW_IC_ON, PARM_IN | PARM_FLAG, "Initially closed"),
    Row::kind("off", CSW_IC_OFF, PARM_IN | PARM_FLAG, "Initially open"),
    Row::terminal("pos_node", CSW_POS_NODE, PARM_OUT | PARM_INT | PARM_EXTRA, "Positive node of switch", 0),
    Row::terminal("neg_node", CSW_NEG_NODE, PARM_OUT | PARM_INT | PARM_EXTRA, "Negative node of switch", 1),
    Row::kind("i", CSW_CURRENT, PARM_OUT | PARM_REAL, "Switch current").acRefused(ERR_ASK_CURRENT),
    Row::kind("p", CSW_POWER, PARM_OUT | PARM_REAL, "Instantaneous power").acRefused(ERR_ASK_POWER),
};
// CSW_PARAM_COUNT also sizes the descriptor array and is the count the table carries, so a row
// added without raising it stops the build here.
static_assert(std::size(CSWrows) == CSW_PARAM_COUNT);
// Both helpers must give a negative result, meaning no bad id and no keyword used twice; otherwise
// compilation fails.
static_assert(DEVfirstBadId(CSWrows) < 0 && DEVfirstRepeatedKeyword(CSWrows) < 0);

// ron and roff are marked kindSets because a new value also changes the matching conductance,
// which a plain store into one field would miss. The threshold and hysteresis rows stand alone and
// only name their given flags.
constexpr ModelRow CSWmodelRows[] = {
    ModelRow::kind("csw", SW_MOD_TYPE, PARM_INOUT | PARM_FLAG | PARM_EXTRA, "Current controlled switch model"),
    ModelRow::real("it", SW_MOD_THRESHOLD, RW, "Threshold current", &SwitchModel::threshold)
        .givenBy(&SwitchModel::thresholdGiven),
    ModelRow::real("ih", SW_MOD_HYSTERESIS, RW, "Hysterisis current", &SwitchModel::hysteresis)
        .givenBy(&SwitchModel::hysteresisGiven),
    ModelRow::real("ron", SW_MOD_RON, RW, "Closed resistance", &SwitchModel::ron).kindSets(),
    ModelRow::real("roff", SW_MOD_ROFF, RW, "Open resistance", &SwitchModel::roff).kindSets(),
    ModelRow::real("gon", SW_MOD_GON, RO, "Closed conductance", &SwitchModel::gon),
    ModelRow::real("goff", SW_MOD_GOFF, RO, "Open conductance", &SwitchModel::goff),
};
static_assert(std::size(CSWmodelRows) == CSW_MODEL_PARAM_COUNT);
static_assert(DEVfirstBadId(CSWmodelRows) < 0 && DEVfirstRepeatedKeyword(CSWmodelRows) < 0);

} // namespace

// The extern declarations in csw_defs.h give these constexpr objects external linkage; without
// them they would be private to this file and the descriptor could not refer to them.
constexpr DevParamTable<SwitchInstance> CSWtable { CSWrows, CSW_PARAM_COUNT, "CSWask", DEV_AC_ASK_TEXT_IN };
constexpr DevParamTable<SwitchModel> CSWmodelTable { CSWmodelRows, CSW_MODEL_PARAM_COUNT, "CSWmodelAsk" };
constexpr DevTableView CSWview = DEVtableView<CSWtable>();
constexpr DevTableView CSWmodelView = DEVtableView<CSWmodelTable>();
// Generated from the same rows as the tables, so a keyword, id or attribute is changed in one
// place only.
constexpr std::array<ParamDescriptor, CSW_PARAM_COUNT> CSWparams = DEVdescriptors(CSWrows);
constexpr std::array<ParamDescriptor, CSW_MODEL_PARAM_COUNT> CSWmodelParams = DEVdescriptors(CSWmodelRows);
// The descriptor stores the address of each count, so they have to be objects; an enumerator has
// no address.
const int CSWparamCount = CSW_PARAM_COUNT;
const int CSWmodelParamCount = CSW_MODEL_PARAM_COUNT;

ErrorCode CSWsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<SwitchInstance*>(instance);
    ErrorCode done = DEVsetParam(CSWtable, here, id, value);
    // DEV_KIND_ROW is a hand-over, not a failure: the row has no plain field to store into. Any
    // other result, success or error, is final.
    if (done != DEV_KIND_ROW)
        return done;
    // The settable rows of this form are "on" and "off", so the comparison is true for "on" and
    // false for "off".
    CSWsetInitialState(here, id == CSW_IC_ON, value);
    return ERR_OK;
}

ErrorCode CSWsetModelParam(int id, ParamValue* value, ModelHeader* model)
{
    return CSWsetModelRow(CSWmodelTable, id, value, model);
}

ErrorCode CSWmodelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value)
{
    return CSWaskModelRow(CSWmodelTable, circuit, model, id, value);
}
