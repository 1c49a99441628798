// The noise analysis on decks built with the program's device kinds: the
// thermal noise of a divider against 4kTR, the input-referred density, the
// integrals over the band, the per-device outputs of the summary points,
// the switch's noise, flicker noise integrated as a ln(f / f0), the sweep
// counts and edge cases, the refused inputs, and pause and resume.
#include "circuit/noise.h"

#include "circuit/util/memory.h"
#include "deck_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double BOLTZMANN = 1.3806226e-23;
constexpr double T27 = 300.15;

// The divider R1 = R2 = 1k seen from node 2 is 500 ohm: the output density
// is 4kT * 500 = 8.28788e-18 V^2/Hz, the gain from V1 is 0.5, so the input
// density is four times that, 3.31515e-17.
std::string divider(const std::string& noiseCard)
{
    return "divider\nV1 1 0 dc 0 ac 1\nR1 1 2 1k\nR2 2 0 1k\n" + noiseCard + "\n.end\n";
}

const RecordedPlot* plotNamed(const DeckRun& run, const std::string& name)
{
    for (const RecordedPlot* plot : run.plots()) {
        if (plot->analysisName == name)
            return plot;
    }
    return nullptr;
}

const char* const DENSITY_PLOT = "Noise Spectral Density Curves - (V^2 or A^2)/Hz";
const char* const INTEGRATED_PLOT = "Integrated Noise - V^2 or A^2";

class NoiseRun : public ::testing::Test {
protected:
    void TearDown() override { NOISEresetPausedRun(); }
};

TEST_F(NoiseRun, DividerDensitiesAndIntegrals)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource");
    DeckRun run(divider(".noise v(2) v1 dec 10 1k 100k"));
    ASSERT_EQ(run.status, 0);
    run.expectCleanCards();
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    ASSERT_EQ(run.plots().size(), 2u);

    const RecordedPlot* density = run.plots()[0];
    EXPECT_EQ(density->analysisName, DENSITY_PLOT);
    EXPECT_EQ(density->refName, "frequency");
    EXPECT_EQ(density->dataType, IF_REAL);
    EXPECT_EQ(density->names, (std::vector<std::string> { "onoise_spectrum", "inoise_spectrum" }));
    ASSERT_EQ(density->attributes.size(), 1u);
    EXPECT_EQ(density->attributes[0].second, OUT_GRID_LOGARITHMIC);
    EXPECT_TRUE(density->ended);
    ASSERT_EQ(density->points.size(), 21u);
    EXPECT_NEAR(density->references.front(), 1e3, 1e-9);
    EXPECT_NEAR(density->references.back(), 1e5, 1e-4);
    const double expected = 4.0 * BOLTZMANN * T27 * 500.0;
    EXPECT_NEAR(expected, 8.28788e-18, 1e-23);
    for (double value : DeckRun::column(density, "onoise_spectrum"))
        EXPECT_NEAR(value, expected, 1e-9 * expected);
    for (double value : DeckRun::column(density, "inoise_spectrum"))
        EXPECT_NEAR(value, 4.0 * expected, 1e-9 * expected);

    // A flat density integrates to density * (100k - 1k).
    const RecordedPlot* integrated = run.plots()[1];
    EXPECT_EQ(integrated->analysisName, INTEGRATED_PLOT);
    EXPECT_EQ(integrated->refName, "");
    EXPECT_EQ(integrated->names, (std::vector<std::string> { "onoise_total", "inoise_total" }));
    ASSERT_EQ(integrated->points.size(), 1u);
    EXPECT_NEAR(DeckRun::column(integrated, "onoise_total")[0], 8.20500e-13, 1e-17);
    EXPECT_NEAR(DeckRun::column(integrated, "inoise_total")[0], 3.28200e-12, 1e-16);
    EXPECT_EQ(activeNoiseData, nullptr);
}

// With one point per summary every source of every resistor is output:
// each resistor's transfer from its current to the output is 500 ohm, so
// each contributes 4kT (1 / 1k) 500^2 = 4.14394e-18, all thermal.
TEST_F(NoiseRun, PerDeviceOutputsWithOnePointPerSummary)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource");
    DeckRun run(divider(".noise v(2) v1 dec 10 1k 100k 1"));
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    const RecordedPlot* density = plotNamed(run, DENSITY_PLOT);
    ASSERT_NE(density, nullptr);
    ASSERT_EQ(density->points.size(), 21u);
    EXPECT_EQ(density->names.size(), 8u);
    EXPECT_EQ(density->names[6], "onoise_spectrum");
    EXPECT_EQ(density->names[7], "inoise_spectrum");
    const double each = 4.0 * BOLTZMANN * T27 * 1e-3 * 250000.0;
    EXPECT_NEAR(each, 4.14394e-18, 1e-23);
    for (const char* name : { "onoise_r1", "onoise_r2", "onoise_r1_thermal", "onoise_r2_thermal" }) {
        for (double value : DeckRun::column(density, name))
            EXPECT_NEAR(value, each, 1e-9 * each) << name;
    }
    for (double value : DeckRun::column(density, "onoise_r1_1overf"))
        EXPECT_EQ(value, 0.0);

    const RecordedPlot* integrated = plotNamed(run, INTEGRATED_PLOT);
    ASSERT_NE(integrated, nullptr);
    EXPECT_EQ(integrated->names.size(), 14u);
    EXPECT_EQ(integrated->names[0], "onoise_total_r2_thermal");
    EXPECT_EQ(integrated->names[1], "inoise_total_r2_thermal");
    EXPECT_NEAR(DeckRun::column(integrated, "onoise_total_r1")[0], each * 99e3, 1e-9 * each * 99e3);
    EXPECT_NEAR(DeckRun::column(integrated, "inoise_total_r1")[0], 4.0 * each * 99e3, 4e-9 * each * 99e3);
    EXPECT_NEAR(DeckRun::column(integrated, "onoise_total_r2_thermal")[0], each * 99e3, 1e-9 * each * 99e3);
    EXPECT_NEAR(DeckRun::column(integrated, "onoise_total")[0], 8.20500e-13, 1e-17);
}

// Every third point is output, the integrals still take every point.
TEST_F(NoiseRun, SummaryPointsEveryThird)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource");
    DeckRun run(divider(".noise v(2) v1 dec 10 1k 100k 3"));
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    const RecordedPlot* density = plotNamed(run, DENSITY_PLOT);
    ASSERT_NE(density, nullptr);
    ASSERT_EQ(density->points.size(), 7u);
    for (size_t i = 0; i < 7; i++)
        EXPECT_NEAR(density->references[i], 1e3 * std::pow(10.0, 0.3 * static_cast<double>(i)),
                    1e-6 * density->references[i]);
    EXPECT_NEAR(DeckRun::column(plotNamed(run, INTEGRATED_PLOT), "onoise_total")[0], 8.20500e-13, 1e-17);
}

// The switch is open inside its hysteresis band (control 1 V between 0.5
// and 1.5 V, not given "on"): its 1 Mohm lies across R2, and the output
// density is 4kT (1k || 1meg) = 1.65592e-17 V^2/Hz (gon would give
// 1.65592e-20).
TEST_F(NoiseRun, SwitchOpenInsideTheBandUsesRoff)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource", "Switch");
    DeckRun run("switch noise\nV1 1 0 1\nV2 3 0 dc 0 ac 1\nS1 3 2 1 0 sm\nR2 2 0 1k\n"
                ".model sm sw vt=1 vh=0.5 ron=1 roff=1meg\n.noise v(2) v2 dec 1 1k 1k\n.end\n");
    ASSERT_EQ(run.status, 0);
    run.expectCleanCards();
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    ASSERT_EQ(run.plots().size(), 1u);
    const double parallel = 1e3 * 1e6 / (1e3 + 1e6);
    const double expected = 4.0 * BOLTZMANN * T27 * parallel;
    EXPECT_NEAR(expected, 1.65592e-17, 1e-22);
    EXPECT_NEAR(DeckRun::column(run.plots()[0], "onoise_spectrum").at(0), expected, 1e-9 * expected);
}

// Per-device names of a switch have no suffix.
TEST_F(NoiseRun, SwitchSourceName)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource", "Switch");
    DeckRun run("switch noise\nV1 1 0 2\nV2 3 0 dc 0 ac 1\nS1 3 2 1 0 sm\nR2 2 0 1k\n"
                ".model sm sw vt=1 vh=0.5 ron=1 roff=1meg\n.noise v(2) v2 dec 1 1k 10k 1\n.end\n");
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    const RecordedPlot* density = plotNamed(run, DENSITY_PLOT);
    ASSERT_NE(density, nullptr);
    // Closed (2 V above 1.5 V): 1 ohm in series from the AC-grounded node 3,
    // so the switch's own transfer to node 2 is 1k || 1 = 0.999 ohm.
    const double z = 1e3 / 1001.0;
    const double expected = 4.0 * BOLTZMANN * T27 * 1.0 * z * z;
    EXPECT_NEAR(DeckRun::column(density, "onoise_s1").at(0), expected, 1e-9 * expected);
    const RecordedPlot* integrated = plotNamed(run, INTEGRATED_PLOT);
    ASSERT_NE(integrated, nullptr);
    EXPECT_NEAR(DeckRun::column(integrated, "onoise_total_s1").at(0), expected * 9e3, 1e-9 * expected * 9e3);
}

// Flicker noise of R2's current 0.5 mA with kf = 1e-12, af = 2 falls as
// 1/f: kf I^2 / f * 500^2 = 6.25e-14 / f, whose integral from 1k to 100k
// is 6.25e-14 ln(100) = 2.87823e-13.
TEST_F(NoiseRun, FlickerNoiseIntegratesAsALogarithm)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource");
    DeckRun run("flicker\nV1 1 0 dc 1 ac 1\nR1 1 2 1k\nR2 2 0 1k rm\n.model rm r kf=1e-12 af=2\n"
                ".noise v(2) v1 dec 10 1k 100k 1\n.end\n");
    ASSERT_EQ(run.status, 0);
    run.expectCleanCards();
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    const RecordedPlot* density = plotNamed(run, DENSITY_PLOT);
    ASSERT_NE(density, nullptr);
    const std::vector<double> flicker = DeckRun::column(density, "onoise_r2_1overf");
    for (size_t i = 0; i < flicker.size(); i++)
        EXPECT_NEAR(flicker[i], 6.25e-14 / density->references[i], 1e-9 * flicker[i]);
    const RecordedPlot* integrated = plotNamed(run, INTEGRATED_PLOT);
    ASSERT_NE(integrated, nullptr);
    EXPECT_NEAR(DeckRun::column(integrated, "onoise_total_r2_1overf")[0], 6.25e-14 * std::log(100.0), 1e-22);
    // The total adds the thermal parts of both resistors.
    const double thermal = 2.0 * 4.0 * BOLTZMANN * T27 * 1e-3 * 250000.0 * 99e3;
    EXPECT_NEAR(DeckRun::column(integrated, "onoise_total")[0], thermal + 6.25e-14 * std::log(100.0), 1e-20);
}

// noisy = 0 removes a resistor from every output.
TEST_F(NoiseRun, ANoiselessResistorTakesNoPart)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource");
    DeckRun run("quiet\nV1 1 0 dc 0 ac 1\nR1 1 2 1k noisy=0\nR2 2 0 1k\n.noise v(2) v1 dec 1 1k 10k 1\n.end\n");
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    const RecordedPlot* density = plotNamed(run, DENSITY_PLOT);
    ASSERT_NE(density, nullptr);
    for (const std::string& name : density->names)
        EXPECT_EQ(name.find("r1"), std::string::npos) << name;
    const double each = 4.0 * BOLTZMANN * T27 * 1e-3 * 250000.0;
    EXPECT_NEAR(DeckRun::column(density, "onoise_spectrum").at(0), each, 1e-9 * each);
}

struct SweepCase {
    const char* card;
    size_t densityPoints;
    bool integrated;
};

class NoiseSweep : public ::testing::TestWithParam<SweepCase> {
protected:
    void TearDown() override { NOISEresetPausedRun(); }
};

TEST_P(NoiseSweep, PointCounts)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource");
    DeckRun run(divider(GetParam().card));
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    const RecordedPlot* density = plotNamed(run, DENSITY_PLOT);
    ASSERT_NE(density, nullptr);
    EXPECT_EQ(density->points.size(), GetParam().densityPoints);
    const RecordedPlot* integrated = plotNamed(run, INTEGRATED_PLOT);
    EXPECT_EQ(integrated != nullptr, GetParam().integrated);
    if (integrated && density->points.empty()) {
        EXPECT_EQ(DeckRun::column(integrated, "onoise_total")[0], 0.0);
        EXPECT_EQ(DeckRun::column(integrated, "inoise_total")[0], 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoiseSweep,
    ::testing::Values(
        // 10 per decade over three decades: 31 points, the last admitted by the tolerance
        SweepCase { ".noise v(2) v1 dec 10 10 10k", 31, true },
        // start = stop: one point, no integrated plot
        SweepCase { ".noise v(2) v1 dec 10 1k 1k", 1, false },
        // stop below start: no point, totals of 0
        SweepCase { ".noise v(2) v1 dec 10 10k 1k", 0, true },
        // 2 per octave over two octaves
        SweepCase { ".noise v(2) v1 oct 2 1k 4k", 5, true },
        // 5 linear points from 1k to 5k
        SweepCase { ".noise v(2) v1 lin 5 1k 5k", 5, true },
        // a linear count of 1 has the increment 0: one point
        SweepCase { ".noise v(2) v1 lin 1 1k 5k", 1, true },
        // a count of 0 is raised to 1 per decade
        SweepCase { ".noise v(2) v1 dec 0 1k 100k", 3, true }));

// A linear sweep has no logarithmic scale.
TEST_F(NoiseRun, LinearSweepHasNoLogScale)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource");
    DeckRun run(divider(".noise v(2) v1 lin 3 1k 3k"));
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    const RecordedPlot* density = plotNamed(run, DENSITY_PLOT);
    ASSERT_NE(density, nullptr);
    EXPECT_TRUE(density->attributes.empty());
    EXPECT_EQ(density->references, (std::vector<double> { 1e3, 2e3, 3e3 }));
}

// An output that the input cannot reach has its gain taken as 1e-10: the
// input density is the output density times 1e20.
TEST_F(NoiseRun, UnreachableOutputUsesTheGainFloor)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource");
    DeckRun run("floor\nV1 1 0 dc 0 ac 1\nR1 1 0 1k\nR3 3 0 1k\n.noise v(3) v1 dec 1 1k 1k\n.end\n");
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    const RecordedPlot* density = plotNamed(run, DENSITY_PLOT);
    ASSERT_NE(density, nullptr);
    const double out = DeckRun::column(density, "onoise_spectrum").at(0);
    EXPECT_NEAR(out, 4.0 * BOLTZMANN * T27 * 1e3, 1e-26);
    EXPECT_NEAR(DeckRun::column(density, "inoise_spectrum").at(0), out * 1e20, 1e-6 * out * 1e20);
}

TEST_F(NoiseRun, InputSourceNotInCircuit)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource");
    DeckRun run(divider(".noise v(2) vx dec 10 1k 100k"));
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.run(), ERR_NOT_FOUND);
    EXPECT_NE(run.messages().find("Warning: Noise input source vx not in circuit"), std::string::npos);
    EXPECT_TRUE(run.plots().empty());
}

TEST_F(NoiseRun, InputSourceWithoutAcValue)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource", "Isource");
    for (const char* deck : { "no ac\nV1 1 0 1\nR1 1 0 1k\n.noise v(1) v1 dec 1 1k 1k\n.end\n",
                              "no ac\nI1 1 0 1m\nR1 1 0 1k\n.noise v(1) i1 dec 1 1k 1k\n.end\n" }) {
        DeckRun run(deck);
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(run.run(), ERR_NO_AC_INPUT) << deck;
        char* text = inp_error_text(ERR_NO_AC_INPUT);
        EXPECT_STREQ(text, "noise input source has no AC value\n");
        mem_release(text);
    }
}

// A current source as the input: the gain is the transimpedance.
TEST_F(NoiseRun, CurrentSourceInput)
{
    DECK_RUN_REQUIRE("Resistor", "Isource");
    DeckRun run("current input\nI1 1 0 dc 0 ac 1\nR1 1 0 1k\n.noise v(1) i1 dec 1 1k 1k\n.end\n");
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    const RecordedPlot* density = plotNamed(run, DENSITY_PLOT);
    ASSERT_NE(density, nullptr);
    const double out = 4.0 * BOLTZMANN * T27 * 1e3;
    EXPECT_NEAR(DeckRun::column(density, "onoise_spectrum").at(0), out, 1e-9 * out);
    // |H| = 1k: the input-referred density is the resistor's current noise 4kT / R.
    EXPECT_NEAR(DeckRun::column(density, "inoise_spectrum").at(0), out / 1e6, 1e-9 * out / 1e6);
}

// A pause keeps the run; the resumed point starts its step afresh, so the
// interval before it adds nothing to the integrals.
TEST_F(NoiseRun, PauseAndResume)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource");
    DeckRun run(divider(".noise v(2) v1 dec 10 1k 100k"));
    run.recorder()->stopAnswers = { 0, 0, 1 };
    ASSERT_EQ(run.run(), ERR_PAUSE);
    ASSERT_EQ(run.plots().size(), 1u);
    EXPECT_EQ(run.plots()[0]->points.size(), 2u);
    EXPECT_FALSE(run.plots()[0]->ended);
    EXPECT_NE(activeNoiseData, nullptr);
    ASSERT_EQ(run.run(0), ERR_OK) << run.messages();
    const RecordedPlot* density = run.plots()[0];
    EXPECT_EQ(density->reopenCount, 1);
    EXPECT_EQ(density->points.size(), 21u);
    EXPECT_TRUE(density->ended);
    const RecordedPlot* integrated = plotNamed(run, INTEGRATED_PLOT);
    ASSERT_NE(integrated, nullptr);
    const double d = 4.0 * BOLTZMANN * T27 * 500.0;
    const double skipped = 1e3 * (std::pow(10.0, 0.2) - std::pow(10.0, 0.1));
    EXPECT_NEAR(DeckRun::column(integrated, "onoise_total")[0], d * (99e3 - skipped), 1e-9 * d * 99e3);
}

// A pause before the first point starts afresh on the next call.
TEST_F(NoiseRun, PauseBeforeTheFirstPointStartsAfresh)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource");
    DeckRun run(divider(".noise v(2) v1 dec 10 1k 100k"));
    run.recorder()->stopAnswers = { 1 };
    ASSERT_EQ(run.run(), ERR_PAUSE);
    ASSERT_EQ(run.run(0), ERR_OK);
    ASSERT_EQ(run.plots().size(), 3u);
    EXPECT_TRUE(run.plots()[0]->points.empty());
    EXPECT_EQ(run.plots()[1]->points.size(), 21u);
    EXPECT_NEAR(DeckRun::column(run.plots()[2], "onoise_total")[0], 8.20500e-13, 1e-17);
}

// The diode's sources: shot noise 2 q I of its current and the thermal
// noise of rs, at the output across the diode (1k || rd, with rd = vt / I).
TEST_F(NoiseRun, DiodeShotNoise)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource", "Diode");
    DeckRun run("diode noise\nV1 1 0 dc 5 ac 1\nR1 1 2 1k noisy=0\nD1 2 0 dm\n.model dm d is=1e-14\n"
                ".noise v(2) v1 dec 1 1k 1k 1\n.end\n");
    ASSERT_EQ(run.status, 0);
    run.expectCleanCards();
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    const RecordedPlot* density = plotNamed(run, DENSITY_PLOT);
    ASSERT_NE(density, nullptr);
    const double id = run.ask("d1", "id");
    const double gd = run.ask("d1", "gd");
    const double z = 1.0 / (1e-3 + gd);
    const double shot = 2.0 * 1.6021918e-19 * id * z * z;
    EXPECT_NEAR(DeckRun::column(density, "onoise_d1_id").at(0), shot, 1e-9 * shot);
    EXPECT_EQ(DeckRun::column(density, "onoise_d1_rs").at(0), 0.0);
    EXPECT_EQ(DeckRun::column(density, "onoise_d1_1overf").at(0), 0.0);
    EXPECT_NEAR(DeckRun::column(density, "onoise_d1").at(0), shot, 1e-9 * shot);
    EXPECT_NEAR(DeckRun::column(density, "onoise_spectrum").at(0), shot, 1e-9 * shot);
}

} // namespace
