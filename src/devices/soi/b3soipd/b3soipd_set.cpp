// Setting B3SOIPD instance and model parameters: the rows of the tables
// (b3soipd_tables.h) and the rows the SOI kinds set alike (soi_set.h: the
// initial-voltage vector, the unit rules of nch and ngate, tnom in
// degrees Celsius and the channel type flags; ddmod is refused); and the
// initial voltages taken from a solution.
#include "devices/soi/b3soipd/b3soipd_tables.h"

#include "devices/soi/common/soi_set.h"

ErrorCode B3SOIPDsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    return SOIsetInstanceParam<B3SOIPDinstanceTable, B3SOIPDinstance>(id, value, instance);
}

ErrorCode B3SOIPDsetModelParam(int id, ParamValue* value, ModelHeader* header)
{
    return B3SOIsetModelParam<B3SOIPDmodelTable, B3SOIPDmodel>(id, value, header);
}

ErrorCode B3SOIPDinitialCond(ModelHeader* head, CircuitRecord* circuit)
{
    return B3SOIinitialCond<B3SOIPDinstanceTable, B3SOIPDmodel, B3SOIPDinstance, B3SOIPD_BACKGATE_TERMINAL>(
        head, circuit);
}
