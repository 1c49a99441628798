// Derivative trees of source expressions: their simplified shapes, and
// their values checked against a central difference of the expression
// itself, so the rules are tested against calculus and not against the
// code.
#include "ptree_bench.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

bool mentions_a_variable(const ParseNode* node)
{
    if (!node)
        return false;
    if (node->kind == PT_VARIABLE)
        return true;
    return mentions_a_variable(node->left) || mentions_a_variable(node->right);
}

TEST_F(PtreeBench, DerivativesAreSimplifiedAsTheyAreBuilt)
{
    struct {
        const char* text;
        const char* derivative; // with respect to x0
    } cases[] = {
        { "v(1)*v(1)", "(x0+x0)" }, // both products lose their factor 1
        { "v(1)*v(1)+1", "(x0+x0)" }, // + 0 vanishes
        { "3*v(1)", "3" }, { "pow(v(1), 3)", "(3*(x0^2))" }, { "v(1)^3", "(3*(x0^2))" }, { "sin(v(1))", "cos(x0)" },
        { "cos(v(1))", "-(sin(x0))" }, { "-v(1)", "-1" }, { "v(1) - 5", "1" }, { "5 - v(1)", "-1" }, // 0 - 1 folds
        { "abs(v(1))", "sgn(x0)" }, { "uramp(v(1))", "u(x0)" }, { "u2(v(1))", "(u(x0)-u((x0-1)))" },
        { "u(v(1)) + sgn(v(1))", "0" }, { "v(1) > 1 ? 2*v(1) : 5", "(gt0((x0-1))?2:0)" },
        { "1 ? v(1) : 5", "1" }, // a constant condition picks its branch
        { "min(v(1), 4)", "(lt0((x0-4))?1:0)" }, { "max(v(1), 4)", "(gt0((x0-4))?1:0)" }, { "time * v(1)", "time" },
        { "temper * v(1)", "temper" }, { "ln(v(1))", "(1/x0)" }, { "log(v(1))", "(0.434294/x0)" },
        { "sqrt(v(1))", "(1/(2*sqrt(x0)))" }, { "tan(v(1))", "(1/(cos(x0)^2))" },
        { "v(1)/2", "0.5" }, // ((1*2) - (x*0)) / 2^2 folds to 2/4
    };
    for (const auto& c : cases) {
        ParseTree* tree = parse(c.text);
        ASSERT_NE(tree, nullptr) << c.text << ": " << messages;
        ASSERT_EQ(tree->variableCount, 1) << c.text;
        EXPECT_EQ(shape(tree->derivatives[0]), c.derivative) << c.text;
    }
}

TEST_F(PtreeBench, ALinearTermFoldsToAConstantWithoutAVariableNode)
{
    ParseTree* tree = parse("2*v(1)");
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->variableCount, 1);
    EXPECT_EQ(tree->derivatives[0]->kind, PT_CONSTANT);
    EXPECT_EQ(tree->derivatives[0]->constant, 2);
    EXPECT_FALSE(mentions_a_variable(tree->derivatives[0]));
}

TEST_F(PtreeBench, DerivativesAtAPoint)
{
    // d/dv(1) of v(1)*v(1)+1 at v(1) = 3 is 2 * 3.
    ParseTree* tree = parse("v(1)*v(1)+1");
    ASSERT_NE(tree, nullptr);
    EXPECT_DOUBLE_EQ(value(tree, { 3 }), 10);
    EXPECT_DOUBLE_EQ(derivatives[0], 6);

    // d/dv(1) of sin(v(1)) is cos(v(1)).
    tree = parse("sin(v(1))");
    ASSERT_NE(tree, nullptr);
    value(tree, { 0.7 });
    EXPECT_DOUBLE_EQ(derivatives[0], std::cos(0.7));

    // Each partial of a product is the other factor.
    tree = parse("v(1)*v(2)");
    ASSERT_NE(tree, nullptr);
    EXPECT_DOUBLE_EQ(value(tree, { 3, 5 }), 15);
    EXPECT_DOUBLE_EQ(derivatives[0], 5);
    EXPECT_DOUBLE_EQ(derivatives[1], 3);
}

struct SlopeCase {
    const char* text;
    std::vector<double> point;
};

class PtreeSlope : public PtreeBench, public ::testing::WithParamInterface<SlopeCase> { };

// Every partial against (f(x + h) - f(x - h)) / 2h, whose error is of
// order h^2 times the third derivative.
TEST_P(PtreeSlope, MatchesTheCentralDifference)
{
    const SlopeCase& c = GetParam();
    ParseTree* tree = parse(c.text);
    ASSERT_NE(tree, nullptr) << c.text << ": " << messages;
    ASSERT_EQ(static_cast<size_t>(tree->variableCount), c.point.size()) << c.text;
    value(tree, c.point);
    std::vector<double> partials = derivatives;
    for (size_t i = 0; i < c.point.size(); i++) {
        const double h = 1e-5 * std::max(1.0, std::fabs(c.point[i]));
        std::vector<double> up = c.point, down = c.point;
        up[i] += h;
        down[i] -= h;
        double slope = (value(tree, up) - value(tree, down)) / (2 * h);
        EXPECT_NEAR(partials[i], slope, 1e-6 * std::max(1.0, std::fabs(slope))) << c.text << " by x" << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Functions, PtreeSlope,
    ::testing::Values(SlopeCase { "acos(v(1))", { 0.3 } }, SlopeCase { "acosh(v(1))", { 2.0 } },
        SlopeCase { "asin(v(1))", { -0.4 } }, SlopeCase { "asinh(v(1))", { 1.5 } }, SlopeCase { "atan(v(1))", { 0.8 } },
        SlopeCase { "atanh(v(1))", { 0.5 } }, SlopeCase { "cos(2*v(1))", { 1.1 } }, SlopeCase { "cosh(v(1))", { 0.9 } },
        SlopeCase { "exp(v(1)*v(1))", { 0.6 } }, SlopeCase { "ln(v(1))", { 2.5 } }, SlopeCase { "log(v(1))", { 7.0 } },
        SlopeCase { "sinh(v(1))", { -1.2 } }, SlopeCase { "sqrt(v(1))", { 3.0 } }, SlopeCase { "tan(v(1))", { 0.4 } },
        SlopeCase { "tanh(v(1))", { 0.3 } }, SlopeCase { "abs(v(1))", { -2.0 } }, SlopeCase { "uramp(v(1))", { 1.5 } },
        SlopeCase { "u2(v(1))", { 0.5 } }, SlopeCase { "pwl(v(1), 0, 0, 1, 1, 2, 4)", { 1.5 } },
        SlopeCase { "v(1)/v(2)", { 3.0, 2.0 } }, SlopeCase { "v(1)^v(2)", { 1.7, 2.3 } },
        SlopeCase { "pow(v(1), v(2))", { 1.7, 2.3 } }, SlopeCase { "v(1)^2.5", { 1.3 } },
        SlopeCase { "min(v(1), v(2))", { 1.0, 2.0 } }, SlopeCase { "max(v(1), v(2))", { 1.0, 2.0 } },
        SlopeCase { "v(1) > 1 ? v(1)*v(2) : v(2)", { 2.0, 3.0 } },
        SlopeCase { "v(1) > 1 ? v(1)*v(2) : v(2)", { 0.5, 3.0 } },
        SlopeCase { "-(v(1)^3) + i(vx)*v(1)", { 1.2, 0.01 } }));

TEST_F(PtreeBench, AConstantArgumentGivesAZeroDerivativeWhereTheOuterOneDoesNotExist)
{
    // sqrt'(0) is infinite; the derivative of the constant sqrt(0) is still 0.
    ParseTree* tree = parse("v(1) + sqrt(0)");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(shape(tree->derivatives[0]), "1");
}

} // namespace
