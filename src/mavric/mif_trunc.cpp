// The time-step limit from the integrals of code models and their
// convergence test.
#include "mavric/mif_device.h"

#include "circuit/integrate.h"

#include <algorithm>
#include <cmath>

namespace {

// The highest divided difference of the integral at slot q over the
// plan's step spans.
double MIFdividedDifference(const CKTtruncationPlan& plan, int q)
{
    // Order n needs n + 2 states, so order 2 fills d[0] to d[3]; the array is sized for the
    // highest order.
    double d[CKT_TRUNCATION_MAX_ORDER + 2] = {};
    for (int i = 0; i <= plan.order + 1; i++)
        d[i] = plan.states[i][q];
    // Each pass shortens the table by one and works in place: i rises, so d[i + 1] still holds the
    // previous pass's value. For order 1, pass 0 computes d[0] and d[1], and pass 1 leaves the
    // result in d[0].
    for (int j = plan.order, pass = 0; j >= 0; j--, pass++) {
        for (int i = 0; i <= j; i++)
            d[i] = (d[i] - d[i + 1]) / plan.spans[pass][i];
    }
    return d[0];
}

// The step that keeps the truncation error of the integral at state slot
// q within tolerance.
double MIFintegralStep(const CKTtruncationPlan& plan, int q)
{
    const double* s0 = plan.states[0];
    const double* s1 = plan.states[1];
    // One tolerance follows the integral's change over the step, the other its size, with chgtol
    // as a floor; the looser one counts.
    double tol1 = std::fabs(s0[q] - s1[q]) * plan.reltol / plan.stepSize + plan.abstol;
    double tol2 = std::max({ std::fabs(s0[q]), std::fabs(s1[q]), plan.chgtol }) * plan.reltol / plan.stepSize;
    double tolerance = std::max(tol1, tol2);
    double difference = MIFdividedDifference(plan, q);
    // Taking at least abstol as divisor keeps a vanishing difference from producing an unbounded
    // step.
    double step = plan.trtol * tolerance / std::max(plan.abstol, plan.factor * std::fabs(difference));
    // The step is the root of the plan's order: order 1 keeps the value, and for order 3 a value
    // of 8 gives 2.
    if (plan.order == 2)
        step = std::sqrt(step);
    else if (plan.order > 2)
        step = std::exp(std::log(step) / plan.order);
    return step;
}

} // namespace

ErrorCode MIFtruncError(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    CKTtruncationPlan plan;
    CKTtruncationPrepare(circuit, &plan);
    // Order 0 means there is nothing to estimate, and the caller's step stays as it is.
    if (!plan.order)
        return ERR_OK;
    for (auto* model = reinterpret_cast<mif_model*>(head); model; model = model->nextModel) {
        for (mif_instance* instance = model->instances; instance; instance = instance->nextInstance) {
            // Integrals are stored as byte offsets into the state vector; with 8-byte doubles,
            // offset 24 is slot 3. The step can shrink here but never grow.
            for (int i = 0; i < instance->integralCount; i++)
                *timeStep = std::min(*timeStep, MIFintegralStep(plan, instance->integrals[i] / int(sizeof(double))));
        }
    }
    return ERR_OK;
}

ErrorCode MIFcheckConvergence(ModelHeader* head, CircuitRecord* circuit)
{
    const double* state0 = circuit->stateVectors[0];
    bool failed = false;
    for (auto* model = reinterpret_cast<mif_model*>(head); model; model = model->nextModel) {
        for (mif_instance* instance = model->instances; instance; instance = instance->nextInstance) {
            for (int i = 0; i < instance->convCount; i++) {
                mif_conv_entry& entry = instance->convEntries[i];
                double value = state0[entry.byteOffset / int(sizeof(double))];
                double last = entry.lastValue;
                // The count rises at most once per call, however many entries fail. With reltol
                // 0.001 and a negligible abstol, going from 1.0 to 1.002 fails: the change of
                // 0.002 exceeds about 0.001002.
                if (!failed &&
                    std::fabs(value - last) > circuit->abstol + circuit->reltol * std::max(std::fabs(value), std::fabs(last))) {
                    failed = true;
                    circuit->nonConverged++;
                }
                // Stored even after a failure, because the next call compares with this value.
                // That is why the loop does not stop early.
                entry.lastValue = value;
            }
        }
    }
    return ERR_OK;
}
