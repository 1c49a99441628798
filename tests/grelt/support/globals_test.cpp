// The normalisation at a temperature (the values worked out from the
// formulas by hand, python3) and the machine limits.
#include "grelt/support/globals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// k T / q with k = 1.38062259e-23, q = 1.60219177e-19 at 300 K; the band
// densities 2.509e19 (0.262 ln(0.259 T))^1.5 and 2.509e19 (1.039 +
// 5.477e-4 T - 2.326e-7 T^2)^1.5 give NNorm 3.139598e19, and LNorm =
// sqrt(Vt EpsNorm / (q NNorm)) = 7.296411e-8 cm.
TEST(Globals, AtThreeHundredKelvin)
{
    GLOBvalues record {};
    computeGlobals(&record, 300.0);
    EXPECT_NEAR(record.Vt, 0.02585126, 1e-8);
    EXPECT_DOUBLE_EQ(record.RelTemp, 1.0);
    EXPECT_EQ(record.RefPsi, 0.0);
    EXPECT_DOUBLE_EQ(record.VNorm, record.Vt);
    EXPECT_DOUBLE_EQ(record.EpsNorm, 1.035918e-12);
    EXPECT_NEAR(record.NNorm / 3.13960e19, 1.0, 2e-6);
    EXPECT_NEAR(record.LNorm / 7.29641e-8, 1.0, 2e-6);
    EXPECT_DOUBLE_EQ(record.TNorm, record.LNorm * record.LNorm / record.Vt);
    EXPECT_DOUBLE_EQ(record.JNorm, 1.60219177e-19 * record.NNorm * record.Vt / record.LNorm);
    EXPECT_DOUBLE_EQ(record.GNorm, record.JNorm / record.Vt);
    EXPECT_DOUBLE_EQ(record.ENorm, record.Vt / record.LNorm);
    // The record is the current one.
    EXPECT_EQ(currentGlobals.NNorm, record.NNorm);
    // 27 degrees Celsius: Vt = 0.025864186681 V.
    GLOBvalues warm {};
    computeGlobals(&warm, 300.15);
    EXPECT_NEAR(warm.Vt, 0.025864186681, 1e-12);
    restoreGlobals(&record);
    EXPECT_EQ(currentGlobals.Temp, 300.0);
}

TEST(Globals, Printout)
{
    GLOBvalues record {};
    computeGlobals(&record, 300.0);
    char* text = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&text, &size);
    printGlobals(stream, &record);
    std::fclose(stream);
    char expected[2048];
    std::snprintf(expected, sizeof expected,
                  "*** GLOBAL PARAMETERS AT 300 deg K\n****** Temperature-Dependent Voltages\n"
                  "%12s: % .4e %-12s\t%12s: % .4e %-12s\n****** Normalization Factors\n"
                  "%12s: % .4e %-12s\n%12s: % .4e %-12s\n%12s: % .4e %-12s\n%12s: % .4e %-12s\n"
                  "%12s: % .4e %-12s\n%12s: % .4e %-12s\n%12s: % .4e %-12s\n%12s: % .4e %-12s\n",
                  "Vt", record.Vt, "V", "RefPsi", 0.0, "V", "EpsNorm", record.EpsNorm, "F/cm", "VNorm", record.VNorm,
                  "V", "NNorm", record.NNorm, "/cm^3", "LNorm", record.LNorm, "cm", "TNorm", record.TNorm, "s",
                  "JNorm", record.JNorm, "A/cm^2", "GNorm", record.GNorm, "A/V", "ENorm", record.ENorm, "V/cm");
    EXPECT_EQ(std::string(text), expected);
    free(text);
}

TEST(GlobalsDeathTest, NullRecords)
{
    EXPECT_EXIT(computeGlobals(nullptr, 300.0), ::testing::ExitedWithCode(255),
                "^Error: tried to get from NIL GLOBvalues\n$");
    EXPECT_EXIT(restoreGlobals(nullptr), ::testing::ExitedWithCode(255), "^Error: tried to get from NIL GLOBvalues\n$");
    EXPECT_EXIT(printGlobals(stdout, nullptr), ::testing::ExitedWithCode(255),
                "^Error: tried to print NIL GLOBvalues\n$");
}

// eps = 2^-52: the asymptotic limit -ln(eps); exp(-745) is the last
// non-zero exp(-x) of a whole x; the series limit is where 1/(1 + x/2)
// parts from x/(exp(x) - 1) by eps, x^2/6 = 2 eps, about 5.2e-8.
TEST(Globals, MachineLimits)
{
    computeMachineLimits();
    EXPECT_DOUBLE_EQ(machineLimits.bernoulliAsymptoticLimit, 36.04365338911715);
    EXPECT_EQ(machineLimits.expArgumentLimit, 745.0);
    double s = machineLimits.bernoulliSeriesLimit;
    EXPECT_NEAR(s, std::sqrt(12.0 * std::ldexp(1.0, -52)), 0.2e-7);
    double series = 1.0 / (1.0 + 0.5 * s);
    double direct = s / std::expm1(s);
    EXPECT_LE(std::fabs(series - direct), 4.0 * std::ldexp(1.0, -52));
}

} // namespace
