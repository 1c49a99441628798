// Derivative records: the operations against derivatives worked out by
// hand, the product rule on the seeds, the quotient identity, the zero
// square root, writing over an operand, and a composite function checked
// against its closed-form derivatives in all three variables.
#include "circuit/partials.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Makes the record of an independent variable: its value, a 1 in its own first derivative and
// zeros elsewhere. The index counts from d1_p, so it must be 0 for p, 1 for q or 2 for r.
PartialsRecord seed(double value, int variable)
{
    PartialsRecord r {};
    r.value = value;
    (&r.d1_p)[variable] = 1.0;
    return r;
}

// Lets loops address the record by number. The tests rely on twenty doubles in declaration order:
// 0 is the value, 1 to 3 the first derivatives, 4 to 9 the second and 10 to 19 the third.
const double* fields(const PartialsRecord& r)
{
    return &r.value;
}

// (2.0)^3 seeded in p: 8, 3v^2 = 12, 6v = 12, 6; nothing in q or r.
TEST(Partials, CubeOfASeed)
{
    const PartialsRecord p = seed(2.0, 0);
    PartialsRecord w {};
    partialsCube(&p, &w);
    EXPECT_DOUBLE_EQ(w.value, 8.0);
    EXPECT_DOUBLE_EQ(w.d1_p, 12.0);
    EXPECT_DOUBLE_EQ(w.d2_p2, 12.0);
    EXPECT_DOUBLE_EQ(w.d3_p3, 6.0);
    for (int i = 0; i < 20; i++) {
        // These four are the value, d1_p, d2_p2 and d3_p3, checked above; the rest involve q or r.
        if (i != 0 && i != 1 && i != 4 && i != 10) {
            EXPECT_EQ(fields(w)[i], 0.0) << i;
        }
    }
}

// With 3 in p and 5 in q, each first derivative is the other factor and the mixed one, index 7, is
// 1. Each factor is linear in its own variable, so the remaining higher derivatives vanish.
TEST(Partials, ProductOfTwoSeeds)
{
    const PartialsRecord p = seed(3.0, 0);
    const PartialsRecord q = seed(5.0, 1);
    PartialsRecord w {};
    partialsProduct(&p, &q, &w);
    EXPECT_DOUBLE_EQ(w.value, 15.0);
    EXPECT_DOUBLE_EQ(w.d1_p, 5.0);
    EXPECT_DOUBLE_EQ(w.d1_q, 3.0);
    EXPECT_DOUBLE_EQ(w.d2_pq, 1.0);
    for (int i = 4; i < 20; i++) {
        if (i != 7) {
            EXPECT_EQ(fields(w)[i], 0.0) << i;
        }
    }
}

// f = exp(p) * q / (1 + r^2): every derivative has a closed form.
TEST(Partials, CompositeAgainstClosedForms)
{
    const double p0 = 0.3, q0 = -1.7, r0 = 0.6;
    PartialsRecord p = seed(p0, 0), q = seed(q0, 1), r = seed(r0, 2);
    PartialsRecord e {}, num {}, r2 {}, one {}, den {}, f {};
    partialsExp(&p, &e);
    partialsProduct(&e, &q, &num);
    partialsProduct(&r, &r, &r2);
    // Its derivatives stay zero, which makes the record a constant: the sum raises the value by 1
    // and keeps the derivatives of r2.
    one.value = 1.0;
    partialsSum(&one, &r2, &den);
    partialsQuotient(&num, &den, &f);

    const double E = std::exp(p0);
    const double D = 1 + r0 * r0;
    // g(r) = 1 / (1 + r^2) and its derivatives.
    const double g = 1 / D, g1 = -2 * r0 / (D * D), g2 = (6 * r0 * r0 - 2) / (D * D * D),
                 g3 = 24 * r0 * (1 - r0 * r0) / (D * D * D * D);
    // The function is a product of one factor per variable. Differentiating by p leaves E as it
    // is, by q turns q0 into 1 and then 0, and by r steps from g to g1, g2 and g3.
    EXPECT_NEAR(f.value, E * q0 * g, 1e-14);
    EXPECT_NEAR(f.d1_p, E * q0 * g, 1e-14);
    EXPECT_NEAR(f.d1_q, E * g, 1e-14);
    EXPECT_NEAR(f.d1_r, E * q0 * g1, 1e-14);
    EXPECT_NEAR(f.d2_p2, E * q0 * g, 1e-14);
    EXPECT_NEAR(f.d2_q2, 0.0, 1e-14);
    EXPECT_NEAR(f.d2_r2, E * q0 * g2, 1e-13);
    EXPECT_NEAR(f.d2_pq, E * g, 1e-14);
    EXPECT_NEAR(f.d2_qr, E * g1, 1e-14);
    EXPECT_NEAR(f.d2_pr, E * q0 * g1, 1e-14);
    EXPECT_NEAR(f.d3_p3, E * q0 * g, 1e-13);
    EXPECT_NEAR(f.d3_q3, 0.0, 1e-13);
    EXPECT_NEAR(f.d3_r3, E * q0 * g3, 1e-12);
    EXPECT_NEAR(f.d3_p2q, E * g, 1e-13);
    EXPECT_NEAR(f.d3_p2r, E * q0 * g1, 1e-13);
    EXPECT_NEAR(f.d3_pq2, 0.0, 1e-13);
    EXPECT_NEAR(f.d3_q2r, 0.0, 1e-13);
    EXPECT_NEAR(f.d3_pr2, E * q0 * g2, 1e-12);
    EXPECT_NEAR(f.d3_qr2, E * g2, 1e-12);
    EXPECT_NEAR(f.d3_pqr, E * g1, 1e-13);
}

// One-variable functions against their derivatives at u = 0.7 (seed p).
struct FunctionCase {
    const char* name;
    void (*apply)(const PartialsRecord*, PartialsRecord*);
    double f0, f1, f2, f3;
};

// gtest finds this overload by argument type and prints the case's name where it would otherwise
// dump bytes.
void PrintTo(const FunctionCase& c, std::ostream* os)
{
    *os << c.name;
}

class PartialsFunction : public ::testing::TestWithParam<FunctionCase> {};

// The operand's first derivative in p is 1 and its higher ones are 0, so the chain rule reduces to
// the plain derivatives of the function.
TEST_P(PartialsFunction, ChainRuleOnASeed)
{
    const PartialsRecord u = seed(0.7, 0);
    PartialsRecord w {};
    GetParam().apply(&u, &w);
    EXPECT_NEAR(w.value, GetParam().f0, 1e-12);
    EXPECT_NEAR(w.d1_p, GetParam().f1, 1e-12);
    EXPECT_NEAR(w.d2_p2, GetParam().f2, 1e-12);
    EXPECT_NEAR(w.d3_p3, GetParam().f3, 1e-11);
}

// Must equal the value seeded in ChainRuleOnASeed, since the expected numbers are computed from
// it.
const double U = 0.7;

void sqrtOf(const PartialsRecord* a, PartialsRecord* w)
{
    partialsSqrt(a, w);
}
// Fixes the exponent at 2.5 so that the call fits the two-pointer signature in FunctionCase.
void powerOf(const PartialsRecord* a, PartialsRecord* w)
{
    partialsPower(a, 2.5, w);
}

INSTANTIATE_TEST_SUITE_P(
    Functions, PartialsFunction,
    ::testing::Values(
        FunctionCase { "reciprocal", partialsReciprocal, 1 / U, -1 / (U * U), 2 / (U * U * U), -6 / (U * U * U * U) },
        FunctionCase { "sqrt", sqrtOf, std::sqrt(U), 0.5 / std::sqrt(U), -0.25 / (U * std::sqrt(U)),
                       0.375 / (U * U * std::sqrt(U)) },
        FunctionCase { "power", powerOf, std::pow(U, 2.5), 2.5 * std::pow(U, 1.5), 3.75 * std::pow(U, 0.5),
                       1.875 * std::pow(U, -0.5) },
        FunctionCase { "exp", partialsExp, std::exp(U), std::exp(U), std::exp(U), std::exp(U) },
        FunctionCase { "cos", partialsCos, std::cos(U), -std::sin(U), -std::cos(U), std::sin(U) },
        FunctionCase { "tan", partialsTan, std::tan(U), 1 + std::tan(U) * std::tan(U),
                       2 * std::tan(U) * (1 + std::tan(U) * std::tan(U)),
                       2 * (1 + std::tan(U) * std::tan(U)) * (1 + 3 * std::tan(U) * std::tan(U)) },
        FunctionCase { "atan", partialsAtan, std::atan(U), 1 / (1 + U * U), -2 * U / ((1 + U * U) * (1 + U * U)),
                       (6 * U * U - 2) / ((1 + U * U) * (1 + U * U) * (1 + U * U)) }));

// The exponential of ab + c depends on all three variables, so the derivatives of the quotient
// have to cancel and are not zero from the start.
TEST(Partials, QuotientOfARecordByItselfIsOne)
{
    PartialsRecord a = seed(1.3, 0), b = seed(-0.4, 1), c = seed(2.2, 2);
    PartialsRecord ab {}, abc {}, w {};
    partialsProduct(&a, &b, &ab);
    partialsSum(&ab, &c, &abc);
    partialsExp(&abc, &abc);
    partialsQuotient(&abc, &abc, &w);
    EXPECT_NEAR(w.value, 1.0, 1e-15);
    for (int i = 1; i < 20; i++)
        EXPECT_NEAR(fields(w)[i], 0.0, 1e-13) << i;
}

// The slope of the square root is unbounded at 0, so the result is set to zero throughout. The
// extra derivatives in the operand and the old contents of w show that nothing is carried over or
// left behind.
TEST(Partials, SqrtOfZeroHasNoDerivatives)
{
    PartialsRecord a = seed(0.0, 0);
    a.d2_q2 = 4.0;
    a.d3_pqr = -1.0;
    PartialsRecord w = seed(5.0, 1);
    partialsSqrt(&a, &w);
    for (int i = 0; i < 20; i++)
        EXPECT_EQ(fields(w)[i], 0.0) << i;
}

// Each operation must read what it needs from an operand before overwriting it. The value goes
// from 1.5 to 4.5, 2.5, 15.625 and finally -31.25.
TEST(Partials, ResultOverTheFirstOperand)
{
    PartialsRecord a = seed(1.5, 0), b = seed(-2.0, 2);
    partialsScale(&a, 3.0, &a);
    partialsSum(&a, &b, &a);
    partialsCube(&a, &a);
    PartialsRecord elsewhere {};
    // The separate result has to come first, because the next call destroys the operand it is
    // computed from.
    partialsProduct(&a, &b, &elsewhere);
    partialsProduct(&a, &b, &a);
    for (int i = 0; i < 20; i++)
        EXPECT_DOUBLE_EQ(fields(a)[i], fields(elsewhere)[i]) << i;
    // Scaling and the copy.
    PartialsRecord copy {};
    partialsCopy(&a, &copy);
    EXPECT_DOUBLE_EQ(copy.d3_pr2, a.d3_pr2);
}

} // namespace
