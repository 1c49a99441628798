// The breakpoint table: insertion, merging closer than minbreak, refusal
// of a past time, and removal of the breakpoint just reached.
#include "circuit/breakpoints.h"

#include "circuit/util/memory.h"
#include "support/recording_frontend.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Fixture for a bare circuit with minbreak at 1 ps and finalTime at 1 us. The tables below are
// written for these two values, so changing either one changes which cases merge and what a drop
// appends.
class BreakpointTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        recording_frontend_install();
        ASSERT_EQ(CKTinit(&circuit), ERR_OK);
        circuit->minbreak = 1e-12;
        circuit->finalTime = 1e-6;
    }
    void TearDown() override
    {
        // The circuit owns the array that table() put in, so it goes with the circuit, and the
        // recording front end is taken away only afterwards.
        CKTfree(circuit);
        recording_frontend_remove();
    }
    void table(std::vector<double> times)
    {
        // Swaps in a whole new table: the old array is released first, and the new one comes from
        // the program's own allocator because the code under test manages the same pointer. The
        // count has to be set along with it, as the array carries no length.
        mem_release(circuit->breakpoints);
        circuit->breakpoints = mem_alloc_array<double>(times.size());
        for (size_t i = 0; i < times.size(); i++)
            circuit->breakpoints[i] = times[i];
        circuit->breakpointCount = static_cast<int>(times.size());
    }
    std::vector<double> table() const
    {
        // Copies the first breakpointCount entries, so a wrong count shows up as a wrong length as
        // well as wrong values.
        return std::vector<double>(circuit->breakpoints, circuit->breakpoints + circuit->breakpointCount);
    }
    CircuitRecord* circuit = nullptr;
};

// One insertion. The text in what becomes part of the test's name, so it must be unique and use
// only letters, digits and underscores.
struct AddCase {
    const char* what;
    std::vector<double> before;
    double time;
    std::vector<double> after;
};

class BreakpointAddTest : public BreakpointTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(BreakpointAddTest, AddsOrMerges)
{
    table(GetParam().before);
    EXPECT_EQ(CKTaddBreakpoint(circuit, GetParam().time), ERR_OK);
    // The comparison is exact, with no tolerance. That is why just_before repeats the expression
    // 1e-9 - 5e-13 in its expected table instead of a rounded literal.
    EXPECT_EQ(table(), GetParam().after);
    EXPECT_EQ(recording_frontend()->errors, "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, BreakpointAddTest,
    ::testing::Values(
        AddCase { "between", { 0, 1e-6 }, 1e-9, { 0, 1e-9, 1e-6 } },
        // 0.5 ps after 1 ns is within minbreak of it: nothing changes.
        AddCase { "just_after", { 0, 1e-9, 1e-6 }, 1e-9 + 5e-13, { 0, 1e-9, 1e-6 } },
        AddCase { "equal", { 0, 1e-9, 1e-6 }, 1e-9, { 0, 1e-9, 1e-6 } },
        // 0.5 ps before 1 ns: the later breakpoint moves down to the time.
        AddCase { "just_before", { 0, 1e-9, 1e-6 }, 1e-9 - 5e-13, { 0, 1e-9 - 5e-13, 1e-6 } },
        AddCase { "first", { 1e-9, 1e-6 }, 0.5e-9, { 0.5e-9, 1e-9, 1e-6 } },
        AddCase { "after_last", { 0, 1e-6 }, 2e-6, { 0, 1e-6, 2e-6 } },
        AddCase { "close_after_last", { 0, 1e-6 }, 1e-6 + 5e-13, { 0, 1e-6 } },
        AddCase { "empty", {}, 1e-9, { 1e-9 } }),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(BreakpointTest, InsertionsKeepTheTableSorted)
{
    // The times are at least 1e-7 apart, far more than minbreak, so nothing merges. 5e-7 goes
    // between the ends, 2e-7 before it, 8e-7 after it and 3e-7 between 2e-7 and 5e-7.
    table({ 0, 1e-6 });
    for (double t : { 5e-7, 2e-7, 8e-7, 3e-7 })
        ASSERT_EQ(CKTaddBreakpoint(circuit, t), ERR_OK);
    EXPECT_EQ(table(), (std::vector<double> { 0, 2e-7, 3e-7, 5e-7, 8e-7, 1e-6 }));
}

TEST_F(BreakpointTest, APastTimeIsRefusedWithThePanicReport)
{
    table({ 2e-7, 1e-6 });
    // The refused 1e-7 lies 1e-7 before the current time, well beyond minbreak, so closeness
    // cannot excuse it. The call returns 1 and leaves the table as it was.
    circuit->currentTime = 2e-7;
    EXPECT_EQ(CKTaddBreakpoint(circuit, 1e-7), 1);
    EXPECT_EQ(table(), (std::vector<double> { 2e-7, 1e-6 }));
    EXPECT_EQ(recording_frontend()->errors, "Panic: breakpoint in the past - HELP!\n");
}

struct DropCase {
    const char* what;
    std::vector<double> before;
    std::vector<double> after;
};

class BreakpointDropTest : public BreakpointTest, public ::testing::WithParamInterface<DropCase> {};

// The case named one grows the table: dropping 5e-7 from a single entry leaves two entries, both
// at finalTime. Space for the result therefore cannot be taken from the old length.
TEST_P(BreakpointDropTest, RemovesTheFirst)
{
    table(GetParam().before);
    EXPECT_EQ(CKTdropBreakpoint(circuit), ERR_OK);
    EXPECT_EQ(table(), GetParam().after);
}

// finalTime is 1 us in every case.
INSTANTIATE_TEST_SUITE_P(
    Table, BreakpointDropTest,
    ::testing::Values(
        DropCase { "three", { 0, 5e-7, 1e-6 }, { 5e-7, 1e-6 } },
        // Two entries stay two: the final time moves up and is repeated.
        DropCase { "two", { 5e-7, 1e-6 }, { 1e-6, 1e-6 } },
        DropCase { "final_twice", { 1e-6, 1e-6 }, { 1e-6, 1e-6 } },
        DropCase { "one", { 5e-7 }, { 1e-6, 1e-6 } }),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
