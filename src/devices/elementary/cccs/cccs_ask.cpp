// Queries of the current-controlled current source.
#include "devices/elementary/cccs/cccs_defs.h"

#include "devices/common/dev_ask.h"

ErrorCode CCCSask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    auto* here = reinterpret_cast<CccsInstance*>(instance);
    const int* nodes = instance->terminalNodes;
    switch (id) {
    case CCCS_GAIN: value->rValue = here->gain; return ERR_OK;
    case CCCS_CONTROL: value->uValue = here->controlName; return ERR_OK;
    case CCCS_POS_NODE: value->iValue = nodes[0]; return ERR_OK;
    case CCCS_NEG_NODE: value->iValue = nodes[1]; return ERR_OK;
    case CCCS_CURRENT:
    case CCCS_POWER:
    case CCCS_VOLTS: {
        if (id != CCCS_VOLTS) {
            if (ErrorCode refused =
                    DEVrefuseDuringAc(circuit, id == CCCS_CURRENT ? ERR_ASK_CURRENT : ERR_ASK_POWER, "CCCSask"))
                return refused;
        }
        if (!circuit->rhsOld)
            return ERR_IMPOSSIBLE;
        const double* x = circuit->rhsOld;
        double current = here->gain * x[here->controlBranch];
        double volts = x[nodes[0]] - x[nodes[1]];
        value->rValue = id == CCCS_VOLTS ? volts : id == CCCS_CURRENT ? current : current * volts;
        return ERR_OK;
    }
    case CCCS_QUEST_SENS_DC:
    case CCCS_QUEST_SENS_REAL:
    case CCCS_QUEST_SENS_IMAG:
    case CCCS_QUEST_SENS_MAG:
    case CCCS_QUEST_SENS_PH:
    case CCCS_QUEST_SENS_CPLX:
        // No analysis makes a sensitivity record: the value stays as it is.
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
