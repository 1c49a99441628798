// Setting inductor instance and model parameters: the rows of its tables
// (ind_param.cpp), and the inductance, which makes m 1 unless m is given.
#include "devices/elementary/ind/ind_defs.h"

#include "devices/elementary/common/elt_set.h"

ErrorCode INDsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    static constexpr EltValueRow<InductorInstance> row { IND_IND, &InductorInstance::inductance, IND_IND_GIVEN,
        IND_M_GIVEN };
    return ELTsetValueParam(INDinstanceTable, row, instance, id, value);
}

ErrorCode INDsetModelParam(int id, ParamValue* value, ModelHeader* model)
{
    return DEVsetRowsOnly(INDmodelTable, reinterpret_cast<InductorModel*>(model), id, value);
}
