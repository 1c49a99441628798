// Queries of the voltage source's parameters and of its current and power.
#include "devices/elementary/vsrc/vsrc.h"

#include "devices/common/dev_ask.h"

#include "circuit/util/memory.h"

void VSRCanswerValues(ParamValue* value, const double* values, int n)
{
    value->v.numValue = n > 0 ? n : 0;
    value->v.vec.rVec = nullptr;
    if (n > 0 && values) {
        value->v.vec.rVec = mem_alloc_array<double>(static_cast<size_t>(n));
        mem_copy_bytes(value->v.vec.rVec, values, static_cast<size_t>(n) * sizeof(double));
    }
}

ErrorCode VSRCask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    auto* here = reinterpret_cast<VsrcInstance*>(instance);
    switch (id) {
    case VSRC_DC: value->rValue = here->dcValue; return ERR_OK;
    case VSRC_AC_MAG: value->rValue = here->acMag; return ERR_OK;
    case VSRC_AC_PHASE: value->rValue = here->acPhase; return ERR_OK;
    case VSRC_AC_REAL: value->rValue = here->acReal; return ERR_OK;
    case VSRC_AC_IMAG: value->rValue = here->acImag; return ERR_OK;
    case VSRC_AC: {
        const double pair[2] = { here->acMag, here->acPhase };
        VSRCanswerValues(value, pair, 2);
        return ERR_OK;
    }
    case VSRC_PULSE:
    case VSRC_SINE:
    case VSRC_EXP:
    case VSRC_PWL:
    case VSRC_SFFM:
    case VSRC_AM:
    case VSRC_TRNOISE:
    case VSRC_TRRANDOM:
    case VSRC_FCN_COEFFS: VSRCanswerValues(value, here->coeffs, here->functionOrder); return ERR_OK;
    case VSRC_FCN_TYPE: value->iValue = here->functionType; return ERR_OK;
    case VSRC_FCN_ORDER: value->iValue = here->functionOrder; return ERR_OK;
    case VSRC_POS_NODE: value->iValue = here->header.terminalNodes[0]; return ERR_OK;
    case VSRC_NEG_NODE: value->iValue = here->header.terminalNodes[1]; return ERR_OK;
    case VSRC_R: value->rValue = here->pwlRepeatTime; return ERR_OK;
    case VSRC_TD: value->rValue = here->pwlDelay; return ERR_OK;
    case VSRC_CURRENT:
    case VSRC_POWER: {
        if (ErrorCode refused = DEVrefuseDuringAc(circuit, id == VSRC_CURRENT ? ERR_ASK_CURRENT : ERR_ASK_POWER,
                                                  "VSRCask", DEV_AC_ASK_TEXT_IN))
            return refused;
        if (!circuit->rhsOld)
            return ERR_IMPOSSIBLE;
        double current = circuit->rhsOld[here->branch];
        if (id == VSRC_CURRENT) {
            value->rValue = current;
        } else {
            int pos = here->header.terminalNodes[0];
            int neg = here->header.terminalNodes[1];
            value->rValue = -current * (circuit->rhsOld[pos] - circuit->rhsOld[neg]);
        }
        return ERR_OK;
    }
    default: return ERR_NO_PARAM;
    }
}
