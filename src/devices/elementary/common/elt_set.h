// The set of a two-terminal kind whose one row of its own is its value
// (the capacitor's capacitance, the inductor's inductance): the rows of its
// table, then the value, flagged given, which makes m 1 unless m is given.
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_param.h"

// The row of the value, where it is kept, and the given bits of the value
// and of m.
template <typename R> struct EltValueRow {
    int id;
    double R::*field;
    int givenBit;
    int mGivenBit;
};

template <typename R>
ErrorCode ELTsetValueParam(
    const DevParamTable<R>& table, const EltValueRow<R>& row, InstanceHeader* instance, int id, const ParamValue* value)
{
    auto* here = reinterpret_cast<R*>(instance);
    ErrorCode done = DEVsetParam(table, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id != row.id)
        return ERR_NO_PARAM;
    here->*row.field = value->rValue;
    DEVmarkGiven(here->given, row.givenBit);
    if (!DEVgiven(here->given, row.mGivenBit))
        here->m = 1;
    return ERR_OK;
}
