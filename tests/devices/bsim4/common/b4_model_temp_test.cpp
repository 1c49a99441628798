// The edges of the BSIM4 temperature pass's clamps, where a deck cannot
// reach them exactly: a junction potential of exactly 0.01 at T is
// clamped (with its text) for the side walls, kept for the bottom; a
// capacitance factor of exactly -1 gives 0 silently, below it a positive
// value clamps with its text and a zero one keeps the previous value.
#include "devices/bsim4/common/b4_model_temp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace b4_model_temp_detail;

TEST(B4ModelTemperature, PotentialAtTheFloor)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(B4potentialAt(0.01, 0.0, 0.0, false, "bottom\n"), 0.01);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    testing::internal::CaptureStderr();
    EXPECT_EQ(B4potentialAt(0.01, 0.0, 0.0, true, "side wall\n"), 0.01);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "side wall\n");
    // 1 - 0.01 x 100 = 0 is below the floor for both.
    testing::internal::CaptureStderr();
    EXPECT_EQ(B4potentialAt(1.0, 0.01, 100.0, false, "bottom\n"), 0.01);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "bottom\n");
}

TEST(B4ModelTemperature, CapacitanceFactorEdges)
{
    double c = 7.0;
    testing::internal::CaptureStderr();
    B4capacitanceAt(&c, 5e-4, -1.0, "clamped\n");
    EXPECT_EQ(c, 0.0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    c = 7.0;
    testing::internal::CaptureStderr();
    B4capacitanceAt(&c, 5e-4, -1.5, "clamped\n");
    EXPECT_EQ(c, 0.0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "clamped\n");
    c = 7.0;
    B4capacitanceAt(&c, 0.0, -1.5, "clamped\n");
    EXPECT_EQ(c, 7.0);
}

} // namespace
