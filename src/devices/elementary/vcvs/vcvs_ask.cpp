// Queries of the voltage-controlled voltage source.
#include "devices/elementary/vcvs/vcvs_defs.h"

#include "devices/common/dev_ask.h"

ErrorCode VCVSask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    auto* here = reinterpret_cast<VcvsInstance*>(instance);
    const int* nodes = instance->terminalNodes;
    switch (id) {
    case VCVS_GAIN: value->rValue = here->gain; return ERR_OK;
    case VCVS_POS_NODE: value->iValue = nodes[0]; return ERR_OK;
    case VCVS_NEG_NODE: value->iValue = nodes[1]; return ERR_OK;
    case VCVS_CONT_P_NODE: value->iValue = nodes[2]; return ERR_OK;
    case VCVS_CONT_N_NODE: value->iValue = nodes[3]; return ERR_OK;
    case VCVS_CURRENT:
    case VCVS_POWER:
    case VCVS_VOLTS: {
        if (id != VCVS_VOLTS) {
            if (ErrorCode refused =
                    DEVrefuseDuringAc(circuit, id == VCVS_CURRENT ? ERR_ASK_CURRENT : ERR_ASK_POWER, "VCVSask"))
                return refused;
        }
        if (!circuit->rhsOld)
            return ERR_IMPOSSIBLE;
        const double* x = circuit->rhsOld;
        double volts = x[nodes[0]] - x[nodes[1]];
        value->rValue = id == VCVS_VOLTS ? volts : id == VCVS_CURRENT ? x[here->branch] : x[here->branch] * volts;
        return ERR_OK;
    }
    case VCVS_QUEST_SENS_DC:
    case VCVS_QUEST_SENS_REAL:
    case VCVS_QUEST_SENS_IMAG:
    case VCVS_QUEST_SENS_MAG:
    case VCVS_QUEST_SENS_PH:
    case VCVS_QUEST_SENS_CPLX:
        // No analysis makes a sensitivity record: the value stays as it is.
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
