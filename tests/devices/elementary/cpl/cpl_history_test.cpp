// The history search of the coupled lines: linear interpolation between
// the entries around a delayed time, and a delayed time beyond the newest
// entry, which gives its two texts and a failing code instead of ending
// the program; the load then fails the same way once, without repeating
// the texts.
#include "devices/elementary/cpl/cpl_defs.h"

#include "circuit/deck_run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct History {
    CplHistoryEntry entries[3] {};
    History()
    {
        // Two lines; times 0, 1000 and 3000 ps.
        const long times[3] = { 0, 1000, 3000 };
        for (int i = 0; i < 3; i++) {
            entries[i].time = times[i];
            entries[i].next = i < 2 ? &entries[i + 1] : nullptr;
            for (int k = 0; k < 2; k++) {
                entries[i].inputVoltage[k] = 1.0 * i + k;
                entries[i].outputVoltage[k] = 10.0 * i + k;
                entries[i].inputCurrent[k] = -1.0 * i;
                entries[i].outputCurrent[k] = 0.5 * i;
            }
        }
    }
};

TEST(CplHistory, InterpolatesBetweenTheEnclosingEntries)
{
    History h;
    double sample[8];
    const CplHistoryEntry* before = nullptr;
    // 2000 ps lies halfway between the entries at 1000 and 3000 ps.
    ASSERT_EQ(CPLhistorySample(h.entries, 2, 2000, sample, &before), ERR_OK);
    EXPECT_EQ(before, &h.entries[1]);
    EXPECT_DOUBLE_EQ(sample[0], 1.5);   // input voltage, line 0
    EXPECT_DOUBLE_EQ(sample[1], 2.5);   // input voltage, line 1
    EXPECT_DOUBLE_EQ(sample[2], 15.0);  // output voltage, line 0
    EXPECT_DOUBLE_EQ(sample[4], -1.5);  // input current, line 0
    EXPECT_DOUBLE_EQ(sample[7], 0.75);  // output current, line 1
    // An entry's own time gives its values.
    ASSERT_EQ(CPLhistorySample(h.entries, 2, 1000, sample, &before), ERR_OK);
    EXPECT_DOUBLE_EQ(sample[2], 10.0);
}

TEST(CplHistory, ATimeBeyondTheNewestEntryFailsWithBothTexts)
{
    History h;
    double sample[8];
    const CplHistoryEntry* before = nullptr;
    testing::internal::CaptureStderr();
    ErrorCode code = CPLhistorySample(h.entries, 2, 3001, sample, &before);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, ERR_TIMESTEP_TOO_SMALL);
    EXPECT_NE(err.find("your maximum time step\tis too large for tau.\n"), std::string::npos) << err;
    EXPECT_NE(err.find("decrease max time step\tin .tran card and try again\n"), std::string::npos) << err;
}

// Through the load: a line whose delayed time is forced past its history
// (a negative mode delay) fails the transient load with the code.
TEST(CplHistory, TheLoadFailsWhenTheSearchRunsPastTheHistory)
{
    DECK_RUN_REQUIRE("CplLines", "Resistor", "Vsource");
    DeckRun deck("past\nV1 1 0 1\nP1 1 0 2 0 cm len=1\nR2 2 0 50\n"
                 ".model cm cpl r=10 l=250n c=100p g=0\n.tran 10p 1n\n.end\n");
    ASSERT_EQ(deck.status, 0);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages() << deck.err;
    auto* here = reinterpret_cast<CplInstance*>(deck.instance("p1"));
    ASSERT_NE(here, nullptr);
    ASSERT_NE(here->historyLast, nullptr);
    here->accepted->delay[0] = here->tentative->delay[0] = -1e6;
    CircuitRecord* circuit = deck.circuit;
    circuit->mode = modeTransient | initPredictor;
    circuit->currentTime = 2e-9;
    circuit->stepSize = 1e-12;
    testing::internal::CaptureStderr();
    ErrorCode first = CPLload(here->header.model, circuit);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(first, ERR_TIMESTEP_TOO_SMALL);
    EXPECT_NE(err.find("your maximum time step\tis too large for tau."), std::string::npos) << err;
    testing::internal::CaptureStderr();
    ErrorCode again = CPLload(here->header.model, circuit);
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(again, ERR_TIMESTEP_TOO_SMALL);
    EXPECT_EQ(err.find("your maximum time step"), std::string::npos) << "printed once per run";
}

} // namespace
