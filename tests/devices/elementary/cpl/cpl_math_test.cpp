// The numerical pieces of the coupled-line characterisation, against
// results worked out by hand: eigenpairs of small symmetric matrices, the
// polynomial through given points, the series of sqrt(1 + x) and exp(x),
// cubic roots from their factors, and a Pade fit that must give back the
// poles and residues of a known three-pole function.
#include "devices/elementary/cpl/cpl_math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

TEST(CplMath, JacobiGivesTheEigenpairsOfSymmetricMatrices)
{
    // [[2, 1], [1, 2]]: eigenvalues 1 and 3 with vectors (1, -1) and (1, 1).
    const double a[] = { 2, 1, 1, 2 };
    double values[2], vectors[4];
    CPLjacobi(2, a, values, vectors);
    double low = std::min(values[0], values[1]), high = std::max(values[0], values[1]);
    EXPECT_NEAR(low, 1, 1e-9);
    EXPECT_NEAR(high, 3, 1e-9);
    for (int column = 0; column < 2; column++) {
        // A v = lambda v and |v| = 1 for each column.
        double v0 = vectors[0 * 2 + column], v1 = vectors[1 * 2 + column];
        EXPECT_NEAR(v0 * v0 + v1 * v1, 1, 1e-12);
        EXPECT_NEAR(2 * v0 + v1, values[column] * v0, 1e-8);
        EXPECT_NEAR(v0 + 2 * v1, values[column] * v1, 1e-8);
    }

    // Scale does not matter: 1e-10 times a 3 x 3 with eigenvalues 1, 2, 4
    // (diag(1, 2, 4) turned by a rotation keeps trace 7 and determinant 8).
    const double c = std::cos(0.3), s = std::sin(0.3);
    const double d[3] = { 1, 2, 4 };
    double rotation[9] = { c, -s, 0, s, c, 0, 0, 0, 1 };
    double m[9] = {};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            for (int k = 0; k < 3; k++)
                m[i * 3 + j] += 1e-10 * rotation[i * 3 + k] * d[k] * rotation[j * 3 + k];
    double values3[3], vectors3[9];
    CPLjacobi(3, m, values3, vectors3);
    std::sort(values3, values3 + 3);
    EXPECT_NEAR(values3[0], 1e-10, 1e-17);
    EXPECT_NEAR(values3[1], 2e-10, 1e-17);
    EXPECT_NEAR(values3[2], 4e-10, 1e-17);
}

TEST(CplMath, InversionAndItsPivotLimit)
{
    const double m[] = { 4, 7, 2, 6 };  // determinant 10
    double inverse[4];
    ASSERT_TRUE(CPLinvert(2, m, inverse, 1e-88));
    EXPECT_NEAR(inverse[0], 0.6, 1e-12);
    EXPECT_NEAR(inverse[1], -0.7, 1e-12);
    EXPECT_NEAR(inverse[2], -0.2, 1e-12);
    EXPECT_NEAR(inverse[3], 0.4, 1e-12);
    const double singular[] = { 1, 2, 2, 4 };
    EXPECT_FALSE(CPLinvert(2, singular, inverse, 1e-88));
}

TEST(CplMath, PolynomialCoefficientsThroughEightPoints)
{
    // y = 3 - 2x + 5e-4 x^3 - 1e-11 x^7 sampled at 0, 8, 16, ..., 56.
    const double want[8] = { 3, -2, 0, 5e-4, 0, 0, 0, -1e-11 };
    double x[8], y[8];
    for (int k = 0; k < 8; k++) {
        x[k] = 8.0 * k;
        double p = 0;
        for (int i = 7; i >= 0; i--)
            p = p * x[k] + want[i];
        y[k] = p;
    }
    double c[8];
    ASSERT_TRUE(CPLpolynomialCoefficients(8, x, y, c));
    for (int i = 0; i < 8; i++)
        EXPECT_NEAR(c[i], want[i], 1e-9 * std::pow(8.0, -i)) << i;

    // A length of 0 puts every sample at x = 0.
    double zeros[8] = {};
    EXPECT_FALSE(CPLpolynomialCoefficients(8, zeros, y, c));
}

TEST(CplMath, SqrtExpAndProductSeries)
{
    // sqrt(1 + x) = 1 + x/2 - x^2/8 + x^3/16 - 5x^4/128.
    double g[5] = { 0, 1, 0, 0, 0 }, root[5];
    CPLsqrtSeries(5, g, root);
    const double sqrtWant[5] = { 1, 0.5, -0.125, 0.0625, -5.0 / 128 };
    for (int i = 0; i < 5; i++)
        EXPECT_NEAR(root[i], sqrtWant[i], 1e-15) << i;
    // exp(x) = sum x^n / n!; exp(-x^2) = 1 - x^2 + x^4/2.
    double f[6] = { 0, 1, 0, 0, 0, 0 }, e[6];
    CPLexpSeries(6, f, e);
    double factorial = 1;
    for (int i = 0; i < 6; i++) {
        if (i > 0)
            factorial *= i;
        EXPECT_NEAR(e[i], 1 / factorial, 1e-15) << i;
    }
    double f2[5] = { 0, 0, -1, 0, 0 }, e2[5];
    CPLexpSeries(5, f2, e2);
    EXPECT_NEAR(e2[2], -1, 1e-15);
    EXPECT_NEAR(e2[4], 0.5, 1e-15);
    EXPECT_NEAR(e2[3], 0, 1e-15);
    // (1 + x)(1 - x) = 1 - x^2, truncated to 8 coefficients.
    double a[8] = { 1, 1 }, b[8] = { 1, -1 }, p[8];
    CPLseriesProduct(8, a, b, p);
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], -1);
}

TEST(CplMath, CubicRootsRealAndComplex)
{
    struct Case {
        const char* what;
        double c, d, r;
        bool pair;
        double roots[3];  // the real ones sorted, or real, pair real, pair imaginary
    };
    const Case cases[] = {
        // (s + 1)(s + 2)(s + 3) = s^3 + 6s^2 + 11s + 6
        { "three real", 6, 11, 6, false, { -3, -2, -1 } },
        // (s + 1)(s^2 + 2s + 5): -1 and -1 +- 2i
        { "real and pair", 3, 7, 5, true, { -1, -1, 2 } },
        // (s + 0.5)(s + 40)(s + 900): widely spread poles
        { "spread", 940.5, 36470, 18000, false, { -900, -40, -0.5 } },
    };
    for (const Case& c : cases) {
        double roots[3];
        bool pair = false;
        CPLcubicRoots(c.c, c.d, c.r, roots, &pair);
        ASSERT_EQ(pair, c.pair) << c.what;
        if (pair) {
            EXPECT_NEAR(roots[0], c.roots[0], 1e-6) << c.what;
            EXPECT_NEAR(roots[1], c.roots[1], 1e-6) << c.what;
            EXPECT_NEAR(std::fabs(roots[2]), c.roots[2], 1e-6) << c.what;
        } else {
            std::sort(roots, roots + 3);
            for (int i = 0; i < 3; i++)
                EXPECT_NEAR(roots[i], c.roots[i], 1e-6 * std::fabs(c.roots[i])) << c.what << " " << i;
        }
    }
}

// F(s) = 1 + sum r_i / (s - q_i): its value at 0 and its 1/s expansion
// p_k = sum r_i q_i^(k-1) determine the fit, which must give r, q back.
TEST(CplMath, PadeFitRecoversAKnownThreePoleFunction)
{
    struct Case {
        const char* what;
        bool pair;
        double pole[3];     // real poles, or real, pair real, pair imaginary
        double residue[3];  // likewise
    };
    const Case cases[] = {
        { "three real poles", false, { -0.5, -2, -7 }, { 0.1, -0.3, 0.05 } },
        { "a real pole and a pair", true, { -1, -0.4, 1.5 }, { 0.2, 0.05, -0.1 } },
    };
    using Complex = std::complex<double>;
    for (const Case& c : cases) {
        Complex q[3], r[3];
        if (c.pair) {
            q[0] = c.pole[0], r[0] = c.residue[0];
            q[1] = Complex(c.pole[1], c.pole[2]), r[1] = Complex(c.residue[1], c.residue[2]);
            q[2] = std::conj(q[1]), r[2] = std::conj(r[1]);
        } else {
            for (int i = 0; i < 3; i++)
                q[i] = c.pole[i], r[i] = c.residue[i];
        }
        double p[6] = {};
        Complex d = 1;
        for (int i = 0; i < 3; i++) {
            d += r[i] / (-q[i]);
            for (int k = 1; k <= 5; k++)
                p[k] += (r[i] * std::pow(q[i], k - 1)).real();
        }
        CplFit fit {};
        ASSERT_TRUE(CPLpadeFit(p, d.real(), &fit)) << c.what;
        ASSERT_EQ(fit.complexPair, c.pair) << c.what;
        if (c.pair) {
            EXPECT_NEAR(fit.pole[0], c.pole[0], 1e-6);
            EXPECT_NEAR(fit.residue[0], c.residue[0], 1e-6);
            EXPECT_NEAR(fit.pole[1], c.pole[1], 1e-6);
            // The pair is given by the pole of positive imaginary part.
            double sign = fit.pole[2] > 0 ? 1 : -1;
            EXPECT_NEAR(sign * fit.pole[2], c.pole[2], 1e-6);
            EXPECT_NEAR(fit.residue[1], c.residue[1], 1e-6);
            EXPECT_NEAR(sign * fit.residue[2], c.residue[2], 1e-6);
        } else {
            for (int i = 0; i < 3; i++) {
                // Each given pole is found with its residue.
                int found = -1;
                for (int j = 0; j < 3; j++)
                    if (std::fabs(fit.pole[j] - c.pole[i]) < 1e-6)
                        found = j;
                ASSERT_GE(found, 0) << c.what << " pole " << c.pole[i];
                EXPECT_NEAR(fit.residue[found], c.residue[i], 1e-6) << c.what;
            }
        }
    }
    // A system without a usable pivot is refused.
    double flat[6] = {};
    CplFit fit {};
    EXPECT_FALSE(CPLpadeFit(flat, 1, &fit));
}

} // namespace
