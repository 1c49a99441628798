// The devices' own integration: coefficients worked out by hand, exactness
// on polynomials over random step histories, the predictor, the truncation
// constant, and the orders outside the range.
#include "grelt/support/integration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

// Steps h0 = 1, h1 = 2 (H1 = 1, H2 = 3), order 2: c0 = 1 + 1/3,
// c1 = -(1/1) 3/(3 - 1) = -1.5, c2 = -(1/3) 1/(1 - 3) = 1/6.
TEST(Integration, GearCoefficientsByHand)
{
    double delta[] = { 1.0, 2.0 };
    double c[7] = {};
    computeIntegCoeff(INTEG_GEAR, 2, delta, c);
    EXPECT_DOUBLE_EQ(c[0], 4.0 / 3.0);
    EXPECT_DOUBLE_EQ(c[1], -1.5);
    EXPECT_DOUBLE_EQ(c[2], 1.0 / 6.0);
    // Order 1 is backward Euler; equal steps h give 1.5/h, -2/h, 0.5/h at order 2.
    double equal[] = { 0.5, 0.5 };
    computeIntegCoeff(INTEG_GEAR, 1, equal, c);
    EXPECT_DOUBLE_EQ(c[0], 2.0);
    EXPECT_DOUBLE_EQ(c[1], -2.0);
    computeIntegCoeff(INTEG_GEAR, 2, equal, c);
    EXPECT_DOUBLE_EQ(c[0], 3.0);
    EXPECT_DOUBLE_EQ(c[1], -4.0);
    EXPECT_DOUBLE_EQ(c[2], 1.0);
    // Predictor, equal steps, order 1: 2 s1 - s2.
    double p[7] = {};
    computePredCoeff(1, equal, INTEG_GEAR, p);
    EXPECT_DOUBLE_EQ(p[0], 2.0);
    EXPECT_DOUBLE_EQ(p[1], -1.0);
    // Orders it does not know leave the coefficients as they are.
    double kept[7] = { 9, 9, 9, 9, 9, 9, 9 };
    computeIntegCoeff(INTEG_TRAPEZOIDAL, 3, delta, kept);
    computeIntegCoeff(INTEG_GEAR, 7, delta, kept);
    EXPECT_EQ(kept[0], 9.0);
}

// Gear of order k differentiates every polynomial of degree <= k exactly,
// and its predictor (through k + 1 earlier points) reproduces it.
TEST(Integration, GearIsExactOnPolynomials)
{
    std::mt19937 random(81);
    std::uniform_real_distribution<double> step(0.2, 2.0);
    std::uniform_real_distribution<double> coefficient(-2.0, 2.0);
    for (int order = 1; order <= INTEG_MAX_ORDER; order++) {
        for (int trial = 0; trial < 20; trial++) {
            std::vector<double> delta(8);
            for (double& h : delta)
                h = step(random);
            std::vector<double> poly(static_cast<size_t>(order) + 1);
            for (double& a : poly)
                a = coefficient(random);
            // States at t = 0 (present) and t = -H_k, one value each.
            auto value = [&](double t) {
                double sum = 0.0;
                for (size_t i = poly.size(); i-- > 0;)
                    sum = sum * t + poly[i];
                return sum;
            };
            std::vector<std::vector<double>> history(static_cast<size_t>(order) + 2, std::vector<double>(1));
            std::vector<double*> states;
            double t = 0.0;
            double scale = 1.0;  // rounding grows with the states' size
            for (size_t k = 0; k < history.size(); k++) {
                history[k][0] = value(t);
                scale = std::fmax(scale, std::fabs(history[k][0]));
                states.push_back(history[k].data());
                t -= delta[k];
            }
            IntegrationInfo info {};
            info.method = INTEG_GEAR;
            info.order = order;
            info.delta = delta.data();
            computeIntegCoeff(INTEG_GEAR, order, delta.data(), info.intCoeff);
            computePredCoeff(order, delta.data(), INTEG_GEAR, info.predCoeff);
            EXPECT_NEAR(integrateState(&info, states.data(), 0), poly[1], 1e-12 * scale) << "order " << order;
            EXPECT_NEAR(predictState(&info, states.data(), 0), poly[0], 1e-12 * scale) << "order " << order;
        }
    }
}

// Trapezoidal order 2: d = 2 (s0 - s1)/h0 - s1', stored after the state.
TEST(Integration, TrapezoidalStoresTheDerivative)
{
    double delta[] = { 0.5, 0.5, 0.5 };
    IntegrationInfo info {};
    info.method = INTEG_TRAPEZOIDAL;
    info.order = 2;
    info.delta = delta;
    computeIntegCoeff(INTEG_TRAPEZOIDAL, 2, delta, info.intCoeff);
    EXPECT_DOUBLE_EQ(info.intCoeff[0], 4.0);
    EXPECT_DOUBLE_EQ(info.intCoeff[2], -1.0);
    double s0[] = { 3.0, 0.0 };
    double s1[] = { 1.0, 0.5 };
    double* states[] = { s0, s1 };
    EXPECT_DOUBLE_EQ(integrateState(&info, states, 0), 7.5);
    EXPECT_DOUBLE_EQ(s0[1], 7.5);
    info.order = 1;
    computeIntegCoeff(INTEG_TRAPEZOIDAL, 1, delta, info.intCoeff);
    EXPECT_DOUBLE_EQ(integrateState(&info, states, 0), 4.0);  // (3 - 1)/0.5
    EXPECT_DOUBLE_EQ(s0[1], 4.0);
    // The predictor of order 2 through three earlier points: a parabola.
    double s2[] = { 4.0 };
    double s3[] = { 9.0 };
    double* earlier[] = { s0, s1, s2, s3 };  // s(t) = t^2 at t = -0.5, -1, -1.5
    s1[0] = 1.0 / 4.0;
    s2[0] = 1.0;
    s3[0] = 9.0 / 4.0;
    info.order = 2;
    computePredCoeff(2, delta, INTEG_TRAPEZOIDAL, info.predCoeff);
    EXPECT_NEAR(predictState(&info, earlier, 0), 0.0, 1e-14);
}

// Gear k: h0 / (h0 + ... + hk); trapezoidal 1: h0/(h0 + h1); 2:
// h0^2 / (2 (h0 + h1)(h0 + h1 + h2)).
TEST(Integration, TruncationConstant)
{
    double delta[] = { 1.0, 2.0, 3.0 };
    IntegrationInfo info {};
    info.delta = delta;
    info.method = INTEG_GEAR;
    info.order = 2;
    EXPECT_DOUBLE_EQ(computeLTECoeff(&info), 1.0 / 6.0);
    info.method = INTEG_TRAPEZOIDAL;
    info.order = 1;
    EXPECT_DOUBLE_EQ(computeLTECoeff(&info), 1.0 / 3.0);
    info.order = 2;
    EXPECT_DOUBLE_EQ(computeLTECoeff(&info), 1.0 / 36.0);
}

// Orders outside the range end the program with status 1 (the message on
// the standard output, sent to the error stream here to be matched).
TEST(IntegrationDeathTest, OrdersOutOfRange)
{
    double delta[] = { 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0 };
    double s[9][2] = {};
    double* states[9];
    for (int k = 0; k < 9; k++)
        states[k] = s[k];
    IntegrationInfo info {};
    info.method = INTEG_GEAR;
    info.order = 7;
    info.delta = delta;
    EXPECT_EXIT((dup2(2, 1), integrateState(&info, states, 0)), ::testing::ExitedWithCode(1),
                "\n integration order 7 !! STOP \n");
    EXPECT_EXIT((dup2(2, 1), predictState(&info, states, 0)), ::testing::ExitedWithCode(1),
                "\n prediction order 7 !! STOP \n");
    EXPECT_EXIT((dup2(2, 1), computeLTECoeff(&info)), ::testing::ExitedWithCode(1), "\n integration order 7 !! STOP \n");
    info.method = INTEG_TRAPEZOIDAL;
    info.order = 3;
    EXPECT_EXIT((dup2(2, 1), integrateState(&info, states, 0)), ::testing::ExitedWithCode(1),
                "\n integration order 3 !! STOP \n");
    double p[7] = {};
    EXPECT_EXIT((dup2(2, 1), computePredCoeff(3, delta, INTEG_TRAPEZOIDAL, p)), ::testing::ExitedWithCode(255),
                "\n computePredCoeff: order > 2 for trapezoidal");
}

} // namespace
