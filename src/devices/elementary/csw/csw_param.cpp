// The current-controlled switch's parameter tables and instance setting.
#include "devices/elementary/csw/csw_defs.h"

namespace {

constexpr int RW = PARM_INOUT | PARM_REAL | PARM_EXTRA;
constexpr int RO = PARM_OUT | PARM_REAL | PARM_EXTRA;

} // namespace

// Columns: keyword, id, type word, description.
const ParamDescriptor CSWparams[] = {
    { "control", CSW_CONTROL, PARM_INOUT | PARM_INSTANCE, "Name of controlling source" },
    { "on", CSW_IC_ON, PARM_IN | PARM_FLAG, "Initially closed" },
    { "off", CSW_IC_OFF, PARM_IN | PARM_FLAG, "Initially open" },
    { "pos_node", CSW_POS_NODE, PARM_OUT | PARM_INT | PARM_EXTRA, "Positive node of switch" },
    { "neg_node", CSW_NEG_NODE, PARM_OUT | PARM_INT | PARM_EXTRA, "Negative node of switch" },
    { "i", CSW_CURRENT, PARM_OUT | PARM_REAL, "Switch current" },
    { "p", CSW_POWER, PARM_OUT | PARM_REAL, "Instantaneous power" },
};
const int CSWparamCount = sizeof(CSWparams) / sizeof(CSWparams[0]);
static_assert(sizeof(CSWparams) / sizeof(CSWparams[0]) == 7);

// Columns: keyword, id, type word, description.
const ParamDescriptor CSWmodelParams[] = {
    { "csw", SW_MOD_TYPE, PARM_INOUT | PARM_FLAG | PARM_EXTRA, "Current controlled switch model" },
    { "it", SW_MOD_THRESHOLD, RW, "Threshold current" },
    { "ih", SW_MOD_HYSTERESIS, RW, "Hysterisis current" },
    { "ron", SW_MOD_RON, RW, "Closed resistance" },
    { "roff", SW_MOD_ROFF, RW, "Open resistance" },
    { "gon", SW_MOD_GON, RO, "Closed conductance" },
    { "goff", SW_MOD_GOFF, RO, "Open conductance" },
};
const int CSWmodelParamCount = sizeof(CSWmodelParams) / sizeof(CSWmodelParams[0]);
static_assert(sizeof(CSWmodelParams) / sizeof(CSWmodelParams[0]) == 7);

ErrorCode CSWsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<SwitchInstance*>(instance);
    switch (id) {
    case CSW_CONTROL: here->control = value->uValue; return ERR_OK;
    case CSW_IC_ON:
        if (value->iValue)
            here->flags |= SW_INITIALLY_ON;
        return ERR_OK;
    case CSW_IC_OFF:
        if (value->iValue)
            here->flags &= ~SW_INITIALLY_ON;
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
