// The polar grid: circles of whole multiples, radial lines, their labels.
#include "frontend/plotting/graph.h"
#include "frontend/plotting/grid.h"
#include "frontend/plotting/plotting.h"
#include "recording_device.h"

#include "support/vector_plots.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class PolarGrid : public ::testing::Test {
protected:
    VectorSession session;
    RecordingDevice device { 558, 558 };
    ~PolarGrid() override { plotting_reset(); }

    graph_record* layout(double x0, double x1, double y0, double y1)
    {
        double xl[2] = { x0, x1 };
        double yl[2] = { y0, y1 };
        EXPECT_EQ(gr_init(nullptr, xl, yl, nullptr, "t", 5, 0, nullptr, nullptr, 0, 0, "ac1", "plot", 0, 0), 1);
        return gr_current;
    }
    bool drew(const std::string& text) const
    {
        std::vector<std::string> texts = device.texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

TEST_F(PolarGrid, CirclesAroundTheOriginAndLinesEvery30Degrees)
{
    // Both ranges -3.2 .. 3.2: the largest radius 3.2 gives unit 1, K = 4,
    // L = 0; the circle of 4 lies outside the grid.
    graph_record* g = layout(-3.2, 3.2, -3.2, 3.2);
    EXPECT_EQ(g->grid.xaxis.circle_exponent, 0);
    EXPECT_EQ(g->grid.xaxis.circle_highest, 4);
    EXPECT_EQ(g->grid.xaxis.circle_lowest, 0);
    // The viewport is squared: 490 x 446 becomes 446 x 446, R = 223.
    EXPECT_EQ(g->viewport_width, 446);
    EXPECT_EQ(g->grid.xaxis.radius, 223);
    for (const char* label : { "1", "2", "3" })
        EXPECT_TRUE(drew(label)) << label;
    EXPECT_FALSE(drew("4"));
    for (int degrees = 0; degrees < 360; degrees += 30)
        EXPECT_TRUE(drew(std::to_string(degrees))) << degrees;
    EXPECT_FALSE(drew("15"));
    EXPECT_TRUE(drew("e0"));
    // The grid circle and the three circles, all whole: 2 pi each.
    int whole = 0;
    for (const RecordedCall& c : device.of("arc"))
        whole += c.sweep > 6.28 ? 1 : 0;
    EXPECT_EQ(whole, 4);
}

TEST_F(PolarGrid, AWindowSeenUnderFiftyDegreesGetsLinesEvery15)
{
    // Half width 1 at distance 1 / sin 25 deg = 2.366 from the origin: the
    // grid circle is seen under about 2 x 25 = 50 degrees, and 50 / 15 > 3.
    graph_record* g = layout(1.366, 3.366, -1, 1);
    (void)g;
    EXPECT_TRUE(drew("0"));
    EXPECT_TRUE(drew("15"));
    EXPECT_TRUE(drew("345"));
    EXPECT_FALSE(drew("30"));
}

} // namespace
