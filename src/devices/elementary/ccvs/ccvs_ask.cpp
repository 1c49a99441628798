// Queries of the current-controlled voltage source.
#include "devices/elementary/ccvs/ccvs_defs.h"

#include "devices/common/dev_ask.h"

ErrorCode CCVSask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    auto* here = reinterpret_cast<CcvsInstance*>(instance);
    const int* nodes = instance->terminalNodes;
    switch (id) {
    case CCVS_TRANS: value->rValue = here->gain; return ERR_OK;
    case CCVS_CONTROL: value->uValue = here->controlName; return ERR_OK;
    case CCVS_POS_NODE: value->iValue = nodes[0]; return ERR_OK;
    case CCVS_NEG_NODE: value->iValue = nodes[1]; return ERR_OK;
    case CCVS_CURRENT:
    case CCVS_POWER:
    case CCVS_VOLTS: {
        if (id != CCVS_VOLTS) {
            if (ErrorCode refused =
                    DEVrefuseDuringAc(circuit, id == CCVS_CURRENT ? ERR_ASK_CURRENT : ERR_ASK_POWER, "CCVSask"))
                return refused;
        }
        if (!circuit->rhsOld)
            return ERR_IMPOSSIBLE;
        const double* x = circuit->rhsOld;
        double volts = x[nodes[0]] - x[nodes[1]];
        value->rValue = id == CCVS_VOLTS ? volts : id == CCVS_CURRENT ? x[here->branch] : x[here->branch] * volts;
        return ERR_OK;
    }
    case CCVS_QUEST_SENS_DC:
    case CCVS_QUEST_SENS_REAL:
    case CCVS_QUEST_SENS_IMAG:
    case CCVS_QUEST_SENS_MAG:
    case CCVS_QUEST_SENS_PH:
    case CCVS_QUEST_SENS_CPLX:
        // No analysis makes a sensitivity record: the value stays as it is.
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
