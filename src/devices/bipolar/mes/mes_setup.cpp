// Setting a MESFET up: model and instance defaults, thirteen state slots,
// the internal source and drain nodes behind rs and rd and the fifteen
// matrix elements; the initial conditions from the solution; and the
// model's temperature-free values.
#include "devices/bipolar/mes/mes_defs.h"

#include "circuit/util/constants.h"
#include "devices/common/dev_size.h"
#include "devices/common/dev_visit.h"

#include <cmath>

ErrorCode MESprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    DEVvisitModels<MesModel>(head, [](MesModel* model) {
        if (model->channelType != 1 && model->channelType != -1)
            model->channelType = 1;
        DEVapplyDefaults(MESmodelTable, model);
    });
    return FETprepareInstances<MesModel, MesInstance>(
        matrix, head, circuit, stateCount, MESinstanceTable, MES_STATE_COUNT);
}

ErrorCode MESinitialCond(ModelHeader* head, CircuitRecord* circuit)
{
    return JFETinitialCond<MesInstance, MES_ICVDS_GIVEN, MES_ICVGS_GIVEN>(head, circuit);
}

// Only the models: no value depends on the temperature.
ErrorCode MEStemp(ModelHeader* head, CircuitRecord*)
{
    return DEVvisitModels<MesModel>(head, [](MesModel* model) {
        model->drainConductance = model->rd != 0.0 ? 1.0 / model->rd : 0.0;
        model->sourceConductance = model->rs != 0.0 ? 1.0 / model->rs : 0.0;
        model->deplCap = model->fc * model->pb;
        model->vcrit = BIP_VT_REF * std::log(BIP_VT_REF / (PHYS_SQRT2 * model->is));
        return DEVvisitOwnedOf<MesModel, MesInstance>(model,
            [](MesModel*, MesInstance* here) { return DEVrefuseNegativeSizes(here, { DEVmultiplier(here->m) }); });
    });
}
