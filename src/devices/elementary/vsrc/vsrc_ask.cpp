// Queries of the voltage source: the rows of its table (vsrc_param.cpp),
// the coefficients, and its current and power.
#include "devices/elementary/vsrc/vsrc.h"

#include "devices/elementary/common/source_params.h"

// Answers a query in three stages: a few ids straight from the instance, then the table's walker,
// then the rows the walker hands back. Current and power come from the last solution, the waveform
// ids from the stored coefficients.
ErrorCode VSRCask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const VsrcInstance*>(instance);
    // Three rows that are set only are asked all the same.
    switch (id) {
    case VSRC_R: value->rValue = here->pwlRepeatTime; return ERR_OK;
    case VSRC_TD: value->rValue = here->pwlDelay; return ERR_OK;
    case VSRC_AC: {
        const double pair[2] = { here->acMag, here->acPhase };
        VSRCanswerValues(value, pair, 2);
        return ERR_OK;
    }
    default: break;
    }
    // DEV_KIND_ROW alone leads on to the switch below; any other result, success or error, is
    // final.
    ErrorCode done = DEVaskParam(VSRCtable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case VSRC_PULSE:
    case VSRC_SINE:
    case VSRC_EXP:
    case VSRC_PWL:
    case VSRC_SFFM:
    case VSRC_AM:
    case VSRC_TRNOISE:
    case VSRC_TRRANDOM:
    // The id does not select the waveform: asking for the pulse of a sine source yields the sine's
    // coefficients.
    case VSRC_FCN_COEFFS: VSRCanswerValues(value, here->coeffs, here->functionOrder); return ERR_OK;
    case VSRC_CURRENT:
    case VSRC_POWER: {
        // Without a solution vector there is nothing to index.
        if (!circuit->rhsOld)
            return ERR_IMPOSSIBLE;
        double current = circuit->rhsOld[here->branch];
        if (id == VSRC_CURRENT) {
            value->rValue = current;
        } else {
            int pos = here->header.terminalNodes[0];
            int neg = here->header.terminalNodes[1];
            // The minus makes delivered power positive: 5 V feeding 1 kilohm has a branch current
            // of -0.005 A, which gives 0.025 W.
            value->rValue = -current * (circuit->rhsOld[pos] - circuit->rhsOld[neg]);
        }
        return ERR_OK;
    }
    default: return ERR_NO_PARAM;
    }
}
