// Characterising the simple lossy line: the lossless test and its values,
// the fitted admittance and propagation functions against the exact
// sqrt((g + sc)/(r + sl)) and exp(-len sqrt((r + sl)(g + sc)) + s tau),
// the product terms as the product of the two fits, the failures that end
// the setup with their texts, the cubic roots, the 3 x 3 solve and the
// end-node name tree.
#include "devices/elementary/txl/txl_defs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>

namespace {

using Complex = std::complex<double>;

// A term set evaluated at s: the constant plus sum c/(s - q), a complex
// pair (stored as real and imaginary parts in two slots) adding its
// conjugate member.
Complex termSum(double constant, const TxlTerm* terms, int count, int pairAt, Complex s)
{
    Complex sum = constant;
    for (int k = 0; k < count; k++) {
        if (k == pairAt) {
            Complex c(terms[k].coeff, terms[k + 1].coeff);
            Complex q(terms[k].pole, terms[k + 1].pole);
            sum += c / (s - q) + std::conj(c) / (s - std::conj(q));
            k++;
            continue;
        }
        sum += terms[k].coeff / (s - terms[k].pole);
    }
    return sum;
}

struct Line {
    double r, l, g, c, length;
    int pair = 0;  // the propagation fit has a complex pair of poles
};

Complex exactAdmittance(const Line& line, Complex s)
{
    return std::sqrt((line.g + s * line.c) / (line.r + s * line.l));
}

Complex exactPropagation(const Line& line, Complex s)
{
    double tau = line.length * std::sqrt(line.l * line.c);
    return std::exp(-line.length * std::sqrt((line.r + s * line.l) * (line.g + s * line.c)) + s * tau);
}

TEST(TxlCharacterise, LosslessLinesTakeDelayAndAdmittanceOnly)
{
    struct Case {
        Line line;
        double delay;  // picoseconds
        double y0;
        const char* what;
    };
    const Case cases[] = {
        // l = 50n, c = 20p, 1 m: td = sqrt(1e-18) = 1 ns, Y0 = 1/50.
        { { 0, 50e-9, 0, 20e-12, 1 }, 1000, 0.02, "r = g = 0" },
        // 2 m of the same line: twice the delay.
        { { 0, 50e-9, 0, 20e-12, 2 }, 2000, 0.02, "delay grows with the length" },
        // l = 0 is taken as 1e-12: td = sqrt(1e-12 * 1e-12) = 1 ps, Y0 = 1.
        { { 0, 0, 0, 1e-12, 1 }, 1, 1.0, "l = 0 uses 1e-12" },
        // r/l = 499999: still lossless, r plays no part.
        { { 499999 * 50e-9, 50e-9, 0, 20e-12, 1 }, 1000, 0.02, "r/l just below 5e5" },
    };
    for (const Case& c : cases) {
        TxlLineState state {};
        ASSERT_EQ(TXLcharacteriseLine("y1", c.line.r, c.line.l, c.line.g, c.line.c, c.line.length, &state), ERR_OK)
            << c.what;
        EXPECT_EQ(state.lossless, 1) << c.what;
        EXPECT_NEAR(state.delay, c.delay, 1e-9 * c.delay) << c.what;
        EXPECT_NEAR(state.y0, c.y0, 1e-12 * c.y0) << c.what;
        EXPECT_EQ(state.k2, 1.0) << c.what;
        EXPECT_EQ(state.k3, state.y0) << c.what;
        EXPECT_EQ(state.s1, 0.0) << c.what;
    }
    // At r/l = 5e5 the line is lossy.
    TxlLineState state {};
    ASSERT_EQ(TXLcharacteriseLine("y1", 500000 * 50e-9, 50e-9, 0, 20e-12, 1, &state), ERR_OK);
    EXPECT_EQ(state.lossless, 0);
}

class TxlLossyFit : public ::testing::TestWithParam<Line> {};

TEST_P(TxlLossyFit, FitsFollowTheExactLineFunctions)
{
    const Line line = GetParam();
    TxlLineState state {};
    testing::internal::CaptureStdout();
    ASSERT_EQ(TXLcharacteriseLine("y1", line.r, line.l, line.g, line.c, line.length, &state), ERR_OK);
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(state.lossless, 0);
    // A complex propagation pair is reported and kept; the setup goes on.
    EXPECT_EQ(state.complexPair, line.pair);
    EXPECT_EQ(out, line.pair ? "***** Two Imaginary Roots.\n" : "");

    double root = std::sqrt(line.l * line.c);
    double tau = line.length * root;
    double v = 0.5 * (line.g / line.c + line.r / line.l);
    EXPECT_NEAR(state.delay, tau * 1e12, 1e-9 * tau * 1e12);
    EXPECT_NEAR(state.y0, std::sqrt(line.c / line.l), 1e-12);
    // The step that arrives after the delay is attenuated by exp(-tau v).
    EXPECT_NEAR(state.k2, std::exp(-tau * v), 1e-12);
    EXPECT_NEAR(state.k3, state.k2 * state.y0, 1e-15);

    int pair = state.complexPair ? 1 : -1;
    int productPair = state.complexPair ? 4 : -1;
    double sum1 = 0, sum2 = 0, sum3 = 0;
    for (const TxlTerm& term : state.admittance)
        sum1 += term.coeff;
    for (const TxlTerm& term : state.propagation)
        sum2 += term.coeff;
    for (const TxlTerm& term : state.product)
        sum3 += term.coeff;
    EXPECT_DOUBLE_EQ(state.s1, sum1);
    EXPECT_DOUBLE_EQ(state.s2, sum2);
    EXPECT_DOUBLE_EQ(state.s3, sum3);
    for (const TxlTerm& term : state.admittance)
        EXPECT_LT(term.pole, 0.0) << "a stable admittance tail";

    // At s = 0 both fits are exact: Y(0) = sqrt(g/r), P(0) e^0 = exp(-len sqrt(r g)).
    Complex y0 = termSum(state.y0, state.admittance, 3, -1, 0.0);
    Complex p0 = termSum(state.k2, state.propagation, 3, pair, 0.0);
    EXPECT_NEAR(std::abs(y0 - exactAdmittance(line, 0.0)), 0.0, 1e-6 * state.y0);
    EXPECT_NEAR(std::abs(p0 - exactPropagation(line, 0.0)), 0.0, 1e-6);

    // Matching five terms at large s makes the fits accurate from about
    // a third of r/l up (below it the admittance of a line without g
    // bends as sqrt(s), which three poles do not follow); the product
    // terms are the product of the two fits at every frequency. The
    // propagation error is absolute: a heavily lossy line passes next to
    // nothing in that band.
    double rate = line.r / line.l;
    struct Point {
        double w;
        double admittance;   // largest relative error of Y
        double propagation;  // largest error of P
    };
    for (Point point : { Point { 0.3 * rate, 0.02, 3e-3 }, Point { rate, 3e-4, 5e-5 }, Point { 10 * rate, 1e-8, 1e-9 } }) {
        Complex s(0.0, point.w);
        Complex y = termSum(state.y0, state.admittance, 3, -1, s);
        Complex p = termSum(state.k2, state.propagation, 3, pair, s);
        Complex yp = termSum(state.k3, state.product, 6, productPair, s);
        Complex exactY = exactAdmittance(line, s);
        EXPECT_LT(std::abs(y - exactY) / std::abs(exactY), point.admittance) << point.w;
        EXPECT_LT(std::abs(p - exactPropagation(line, s)), point.propagation) << point.w;
        EXPECT_LT(std::abs(yp - y * p) / std::abs(y * p), 1e-9) << point.w;
    }
    for (double w : { 1e-3 * rate, 1e-2 * rate, 0.1 * rate }) {
        Complex s(0.0, w);
        Complex y = termSum(state.y0, state.admittance, 3, -1, s);
        Complex p = termSum(state.k2, state.propagation, 3, pair, s);
        EXPECT_LT(std::abs(termSum(state.k3, state.product, 6, productPair, s) - y * p) / std::abs(y * p), 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, TxlLossyFit,
                         ::testing::Values(
                             // Z0 = 50, td = 5 ns, r len / (2 Z0) = 0.5.
                             Line { 50, 250e-9, 0, 100e-12, 1 },
                             // A little loss: r len / (2 Z0) = 0.05.
                             Line { 5, 250e-9, 0, 100e-12, 1 },
                             // Shunt conductance as well: alpha = 1e7, beta = 2e8.
                             Line { 50, 250e-9, 1e-3, 100e-12, 1 },
                             // Heavy loss, r len / (2 Z0) = 50: the propagation poles
                             // include a complex pair.
                             Line { 500, 250e-9, 0, 100e-12, 10, 1 }));

TEST(TxlCharacterise, FailuresEndTheSetupWithTheirTexts)
{
    struct Case {
        Line line;
        const char* text;
        const char* what;
    };
    const Case cases[] = {
        { { 5, 250e-9, 0, 100e-12, 0 }, "(Error) transmission line of zero length\n", "zero length" },
        // r = 0 with g >= 0.01 is lossy with beta = 0: Y(0) is infinite.
        { { 0, 250e-9, 0.02, 100e-12, 1 }, "(Error) transmission line y1: a lossy line needs r > 0 and c > 0\n",
          "no series resistance" },
    };
    for (const Case& c : cases) {
        TxlLineState state {};
        testing::internal::CaptureStderr();
        ErrorCode error = TXLcharacteriseLine("y1", c.line.r, c.line.l, c.line.g, c.line.c, c.line.length, &state);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(error, ERR_BAD_VALUE) << c.what;
        EXPECT_EQ(err, c.text) << c.what;
    }
}

TEST(TxlCubic, RootsOfKnownPolynomials)
{
    double roots[3];
    // (s + 1)(s + 2)(s + 3) = s^3 + 6 s^2 + 11 s + 6.
    ASSERT_EQ(TXLcubicRoots(6, 11, 6, 1e-18, roots), 0);
    double found[3] = { roots[0], roots[1], roots[2] };
    std::sort(found, found + 3);
    EXPECT_NEAR(found[0], -3, 1e-6);
    EXPECT_NEAR(found[1], -2, 1e-6);
    EXPECT_NEAR(found[2], -1, 1e-6);
    // (s + 1)(s^2 + 2 s + 5): -1 and -1 +- 2i.
    ASSERT_EQ(TXLcubicRoots(3, 7, 5, 1e-16, roots), 1);
    EXPECT_NEAR(roots[0], -1, 1e-6);
    EXPECT_NEAR(roots[1], -1, 1e-6);
    EXPECT_NEAR(roots[2], 2, 1e-6);
    // Widely spread poles as the fits meet them: -1e6, -1e8, -1e9.
    double a = 1e6, b = 1e8, c = 1e9;
    ASSERT_EQ(TXLcubicRoots(a + b + c, a * b + a * c + b * c, a * b * c, 1e-18, roots), 0);
    double spread[3] = { -roots[0], -roots[1], -roots[2] };
    std::sort(spread, spread + 3);
    EXPECT_NEAR(spread[0], a, 1e-6 * a);
    EXPECT_NEAR(spread[1], b, 1e-6 * b);
    EXPECT_NEAR(spread[2], c, 1e-6 * c);
}

TEST(TxlSolve, PivotsAndRefusesASingularSystem)
{
    // x = (1, 2, 3) with a zero on the first diagonal, which needs a swap.
    double system[3][4] = { { 0, 1, 1, 5 }, { 2, 0, 1, 5 }, { 1, 1, 0, 3 } };
    double x[3];
    ASSERT_TRUE(TXLsolve3(system, 1e-16, x));
    EXPECT_NEAR(x[0], 1, 1e-12);
    EXPECT_NEAR(x[1], 2, 1e-12);
    EXPECT_NEAR(x[2], 3, 1e-12);
    // Two equal rows: no pivot for the last column.
    double singular[3][4] = { { 1, 2, 3, 1 }, { 1, 2, 3, 1 }, { 0, 1, 1, 1 } };
    EXPECT_FALSE(TXLsolve3(singular, 1e-16, x));
}

TEST(TxlNames, OneEntryPerNameKeptWhole)
{
    TxlNameEntry* root = nullptr;
    TxlNameEntry* a = TXLnameTreeFind(&root, "2");
    EXPECT_EQ(TXLnameTreeFind(&root, "2"), a);
    EXPECT_EQ(a->endNode, nullptr);
    // Names from deep subcircuits share long prefixes: they stay distinct.
    std::string prefix(40, 'x');
    TxlNameEntry* long1 = TXLnameTreeFind(&root, (prefix + "1").c_str());
    TxlNameEntry* long2 = TXLnameTreeFind(&root, (prefix + "2").c_str());
    EXPECT_NE(long1, long2);
    EXPECT_EQ(std::string(long2->name), prefix + "2");
    EXPECT_EQ(TXLnameTreeFind(&root, "1"), TXLnameTreeFind(&root, "1"));
    EXPECT_EQ(TXLnameTreeFind(&root, (prefix + "1").c_str()), long1);
    TXLnameTreeRelease(&root);
    EXPECT_EQ(root, nullptr);
}

} // namespace
