// Curves: clipping to the viewport and to the grid circle, character
// columns, and plotcurve's lines, polynomial pieces and even grids.
#include "frontend/plotting/curves.h"
#include "plot_fixture.h"

#include <cmath>

namespace {

struct RectCase {
    const char* what;
    int x1, y1, x2, y2;
    int result;
    int cx1, cy1, cx2, cy2;
};

class ClipRect : public ::testing::TestWithParam<RectCase> {};

// The rectangle (0, 0) .. (10, 10).
TEST_P(ClipRect, Table)
{
    const RectCase& c = GetParam();
    int x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    EXPECT_EQ(clip_to_rect(&x1, &y1, &x2, &y2, 0, 0, 10, 10), c.result) << c.what;
    if (c.result == 0) {
        EXPECT_EQ(x1, c.cx1) << c.what;
        EXPECT_EQ(y1, c.cy1) << c.what;
        EXPECT_EQ(x2, c.cx2) << c.what;
        EXPECT_EQ(y2, c.cy2) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ClipRect,
                         ::testing::Values(RectCase { "in from the left", -10, 5, 5, 5, 0, 0, 5, 5, 5 },
                                           RectCase { "wholly outside", -10, 20, -5, 30, 1, 0, 0, 0, 0 },
                                           RectCase { "inside", 2, 3, 4, 5, 0, 2, 3, 4, 5 },
                                           // y = x: cut at both corners.
                                           RectCase { "across a diagonal", -5, -5, 15, 15, 0, 0, 0, 10, 10 },
                                           // From (5, 15) to (15, 5): x + y = 20 meets the
                                           // top at x = 10 and the right at y = 10.
                                           RectCase { "past a corner", 5, 15, 15, 5, 0, 10, 10, 10, 10 }));

struct CircleCase {
    const char* what;
    int x1, y1, x2, y2;
    int result;
    double cx1, cy1, cx2, cy2;
};

class ClipCircle : public ::testing::TestWithParam<CircleCase> {};

// The circle of radius 100 about (0, 0); moved points lie on it to within
// the truncation of their coordinates.
TEST_P(ClipCircle, Table)
{
    const CircleCase& c = GetParam();
    int x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    EXPECT_EQ(clip_to_circle(&x1, &y1, &x2, &y2, 0, 0, 100), c.result) << c.what;
    if (c.result == 0) {
        EXPECT_NEAR(x1, c.cx1, 1.01) << c.what;
        EXPECT_NEAR(y1, c.cy1, 1.01) << c.what;
        EXPECT_NEAR(x2, c.cx2, 1.01) << c.what;
        EXPECT_NEAR(y2, c.cy2, 1.01) << c.what;
    }
}

// The chord y = 60 meets the circle at x = +-sqrt(100^2 - 60^2) = +-80.
INSTANTIATE_TEST_SUITE_P(Cases, ClipCircle,
                         ::testing::Values(CircleCase { "a chord", -200, 60, 200, 60, 0, -80, 60, 80, 60 },
                                           CircleCase { "the chord the other way", 200, 60, -200, 60, 0, 80, 60, -80,
                                                        60 },
                                           CircleCase { "from inside out", 0, 60, 200, 60, 0, 0, 60, 80, 60 },
                                           CircleCase { "inside", -30, 10, 40, -20, 0, -30, 10, 40, -20 },
                                           CircleCase { "passing by", -200, 120, 200, 120, 1, 0, 0, 0, 0 },
                                           CircleCase { "pointing away", 150, 0, 300, 10, 1, 0, 0, 0, 0 }));

TEST(AsciiColumn, LinearAndLogarithmic)
{
    const double unit[2] = { 0, 1 };
    EXPECT_EQ(ascii_column(unit, 50, false, 0.5), 25);
    EXPECT_EQ(ascii_column(unit, 50, false, 0.99326), 49);  // trunc(49.663)
    EXPECT_EQ(ascii_column(unit, 50, false, 2), 50);        // clamped
    EXPECT_EQ(ascii_column(unit, 50, false, -1), 0);
    const double decades[2] = { 1, 100 };
    EXPECT_EQ(ascii_column(decades, 10, true, 10), 5);  // half way in decades
}

class PlotCurve : public PlotFixture {};

// The lines a curve draws (the legend's sample line has colour 1's y).
std::vector<RecordedCall> curve_lines(const RecordingDevice& device)
{
    std::vector<RecordedCall> lines = device.of("line");
    if (!lines.empty())
        lines.erase(lines.begin());  // the legend sample comes first
    return lines;
}

TEST_F(PlotCurve, ANestedSweepStartsAgainWithoutALineBack)
{
    plot_record* plot = add_plot("dc1");
    vec_record* sweep = add_vector(plot, "v-sweep", { 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5 });
    plot->pl_scalevec = sweep;
    vec_record* out = add_vector(plot, "out", { 0, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 6, 2, 3, 4, 5, 6, 7 });
    open_graph(0, 5, 0, 7);
    plotcurve(out, sweep, false);
    std::vector<RecordedCall> lines = curve_lines(device);
    // Three pieces of five segments, each going right.
    EXPECT_EQ(lines.size(), 15u);
    for (const RecordedCall& l : lines)
        EXPECT_GT(l.c, l.a);
}

TEST_F(PlotCurve, DegreeZeroDrawsNothing)
{
    plot_record* plot = add_plot("tran1");
    vec_record* time = add_vector(plot, "time", { 0, 1, 2 }, SV_TIME);
    vec_record* v = add_vector(plot, "v", { 0, 1, 4 });
    open_graph(0, 2, 0, 4);
    set_int("polydegree", 0);
    EXPECT_EQ(errors([&] { plotcurve(v, time, false); }), "Error: polydegree is 0, can't plot...\n");
    EXPECT_TRUE(device.of("line").empty());
}

TEST_F(PlotCurve, ParabolaPiecesOfElevenSegments)
{
    plot_record* plot = add_plot("tran1");
    vec_record* time = add_vector(plot, "time", { 0, 1, 2, 3, 4 }, SV_TIME);
    vec_record* v = add_vector(plot, "v", { 0, 1, 4, 9, 16 });
    graph_record* g = open_graph(0, 4, 0, 16);
    set_int("polydegree", 2);
    set_int("polysteps", 10);
    plotcurve(v, time, false);
    std::vector<RecordedCall> lines = curve_lines(device);
    // The first fit draws its first two intervals, each later point one
    // more: four intervals of 11 segments.
    ASSERT_EQ(lines.size(), 44u);
    // The segment ends lie on y = x^2: the middle of the third interval,
    // x = 2.5 (the end of the 6th of its 11 steps is 2 + 6/11), maps back
    // onto the parabola within a device unit.
    const RecordedCall& mid = lines[22 + 5];
    double x = g->window_xmin + (mid.c - g->viewport_x_offset) * g->x_per_unit;
    double y = g->window_ymin + (mid.d - g->viewport_y_offset) * g->y_per_unit;
    EXPECT_NEAR(x, 2 + 6.0 / 11, g->x_per_unit);
    EXPECT_NEAR(y, x * x, 2 * g->y_per_unit + 2 * x * g->x_per_unit);
}

TEST_F(PlotCurve, GridSizeLimitsAndMonotonicScales)
{
    plot_record* plot = add_plot("tran1");
    vec_record* up = add_vector(plot, "time", { 0, 1, 2, 3 }, SV_TIME);
    vec_record* back = add_vector(plot, "x", { 0, 2, 1, 3 });
    vec_record* v = add_vector(plot, "v", { 0, 1, 2, 3 });
    open_graph(0, 3, 0, 3);
    set_int("gridsize", 20000);
    EXPECT_EQ(errors([&] { plotcurve(v, up, false); }), "Error: bad grid size 20000\n");
    EXPECT_TRUE(device.of("line").empty());
    set_int("gridsize", 50);
    EXPECT_EQ(errors([&] { plotcurve(v, back, false); }), "Warning: scale not monotonic, gridsize not relevant.\n");
    // Straight lines between the four points, after the legend sample.
    EXPECT_EQ(device.of("line").size(), 4u);
    device.calls.clear();
    plotcurve(v, up, true);
    // Fifty even points from 0, 3/50 apart: 49 segments.
    EXPECT_EQ(device.of("line").size(), 49u);
}

} // namespace
