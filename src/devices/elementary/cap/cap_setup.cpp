// Setting a capacitor up: model defaults, the bottom capacitance from the
// insulator, two state slots and four matrix elements per instance.
#include "devices/elementary/cap/cap_defs.h"

#include "maths/sparse/sparse.h"

namespace {

constexpr double VACUUM_PERMITTIVITY = 8.854214871e-12;  // F/m
// The permittivity of the insulator when no dielectric constant is given
// (an oxide's).
constexpr double OXIDE_PERMITTIVITY = 3.4531479969e-11;  // F/m

void CAPmodelDefaults(CapacitorModel* model, const CircuitRecord* circuit)
{
    if (!(model->given & CAP_MODEL_TNOM_GIVEN))
        model->tnom = circuit->tnom;
    if (!(model->given & CAP_MODEL_TC1_GIVEN))
        model->tc1 = 0;
    if (!(model->given & CAP_MODEL_TC2_GIVEN))
        model->tc2 = 0;
    if (!(model->given & CAP_MODEL_CAP_GIVEN))
        model->cap = 0;
    if (!(model->given & CAP_MODEL_CJSW_GIVEN))
        model->cjsw = 0;
    if (!(model->given & CAP_MODEL_DEFW_GIVEN))
        model->defw = 1e-5;
    if (!(model->given & CAP_MODEL_DEFL_GIVEN))
        model->defl = 0;
    if (!(model->given & CAP_MODEL_NARROW_GIVEN))
        model->narrow = 0;
    if (!(model->given & CAP_MODEL_SHORT_GIVEN))
        model->shortening = 0;
    if (!(model->given & CAP_MODEL_DI_GIVEN))
        model->di = 0;
    if (!(model->given & CAP_MODEL_THICK_GIVEN))
        model->thick = 0;
    if (!(model->given & CAP_MODEL_CJ_GIVEN)) {
        if ((model->given & CAP_MODEL_THICK_GIVEN) && model->thick > 0) {
            double permittivity =
                (model->given & CAP_MODEL_DI_GIVEN) ? model->di * VACUUM_PERMITTIVITY : OXIDE_PERMITTIVITY;
            model->cj = permittivity / model->thick;
        } else {
            model->cj = 0;
        }
    }
}

} // namespace

ErrorCode CAPprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    for (ModelHeader* header = head; header; header = header->nextModel) {
        CAPmodelDefaults(reinterpret_cast<CapacitorModel*>(header), circuit);
        for (InstanceHeader* instance = header->instances; instance; instance = instance->nextInstance) {
            auto* here = reinterpret_cast<CapacitorInstance*>(instance);
            if (!(here->given & CAP_LENGTH_GIVEN))
                here->length = 0;
            if (instance->owner == processOwnerId) {
                instance->stateBase = *stateCount;
                *stateCount += CAP_STATE_COUNT;
            }
            int pos = instance->terminalNodes[0];
            int neg = instance->terminalNodes[1];
            if (!(here->posPos = sparse_element_at(matrix, pos, pos)))
                return ERR_NO_MEMORY;
            if (!(here->negNeg = sparse_element_at(matrix, neg, neg)))
                return ERR_NO_MEMORY;
            if (!(here->posNeg = sparse_element_at(matrix, pos, neg)))
                return ERR_NO_MEMORY;
            if (!(here->negPos = sparse_element_at(matrix, neg, pos)))
                return ERR_NO_MEMORY;
        }
    }
    return ERR_OK;
}
