// Queries of the current-controlled switch.
#include "devices/elementary/csw/csw_defs.h"

#include "devices/common/dev_ask.h"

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
