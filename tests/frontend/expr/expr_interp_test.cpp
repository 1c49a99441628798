// Polynomial fits and resampling, checked against polynomials whose values
// are known exactly: a parabola through three points, a line, x squared.
#include "expr_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ExprInterp : public ExprTest {};

std::vector<double> resample(int degree, const std::vector<double>& x, const std::vector<double>& y,
                             const std::vector<double>& u, int* status)
{
    std::vector<double> out(u.size(), 0.0);
    *status = ft_interpolate(degree, y.data(), out.data(), x.data(), static_cast<int>(x.size()), u.data(),
                             static_cast<int>(u.size()));
    return out;
}

TEST_F(ExprInterp, ResamplesPolynomialsExactly)
{
    struct Case {
        const char* what;
        int degree;
        std::vector<double> x, y, u, expected;
    } cases[] = {
        // y = x^2 at 0..4, degree 2, onto the midpoints.
        { "parabola", 2, { 0, 1, 2, 3, 4 }, { 0, 1, 4, 9, 16 }, { 0.5, 1.5, 2.5 }, { 0.25, 2.25, 6.25 } },
        // The line through (0, 0) and (1, 10).
        { "line", 1, { 0, 1 }, { 0, 10 }, { 0, 0.25, 0.5, 1 }, { 0, 2.5, 5, 10 } },
        // y = 2x on 0..2: before the first abscissa the first window
        // extrapolates; every point past the last one holds the last old
        // value, 4.
        { "beyond", 1, { 0, 1, 2 }, { 0, 2, 4 }, { -1, 0.5, 3, 4 }, { -2, 1, 4, 4 } },
        // The line through (0, 0) and (1, 10) onto a scale reaching past 1:
        // 0.5 gives 5, and 1.5 and 2 hold y(1) = 10.
        { "past the end", 1, { 0, 1 }, { 0, 10 }, { 0, 0.5, 1.5, 2 }, { 0, 5, 10, 10 } },
        // y = 2x + 1 on the decreasing scale 2, 1, 0: 2.5 extrapolates to 6,
        // 1.5 gives 4, and -1 and -2 lie past the end and hold y(0) = 1.
        { "past the end, decreasing", 1, { 2, 1, 0 }, { 5, 3, 1 }, { 2.5, 1.5, -1, -2 }, { 6, 4, 1, 1 } },
        // A decreasing old scale works in its own direction.
        { "decreasing", 2, { 4, 3, 2, 1, 0 }, { 16, 9, 4, 1, 0 }, { 3.5, 2.5, 1.5 }, { 12.25, 6.25, 2.25 } },
        // The first window is also the last one.
        { "one window", 2, { 0, 1, 2 }, { 0, 1, 4 }, { 0.5, 1.5, 2 }, { 0.25, 2.25, 4 } },
    };
    for (const Case& c : cases) {
        int status = 0;
        std::vector<double> got = resample(c.degree, c.x, c.y, c.u, &status);
        EXPECT_EQ(status, 1) << c.what;
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); i++)
            EXPECT_NEAR(got[i], c.expected[i], 1e-9) << c.what << " [" << i << "]";
    }
    EXPECT_EQ(errors(), "");
}

TEST_F(ExprInterp, RefusesTooFewPointsOrABadDegree)
{
    int status = 1;
    resample(3, { 0, 1, 2 }, { 0, 1, 4 }, { 0.5, 1 }, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(errors(), "Error: degree is 3, can't interpolate.\n");
    resample(0, { 0, 1, 2 }, { 0, 1, 4 }, { 0.5, 1 }, &status);
    EXPECT_EQ(errors(), "Error: degree is 0, can't interpolate.\n");
    resample(1, { 0 }, { 0 }, { 0.5, 1 }, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(errors(), "Error: lengths too small to interpolate.\n");
}

TEST_F(ExprInterp, PolynomialFitAndItsChecks)
{
    double scratch[3 * 4];
    double c[3];
    const double x[] = { 0, 1, 2 };
    const double y[] = { 0, 1, 4 };
    ASSERT_EQ(ft_polyfit(scratch, x, y, c, 2), 1);
    EXPECT_NEAR(c[0], 0, 1e-12);
    EXPECT_NEAR(c[1], 0, 1e-12);
    EXPECT_NEAR(c[2], 1, 1e-12);
    // Two equal abscissae leave a zero pivot.
    const double twice[] = { 1, 1, 2 };
    EXPECT_EQ(ft_polyfit(scratch, twice, y, c, 2), 0);
    // Large abscissae make the Vandermonde system so ill-conditioned that
    // the reproduced values miss by far more than 0.001, although that is
    // a tiny fraction of values near 1e12.
    const double far[] = { 1e7, 1e7 + 1, 1e7 + 2 };
    const double big[] = { 1e12, 3e12, 2e12 };
    EXPECT_EQ(ft_polyfit(scratch, far, big, c, 2), 0);
}

TEST_F(ExprInterp, PolynomialEvaluationAndDerivative)
{
    double p[] = { 1, 2, 3 };  // 1 + 2x + 3x^2
    EXPECT_DOUBLE_EQ(poly_eval(2, p, 2.0), 17.0);
    EXPECT_DOUBLE_EQ(poly_eval(2, nullptr, 2.0), 0.0);
    poly_derivative(2, p);     // 2 + 6x
    EXPECT_DOUBLE_EQ(p[0], 2.0);
    EXPECT_DOUBLE_EQ(p[1], 6.0);
    EXPECT_DOUBLE_EQ(poly_eval(1, p, 1.0), 8.0);
}

TEST_F(ExprInterp, LinearResampledCopy)
{
    plot_record* plot = add_plot("Transient Analysis");
    vec_record* x = add_vector(plot, "x", { 0, 1, 2 }, SV_TIME);
    vec_record* y = add_vector(plot, "y", { 0, 10, 20 });
    vec_record* c = vec_alloc("c", SV_VOLTAGE, true);
    vec_append_complex(c, 1, 1);
    const double u[] = { 0.5, 1.5 };
    vec_record* copy = vec_interpolate_linear(y, u, 2, x);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->vr_flags & VF_PERMANENT);
    EXPECT_EQ(copy->vr_plot, plot_cur);
    EXPECT_EQ(values_of(copy), (std::vector<double> { 5, 15 }));
    EXPECT_EQ(vec_interpolate_linear(c, u, 2, x), nullptr);
    EXPECT_EQ(errors(), "Warning: c is not real\n");
    vec_record* shortVector = add_vector(plot, "s", { 1 });
    EXPECT_EQ(vec_interpolate_linear(shortVector, u, 2, x), nullptr);
    EXPECT_EQ(errors(), "Warning: s is too short\n");
    vec_free(c);
}

} // namespace
