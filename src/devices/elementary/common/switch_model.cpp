// The model parameters of both switch kinds (setting, asking and the
// defaults applied by prepare), their small-signal and pole-zero load, and
// their current and power asks.
#include "devices/elementary/common/switch_defs.h"

#include "circuit/stamp.h"
#include "devices/common/dev_visit.h"
#include "maths/sparse/sparse.h"

// The table's walker goes first, and its answer is final unless it is DEV_KIND_ROW. The
// resistances are set here because each must renew its conductance in the same step: the loads
// read gon and goff, and CSWmodelDefaults leaves a given pair untouched.
ErrorCode CSWsetModelRow(const DevParamTable<SwitchModel>& table, int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<SwitchModel*>(header);
    ErrorCode done = DEVsetParam(table, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case SW_MOD_RON:
        model->ron = value->rValue;
        model->gon = 1.0 / model->ron;
        model->ronGiven = 1;
        return ERR_OK;
    case SW_MOD_ROFF:
        model->roff = value->rValue;
        model->goff = 1.0 / model->roff;
        model->roffGiven = 1;
        return ERR_OK;
    default:
        // The model card's type word: nothing to store.
        return ERR_OK;
    }
}

ErrorCode CSWaskModelRow(const DevParamTable<SwitchModel>& table, CircuitRecord* circuit, ModelHeader* header, int id,
                         ParamValue* value)
{
    // The type word stores nothing to ask.
    return DEVaskRowsOnly(table, circuit, reinterpret_cast<const SwitchModel*>(header), id, value);
}

// The given flags decide, not the values, and they are not set here, so another call takes goff
// afresh from the circuit's gmin at that time.
void CSWmodelDefaults(SwitchModel* model, const CircuitRecord* circuit)
{
    if (!model->ronGiven) {
        model->ron = 1.0;
        model->gon = 1.0;
    }
    if (!model->roffGiven) {
        model->goff = circuit->gmin;
        // Derived from the goff just stored, so the order matters; a gmin of 1e-12 gives a roff of
        // 1e12.
        model->roff = 1.0 / model->goff;
    }
    if (!model->thresholdGiven)
        model->threshold = 0.0;
    if (!model->hysteresisGiven)
        model->hysteresis = 0.0;
}

ErrorCode CSWprepareInstance(SparseMatrix* matrix, SwitchInstance* here, int* stateCount)
{
    // An instance of another owner takes no slots and leaves the count alone, but still gets its
    // matrix elements below. With a count of 10, an owned switch keeps its state in slot 10 and
    // its control value in 11, and the next one starts at 12.
    if (here->header.owner == processOwnerId) {
        here->header.stateBase = *stateCount;
        *stateCount += SW_STATE_COUNT;
    }
    int pos = here->header.terminalNodes[0];
    int neg = here->header.terminalNodes[1];
    if (!(here->posPos = sparse_element_at(matrix, pos, pos)))
        return ERR_NO_MEMORY;
    if (!(here->posNeg = sparse_element_at(matrix, pos, neg)))
        return ERR_NO_MEMORY;
    if (!(here->negPos = sparse_element_at(matrix, neg, pos)))
        return ERR_NO_MEMORY;
    if (!(here->negNeg = sparse_element_at(matrix, neg, neg)))
        return ERR_NO_MEMORY;
    return ERR_OK;
}

ErrorCode CSWloadAc(ModelHeader* head, CircuitRecord* circuit)
{
    const double* states0 = circuit->stateVectors[0];
    return DEVvisitOwned<SwitchModel, SwitchInstance>(head, [&](SwitchModel* model, SwitchInstance* here) {
        // The same rule as the load: a switch open inside the band
        // (state 2) stays open here too.
        int state = static_cast<int>(states0[here->header.stateBase + SW_STATE_SWITCH]);
        // Taken from the stored state, not from the instance's conductance field, which this load
        // neither reads nor renews.
        double g = CSWstateConductance(model, state);
        CKTstampConductance(here->posPos, here->negNeg, here->posNeg, here->negPos, g);
    });
}

// The complex frequency is ignored: the stamp is a plain conductance, the same at every frequency.
ErrorCode CSWloadAc(ModelHeader* head, CircuitRecord* circuit, ComplexValue*)
{
    return CSWloadAc(head, circuit);
}

ErrorCode CSWcurrentPower(const CircuitRecord* circuit, const SwitchInstance* here, bool current, ParamValue* value)
{
    if (!circuit->rhsOld)
        return ERR_IMPOSSIBLE;
    double volts = circuit->rhsOld[here->header.terminalNodes[0]] - circuit->rhsOld[here->header.terminalNodes[1]];
    // Uses the conductance of the last load with the voltages in rhsOld: 0.5 siemens across 4 V
    // gives a current of 2 or a power of 8. Swapping the nodes changes the sign of the current but
    // not of the power.
    value->rValue = current ? here->conductance * volts : here->conductance * volts * volts;
    return ERR_OK;
}
