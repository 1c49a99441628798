// Queries of the current source: its parameters, the voltage across it,
// the power it supplies and the current of the last load.
#include "devices/elementary/isrc/isrc.h"

#include "devices/common/dev_ask.h"

#include "devices/elementary/vsrc/vsrc.h"

ErrorCode ISRCask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    auto* here = reinterpret_cast<IsrcInstance*>(instance);
    int pos = here->header.terminalNodes[0];
    int neg = here->header.terminalNodes[1];
    switch (id) {
    case ISRC_DC: value->rValue = here->dcValue; return ERR_OK;
    case ISRC_AC_MAG: value->rValue = here->acMag; return ERR_OK;
    case ISRC_AC_PHASE: value->rValue = here->acPhase; return ERR_OK;
    case ISRC_AC_REAL: value->rValue = here->acReal; return ERR_OK;
    case ISRC_AC_IMAG: value->rValue = here->acImag; return ERR_OK;
    case ISRC_PULSE:
    case ISRC_SINE:
    case ISRC_EXP:
    case ISRC_PWL:
    case ISRC_SFFM:
    case ISRC_AM:
    case ISRC_TRNOISE:
    case ISRC_TRRANDOM:
    case ISRC_FCN_COEFFS: VSRCanswerValues(value, here->coeffs, here->functionOrder); return ERR_OK;
    case ISRC_FCN_TYPE: value->iValue = here->functionType; return ERR_OK;
    case ISRC_FCN_ORDER: value->iValue = here->functionOrder; return ERR_OK;
    case ISRC_POS_NODE: value->iValue = pos; return ERR_OK;
    case ISRC_NEG_NODE: value->iValue = neg; return ERR_OK;
    case ISRC_CURRENT: value->rValue = here->sourceCurrent; return ERR_OK;
    case ISRC_VOLTS:
        if (!circuit->rhsOld)
            return ERR_IMPOSSIBLE;
        value->rValue = circuit->rhsOld[pos] - circuit->rhsOld[neg];
        return ERR_OK;
    case ISRC_POWER:
        if (ErrorCode refused = DEVrefuseDuringAc(circuit, ERR_ASK_POWER, "ISRCask", DEV_AC_ASK_TEXT_IN))
            return refused;
        if (!circuit->rhsOld)
            return ERR_IMPOSSIBLE;
        // The power the source delivers: its current flows from I+ through
        // it to I-, so it delivers power when V(I+) - V(I-) is negative.
        value->rValue = -here->sourceCurrent * (circuit->rhsOld[pos] - circuit->rhsOld[neg]);
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
