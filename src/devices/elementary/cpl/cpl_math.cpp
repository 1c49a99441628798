// Numerical routines of the coupled-line characterisation.
#include "devices/elementary/cpl/cpl_math.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int N8 = CPL_MATRIX_ORDER;

// Largest off-diagonal magnitude of the upper triangle, with its position.
double CPLlargestOffDiagonal(int n, const double* a, int* row, int* column)
{
    // Starting below zero lets even an all-zero triangle set the row and column. With n = 1 there
    // is nothing to look at, so -1 comes back, which CPLjacobi takes as converged.
    double largest = -1;
    for (int i = 0; i < n; i++) {
        for (int j = i + 1; j < n; j++) {
            double magnitude = std::fabs(a[i * n + j]);
            if (magnitude > largest) {
                largest = magnitude;
                *row = i;
                *column = j;
            }
        }
    }
    return largest;
}

} // namespace

// Works on a scaled local copy, so `input` may share storage with `vectors`. Both triangles of
// `input` must be filled, since the rotations act on full rows and columns although only the upper
// triangle is searched.
void CPLjacobi(int n, const double* input, double* eigenvalues, double* vectors)
{
    double a[N8 * N8];
    double smallest = INFINITY, largest = 0;
    for (int i = 0; i < n; i++) {
        for (int j = i; j < n; j++) {
            double magnitude = std::fabs(input[i * n + j]);
            smallest = std::min(smallest, magnitude);
            largest = std::max(largest, magnitude);
        }
    }
    // The stop test below is an absolute 1e-8, so the values are first centred on 1: magnitudes
    // from 1 to 3 get the scale 0.5 and then span 0.5 to 1.5. An all-zero matrix keeps the scale
    // 1, which avoids a division by zero.
    double scale = smallest + largest > 0 ? 2 / (smallest + largest) : 1;
    for (int i = 0; i < n * n; i++)
        a[i] = input[i] * scale;
    for (int i = 0; i < n; i++) {
        for (int j = 0; j < n; j++)
            vectors[i * n + j] = i == j ? 1 : 0;
    }
    // Each rotation zeroes the largest remaining off-diagonal element; the
    // sum of squares off the diagonal falls at every one, so the count is
    // bounded generously.
    for (int rotation = 0; rotation < 200 * n * n; rotation++) {
        int p = 0, q = 0;
        if (CPLlargestOffDiagonal(n, a, &p, &q) <= 1e-8)
            break;
        double apq = a[p * n + q];
        // For the matrix 2 1 / 1 2 the scale is 2/3, half is 0 and t is 1, so one 45 degree
        // rotation leaves 2/3 and 2 on the diagonal. Dividing by the scale gives the eigenvalues 1
        // and 3.
        double half = (a[q * n + q] - a[p * n + p]) / 2;
        // The rotation angle phi with tan(2 phi) = apq / half, in half-angle
        // form: t = tan(phi) of the smaller root.
        double t = apq / (std::fabs(half) + std::sqrt(half * half + apq * apq));
        if (half < 0)
            t = -t;
        double cs = 1 / std::sqrt(1 + t * t);
        double sn = t * cs;
        for (int k = 0; k < n; k++) {
            double akp = a[k * n + p], akq = a[k * n + q];
            a[k * n + p] = cs * akp - sn * akq;
            a[k * n + q] = sn * akp + cs * akq;
        }
        // Second half of the two-sided product: it reads elements the column pass has just
        // changed, so the two loops cannot be merged.
        for (int k = 0; k < n; k++) {
            double apk = a[p * n + k], aqk = a[q * n + k];
            a[p * n + k] = cs * apk - sn * aqk;
            a[q * n + k] = sn * apk + cs * aqk;
        }
        a[p * n + q] = a[q * n + p] = 0;
        for (int k = 0; k < n; k++) {
            double vkp = vectors[k * n + p], vkq = vectors[k * n + q];
            vectors[k * n + p] = cs * vkp - sn * vkq;
            vectors[k * n + q] = sn * vkp + cs * vkq;
        }
    }
    // Nothing is sorted; eigenvalue i belongs to column i of `vectors`.
    for (int i = 0; i < n; i++)
        eigenvalues[i] = a[i * n + i] / scale;
}

// `inverse` is written only on success and after `m` has been read in full, so the two may be the
// same array. `limit` must be above zero, because a zero pivot is not below a zero limit and would
// be divided by.
bool CPLinvert(int n, const double* m, double* inverse, double limit)
{
    double work[N8][2 * N8];
    for (int i = 0; i < n; i++) {
        for (int j = 0; j < n; j++) {
            work[i][j] = m[i * n + j];
            work[i][n + j] = i == j ? 1 : 0;
        }
    }
    for (int column = 0; column < n; column++) {
        int pivot = column;
        for (int row = column + 1; row < n; row++) {
            if (std::fabs(work[row][column]) > std::fabs(work[pivot][column]))
                pivot = row;
        }
        if (std::fabs(work[pivot][column]) < limit)
            return false;
        if (pivot != column) {
            for (int j = 0; j < 2 * n; j++)
                std::swap(work[pivot][j], work[column][j]);
        }
        double inv = 1 / work[column][column];
        for (int j = 0; j < 2 * n; j++)
            work[column][j] *= inv;
        for (int row = 0; row < n; row++) {
            if (row == column || work[row][column] == 0)
                continue;
            double factor = work[row][column];
            for (int j = 0; j < 2 * n; j++)
                work[row][j] -= factor * work[column][j];
        }
    }
    for (int i = 0; i < n; i++) {
        for (int j = 0; j < n; j++)
            inverse[i * n + j] = work[i][n + j];
    }
    return true;
}

bool CPLpolynomialCoefficients(int n, const double* xIn, const double* yIn, double* c)
{
    double x[CPL_SERIES_LENGTH], y[CPL_SERIES_LENGTH];
    std::copy(xIn, xIn + n, x);
    std::copy(yIn, yIn + n, y);
    for (int count = n, next = 0; count > 0; count--, next++) {
        // Neville's scheme evaluated at 0 over the remaining points.
        double table[CPL_SERIES_LENGTH];
        std::copy(y, y + count, table);
        // As i rises, table[i + 1] still holds the value of the previous span, so one array is
        // enough. The first outer round compares every pair of abscissae, so a duplicate is found
        // before anything is written to c.
        for (int span = 1; span < count; span++) {
            for (int i = 0; i + span < count; i++) {
                double denominator = x[i] - x[i + span];
                if (denominator == 0)
                    return false;
                table[i] = (x[i] * table[i + 1] - x[i + span] * table[i]) / denominator;
            }
        }
        c[next] = table[0];
        // Drop the point nearest 0; the rest lose the found coefficient
        // and one power of x.
        int nearest = 0;
        for (int i = 1; i < count; i++) {
            if (std::fabs(x[i]) < std::fabs(x[nearest]))
                nearest = i;
        }
        for (int i = nearest; i + 1 < count; i++) {
            x[i] = x[i + 1];
            y[i] = y[i + 1];
        }
        // For 1 + x + x^2 through (0, 1), (1, 3), (2, 7), the first round finds 1 and drops x = 0.
        // The other values become (3 - 1) / 1 = 2 and (7 - 1) / 2 = 3, which lie on 1 + x.
        for (int i = 0; i + 1 < count; i++) {
            if (x[i] != 0)
                y[i] = (y[i] - c[next]) / x[i];
        }
    }
    return true;
}

void CPLsqrtSeries(int count, const double* g, double* out)
{
    out[0] = 1;
    for (int k = 1; k < count; k++) {
        double sum = g[k];
        for (int i = 1; i < k; i++)
            sum -= out[i] * out[k - i];
        // Squaring the result gives 2 out[k] plus the products of lower terms, which must equal
        // g[k]. With g1 = 2 and g2 = 1 this yields 1, 1, 0, the series of 1 + x.
        out[k] = sum / 2;
    }
}

void CPLexpSeries(int count, const double* f, double* out)
{
    LINEexpSeries(count, f, out);
}

void CPLseriesProduct(int count, const double* a, const double* b, double* out)
{
    LINEseriesProduct(count, a, b, out);
}

void CPLcubicRoots(double c, double d, double r, double* roots, bool* complexPair)
{
    *complexPair = LINEcubicRoots(c, d, r, 1.0, true, roots);
}

bool CPLpadeFit(const double* p, double d, CplFit* fit)
{
    return LINEpadeFit(p, d, LineFitRule { 1e-28, 1.0, true }, fit);
}
