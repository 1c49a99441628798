// The numerical pieces both lossy-line kinds characterise their line
// functions with: power series, and the three-pole Pade fit (the
// elimination, the cubic's roots and the residues).
#include "devices/elementary/common/line_shared.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <utility>

namespace {

// Newton polish of a root of s^3 + c s^2 + d s + r from a start value: stops
// once two values differ by at most 5e-4; the start value stands after 32
// steps without, or at a zero slope.
double LINEpolishRoot(double c, double d, double r, double start)
{
    // Any step that becomes NaN fails the closeness test below, so the loop runs out and the
    // caller gets its finite estimate back.
    double s = start;
    for (int step = 0; step < 32; step++) {
        double f = ((s + c) * s + d) * s + r;
        double slope = (3.0 * s + 2.0 * c) * s + d;
        if (slope == 0.0)
            return start;
        double next = s - f / slope;
        if (std::fabs(next - s) <= 5e-4)
            return next;
        s = next;
    }
    return start;
}

} // namespace

void LINEseriesProduct(int count, const double* a, const double* b, double* out)
{
    // Collecting into a local array lets out overlap a or b; count must not exceed
    // LINE_SERIES_LENGTH.
    double result[LINE_SERIES_LENGTH] = {};
    for (int i = 0; i < count; i++) {
        for (int j = 0; i + j < count; j++)
            result[i + j] += a[i] * b[j];
    }
    std::copy(result, result + count, out);
}

void LINEexpSeries(int count, const double* f, double* out)
{
    // From E' = f' E: k E_k is the sum of j f_j E_(k-j). With f1 = 1 and the rest 0 this gives 1,
    // 1, 1/2, 1/6. Earlier f values are read again for later k, so out must not overlap f.
    out[0] = 1.0;
    for (int k = 1; k < count; k++) {
        double sum = 0.0;
        for (int j = 1; j <= k; j++)
            sum += j * f[j] * out[k - j];
        out[k] = sum / k;
    }
}

bool LINEsolve3(double matrix[3][4], double limit, bool guarded, double x[3])
{
    for (int column = 0; column < 3; column++) {
        int best = column;
        for (int row = column + 1; row < 3; row++) {
            if (std::fabs(matrix[row][column]) > std::fabs(matrix[best][column]))
                best = row;
        }
        double pivot = std::fabs(matrix[best][column]);
        if (guarded ? pivot < limit : !(pivot >= limit))
            return false;
        if (best != column) {
            for (int k = 0; k < 4; k++)
                std::swap(matrix[best][k], matrix[column][k]);
        }
        // Clearing the column above the pivot as well as below leaves a diagonal matrix, so no
        // back substitution is needed. The caller's matrix is overwritten.
        for (int row = 0; row < 3; row++) {
            if (row == column)
                continue;
            double factor = matrix[row][column] / matrix[column][column];
            for (int k = column; k < 4; k++)
                matrix[row][k] -= factor * matrix[column][k];
        }
    }
    for (int row = 0; row < 3; row++)
        x[row] = matrix[row][3] / matrix[row][row];
    return true;
}

bool LINEcubicRoots(double c, double d, double r, double scale, bool guarded, double roots[3])
{
    // With s = t - c/3 the cubic becomes t^3 - 3 q t + 2 w. For roots 1, 2, 3 (c = -6, d = 11, r =
    // -6), q = 1/3 and w = 0, and the trigonometric start is 1.
    double q = (c * c - 3.0 * d) / 9.0;
    double w = (2.0 * c * c * c - 9.0 * c * d + 27.0 * r) / 54.0;
    double start = -c / 3.0;  // a triple root
    if (q * q * q - w * w >= 0.0) {
        // Three real roots: the trigonometric form.
        bool trigonometric = guarded ? !(q == 0.0 && w == 0.0) : q > 0.0;
        if (trigonometric) {
            double ratio = w / (q * std::sqrt(q));
            // Rounding can push the ratio just past 1 in magnitude, where acos would return NaN.
            double cosine = guarded ? std::clamp(ratio, -1.0, 1.0) : std::fmax(-1.0, std::fmin(1.0, ratio));
            start = -2.0 * std::sqrt(q) * std::cos(std::acos(cosine) / 3.0) - c / 3.0;
        }
    } else if (w > 0.0) {
        // Each sign of w has its own form so that the square root and |w| add rather than cancel.
        // With w = 0 and q negative neither runs, and -c/3 is already the exact real root.
        double s = std::pow(std::sqrt(w * w - q * q * q) + w, 0.3333333333333333);
        start = -(s + q / s) - c / 3.0;
    } else if (w < 0.0) {
        double s = std::pow(std::sqrt(w * w - q * q * q) - w, 0.3333333333333333);
        start = s + q / s - c / 3.0;
    }
    double s1 = LINEpolishRoot(c, d, r, start);
    roots[0] = s1;

    // The other two solve s^2 + (c + s1) s - r/s1 = 0.
    double b = c + s1;
    double product = 0.0;
    double discriminant = 0.0;
    if (guarded) {
        product = s1 != 0.0 ? -r / s1 : d + b * s1 - s1 * s1;  // s1 = 0: s^2 + b s + d
        discriminant = b * b - 4.0 * product;
    } else {
        product = -r / s1;
        discriminant = b * b + 4.0 * r / s1;
    }
    double unscale = 1.0 / std::sqrt(scale);
    if (discriminant < 0.0) {
        roots[1] = -b / 2.0;
        roots[2] = std::sqrt(-discriminant * scale) * unscale / 2.0;
        return true;
    }
    double root = std::sqrt(discriminant * scale) * unscale;
    // Giving the root the sign of b avoids cancellation; the other root then follows from the
    // product. Continuing the example: s1 = 1, b = -5, product 6, so u = 3 and the last root is 2.
    double u = -(b + (b >= 0.0 ? root : -root)) / 2.0;
    roots[1] = u;
    roots[2] = guarded && u == 0.0 ? 0.0 : product / u;
    return false;
}

void LINEfitResidues(double y2, double y1, double n2, double n1, double n0, LineFit* fit)
{
    using Complex = std::complex<double>;
    auto residue = [&](Complex s) { return (n2 * s * s + n1 * s + n0) / (3.0 * s * s + 2.0 * y2 * s + y1); };
    fit->residue[0] = residue(fit->pole[0]).real();
    if (fit->complexPair) {
        // The coefficients are real, so the conjugate pole has the conjugate residue and one
        // evaluation covers both.
        Complex value = residue(Complex(fit->pole[1], fit->pole[2]));
        fit->residue[1] = value.real();
        fit->residue[2] = value.imag();
    } else {
        fit->residue[1] = residue(fit->pole[1]).real();
        fit->residue[2] = residue(fit->pole[2]).real();
    }
}

bool LINEpadeDenominator(const double* p, double d, double pivotLimit, bool guarded, double y[3])
{
    // With d = 1 the first entry is 0, so the elimination depends on its row exchange. p[0] is not
    // read.
    double system[3][4] = {
        { 1.0 - d, p[1], p[2], -p[3] },
        { p[1], p[2], p[3], -p[4] },
        { p[2], p[3], p[4], -p[5] },
    };
    return LINEsolve3(system, pivotLimit, guarded, y);
}

bool LINEpadeFit(const double* p, double d, const LineFitRule& rule, LineFit* fit)
{
    double y[3];
    if (!LINEpadeDenominator(p, d, rule.pivotLimit, rule.guarded, y))
        return false;
    // The poles and complexPair must be stored before the residues, which read both from fit. When
    // the elimination fails, fit is left untouched.
    fit->complexPair = LINEcubicRoots(y[2], y[1], y[0], rule.rootScale, rule.guarded, fit->pole);
    LINEfitResidues(y[2], y[1], p[1], p[2] + p[1] * y[2], (d - 1.0) * y[0], fit);
    return true;
}
