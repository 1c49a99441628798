// The SOI step limiter: a change beyond the step is clamped to it and sets
// the flag, one within it (or equal to it) passes; a NaN is reported on
// standard error and taken as 0; the flag is only ever set; and lines
// written from several threads at once stay whole.
#include "devices/soi/common/soi_limit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Columns: vnew, vold, step, the flag before, the result, the flag after,
// whether the NaN lines are written.
struct LimitCase {
    double vnew;
    double vold;
    double step;
    int flagBefore;
    double result;
    int flagAfter;
    bool reportsNaN;
};

class SoiStepLimit : public ::testing::TestWithParam<LimitCase> { };

TEST_P(SoiStepLimit, ClampsAndFlags)
{
    const LimitCase& c = GetParam();
    int flag = c.flagBefore;
    testing::internal::CaptureStderr();
    const double result = SOIstepLimit(c.vnew, c.vold, c.step, &flag);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(flag, c.flagAfter);
    EXPECT_EQ(err, c.reportsNaN ? SOI_LIMIT_NAN_TEXT : "");
}

INSTANTIATE_TEST_SUITE_P(Soi, SoiStepLimit,
    ::testing::Values(
        // 10 above the old value with step 3: old + 3.
        LimitCase { 13.0, 3.0, 3.0, 0, 6.0, 1, false },
        // 10 below: old - 3.
        LimitCase { -7.0, 3.0, 3.0, 0, 0.0, 1, false },
        // A change of exactly the step passes, the flag untouched.
        LimitCase { 6.0, 3.0, 3.0, 0, 6.0, 0, false },
        LimitCase { 0.5, 0.3, 0.2, 0, 0.5, 0, false },
        // NaN proposed: 0 is 5 below the old value, clamped to 5 - 3.
        LimitCase { NAN, 5.0, 3.0, 0, 2.0, 1, true },
        // NaN old value: the difference is NaN, the result 0.
        LimitCase { 1.0, NAN, 3.0, 0, 0.0, 1, true },
        // A flag already set stays set through a call that does not limit.
        LimitCase { 4.0, 3.0, 3.0, 1, 4.0, 1, false }));

// Eight threads, each limiting NaN 50 times: every line written is one of
// the two, whole, and they come in their pairs.
TEST(SoiStepLimitThreads, NaNLinesStayWhole)
{
    testing::internal::CaptureStderr();
    std::vector<std::thread> threads;
    for (int k = 0; k < 8; k++) {
        threads.emplace_back([] {
            for (int i = 0; i < 50; i++) {
                int flag = 0;
                SOIstepLimit(NAN, 1.0, 3.0, &flag);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    const std::string err = testing::internal::GetCapturedStderr();
    std::istringstream lines(err);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        const char* expected = count % 2 == 0 ? "Quimsel says:  YOU TURKEY!  The limiting function received NaN."
                                              : "New prediction returns to 0.0!";
        ASSERT_EQ(line, expected) << "line " << count;
        count++;
    }
    EXPECT_EQ(count, 8 * 50 * 2);
}

} // namespace
