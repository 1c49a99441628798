// Queries of the voltage-controlled current source.
#include "devices/elementary/vccs/vccs_defs.h"

#include "devices/common/dev_ask.h"

ErrorCode VCCSask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    auto* here = reinterpret_cast<VccsInstance*>(instance);
    const int* nodes = instance->terminalNodes;
    switch (id) {
    case VCCS_TRANS: value->rValue = here->gain; return ERR_OK;
    case VCCS_POS_NODE: value->iValue = nodes[0]; return ERR_OK;
    case VCCS_NEG_NODE: value->iValue = nodes[1]; return ERR_OK;
    case VCCS_CONT_P_NODE: value->iValue = nodes[2]; return ERR_OK;
    case VCCS_CONT_N_NODE: value->iValue = nodes[3]; return ERR_OK;
    case VCCS_CURRENT:
    case VCCS_POWER:
    case VCCS_VOLTS: {
        if (id != VCCS_VOLTS) {
            if (ErrorCode refused =
                    DEVrefuseDuringAc(circuit, id == VCCS_CURRENT ? ERR_ASK_CURRENT : ERR_ASK_POWER, "VCCSask"))
                return refused;
        }
        if (!circuit->rhsOld)
            return ERR_IMPOSSIBLE;
        const double* x = circuit->rhsOld;
        double current = here->gain * (x[nodes[2]] - x[nodes[3]]);
        double volts = x[nodes[0]] - x[nodes[1]];
        value->rValue = id == VCCS_VOLTS ? volts : id == VCCS_CURRENT ? current : current * volts;
        return ERR_OK;
    }
    case VCCS_QUEST_SENS_DC:
    case VCCS_QUEST_SENS_REAL:
    case VCCS_QUEST_SENS_IMAG:
    case VCCS_QUEST_SENS_MAG:
    case VCCS_QUEST_SENS_PH:
    case VCCS_QUEST_SENS_CPLX:
        // No analysis makes a sensitivity record: the value stays as it is.
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
