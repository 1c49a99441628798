// Setting mutual-inductance parameters: every row is data of its table
// (mut_param.cpp).
#include "devices/elementary/ind/ind_defs.h"

ErrorCode MUTsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    return DEVsetRowsOnly(MUTinstanceTable, reinterpret_cast<MutualInstance*>(instance), id, value);
}
