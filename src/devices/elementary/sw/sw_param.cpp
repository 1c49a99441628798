// The voltage-controlled switch's parameter tables, as rows of the device
// kit, and the setting of its parameters.
#include "devices/elementary/sw/sw_defs.h"

#include <iterator>

namespace {

using Row = DevParamRow<SwitchInstance>;
using ModelRow = DevParamRow<SwitchModel>;

// RW rows can be set and asked, RO rows only asked.
constexpr int RW = PARM_INOUT | PARM_REAL | PARM_EXTRA;
constexpr int RO = PARM_OUT | PARM_REAL | PARM_EXTRA;

// Columns: form (place), keyword, id, type word, description, field or
// terminal; then the given flag and the attributes.
constexpr Row SWrows[] = {
    Row::kind("on", SW_IC_ON, PARM_IN | PARM_FLAG, "Switch initially closed"),
    Row::kind("off", SW_IC_OFF, PARM_IN | PARM_FLAG, "Switch initially open"),
    // Listed as settable, but the nodes come from the terminals only.
    Row::terminal("pos_node", SW_POS_NODE, PARM_INOUT | PARM_INT | PARM_EXTRA, "Positive node of switch", 0),
    Row::terminal("neg_node", SW_NEG_NODE, PARM_INOUT | PARM_INT | PARM_EXTRA, "Negative node of switch", 1),
    Row::terminal("cont_p_node", SW_CONT_P_NODE, PARM_OUT | PARM_INT | PARM_EXTRA, "Positive contr. node of switch", 2),
    Row::terminal("cont_n_node", SW_CONT_N_NODE, PARM_OUT | PARM_INT | PARM_EXTRA, "Positive contr. node of switch", 3),
    Row::kind("i", SW_CURRENT, PARM_OUT | PARM_REAL, "Switch current").acRefused(ERR_ASK_CURRENT),
    Row::kind("p", SW_POWER, PARM_OUT | PARM_REAL, "Switch power").acRefused(ERR_ASK_POWER),
};
// The tables below take their length from the enum constant, not from the array, so a row added
// without raising the count must stop the build.
static_assert(std::size(SWrows) == SW_PARAM_COUNT);
// A negative result means that no row offends, so a bad id or a repeated keyword is caught at
// compile time.
static_assert(DEVfirstBadId(SWrows) < 0 && DEVfirstRepeatedKeyword(SWrows) < 0);

// Resistances are set and conductances only asked: ron and roff are RW, gon and goff RO. For vt
// and vh, a flag member of the model records that a value was given.
constexpr ModelRow SWmodelRows[] = {
    ModelRow::kind("sw", SW_MOD_TYPE, PARM_INOUT | PARM_FLAG | PARM_EXTRA, "Switch model"),
    ModelRow::real("vt", SW_MOD_THRESHOLD, RW, "Threshold voltage", &SwitchModel::threshold)
        .givenBy(&SwitchModel::thresholdGiven),
    ModelRow::real("vh", SW_MOD_HYSTERESIS, RW, "Hysteresis voltage", &SwitchModel::hysteresis)
        .givenBy(&SwitchModel::hysteresisGiven),
    ModelRow::real("ron", SW_MOD_RON, RW, "Resistance when closed", &SwitchModel::ron).kindSets(),
    ModelRow::real("gon", SW_MOD_GON, RO, "Conductance when closed", &SwitchModel::gon),
    ModelRow::real("roff", SW_MOD_ROFF, RW, "Resistance when open", &SwitchModel::roff).kindSets(),
    ModelRow::real("goff", SW_MOD_GOFF, RO, "Conductance when open", &SwitchModel::goff),
};
static_assert(std::size(SWmodelRows) == SW_MODEL_PARAM_COUNT);
static_assert(DEVfirstBadId(SWmodelRows) < 0 && DEVfirstRepeatedKeyword(SWmodelRows) < 0);

} // namespace

// The extern declarations in sw_defs.h give these constants external linkage, which constexpr
// alone would not, so that sw_ask.cpp and sw_desc.cpp can use them.
constexpr DevParamTable<SwitchInstance> SWtable { SWrows, SW_PARAM_COUNT, "SWask", DEV_AC_ASK_TEXT_IN };
constexpr DevParamTable<SwitchModel> SWmodelTable { SWmodelRows, SW_MODEL_PARAM_COUNT, "SWmodelAsk" };
constexpr DevTableView SWview = DEVtableView<SWtable>();
constexpr DevTableView SWmodelView = DEVtableView<SWmodelTable>();
// Made from the same rows as the tables, so the two cannot drift apart.
constexpr std::array<ParamDescriptor, SW_PARAM_COUNT> SWparams = DEVdescriptors(SWrows);
constexpr std::array<ParamDescriptor, SW_MODEL_PARAM_COUNT> SWmodelParams = DEVdescriptors(SWmodelRows);
// The descriptor stores the addresses of the counts, and an enumerator has none.
const int SWparamCount = SW_PARAM_COUNT;
const int SWmodelParamCount = SW_MODEL_PARAM_COUNT;

// Rows that DEVsetParam finishes itself, and its errors, return at once. DEV_KIND_ROW hands the
// row back, and the switch's initial state is set here.
ErrorCode SWsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<SwitchInstance*>(instance);
    ErrorCode done = DEVsetParam(SWtable, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    // The keyword chooses the state: "on" passes true, "off" passes false, and the value goes
    // along with it.
    CSWsetInitialState(here, id == SW_IC_ON, value);
    return ERR_OK;
}

// The model rows of both switch kinds share one routine, and only the table passed in tells them
// apart.
ErrorCode SWsetModelParam(int id, ParamValue* value, ModelHeader* model)
{
    return CSWsetModelRow(SWmodelTable, id, value, model);
}

ErrorCode SWmodelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value)
{
    return CSWaskModelRow(SWmodelTable, circuit, model, id, value);
}
