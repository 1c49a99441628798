// The voltage-controlled switch's parameter tables and instance setting.
#include "devices/elementary/sw/sw_defs.h"

namespace {

constexpr int RW = PARM_INOUT | PARM_REAL | PARM_EXTRA;
constexpr int RO = PARM_OUT | PARM_REAL | PARM_EXTRA;

} // namespace

// Columns: keyword, id, type word, description.
const ParamDescriptor SWparams[] = {
    { "on", SW_IC_ON, PARM_IN | PARM_FLAG, "Switch initially closed" },
    { "off", SW_IC_OFF, PARM_IN | PARM_FLAG, "Switch initially open" },
    { "pos_node", SW_POS_NODE, PARM_INOUT | PARM_INT | PARM_EXTRA, "Positive node of switch" },
    { "neg_node", SW_NEG_NODE, PARM_INOUT | PARM_INT | PARM_EXTRA, "Negative node of switch" },
    { "cont_p_node", SW_CONT_P_NODE, PARM_OUT | PARM_INT | PARM_EXTRA, "Positive contr. node of switch" },
    { "cont_n_node", SW_CONT_N_NODE, PARM_OUT | PARM_INT | PARM_EXTRA, "Positive contr. node of switch" },
    { "i", SW_CURRENT, PARM_OUT | PARM_REAL, "Switch current" },
    { "p", SW_POWER, PARM_OUT | PARM_REAL, "Switch power" },
};
const int SWparamCount = sizeof(SWparams) / sizeof(SWparams[0]);
static_assert(sizeof(SWparams) / sizeof(SWparams[0]) == 8);

// Columns: keyword, id, type word, description.
const ParamDescriptor SWmodelParams[] = {
    { "sw", SW_MOD_TYPE, PARM_INOUT | PARM_FLAG | PARM_EXTRA, "Switch model" },
    { "vt", SW_MOD_THRESHOLD, RW, "Threshold voltage" },
    { "vh", SW_MOD_HYSTERESIS, RW, "Hysteresis voltage" },
    { "ron", SW_MOD_RON, RW, "Resistance when closed" },
    { "gon", SW_MOD_GON, RO, "Conductance when closed" },
    { "roff", SW_MOD_ROFF, RW, "Resistance when open" },
    { "goff", SW_MOD_GOFF, RO, "Conductance when open" },
};
const int SWmodelParamCount = sizeof(SWmodelParams) / sizeof(SWmodelParams[0]);
static_assert(sizeof(SWmodelParams) / sizeof(SWmodelParams[0]) == 7);

ErrorCode SWsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<SwitchInstance*>(instance);
    switch (id) {
    case SW_IC_ON:
        if (value->iValue)
            here->flags |= SW_INITIALLY_ON;
        return ERR_OK;
    case SW_IC_OFF:
        if (value->iValue)
            here->flags &= ~SW_INITIALLY_ON;
        return ERR_OK;
    default:
        // The node rows are listed as settable, but the nodes come from the
        // terminals only.
        return ERR_NO_PARAM;
    }
}
