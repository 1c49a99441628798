// The five voltage limiters, one row per cell of their table and at each
// boundary: the voltage to use and the flag.
#include "grelt/support/limiting.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using Limiter = double (*)(double v, double u, int* limited);

// One row of the table below. The rows are filled by position, so a field added or moved here has
// to be matched in each of them.
struct LimitCase {
    const char* what;
    Limiter limiter;
    // The proposed voltage and the one the step starts from: v = 3.0 with u = 0.2 is a rise, which
    // the two-terminal limiter cuts to 0.7.
    double v, u;
    double expected;
    // Compared separately because the voltage alone can't tell: a rise from 0.2 to exactly 0.7
    // returns 0.7 unchanged, yet is flagged.
    int limited;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LimitCase; without it a failing row would print as raw bytes.
void PrintTo(const LimitCase& c, std::ostream* out)
{
    *out << c.what << " (" << c.v << ", " << c.u << ")";
}

class LimitingTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(LimitingTest, LimitsTheStep)
{
    const LimitCase& c = GetParam();
    // Neither 0 nor 1, so a limiter that leaves the flag unwritten fails on the unlimited rows
    // too.
    int limited = 7;
    EXPECT_DOUBLE_EQ(c.limiter(c.v, c.u, &limited), c.expected);
    EXPECT_EQ(limited, c.limited);
}

const Limiter two = limitTwoTerminalVoltage;
const Limiter diode = limitDiodeVoltage;
const Limiter vbe = limitVbeVoltage;
const Limiter vce = limitVceVoltage;
const Limiter gate = limitGateBulkVoltage;

// The allowed step depends on u and on the direction. For vbe, rises shrink from 0.1 at u = 0.5 to
// 0.05 at 0.7, 0.025 at 0.88 and 0.01 at 0.95; u = 0.9 itself still takes 0.025. A diode rise from
// -1.5 moves by 1 to -0.5, but from -0.5 it stops at 0 instead of reaching 0.5.
const LimitCase limitCases[] = {
    { "two-terminal, no change", two, 0.2, 0.2, 0.2, 0 },
    { "two-terminal, rise within 0.5", two, 0.6, 0.2, 0.6, 0 },
    { "two-terminal, rise to the limit is flagged", two, 0.7, 0.2, 0.2 + 0.5, 1 },
    { "two-terminal, rise", two, 3.0, 0.2, 0.2 + 0.5, 1 },
    { "two-terminal, fall", two, -1.0, 0.2, 0.2 - 0.5, 1 },
    { "two-terminal, fall to the limit is not", two, 0.2 - 0.5, 0.2, 0.2 - 0.5, 0 },
    { "two-terminal, fall from below 0", two, -3.0, -1.0, -1.5, 1 },
    { "two-terminal, rise from below 0", two, 0.0, -1.0, -0.5, 1 },
    { "diode, rise above 0.65", diode, 2.0, 0.7, 0.75, 1 },
    { "diode, rise at 0.65", diode, 2.0, 0.65, 0.65 + 0.1, 1 },
    { "diode, rise within the step", diode, 0.3, 0.25, 0.3, 0 },
    { "diode, fall below 0 from 0.03 stops at 0", diode, -1.0, 0.03, 0.0, 1 },
    { "diode, fall below 0 from 0.05 stops at 0", diode, -1.0, 0.05, 0.0, 1 },
    { "diode, fall from 0.06", diode, -1.0, 0.06, 0.06 - 0.1, 1 },
    { "diode, fall from 0", diode, -1.0, 0.0, -0.1, 1 },
    { "diode, fall within the step", diode, 0.01, 0.03, 0.01, 0 },
    { "diode, fall from below 0", diode, -3.0, -1.0, -1.5, 1 },
    { "diode, rise from -1.5 to above 0", diode, 0.3, -1.5, -0.5, 1 },
    { "diode, rise from -0.5 to above 0 stops at 0", diode, 0.3, -0.5, 0.0, 1 },
    { "diode, rise from -1 to 0", diode, 0.0, -1.0, 0.0, 1 },
    { "diode, rise below 0, limited", diode, -0.2, -1.5, -0.5, 1 },
    { "diode, rise below 0, free", diode, -1.2, -1.5, -1.2, 0 },
    { "vbe, rise above 0.9", vbe, 1.0, 0.95, 0.96, 1 },
    { "vbe, rise at 0.9", vbe, 1.0, 0.9, 0.9 + 0.025, 1 },
    { "vbe, rise above 0.85", vbe, 1.0, 0.88, 0.88 + 0.025, 1 },
    { "vbe, rise above 0.65", vbe, 1.0, 0.7, 0.7 + 0.05, 1 },
    { "vbe, rise below 0.65", vbe, 1.0, 0.5, 0.5 + 0.1, 1 },
    { "vbe, fall below 0 from 0.04", vbe, -1.0, 0.04, 0.0, 1 },
    { "vbe, fall from 0.5", vbe, 0.0, 0.5, 0.5 - 0.1, 1 },
    { "vbe, fall from below 0", vbe, -1.0, -0.5, -0.6, 1 },
    { "vbe, rise from below 0", vbe, 0.5, -2.0, -1.0, 1 },
    { "vce, rise", vce, 5.0, 1.0, 2.0, 1 },
    { "vce, fall", vce, 0.0, 1.0, 0.5, 1 },
    { "vce, fall from below 0", vce, -5.0, -1.0, -2.0, 1 },
    { "vce, rise from below 0", vce, 1.0, -2.0, -1.0, 1 },
    { "vce, rise from below 0, free", vce, -1.5, -2.0, -1.5, 0 },
    { "gate-bulk, rise", gate, 5.0, 1.0, 2.0, 1 },
    { "gate-bulk, fall", gate, 0.5, 1.0, 0.8, 1 },
    { "gate-bulk, fall within the step", gate, 0.9, 1.0, 0.9, 0 },
    { "gate-bulk, fall from below 0", gate, -5.0, -1.0, -2.0, 1 },
    { "gate-bulk, rise from below 0 past 0", gate, 1.0, -0.5, 0.0, 1 },
};

// Each row runs as its own test, numbered by its place in the table, so inserting a row renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(Cells, LimitingTest, ::testing::ValuesIn(limitCases));

} // namespace
