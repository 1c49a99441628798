// The distortion kernels: the quadratic and cubic forms against their
// expansions by hand, the one-variable kernels as the general ones with
// only x, and the triple product.
#include "circuit/distortion.h"

#include <gtest/gtest.h>

#include <complex>

namespace {

using C = std::complex<double>;

DistoPhasors phasors(C x, C y, C z)
{
    return { x.real(), x.imag(), y.real(), y.imag(), z.real(), z.imag() };
}

DistoComplex value(C c)
{
    return { c.real(), c.imag() };
}

const C X1(0.3, 0.1), Y1(-0.2, 0.4), Z1(0.5, -0.3);
const C X2(0.1, -0.2), Y2(0.7, 0.2), Z2(-0.4, 0.6);

// Q2(1, 1) = cxx X^2 + cyy Y^2 + czz Z^2 + cxy X Y + cyz Y Z + cxz X Z.
TEST(DistoKernels, SecondHarmonicIsTheQuadraticForm)
{
    DistoCoefficients c {};
    const double second[6] = { 1.0, 2.0, 3.0, 4.0, 5.0, 6.0 };
    std::copy(second, second + 6, c.second);
    const DistoPhasors one = phasors(X1, Y1, Z1);
    const C expected = 1.0 * X1 * X1 + 2.0 * Y1 * Y1 + 3.0 * Z1 * Z1 + 4.0 * X1 * Y1 + 5.0 * Y1 * Z1 + 6.0 * X1 * Z1;
    EXPECT_NEAR(distoSecondHarmonicRe(&c, &one), expected.real(), 1e-14);
    EXPECT_NEAR(distoSecondHarmonicIm(&c, &one), expected.imag(), 1e-14);
    // Q2(1, 2) splits each cross term: cxy (X1 Y2 + X2 Y1) / 2.
    const DistoPhasors two = phasors(X2, Y2, Z2);
    const C sum = 1.0 * X1 * X2 + 2.0 * Y1 * Y2 + 3.0 * Z1 * Z2 + 2.0 * (X1 * Y2 + X2 * Y1) +
                  2.5 * (Y1 * Z2 + Y2 * Z1) + 3.0 * (X1 * Z2 + X2 * Z1);
    EXPECT_NEAR(distoSumFreqRe(&c, &one, &two), sum.real(), 1e-14);
    EXPECT_NEAR(distoSumFreqIm(&c, &one, &two), sum.imag(), 1e-14);
}

// C3(1, 1, 1) with cxxy and cxyz only, plus 2 Q2(1, 2) with cyy only.
TEST(DistoKernels, ThirdHarmonicIsTheCubicForm)
{
    DistoCoefficients c {};
    c.third[3] = 2.0;  // cxxy
    c.third[9] = 3.0;  // cxyz
    c.second[1] = 0.5; // cyy
    const DistoPhasors one = phasors(X1, Y1, Z1);
    const DistoPhasors two = phasors(X2, Y2, Z2);
    const C expected = 2.0 * X1 * X1 * Y1 + 3.0 * X1 * Y1 * Z1 + 2.0 * 0.5 * Y1 * Y2;
    EXPECT_NEAR(distoThirdHarmonicRe(&c, &one, &two), expected.real(), 1e-14);
    EXPECT_NEAR(distoThirdHarmonicIm(&c, &one, &two), expected.imag(), 1e-14);
}

// C3(1, 1, 2) of cxxy is cxxy (X1 X1 Y2 + 2 X1 Y1 X2) / 3; the 2f1 - f2
// kernel adds (4/3) Q2(1, m) + (2/3) Q2(11, 2).
TEST(DistoKernels, DiffFrequencyKernel)
{
    DistoDiffFreqArgs args {};
    args.c.third[3] = 1.5;   // cxxy
    args.c.second[0] = 0.8;  // cxx
    const C X11(0.2, 0.3), Xm(-0.1, 0.05);
    args.first = phasors(X1, Y1, Z1);
    args.second = phasors(X2, Y2, Z2);
    args.twoF1 = phasors(X11, 0.0, 0.0);
    args.diff = phasors(Xm, 0.0, 0.0);
    const C expected = 1.5 * (X1 * X1 * Y2 + 2.0 * X1 * Y1 * X2) / 3.0 + (4.0 / 3.0) * 0.8 * X1 * Xm +
                       (2.0 / 3.0) * 0.8 * X11 * X2;
    EXPECT_NEAR(distoDiffFreqRe(&args), expected.real(), 1e-14);
    EXPECT_NEAR(distoDiffFreqIm(&args), expected.imag(), 1e-14);
}

TEST(DistoKernels, OneVariableKernelsAgreeWithTheGeneralOnes)
{
    const double c2 = 0.61, c3 = 7.9;
    DistoCoefficients c {};
    c.second[0] = c2;
    c.third[0] = c3;
    const C v1(0.004, -0.003), v2(1e-4, 2e-4), vb(0.002, 0.001), v11(3e-5, -1e-5), vm(-2e-5, 4e-5);
    const DistoPhasors one = phasors(v1, 0.0, 0.0);
    const DistoPhasors two = phasors(v2, 0.0, 0.0);
    EXPECT_NEAR(distoThirdHarmonic1Re(c2, c3, value(v1), value(v2)), distoThirdHarmonicRe(&c, &one, &two), 1e-18);
    EXPECT_NEAR(distoThirdHarmonic1Im(c2, c3, value(v1), value(v2)), distoThirdHarmonicIm(&c, &one, &two), 1e-18);
    const C third = c3 * v1 * v1 * v1 + 2.0 * c2 * v1 * v2;
    EXPECT_NEAR(distoThirdHarmonic1Re(c2, c3, value(v1), value(v2)), third.real(), 1e-18);

    DistoDiffFreqArgs args {};
    args.c = c;
    args.first = one;
    args.second = phasors(vb, 0.0, 0.0);
    args.twoF1 = phasors(v11, 0.0, 0.0);
    args.diff = phasors(vm, 0.0, 0.0);
    const double re = distoDiffFreq1Re(c2, c3, value(v1), value(vb), value(v11), value(vm));
    const double im = distoDiffFreq1Im(c2, c3, value(v1), value(vb), value(v11), value(vm));
    EXPECT_NEAR(re, distoDiffFreqRe(&args), 1e-18);
    EXPECT_NEAR(im, distoDiffFreqIm(&args), 1e-18);
    const C diff = c3 * v1 * v1 * vb + (2.0 / 3.0) * c2 * vb * v11 + (4.0 / 3.0) * c2 * v1 * vm;
    EXPECT_NEAR(re, diff.real(), 1e-18);
    EXPECT_NEAR(im, diff.imag(), 1e-18);
}

TEST(DistoKernels, TripleProduct)
{
    const C p1(1, 2), p2(-1, 0.5), p3(0.3, -0.2), q1(0.1, 0.1), q2(2, -1), q3(-0.5, 0.4);
    const C expected = 2.5 * (p1 * p2 * q3 + p1 * p3 * q2 + p2 * p3 * q1);
    EXPECT_NEAR(distoTripleProductRe(2.5, value(p1), value(p2), value(p3), value(q1), value(q2), value(q3)),
                expected.real(), 1e-14);
    EXPECT_NEAR(distoTripleProductIm(2.5, value(p1), value(p2), value(p3), value(q1), value(q2), value(q3)),
                expected.imag(), 1e-14);
}

} // namespace
