// The junction physics of the device kit against values worked by hand.
#include "devices/common/dev_junction.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double T27 = 300.15;
constexpr double T127 = 400.15;

TEST(DevJunction, ThermalVoltageAndEnergyGap)
{
    // 300.15 K * 8.617086918058125e-5 V/K = 0.0258641864 V.
    EXPECT_NEAR(DEVthermalVoltage(T27), 0.0258641864, 1e-10);
    // 1.16 - 7.02e-4 * 300.15^2 / 1408.15 = 1.16 - 63.24320 / 1408.15 = 1.1150877 eV.
    EXPECT_NEAR(DEVenergyGap(T27), 1.1150877, 1e-7);
    // At 400.15 K: 1.16 - 112.40426 / 1508.15 = 1.0854688 eV.
    EXPECT_NEAR(DEVenergyGap(T127), 1.0854688, 1e-7);
}

TEST(DevJunction, PotentialAndCapacitanceAtTemperature)
{
    // At the measurement temperature the model's values come back.
    double pot = 0, cap = 0;
    DEVjunctionAtTemperature(0.8, 1e-12, 0.4, T27, T27, &pot, &cap);
    EXPECT_NEAR(pot, 0.8, 1e-14);
    EXPECT_NEAR(cap, 1e-12, 1e-26);
    // 0.75 V measured at 27 degrees, at 127 degrees: pbfact(300.15) is 0 to
    // 1e-7, pbfact(400.15) = -2 * 0.0344813 * (1.5 ln(400.15/300.15)
    // + q/(2k) (1.1150877/300.15 - 1.0854688/400.15)) = -0.430875, so
    // pot = -0.430875 + (400.15/300.15) 0.75 = 0.568999 V.
    DEVjunctionAtTemperature(0.75, 1e-12, 0.5, T127, T27, &pot, &cap);
    EXPECT_NEAR(pot, 0.568999, 1e-5);
    // cap = cj (1 + m (4e-4 * 100 - (0.568999 - 0.75) / 0.75)) = 1.140667 cj.
    EXPECT_NEAR(cap / 1e-12, 1.140667, 1e-5);
}

TEST(DevJunction, SaturationScaleAndCriticalVoltage)
{
    // eg 1.11, xti 3, n 1 from 27 to 127 degrees:
    // exp((400.15/300.15 - 1) 1.11 / 0.0344813 + 3 ln(400.15/300.15))
    // = exp(10.72510 + 0.86267) = 1.07772e5.
    EXPECT_NEAR(DEVsaturationScale(T127, T27, 1.11, 3.0, 1.0) / 1.07772e5, 1.0, 2e-5);
    // n 2 halves both exponents: the square root.
    EXPECT_NEAR(
        DEVsaturationScale(T127, T27, 1.11, 3.0, 2.0), std::sqrt(DEVsaturationScale(T127, T27, 1.11, 3.0, 1.0)), 1e-9);
    EXPECT_EQ(DEVsaturationScale(T27, T27, 1.11, 3.0, 1.0), 1.0);
    // vt ln(vt / (sqrt(2) 1e-14)) = 0.0258642 * 28.2347 = 0.730268 V.
    EXPECT_NEAR(DEVcriticalVoltage(DEVthermalVoltage(T27), 1e-14, 1.0), 0.730268, 1e-6);
}

TEST(DevJunction, StandardCornerConstants)
{
    // fc 0.5, m 0.5: (1 - fc)^(1 + m) = 0.5^1.5, slope 1 - 0.75, charge
    // factor pot (1 - 0.5^0.5) / 0.5.
    const DevDepletionCorner c = DEVdepletionCorner(0.8, 0.5, 0.5, std::log(0.5));
    EXPECT_NEAR(c.power, 0.3535534, 1e-7);
    EXPECT_NEAR(c.slope, 0.25, 1e-15);
    EXPECT_NEAR(c.chargeFactor, 0.8 * 0.5857864, 1e-7);
}

DevCharge depletion(double v, double corner, double cornerCharge, const DevDepletionCorner& c)
{
    return DEVdepletionAdd({ 0.0, 0.0 }, v, 1e-12, 0.8, 0.4, corner, cornerCharge, c.power, c.slope);
}

TEST(DevJunction, DepletionChargeAndItsCapacitance)
{
    const double pot = 0.8, m = 0.4, fc = 0.5;
    const DevDepletionCorner c = DEVdepletionCorner(pot, m, fc, std::log(1.0 - fc));
    const double corner = fc * pot;
    const double qc = 1e-12 * c.chargeFactor;
    // At -1 V: C = 1p / (1 + 1/0.8)^0.4 = 1p / 2.25^0.4 = 0.722981 pF and
    // q = 0.8 * 1p (1 - 2.25^0.6) / 0.6 = 0.8p (1 - 1.626708) / 0.6 = -0.835610 pC.
    const DevCharge reverse = depletion(-1.0, corner, qc, c);
    EXPECT_NEAR(reverse.capacitance, 0.722981e-12, 1e-18);
    EXPECT_NEAR(reverse.charge, -0.835610e-12, 1e-18);
    // The charge and the capacitance are continuous at the corner.
    const DevCharge below = depletion(std::nextafter(corner, 0.0), corner, qc, c);
    const DevCharge at = depletion(corner, corner, qc, c);
    EXPECT_NEAR(below.capacitance, at.capacitance, 1e-9 * at.capacitance);
    EXPECT_NEAR(below.charge, at.charge, 1e-9 * std::fabs(at.charge));
    // The capacitance is the derivative of the charge on both sides.
    for (double v : { -3.0, -0.5, 0.1, 0.39, 0.41, 0.8, 1.5 }) {
        const double h = 1e-6;
        const double slope
            = (depletion(v + h, corner, qc, c).charge - depletion(v - h, corner, qc, c).charge) / (2 * h);
        EXPECT_NEAR(slope, depletion(v, corner, qc, c).capacitance, 1e-7 * slope) << v;
    }
    // Above the corner the capacitance is linear in v.
    const double c1 = depletion(1.0, corner, qc, c).capacitance;
    const double c2 = depletion(2.0, corner, qc, c).capacitance;
    const double c3 = depletion(3.0, corner, qc, c).capacitance;
    EXPECT_NEAR(c3 - c2, c2 - c1, 1e-9 * c1);
    // The functions add to the sums they are given.
    const DevCharge sum = DEVdepletionAdd({ 1e-12, 2e-12 }, -1.0, 1e-12, pot, m, corner, qc, c.power, c.slope);
    EXPECT_NEAR(sum.charge - 1e-12, reverse.charge, 1e-24);
    EXPECT_NEAR(sum.capacitance - 2e-12, reverse.capacitance, 1e-24);
}

} // namespace
