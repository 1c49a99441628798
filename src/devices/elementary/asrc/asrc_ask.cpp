// Queries of the arbitrary source: its expression, its nodes and the
// voltage across it and current through it.
#include "devices/elementary/asrc/asrc.h"

ErrorCode ASRCask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    auto* here = reinterpret_cast<AsrcInstance*>(instance);
    const int pos = here->header.terminalNodes[0];
    const int neg = here->header.terminalNodes[1];
    switch (id) {
    case ASRC_VOLTAGE: value->tValue = here->sourceType == ASRC_VOLTAGE_SOURCE ? here->tree : nullptr; return ERR_OK;
    case ASRC_CURRENT: value->tValue = here->sourceType == ASRC_CURRENT_SOURCE ? here->tree : nullptr; return ERR_OK;
    case ASRC_POS_NODE: value->iValue = pos; return ERR_OK;
    case ASRC_NEG_NODE: value->iValue = neg; return ERR_OK;
    case ASRC_OUTPUT_VOLTAGE:
        if (!circuit->rhsOld)
            return ERR_IMPOSSIBLE;
        value->rValue = circuit->rhsOld[pos] - circuit->rhsOld[neg];
        return ERR_OK;
    case ASRC_OUTPUT_CURRENT:
        // A current source has no branch: its current is the value it
        // delivered at the last load.
        if (here->sourceType == ASRC_CURRENT_SOURCE) {
            value->rValue = here->lastValue;
            return ERR_OK;
        }
        if (!circuit->rhsOld)
            return ERR_IMPOSSIBLE;
        value->rValue = circuit->rhsOld[here->branch];
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
