// The voltage-limiting rules and the Meyer capacitances.
#include "circuit/limiting.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct DrainSourceCase {
    double newValue;
    double oldValue;
    double expected;
};

class DrainSourceTest : public ::testing::TestWithParam<DrainSourceCase> {};

TEST_P(DrainSourceTest, Limits)
{
    EXPECT_DOUBLE_EQ(limitDrainSourceVoltage(GetParam().newValue, GetParam().oldValue), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DrainSourceTest,
    ::testing::Values(
        DrainSourceCase { 10, 5, 10 },  // a rise within 3 * 5 + 2 = 17
        DrainSourceCase { 20, 5, 17 },  // a rise beyond it
        DrainSourceCase { 1, 5, 2 },    // a fall below 3.5 stops at 2
        DrainSourceCase { 4, 5, 4 },    // a fall that stays above 3.5
        DrainSourceCase { 5, 1, 4 },    // from below 3.5 a rise stops at 4
        DrainSourceCase { 3, 1, 3 },
        DrainSourceCase { -3, 1, -0.5 },  // and a fall at -0.5
        DrainSourceCase { 0.2, 1, 0.2 }));

struct JunctionCase {
    const char* what;
    double newValue;
    double oldValue;
    double expected;
    int limited;
};

class JunctionTest : public ::testing::TestWithParam<JunctionCase> {};

// vt = 25 mV and vcrit = 0.6 V in every row.
TEST_P(JunctionTest, Limits)
{
    const JunctionCase& c = GetParam();
    int limited = -1;
    EXPECT_NEAR(limitJunctionVoltage(c.newValue, c.oldValue, 0.025, 0.6, &limited), c.expected, 1e-12);
    EXPECT_EQ(limited, c.limited);
}

INSTANTIATE_TEST_SUITE_P(
    Table, JunctionTest,
    ::testing::Values(
        // A rise of 0.3 V = 12 vt: 0.7 + vt * (2 + ln(12 - 2)) = 0.8075646...
        JunctionCase { "rise", 1.0, 0.7, 0.7 + 0.025 * (2.0 + std::log(10.0)), 1 },
        // A fall of 12 vt that stays above vcrit: 0.9 - vt * (2 + ln(14)).
        JunctionCase { "fall", 0.65, 0.95, 0.95 - 0.025 * (2.0 + std::log(2.0 + 12.0)), 1 },
        // From a reverse bias the new value follows vt * ln(v / vt).
        JunctionCase { "from_reverse", 1.0, -0.2, 0.025 * std::log(1.0 / 0.025), 1 },
        // A step of at most 2 vt passes.
        JunctionCase { "small", 0.74, 0.7, 0.74, 0 },
        // Below vcrit nothing is limited upwards.
        JunctionCase { "below_vcrit", 0.5, -0.5, 0.5, 0 },
        // A negative value stops at 2 * old - 1 from a reverse bias ...
        JunctionCase { "deep_reverse", -5.0, -1.0, -3.0, 1 },
        JunctionCase { "reverse_within", -2.5, -1.0, -2.5, 0 },
        // ... and at -old - 1 from a forward bias.
        JunctionCase { "forward_to_reverse", -3.0, 0.5, -1.5, 1 }),
    [](const auto& info) { return std::string(info.param.what); });

TEST(JunctionLimit, TheNamedCaseIsAbout0Point8076)
{
    int limited = 0;
    EXPECT_NEAR(limitJunctionVoltage(1.0, 0.7, 0.025, 0.6, &limited), 0.8075646, 1e-7);
    EXPECT_EQ(limited, 1);
}

struct GateCase {
    const char* what;
    double newValue;
    double oldValue;
    double expected;
};

class GateTest : public ::testing::TestWithParam<GateCase> {};

// vto = 1 V in every row.
TEST_P(GateTest, Limits)
{
    EXPECT_NEAR(limitGateVoltage(GetParam().newValue, GetParam().oldValue, 1.0), GetParam().expected, 1e-12);
}

// Two limits of the rule cannot bite: from fully on, a fall larger than
// |old - vto| + 1 always ends below vto + 3.5, and from off, a rise larger
// than |old - vto| + 1 always ends above vto + 0.5. The other branches decide.
INSTANTIATE_TEST_SUITE_P(
    Table, GateTest,
    ::testing::Values(
        // Fully on (old >= vto + 3.5 = 4.5); from 6, high = 2 * 5 + 2 = 12.
        GateCase { "on_fall", 5.0, 6.0, 5.0 },
        GateCase { "on_fall_to_edge", 4.5, 6.0, 4.5 },
        GateCase { "on_fall_below", 2.0, 6.0, 3.0 },  // at least vto + 2
        GateCase { "on_rise", 8.0, 6.0, 8.0 },
        GateCase { "on_rise_limited", 30.0, 6.0, 18.0 },
        // Between threshold and fully on.
        GateCase { "mid_fall", -2.0, 2.0, 0.5 },  // at least vto - 0.5
        GateCase { "mid_rise", 9.0, 2.0, 5.0 },   // at most vto + 4
        GateCase { "mid_rise_within", 3.0, 2.0, 3.0 },
        // Off (old < vto); from 0, high = 2 * 1 + 2 = 4.
        GateCase { "off_fall", -10.0, 0.0, -4.0 },
        GateCase { "off_small_fall", -2.0, 0.0, -2.0 },
        GateCase { "off_rise", 1.4, 0.0, 1.4 },
        GateCase { "off_rise_above", 3.0, 0.0, 1.5 }),  // at most vto + 0.5
    [](const auto& info) { return std::string(info.param.what); });

struct MeyerCase {
    const char* what;
    double vgs;
    double vgd;
    double vdsat;
    double capgs;  // in units of cox
    double capgd;
    double capgb;
};

class MeyerTest : public ::testing::TestWithParam<MeyerCase> {};

// von = 1 V, phi = 0.6 V, cox = 1 fF in every row.
TEST_P(MeyerTest, Capacitances)
{
    const MeyerCase& c = GetParam();
    const double cox = 1e-15;
    double capgs = -1;
    double capgd = -1;
    double capgb = -1;
    meyerCapacitances(c.vgs, c.vgd, 1.0, c.vdsat, 0.6, cox, &capgs, &capgd, &capgb);
    EXPECT_NEAR(capgs / cox, c.capgs, 1e-12);
    EXPECT_NEAR(capgd / cox, c.capgd, 1e-12);
    EXPECT_NEAR(capgb / cox, c.capgb, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Regions, MeyerTest,
    ::testing::Values(
        // Accumulation (vgst <= -phi): all to the bulk.
        MeyerCase { "accumulation", 0.0, 0.0, 0.1, 0.0, 0.0, 0.5 },
        // Depletion (vgst = -0.4): capgb = 0.4 / 1.2.
        MeyerCase { "depletion", 0.6, 0.6, 0.1, 0.0, 0.0, 0.4 / 1.2 },
        // Weak inversion, saturated (vgst = -0.2, vds = 0.5 >= vdsat):
        // capgb = 0.2 / 1.2, capgs = -0.2 / 0.9 + 1/3.
        MeyerCase { "weak_saturated", 0.8, 0.3, 0.1, -0.2 / 0.9 + 1.0 / 3.0, 0.0, 0.2 / 1.2 },
        // Strong inversion, saturated: cox / 3, 0, 0.
        MeyerCase { "saturation", 3.0, 1.0, 0.5, 1.0 / 3.0, 0.0, 0.0 },
        // Linear region at vds = 0: both sides share 2/3 of cox equally.
        MeyerCase { "linear_zero_vds", 3.0, 3.0, 0.5, 0.25, 0.25, 0.0 },
        // vdsat 0 acts as 0.025: vds = 10 mV is then linear, with
        // r = (0.05 - 0.01)^2: capgd = (1 - 0.025^2 / r) / 3 and
        // capgs = (1 - 0.015^2 / r) / 3.
        MeyerCase { "vdsat_floor", 3.0, 2.99, 0.0, (1.0 - 0.000225 / 0.0016) / 3.0,
                    (1.0 - 0.000625 / 0.0016) / 3.0, 0.0 }),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Meyer, VdsatZeroEqualsTheFloor)
{
    double a[3];
    double b[3];
    meyerCapacitances(3.0, 2.99, 1.0, 0.0, 0.6, 1.0, &a[0], &a[1], &a[2]);
    meyerCapacitances(3.0, 2.99, 1.0, 0.025, 0.6, 1.0, &b[0], &b[1], &b[2]);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(a[i], b[i]);
}

} // namespace
