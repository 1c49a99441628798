// Evaluating trees: the operators' element rules, lengths, kinds, unit
// types and names of results, the conditional, index and range selection,
// the kernels' domain errors and the math-error check.
#include "expr_fixture.h"

#include "frontend/vars/variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class ExprEval : public ExprTest {};

struct ScalarCase {
    const char* text;
    double re;
    double im;
    bool complex;
};

// Worked by hand: (1+2j)(3+4j) = 3 + 4j + 6j - 8 = -5 + 10j;
// (1+2j)/(3+4j) = (1+2j)(3-4j)/25 = (11 + 2j)/25.
const ScalarCase SCALAR_CASES[] = {
    { "1+2*3", 7, 0, false },
    { "2-3-4", -5, 0, false },
    { "-2^2", 4, 0, false },                // (-2)^2
    { "2^3^2", 512, 0, false },             // 2^(3^2)
    { "3>2", 1, 0, false },
    { "2>=3", 0, 0, false },
    { "1 ne 2", 1, 0, false },
    { "1 & 0", 0, 0, false },
    { "0 | 2", 1, 0, false },
    { "~0", 1, 0, false },
    { "~(0,0)", 1, 0, false },
    { "~3", 0, 0, false },
    { "7 % 3", 1, 0, false },
    { "-7 % 3", 1, 0, false },              // integer parts of the magnitudes
    { "2^0.5", std::sqrt(2.0), 0, false },
    { "(1,2)*(3,4)", -5, 10, true },
    { "(1,2)/(3,4)", 11.0 / 25, 2.0 / 25, true },
    { "1, 2", 1, 2, true },
    { "(1,2) + 1", 2, 2, true },
    // A negative real base has the angle pi: (-8)^(1/3) is the principal
    // root 2 e^(j pi/3) = 1 + j sqrt 3, and (-2)^3 = 8 e^(j 3 pi) = -8.
    { "(-8,0)^(1/3)", 1, std::sqrt(3.0), true },
    { "(-2,0)^3", -8, 0, true },
    { "(1,2) = (1,2)", 1, 0, false },
    { "(1,2) > (0,3)", 0, 0, false },       // both parts must satisfy it
    { "(1,4) > (0,3)", 1, 0, false },
    { "(1,2) <> (1,3)", 1, 0, false },      // not equal: one part differs
    { "(1,2) <> (1,2)", 0, 0, false },
    // A complex operand of & and | is true when either part is non-zero.
    { "(1,0) & (1,0)", 1, 0, false },
    { "(0,1) & (0,0)", 0, 0, false },
    { "(1,0) | (0,0)", 1, 0, false },
    { "(0,0) | (0,0)", 0, 0, false },
    { "1 ? 5 : 6", 5, 0, false },
    { "0 ? 5 : 6", 6, 0, false },
    { "0 ? 5 : 0 ? 6 : 7", 7, 0, false },
    { "(0,1) ? 5 : 6", 5, 0, false },       // a complex condition is true when either part is
};

TEST_F(ExprEval, ScalarOperators)
{
    for (const ScalarCase& c : SCALAR_CASES) {
        ExprValue v = eval(c.text);
        ASSERT_TRUE(v.ok) << c.text << ": " << errors();
        ASSERT_EQ(v.re.size(), 1u) << c.text;
        EXPECT_EQ(v.complex, c.complex) << c.text;
        EXPECT_NEAR(v.re[0], c.re, 1e-12) << c.text;
        EXPECT_NEAR(v.im[0], c.im, 1e-12) << c.text;
    }
    EXPECT_EQ(errors(), "");
}

TEST_F(ExprEval, DomainErrorsFailWithTheirMessages)
{
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        { "1/0", "Error: argument out of range for divide\n" },
        { "(1,2)/(0,0)", "Error: argument out of range for divide\n" },
        { "0.5 % 3", "Error: argument out of range for mod\n" },
        { "(5,5) % 3", "Error: argument out of range for mod\n" },  // the real 3 has imaginary part 0
        { "(-8)^(1/3)", "Error: argument out of range for power\n" },
        { "nothing + 1", "Error: no such vector nothing\n" },
        // inf - inf is an invalid operation: the math-error check catches it.
        { "1e308*10 - 1e308*10", "Error: argument out of range for math function\n" },
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(eval(c.text).ok) << c.text;
        EXPECT_EQ(errors(), c.message) << c.text;
    }
    // The check leaves no flag behind: a clean operation after it succeeds.
    EXPECT_TRUE(eval("1+1").ok);
    // Only the chosen branch of a conditional is evaluated.
    EXPECT_EQ(eval("1 ? 5 : 1/0").re, (std::vector<double> { 5 }));
    EXPECT_EQ(errors(), "");
}

TEST_F(ExprEval, ConditionalMustBeScalar)
{
    pwl_plot();
    EXPECT_FALSE(eval("time ? 1 : 2").ok);
    EXPECT_EQ(errors(), "Error: ft_ternary(), condition must be scalar, but length=5\n");
}

TEST_F(ExprEval, VectorsOfTheTransientPlot)
{
    pwl_plot();
    ExprValue v2 = eval("v(2)[0]");
    EXPECT_EQ(v2.re, (std::vector<double> { 3 }));
    // Closed range of the scale, in element order or reversed.
    EXPECT_EQ(eval("v(2)[[0.25m,0.5m]]").re, (std::vector<double> { 3.75, 4.5 }));
    EXPECT_EQ(eval("v(2)[[0.5m,0.25m]]").re, (std::vector<double> { 4.5, 3.75 }));
    EXPECT_EQ(eval("v(2)[[0.5m]]").re, (std::vector<double> { 4.5 }));
    // v(1, 2) = v(1) - v(2) = 1 + 1000 t.
    ExprValue difference = eval("v(1,2)");
    ASSERT_EQ(difference.re.size(), 5u);
    for (int i = 0; i < 5; i++)
        EXPECT_NEAR(difference.re[static_cast<size_t>(i)], 1 + 1000 * (0.25e-3 * i), 1e-12);
    // A scalar operand is extended by repeating its element.
    ExprValue shifted = eval("v(2) + 1");
    EXPECT_EQ(shifted.re.size(), 5u);
    EXPECT_DOUBLE_EQ(shifted.re[4], 7.0);
    // The source current times the node voltage: -(1m + t)(4 + 4000 t) at
    // t = 1m is -2m * 8 = -16m.
    ExprValue power = eval("v(1) * i(vin)");
    EXPECT_NEAR(power.re[4], -16e-3, 1e-15);
    EXPECT_EQ(errors(), "");
}

TEST_F(ExprEval, IndexSelection)
{
    pwl_plot();
    // v(2) = 3, 3.75, 4.5, 5.25, 6.
    struct Case {
        const char* text;
        std::vector<double> values;
        const char* warnings;
    } cases[] = {
        { "v(2)[3.6]", { 6 }, "" },                        // rounds to element 4
        { "v(2)[1,3]", { 3.75, 4.5, 5.25 }, "" },
        { "v(2)[3,1]", { 5.25, 4.5, 3.75 }, "" },
        { "v(2)[-1]", { 3 }, "Warning: upper limit -1 should be 0\nWarning: lower limit -1 should be 0\n" },
        { "v(2)[2,9]", { 4.5, 5.25, 6 }, "Warning: upper limit 9 should be 4\n" },
        { "-v(2)[1]", { -3.75 }, "" },
    };
    for (const Case& c : cases) {
        ExprValue v = eval(c.text);
        EXPECT_EQ(v.re, c.values) << c.text;
        EXPECT_EQ(errors(), c.warnings) << c.text;
    }
    EXPECT_FALSE(eval("5[0]").ok);
    EXPECT_EQ(errors(), "Error: nostrchring on a scalar (5)\n");
    EXPECT_FALSE(eval("v(2)[time]").ok);
    EXPECT_EQ(errors(), "Error:strchr time is not of length 1\n");
    EXPECT_FALSE(eval("v(2)[[time]]").ok);
    EXPECT_EQ(errors(), "Error: strange range specification\n");
}

TEST_F(ExprEval, IndexOfATwoDimensionalVector)
{
    plot_record* plot = add_plot("Transient Analysis");
    vec_record* x = add_vector(plot, "x", { 0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23 });
    x->vr_numdims = 2;
    x->vr_dims[0] = 3;
    x->vr_dims[1] = 4;
    ExprValue row = eval("x[1]");
    EXPECT_EQ(row.re, (std::vector<double> { 10, 11, 12, 13 }));
    EXPECT_EQ(row.dims, (std::vector<int> { 4 }));
    ExprValue rows = eval("x[0,1]");
    EXPECT_EQ(rows.dims, (std::vector<int> { 2, 4 }));
    EXPECT_EQ(rows.re.size(), 8u);
    // Two-dimensional operands must agree beyond the first dimension.
    vec_record* y = add_vector(plot, "y", { 1, 2, 3, 4, 5, 6 });
    y->vr_numdims = 2;
    y->vr_dims[0] = 2;
    y->vr_dims[1] = 3;
    EXPECT_FALSE(eval("x + y").ok);
    EXPECT_EQ(errors(), "Warning: operands x and y have incompatible shapes.\n");
}

TEST_F(ExprEval, LengthsKindsTypesAndNames)
{
    plot_record* plot = pwl_plot();
    add_vector(plot, "a", { 1, 2, 3 }, SV_NOTYPE);
    add_vector(plot, "b", { 10, 20, 30, 40, 50 }, SV_NOTYPE);
    // The shorter operand repeats its last element.
    EXPECT_EQ(eval("a + b").re, (std::vector<double> { 11, 22, 33, 43, 53 }));
    struct TypeCase {
        const char* text;
        int type;
    } types[] = {
        { "v(1) * v(2)", SV_VOLTAGE },      { "v(1) * i(vin)", SV_POWER },  { "i(vin) * i(vin)", SV_CURRENT },
        { "v(1) / i(vin)", SV_IMPEDANCE }, { "i(vin) / v(1)", SV_ADMITTANCE }, { "v(1) / v(2)", SV_NOTYPE },
        { "v(1) + v(2)", SV_NOTYPE },      { "time * 2", SV_NOTYPE },     { "mag(v(1))", SV_VOLTAGE },
    };
    for (const TypeCase& c : types)
        EXPECT_EQ(eval(c.text).type, c.type) << c.text;
    // A top-level result is named by its source text; with the debug class
    // eval the operators' own names stay.
    EXPECT_EQ(eval("v(1) + 2").name, "v(1) + 2");
    ft_debug_eval = true;
    EXPECT_EQ(eval("v(1) + 2").name, "(v(1))+(2)");
    EXPECT_EQ(eval("-v(1)").name, "-(v(1))");
    EXPECT_EQ(eval("mag(v(1))").name, "mag(v(1))");
    ft_debug_eval = false;
    EXPECT_EQ(errors(), "");
}

TEST_F(ExprEval, WildcardsAndScales)
{
    plot_record* plot = pwl_plot();
    EXPECT_FALSE(eval("all + 1").ok);
    EXPECT_EQ(errors(), "Warning: no operations on wildcards yet.\n");
    EXPECT_FALSE(eval("all + all").ok);
    EXPECT_EQ(errors(), "Warning: no operations on wildcards yet.\n\t(You couldn't do that one anyway)\n");
    // Operands with different scales still combine, with a warning.
    vec_record* own = add_vector(plot, "own", { 1, 2, 3, 4, 5 });
    own->vr_scale = plot->pl_dvecs;
    ExprValue sum = eval("own + v(1)");
    EXPECT_TRUE(sum.ok);
    EXPECT_EQ(errors(), "Warning: scales of own and v(1) are different.\n");
    // A range needs a scale: a vector of a plot without one has none.
    plot_record* bare = add_plot("Operating Point");
    vec_record* loose = vec_alloc("loose", SV_VOLTAGE, false);
    vec_append_real(loose, 1);
    vec_append_real(loose, 2);
    loose->vr_plot = bare;
    vec_new(loose);  // temporary, so it does not become the plot's scale
    expr_node* leaf = mknumnode(1);
    vec_record* result = nullptr;
    {
        expr_node vector {};
        vector.en_value = loose;
        result = op_range(&vector, leaf);
    }
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(errors(), "Error: no scale for vector loose\n");
    expr_node_free(leaf);
}

} // namespace
