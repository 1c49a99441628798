// Polynomials through a few points, and resampling a curve from one scale
// onto another with a sliding window of such polynomials.
//
// ft_polyfit solves the Vandermonde system  sum_j c_j x_i^j = y_i  for the
// d + 1 points by Gauss-Jordan elimination with partial pivoting, and
// accepts the fit only when it reproduces every y_i within 0.001 both in
// absolute and in relative terms.
#include "frontend/expr/expr.h"

#include "frontend/cmdlang/words.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/memory.h"
#include "circuit/util/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

int ft_polyfit(double* scratch, const double* x, const double* y, double* coefficients, int degree)
{
    int n = degree + 1;
    double* matrix = scratch;       // n by n, row-major
    double* values = scratch + n * n;
    for (int i = 0; i < n; i++)
        coefficients[i] = 0.0;
    for (int i = 0; i < n * n; i++)
        matrix[i] = 0.0;
    for (int i = 0; i < n; i++) {
        values[i] = y[i];
        double power = 1.0;
        for (int j = 0; j < n; j++) {
            matrix[i * n + j] = power;
            power *= x[i];
        }
    }
    for (int column = 0; column < n; column++) {
        int pivot = column;
        for (int row = column + 1; row < n; row++) {
            if (std::fabs(matrix[row * n + column]) > std::fabs(matrix[pivot * n + column]))
                pivot = row;
        }
        if (pivot != column) {
            for (int j = 0; j < n; j++)
                std::swap(matrix[pivot * n + j], matrix[column * n + j]);
            std::swap(values[pivot], values[column]);
        }
        double diagonal = matrix[column * n + column];
        if (diagonal == 0.0)
            return 0;
        for (int row = column + 1; row < n; row++) {
            double factor = matrix[row * n + column] / diagonal;
            for (int j = column; j < n; j++)
                matrix[row * n + j] -= factor * matrix[column * n + j];
            values[row] -= factor * values[column];
        }
    }
    for (int column = n - 1; column > 0; column--) {
        double diagonal = matrix[column * n + column];
        for (int row = 0; row < column; row++) {
            double factor = matrix[row * n + column] / diagonal;
            for (int j = column; j < n; j++)
                matrix[row * n + j] -= factor * matrix[column * n + j];
            values[row] -= factor * values[column];
        }
    }
    for (int i = 0; i < n; i++)
        coefficients[i] = values[i] / matrix[i * n + i];
    for (int i = 0; i < n; i++) {
        double p = poly_eval(degree, coefficients, x[i]);
        double e = std::fabs(p - y[i]);
        if (!(e <= 0.001))
            return 0;
        if (!(e / std::max(std::fabs(p), 0.001) <= 0.001))
            return 0;
    }
    return 1;
}

double poly_eval(int degree, const double* coefficients, double x)
{
    if (!coefficients)
        return 0.0;
    double value = coefficients[degree];
    for (int i = degree - 1; i >= 0; i--)
        value = value * x + coefficients[i];
    return value;
}

void poly_derivative(int degree, double* coefficients)
{
    for (int i = 0; i < degree; i++)
        coefficients[i] = (i + 1) * coefficients[i + 1];
}

int interp_fill_interval(int newLength, double* newData, int lastFilled, const double* coefficients, int degree,
                         const double* newScale, int direction, double limit)
{
    int j = lastFilled + 1;
    for (; j < newLength; j++) {
        if (direction * newScale[j] > direction * limit)
            break;
        newData[j] = poly_eval(degree, coefficients, newScale[j]);
    }
    return j - 1;
}

int ft_interpolate(int degree, const double* oldData, double* newData, const double* oldScale, int oldLength,
                   const double* newScale, int newLength)
{
    if (oldLength < 2 || newLength < 2) {
        std::fputs("Error: lengths too small to interpolate.\n", cp_cur_err);
        return 0;
    }
    if (degree < 1 || oldLength < degree + 1) {
        std::fprintf(cp_cur_err, "Error: degree is %d, can't interpolate.\n", degree);
        return 0;
    }
    int direction = oldScale[0] > oldScale[1] ? -1 : 1;
    std::vector<double> scratch(static_cast<size_t>((degree + 1) * (degree + 2)));
    std::vector<double> coefficients(static_cast<size_t>(degree + 1));

    // The first window: points 0 to d (a lowered degree keeps its first
    // d + 1 points). It fills the new points up to each of its abscissae
    // but the last, extrapolating before the first.
    int d = degree;
    while (!ft_polyfit(scratch.data(), oldScale, oldData, coefficients.data(), d)) {
        if (d == 1) {
            std::fputs("ft_interpolate: Internal Error.\n", cp_cur_err);
            return 0;
        }
        d--;
    }
    int last = -1;
    for (int i = 0; i < d; i++)
        last = interp_fill_interval(newLength, newData, last, coefficients.data(), d, newScale, direction,
                                    oldScale[i]);
    if (oldLength == d + 1)
        last = interp_fill_interval(newLength, newData, last, coefficients.data(), d, newScale, direction,
                                    oldScale[d]);

    // Every further window ends at point k and holds the d + 1 points up to
    // it; a lowered degree keeps the newest points, so the window still
    // reaches k.
    for (int k = d + 1; k < oldLength; k++) {
        while (!ft_polyfit(scratch.data(), oldScale + (k - d), oldData + (k - d), coefficients.data(), d)) {
            if (d == 1) {
                std::fputs("interpolate: Internal Error.\n", cp_cur_err);
                return 0;
            }
            d--;
        }
        last = interp_fill_interval(newLength, newData, last, coefficients.data(), d, newScale, direction,
                                    oldScale[k]);
    }
    // New points past the old scale's end hold the last old value.
    for (int j = last + 1; j < newLength; j++)
        newData[j] = oldData[oldLength - 1];
    return 1;
}

vec_record* vec_interpolate_linear(const vec_record* vector, const double* newScale, int newLength,
                                   const vec_record* oldScale)
{
    if (!(vector->vr_flags & VF_REAL)) {
        std::fprintf(cp_cur_err, "Warning: %s is not real\n", vector->vr_name);
        return nullptr;
    }
    if (vector->vr_length < oldScale->vr_length) {
        std::fprintf(cp_cur_err, "Warning: %s is too short\n", vector->vr_name);
        return nullptr;
    }
    std::vector<double> oldValues(static_cast<size_t>(oldScale->vr_length));
    for (int i = 0; i < oldScale->vr_length; i++)
        oldValues[static_cast<size_t>(i)] = vec_real_at(oldScale, i);
    vec_record* v = vec_alloc(vector->vr_name, vector->vr_type, false);
    v->vr_flags = static_cast<uint16_t>(vector->vr_flags | VF_PERMANENT);
    v->vr_real = mem_alloc_array<double>(static_cast<size_t>(newLength > 0 ? newLength : 1));
    v->vr_length = newLength;
    v->vr_capacity = newLength;
    v->vr_dims[0] = newLength;
    if (!ft_interpolate(1, vector->vr_real, v->vr_real, oldValues.data(), oldScale->vr_length, newScale,
                        newLength)) {
        std::fprintf(cp_cur_err, "Error: can't interpolate %s\n", vector->vr_name);
        vec_free(v);
        return nullptr;
    }
    vec_new(v);
    return v;
}
