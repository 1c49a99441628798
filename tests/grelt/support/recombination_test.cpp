// Recombination and the Bernoulli function: values against their
// formulas, derivatives against central differences, the Bernoulli
// function against x/expm1(x) in long double over every region.
#include "grelt/support/recombination.h"

#include "grelt/input/numerical_settings.h"
#include "grelt/support/globals.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

struct Rates {
    double u, dudn, dudp;
};

Rates rates(double n, double p)
{
    Rates r {};
    recombination(n, p, 2.0, 3.0, 1e-3, 2e-3, 0x1p-30, &r.u, &r.dudn, &r.dudp);
    return r;
}

// At n p = ni^2 (powers of two, exactly) U = 0; the Auger term's
// derivative p (Cn n + Cp p) still counts (d = 0 is not negative).
TEST(Recombination, EquilibriumAndDerivatives)
{
    numericalSettingsReset();
    double n = 0x1p-28;
    double p = 0x1p-32;
    double ni = 0x1p-30;
    Rates plain = rates(n, p);
    EXPECT_EQ(plain.u, 0.0);
    double m = 2.0 * (p + ni) + 3.0 * (n + ni);
    EXPECT_DOUBLE_EQ(plain.dudn, p / m);
    numericalSettings.auger = 1;
    Rates auger = rates(n, p);
    EXPECT_EQ(auger.u, 0.0);
    EXPECT_DOUBLE_EQ(auger.dudn, p / m + p * (1e-3 * n + 2e-3 * p));

    // Away from equilibrium, both signs of n p - ni^2, Auger on and off.
    for (int on : { 0, 1 }) {
        numericalSettings.auger = on;
        for (auto [n0, p0] : { std::pair { 3.0, 0.5 }, std::pair { 1e-12, 2e-12 }, std::pair { 40.0, 1e-6 } }) {
            // Steps and tolerances on the scale over which U changes, n + ni
            // (a derivative whose terms cancel is known to U / (n + ni)).
            Rates r = rates(n0, p0);
            double hn = 1e-6 * (n0 + ni);
            double hp = 1e-6 * (p0 + ni);
            double dn = (rates(n0 + hn, p0).u - rates(n0 - hn, p0).u) / (2.0 * hn);
            double dp = (rates(n0, p0 + hp).u - rates(n0, p0 - hp).u) / (2.0 * hp);
            EXPECT_NEAR(r.dudn, dn, 1e-7 * std::fabs(dn) + 1e-9 * std::fabs(r.u) / (n0 + ni)) << n0 << " " << p0;
            EXPECT_NEAR(r.dudp, dp, 1e-7 * std::fabs(dp) + 1e-9 * std::fabs(r.u) / (p0 + ni)) << n0 << " " << p0;
        }
    }
    // Below equilibrium no Auger term is added.
    numericalSettings.auger = 1;
    Rates below = rates(1e-12, 2e-12);
    numericalSettings.auger = 0;
    Rates without = rates(1e-12, 2e-12);
    EXPECT_EQ(below.u, without.u);
    numericalSettingsReset();
}

struct Bernoulli {
    double b, db, bm, dbm;
};

Bernoulli bernoulli(double x, bool derivatives = true)
{
    Bernoulli r {};
    computeBernoulli(x, &r.b, &r.db, &r.bm, &r.dbm, derivatives);
    return r;
}

long double exact(double x)
{
    long double lx = x;
    return lx == 0.0L ? 1.0L : lx / std::expm1(lx);
}

// Relative 1e-13, or the nearest double when the exact value lies below
// the normal range.
void expect_close(double value, long double truth, double x)
{
    double nearest = static_cast<double>(truth);
    EXPECT_TRUE(std::isfinite(value)) << x;
    EXPECT_NEAR(value, nearest, 1e-13 * std::fabs(nearest) + DBL_MIN) << "x = " << x;
}

class BernoulliTest : public ::testing::Test {
protected:
    void SetUp() override { computeMachineLimits(); }
};

TEST_F(BernoulliTest, AtZero)
{
    Bernoulli r = bernoulli(0.0);
    EXPECT_EQ(r.b, 1.0);
    EXPECT_EQ(r.db, -0.5);
    EXPECT_EQ(r.bm, 1.0);
    EXPECT_EQ(r.dbm, 0.5);
    Bernoulli plain = bernoulli(0.0, false);
    EXPECT_EQ(plain.db, 0.0);
    EXPECT_EQ(plain.dbm, 0.0);
}

// A log grid of +-[1e-12, 800] and the region limits with their
// neighbours: B(x) and B(-x) against x/expm1(x), the derivatives against
// central differences.
TEST_F(BernoulliTest, EveryRegion)
{
    std::vector<double> points;
    for (double a = 1e-12; a <= 800.0; a *= 1.02) {
        points.push_back(a);
        points.push_back(-a);
    }
    for (double limit : { machineLimits.bernoulliSeriesLimit, machineLimits.bernoulliAsymptoticLimit,
                          machineLimits.expArgumentLimit }) {
        for (double sign : { 1.0, -1.0 }) {
            double at = sign * limit;
            points.push_back(at);
            points.push_back(std::nextafter(at, 1e300));
            points.push_back(std::nextafter(at, -1e300));
        }
    }
    points.push_back(800.0);
    points.push_back(-800.0);
    for (double x : points) {
        Bernoulli r = bernoulli(x);
        expect_close(r.b, exact(x), x);
        expect_close(r.bm, exact(-x), x);
        EXPECT_TRUE(std::isfinite(r.db) && std::isfinite(r.dbm)) << x;
        double h = 1e-7 * std::fmax(1.0, std::fabs(x));
        Bernoulli up = bernoulli(x + h, false);
        Bernoulli down = bernoulli(x - h, false);
        double db = (up.b - down.b) / (2.0 * h);
        double dbm = (up.bm - down.bm) / (2.0 * h);
        EXPECT_NEAR(r.db, db, 1e-7 * std::fabs(db) + 1e-290) << "x = " << x;
        EXPECT_NEAR(r.dbm, dbm, 1e-7 * std::fabs(dbm) + 1e-290) << "x = " << x;
    }
}

} // namespace
