// Setting an inductor up.
#include "devices/elementary/ind/ind_defs.h"

#include "devices/common/dev_visit.h"
#include "maths/sparse/sparse.h"

namespace {

constexpr double VACUUM_PERMEABILITY = 1.25663706143592e-06;  // H/m

// The defaults of the table's column, the circuit's tnom, and the
// inductance from the coil when it is not given.
void INDmodelDefaults(InductorModel* model, const CircuitRecord* circuit)
{
    if (!DEVgiven(model->given, IND_MODEL_TNOM_GIVEN))
        model->tnom = circuit->tnom;
    DEVapplyDefaults(INDmodelTable, model);

    model->specInd = 0;
    if (DEVgiven(model->given, IND_MODEL_LENGTH_GIVEN) && model->length > 0) {
        model->specInd = VACUUM_PERMEABILITY * model->csect * model->csect / model->length;
        if (DEVgiven(model->given, IND_MODEL_MU_GIVEN))
            model->specInd *= model->mu;
    }
    if (!DEVgiven(model->given, IND_MODEL_IND_GIVEN))
        model->ind = model->nt * model->nt * model->specInd;
}

} // namespace

ErrorCode INDprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    // The load reaches the couplings through this type number, so that it
    // never looks a kind up by name.
    const int mutualType = CKTdeviceTypeIndex("mutual");
    DEVvisitModels<InductorModel>(head, [&](InductorModel* model) {
        INDmodelDefaults(model, circuit);
        model->mutualType = mutualType;
    });
    return DEVvisitAll<InductorModel, InductorInstance>(head, [&](InductorModel*, InductorInstance* here) -> ErrorCode {
        if (here->header.owner == processOwnerId) {
            here->header.stateBase = *stateCount;
            *stateCount += IND_STATE_COUNT;
        }
        if (ErrorCode error = ELTmakeBranch(circuit, here->header.instanceName, &here->branch))
            return error;
        const int pos = here->header.terminalNodes[0];
        const int neg = here->header.terminalNodes[1];
        const int br = here->branch;
        if (!(here->posBr = sparse_element_at(matrix, pos, br)))
            return ERR_NO_MEMORY;
        if (!(here->negBr = sparse_element_at(matrix, neg, br)))
            return ERR_NO_MEMORY;
        if (!(here->brNeg = sparse_element_at(matrix, br, neg)))
            return ERR_NO_MEMORY;
        if (!(here->brPos = sparse_element_at(matrix, br, pos)))
            return ERR_NO_MEMORY;
        if (!(here->brBr = sparse_element_at(matrix, br, br)))
            return ERR_NO_MEMORY;
        return ERR_OK;
    });
}
