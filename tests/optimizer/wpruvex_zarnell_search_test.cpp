// Whole searches with the zarnell_c of this tree on circuits whose optimum
// is known by hand.
#include "optimizer_testing.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// 1 V behind 50 ohm into RL: P = RL / (50 + RL)^2 peaks at RL = 50 ohm
// with 1 / 200 W = 5 mW; the MAX objective's cost 1 / P is then 200.
class MaximumPowerTest : public ::testing::TestWithParam<int> {};

TEST_P(MaximumPowerTest, MatchedLoad)
{
    OptimizerProgram program("examples/optimizer/maxpower");
    program.setting("maxpower.cfg", "seed", std::to_string(GetParam()));
    ProgramRun run = program.run({ "-zarnell", "maxpower" }, opt_zarnell_bin(), 900);
    ASSERT_EQ(run.status, 0) << run.out;
    std::string last = program.logLines().back();
    EXPECT_NEAR(opt_log_field(last, "cost"), 200, 0.01) << last;
    EXPECT_NEAR(opt_log_field(last, "RL"), 50, 0.5) << last;
    EXPECT_NEAR(opt_log_field(last, "pl"), 5e-3, 1e-7) << last;
}

INSTANTIATE_TEST_SUITE_P(Seeds, MaximumPowerTest, ::testing::Values(1, 2, 3, 4, 5));

// 10 V over R1, R2 and 1k to ground, the fit 1 + (v(a) - 6)^2 + (v(b) - 2)^2:
// v(b) = 2 V puts 2 mA through the 1k, so R2 = (6 - 2) V / 2 mA = 2k and
// R1 = (10 - 6) V / 2 mA = 2k, the one point of cost 1.
TEST(ResistorFit, TwoResistorsOfADivider)
{
    OptimizerProgram program("resistors");
    ProgramRun run = program.run({ "-zarnell", "resistors" }, opt_zarnell_bin(), 1800);
    ASSERT_EQ(run.status, 0) << run.out;
    std::string last = program.logLines().back();
    EXPECT_NEAR(opt_log_field(last, "cost"), 1, 1e-5) << last;
    EXPECT_NEAR(opt_log_field(last, "R1"), 2e3, 20) << last;
    EXPECT_NEAR(opt_log_field(last, "R2"), 2e3, 20) << last;
}

} // namespace
