/*
 * Turns a history of time steps into weights, then applies those weights to the state history. The
 * coefficient routines run first, whenever the steps, order or method change; integrateState and
 * predictState then only form weighted sums from the arrays in IntegrationInfo. Both Gear
 * derivatives and all predictors rest on the same Lagrange product over the accumulated steps. An
 * unknown method and order stops the program when applied, but passes silently through the
 * coefficient routines, apart from a trapezoidal predictor above order 2.
 */
#include "grelt/support/integration.h"

#include <cstdio>
#include <cstdlib>

namespace {

// H_k = h0 + ... + h(k-1), for k = 1 .. count.
void integrationSpans(const double* delta, int count, double* spans)
{
    // Entry 0 of spans stays unset, because the index k is the number of steps back; the caller's
    // array needs count + 1 entries.
    double sum = 0.0;
    for (int k = 1; k <= count; k++) {
        sum += delta[k - 1];
        spans[k] = sum;
    }
}

// The product over j = 1 .. count, j != i, of H_j / (H_j - H_i).
double integrationLagrange(const double* spans, int count, int i)
{
    // The weight of previous point i when the polynomial is extrapolated to the present. Equal
    // steps with count 2 give 2/(2-1) = 2 and 1/(1-2) = -1. A zero step behind the first makes two
    // spans equal and divides by zero.
    double product = 1.0;
    for (int j = 1; j <= count; j++) {
        if (j != i)
            product *= spans[j] / (spans[j] - spans[i]);
    }
    return product;
}

bool integrationGearOrder(const IntegrationInfo* info)
{
    return info->method == INTEG_GEAR && info->order >= 1 && info->order <= INTEG_MAX_ORDER;
}

[[noreturn]] void integrationStop(const char* what, int order)
{
    std::printf("\n %s order %d !! STOP \n", what, order);
    std::exit(1);
}

} // namespace

void computeIntegCoeff(int method, int order, const double* delta, double* coefficients)
{
    if (method == INTEG_TRAPEZOIDAL) {
        if (order == 1) {
            coefficients[0] = 1.0 / delta[0];
            coefficients[1] = -1.0 / delta[0];
        } else if (order == 2) {
            coefficients[0] = 2.0 / delta[0];
            coefficients[1] = -2.0 / delta[0];
            // The weight of the previous derivative, not of an older value: s0' = 2 (s0 - s1) / h0
            // - s1'.
            coefficients[2] = -1.0;
        }
        return;
    }
    if (method != INTEG_GEAR || order < 1 || order > INTEG_MAX_ORDER)
        return;
    double spans[INTEG_MAX_ORDER + 1];
    integrationSpans(delta, order, spans);
    coefficients[0] = 0.0;
    for (int j = 1; j <= order; j++)
        coefficients[0] += 1.0 / spans[j];
    // With two equal steps h the weights are 1.5/h, -2/h and 0.5/h. They sum to zero, so a
    // constant state has no derivative.
    for (int i = 1; i <= order; i++)
        coefficients[i] = -integrationLagrange(spans, order, i) / spans[i];
}

void computePredCoeff(int order, const double* delta, int method, double* coefficients)
{
    if (method == INTEG_TRAPEZOIDAL && order > 2) {
        std::printf("\n computePredCoeff: order > 2 for trapezoidal");
        std::exit(-1);
    }
    if (order < 1 || order > INTEG_MAX_ORDER)
        return;
    // The predictor passes through one more past point than the order, so it reads delta[0] to
    // delta[order] and needs one more span than the Gear coefficients.
    double spans[INTEG_MAX_ORDER + 2];
    integrationSpans(delta, order + 1, spans);
    for (int i = 1; i <= order + 1; i++)
        coefficients[i - 1] = integrationLagrange(spans, order + 1, i);
}

double integrateState(const IntegrationInfo* info, double* const* states, int index)
{
    const double* c = info->intCoeff;
    if (integrationGearOrder(info)) {
        double sum = 0.0;
        for (int k = 0; k <= info->order; k++)
            sum += c[k] * states[k][index];
        return sum;
    }
    if (info->method == INTEG_TRAPEZOIDAL && (info->order == 1 || info->order == 2)) {
        double d = c[0] * states[0][index] + c[1] * states[1][index];
        if (info->order == 2)
            d += c[2] * states[1][index + 1];
        // Stored so that, once the history has moved on by one point, the second-order formula
        // finds it as states[1][index + 1]. Slot index + 1 must therefore belong to this state.
        states[0][index + 1] = d;
        return d;
    }
    integrationStop("integration", info->order);
}

double predictState(const IntegrationInfo* info, double* const* states, int index)
{
    const double* p = info->predCoeff;
    int terms = 0;
    if (integrationGearOrder(info) || (info->method == INTEG_TRAPEZOIDAL && (info->order == 1 || info->order == 2)))
        terms = info->order + 1;
    else
        integrationStop("prediction", info->order);
    double sum = 0.0;
    for (int k = 0; k < terms; k++)
        sum += p[k] * states[k + 1][index];
    return sum;
}

double computeLTECoeff(const IntegrationInfo* info)
{
    const double* h = info->delta;
    if (integrationGearOrder(info)) {
        double sum = 0.0;
        for (int k = 0; k <= info->order; k++)
            sum += h[k];
        return h[0] / sum;
    }
    if (info->method == INTEG_TRAPEZOIDAL && info->order == 1)
        return h[0] / (h[0] + h[1]);
    // Equal steps give 1/12 here, 1/2 for order 1 and 1/(order + 1) for Gear.
    if (info->method == INTEG_TRAPEZOIDAL && info->order == 2)
        return h[0] * h[0] / (2.0 * (h[0] + h[1]) * (h[0] + h[1] + h[2]));
    integrationStop("integration", info->order);
}
