// The distortion analysis on decks with the junction diode: the harmonics
// of a forward- and a reverse-biased diode against its power series, the
// intermodulation products, the diode's coefficients against the
// derivatives of its own current, the sweep plans, the refused sweeps and
// the missing f2 input.
#include "circuit/distortion.h"

#include "circuit/util/errors.h"
#include "circuit/util/memory.h"
#include "deck_run.h"
#include "devices/elementary/dio/dio_defs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

namespace {

const RecordedPlot* plotNamed(const DeckRun& run, const std::string& name)
{
    for (const RecordedPlot* plot : run.plots()) {
        if (plot->analysisName == name)
            return plot;
    }
    return nullptr;
}

double magnitudeAt(const RecordedPlot* plot, size_t point, const char* name)
{
    return std::abs(DeckRun::complexAt(plot, point, name));
}

DiodeInstance* diode(const DeckRun& run, const char* name)
{
    return reinterpret_cast<DiodeInstance*>(run.instance(name));
}

// A source of amplitude M at f1 across the diode: the source drives the
// circuit with M/2 and the results are doubled, so the diode's current at
// 2f is c2 M^2 / 2 and at 3f c3 M^3 / 4, with the node voltage held by
// the source (no second-order voltage feeds the third order).
std::string diodeAcross(const char* dc, const char* model, const char* card)
{
    return std::string("diode distortion\nV1 1 0 dc ") + dc + " distof1 0.01\nD1 1 0 dm\n.model dm d " + model +
           "\n" + card + "\n.end\n";
}

// vd = 0.65 V: g = is e^(vd/vte) / vte = 0.0317450 S, c2 = g / (2 vte) =
// 0.613687, c3 = c2 / (3 vte) = 7.90909 with vte = 0.0258642 V.
TEST(DistoRun, ForwardDiodeHarmonics)
{
    DECK_RUN_REQUIRE("Diode", "Vsource");
    DeckRun run(diodeAcross("0.65", "is=1e-14", ".disto dec 1 1k 1k"));
    ASSERT_EQ(run.status, 0);
    run.expectCleanCards();
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    ASSERT_EQ(run.plots().size(), 2u);
    const RecordedPlot* second = run.plots()[0];
    const RecordedPlot* third = run.plots()[1];
    EXPECT_EQ(second->analysisName, "DISTORTION - 2nd harmonic");
    EXPECT_EQ(third->analysisName, "DISTORTION - 3rd harmonic");
    EXPECT_EQ(second->refName, "frequency");
    EXPECT_EQ(second->dataType, IF_COMPLEX);
    ASSERT_EQ(second->attributes.size(), 1u);
    EXPECT_EQ(second->attributes[0].second, OUT_GRID_LOGARITHMIC);
    EXPECT_TRUE(third->attributes.empty());
    ASSERT_EQ(second->points.size(), 1u);
    EXPECT_NEAR(second->references[0], 1e3, 1e-9);

    const DiodeInstance* d1 = diode(run, "d1");
    EXPECT_NEAR(d1->currentCoeff2, 0.613687, 1e-6);
    EXPECT_NEAR(d1->currentCoeff3, 7.90909, 1e-5);
    EXPECT_NEAR(magnitudeAt(second, 0, "v1#branch"), 3.06843e-5, 1e-10);
    EXPECT_NEAR(magnitudeAt(third, 0, "v1#branch"), 1.97727e-6, 1e-11);
    // The source holds node 1: no distortion voltage there.
    EXPECT_EQ(magnitudeAt(second, 0, "1"), 0.0);
}

// vd = -0.1 V with is = 1e-9: the reverse law i = -csat (1 + a),
// a = (3 vte / (vd e))^3, has g = 3 csat a / vd, c2 = -2 g / vd and
// c3 = (10/3) g / vd^2, giving 6.97747e-13 A at 2f and 5.81456e-14 A at 3f.
TEST(DistoRun, ReverseDiodeHarmonics)
{
    DECK_RUN_REQUIRE("Diode", "Vsource");
    DeckRun run(diodeAcross("-0.1", "is=1e-9", ".disto dec 1 1k 1k"));
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    ASSERT_EQ(run.plots().size(), 2u);
    EXPECT_NEAR(magnitudeAt(run.plots()[0], 0, "v1#branch"), 6.97747e-13, 1e-18);
    EXPECT_NEAR(magnitudeAt(run.plots()[1], 0, "v1#branch"), 5.81456e-14, 1e-19);
}

// The coefficients are the Taylor coefficients of the load's own current,
// c2 = i'' / 2 and c3 = i''' / 6, in each region and for n = 2: checked
// against central differences of DIOjunctionCurrent.
struct RegionCase {
    const char* dc;
    const char* model;
};

class DistoCoefficients : public ::testing::TestWithParam<RegionCase> {};

TEST_P(DistoCoefficients, AreTheTaylorCoefficientsOfTheCurrent)
{
    DECK_RUN_REQUIRE("Diode", "Vsource");
    DeckRun run(diodeAcross(GetParam().dc, GetParam().model, ".disto dec 1 1k 1k"));
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    const DiodeInstance* d1 = diode(run, "d1");
    const auto* model = reinterpret_cast<const DiodeModel*>(d1->header.model);
    const DiodeScaled s = DIOscaled(model, d1);
    const double vd = std::atof(GetParam().dc);
    const double h = 1e-3 * std::fabs(vd) * (vd > -1.0 ? 1.0 : 0.1);
    auto current = [&](double v) {
        double id = 0, gd = 0;
        DIOjunctionCurrent(model, d1, s, v, 0.0, &id, &gd);
        return gd;  // the first derivative, exact
    };
    // From the exact first derivative g(v): i'' = g', i''' = g''.
    const double g1 = (current(vd + h) - current(vd - h)) / (2 * h);
    const double g2 = (current(vd + h) - 2 * current(vd) + current(vd - h)) / (h * h);
    EXPECT_NEAR(d1->currentCoeff2, g1 / 2, 1e-4 * std::fabs(g1 / 2)) << GetParam().dc;
    EXPECT_NEAR(d1->currentCoeff3, g2 / 6, 1e-3 * std::fabs(g2 / 6)) << GetParam().dc;
}

INSTANTIATE_TEST_SUITE_P(Regions, DistoCoefficients,
                         ::testing::Values(RegionCase { "0.6", "is=1e-14 n=2" },
                                           RegionCase { "-0.5", "is=1e-9 n=2" },
                                           // in breakdown, with n = 2 the load's vte differs from vt
                                           RegionCase { "-10.5", "is=1e-14 n=2 bv=10" }));

// Depletion and diffusion charge add j w q2 V1^2 at 2f: with a junction
// capacitance the 2f current grows with frequency.
TEST(DistoRun, ChargeCoefficientsAddAnImaginaryPart)
{
    DECK_RUN_REQUIRE("Diode", "Vsource");
    DeckRun run(diodeAcross("-1", "is=1e-14 cjo=1n vj=1 m=0.5", ".disto dec 1 1meg 1meg"));
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    const DiodeInstance* d1 = diode(run, "d1");
    // k2 = cjo m (1 - vd/vj)^(-m) / (2 vj (1 - vd/vj)) at vd = -1.
    const double a = 2.0;
    const double k2 = 1e-9 * 0.5 * std::pow(a, -0.5) / (2.0 * a);
    EXPECT_NEAR(d1->depletionChargeCoeff2, k2, 1e-9 * k2);
    EXPECT_NEAR(d1->depletionChargeCoeff3, k2 * 1.5 / (3.0 * a), 1e-9 * k2);
    // At 2f = 2 MHz the charge term dominates: |i| = |c2 + j 2 pi 2M k2| M^2 / 2.
    const std::complex<double> y(d1->currentCoeff2, 2 * M_PI * 2e6 * k2);
    EXPECT_NEAR(magnitudeAt(run.plots()[0], 0, "v1#branch"), std::abs(y) * 1e-4 / 2, 1e-6 * std::abs(y) * 1e-4);
}

// Two tones of 10 mV: f1 + f2 and f1 - f2 carry c2 M1 M2, 2f1 - f2 carries
// (3/4) c3 M1^2 M2; f2 = 0.9 fstart stays at 900 Hz.
TEST(DistoRun, IntermodulationProducts)
{
    DECK_RUN_REQUIRE("Diode", "Vsource");
    DeckRun run("im\nV1 1 0 dc 0.65 distof1 0.01 distof2 0.01\nD1 1 0 dm\n.model dm d is=1e-14\n"
                ".disto dec 1 1k 10k 0.9\n.end\n");
    ASSERT_EQ(run.status, 0);
    run.expectCleanCards();
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    ASSERT_EQ(run.plots().size(), 3u);
    EXPECT_EQ(run.plots()[0]->analysisName, "DISTORTION - IM: f1+f2");
    EXPECT_EQ(run.plots()[1]->analysisName, "DISTORTION - IM: f1-f2");
    EXPECT_EQ(run.plots()[2]->analysisName, "DISTORTION - IM: 2f1-f2");
    const double c2 = diode(run, "d1")->currentCoeff2;
    const double c3 = diode(run, "d1")->currentCoeff3;
    for (const RecordedPlot* plot : run.plots()) {
        ASSERT_EQ(plot->points.size(), 2u);
        EXPECT_TRUE(plot->attributes.empty());
        // The products are output at the scale value f1.
        EXPECT_NEAR(plot->references[0], 1e3, 1e-9);
        EXPECT_NEAR(plot->references[1], 1e4, 1e-6);
    }
    for (size_t point = 0; point < 2; point++) {
        EXPECT_NEAR(magnitudeAt(run.plots()[0], point, "v1#branch"), c2 * 1e-4, 1e-9 * c2);
        EXPECT_NEAR(magnitudeAt(run.plots()[1], point, "v1#branch"), c2 * 1e-4, 1e-9 * c2);
        EXPECT_NEAR(magnitudeAt(run.plots()[2], point, "v1#branch"), 0.75 * c3 * 1e-6, 1e-9 * c3);
    }
}

TEST(DistoRun, IntermodulationWithoutAnF2Input)
{
    DECK_RUN_REQUIRE("Diode", "Vsource");
    DeckRun run(diodeAcross("0.65", "is=1e-14", ".disto dec 1 1k 10k 0.9"));
    EXPECT_EQ(run.run(), ERR_NO_F2);
    char* text = inp_error_text(ERR_NO_F2);
    EXPECT_STREQ(text, "No source with f2 distortion input\n");
    mem_release(text);
    EXPECT_TRUE(run.plots().empty());
}

// Two current sources with f1 inputs on one node both drive it: twice the
// first-order voltage gives four times the second harmonic of one source.
TEST(DistoRun, CurrentSourcesOnACommonNodeAddUp)
{
    DECK_RUN_REQUIRE("Diode", "Isource", "Resistor");
    auto secondHarmonic = [](const char* sources) {
        DeckRun run(std::string("two sources\nI3 0 1 1m\n") + sources +
                    "R1 1 0 1k\nD1 1 0 dm\n.model dm d is=1e-14\n.disto dec 1 1k 1k\n.end\n");
        EXPECT_EQ(run.run(), ERR_OK) << run.messages();
        return run.plots().empty() ? 0.0 : magnitudeAt(run.plots()[0], 0, "1");
    };
    const double one = secondHarmonic("I1 0 1 dc 0 distof1 1u\n");
    const double two = secondHarmonic("I1 0 1 dc 0 distof1 1u\nI2 0 1 dc 0 distof1 1u\n");
    EXPECT_GT(one, 0.0);
    EXPECT_NEAR(two, 4.0 * one, 1e-6 * two);
}

// A circuit without nonlinear devices has no distortion.
TEST(DistoRun, LinearCircuitHasNoDistortion)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource");
    DeckRun run("linear\nV1 1 0 dc 1 distof1 0.1\nR1 1 2 1k\nR2 2 0 1k\n.disto dec 2 1k 10k\n.end\n");
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    ASSERT_EQ(run.plots().size(), 2u);
    for (const RecordedPlot* plot : run.plots()) {
        ASSERT_EQ(plot->points.size(), 3u);
        for (const std::vector<double>& point : plot->points) {
            for (double value : point)
                EXPECT_EQ(value, 0.0);
        }
    }
}

struct PlanCase {
    const char* card;
    std::vector<double> frequencies;  // all of them, or the first and the last
    size_t count;
};

class DistoPlan : public ::testing::TestWithParam<PlanCase> {};

TEST_P(DistoPlan, OutputsThePlannedPoints)
{
    DECK_RUN_REQUIRE("Diode", "Vsource");
    DeckRun run(diodeAcross("0.6", "is=1e-14", GetParam().card));
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    ASSERT_EQ(run.plots().size(), 2u);
    const std::vector<double>& f = run.plots()[0]->references;
    ASSERT_EQ(f.size(), GetParam().count);
    EXPECT_EQ(run.plots()[1]->references.size(), GetParam().count);
    const std::vector<double>& expected = GetParam().frequencies;
    if (expected.size() == f.size()) {
        for (size_t i = 0; i < f.size(); i++)
            EXPECT_NEAR(f[i], expected[i], 1e-9 * expected[i]) << i;
    } else {
        EXPECT_NEAR(f.front(), expected.front(), 1e-9 * expected.front());
        EXPECT_NEAR(f.back(), expected.back(), 1e-9 * expected.back());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DistoPlan,
    ::testing::Values(
        // numsteps 4 linear from 1k to 2k: step (2k - 1k) / 5 = 200 Hz, 6 points
        PlanCase { ".disto lin 4 1k 2k", { 1000, 1200, 1400, 1600, 1800, 2000 }, 6 },
        // ten per decade over two decades: 21 points, the last at 100k
        PlanCase { ".disto dec 10 1k 100k", { 1e3, 1e5 }, 21 },
        // octaves
        PlanCase { ".disto oct 1 1k 8k", { 1e3, 2e3, 4e3, 8e3 }, 4 },
        // a linear sweep whose start is its stop: the single point
        PlanCase { ".disto lin 3 1k 1k", { 1e3 }, 1 },
        // a count of 0 counts as 1 per decade
        PlanCase { ".disto dec 0 1k 100k", { 1e3, 1e4, 1e5 }, 3 }));

TEST(DistoRun, StartAboveStopIsRefused)
{
    DECK_RUN_REQUIRE("Diode", "Vsource");
    for (const char* card : { ".disto dec 10 10k 1k", ".disto lin 4 2k 1k" }) {
        DeckRun run(diodeAcross("0.6", "is=1e-14", card));
        EXPECT_EQ(run.run(), ERR_BAD_VALUE) << card;
        char* text = inp_error_text(ERR_BAD_VALUE);
        EXPECT_STREQ(text, "Distortion start frequency is above the stop frequency detected in routine \"DISTOrun\"\n");
        mem_release(text);
        EXPECT_TRUE(run.plots().empty());
    }
}

// keepopinfo adds the operating point as a plot of its own.
TEST(DistoRun, KeepOpInfoWritesTheOperatingPoint)
{
    DECK_RUN_REQUIRE("Diode", "Vsource");
    DeckRun run(diodeAcross("0.6", "is=1e-14", ".options keepopinfo\n.disto dec 1 1k 1k"));
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    const RecordedPlot* op = plotNamed(run, "Distortion Operating Point");
    ASSERT_NE(op, nullptr);
    EXPECT_NEAR(DeckRun::column(op, "1").at(0), 0.6, 1e-12);
    EXPECT_EQ(run.plots().size(), 3u);
}

TEST(DistoDispatch, UnknownModesAreRefused)
{
    DECK_RUN_REQUIRE("Diode", "Vsource");
    DeckRun run(diodeAcross("0.6", "is=1e-14", ".op"));
    ASSERT_EQ(run.run(), ERR_OK);
    EXPECT_EQ(CKTdistoDispatch(run.circuit, 2), ERR_NO_PARAM);
    EXPECT_EQ(CKTdistoDispatch(run.circuit, 3), ERR_NO_PARAM);
    EXPECT_EQ(CKTdistoDispatch(run.circuit, 11), ERR_NO_PARAM);
}

} // namespace
