// The kit's derivative numbers in N variables: each function of the table,
// written once with DevDualN<3>, gives at a point the partial derivatives
// that central differences of its value give.
#include "devices/common/dev_dual.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using D = DevDualN<3>;

// Columns: what the function is, the function, the point.
struct DualCase {
    const char* name;
    std::function<D(const D&, const D&, const D&)> f;
    double x, y, z;
};

class DevDualNFunctions : public ::testing::TestWithParam<DualCase> { };

TEST_P(DevDualNFunctions, DerivativesAreTheCentralDifferences)
{
    const DualCase& c = GetParam();
    const double at[3] = { c.x, c.y, c.z };
    const D value = c.f(D::variable(c.x, 0), D::variable(c.y, 1), D::variable(c.z, 2));
    for (int k = 0; k < 3; k++) {
        double up[3] = { at[0], at[1], at[2] };
        double down[3] = { at[0], at[1], at[2] };
        const double h = 1e-6 * std::fmax(1.0, std::fabs(at[k]));
        up[k] += h;
        down[k] -= h;
        const double numeric = (c.f(D(up[0]), D(up[1]), D(up[2])).v - c.f(D(down[0]), D(down[1]), D(down[2])).v) / (2.0 * h);
        EXPECT_NEAR(value.d[k], numeric, 1e-7 * std::fmax(1.0, std::fabs(numeric))) << c.name << " d/d" << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Kit, DevDualNFunctions,
    ::testing::Values(
        DualCase { "sum and difference", [](const D& x, const D& y, const D& z) { return x + y - z - 2.0 + (1.5 - x); }, 0.3, -1.2, 2.0 },
        DualCase { "product", [](const D& x, const D& y, const D& z) { return x * y * z * 3.0; }, 0.7, -1.1, 2.5 },
        DualCase { "quotients", [](const D& x, const D& y, const D& z) { return x / y + 2.0 / z + y / 4.0; }, 0.7, -1.1, 2.5 },
        DualCase { "negation and assignments",
            [](const D& x, const D& y, const D& z) {
                D r = -x;
                r += y;
                r *= z;
                r -= x;
                r /= y;
                return r;
            },
            0.4, 1.3, -0.6 },
        DualCase { "square root", [](const D& x, const D& y, const D& z) { return DEVdualSqrt(x * x + y * z); }, 1.2, 0.5, 0.8 },
        DualCase { "exponential", [](const D& x, const D& y, const D& z) { return DEVdualExp(x - y / z); }, 0.2, 0.9, 1.7 },
        DualCase { "logarithm", [](const D& x, const D& y, const D& z) { return DEVdualLog(1.0 + x * y) * z; }, 0.6, 0.9, -1.3 },
        // A smoothing function as the models write them: 0.5 (t + sqrt(t^2 + 4 d)).
        DualCase { "smooth maximum",
            [](const D& x, const D& y, const D& z) {
                const D t = x - y - z;
                return 0.5 * (t + DEVdualSqrt(t * t + 0.08));
            },
            0.3, 0.1, -0.05 },
        // A function of the kit's chain rule: atan with its slope.
        DualCase { "chain", [](const D& x, const D& y, const D& z) {
            const D t = x * y + z;
            return DEVdualChain(t, std::atan(t.v), 1.0 / (1.0 + t.v * t.v));
        }, 0.8, -0.4, 1.1 }));

// A constant has no derivatives; a variable has one of 1.
TEST(DevDualN, ConstantsAndVariables)
{
    const DevDualN<5> c(2.5);
    const DevDualN<5> v = DevDualN<5>::variable(1.5, 3);
    for (int k = 0; k < 5; k++) {
        EXPECT_EQ(c.d[k], 0.0);
        EXPECT_EQ(v.d[k], k == 3 ? 1.0 : 0.0);
    }
    EXPECT_EQ((c * v).d[3], 2.5);
    EXPECT_EQ((c * v).v, 3.75);
}

} // namespace
