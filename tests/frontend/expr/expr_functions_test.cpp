// The built-in functions through the evaluator: values worked out by hand,
// result kinds and lengths, domain errors, the angle unit, the scale-based
// functions and the random ones.
#include "expr_fixture.h"

#include "frontend/vars/variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double PI = 3.14159265358979323846;

class ExprFunctions : public ExprTest {
protected:
    ExprFunctions()
    {
        plot_record* plot = add_plot("Transient Analysis");
        add_vector(plot, "time", { 0, 1, 2, 3 }, SV_TIME);
        add_vector(plot, "sq", { 1, 4, 9, 16 }, SV_NOTYPE);
        add_vector(plot, "w", { -4, 4 }, SV_NOTYPE);
        add_vector(plot, "z", { 0, 0 }, SV_NOTYPE);
        add_vector(plot, "empty", {}, SV_NOTYPE);
    }
};

struct FunctionCase {
    const char* text;
    bool complex;
    std::vector<double> re;
    std::vector<double> im;  // empty for a real result
};

const FunctionCase FUNCTION_CASES[] = {
    { "mag(3,4)", false, { 5 }, {} },
    { "abs(-2)", false, { 2 }, {} },
    { "ph(0,1)", false, { PI / 2 }, {} },
    { "ph(5)", false, { 0 }, {} },                           // real data have phase 0
    { "j(2)", true, { 0 }, { 2 } },
    { "j(1,2)", true, { -2 }, { 1 } },                        // j(1 + 2j) = -2 + j
    { "real(1,2)", false, { 1 }, {} },
    { "imag(1,2)", false, { 2 }, {} },
    { "imag(sq)", false, { 1, 4, 9, 16 }, {} },               // imag of real data is the data
    { "db(10)", false, { 20 }, {} },
    { "db(0,1)", false, { 0 }, {} },                          // complex needs only a non-zero modulus
    { "log(1000)", false, { 3 }, {} },
    { "log(-1,0)", true, { 0 }, { PI } },
    { "ln(exp(2))", false, { 2 }, {} },
    { "exp(0,1)", true, { std::cos(1.0) }, { std::sin(1.0) } },
    { "sqrt(sq)", false, { 1, 2, 3, 4 }, {} },
    { "sqrt(w)", true, { 0, 2 }, { 2, 0 } },                  // -4 gives 2j, 4 gives 2
    // The principal root: real part >= 0, imaginary part with b's sign.
    // (2 - j)^2 = 3 - 4j; (2 + 2j)^2 = 8j; (1 - 2j)^2 = -3 - 4j; (2j)^2 = -4.
    { "sqrt(3,-4)", true, { 2 }, { -1 } },
    { "sqrt(0,8)", true, { 2 }, { 2 } },
    { "sqrt(0,-8)", true, { 2 }, { -2 } },
    { "sqrt(-3,-4)", true, { 1 }, { -2 } },
    { "sqrt(-4,0)", true, { 0 }, { 2 } },
    { "sin(0)", false, { 0 }, {} },
    { "cos(0)", false, { 1 }, {} },
    { "sinh(0,1)", true, { 0 }, { std::sin(1.0) } },          // sinh(j) = j sin 1
    { "cosh(0,1)", true, { std::cos(1.0) }, { 0 } },
    { "tan(1)", false, { std::tan(1.0) }, {} },
    { "tanh(1)", false, { std::tanh(1.0) }, {} },
    // A complex argument with a zero part has a finite tangent: tan(1 + 0j)
    // = tan 1, tan(j) = j tanh 1, and tanh(1 + 0j) = -j tan(j) = tanh 1.
    { "tan(1,0)", true, { std::tan(1.0) }, { 0 } },
    { "tan(0,1)", true, { 0 }, { std::tanh(1.0) } },
    { "tanh(1,0)", true, { std::tanh(1.0) }, { 0 } },
    { "atan(1)", false, { PI / 4 }, {} },
    { "norm(w)", false, { -1, 1 }, {} },
    { "pos(w)", false, { 0, 1 }, {} },
    { "mean(sq)", false, { 7.5 }, {} },
    { "avg(sq)", false, { 1, 2.5, 14.0 / 3, 7.5 }, {} },
    { "vecmax(sq)", false, { 16 }, {} },
    { "vecmin(sq)", false, { 1 }, {} },
    { "vecmax((1,5) + w)", true, { 5 }, { 5 } },              // parts taken separately
    { "length(sq)", false, { 4 }, {} },
    { "vector(3.7)", false, { 0, 1, 2 }, {} },
    { "vector(0)", false, { 0 }, {} },
    { "unitvec(-2)", false, { 1, 1 }, {} },
    { "vecd(sq)", false, { 3, 8, 12, 7 }, {} },
    { "-sq", false, { -1, -4, -9, -16 }, {} },
    { "~z", false, { 1, 1 }, {} },
    { "rnd(0)", false, { 0 }, {} },
};

TEST_F(ExprFunctions, ValuesKindsAndLengths)
{
    for (const FunctionCase& c : FUNCTION_CASES) {
        ExprValue v = eval(c.text);
        ASSERT_TRUE(v.ok) << c.text << ": " << errors();
        EXPECT_EQ(v.complex, c.complex) << c.text;
        ASSERT_EQ(v.re.size(), c.re.size()) << c.text;
        for (size_t i = 0; i < c.re.size(); i++) {
            EXPECT_NEAR(v.re[i], c.re[i], 1e-12) << c.text << " [" << i << "]";
            if (!c.im.empty()) {
                EXPECT_NEAR(v.im[i], c.im[i], 1e-12) << c.text << " [" << i << "]";
            }
        }
    }
    EXPECT_EQ(errors(), "");
}

TEST_F(ExprFunctions, DomainErrors)
{
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        { "db(0)", "Error: argument out of range for db\n" },
        { "db(w)", "Error: argument out of range for db\n" },
        { "log(-1)", "Error: argument out of range for log\n" },
        { "ln(-1)", "Error: argument out of range for ln\n" },
        { "norm(z)", "Error: can't normalize a 0 vector\n" },
        { "mean(empty)", "Error: no such vector empty\n" },  // the empty argument is refused first
        { "group_delay(sq)", "Internal error: cx_group_delay: need frequency based complex vector.\n" },
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(eval(c.text).ok) << c.text;
        EXPECT_EQ(errors(), c.message) << c.text;
    }
    // log(0) is minus infinity, not an error.
    ExprValue zero = eval("log(0)");
    ASSERT_TRUE(zero.ok);
    EXPECT_TRUE(std::isinf(zero.re[0]) && zero.re[0] < 0);
}

TEST_F(ExprFunctions, DegreesWhenUnitsSaySo)
{
    ft_units_degrees = true;
    EXPECT_NEAR(eval("sin(90)").re[0], 1.0, 1e-12);
    EXPECT_NEAR(eval("ph(0,1)").re[0], 90.0, 1e-12);
    EXPECT_NEAR(eval("atan(1)").re[0], 45.0, 1e-12);
    ft_units_degrees = false;
}

TEST_F(ExprFunctions, ContinuousPhase)
{
    // exp(j k 2) for k = 0..3: the plain phase wraps past pi, cph goes on
    // growing by 2 rad per point.
    ExprValue v = eval("cph(exp(j(2 * vector(4))))");
    ASSERT_TRUE(v.ok) << errors();
    ASSERT_EQ(v.re.size(), 4u);
    for (int k = 0; k < 4; k++)
        EXPECT_NEAR(v.re[static_cast<size_t>(k)], 2.0 * k, 1e-12);
    EXPECT_LT(eval("ph(exp(j(2 * vector(4))))").re[2], 0.0);  // 4 rad wraps to 4 - 2 pi
}

TEST_F(ExprFunctions, DerivativeOfSquaresIsTwiceTheScale)
{
    // Over time = 0..3, sq = (t + 1)^2; the second-degree fits reproduce it,
    // so the derivative is 2 (t + 1).
    ExprValue d = eval("deriv(sq)");
    ASSERT_TRUE(d.ok) << errors();
    std::vector<double> expected { 2, 4, 6, 8 };
    ASSERT_EQ(d.re.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++)
        EXPECT_NEAR(d.re[i], expected[i], 1e-9) << i;
}

TEST_F(ExprFunctions, InterpolateOntoTheCurrentPlotScale)
{
    plot_record* old = add_plot("Transient Analysis", "old");
    add_vector(old, "x", { 0, 1, 2, 3, 4 }, SV_TIME);
    add_vector(old, "y", { 0, 1, 4, 9, 16 }, SV_VOLTAGE);
    plot_record* fresh = add_plot("Transient Analysis", "new");
    add_vector(fresh, "u", { 0.5, 1.5, 2.5 }, SV_TIME);
    int degree = 2;
    cp_vset(&degree, "polydegree", CP_INT);
    ExprValue v = eval(std::string(old->pl_id) + ".y");
    ASSERT_TRUE(v.ok);
    ExprValue resampled = eval(std::string("interpolate(") + old->pl_id + ".y)");
    ASSERT_TRUE(resampled.ok) << errors();
    EXPECT_EQ(resampled.re.size(), 3u);
    EXPECT_NEAR(resampled.re[0], 0.25, 1e-9);
    EXPECT_NEAR(resampled.re[1], 2.25, 1e-9);
    EXPECT_NEAR(resampled.re[2], 6.25, 1e-9);
    // A scale that turns back is refused.
    add_vector(fresh, "back", { 0, 2, 1 }, SV_TIME);
    fresh->pl_scalevec = fresh->pl_dvecs;
    EXPECT_FALSE(eval(std::string("interpolate(") + old->pl_id + ".y)").ok);
    EXPECT_EQ(errors(), "Error: new scale not monotonic\n");
}

TEST_F(ExprFunctions, GroupDelayOfAPureDelay)
{
    // H(f) = exp(-j 2 pi f tau): phase -2 pi f tau, group delay tau.
    const double tau = 1e-3;
    plot_record* ac = add_plot("AC Analysis");
    vec_record* f = vec_alloc("frequency", SV_FREQUENCY, true);
    vec_record* h = vec_alloc("h", SV_VOLTAGE, true);
    for (int k = 0; k <= 8; k++) {
        double freq = 50.0 * k;
        vec_append_complex(f, freq, 0.0);
        vec_append_complex(h, std::cos(-2 * PI * freq * tau), std::sin(-2 * PI * freq * tau));
    }
    for (vec_record* v : { f, h }) {
        v->vr_flags |= VF_PERMANENT;
        v->vr_plot = ac;
        vec_new(v);
    }
    ExprValue delay = eval("group_delay(h)");
    ASSERT_TRUE(delay.ok) << errors();
    EXPECT_FALSE(delay.complex);
    for (double value : delay.re)
        EXPECT_NEAR(value, tau, 1e-9);
    EXPECT_FALSE(eval("group_delay(real(h))").ok);
    EXPECT_EQ(errors(), "Signal must be complex to calculate group delay\n");
}

TEST_F(ExprFunctions, RandomFunctionsKeepTheArgumentShape)
{
    ExprValue r = eval("rnd(10 * unitvec(200))");
    ASSERT_EQ(r.re.size(), 200u);
    for (double x : r.re) {
        EXPECT_EQ(x, std::floor(x));
        EXPECT_GE(x, 0);
        EXPECT_LE(x, 9);
    }
    ExprValue u = eval("sunif(vector(100))");
    ASSERT_EQ(u.re.size(), 100u);
    for (double x : u.re) {
        EXPECT_GE(x, -1);
        EXPECT_LT(x, 1);
    }
    ExprValue g = eval("sgauss(vector(50))");
    EXPECT_EQ(g.re.size(), 50u);
    ExprValue p = eval("poisson(3 * unitvec(20))");
    for (double x : p.re)
        EXPECT_EQ(x, std::floor(x));
    ExprValue e = eval("exponential(unitvec(20))");
    for (double x : e.re)
        EXPECT_GT(x, 0);
}

} // namespace
