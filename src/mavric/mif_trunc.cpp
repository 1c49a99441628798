// The time-step limit from the integrals of code models and their
// convergence test.
#include "mavric/mif_device.h"

#include "circuit/integrate.h"

#include <algorithm>
#include <cmath>

namespace {

// The step that keeps the truncation error of the integral at state slot
// q within tolerance.
double MIFintegralStep(const CKTtruncationPlan& plan, int q)
{
    const double* s0 = plan.states[0];
    const double* s1 = plan.states[1];
    double tol1 = std::fabs(s0[q] - s1[q]) * plan.reltol / plan.stepSize + plan.abstol;
    double tol2 = std::max({ std::fabs(s0[q]), std::fabs(s1[q]), plan.chgtol }) * plan.reltol / plan.stepSize;
    double tolerance = std::max(tol1, tol2);
    double difference = ckt_detail::CKTtruncationDifference<0>(plan, q);
    double step = plan.trtol * tolerance / std::max(plan.abstol, plan.factor * std::fabs(difference));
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
    if (!plan.order)
        return ERR_OK;
    for (auto* model = reinterpret_cast<mif_model*>(head); model; model = model->nextModel) {
        for (mif_instance* instance = model->instances; instance; instance = instance->nextInstance) {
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
                if (!failed &&
                    std::fabs(value - last) > circuit->abstol + circuit->reltol * std::max(std::fabs(value), std::fabs(last))) {
                    failed = true;
                    circuit->nonConverged++;
                }
                entry.lastValue = value;
            }
        }
    }
    return ERR_OK;
}
