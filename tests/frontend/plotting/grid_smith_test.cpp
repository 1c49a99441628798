// The Smith chart: its window, its range warning and the circles and arcs
// of round values.
#include "frontend/plotting/graph.h"
#include "frontend/plotting/grid.h"
#include "frontend/plotting/plotting.h"
#include "recording_device.h"

#include "support/vector_plots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class SmithGrid : public ::testing::Test {
protected:
    VectorSession session;
    RecordingDevice device { 558, 558 };
    ~SmithGrid() override { plotting_reset(); }

    graph_record* layout(double x0, double x1, double y0, double y1)
    {
        double xl[2] = { x0, x1 };
        double yl[2] = { y0, y1 };
        EXPECT_EQ(gr_init(nullptr, xl, yl, nullptr, "t", 6, 0, nullptr, nullptr, 0, 0, "ac1", "plot", 0, 0), 1);
        return gr_current;
    }
};

TEST_F(SmithGrid, UnitChartWithRoundValues)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    graph_record* g = layout(-1, 1, -1, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_DOUBLE_EQ(g->window_xmin, -1);
    EXPECT_DOUBLE_EQ(g->window_ymax, 1);
    std::vector<std::string> texts = device.texts();
    auto drew = [&](const char* t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
    // The resistance circle of 1 and the reactance arcs of +-1 are labelled;
    // so are the ends of the real axis.
    EXPECT_TRUE(drew("1"));
    EXPECT_TRUE(drew("-1"));
    EXPECT_TRUE(drew("0"));
    EXPECT_TRUE(drew("180"));
    EXPECT_TRUE(drew("e0"));
    // Every arc drawn lies inside the grid circle of radius 223 about
    // (271, 279): its ends and middle, within a unit of rounding.
    for (const RecordedCall& c : device.of("arc")) {
        for (double f : { 0.0, 0.5, 1.0 }) {
            double angle = c.start + f * c.sweep;
            double x = c.a + c.c * std::cos(angle) - 271;
            double y = c.b + c.c * std::sin(angle) - 279;
            EXPECT_LE(std::hypot(x, y), 224.5) << c.a << " " << c.b << " " << c.c;
        }
    }
    // The resistance circle of 1: radius s / 2 = 111.5, centred at
    // 271 + 223 - 111.5 = 382.5, so that it touches the unit circle at the
    // right (both truncated).
    bool half = false;
    for (const RecordedCall& c : device.of("arc"))
        half = half || (c.c == 111 && c.a == 382 && c.b == 279);
    EXPECT_TRUE(half);
}

TEST_F(SmithGrid, DataBeyondTheUnitCircleWarn)
{
    testing::internal::CaptureStdout();
    graph_record* g = layout(0.2, 0.8, -1.5, 1.5);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nwarning: exceeding range for smith chart\nplease normalize your data to -1 < r < +1\n");
    // Made symmetric about 0 and square: -1.5 .. 1.5 both ways.
    EXPECT_DOUBLE_EQ(g->window_xmin, -1.5);
    EXPECT_DOUBLE_EQ(g->window_xmax, 1.5);
}

} // namespace
