// Setting capacitor instance and model parameters: the rows of its tables
// (cap_param.cpp), and the capacitance, which makes m 1 unless m is given.
#include "devices/elementary/cap/cap_defs.h"

#include "devices/elementary/common/elt_set.h"

ErrorCode CAPsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    static constexpr EltValueRow<CapacitorInstance> row { CAP_CAP, &CapacitorInstance::capacitance, CAP_CAP_GIVEN,
        CAP_M_GIVEN };
    const ErrorCode done = ELTsetValueParam(CAPinstanceTable, row, instance, id, value);
    // m reaches the load at once (an alter during a pause).
    CAPrefreshLoadRow(reinterpret_cast<CapacitorInstance*>(instance));
    return done;
}

ErrorCode CAPsetModelParam(int id, ParamValue* value, ModelHeader* model)
{
    return DEVsetRowsOnly(CAPmodelTable, reinterpret_cast<CapacitorModel*>(model), id, value);
}
