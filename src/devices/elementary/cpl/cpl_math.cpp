// Numerical routines of the coupled-line characterisation.
#include "devices/elementary/cpl/cpl_math.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int N8 = CPL_MATRIX_ORDER;

// Largest off-diagonal magnitude of the upper triangle, with its position.
double CPLlargestOffDiagonal(int n, const double* a, int* row, int* column)
{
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

// Newton polish of a cubic root from a start value: stops once two values
// differ by at most 5e-4; the start value stands after 32 steps without.
double CPLpolishRoot(double c, double d, double r, double start)
{
    double s = start;
    for (int step = 0; step < 32; step++) {
        double f = ((s + c) * s + d) * s + r;
        double slope = (3 * s + 2 * c) * s + d;
        if (slope == 0)
            return start;
        double next = s - f / slope;
        if (std::fabs(next - s) <= 5e-4)
            return next;
        s = next;
    }
    return start;
}

} // namespace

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
    for (int i = 0; i < n; i++)
        eigenvalues[i] = a[i * n + i] / scale;
}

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
        out[k] = sum / 2;
    }
}

void CPLexpSeries(int count, const double* f, double* out)
{
    out[0] = 1;
    for (int k = 1; k < count; k++) {
        double sum = 0;
        for (int j = 1; j <= k; j++)
            sum += j * f[j] * out[k - j];
        out[k] = sum / k;
    }
}

void CPLseriesProduct(int count, const double* a, const double* b, double* out)
{
    double result[CPL_SERIES_LENGTH] = {};
    for (int i = 0; i < count; i++) {
        for (int j = 0; i + j < count; j++)
            result[i + j] += a[i] * b[j];
    }
    std::copy(result, result + count, out);
}

void CPLcubicRoots(double c, double d, double r, double* roots, bool* complexPair)
{
    double q = (c * c - 3 * d) / 9;
    double w = (2 * c * c * c - 9 * c * d + 27 * r) / 54;
    double start;
    if (q == 0 && w == 0) {
        start = -c / 3;
    } else if (q * q * q - w * w >= 0) {
        double ratio = std::clamp(w / (q * std::sqrt(q)), -1.0, 1.0);
        start = -2 * std::sqrt(q) * std::cos(std::acos(ratio) / 3) - c / 3;
    } else if (w > 0) {
        double s = std::pow(std::sqrt(w * w - q * q * q) + w, 0.3333333333333333);
        start = -(s + q / s) - c / 3;
    } else if (w < 0) {
        double s = std::pow(std::sqrt(w * w - q * q * q) - w, 0.3333333333333333);
        start = s + q / s - c / 3;
    } else {
        start = -c / 3;
    }
    double s1 = CPLpolishRoot(c, d, r, start);
    roots[0] = s1;
    // The other two solve s^2 + (c + s1) s - r / s1 = 0.
    double b = c + s1;
    double product = s1 != 0 ? -r / s1 : d + b * s1 - s1 * s1;  // s1 = 0: s^2 + b s + d
    double discriminant = b * b - 4 * product;
    if (discriminant < 0) {
        *complexPair = true;
        roots[1] = -b / 2;
        roots[2] = std::sqrt(-discriminant) / 2;
        return;
    }
    *complexPair = false;
    double sign = b >= 0 ? 1 : -1;
    double u = -(b + sign * std::sqrt(discriminant)) / 2;
    roots[1] = u;
    roots[2] = u != 0 ? product / u : 0;
}

bool CPLpadeFit(const double* p, double d, CplFit* fit)
{
    // (1 - d) y0 + p1 y1 + p2 y2 = -p3; p1 y0 + p2 y1 + p3 y2 = -p4;
    // p2 y0 + p3 y1 + p4 y2 = -p5.
    double m[3][4] = {
        { 1 - d, p[1], p[2], -p[3] },
        { p[1], p[2], p[3], -p[4] },
        { p[2], p[3], p[4], -p[5] },
    };
    for (int column = 0; column < 3; column++) {
        int pivot = column;
        for (int row = column + 1; row < 3; row++) {
            if (std::fabs(m[row][column]) > std::fabs(m[pivot][column]))
                pivot = row;
        }
        if (std::fabs(m[pivot][column]) < 1e-28)
            return false;
        for (int j = 0; j < 4; j++)
            std::swap(m[pivot][j], m[column][j]);
        for (int row = 0; row < 3; row++) {
            if (row == column)
                continue;
            double factor = m[row][column] / m[column][column];
            for (int j = column; j < 4; j++)
                m[row][j] -= factor * m[column][j];
        }
    }
    double y0 = m[0][3] / m[0][0], y1 = m[1][3] / m[1][1], y2 = m[2][3] / m[2][2];
    bool pair = false;
    double roots[3];
    CPLcubicRoots(y2, y1, y0, roots, &pair);
    using Complex = std::complex<double>;
    auto numerator = [&](Complex s) { return p[1] * s * s + (p[2] + p[1] * y2) * s + (d - 1) * y0; };
    auto slope = [&](Complex s) { return 3.0 * s * s + 2 * y2 * s + y1; };
    fit->complexPair = pair;
    fit->pole[0] = roots[0];
    fit->residue[0] = (numerator(roots[0]) / slope(roots[0])).real();
    if (pair) {
        Complex q(roots[1], roots[2]);
        Complex residue = numerator(q) / slope(q);
        fit->pole[1] = roots[1];
        fit->pole[2] = roots[2];
        fit->residue[1] = residue.real();
        fit->residue[2] = residue.imag();
    } else {
        for (int i = 1; i < 3; i++) {
            fit->pole[i] = roots[i];
            fit->residue[i] = (numerator(roots[i]) / slope(roots[i])).real();
        }
    }
    return true;
}
