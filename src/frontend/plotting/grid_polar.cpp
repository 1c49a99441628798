// The polar grid: circles of whole multiples of a power of ten around the
// data origin and radial lines every few degrees, all clipped to the grid
// circle.
#include "frontend/plotting/grid.h"

#include "frontend/plotting/curves.h"
#include "frontend/plotting/display.h"
#include "frontend/plotting/graph.h"

#include "frontend/cmdlang/words.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

void polargrid(graph_record* graph)
{
    gr_square_layout(graph);
    const double cx = (graph->data_xmin + graph->data_xmax) / 2;
    const double cy = (graph->data_ymin + graph->data_ymax) / 2;
    // Distances are measured from the data origin to the centre of the data, then half the x range
    // is added or taken off. For x from 0 to 40 and y from -20 to 20, d and half are 20, so
    // largest is 40.
    const double d = std::hypot(cx, cy);
    const double half = (graph->data_xmax - graph->data_xmin) / 2;
    const double largest = d + half;
    if (largest == 0)
        std::fputs("Error: 0 radius in polargrid\n", cp_cur_err);
    const bool origin = graph->data_xmin <= 0 && graph->data_xmax >= 0 && graph->data_ymin <= 0 &&
                        graph->data_ymax >= 0;
    // With the origin among the data the circles start from 0.
    const double smallest = origin ? 0 : d - half;
    // With all data at the origin the circles are drawn at unit spacing.
    const double m = largest > 0 ? std::floor(std::log10(largest)) : 0;
    const double unit = std::pow(10.0, m);
    graph_axis& axis = graph->grid.xaxis;
    // Circles are stored as multiples of a power of ten: a largest radius of 40 with lowest 0
    // gives multiples 0 to 4 and exponent 1. polargrid_draw rebuilds the unit from that exponent.
    axis.circle_highest = std::ceil(largest / unit);
    axis.circle_lowest = std::floor(smallest / unit);
    axis.circle_exponent = static_cast<int>(m);
    graph->window_xmin = graph->data_xmin;
    graph->window_xmax = graph->data_xmax;
    graph->window_ymin = graph->data_ymin;
    graph->window_ymax = graph->data_ymax;
    gr_square_window(graph);
}

namespace {

// Step 1: circles every 1, 2 or 3 multiples.
int polar_circle_step(double lowest, double highest, double unit)
{
    const double count = highest - lowest;
    // Circles are thinned only when they start at 0 and span at least 6 multiples. The step
    // divides the count, so the outermost multiple is still drawn: 8 gives 2, 9 gives 3 and 7
    // stays at 1.
    if (lowest * unit != 0 || count < 6)
        return 1;
    const long n = static_cast<long>(count);
    if (n % 2 == 0)
        return 2;
    return n % 3 == 0 ? 3 : 1;
}

} // namespace

// A circle's multiple, on the side of the grid centre away from the data
// origin; the text ends 3 device units left of that point.
void polar_circle_label(const graph_record* graph, int multiple, int r, int e, double theta)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d", multiple);
    const int cx = graph->grid.xaxis.centre;
    const int cy = graph->grid.yaxis.centre;
    // theta points from the grid centre to the data origin, e units away, so the circle's opposite
    // side is r - e from the centre: r = 100 and e = 40 put the label 60 units beyond it. A
    // negative r - e moves it to the origin's side.
    int x = static_cast<int>(cx - (r - e) * std::cos(theta));
    int y = static_cast<int>(cy - (r - e) * std::sin(theta));
    x -= 3 + static_cast<int>(std::strlen(text)) * graph->font_width;
    // With the origin level with the centre on the left, or on it, the label would sit on the 0
    // degree line, so it is moved off. The exact comparison works because atan2 and the caller's
    // fallback both give this very value.
    if (theta == std::numbers::pi)
        y -= graph->font_height + 2;
    disp_current->drawText(text, x, y);
}

// A radial line's angle, beyond its drawn end, with a raised "o".
void polar_angle_label(const graph_record* graph, int degrees, int endX, int endY, double angle)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d", degrees);
    const int length = static_cast<int>(std::strlen(text));
    const int w = (length + 1) * graph->font_width;
    const int h = static_cast<int>(1.5 * graph->font_height);
    // Half the text box as seen along the line, plus 5 units of clearance. At angle 0 a box 24
    // wide gives a push of 17, so the text starts 5 units past the line's end. The width includes
    // one character for the "o".
    const int push = static_cast<int>(std::fabs(std::cos(angle)) * w / 2 + std::fabs(std::sin(angle)) * h / 2 + 5);
    const int x = endX + static_cast<int>(push * std::cos(angle)) - w / 2;
    const int y = endY + static_cast<int>(push * std::sin(angle)) - h / 2;
    disp_current->drawText(text, x, y);
    disp_current->drawText("o", x + length * graph->font_width, y + graph->font_height / 2);
}

void polargrid_draw(graph_record* graph)
{
    const graph_axis& axis = graph->grid.xaxis;
    const int R = axis.radius;
    const int cx = axis.centre;
    const int cy = graph->grid.yaxis.centre;
    const double unit = std::pow(10.0, axis.circle_exponent);
    const int step = polar_circle_step(axis.circle_lowest, axis.circle_highest, unit);
    // s is device units per data unit, and dx, dy lead from the grid centre to the data origin. A
    // window from 0 to 40 with R = 200 gives s = 10 and, with y centred on 0, dx = -200 and e =
    // 200.
    const double s = 2.0 * R / (graph->window_xmax - graph->window_xmin);
    const int dx = static_cast<int>(-s * (graph->window_xmin + graph->window_xmax) / 2);
    const int dy = static_cast<int>(-s * (graph->window_ymin + graph->window_ymax) / 2);
    const int e = static_cast<int>(std::hypot(dx, dy));
    // With the origin at the centre there is no direction to take; pi puts the circle labels on
    // the right and below the 0 degree line.
    const double theta = dx == 0 && dy == 0 ? std::numbers::pi : std::atan2(dy, dx);

    disp_current->setLinestyle(0);
    disp_draw_arc(cx, cy, R, 0, 2 * std::numbers::pi);
    disp_current->setLinestyle(1);
    for (long i = static_cast<long>(axis.circle_lowest);; i += step) {
        const int r = static_cast<int>(i * unit * s);
        // Ends once a circle passes the farthest point of the rim, e + R from the origin, and not
        // at circle_highest. The second test bounds the loop if the radius hardly grows.
        if (e + R < r || i > 100000)
            break;
        arc_clipped(cx + dx, cy + dy, r, cx, cy, R, 0, 2 * std::numbers::pi);
        // A circle with r up to e - R does not reach into the grid circle, and multiple 0 is only
        // a point, so neither gets a label.
        if (i != 0 && e - R < r)
            polar_circle_label(graph, static_cast<int>(i), r, e, theta);
    }

    const bool origin = graph->window_xmin <= 0 && graph->window_xmax >= 0 && graph->window_ymin <= 0 &&
                        graph->window_ymax >= 0;
    int every = 30;
    if (!origin && e > R) {
        // The angle the grid circle fills as seen from an origin outside it; e > R keeps asin
        // within its range. R / e = 0.5 gives 60 degrees, so 30 is too coarse (2 steps) and lines
        // come every 15 (4 steps).
        const double seen = 2 * std::asin(static_cast<double>(R) / e) * 180 / std::numbers::pi;
        every = seen / 30 > 3 ? 30 : seen / 15 > 3 ? 15 : seen / 5 > 3 ? 5 : 1;
    }
    // From an origin inside the grid circle, 2R reaches every rim point. Where 2e is used, e
    // exceeds R, so the line passes the far rim at e + R.
    const double reach = origin || e <= R ? 2.0 * R : 2.0 * e;
    for (int degrees = 0; degrees < 360; degrees += every) {
        const double angle = degrees * std::numbers::pi / 180;
        int x1 = cx + dx;
        int y1 = cy + dy;
        int x2 = static_cast<int>(x1 + reach * std::cos(angle));
        int y2 = static_cast<int>(y1 + reach * std::sin(angle));
        // The end points are passed by address, and the label below is placed from x2, y2 as they
        // stand after this call.
        if (clip_to_circle(&x1, &y1, &x2, &y2, cx, cy, R))
            continue;
        disp_current->drawLine(x1, y1, x2, y2);
        // Lines shorter than 10 units stay unlabelled.
        if (std::hypot(x2 - x1, y2 - y1) >= 10)
            polar_angle_label(graph, degrees, x2, y2, angle);
    }

    char exponent[32];
    // Circle labels show only the multiple, so the power of ten is written once at the corner: a
    // circle marked 3 beside "e1" has radius 30.
    std::snprintf(exponent, sizeof exponent, "e%d", axis.circle_exponent);
    disp_current->drawText(exponent, cx + R, cy - R);
    disp_current->update();
}
