// Integration coefficients, the companion model of a charge, and the
// truncation-error estimate that chooses the next time step.
#include "circuit/integrate.h"

#include "circuit/run.h"
#include "circuit/task.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int CKT_GEAR_MAX_ORDER = 6;

// Local truncation-error coefficients by order (index 0 unused).
constexpr double CKT_TRAP_ERROR[3] = { 0.0, 0.5, 0.08333333333 };
constexpr double CKT_GEAR_ERROR[CKT_GEAR_MAX_ORDER + 1] = {
    0.0,
    0.5,
    0.2222222222,
    0.1363636364,
    0.096,
    0.07299270073,
    0.0583090379,
};

// The Gear coefficients c[0..k]: the sum of all c[i] is 0, and for every j
// from 1 to k, the sum of c[i] * (t(i)/h)^j is -1/h for j = 1 and 0 for
// the higher j, with t(i) the time i steps back. Solved by LU without
// pivoting: the first column is (1, 0, ..., 0) and the rest is a
// Vandermonde block of distinct positive ratios.
void CKTgearCoefficients(CircuitRecord* circuit, int order)
{
    const int n = order + 1;
    double a[CKT_GEAR_MAX_ORDER + 1][CKT_GEAR_MAX_ORDER + 1] = {};
    double b[CKT_GEAR_MAX_ORDER + 1] = {};
    const double h = circuit->stepSize;

    for (int i = 0; i < n; i++)
        a[0][i] = 1.0;
    double elapsed = 0.0;
    for (int i = 1; i < n; i++) {
        elapsed += circuit->pastSteps[i - 1];
        double ratio = elapsed / h;
        double power = ratio;
        for (int j = 1; j < n; j++) {
            a[j][i] = power;
            power *= ratio;
        }
    }
    b[1] = -1.0 / h;

    // Decomposition: L (unit diagonal) below, U on and above the diagonal.
    for (int k = 0; k < n - 1; k++) {
        for (int i = k + 1; i < n; i++) {
            a[i][k] /= a[k][k];
            for (int j = k + 1; j < n; j++)
                a[i][j] -= a[i][k] * a[k][j];
        }
    }
    // Forward substitution, then back substitution.
    for (int i = 1; i < n; i++) {
        for (int j = 0; j < i; j++)
            b[i] -= a[i][j] * b[j];
    }
    for (int i = n - 1; i >= 0; i--) {
        for (int j = i + 1; j < n; j++)
            b[i] -= a[i][j] * b[j];
        b[i] /= a[i][i];
    }
    for (int i = 0; i < n; i++)
        circuit->integCoeffs[i] = b[i];
}

} // namespace

ErrorCode CKTintegrationCoeffs(CircuitRecord* circuit)
{
    const double h = circuit->stepSize;
    const int order = circuit->integOrder;
    switch (circuit->integMethod) {
    case METHOD_TRAPEZOIDAL:
        if (order == 1) {
            circuit->integCoeffs[0] = 1.0 / h;
            circuit->integCoeffs[1] = -1.0 / h;
        } else if (order == 2) {
            circuit->integCoeffs[0] = 2.0 / h;
            circuit->integCoeffs[1] = 1.0;
        } else {
            return ERR_BAD_ORDER;
        }
        return ERR_OK;
    case METHOD_GEAR:
        if (order < 1 || order > CKT_GEAR_MAX_ORDER)
            return ERR_BAD_ORDER;
        for (double& c : circuit->integCoeffs)
            c = 0.0;
        CKTgearCoefficients(circuit, order);
        return ERR_OK;
    default: return ERR_BAD_METHOD;
    }
}

ErrorCode CKTintegrateCharge(
    CircuitRecord* circuit, int chargeSlot, double* conductance, double* current, double capacitance)
{
    double* const* s = circuit->stateVectors;
    const double* c = circuit->integCoeffs;
    const int q = chargeSlot;
    switch (circuit->integMethod) {
    case METHOD_TRAPEZOIDAL:
        if (circuit->integOrder == 1) {
            s[0][q + 1] = c[0] * s[0][q] + c[1] * s[1][q];
        } else if (circuit->integOrder == 2) {
            s[0][q + 1] = -c[1] * s[1][q + 1] + c[0] * (s[0][q] - s[1][q]);
        } else {
            set_pending_error("Illegal integration order", nullptr);
            return ERR_BAD_ORDER;
        }
        break;
    case METHOD_GEAR: {
        s[0][q + 1] = 0.0;
        const int order = circuit->integOrder;
        if (order < 1 || order > CKT_GEAR_MAX_ORDER)
            return ERR_BAD_ORDER;
        double sum = 0.0;
        for (int i = 0; i <= order; i++)
            sum += c[i] * s[i][q];
        s[0][q + 1] = sum;
        break;
    }
    default: set_pending_error("Unknown integration method", nullptr); return ERR_BAD_METHOD;
    }
    *conductance = c[0] * capacitance;
    *current = s[0][q + 1] - c[0] * s[0][q];
    return ERR_OK;
}

void CKTchargeTruncation(int chargeSlot, CircuitRecord* circuit, double* proposedStep)
{
    double* const* s = circuit->stateVectors;
    const int q = chargeSlot;
    const int order = circuit->integOrder;
    const double h = circuit->stepSize;
    // No method has an order outside 1 to 6; the table of differences
    // holds no more.
    if (order < 1 || order > CKT_GEAR_MAX_ORDER)
        return;

    double currentTolerance
        = circuit->reltol * std::max(std::fabs(s[0][q + 1]), std::fabs(s[1][q + 1])) + circuit->abstol;
    double chargeTolerance
        = std::max({ std::fabs(s[0][q]), std::fabs(s[1][q]), circuit->chgtol }) * circuit->reltol / h;
    double tolerance = std::max(currentTolerance, chargeTolerance);

    // Divided differences of the charge over the last order + 2 points.
    double d[CKT_GEAR_MAX_ORDER + 2];
    double w[CKT_GEAR_MAX_ORDER + 1];
    for (int i = 0; i <= order + 1; i++)
        d[i] = s[i][q];
    for (int i = 0; i <= order; i++)
        w[i] = circuit->pastSteps[i];
    for (int j = order; j >= 0; j--) {
        for (int i = 0; i <= j; i++)
            d[i] = (d[i] - d[i + 1]) / w[i];
        if (j > 0) {
            for (int i = 0; i < j; i++)
                w[i] = w[i + 1] + circuit->pastSteps[i];
        }
    }

    double factor = 0.0;
    if (circuit->integMethod == METHOD_TRAPEZOIDAL && order >= 1 && order <= 2)
        factor = CKT_TRAP_ERROR[order];
    else if (circuit->integMethod == METHOD_GEAR && order >= 1 && order <= CKT_GEAR_MAX_ORDER)
        factor = CKT_GEAR_ERROR[order];

    double step = circuit->trtol * tolerance / std::max(factor * std::fabs(d[0]), circuit->abstol);
    if (order == 2)
        step = std::sqrt(step);
    else if (order > 2)
        step = std::exp(std::log(step) / order);
    *proposedStep = std::min(*proposedStep, step);
}

ErrorCode CKTdevicesTruncate(CircuitRecord* circuit, double* timeStep)
{
    double start = CKTclock();
    double proposal = std::numeric_limits<double>::infinity();
    for (int type = 0; type < CKTdispatchCount(circuit); type++) {
        DeviceDescriptor* kind = DeviceList[type];
        ModelHeader* head = circuit->modelHeads[type];
        if (!kind || !kind->trunc || !head)
            continue;
        if (ErrorCode error = kind->trunc(head, circuit, &proposal))
            return error;
    }
    *timeStep = std::min(2.0 * *timeStep, proposal);
    circuit->statistics->tranTruncTime += CKTclock() - start;
    return ERR_OK;
}
