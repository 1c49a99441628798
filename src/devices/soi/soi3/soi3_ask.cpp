// Asking SOI3 instance and model parameters: the rows of the tables
// (soi3_tables.h), the thermal resistances per multiplier, and the states,
// which are refused before the set-up made the state vectors.
#include "devices/soi/soi3/soi3_tables.h"

namespace {

using I = SOI3instance;
using M = SOI3model;

} // namespace

ErrorCode SOI3ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const I*>(instance);
    const DevParamRow<I>* row = DEVfindRow(SOI3instanceTable, id);
    if (row && row->place == DevPlace::State && (!circuit || !circuit->stateVectors[0]))
        return ERR_NO_PARAM;
    const ErrorCode done = DEVaskParam(SOI3instanceTable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (!row || row->place != DevPlace::Real)
        return ERR_NO_PARAM;
    value->rValue = here->*row->realField / here->m; // rt .. rt4
    return ERR_OK;
}

ErrorCode SOI3modelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value)
{
    return DEVaskRowsOnly(SOI3modelTable, circuit, reinterpret_cast<const M*>(model), id, value);
}
