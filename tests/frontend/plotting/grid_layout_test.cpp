// Laying out linear and logarithmic axes: round limits, digits, unit texts,
// tick spacing, decades and their subdivisions; and the labels drawn.
#include "frontend/plotting/graph.h"
#include "frontend/plotting/grid.h"
#include "frontend/plotting/plotting.h"
#include "recording_device.h"

#include "support/vector_plots.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class GridLayout : public ::testing::Test {
protected:
    VectorSession session;
    RecordingDevice device { 558, 558 };
    ~GridLayout() override { plotting_reset(); }

    // A graph as gr_init leaves it before its layout: a 6 x 14 font, the
    // offsets of 8 and 4 characters.
    graph_record* graph(int gridtype, double x0, double x1, double y0, double y1, int height = 558)
    {
        graph_record* g = graph_new();
        gr_current = g;
        g->font_width = 6;
        g->font_height = 14;
        g->absolute_width = 558;
        g->absolute_height = height;
        g->viewport_x_offset = 48;
        g->viewport_y_offset = 56;
        g->grid.gridtype = gridtype;
        g->data_xmin = x0;
        g->data_xmax = x1;
        g->data_ymin = y0;
        g->data_ymax = y1;
        return g;
    }
    std::string errors(graph_record* g)
    {
        testing::internal::CaptureStderr();
        FILE* saved = cp_cur_err;
        cp_cur_err = stderr;
        gr_layout(g);
        cp_cur_err = saved;
        return testing::internal::GetCapturedStderr();
    }
    // The y tick labels drawn, bottom to top.
    std::vector<std::string> y_labels(graph_record* g)
    {
        device.calls.clear();
        gr_draw_grid(g);
        std::vector<std::string> out;
        for (const RecordedCall& c : device.of("text")) {
            if (c.a < g->viewport_x_offset && c.b >= g->viewport_y_offset - g->font_height &&
                c.b <= g->viewport_y_offset + g->viewport_height)
                out.push_back(c.text);
        }
        return out;
    }
};

struct LinearCase {
    const char* what;
    double lo, hi;
    int type;
    double scale;
    int digits;
    const char* units;
};

class LinearAxis : public GridLayout, public ::testing::WithParamInterface<LinearCase> {};

TEST_P(LinearAxis, Table)
{
    const LinearCase& c = GetParam();
    graph_record* g = graph(1, 0, 1, c.lo, c.hi);
    g->grid.ytype = c.type;
    EXPECT_EQ(errors(g), "");
    const graph_axis& y = g->grid.yaxis;
    EXPECT_DOUBLE_EQ(y.scale, c.scale) << c.what;
    EXPECT_EQ(y.digits, c.digits) << c.what;
    EXPECT_STREQ(y.units, c.units) << c.what;
    // The window holds the limits (within rounding of the last bit).
    EXPECT_LE(g->window_ymin, c.lo + 1e-12 * std::fabs(c.lo)) << c.what;
    EXPECT_GE(g->window_ymax, c.hi - 1e-12 * std::fabs(c.hi)) << c.what;
    EXPECT_EQ(g->viewport_height, y.step_count * y.step_units) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinearAxis,
    ::testing::Values(
        // m = floor(log10 2e-3) = -3; the limits are 0 and 2 thousandths;
        // the engineering exponent of 2e-3 is -3, so the unit is mV and no
        // decimals beyond the one shown.
        LinearCase { "two millivolts", 0, 2e-3, 3, 1e-3, 0, "mV" },
        // m = 0 and e = 6: six decimals of mega, as the offset needs.
        LinearCase { "one part in a million", 1e6, 1e6 + 1, 3, 1, 6, "MV" },
        // A type without an abbreviation.
        LinearCase { "no unit", 0, 5, 0, 1, 0, "Units" },
        // e = 3 * floor(-7 / 3) = -9: nano, three more digits than m = -12.
        LinearCase { "picoamps on a nanoamp", 1e-9, 1e-9 + 5e-12, 4, 1e-12, 3, "nA" }));

TEST_F(GridLayout, GivenSpacingLabelsEveryStep)
{
    graph_record* g = graph(1, 0, 1, 0, 2e-3);
    g->grid.ydelta = 2e-4;
    g->grid.ytype = 3;
    errors(g);
    // Ticks every 0.2 of the millivolt scale: 0.0 .. 2.0, 11 labels.
    std::vector<std::string> expected { "0.0", "0.2", "0.4", "0.6", "0.8", "1.0",
                                        "1.2", "1.4", "1.6", "1.8", "2.0" };
    EXPECT_EQ(y_labels(g), expected);
}

TEST_F(GridLayout, AutomaticSpacingForAnRcStep)
{
    // 0 .. 0.99326 V: scale 0.1, limits 0 and 10 tenths; ten ticks of one
    // tenth would be 44 units apart, below the 45 that three text lines
    // need, so the ticks are two tenths apart.
    graph_record* g = graph(1, 0, 5e-3, 0, 0.99326);
    errors(g);
    EXPECT_DOUBLE_EQ(g->window_ymin, 0);
    EXPECT_DOUBLE_EQ(g->window_ymax, 1.0);
    EXPECT_EQ(g->grid.yaxis.step_count, 5);
    EXPECT_EQ(g->grid.yaxis.step_units, 89);  // 446 / 5
}

TEST_F(GridLayout, ResolutionLimitAndNegativeSpacing)
{
    graph_record* g = graph(1, 0, 1, 1e18, 1e18 + 256);
    EXPECT_EQ(errors(g), "Error: Plot resolution limit of 15 digits exceeded.\n    Consider plotting with offset.\n");
    EXPECT_EQ(g->window_ymin, 1);
    EXPECT_EQ(g->window_ymax, 1);
    graph_record* h = graph(1, 0, 1, 0, 1);
    h->grid.ydelta = -0.25;
    EXPECT_EQ(errors(h), "Warning: ydelta is negative -- reversed\n");
    EXPECT_EQ(h->grid.yaxis.step_count, 4);
}

struct LogCase {
    int height;
    int decadeUnits;
    int subdivisions;
};

class LogAxis : public GridLayout, public ::testing::WithParamInterface<LogCase> {};

// Six decades over height - 2 x 56 units: q = 600 / 6 = 100 gives 5
// subdivisions (the gap log10(10/9) x 100 = 4.6 is below 5 units,
// log10(5/4) x 100 = 9.7 is not); q = 120 gives 10.
TEST_P(LogAxis, SubdivisionsFitTheDecade)
{
    graph_record* g = graph(4, 0, 1, 1, 1e6, GetParam().height);
    errors(g);
    const graph_axis& y = g->grid.yaxis;
    EXPECT_EQ(y.decade_units, GetParam().decadeUnits);
    EXPECT_EQ(y.subdivisions, GetParam().subdivisions);
    EXPECT_EQ(y.low_decade, 0);
    EXPECT_EQ(y.high_decade, 6);
    EXPECT_DOUBLE_EQ(g->window_ymax, 1e6);
    EXPECT_EQ(g->viewport_height, 6 * y.decade_units);
}

INSTANTIATE_TEST_SUITE_P(Cases, LogAxis, ::testing::Values(LogCase { 712, 100, 5 }, LogCase { 832, 120, 10 }));

TEST_F(GridLayout, DecadeLabels)
{
    graph_record* g = graph(4, 0, 1, 1e-2, 1e3, 712);
    errors(g);
    std::vector<std::string> expected { "0.01", "0.1", "1", "10", "100", "10^3" };
    EXPECT_EQ(y_labels(g), expected);
}

} // namespace
