// Queries of the voltage-controlled switch.
#include "devices/elementary/sw/sw_defs.h"

ErrorCode SWask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    auto* here = reinterpret_cast<SwitchInstance*>(instance);
    switch (id) {
    case SW_POS_NODE: value->iValue = instance->terminalNodes[0]; return ERR_OK;
    case SW_NEG_NODE: value->iValue = instance->terminalNodes[1]; return ERR_OK;
    case SW_CONT_P_NODE: value->iValue = instance->terminalNodes[2]; return ERR_OK;
    case SW_CONT_N_NODE: value->iValue = instance->terminalNodes[3]; return ERR_OK;
    case SW_CURRENT: return CSWaskCurrentPower(circuit, here, true, "SWask", value);
    case SW_POWER: return CSWaskCurrentPower(circuit, here, false, "SWask", value);
    default: return ERR_NO_PARAM;
    }
}
