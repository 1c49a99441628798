// Setting resistor instance and model parameters: the rows of its tables
// (res_param.cpp), and the resistance, whose zero is kept as 1 milliohm.
#include "devices/elementary/res/res_defs.h"

#include "circuit/util/numbers.h"

namespace {

ErrorCode RESsetRow(int id, ParamValue* value, ResistorInstance* here)
{
    ErrorCode done = DEVsetParam(RESinstanceTable, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case RES_RESIST:
        // A zero resistance would make an infinite conductance: 1 milliohm
        // stands in for it.
        here->resistance = double_close_ulps(3, value->rValue, 0.0) ? 0.001 : value->rValue;
        DEVmarkGiven(here->given, RES_RESISTANCE_GIVEN);
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

} // namespace

ErrorCode RESsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<ResistorInstance*>(instance);
    const ErrorCode done = RESsetRow(id, value, here);
    // The load's conductance follows m, tc1, tc2, temp and dtemp at once,
    // as the load computing it afresh would (an alter during a pause).
    here->loadConductance = RESloadConductance(here, here->conductance);
    RESrefreshLoadRow(here);
    return done;
}

ErrorCode RESsetModelParam(int id, ParamValue* value, ModelHeader* model)
{
    return DEVsetRowsOnly(RESmodelTable, reinterpret_cast<ResistorModel*>(model), id, value);
}
