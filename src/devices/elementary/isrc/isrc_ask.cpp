// Queries of the current source: the rows of its table (isrc_param.cpp),
// the coefficients, the voltage across it and the power it supplies.
#include "devices/elementary/isrc/isrc.h"

#include "devices/elementary/common/source_params.h"

ErrorCode ISRCask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const IsrcInstance*>(instance);
    ErrorCode done = DEVaskParam(ISRCtable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    const int pos = here->header.terminalNodes[0];
    const int neg = here->header.terminalNodes[1];
    switch (id) {
    case ISRC_PULSE:
    case ISRC_SINE:
    case ISRC_EXP:
    case ISRC_PWL:
    case ISRC_SFFM:
    case ISRC_AM:
    case ISRC_TRNOISE:
    case ISRC_TRRANDOM:
    case ISRC_FCN_COEFFS: VSRCanswerValues(value, here->coeffs, here->functionOrder); return ERR_OK;
    case ISRC_VOLTS:
        if (!circuit->rhsOld)
            return ERR_IMPOSSIBLE;
        value->rValue = circuit->rhsOld[pos] - circuit->rhsOld[neg];
        return ERR_OK;
    case ISRC_POWER:
        if (!circuit->rhsOld)
            return ERR_IMPOSSIBLE;
        // The power the source delivers: its current flows from I+ through
        // it to I-, so it delivers power when V(I+) - V(I-) is negative.
        value->rValue = -here->sourceCurrent * (circuit->rhsOld[pos] - circuit->rhsOld[neg]);
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
