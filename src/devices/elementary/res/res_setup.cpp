// Setting a resistor up: its four matrix elements, the rows the load runs
// down and the array of the currents it writes; their release.
#include "devices/elementary/res/res_defs.h"

#include "circuit/stamp.h"
#include "devices/common/dev_visit.h"

namespace {

// Readies resistors for the load in three steps: matrix elements, then rows that copy their
// pointers, then a current array with one double per row. That array belongs to the model and is
// released before it is replaced and before the model goes.
void RESreleaseLoadCurrents(ResistorModel* model)
{
    mem_release(model->loadCurrents);
    // A model without rows keeps this null after a new setup.
    model->loadCurrents = nullptr;
}

} // namespace

ErrorCode RESprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord*, int*)
{
    ErrorCode error = DEVvisitAll<ResistorModel, ResistorInstance>(
        head, [&](ResistorModel*, ResistorInstance* here) -> ErrorCode {
            const int pos = here->header.terminalNodes[0];
            const int neg = here->header.terminalNodes[1];
            return CKTconductanceElements(matrix, pos, neg, &here->posPos, &here->negNeg, &here->posNeg, &here->negPos);
        });
    DEVbuildLoadRows<ResistorModel, ResistorInstance>(head, [](ResistorInstance* here, ResistorLoadRow* row) {
        *row = { here->posPos, here->negNeg, here->posNeg, here->negPos, here->loadConductance, here->conductance,
            here->header.terminalNodes[0], here->header.terminalNodes[1] };
    });
    DEVvisitModels<ResistorModel>(head, [](ResistorModel* model) {
        // Setup may run again with another row count, so the former array goes first.
        RESreleaseLoadCurrents(model);
        if (model->loadRows.count)
            model->loadCurrents = mem_alloc_array<double>(static_cast<size_t>(model->loadRows.count));
    });
    return error;
}

ErrorCode RESfreeAll(ModelHeader** head)
{
    // The arrays are reached through the models, so they go while the list still stands.
    DEVvisitModels<ResistorModel>(*head, RESreleaseLoadCurrents);
    return DEVfreeAllWithLoadRows<ResistorModel>(head);
}

ErrorCode RESremoveModel(CircuitRecord* circuit, ModelHeader* model)
{
    RESreleaseLoadCurrents(reinterpret_cast<ResistorModel*>(model));
    return DEVremoveModelLoadRows<ResistorModel>(circuit, model);
}
