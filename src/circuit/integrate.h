// Numerical integration of device charges and the truncation-error step
// control.
//
// State-vector convention, binding for every device: an instance reserves
// consecutive slots from its stateBase; a charge (or flux) kept at slot q
// has its current at slot q + 1. stateVectors[0] is the point being
// computed, [1] the last accepted point, [2] to [7] older points.
//
// Per time step:
//   1. the transient analysis sets pastSteps[0] = stepSize and calls
//      CKTintegrationCoeffs for integMethod and integOrder;
//   2. each reactive load stores its charge in state 0 and turns it into a
//      companion conductance and current with CKTintegrateCharge;
//   3. after a converged step, CKTdevicesTruncate lets every kind's trunc
//      lower a proposed step (through CKTchargeTruncation) and takes the
//      smaller of that proposal and twice the step.
#pragma once

#include "circuit/circuit.h"
#include "circuit/task.h"

#include <algorithm>
#include <cmath>

// The integration coefficients integCoeffs[0..integOrder] for the step
// stepSize: 0, 104 for an order the method does not have, 105 for an
// unknown method.
ErrorCode CKTintegrationCoeffs(CircuitRecord* circuit);

// The current of the charge at state slot `chargeSlot` into state slot
// chargeSlot + 1, and the companion model of capacitance `capacitance`:
// conductance integCoeffs[0] * C and current state0[q + 1] - c0 * state0[q].
// 104 with "Illegal integration order" (trapezoidal) or 104 (Gear) for a
// bad order, 105 with "Unknown integration method".
ErrorCode CKTintegrateCharge(
    CircuitRecord* circuit, int chargeSlot, double* conductance, double* current, double capacitance);

// CKTintegrateCharge without the text: the same state write and companion
// values and the same code, and nothing else changed, so that loads running
// on several threads may call it. CKTintegrateChargeReport(circuit, code)
// leaves afterwards, on one thread, the text CKTintegrateCharge leaves with
// that code ("Illegal integration order" for a bad trapezoidal order,
// "Unknown integration method"); CKTintegrateCharge is the two in turn.
ErrorCode CKTintegrateChargeCode(
    const CircuitRecord* circuit, int chargeSlot, double* conductance, double* current, double capacitance);
void CKTintegrateChargeReport(const CircuitRecord* circuit, ErrorCode code);

// CKTintegrateCharge for the loads that call it several times per
// instance: the two trapezoidal orders (nearly every transient step) are
// written out here, with the same arithmetic, so that they inline; every
// other rule and every error goes through CKTintegrateCharge.
// The trapezoidal rule of order 1 or 2 (order is one of the two).
inline void CKTtrapezoidalCompanion(
    const CircuitRecord* circuit, int order, int q, double* conductance, double* current, double capacitance)
{
    double* s0 = circuit->stateVectors[0];
    const double* s1 = circuit->stateVectors[1];
    const double* c = circuit->integCoeffs;
    if (order == 1)
        s0[q + 1] = c[0] * s0[q] + c[1] * s1[q];
    else
        s0[q + 1] = -c[1] * s1[q + 1] + c[0] * (s0[q] - s1[q]);
    *conductance = c[0] * capacitance;
    *current = s0[q + 1] - c[0] * s0[q];
}

inline ErrorCode CKTintegrateChargeInline(
    CircuitRecord* circuit, int q, double* conductance, double* current, double capacitance)
{
    const int order = circuit->integOrder;
    if (circuit->integMethod != METHOD_TRAPEZOIDAL || (order != 1 && order != 2))
        return CKTintegrateCharge(circuit, q, conductance, current, capacitance);
    CKTtrapezoidalCompanion(circuit, order, q, conductance, current, capacitance);
    return ERR_OK;
}

// Lowers *proposedStep to the step that keeps the local truncation error of
// the charge at state slot `chargeSlot` within tolerance.
void CKTchargeTruncation(int chargeSlot, CircuitRecord* circuit, double* proposedStep);

// The same estimate for many charges of one time point: CKTtruncationPrepare
// takes once what depends only on the step history and the options (the
// spans of the divided differences, the error factor), and
// CKTtruncationStep gives the step of one charge, exactly the value that
// CKTchargeTruncation compares with its proposal.
enum : int { CKT_TRUNCATION_MAX_ORDER = 6 };

struct CKTtruncationPlan {
    int order;  // 0 when no method has the order: no charge lowers the step
    int method;
    double reltol;
    double abstol;
    double chgtol;
    double trtol;
    double stepSize;
    double factor;
    const double* states[CKT_TRUNCATION_MAX_ORDER + 2];
    // spans[k][i]: the divisor of difference i in pass k (pass 0 divides by
    // the steps themselves, each later pass by sums of one more step).
    double spans[CKT_TRUNCATION_MAX_ORDER + 1][CKT_TRUNCATION_MAX_ORDER + 1];
    // The ratio of a charge at rest (every state the estimate reads is
    // zero): the same for all such charges, so it is worked out once.
    double restRatio;
};

void CKTtruncationPrepare(const CircuitRecord* circuit, CKTtruncationPlan* plan);

// The kept slot list of kind `type` (a model type), and
// CKTtruncationSlotsAdd to fill it afresh; CKTtruncationSlotsDone marks
// how the filled list lies (sideBySide).
CKTtruncationSlots* CKTtruncationSlotsEntry(CircuitRecord* circuit, int type);
void CKTtruncationSlotsAdd(CKTtruncationSlots* list, int slot);
void CKTtruncationSlotsDone(CKTtruncationSlots* list);

// The charge slots kind `type` truncates, gathered by gather(add), which
// hands every slot to add(slot) in order, at the first pass of a run (the
// instances and their states do not change while a run goes on) and kept
// for the passes after it.
template <typename Gather>
CKTtruncationSlots* CKTtruncationSlotsOfRun(CircuitRecord* circuit, int type, Gather&& gather)
{
    CKTtruncationSlots* list = CKTtruncationSlotsEntry(circuit, type);
    if (!list->gathered || list->epoch != circuit->truncationEpoch) {
        list->count = 0;
        gather([list](int slot) { CKTtruncationSlotsAdd(list, slot); });
        CKTtruncationSlotsDone(list);
        list->epoch = circuit->truncationEpoch;
        list->gathered = 1;
    }
    return list;
}

namespace ckt_detail {

// The highest divided difference of the charge at slot q, with the order
// known at compile time (0 takes it from the plan).
template <int Order>
inline double CKTtruncationDifference(const CKTtruncationPlan& plan, int q)
{
    const int order = Order ? Order : plan.order;
    double d[CKT_TRUNCATION_MAX_ORDER + 2];
    for (int i = 0; i <= order + 1; i++)
        d[i] = plan.states[i][q];
    for (int j = order, pass = 0; j >= 0; j--, pass++) {
        for (int i = 0; i <= j; i++)
            d[i] = (d[i] - d[i + 1]) / plan.spans[pass][i];
    }
    return d[0];
}

// The step of the charge at slot q before its root: the ratio of the
// allowed error to the estimated one.
// The same from the charge's highest divided difference, its last two
// states s0[q], s1[q] and their currents at q + 1.
inline double CKTtruncationRatioOfDifference(
    const CKTtruncationPlan& plan, const double* s0, const double* s1, int q, double difference)
{
    double currentTolerance = plan.reltol * std::max(std::fabs(s0[q + 1]), std::fabs(s1[q + 1])) + plan.abstol;
    double chargeTolerance
        = std::max({ std::fabs(s0[q]), std::fabs(s1[q]), plan.chgtol }) * plan.reltol / plan.stepSize;
    double tolerance = std::max(currentTolerance, chargeTolerance);
    return plan.trtol * tolerance / std::max(plan.factor * std::fabs(difference), plan.abstol);
}

template <int Order>
inline double CKTtruncationRatioOfOrder(const CKTtruncationPlan& plan, int q)
{
    return CKTtruncationRatioOfDifference(
        plan, plan.states[0], plan.states[1], q, CKTtruncationDifference<Order>(plan, q));
}

// The order-th root of a ratio: the step itself.
inline double CKTtruncationRoot(int order, double ratio)
{
    if (order == 2)
        return std::sqrt(ratio);
    if (order > 2)
        return std::exp(std::log(ratio) / order);
    return ratio;
}

template <int Order>
inline double CKTtruncationStepOfOrder(const CKTtruncationPlan& plan, int q)
{
    return CKTtruncationRoot(Order ? Order : plan.order, CKTtruncationRatioOfOrder<Order>(plan, q));
}

} // namespace ckt_detail

// The step of the charge at state slot q; the plan's order must be 1 to 6.
inline double CKTtruncationStep(const CKTtruncationPlan& plan, int q)
{
    switch (plan.order) {
    case 1: return ckt_detail::CKTtruncationStepOfOrder<1>(plan, q);
    case 2: return ckt_detail::CKTtruncationStepOfOrder<2>(plan, q);
    default: return ckt_detail::CKTtruncationStepOfOrder<0>(plan, q);
    }
}

// The smaller of the proposal and the steps of the charges at the given
// slots, folded in their order: the same value as lowering the proposal
// with CKTtruncationStep one slot after the other, computed two charges at
// a time. Up to order 2 the root is taken once, of the smallest ratio: the
// square root is correctly rounded and so keeps the order of its arguments
// (zeros and their signs too), and the smallest root is the root of the
// smallest ratio; a negative ratio, whose root is NaN and lowers nothing,
// is passed over. Above order 2 only the ratios within a millionth of the
// smallest take their root.
double CKTtruncationFold(const CKTtruncationPlan& plan, const int* slots, int count, double proposal);

// The same for a kind's kept slot list, whose differences of the last
// estimate spare the ones the next estimate has again (the same value).
double CKTtruncationFold(const CKTtruncationPlan& plan, CKTtruncationSlots* list, double proposal);

// Every kind's trunc in type order; *timeStep becomes the smaller of twice
// itself and the lowest proposal. A device failure is returned at once and
// leaves the step unchanged.
ErrorCode CKTdevicesTruncate(CircuitRecord* circuit, double* timeStep);
