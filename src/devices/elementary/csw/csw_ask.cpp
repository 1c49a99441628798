// Queries of the current-controlled switch, and the current and power asks
// of both switch kinds.
#include "devices/elementary/csw/csw_defs.h"

#include "devices/common/dev_ask.h"

ErrorCode CSWaskCurrentPower(CircuitRecord* circuit, const SwitchInstance* here, bool current, const char* routine,
                             ParamValue* value)
{
    if (ErrorCode refused =
            DEVrefuseDuringAc(circuit, current ? ERR_ASK_CURRENT : ERR_ASK_POWER, routine, DEV_AC_ASK_TEXT_IN))
        return refused;
    if (!circuit->rhsOld)
        return ERR_IMPOSSIBLE;
    double volts = circuit->rhsOld[here->header.terminalNodes[0]] - circuit->rhsOld[here->header.terminalNodes[1]];
    value->rValue = current ? here->conductance * volts : here->conductance * volts * volts;
    return ERR_OK;
}

ErrorCode CSWask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    auto* here = reinterpret_cast<SwitchInstance*>(instance);
    switch (id) {
    case CSW_CONTROL: value->uValue = here->control; return ERR_OK;
    case CSW_POS_NODE: value->iValue = instance->terminalNodes[0]; return ERR_OK;
    case CSW_NEG_NODE: value->iValue = instance->terminalNodes[1]; return ERR_OK;
    case CSW_CURRENT: return CSWaskCurrentPower(circuit, here, true, "CSWask", value);
    case CSW_POWER: return CSWaskCurrentPower(circuit, here, false, "CSWask", value);
    default: return ERR_NO_PARAM;
    }
}
