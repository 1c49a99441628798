// Setting a capacitor up: model defaults, the bottom capacitance from the
// insulator, two state slots and four matrix elements per instance, and
// the rows the transient load and the truncation estimate run down.
#include "devices/elementary/cap/cap_defs.h"

#include "circuit/stamp.h"
#include "devices/common/dev_visit.h"

namespace {

constexpr double VACUUM_PERMITTIVITY = 8.854214871e-12;  // F/m
// The permittivity of the insulator when no dielectric constant is given
// (an oxide's).
constexpr double OXIDE_PERMITTIVITY = 3.4531479969e-11;  // F/m

// The defaults of the table's column, the circuit's tnom, and cj from the
// insulator when it is not given.
void CAPmodelDefaults(CapacitorModel* model, const CircuitRecord* circuit)
{
    if (!DEVgiven(model->given, CAP_MODEL_TNOM_GIVEN))
        model->tnom = circuit->tnom;
    DEVapplyDefaults(CAPmodelTable, model);
    if (!DEVgiven(model->given, CAP_MODEL_CJ_GIVEN)) {
        if (DEVgiven(model->given, CAP_MODEL_THICK_GIVEN) && model->thick > 0) {
            double permittivity =
                DEVgiven(model->given, CAP_MODEL_DI_GIVEN) ? model->di * VACUUM_PERMITTIVITY : OXIDE_PERMITTIVITY;
            model->cj = permittivity / model->thick;
        } else {
            model->cj = 0;
        }
    }
}

} // namespace

ErrorCode CAPprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    DEVvisitModels<CapacitorModel>(head, [&](CapacitorModel* model) { CAPmodelDefaults(model, circuit); });
    ErrorCode error =
        DEVvisitAll<CapacitorModel, CapacitorInstance>(head, [&](CapacitorModel*, CapacitorInstance* here) -> ErrorCode {
            DEVapplyDefaults(CAPinstanceTable, here);
            if (here->header.owner == processOwnerId) {
                here->header.stateBase = *stateCount;
                *stateCount += CAP_STATE_COUNT;
            }
            const int pos = here->header.terminalNodes[0];
            const int neg = here->header.terminalNodes[1];
            return CKTconductanceElements(matrix, pos, neg, &here->posPos, &here->negNeg, &here->posNeg, &here->negPos);
        });
    DEVbuildLoadRows<CapacitorModel, CapacitorInstance>(head, [](CapacitorInstance* here, CapacitorLoadRow* row) {
        *row = { here->posPos, here->negNeg, here->posNeg, here->negPos, here->effectiveCapacitance, here->m,
                 here->header.terminalNodes[0], here->header.terminalNodes[1], here->header.stateBase };
    });
    DEVvisitModels<CapacitorModel>(head, [](CapacitorModel* model) {
        const DEVloadRowArray<CapacitorLoadRow>& array = model->loadRows;
        model->firstCharge = array.count ? array.rows[0].stateBase + CAP_STATE_CHARGE : 0;
        model->chargesInOrder = true;
        for (int i = 0; i < array.count && model->chargesInOrder; i++)
            model->chargesInOrder = array.rows[i].stateBase + CAP_STATE_CHARGE == model->firstCharge + CAP_STATE_COUNT * i;
    });
    return error;
}
