// Queries of the arbitrary source: its expression, the rows of its table
// (asrc_param.cpp), and the voltage across it and current through it.
#include "devices/elementary/asrc/asrc.h"

ErrorCode ASRCask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    auto* here = reinterpret_cast<AsrcInstance*>(instance);
    // The expression rows are settable only, but asking them gives the
    // tree of the source's own type.
    if (id == ASRC_VOLTAGE || id == ASRC_CURRENT) {
        const int type = id == ASRC_VOLTAGE ? ASRC_VOLTAGE_SOURCE : ASRC_CURRENT_SOURCE;
        value->tValue = here->sourceType == type ? here->tree : nullptr;
        return ERR_OK;
    }
    ErrorCode done = DEVaskParam(ASRCtable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    const int pos = here->header.terminalNodes[0];
    const int neg = here->header.terminalNodes[1];
    if (id == ASRC_OUTPUT_CURRENT && here->sourceType == ASRC_CURRENT_SOURCE) {
        // A current source has no branch: its current is the value it
        // delivered at the last load.
        value->rValue = here->lastValue;
        return ERR_OK;
    }
    if (!circuit->rhsOld)
        return ERR_IMPOSSIBLE;
    value->rValue = id == ASRC_OUTPUT_VOLTAGE ? circuit->rhsOld[pos] - circuit->rhsOld[neg] : circuit->rhsOld[here->branch];
    return ERR_OK;
}
