// Setting an inductor up, and removing the branch unknowns again.
#include "devices/elementary/ind/ind_defs.h"

#include "maths/sparse/sparse.h"

namespace {

constexpr double VACUUM_PERMEABILITY = 1.25663706143592e-06;  // H/m

void INDmodelDefaults(InductorModel* model, const CircuitRecord* circuit)
{
    if (!(model->given & IND_MODEL_IND_GIVEN))
        model->ind = 0;
    if (!(model->given & IND_MODEL_TNOM_GIVEN))
        model->tnom = circuit->tnom;
    if (!(model->given & IND_MODEL_TC1_GIVEN))
        model->tc1 = 0;
    if (!(model->given & IND_MODEL_TC2_GIVEN))
        model->tc2 = 0;
    if (!(model->given & IND_MODEL_CSECT_GIVEN))
        model->csect = 0;
    if (!(model->given & IND_MODEL_LENGTH_GIVEN))
        model->length = 0;
    if (!(model->given & IND_MODEL_NT_GIVEN))
        model->nt = 0;
    if (!(model->given & IND_MODEL_MU_GIVEN))
        model->mu = 0;

    model->specInd = 0;
    if ((model->given & IND_MODEL_LENGTH_GIVEN) && model->length > 0) {
        model->specInd = VACUUM_PERMEABILITY * model->csect * model->csect / model->length;
        if (model->given & IND_MODEL_MU_GIVEN)
            model->specInd *= model->mu;
    }
    if (!(model->given & IND_MODEL_IND_GIVEN))
        model->ind = model->nt * model->nt * model->specInd;
}

} // namespace

ErrorCode INDprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    // The load reaches the couplings through this type number, so that it
    // never looks a kind up by name.
    int mutualType = CKTdeviceTypeIndex("mutual");
    for (ModelHeader* header = head; header; header = header->nextModel) {
        auto* model = reinterpret_cast<InductorModel*>(header);
        INDmodelDefaults(model, circuit);
        model->mutualType = mutualType;
        for (InstanceHeader* instance = header->instances; instance; instance = instance->nextInstance) {
            auto* here = reinterpret_cast<InductorInstance*>(instance);
            if (instance->owner == processOwnerId) {
                instance->stateBase = *stateCount;
                *stateCount += IND_STATE_COUNT;
            }
            if (here->branch == 0) {
                NodeRecord* node = nullptr;
                if (ErrorCode error = CKTaddBranchUnknown(circuit, &node, instance->instanceName, "branch"))
                    return error;
                here->branch = node->equation;
            }
            int pos = instance->terminalNodes[0];
            int neg = instance->terminalNodes[1];
            int br = here->branch;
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
        }
    }
    return ERR_OK;
}

ErrorCode INDunprepare(ModelHeader* head, CircuitRecord* circuit)
{
    for (ModelHeader* model = head; model; model = model->nextModel) {
        for (InstanceHeader* instance = model->instances; instance; instance = instance->nextInstance) {
            auto* here = reinterpret_cast<BranchInstanceHead*>(instance);
            if (here->branch) {
                CKTremoveNodeNum(circuit, here->branch);
                here->branch = 0;
            }
        }
    }
    return ERR_OK;
}
