// The capacitor's loads: the transient load with its companion model, the
// small-signal and pole-zero loads, and the initial voltages.
//
// In the transient's operating point the capacitor is open: its charge is
// recorded and nothing is stamped. In a plain DC analysis it loads nothing.
#include "devices/elementary/cap/cap_defs.h"

#include "circuit/integrate.h"
#include "circuit/stamp.h"
#include "circuit/task.h"
#include "devices/common/dev_visit.h"

namespace {

// The integration rule of a transient load, chosen once per load: the two
// trapezoidal orders are written out here (the same arithmetic as
// CKTintegrateCharge), every other rule goes through CKTintegrateCharge.
enum CapRule { CAP_RULE_GENERAL = 0, CAP_RULE_TRAP1 = 1, CAP_RULE_TRAP2 = 2 };

// How far ahead of the row being loaded its rows and elements are fetched.
constexpr int CAP_ROWS_AHEAD = 32;
constexpr int CAP_ELEMENTS_AHEAD = 16;

// Every row with the initial voltage of its instance when the load uses
// it (0 otherwise, and the record is not touched).
template <typename Visit> ErrorCode CAPvisitRowsWithIc(ModelHeader* head, bool useIc, Visit&& visit)
{
    for (ModelHeader* header = head; header; header = header->nextModel) {
        const auto& array = reinterpret_cast<CapacitorModel*>(header)->loadRows;
        for (int i = 0; i < array.count; i++) {
            // Rows far ahead into the cache, and the element of a nearer
            // one, whose row came in before: in a large circuit they lie
            // beyond the caches, and a load that waited for each in turn
            // would wait for memory. (Written here, not in a function of
            // their own, which the compiler takes for one without effect
            // and drops.)
            if (i + CAP_ROWS_AHEAD < array.count)
                __builtin_prefetch(array.rows + i + CAP_ROWS_AHEAD);
            if (i + CAP_ELEMENTS_AHEAD < array.count)
                __builtin_prefetch(array.rows[i + CAP_ELEMENTS_AHEAD].posPos, 1);
            const double ic = useIc ? DEVloadRowRecord<CapacitorInstance>(array, i)->ic : 0.0;
            if (ErrorCode error = visit(array.rows[i], ic))
                return error;
        }
    }
    return ERR_OK;
}

template <int Rule>
ErrorCode CAPloadTransient(ModelHeader* head, CircuitRecord* circuit, int mode)
{
    double* state0 = circuit->stateVectors[0];
    double* state1 = circuit->stateVectors[1];
    const double* solution = circuit->rhsOld;
    double* rhs = circuit->rhs;
    const double c0 = circuit->integCoeffs[0];
    const double c1 = circuit->integCoeffs[1];
    const bool useIc = ((mode & modeAnyDc) && (mode & initJunction)) ||
                       ((mode & useInitialConditions) && (mode & initTransient));
    const bool predictor = mode & initPredictor;
    const bool first = mode & initTransient;

    return CAPvisitRowsWithIc(head, useIc, [&](const CapacitorLoadRow& row, double ic) -> ErrorCode {
        int pos = row.pos;
        int neg = row.neg;
        int q = row.stateBase + CAP_STATE_CHARGE;
        double c = row.effectiveCapacitance;
        if (predictor) {
            state0[q] = state1[q];
        } else {
            double vcap = useIc ? ic : solution[pos] - solution[neg];
            state0[q] = c * vcap;
            if (first)
                state1[q] = state0[q];
        }
        double geq = 0;
        double ceq = 0;
        if constexpr (Rule == CAP_RULE_TRAP1) {
            state0[q + 1] = c0 * state0[q] + c1 * state1[q];
            geq = c0 * c;
            ceq = state0[q + 1] - c0 * state0[q];
        } else if constexpr (Rule == CAP_RULE_TRAP2) {
            state0[q + 1] = -c1 * state1[q + 1] + c0 * (state0[q] - state1[q]);
            geq = c0 * c;
            ceq = state0[q + 1] - c0 * state0[q];
        } else {
            if (ErrorCode error = CKTintegrateCharge(circuit, q, &geq, &ceq, c))
                return error;
        }
        if (first)
            state1[q + 1] = state0[q + 1];
        // A single capacitor (the usual one) needs no products with its
        // count: x * 1 is x, and a product of a tiny (subnormal) value is
        // slow.
        if (row.m != 1.0) {
            geq *= row.m;
            ceq *= row.m;
        }
        CKTstampConductanceAt(pos, neg, row.posPos, row.negNeg, row.posNeg, row.negPos, geq);
        CKTstampCurrentAt(rhs, pos, neg, ceq);
        return ERR_OK;
    });
}

} // namespace

void CAPrefreshLoadRow(CapacitorInstance* here)
{
    if (CapacitorLoadRow* row = DEVinstanceLoadRow<CapacitorModel>(here)) {
        row->effectiveCapacitance = here->effectiveCapacitance;
        row->m = here->m;
    }
}

ErrorCode CAPload(ModelHeader* head, CircuitRecord* circuit)
{
    int mode = circuit->mode;
    if (!(mode & (modeTransient | modeSmallSignal | modeTransientOp)))
        return ERR_OK;
    bool chargeOnly = !(mode & (modeTransient | modeSmallSignal));
    if (chargeOnly) {
        bool useIc = ((mode & modeAnyDc) && (mode & initJunction)) ||
                     ((mode & useInitialConditions) && (mode & initTransient));
        double* state0 = circuit->stateVectors[0];
        const double* solution = circuit->rhsOld;
        return CAPvisitRowsWithIc(head, useIc, [&](const CapacitorLoadRow& row, double ic) {
            double vcap = useIc ? ic : solution[row.pos] - solution[row.neg];
            state0[row.stateBase + CAP_STATE_CHARGE] = row.effectiveCapacitance * vcap;
            return ERR_OK;
        });
    }
    if (circuit->integMethod == METHOD_TRAPEZOIDAL && circuit->integOrder == 1)
        return CAPloadTransient<CAP_RULE_TRAP1>(head, circuit, mode);
    if (circuit->integMethod == METHOD_TRAPEZOIDAL && circuit->integOrder == 2)
        return CAPloadTransient<CAP_RULE_TRAP2>(head, circuit, mode);
    return CAPloadTransient<CAP_RULE_GENERAL>(head, circuit, mode);
}

ErrorCode CAPloadAc(ModelHeader* head, CircuitRecord* circuit)
{
    double omega = circuit->omega;
    return DEVvisitOwned<CapacitorModel, CapacitorInstance>(head, [&](CapacitorModel*, CapacitorInstance* here) -> ErrorCode {
        double x = here->m * omega * here->effectiveCapacitance;
        sparse_im(here->posPos) += x;
        sparse_im(here->negNeg) += x;
        sparse_im(here->posNeg) -= x;
        sparse_im(here->negPos) -= x;
        return ERR_OK;
    });
}

ErrorCode CAPloadPz(ModelHeader* head, CircuitRecord*, ComplexValue* s)
{
    return DEVvisitOwned<CapacitorModel, CapacitorInstance>(head, [&](CapacitorModel*, CapacitorInstance* here) -> ErrorCode {
        double x = here->effectiveCapacitance * here->m;
        double re = x * s->real;
        double im = x * s->imag;
        here->posPos->Re += re;
        sparse_im(here->posPos) += im;
        here->negNeg->Re += re;
        sparse_im(here->negNeg) += im;
        here->posNeg->Re -= re;
        sparse_im(here->posNeg) -= im;
        here->negPos->Re -= re;
        sparse_im(here->negPos) -= im;
        return ERR_OK;
    });
}

ErrorCode CAPinitialCond(ModelHeader* head, CircuitRecord* circuit)
{
    const double* solution = circuit->rhs;
    return DEVvisitOwned<CapacitorModel, CapacitorInstance>(head, [&](CapacitorModel*, CapacitorInstance* here) -> ErrorCode {
        if (!DEVgiven(here->given, CAP_IC_GIVEN))
            here->ic = solution[here->header.terminalNodes[0]] - solution[here->header.terminalNodes[1]];
        return ERR_OK;
    });
}
