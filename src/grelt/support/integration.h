// The time integration of the numerical devices' own states: trapezoidal
// (orders 1 and 2) and variable-step Gear (orders 1 to 6), with the
// predictor and the truncation-error constant.
//
// With the step history h0 (the present step), h1, ... (normalised by the
// time norm) and H_k = h0 + ... + h(k-1), the time from the k-th previous
// point: the derivative of a state at the present point is
//   c0 s0 + c1 s1 + ... + ck sk
// (Gear: the derivative of the polynomial through the present and k
// previous points), and its predicted value is p0 s1 + ... + pk s(k+1)
// (the polynomial through the k + 1 previous points, extrapolated). A
// state history is an array of state vectors: s0 the present values, s1
// the previous time point, and so on; in the trapezoidal method the time
// derivative of state i lives in slot i + 1.
#pragma once

#include <type_traits>

enum : int {
    INTEG_TRAPEZOIDAL = 1,
    INTEG_GEAR = 2,
    INTEG_MAX_ORDER = 6,
};

struct IntegrationInfo {
    int method;    // INTEG_TRAPEZOIDAL or INTEG_GEAR
    int order;
    double lteCoeff;  // the truncation-error constant
    double intCoeff[INTEG_MAX_ORDER + 1];
    double predCoeff[INTEG_MAX_ORDER + 1];
    double* delta;  // the step history h0, h1, ...
};

static_assert(std::is_trivial_v<IntegrationInfo>);

// The integration coefficients of the method and order; other orders
// leave them as they are.
void computeIntegCoeff(int method, int order, const double* delta, double* coefficients);

// The predictor coefficients; the trapezoidal method above order 2 ends
// the program (status -1), an order outside 1 to 6 leaves them unchanged.
void computePredCoeff(int order, const double* delta, int method, double* coefficients);

// The derivative of state `index` at the present point (the trapezoidal
// method also stores it in slot index + 1 of s0).
double integrateState(const IntegrationInfo* info, double* const* states, int index);

// The predicted value of state `index`.
double predictState(const IntegrationInfo* info, double* const* states, int index);

// The truncation-error constant of the method and order.
double computeLTECoeff(const IntegrationInfo* info);

// The three above end the program (status 1) for a method and order they
// do not know, after "\n integration order %d !! STOP \n" (or "prediction").
