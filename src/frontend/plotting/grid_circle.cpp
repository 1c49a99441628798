// What the polar and Smith grids share: the square layout around the grid
// circle, the square data window, and arcs clipped to the grid circle.
#include "frontend/plotting/grid.h"

#include "frontend/plotting/display.h"
#include "frontend/plotting/graph.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void gr_square_layout(graph_record* graph)
{
    // An odd side is rounded up so that side / 2 is exact and the circle fills the square: 301 by
    // 400 gives a side of 302 and a radius of 151. The centres include the viewport offsets, so
    // the drawing code uses them directly as device coordinates.
    int side = std::min(graph->viewport_width, graph->viewport_height);
    if (side % 2)
        side++;
    graph->viewport_width = graph->viewport_height = side;
    graph->grid.xaxis.radius = side / 2;
    graph->grid.xaxis.centre = graph->viewport_x_offset + side / 2;
    graph->grid.yaxis.centre = graph->viewport_y_offset + side / 2;
}

void gr_square_window(graph_record* graph)
{
    double width = graph->window_xmax - graph->window_xmin;
    double height = graph->window_ymax - graph->window_ymin;
    if (width > height) {
        // Half the difference goes on each side, which keeps the centre in place: 0 to 4 by 0 to 2
        // becomes 0 to 4 by -1 to 3.
        graph->window_ymin -= (width - height) / 2;
        graph->window_ymax += (width - height) / 2;
    } else if (height > width) {
        graph->window_xmin -= (height - width) / 2;
        graph->window_xmax += (height - width) / 2;
    }
}

namespace {

constexpr double turn = 2 * std::numbers::pi;

double gr_wrap(double angle)
{
    // fmod keeps the sign of its argument, so a negative remainder needs one more turn: -90
    // degrees becomes 270.
    angle = std::fmod(angle, turn);
    return angle < 0 ? angle + turn : angle;
}

} // namespace

int gr_arc_pieces(int cx, int cy, int radius, int gridCx, int gridCy, int gridRadius, double start, double sweep,
                  double pieces[2][2])
{
    if (radius == 0)
        return 0;
    if (sweep < 0) {
        start += sweep;
        sweep = -sweep;
    }
    const double r = radius;
    const double big = gridRadius;
    const double c = std::hypot(static_cast<double>(gridCx - cx), static_cast<double>(gridCy - cy));
    if (c + r < big) {
        pieces[0][0] = start;
        pieces[0][1] = sweep;
        return 1;
    }
    // Circles that lie apart, touch, or have the grid circle inside them give no piece. The strict
    // lower bound also ensures c > 0 for the division below.
    if (!(std::fabs(big - r) < c && c < big + r))
        return 0;
    // The part of the arc's circle inside the grid circle faces the grid
    // centre: phi - alpha to phi + alpha, seen from the arc's centre.
    const double phi = std::atan2(static_cast<double>(gridCy - cy), static_cast<double>(gridCx - cx));
    // The law of cosines gives half the angle that lies inside; r = c = big gives 0.5, or 60
    // degrees. Without the clamp, rounding just past 1 would make acos return NaN.
    const double cosine = std::clamp((r * r + c * c - big * big) / (2 * r * c), -1.0, 1.0);
    const double alpha = std::acos(cosine);
    const double from = gr_wrap(start);
    const double to = from + std::min(sweep, turn);
    const double inside = gr_wrap(phi - alpha);
    int count = 0;
    // The inside range repeats every turn, so it is tried one turn back, in place and one turn on.
    // A full circle from 0 with 300 to 420 degrees inside yields 0 to 60 and 300 to 360.
    for (double shift = -turn; shift <= turn && count < 2; shift += turn) {
        double lo = std::max(from, inside + shift);
        double hi = std::min(to, inside + shift + 2 * alpha);
        if (hi <= lo)
            continue;
        pieces[count][0] = lo;
        pieces[count][1] = hi - lo;
        count++;
    }
    return count;
}

double arc_clipped(int cx, int cy, int radius, int gridCx, int gridCy, int gridRadius, double start, double sweep)
{
    if (radius == 0)
        return -1;
    double pieces[2][2];
    int count = gr_arc_pieces(cx, cy, radius, gridCx, gridCy, gridRadius, start, sweep, pieces);
    for (int i = 0; i < count; i++)
        disp_draw_arc(cx, cy, radius, pieces[i][0], pieces[i][1]);
    // -1 also reports that nothing was drawn; a wrapped angle is never negative, so the two cannot
    // be confused.
    return count ? gr_wrap(pieces[0][0]) : -1;
}
