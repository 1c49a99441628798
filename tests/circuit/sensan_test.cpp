// The sensitivity analysis on small decks with the program's devices: DC
// sensitivities of a divider against the hand derivatives, the AC
// sensitivity of a diode circuit at its operating point, an unknown output
// source, a PSS job after the sensitivity job, and the frequency points of
// the sweeps.
#include "circuit/sensan.h"

#include "circuit/analysis_jobs.h"
#include "deck_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

namespace {

std::string pendingText()
{
    return pendingErrorMessage ? pendingErrorMessage : "";
}

const RecordedPlot* sensPlot(const DeckRun& deck)
{
    for (const RecordedPlot* plot : deck.plots()) {
        if (plot->job && plot->job->type == ANALYSIS_SENS)
            return plot;
    }
    return nullptr;
}


double valueOf(const RecordedPlot* plot, const std::string& name)
{
    std::vector<double> column = DeckRun::column(plot, name);
    return column.empty() ? NAN : column[0];
}

// V1 1 0 1; R1 1 2 1k; R2 2 0 3k: v(2) = V R2 / (R1 + R2), so
// dv/dR1 = -V R2 / (R1 + R2)^2 = -3000 / 16e6 = -1.875e-4,
// dv/dR2 = V R1 / (R1 + R2)^2 = 1000 / 16e6 = 6.25e-5, dv/dV = 0.75.
TEST(Sensitivity, DividerMatchesTheHandDerivatives)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource");
    DeckRun deck("divider\nV1 1 0 1\nR1 1 2 1k\nR2 2 0 3k\n.sens v(2)\n.end\n");
    ASSERT_EQ(deck.status, 0);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages() << pendingText();
    const RecordedPlot* plot = sensPlot(deck);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->dataType, IF_REAL);
    EXPECT_EQ(plot->refName, "");
    EXPECT_TRUE(plot->ended);
    ASSERT_EQ(plot->points.size(), 1u);
    EXPECT_NEAR(valueOf(plot, "r1"), -1.875e-4, 1.875e-4 * 1e-5);
    EXPECT_NEAR(valueOf(plot, "r2"), 6.25e-5, 6.25e-5 * 1e-5);
    // The source's dc value is its principal parameter, named after the
    // instance alone: dV(2)/dV1 = R2 / (R1 + R2).
    EXPECT_NEAR(valueOf(plot, "v1"), 0.75, 0.75 * 1e-5);
    // A source's acmag is an AC-only parameter: no vector in a DC run.
    for (const std::string& name : plot->names)
        EXPECT_EQ(name.find("acmag"), std::string::npos) << name;
}

TEST(Sensitivity, CurrentOutputThroughASource)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource");
    // i(v1) = -V / (R1 + R2): d/dR1 = V / (R1 + R2)^2 = 6.25e-8.
    DeckRun deck("divider\nV1 1 0 1\nR1 1 2 1k\nR2 2 0 3k\n.sens i(v1)\n.end\n");
    ASSERT_EQ(deck.status, 0);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages() << pendingText();
    const RecordedPlot* plot = sensPlot(deck);
    ASSERT_NE(plot, nullptr);
    EXPECT_NEAR(valueOf(plot, "r1"), 6.25e-8, 6.25e-8 * 1e-5);
}

TEST(Sensitivity, UnknownOutputSourceIsReported)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource");
    DeckRun deck("divider\nV1 1 0 1\nR1 1 2 1k\nR2 2 0 3k\n.sens i(vx)\n.end\n");
    ASSERT_EQ(deck.status, 0);
    EXPECT_EQ(deck.run(), ERR_NOT_FOUND);
    EXPECT_NE(deck.messages().find("Sensitivity output source vx not in circuit"), std::string::npos)
        << deck.messages();
    EXPECT_EQ(sensPlot(deck), nullptr);
}

// V1 5 V, R1 1k, D1 with is = 1e-14 at 300.15 K: the operating point is
// 4.30713 mA with rd = Vt / I = 6.00497 ohm; the small-signal v(2) is
// rd / (R1 + rd), so d/dR1 = -rd / (R1 + rd)^2 = -5.93349e-6.
TEST(Sensitivity, AcSensitivityIsTakenAtTheOperatingPoint)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource", "Diode");
    DeckRun deck("diode\nV1 1 0 dc 5 ac 1\nR1 1 2 1k\nD1 2 0 dm\n.model dm d is=1e-14\n"
                 ".sens v(2) ac lin 1 1k 1k\n.end\n");
    ASSERT_EQ(deck.status, 0);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages() << pendingText();
    const RecordedPlot* plot = sensPlot(deck);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->dataType, IF_COMPLEX);
    EXPECT_EQ(plot->refName, "frequency");
    ASSERT_EQ(plot->points.size(), 1u);
    EXPECT_EQ(plot->references, std::vector<double> { 1000 });
    std::complex<double> r1 = DeckRun::complexAt(plot, 0, "r1");
    EXPECT_NEAR(r1.real(), -5.93349e-6, 5.93349e-6 * 1e-3);
    // A linear sweep keeps a linear scale.
    EXPECT_TRUE(plot->attributes.empty());
}

// An RC low pass, R1 1k, C1 1u: v(2) = 1 / (1 + j w R C), so
// dv/dR = -j w C / (1 + j w R C)^2 and dv/dC = -j w R / (1 + j w R C)^2 at
// every frequency of the sweep. The resistor's ac value is its resistance
// in AC as long as it is not given; its perturbation, which gives it for the
// moment, must not leave the resistance without effect at the next points.
struct SweepCase {
    const char* name;
    const char* sweep;
    std::vector<double> frequencies;
};

class SensitivitySweeps : public ::testing::TestWithParam<SweepCase> { };

TEST_P(SensitivitySweeps, EveryFrequencyMatchesTheHandDerivatives)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource", "Capacitor");
    const SweepCase& c = GetParam();
    DeckRun deck(std::string("rc\nV1 1 0 dc 0 ac 1\nR1 1 2 1k\nC1 2 0 1u\n.sens v(2) ac ") + c.sweep + "\n.end\n");
    ASSERT_EQ(deck.status, 0);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages() << pendingText();
    const RecordedPlot* plot = sensPlot(deck);
    ASSERT_NE(plot, nullptr);
    ASSERT_EQ(plot->references.size(), c.frequencies.size());
    const double r = 1e3;
    const double cap = 1e-6;
    for (size_t k = 0; k < c.frequencies.size(); k++) {
        const double f = plot->references[k];
        EXPECT_NEAR(f, c.frequencies[k], 1e-9 * c.frequencies[k]);
        const std::complex<double> jw(0.0, 2 * M_PI * f);
        const std::complex<double> d = (1.0 + jw * r * cap) * (1.0 + jw * r * cap);
        const std::complex<double> byR = -jw * cap / d;
        const std::complex<double> byC = -jw * r / d;
        for (const char* name : { "r1", "r1_ac" }) {
            const std::complex<double> v = DeckRun::complexAt(plot, k, name);
            EXPECT_NEAR(std::abs(v - byR), 0.0, 1e-4 * std::abs(byR)) << name << " at " << f << ": " << v;
        }
        const std::complex<double> v = DeckRun::complexAt(plot, k, "c1");
        EXPECT_NEAR(std::abs(v - byC), 0.0, 1e-4 * std::abs(byC)) << "c1 at " << f << ": " << v;
    }
}

INSTANTIATE_TEST_SUITE_P(Sweeps, SensitivitySweeps,
    ::testing::Values(
        // 3 per decade from 100 Hz: 100, 100 x 10^(1/3), 100 x 10^(2/3), 1k
        SweepCase { "Decade", "dec 3 100 1k", { 100, 215.44346900318837, 464.15888336127786, 1000 } },
        // 3 points from 100 Hz in steps of (1k - 100) / 3 = 300
        SweepCase { "Linear", "lin 3 100 1k", { 100, 400, 700 } },
        // 2 per octave over 2 octaves: int(4 + 1.01) = 5 points
        SweepCase { "Octave", "oct 2 100 400", { 100, 141.42135623730951, 200, 282.84271247461902, 400 } }),
    [](const ::testing::TestParamInfo<SweepCase>& info) { return info.param.name; });

TEST(Sensitivity, PeriodicSteadyStateAfterwardsLoadsTheCircuitMatrix)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource", "Capacitor");
    DeckRun deck("rc\nV1 1 0 sin(0 1 1k)\nR1 1 2 1k\nC1 2 0 159.155n\n.sens v(2)\n"
                 ".pss 1k 10m 2 64 3 50 1e-3\n.end\n");
    ASSERT_EQ(deck.status, 0);
    EXPECT_EQ(deck.run(), ERR_OK) << pendingText();
    const RecordedPlot* plot = sensPlot(deck);
    ASSERT_NE(plot, nullptr);
    EXPECT_NEAR(valueOf(plot, "r1"), 0.0, 1e-9);  // no DC current flows
    bool harmonics = false;
    for (const RecordedPlot* p : deck.plots())
        harmonics = harmonics || p->analysisName == "Frequency Domain Periodic Steady State";
    EXPECT_TRUE(harmonics);
}

// A kind may refuse a value the walk reaches: MESA takes only the levels 2,
// 3 and 4, so level 2 raised by a part in a million is refused. That
// parameter gets no value and every other one is still varied: the
// transistor's output through 1k depends on its width.
TEST(Sensitivity, AParameterTheKindRefusesIsPassedOver)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource", "MESA");
    DeckRun deck("mesa\nVD 1 0 2\nRD 1 2 1k\nVG 3 0 -0.2\nZ1 2 3 0 mm w=10u l=1u\n.model mm nmf level=2\n"
                 ".sens v(2)\n.end\n");
    ASSERT_EQ(deck.status, 0);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages() << pendingText();
    const RecordedPlot* plot = sensPlot(deck);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(valueOf(plot, "z1:level"), 0.0);
    EXPECT_NE(valueOf(plot, "z1_w"), 0.0);
    // v(2) = 2 - 1k i: a wider channel draws more, the drain falls; the
    // resistor's own sensitivity has the opposite sign of i's.
    EXPECT_LT(valueOf(plot, "z1_w"), 0.0);
    EXPECT_LT(valueOf(plot, "rd"), 0.0);
}

struct FrequencyCase {
    const char* name;
    int type;
    int steps;
    double start;
    double stop;
    int points;
    double step;
};

class SensitivityFrequencies : public ::testing::TestWithParam<FrequencyCase> { };

TEST_P(SensitivityFrequencies, CountAndStep)
{
    const FrequencyCase& c = GetParam();
    int points = 0;
    double step = 0;
    SENSfrequencyStep(c.type, c.steps, c.start, c.stop, &points, &step);
    EXPECT_EQ(points, c.points);
    EXPECT_NEAR(step, c.step, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, SensitivityFrequencies,
    ::testing::Values(
        // 10 per decade over 6 decades: int(60 + 1.01) = 61 points, factor 10^0.1
        FrequencyCase { "Decade", SENS_DECADE, 10, 1, 1e6, 61, std::pow(10.0, 0.1) },
        // 4 per octave over 4 octaves: int(16 + 1.01) = 17, factor 2^0.25
        FrequencyCase { "Octave", SENS_OCTAVE, 4, 1, 16, 17, std::pow(2.0, 0.25) },
        // 5 points from 1 to 11: increment 2
        FrequencyCase { "Linear", SENS_LINEAR, 5, 1, 11, 5, 2.0 },
        // counting from 0.001 when the start is 0: int(3 + 1.01) = 4
        FrequencyCase { "DecadeFromZero", SENS_DECADE, 1, 0, 1, 4, 10.0 },
        FrequencyCase { "Dc", SENS_DC, 7, 1, 100, 1, 0.0 }),
    [](const ::testing::TestParamInfo<FrequencyCase>& info) { return info.param.name; });

} // namespace
