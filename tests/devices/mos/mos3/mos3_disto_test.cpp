// The level-3 MOSFET's distortion coefficients on a bench: the drain
// current's Taylor coefficients against central differences of the
// current the load computes (under badmos3, the form the distortion
// setup always takes), the instance's gds at vds = 0, and the modes that
// are no product.
#include "kit_bench.h"

#include "devices/mos/common/mos3_defs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace {

const char* const cardR = "vto=1 kp=2e-5 tox=1e-7";
const std::string shortChannel
    = std::string(cardR) + " gamma=0.5 nsub=1e15 xj=0.2u eta=0.1 theta=0.05 delta=0.3 kappa=0.2";
const char* const instance = "w=10u l=2u";

struct Bench {
    KitBench bench;
    explicit Bench(const std::string& card)
        : bench("Mos3", card, instance)
    {
        EXPECT_EQ(bench.failure(), "");
        bench.circuit()->optionFlags |= OPTION_BADMOS3;
    }
    const Mos3Instance* here() const
    {
        return reinterpret_cast<const Mos3Instance*>(bench.instance());
    }
    // The load's drain current (cd) at the bias, source at 0.
    double cd(double vgs, double vds, double vbs)
    {
        const std::map<std::string, double> x { { "Gate", vgs }, { "Drain", vds }, { "Bulk", vbs } };
        std::vector<double> v(bench.unknowns().size(), 0.0);
        for (const auto& [name, value] : x)
            v[static_cast<size_t>(bench.unknownIndex(name))] = value;
        EXPECT_TRUE(bench.settle(modeDcOp | initFloating, v));
        return here()->id;
    }
    const MosDistortion& coefficients(double vgs, double vds, double vbs)
    {
        cd(vgs, vds, vbs);
        EXPECT_EQ(MOS9distortion(distoSetup, bench.model(), bench.circuit()), ERR_OK);
        return here()->disto;
    }
};

// Card R at Vgs = 1.5, Vds = 5: Id = Beta/2 (Vgs - 1)^2, so idXX = Beta/2 =
// 5e-5 A/V^2, half the second difference, and nothing of third order.
TEST(Mos3Distortion, SquareLawSecondOrder)
{
    Bench b(cardR);
    const MosDistortion& c = b.coefficients(1.5, 5.0, 0.0);
    EXPECT_NEAR(c.drain.second[MOS_XX], 5e-5, 1e-4 * 5e-5);
    const double h = 1e-2;
    const double second = (b.cd(1.5 + h, 5.0, 0.0) - 2.0 * b.cd(1.5, 5.0, 0.0) + b.cd(1.5 - h, 5.0, 0.0)) / (h * h);
    EXPECT_NEAR(second / 2.0, 5e-5, 1e-4 * 5e-5);
    b.coefficients(1.5, 5.0, 0.0);
    EXPECT_NEAR(b.here()->disto.drain.third[MOS_XXX], 0.0, 1e-12);
}

// Columns: name, vgs, vds, vbs.
struct Point {
    const char* name;
    double vgs, vds, vbs;
};

const Point points[] = {
    { "saturation", 2.5, 4.0, -0.5 },
    { "linear", 3.0, 0.5, -0.3 },
};

class Mos3DistortionAt : public ::testing::TestWithParam<Point> { };

// On the short-channel card the pure second-order coefficients are half
// the second differences of the load's current in vgs, vbs and vds, and
// idXXX a sixth of the third difference in vgs.
TEST_P(Mos3DistortionAt, CoefficientsAreTheLoadsDifferences)
{
    const Point& p = GetParam();
    Bench b(shortChannel);
    const MosDistortion c = b.coefficients(p.vgs, p.vds, p.vbs);
    const double h = 1e-3;
    auto along = [&](int axis, double k) {
        return b.cd(
            p.vgs + (axis == 0 ? k * h : 0.0), p.vds + (axis == 2 ? k * h : 0.0), p.vbs + (axis == 1 ? k * h : 0.0));
    };
    const int index[] = { MOS_XX, MOS_YY, MOS_ZZ };
    for (int axis = 0; axis < 3; axis++) {
        const double second = (along(axis, 1) - 2.0 * along(axis, 0) + along(axis, -1)) / (h * h);
        EXPECT_NEAR(c.drain.second[index[axis]], second / 2.0, 1e-4 * std::fabs(second / 2.0)) << axis;
    }
    const double g = 2e-2;
    auto x = [&](double k) { return b.cd(p.vgs + k * g, p.vds, p.vbs); };
    const double third = (x(2) - 2.0 * x(1) + 2.0 * x(-1) - x(-2)) / (2.0 * g * g * g);
    EXPECT_NEAR(c.drain.third[MOS_XXX], third / 6.0, 1e-2 * std::fabs(third / 6.0));
}

INSTANTIATE_TEST_SUITE_P(Points, Mos3DistortionAt, ::testing::ValuesIn(points),
    [](const auto& info) { return std::string(info.param.name); });

// vds = 0: no current, only the channel conductance G and its vds
// derivatives; the instance's gds becomes G = Beta fgate (vgs - vth) (card
// R: 1e-4 (3 - 1) = 2e-4 S) while gm stays as the load left it.
TEST(Mos3Distortion, ZeroDrainVoltageKeepsTheChannelConductance)
{
    Bench b(cardR);
    const MosDistortion& c = b.coefficients(3.0, 0.0, 0.0);
    EXPECT_NEAR(b.here()->gds, 2e-4, 1e-9);
    EXPECT_EQ(c.drain.second[MOS_XX], 0.0);
    EXPECT_EQ(c.drain.second[MOS_YY], 0.0);
    EXPECT_EQ(c.drain.third[MOS_XXX], 0.0);
}

TEST(Mos3Distortion, ModesThatAreNoProductGiveSeven)
{
    for (int mode : { 2, 3, 9, 10 })
        EXPECT_EQ(MOS9distortion(mode, nullptr, nullptr), ERR_NO_PARAM) << mode;
}

} // namespace
