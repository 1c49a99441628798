// The arithmetic of derivative records.
//
// Each record is unpacked into a value, a gradient g[i], a symmetric
// Hessian h[i][j] and a symmetric third-order tensor t[i][j][k] over the
// variables p, q, r (0, 1, 2); the rules are written once over the indices
// and the result is packed back into the record's field order.
#include "circuit/partials.h"

#include <cmath>
#include <utility>

namespace {

struct PartialsTensor {
    double value;
    double g[3];
    double h[3][3];
    double t[3][3][3];
};

// The field of each second derivative (i <= j) and of each third
// derivative (i <= j <= k), as offsets into the record's doubles.
constexpr int PARTIALS_SECOND[3][3] = {
    { 4, 7, 9 },
    { 7, 5, 8 },
    { 9, 8, 6 },
};

// Third derivatives do not depend on the order of differentiation, so ten fields serve all 27
// index triples. Sorting picks the stored one: (2, 0, 1) becomes (0, 2, 1), then (0, 1, 2), and
// table[0][1][2] gives 19, the field d3_pqr.
int partialsThirdField(int i, int j, int k)
{
    // Sort the indices so that i <= j <= k.
    if (i > j) std::swap(i, j);
    if (j > k) std::swap(j, k);
    // The second swap may have brought the smallest index to the middle, so the first pair is
    // compared again: (1, 2, 0) becomes (1, 0, 2) and needs this swap to reach (0, 1, 2).
    if (i > j) std::swap(i, j);
    static constexpr int table[3][3][3] = {
        // i = 0 (p)
        { { 10, 13, 14 }, { 13, 15, 19 }, { 14, 19, 17 } },
        // i = 1 (q): only j, k >= 1 are reached
        { { 0, 0, 0 }, { 0, 11, 16 }, { 0, 16, 18 } },
        // i = 2 (r)
        { { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 12 } },
    };
    return table[i][j][k];
}

// Views the record as twenty doubles in declaration order. The offsets in both tables and the
// loops over 20 fields depend on that order, so a field moved or added in PartialsRecord must be
// matched here.
const double* partialsFields(const PartialsRecord* a)
{
    return &a->value;
}

double* partialsFields(PartialsRecord* a)
{
    return &a->value;
}

// Fills the mirrored entries as well, so that the rules can read h[j][i] or t[k][i][j] without
// sorting indices.
PartialsTensor partialsUnpack(const PartialsRecord* a)
{
    const double* f = partialsFields(a);
    PartialsTensor u {};
    u.value = f[0];
    for (int i = 0; i < 3; i++) {
        u.g[i] = f[1 + i];
        for (int j = 0; j < 3; j++) {
            u.h[i][j] = f[PARTIALS_SECOND[i][j]];
            for (int k = 0; k < 3; k++)
                u.t[i][j][k] = f[partialsThirdField(i, j, k)];
        }
    }
    return u;
}

// Stores the sorted index combinations, 1 + 3 + 6 + 10 = 20 fields, one write per field. The
// mirrored entries are dropped, so a rule has to produce a symmetric tensor for the record to be
// right.
void partialsPack(const PartialsTensor& u, PartialsRecord* result)
{
    double* f = partialsFields(result);
    f[0] = u.value;
    for (int i = 0; i < 3; i++) {
        f[1 + i] = u.g[i];
        for (int j = i; j < 3; j++) {
            f[PARTIALS_SECOND[i][j]] = u.h[i][j];
            for (int k = j; k < 3; k++)
                f[partialsThirdField(i, j, k)] = u.t[i][j][k];
        }
    }
}

// w = F(u) by the chain rule to third order, with F and its first three
// derivatives at u's value.
void partialsChain(const PartialsRecord* a, double f0, double f1, double f2, double f3, PartialsRecord* result)
{
    // The operand is copied out before the result is written, which lets callers pass one record
    // as both. As a check, the cube of p at p = 2 comes in with 8, 12, 12, 6 and a gradient of 1,
    // and gives exactly those four numbers as value, d1_p, d2_p2 and d3_p3.
    const PartialsTensor u = partialsUnpack(a);
    PartialsTensor w {};
    w.value = f0;
    for (int i = 0; i < 3; i++) {
        w.g[i] = f1 * u.g[i];
        for (int j = 0; j < 3; j++) {
            w.h[i][j] = f2 * u.g[i] * u.g[j] + f1 * u.h[i][j];
            for (int k = 0; k < 3; k++) {
                // The f2 part has three terms because three indices split into a single one and a
                // pair in three ways.
                w.t[i][j][k] = f3 * u.g[i] * u.g[j] * u.g[k] +
                               f2 * (u.g[i] * u.h[j][k] + u.g[j] * u.h[i][k] + u.g[k] * u.h[i][j]) +
                               f1 * u.t[i][j][k];
            }
        }
    }
    partialsPack(w, result);
}

} // namespace

void partialsCopy(const PartialsRecord* a, PartialsRecord* result)
{
    *result = *a;
}

void partialsSum(const PartialsRecord* a, const PartialsRecord* b, PartialsRecord* result)
{
    const double* x = partialsFields(a);
    const double* y = partialsFields(b);
    PartialsRecord w {};
    double* z = partialsFields(&w);
    for (int i = 0; i < 20; i++)
        z[i] = x[i] + y[i];
    *result = w;
}

// The factor c is a constant with no derivatives in p, q or r, so it multiplies the twenty fields
// alike. A factor that varies with them has to go through partialsProduct.
void partialsScale(const PartialsRecord* a, double c, PartialsRecord* result)
{
    const double* x = partialsFields(a);
    PartialsRecord w {};
    double* z = partialsFields(&w);
    for (int i = 0; i < 20; i++)
        z[i] = c * x[i];
    *result = w;
}

// The Leibniz rule, with the indices shared out between the factors in each possible way. For p
// times p at p = 3 it gives the value 9, d1_p = 6 and d2_p2 = 1 + 1 = 2, which is the true
// derivative and not the series coefficient 1.
void partialsProduct(const PartialsRecord* a, const PartialsRecord* b, PartialsRecord* result)
{
    const PartialsTensor u = partialsUnpack(a);
    const PartialsTensor v = partialsUnpack(b);
    PartialsTensor w {};
    w.value = u.value * v.value;
    for (int i = 0; i < 3; i++) {
        w.g[i] = u.g[i] * v.value + u.value * v.g[i];
        for (int j = 0; j < 3; j++) {
            w.h[i][j] = u.h[i][j] * v.value + u.g[i] * v.g[j] + u.g[j] * v.g[i] + u.value * v.h[i][j];
            for (int k = 0; k < 3; k++) {
                w.t[i][j][k] = u.t[i][j][k] * v.value + u.h[i][j] * v.g[k] + u.h[i][k] * v.g[j] +
                               u.h[j][k] * v.g[i] + u.g[i] * v.h[j][k] + u.g[j] * v.h[i][k] +
                               u.g[k] * v.h[i][j] + u.value * v.t[i][j][k];
            }
        }
    }
    partialsPack(w, result);
}

void partialsQuotient(const PartialsRecord* a, const PartialsRecord* b, PartialsRecord* result)
{
    // From w * b = a, order by order.
    const PartialsTensor u = partialsUnpack(a);
    const PartialsTensor v = partialsUnpack(b);
    const double b0 = v.value;
    PartialsTensor w {};
    w.value = u.value / b0;
    for (int i = 0; i < 3; i++)
        w.g[i] = (u.g[i] - w.value * v.g[i]) / b0;
    // The orders must run in this sequence: the second order reads the finished value and gradient
    // of w, and the third reads its finished Hessian too. For 1 / p at p = 2 the steps give 0.5,
    // -0.25, 0.25 and -0.375.
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 3; j++)
            w.h[i][j] = (u.h[i][j] - w.g[i] * v.g[j] - w.g[j] * v.g[i] - w.value * v.h[i][j]) / b0;
    }
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 3; j++) {
            for (int k = 0; k < 3; k++) {
                w.t[i][j][k] = (u.t[i][j][k] - w.h[i][j] * v.g[k] - w.h[i][k] * v.g[j] - w.h[j][k] * v.g[i] -
                                w.g[i] * v.h[j][k] - w.g[j] * v.h[i][k] - w.g[k] * v.h[i][j] -
                                w.value * v.t[i][j][k]) /
                               b0;
            }
        }
    }
    partialsPack(w, result);
}

void partialsReciprocal(const PartialsRecord* a, PartialsRecord* result)
{
    const double u = a->value;
    const double u2 = u * u;
    partialsChain(a, 1.0 / u, -1.0 / u2, 2.0 / (u2 * u), -6.0 / (u2 * u2), result);
}

// The exponent is a constant. The derivatives reuse u^x divided by powers of u instead of calling
// pow again: x = 2 at u = 3 gives 9, 6, 2 and 0. A negative value with a fractional exponent gives
// NaN.
void partialsPower(const PartialsRecord* a, double x, PartialsRecord* result)
{
    const double u = a->value;
    const double ux = std::pow(u, x);
    partialsChain(a, ux, x * ux / u, x * (x - 1.0) * ux / (u * u), x * (x - 1.0) * (x - 2.0) * ux / (u * u * u),
                  result);
}

void partialsSqrt(const PartialsRecord* a, PartialsRecord* result)
{
    const double u = a->value;
    // The derivatives of the root have u in their denominators and would be infinite here, so the
    // gradient and higher entries of the operand are dropped along with the value.
    if (u == 0.0) {
        *result = PartialsRecord {};
        return;
    }
    const double s = std::sqrt(u);
    partialsChain(a, s, 1.0 / (2.0 * s), -1.0 / (4.0 * u * s), 3.0 / (8.0 * u * u * s), result);
}

// Nothing is divided here, so a zero value is fine, whereas partialsPower with exponent 3 would
// compute 0 / 0 for the derivatives.
void partialsCube(const PartialsRecord* a, PartialsRecord* result)
{
    const double u = a->value;
    partialsChain(a, u * u * u, 3.0 * u * u, 6.0 * u, 6.0, result);
}

void partialsExp(const PartialsRecord* a, PartialsRecord* result)
{
    const double e = std::exp(a->value);
    partialsChain(a, e, e, e, e, result);
}

void partialsCos(const PartialsRecord* a, PartialsRecord* result)
{
    const double c = std::cos(a->value);
    const double s = std::sin(a->value);
    partialsChain(a, c, -s, -c, s, result);
}

void partialsTan(const PartialsRecord* a, PartialsRecord* result)
{
    const double t = std::tan(a->value);
    // The derivatives of the tangent are polynomials in the tangent itself, so no cosine has to be
    // computed or divided by.
    const double sec2 = 1.0 + t * t;
    partialsChain(a, t, sec2, 2.0 * t * sec2, 2.0 * sec2 * (1.0 + 3.0 * t * t), result);
}

void partialsAtan(const PartialsRecord* a, PartialsRecord* result)
{
    const double u = a->value;
    const double d = 1.0 + u * u;
    // At u = 1, d is 2 and the three derivatives come to 0.5, -0.5 and 0.5.
    partialsChain(a, std::atan(u), 1.0 / d, -2.0 * u / (d * d), (6.0 * u * u - 2.0) / (d * d * d), result);
}
