// Setting B3SOIFD and B3SOIDD instance and model parameters: the rows of
// the tables (b3soifd_tables.h) and the rows the SOI kinds set alike
// (soi_set.h: the initial-voltage vector, the unit rules of nch and
// ngate, tnom in degrees Celsius and the channel type flags); and the
// initial voltages taken from a solution.
#include "devices/soi/common/b3soifd_tables.h"

#include "devices/soi/common/soi_set.h"

ErrorCode B3SOIFDsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    return SOIsetInstanceParam<B3SOIFDinstanceTable, B3SOIFDinstance>(id, value, instance);
}

ErrorCode B3SOIFDsetModelParam(int id, ParamValue* value, ModelHeader* header)
{
    return B3SOIsetModelParam<B3SOIFDmodelTable, B3SOIFDmodel>(id, value, header);
}

ErrorCode B3SOIFDinitialCond(ModelHeader* head, CircuitRecord* circuit)
{
    return B3SOIinitialCond<B3SOIFDinstanceTable, B3SOIFDmodel, B3SOIFDinstance, B3SOIFD_BACKGATE_TERMINAL>(
        head, circuit);
}
