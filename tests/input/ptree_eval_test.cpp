// Evaluation of source expressions: the operator and function routines,
// values out of range and their messages, the piecewise-linear lookup,
// and the keywords that read the circuit.
#include "ptree_bench.h"

#include "circuit/parse_tree.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

struct EvalCase {
    const char* text;
    std::vector<double> values; // v(1), ... as the tree numbers them
    double expected;
    double slope; // d/dv(1), NAN when the expression has no variable
};

class PtreeEval : public PtreeBench, public ::testing::WithParamInterface<EvalCase> { };

TEST_P(PtreeEval, GivesTheValue)
{
    const EvalCase& c = GetParam();
    EXPECT_NEAR(evaluate(c.text, c.values), c.expected, 1e-9 * std::max(1.0, std::fabs(c.expected))) << c.text;
    EXPECT_EQ(messages, "") << c.text;
    if (!std::isnan(c.slope)) {
        EXPECT_NEAR(derivatives[0], c.slope, 1e-12) << c.text;
    }
}

// With gmin 1e-12; values worked by hand.
INSTANTIATE_TEST_SUITE_P(Functions, PtreeEval,
    ::testing::Values(EvalCase { "log(100)", {}, 2, NAN }, EvalCase { "u(0)", {}, 0.5, NAN },
        EvalCase { "u(-1) + 2*u(3)", {}, 2, NAN },
        EvalCase { "(-8)^2", {}, 64, NAN }, // integral exponent: the sign stays
        EvalCase { "(-8)^0.5", {}, 2.8284271247461903, NAN }, // 8^0.5
        EvalCase { "(-8)^(-1.5)", {}, -0.125, NAN }, // exponent truncated to -1
        EvalCase { "pow(2,3)", {}, 8, NAN }, EvalCase { "pow(-8, 0.5)", {}, 2.8284271247461903, NAN },
        EvalCase { "min(2,3)", {}, 2, NAN }, EvalCase { "max(2,3)", {}, 3, NAN },
        EvalCase { "1/0", {}, 1e12, NAN }, // the divisor moves by gmin
        EvalCase { "1/(0-0)", {}, 1e12, NAN }, EvalCase { "sgn(0) + sgn(-3)", {}, -1, NAN },
        EvalCase { "acosh(0.5)", {}, 0, NAN }, // below 1 taken as 1
        EvalCase { "asinh(1)", {}, 0.88137358701954305, NAN }, EvalCase { "u2(0.25) + u2(7) + u2(-1)", {}, 1.25, NAN },
        EvalCase { "uramp(-2) + uramp(2)", {}, 2, NAN },
        EvalCase { "eq0(0) + ne0(0) + gt0(0) + lt0(0) + ge0(0) + le0(0)", {}, 3, NAN },
        EvalCase { "sin(6.283185307179586*1000 + 0.5)", {}, std::sin(0.5), NAN }, // reduced by whole periods
        EvalCase { "tan(3.141592653589793*3 + 0.25)", {}, std::tan(0.25), NAN },
        EvalCase { "v(1) > 1 ? 2 : 3", { 1.5 }, 2, 0 }, EvalCase { "v(1) > 1 ? 2 : 3", { 0.5 }, 3, 0 },
        EvalCase { "pwl(v(1), 0,0, 1,1, 2,4)", { 1.5 }, 2.5, 3 },
        EvalCase { "pwl(v(1), 0,0, 1,1, 2,4)", { -1 }, -1, 1 }, // first segment extended
        EvalCase { "pwl(v(1), 0,0, 1,1, 2,4)", { 3 }, 7, 3 }, // last segment extended
        EvalCase { "pwl(v(1), 0,0, 1,1, 2,4)", { 1 }, 1, 3 }, // an inner point takes the segment on its right
        EvalCase { "pwl(v(1), 0,0, 1,1, 2,4)", { 2 }, 4, 3 }, // the last point the last segment
        EvalCase { "pwl(v(1), 2, 5)", { 9 }, 5, 0 }, // one point: its value, slope 0
        EvalCase { "pwl(1.5, 0,0, 1,1, 2,4)", {}, 2.5, NAN }));

TEST_F(PtreeBench, OutOfRangeValuesPrintTheirArgumentsAndGiveCode11)
{
    struct {
        const char* text;
        double gmin;
        const char* message;
    } cases[] = {
        { "sqrt(-1)", 1e-12, "Error: -1 out of range for sqrt\n" },
        { "log(0)", 1e-12, "Error: 0 out of range for log\n" },
        { "ln(-1)", 1e-12, "Error: -1 out of range for ln\n" },
        { "exp(1000)", 1e-12, "Error: 1000 out of range for exp\n" },
        { "1/0", 0, "Error: 1, 0 out of range for /\n" },
        { "2 * (1/0)", 0, "Error: 1, 0 out of range for /\n" }, // evaluation stops at the first
        { "pow(0, -1)", 0, "Error: 0, -1 out of range for pow\n" },
    };
    for (const auto& c : cases) {
        ErrorCode code = ERR_OK;
        evaluate(c.text, {}, &code, c.gmin);
        EXPECT_EQ(code, ERR_BAD_VALUE) << c.text;
        EXPECT_EQ(messages, c.message) << c.text;
    }
}

TEST_F(PtreeBench, MinusInfinityAndNanPassWithoutAMessage)
{
    ErrorCode code = ERR_BAD_VALUE;
    double x = evaluate("ln(0)", {}, &code);
    EXPECT_EQ(code, ERR_OK);
    EXPECT_TRUE(std::isinf(x) && x < 0);
    EXPECT_EQ(messages, "");

    EXPECT_TRUE(std::isnan(evaluate("acos(2)")));
    // A NaN condition takes the then-branch.
    EXPECT_EQ(evaluate("acos(2) ? 1 : 2"), 1);
    EXPECT_EQ(messages, "");
}

TEST_F(PtreeBench, AtanhStaysInsideItsDomain)
{
    EXPECT_DOUBLE_EQ(evaluate("atanh(2)", {}, nullptr, 0), std::atanh(1 - 1e-10));
    EXPECT_DOUBLE_EQ(evaluate("atanh(-2)", {}, nullptr, 0), std::atanh(-1 + 1e-10));
}

TEST_F(PtreeBench, AFailureInTheRootStopsBeforeTheDerivatives)
{
    ParseTree* tree = parse("v(1) + sqrt(v(2))");
    ASSERT_NE(tree, nullptr);
    ErrorCode code = ERR_OK;
    value(tree, { 1, -4 }, &code);
    EXPECT_EQ(code, ERR_BAD_VALUE);
    EXPECT_EQ(messages, "Error: -4 out of range for sqrt\n");

    // A derivative that fails is reported the same way: ln(0) = -inf
    // passes, its derivative 1/0 without gmin does not.
    tree = parse("ln(v(1)+1)");
    ASSERT_NE(tree, nullptr);
    derivatives.clear();
    value(tree, { -1 }, &code, 0);
    EXPECT_EQ(code, ERR_BAD_VALUE);
    EXPECT_EQ(messages, "Error: 1, 0 out of range for /\n");
}

TEST_F(PtreeBench, KeywordsReadTheCircuitsTimeTemperatureAndFrequency)
{
    ParseTree* tree = parse("time*1000 + 10*temper + hertz/1000");
    ASSERT_NE(tree, nullptr);
    circuit->currentTime = 1e-3;
    circuit->temp = 300.15; // kelvin, as the circuit keeps it
    circuit->omega = 2 * 3.141592653589793 * 5000;
    EXPECT_NEAR(value(tree), 1 + 3001.5 + 5, 1e-9);
}

TEST_F(PtreeBench, ANodeThatCannotBeEvaluatedGivesCode1)
{
    ParseNode bad {};
    bad.kind = 9;
    double result = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(pt_eval(&bad, &result, nullptr, 0), ERR_IMPOSSIBLE);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Internal Error: bad node type 9\n");
}

TEST(PtreeTables, EveryFunctionIsFoundByNameAndById)
{
    const char* names[] = { "abs", "acos", "acosh", "asin", "asinh", "atan", "atanh", "cos", "cosh", "exp", "ln", "log",
        "sgn", "sin", "sinh", "sqrt", "tan", "tanh", "u", "uramp", "-", "u2", "pwl", "pwl_derivative", "eq0", "ne0",
        "gt0", "lt0", "ge0", "le0", "pow", "min", "max" };
    static_assert(sizeof(names) / sizeof(names[0]) == PT_FUNCTION_COUNT);
    for (const char* name : names) {
        const PtFunctionRow* row = pt_function_named(name);
        ASSERT_NE(row, nullptr) << name;
        EXPECT_EQ(pt_function_row(row->id), row) << name;
    }
    EXPECT_EQ(pt_function_named("SIN"), nullptr); // exact names; callers lower the case
    EXPECT_EQ(pt_function_named("v"), nullptr);
}

} // namespace
