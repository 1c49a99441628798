// The AC small-signal analysis on an RC low-pass built from a deck with
// the program's devices: the response at single frequencies against the
// hand formula, the point counts of the three sweep kinds, the operating
// point plot of keepopinfo, the refused parameters, and pause and resume.
#include "circuit/analysis_runs.h"

#include "deck_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr double PI = 3.14159265358979323846;

// V1 drives R1 = 1k into C1 = 1u: H(f) = 1 / (1 + j 2 pi f R C), so
// |H| = 1 / sqrt(1 + (2 pi f RC)^2) and the phase is -atan(2 pi f RC).
// The corner 1 / (2 pi RC) is 159.154943 Hz.
std::string lowPass(const std::string& card, const std::string& source = "V1 1 0 ac 1")
{
    return "rc low-pass\n" + source + "\nR1 1 2 1k\nC1 2 0 1u\n" + card + "\n.end\n";
}

struct SinglePoint {
    const char* card;
    double frequency;
    double magnitude;
    double degrees;
};

void PrintTo(const SinglePoint& p, std::ostream* os)
{
    *os << p.card;
}

class AcSinglePoint : public ::testing::TestWithParam<SinglePoint> { };

TEST_P(AcSinglePoint, MatchesTheFirstOrderLowPass)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource", "Capacitor");
    DeckRun deck(lowPass(GetParam().card));
    ASSERT_EQ(deck.status, 0);
    deck.expectCleanCards();
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages();
    ASSERT_EQ(deck.plots().size(), 1u);
    RecordedPlot* plot = deck.plots()[0];
    EXPECT_EQ(plot->analysisName, "AC Analysis");
    EXPECT_EQ(plot->refName, "frequency");
    EXPECT_EQ(plot->dataType, IF_COMPLEX);
    EXPECT_TRUE(plot->ended);
    ASSERT_EQ(plot->points.size(), 1u);
    EXPECT_NEAR(plot->references[0], GetParam().frequency, 1e-9 * GetParam().frequency);
    std::complex<double> v2 = DeckRun::complexAt(plot, 0, "2");
    EXPECT_NEAR(std::abs(v2), GetParam().magnitude, 1e-6);
    EXPECT_NEAR(std::arg(v2) * 180 / PI, GetParam().degrees, 1e-3);
    // The source node carries the unit excitation.
    std::complex<double> v1 = DeckRun::complexAt(plot, 0, "1");
    EXPECT_NEAR(v1.real(), 1.0, 1e-12);
    EXPECT_NEAR(v1.imag(), 0.0, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, AcSinglePoint,
    ::testing::Values(
        // at the corner: 1/sqrt(2) at -45 degrees (-0.785398 rad)
        SinglePoint { ".ac lin 1 159.154943 159.154943", 159.154943, 0.7071068, -45.0 },
        // 2 pi 1k RC = 6.283185: 1/sqrt(1 + 39.478) = 0.157177, -atan(6.283185) = -80.957 degrees
        SinglePoint { ".ac lin 1 1k 1k", 1000.0, 0.157177, -80.957 },
        // a decade sweep whose start is its stop: the single point 1 Hz
        SinglePoint { ".ac dec 1 1 1", 1.0, 1.0 / std::sqrt(1.0 + std::pow(2 * PI * 1e-3, 2)),
            -std::atan(2 * PI * 1e-3) * 180 / PI }));

struct SweepCount {
    const char* card;
    std::vector<double> frequencies; // the expected ones, or only the first and the last
    size_t points;
    int scaleAttribute; // 0 when the plot has none
};

void PrintTo(const SweepCount& p, std::ostream* os)
{
    *os << p.card;
}

class AcSweep : public ::testing::TestWithParam<SweepCount> { };

TEST_P(AcSweep, GivesItsFrequencies)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource", "Capacitor");
    DeckRun deck(lowPass(GetParam().card));
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages();
    ASSERT_EQ(deck.plots().size(), 1u);
    RecordedPlot* plot = deck.plots()[0];
    ASSERT_EQ(plot->references.size(), GetParam().points);
    const std::vector<double>& want = GetParam().frequencies;
    if (want.size() == plot->references.size()) {
        for (size_t i = 0; i < want.size(); i++)
            EXPECT_NEAR(plot->references[i], want[i], 1e-9 * want[i]) << "point " << i;
    } else {
        EXPECT_NEAR(plot->references.front(), want.front(), 1e-9 * want.front());
        EXPECT_NEAR(plot->references.back(), want.back(), 1e-9 * want.back());
    }
    if (GetParam().scaleAttribute) {
        ASSERT_EQ(plot->attributes.size(), 1u);
        EXPECT_EQ(plot->attributes[0], std::make_pair(std::string(), GetParam().scaleAttribute));
    } else {
        EXPECT_TRUE(plot->attributes.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AcSweep,
    ::testing::Values(
        // ten per decade over three decades: 31 points, the last 1 kHz after
        // thirty rounded products
        SweepCount { ".ac dec 10 1 1k", { 1.0, 1000.0 }, 31, OUT_GRID_LOGARITHMIC },
        // two per octave from 1 Hz to 4 Hz
        SweepCount { ".ac oct 2 1 4", { 1, std::sqrt(2.0), 2, 2 * std::sqrt(2.0), 4 }, 5, OUT_GRID_LOGARITHMIC },
        // two linear points are both ends
        SweepCount { ".ac lin 2 1 10", { 1, 10 }, 2, 0 }, SweepCount { ".ac lin 4 10 40", { 10, 20, 30, 40 }, 4, 0 },
        // a count of 0 is raised to 1
        SweepCount { ".ac lin 0 5 50", { 5 }, 1, 0 }));

// With keepopinfo the operating point gets a plot of its own, written
// before the AC plot opens.
TEST(AcAnalysis, KeepopinfoWritesTheOperatingPointPlot)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource", "Capacitor");
    DeckRun deck(lowPass(".options keepopinfo\n.ac lin 1 1k 1k", "V1 1 0 dc 2 ac 1"));
    ASSERT_EQ(deck.status, 0);
    deck.expectCleanCards();
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages();
    ASSERT_EQ(deck.plots().size(), 2u);
    RecordedPlot* op = deck.plots()[0];
    EXPECT_EQ(op->analysisName, "AC Operating Point");
    EXPECT_EQ(op->refName, "");
    EXPECT_EQ(op->dataType, IF_REAL);
    EXPECT_TRUE(op->ended);
    ASSERT_EQ(op->points.size(), 1u);
    // No DC current flows into the capacitor: both nodes sit at 2 V.
    EXPECT_NEAR(DeckRun::column(op, "2")[0], 2.0, 1e-9);
    EXPECT_EQ(deck.plots()[1]->analysisName, "AC Analysis");
    EXPECT_NEAR(std::abs(DeckRun::complexAt(deck.plots()[1], 0, "2")), 0.157177, 1e-6);
}

TEST(AcAnalysis, WithoutKeepopinfoThereIsOnlyTheAcPlot)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource", "Capacitor");
    DeckRun deck(lowPass(".ac lin 1 1k 1k", "V1 1 0 dc 2 ac 1"));
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages();
    ASSERT_EQ(deck.plots().size(), 1u);
}

struct RefusedValue {
    const char* card;
    const char* message;
};

void PrintTo(const RefusedValue& p, std::ostream* os)
{
    *os << p.card;
}

class AcRefusedValue : public ::testing::TestWithParam<RefusedValue> { };

// A frequency at or below 0 is refused when the card sets it.
TEST_P(AcRefusedValue, CardCarriesTheMessage)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource", "Capacitor");
    DeckRun deck(lowPass(GetParam().card));
    EXPECT_NE(deck.cardErrors(".ac").find(GetParam().message), std::string::npos) << deck.cardErrors(".ac");
}

INSTANTIATE_TEST_SUITE_P(Cases, AcRefusedValue,
    ::testing::Values(RefusedValue { ".ac dec 10 1 0", "Frequency of 0 is invalid for AC stop" },
        RefusedValue { ".ac dec 10 0 1k", "Frequency of 0 is invalid for AC start" }));

// The refused stop becomes 1 Hz: the code is 11 at the parameter and the
// sweep is the single point 1 Hz.
TEST(AcAnalysis, RefusedStopFrequencyBecomesOneHertz)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource", "Capacitor");
    DeckRun deck(lowPass(".ac dec 10 1 1k"));
    JobHeader* job = deck.job(ANALYSIS_AC);
    ASSERT_NE(job, nullptr);
    ParamValue value {};
    value.rValue = 0;
    EXPECT_EQ(setAnalysisParm(deck.circuit, job, 5, &value), ERR_BAD_VALUE);
    EXPECT_DOUBLE_EQ(reinterpret_cast<AcJob*>(job)->fstop, 1.0);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages();
    ASSERT_EQ(deck.plots().size(), 1u);
    EXPECT_EQ(deck.plots()[0]->references, std::vector<double> { 1.0 });
}

TEST(AcAnalysis, JobWithoutSweepKindIsRefused)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource", "Capacitor");
    DeckRun deck(lowPass(".ac dec 10 1 1k"));
    auto* job = reinterpret_cast<AcJob*>(deck.job(ANALYSIS_AC));
    ASSERT_NE(job, nullptr);
    job->stepType = STEP_NONE;
    EXPECT_EQ(deck.run(), ERR_NO_PARAM);
    EXPECT_TRUE(deck.plots().empty());
}

// The pause keeps the frequency it stopped at; the run without reset
// re-opens the plot and gives the rest of the 31 points.
TEST(AcAnalysis, PauseAndResumeCompleteTheSweepInOnePlot)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource", "Capacitor");
    DeckRun deck(lowPass(".ac dec 10 1 1k"));
    deck.recorder()->stopAnswers = { 0, 0, 0, 1 };
    ASSERT_EQ(deck.run(), ERR_PAUSE);
    ASSERT_EQ(deck.plots().size(), 1u);
    RecordedPlot* plot = deck.plots()[0];
    EXPECT_EQ(plot->points.size(), 3u);
    EXPECT_FALSE(plot->ended);
    EXPECT_NEAR(reinterpret_cast<AcJob*>(deck.job(ANALYSIS_AC))->savedFreq, std::pow(10.0, 0.3), 1e-9);

    ASSERT_EQ(deck.run(0), ERR_OK) << deck.messages();
    ASSERT_EQ(deck.plots().size(), 1u);
    EXPECT_EQ(plot->reopenCount, 1);
    EXPECT_TRUE(plot->ended);
    ASSERT_EQ(plot->references.size(), 31u);
    for (size_t i = 0; i < plot->references.size(); i++)
        EXPECT_NEAR(plot->references[i], std::pow(10.0, 0.1 * static_cast<double>(i)), 1e-9 * plot->references[i]);
    EXPECT_EQ(reinterpret_cast<AcJob*>(deck.job(ANALYSIS_AC))->savedFreq, 0.0);
}

// A fresh run after a pause starts again at the start frequency.
TEST(AcAnalysis, FreshRunAfterAPauseStartsOver)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource", "Capacitor");
    DeckRun deck(lowPass(".ac dec 10 1 1k"));
    deck.recorder()->stopAnswers = { 0, 1 };
    ASSERT_EQ(deck.run(), ERR_PAUSE);
    ASSERT_EQ(deck.run(1), ERR_OK) << deck.messages();
    ASSERT_EQ(deck.plots().size(), 2u);
    EXPECT_EQ(deck.plots()[0]->points.size(), 1u);
    EXPECT_EQ(deck.plots()[1]->points.size(), 31u);
}

} // namespace
