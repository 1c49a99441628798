// The capacitor's loads: the transient load with its companion model, the
// small-signal and pole-zero loads, and the initial voltages.
//
// In the transient's operating point the capacitor is open: its charge is
// recorded and nothing is stamped. In a plain DC analysis it loads nothing.
#include "devices/elementary/cap/cap_defs.h"

#include "circuit/integrate.h"
#include "circuit/stamp.h"

namespace {

template <typename Visit>
ErrorCode CAPforOwnedInstances(ModelHeader* head, Visit&& visit)
{
    for (ModelHeader* model = head; model; model = model->nextModel) {
        for (InstanceHeader* instance = model->instances; instance; instance = instance->nextInstance) {
            if (instance->owner != processOwnerId)
                continue;
            if (ErrorCode error = visit(reinterpret_cast<CapacitorInstance*>(instance)))
                return error;
        }
    }
    return ERR_OK;
}

} // namespace

ErrorCode CAPload(ModelHeader* head, CircuitRecord* circuit)
{
    int mode = circuit->mode;
    if (!(mode & (modeTransient | modeSmallSignal | modeTransientOp)))
        return ERR_OK;
    bool useIc = ((mode & modeAnyDc) && (mode & initJunction)) ||
                 ((mode & useInitialConditions) && (mode & initTransient));
    bool chargeOnly = !(mode & (modeTransient | modeSmallSignal));
    double* state0 = circuit->stateVectors[0];
    double* state1 = circuit->stateVectors[1];
    const double* solution = circuit->rhsOld;

    return CAPforOwnedInstances(head, [&](CapacitorInstance* here) -> ErrorCode {
        int pos = here->header.terminalNodes[0];
        int neg = here->header.terminalNodes[1];
        int q = here->header.stateBase + CAP_STATE_CHARGE;
        double c = here->effectiveCapacitance;
        double vcap = useIc ? here->ic : solution[pos] - solution[neg];
        if (chargeOnly) {
            state0[q] = c * vcap;
            return ERR_OK;
        }
        if (mode & initPredictor) {
            state0[q] = state1[q];
        } else {
            state0[q] = c * vcap;
            if (mode & initTransient)
                state1[q] = state0[q];
        }
        double geq = 0;
        double ceq = 0;
        if (ErrorCode error = CKTintegrateCharge(circuit, q, &geq, &ceq, c))
            return error;
        if (mode & initTransient)
            state1[q + 1] = state0[q + 1];
        CKTstampConductance(here->posPos, here->negNeg, here->posNeg, here->negPos, here->m * geq);
        CKTstampCurrent(circuit->rhs, pos, neg, here->m * ceq);
        return ERR_OK;
    });
}

ErrorCode CAPloadAc(ModelHeader* head, CircuitRecord* circuit)
{
    double omega = circuit->omega;
    return CAPforOwnedInstances(head, [&](CapacitorInstance* here) -> ErrorCode {
        double x = here->m * omega * here->effectiveCapacitance;
        here->posPos->Im += x;
        here->negNeg->Im += x;
        here->posNeg->Im -= x;
        here->negPos->Im -= x;
        return ERR_OK;
    });
}

ErrorCode CAPloadPz(ModelHeader* head, CircuitRecord*, ComplexValue* s)
{
    return CAPforOwnedInstances(head, [&](CapacitorInstance* here) -> ErrorCode {
        double x = here->effectiveCapacitance * here->m;
        double re = x * s->real;
        double im = x * s->imag;
        here->posPos->Re += re;
        here->posPos->Im += im;
        here->negNeg->Re += re;
        here->negNeg->Im += im;
        here->posNeg->Re -= re;
        here->posNeg->Im -= im;
        here->negPos->Re -= re;
        here->negPos->Im -= im;
        return ERR_OK;
    });
}

ErrorCode CAPinitialCond(ModelHeader* head, CircuitRecord* circuit)
{
    const double* solution = circuit->rhs;
    return CAPforOwnedInstances(head, [&](CapacitorInstance* here) -> ErrorCode {
        if (!(here->given & CAP_IC_GIVEN))
            here->ic = solution[here->header.terminalNodes[0]] - solution[here->header.terminalNodes[1]];
        return ERR_OK;
    });
}
