// Whole searches of the fixture "quad" by the script: the bowl
// (A - 3)^2 + (N - 7)^2 + 1 has its one minimum 1 at A = 3, N = 7, which
// every seed must find with NP 20 and at most 300 generations.
#include "optimizer_testing.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

void quad_search(const OptimizerProgram& program, int seed)
{
    program.setting("quad.cfg", "number of parents NP", "20");
    program.setting("quad.cfg", "maximum of iterations", "300");
    program.setting("quad.cfg", "seed", std::to_string(seed));
}

class QuadSearchTest : public ::testing::TestWithParam<int> {};

TEST_P(QuadSearchTest, FindsTheBottomOfTheBowl)
{
    OptimizerProgram program("quad");
    quad_search(program, GetParam());
    ProgramRun run = program.run({ "-general", "quad" }, "", 600);
    ASSERT_EQ(run.status, 0) << run.out;
    std::string log = program.optimizerLog();
    EXPECT_NE(log.find("Best-so-far obj. funct. value = 1 "), std::string::npos) << log;
    EXPECT_NE(run.out.find("INFO:  de36 - Minimum cost variance reached (cvarmin=1.000000E-14)\n"), std::string::npos)
        << run.out;
    // The best again: N = 7 and A within 1e-4 of 3; "%E" keeps six
    // digits, so the cost 1 + (A - 3)^2 shows no difference below 5e-10.
    std::string last = program.logLines().back();
    EXPECT_NE(last.find("N:7.000000E+00:"), std::string::npos) << last;
    EXPECT_LE(std::fabs(opt_log_field(last, "A") - 3), 1e-4) << last;
}

INSTANTIATE_TEST_SUITE_P(Seeds, QuadSearchTest, ::testing::Values(1, 2, 3, 4, 5));

TEST(QuadSearch, ASeedRepeatsItsSearch)
{
    OptimizerProgram first("quad");
    OptimizerProgram second("quad");
    quad_search(first, 3);
    quad_search(second, 3);
    ASSERT_EQ(first.run({ "-general", "quad" }, "", 600).status, 0);
    ASSERT_EQ(second.run({ "-general", "quad" }, "", 600).status, 0);
    EXPECT_EQ(opt_without_times(first.optimizerLog()), opt_without_times(second.optimizerLog()));
    EXPECT_EQ(first.read(opt_host() + ".log"), second.read(opt_host() + ".log"));
}

} // namespace
