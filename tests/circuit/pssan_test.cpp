// The periodic steady state on small decks with the program's devices: a
// driven RC at omega RC = 1, a weak van der Pol oscillator, the aborts and
// refusals, and the harmonic transform on hand-made samples.
#include "circuit/pssan.h"

#include "circuit/analysis_jobs.h"
#include "deck_run.h"
#include "hooked_resistor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

std::string pendingText()
{
    return pendingErrorMessage ? pendingErrorMessage : "";
}

const RecordedPlot* plotNamed(const DeckRun& deck, const std::string& name)
{
    for (const RecordedPlot* plot : deck.plots()) {
        if (plot->analysisName == name)
            return plot;
    }
    return nullptr;
}

// The frequency the shooting ends with, from its closing message.
double predictedFrequency(const std::string& out)
{
    for (const std::string key : { "predicted fundamental frequency is ", "a fundamental frequency of " }) {
        size_t at = out.find(key);
        if (at != std::string::npos)
            return std::strtod(out.c_str() + at + key.size(), nullptr);
    }
    return NAN;
}

// V1 sin(0 1 1k) into R1 1k and C1 159.155n: omega RC = 1, so v(2) has
// the amplitude 1/sqrt(2) = 0.70711 and no mean.
TEST(PeriodicSteadyState, DrivenRcGivesTheFirstHarmonic)
{
    DECK_RUN_REQUIRE("Resistor", "Capacitor", "Vsource");
    DeckRun deck("rc\nV1 1 0 sin(0 1 1k)\nR1 1 2 1k\nC1 2 0 159.155n\n.pss 1k 10m 2 1024 5 50 1e-3\n.end\n");
    ASSERT_EQ(deck.status, 0);
    deck.expectCleanCards();
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages() << pendingText() << deck.out.substr(0, 3000);
    EXPECT_NE(deck.out.find("Periodic Steady State analysis started.\n"), std::string::npos);
    EXPECT_NE(deck.out.find("PSS points 1024.\n"), std::string::npos);
    const RecordedPlot* time = plotNamed(deck, "Time Domain Periodic Steady State");
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->refName, "time");
    EXPECT_TRUE(time->ended);
    const RecordedPlot* harmonics = plotNamed(deck, "Frequency Domain Periodic Steady State");
    ASSERT_NE(harmonics, nullptr);
    EXPECT_EQ(harmonics->refName, "frequency");
    EXPECT_TRUE(harmonics->ended);
    ASSERT_EQ(harmonics->points.size(), 5u);
    std::vector<double> v2 = DeckRun::column(harmonics, "2");
    EXPECT_NEAR(v2[1], 1 / std::sqrt(2.0), 0.01 / std::sqrt(2.0));
    EXPECT_NEAR(v2[0], 0.0, 1e-3);
    double f = predictedFrequency(deck.out);
    EXPECT_NEAR(f, 1000, 5) << deck.out.substr(deck.out.size() > 2000 ? deck.out.size() - 2000 : 0);
    // the message shows six digits
    EXPECT_NEAR(harmonics->references[1], f, 1e-5 * f);
}

// L1 1m, C1 1u and a negative conductance of 1m with a cubic limit: a weak
// van der Pol oscillator (epsilon = 1m * sqrt(L/C) = 0.032) running at
// 1 / (2 pi sqrt(LC)) = 5032.9 Hz.
TEST(PeriodicSteadyState, FreeRunningOscillatorFindsItsFrequency)
{
    DECK_RUN_REQUIRE("Inductor", "Capacitor", "ASRC");
    DeckRun deck("vdp\nL1 1 0 1m\nC1 1 0 1u\nB1 1 0 I=-1m*v(1)+1m*v(1)^3\n.ic v(1)=0.1\n"
                 ".pss 5k 20m 1 1024 5 50 1e-3 uic\n.end\n");
    ASSERT_EQ(deck.status, 0);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages() << pendingText();
    const double expected = 1 / (2 * 3.141592653589793 * std::sqrt(1e-3 * 1e-6));
    EXPECT_NEAR(predictedFrequency(deck.out), expected, 0.005 * expected)
        << deck.out.substr(deck.out.size() > 3000 ? deck.out.size() - 3000 : 0);
    EXPECT_NE(plotNamed(deck, "Frequency Domain Periodic Steady State"), nullptr);
}

// The stabilisation transient steps as the transient does, with the texts
// of its own: the breakpoint at 0 is reported as it is dropped, and from
// 1 ms on no solve converges, so the run retries once at delmin, says so,
// and gives up with "Timestep too small" under its own name.
TEST(PeriodicSteadyState, NonConvergenceRetriesAtDelminThenGivesUp)
{
    DECK_RUN_REQUIRE("Resistor", "Capacitor", "Vsource");
    DeckRun deck("rc\nV1 1 0 sin(0 1 1k)\nR1 1 2 1k\nC1 2 0 159.155n\n.pss 1k 10m 2 1024 5 50 1e-3\n.end\n");
    ASSERT_EQ(deck.status, 0);
    std::vector<Attempt> attempts;
    hookResistors([&](CircuitRecord* circuit, ModelHeader* head) {
        recordAttempt(attempts, circuit);
        if (circuit->currentTime >= 1e-3) {
            circuit->nonConverged = 1;
            circuit->troubleInstance = head->instances;
        }
    });
    ASSERT_EQ(deck.run(), ERR_TIMESTEP_TOO_SMALL) << deck.out.substr(0, 3000);
    resistorHook = nullptr;
    EXPECT_NE(deck.err.find("throwing out permanent breakpoint times <= current time (brk pt: 0)\n"
                            "ckt_time: 0    ckt_min_break: "),
              std::string::npos)
        << deck.err.substr(0, 3000);
    EXPECT_EQ(pendingText().rfind("PSS:  Timestep too small; time = ", 0), 0u) << pendingText();
    // delmin = 1e-9 * maxStep = 1e-9 * 0.5 / fguess = 5e-13 s. A retry at
    // delmin that still lands before 1 ms converges and the run creeps on,
    // so there may be several; each one says so.
    ASSERT_GE(attempts.size(), 2u);
    EXPECT_DOUBLE_EQ(deck.circuit->delmin, 5e-13);
    size_t retries = 0;
    for (size_t i = 1; i < attempts.size(); i++) {
        if (attempts[i].step == deck.circuit->delmin && attempts[i - 1].step > deck.circuit->delmin)
            retries++;
    }
    size_t texts = 0;
    for (size_t at = deck.out.find("delta at delmin\n"); at != std::string::npos;
         at = deck.out.find("delta at delmin\n", at + 1))
        texts++;
    EXPECT_GE(retries, 1u);
    EXPECT_EQ(texts, retries);
    EXPECT_EQ(attempts.back().step, deck.circuit->delmin);
    EXPECT_GT(attempts[attempts.size() - 2].step, deck.circuit->delmin);
    EXPECT_NEAR(deck.circuit->currentTime, 1e-3, 1e-9);
    EXPECT_EQ(deck.circuit->currentAnalysis, 8);
    EXPECT_EQ(plotNamed(deck, "Frequency Domain Periodic Steady State"), nullptr);
}

TEST(PeriodicSteadyState, StaticCircuitAborts)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource");
    DeckRun deck("static\nV1 1 0 1\nR1 1 0 1k\n.pss 1k 1m 1 64 3 10 1e-3\n.end\n");
    ASSERT_EQ(deck.status, 0);
    EXPECT_EQ(deck.run(), ERR_UNSUPPORTED);
    EXPECT_NE(
        deck.out.find("No detectable dynamic on voltages nodes or currents branches. PSS analysis aborted.\n"),
        std::string::npos);
    EXPECT_EQ(plotNamed(deck, "Frequency Domain Periodic Steady State"), nullptr);
}

TEST(PeriodicSteadyState, RefusesTooFewPointsOrNoFrequency)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource");
    for (const char* card : { ".pss 1k 1m 1 1 3 10 1e-3", ".pss 0 1m 1 64 3 10 1e-3" }) {
        DeckRun deck(std::string("static\nV1 1 0 1\nR1 1 0 1k\n") + card + "\n.end\n");
        ASSERT_EQ(deck.status, 0);
        EXPECT_EQ(deck.run(), ERR_BAD_VALUE) << card;
        EXPECT_NE(pendingText().find("PSS needs"), std::string::npos) << card;
        EXPECT_TRUE(deck.plots().empty()) << card;
    }
}

// Eight samples of one period of sin: harmonic 1 has magnitude 1 and
// phase 0 (atan2(cosine part 0, sine part 1)); nothing else, so no
// distortion. A mean of 0.5 and a second harmonic of 0.25 (25 %) show in
// their places.
TEST(HarmonicTransform, SineAndItsSecondHarmonic)
{
    const double pi = 3.141592653589793;
    double v[8];
    for (int i = 0; i < 8; i++)
        v[i] = std::sin(2 * pi * i / 8);
    double freq[4], mag[4], phase[4], nmag[4], nphase[4], thd = -1;
    ASSERT_EQ(dftHarmonics(8, 4, &thd, v, freq, mag, phase, nmag, nphase, 1.0), ERR_OK);
    EXPECT_NEAR(mag[1], 1.0, 1e-12);
    EXPECT_NEAR(phase[1], 0.0, 1e-9);
    EXPECT_EQ(freq[1], 1.0);
    EXPECT_NEAR(mag[0], 0.0, 1e-12);
    EXPECT_NEAR(thd, 0.0, 1e-9);

    for (int i = 0; i < 8; i++)
        v[i] = 0.5 + std::sin(2 * pi * i / 8) + 0.25 * std::cos(2 * pi * 2 * i / 8);
    ASSERT_EQ(dftHarmonics(8, 4, &thd, v, freq, mag, phase, nmag, nphase, 50.0), ERR_OK);
    EXPECT_NEAR(mag[0], 0.5, 1e-12);
    EXPECT_NEAR(mag[2], 0.25, 1e-12);
    EXPECT_NEAR(phase[2], 90.0, 1e-9);  // a cosine leads the sine by 90 degrees
    EXPECT_NEAR(nmag[2], 0.25, 1e-12);
    EXPECT_EQ(freq[2], 100.0);
    EXPECT_NEAR(thd, 25.0, 1e-9);
}

} // namespace
