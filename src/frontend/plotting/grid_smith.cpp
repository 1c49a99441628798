// The Smith chart: circles of constant resistance and arcs of constant
// reactance for a row of round values, as many as fit with room for their
// labels, clipped to the grid circle; then the grid circle and the real
// axis.
//
// In device units, with s the radius of the unit circle and (ox, oy) the
// chart centre (the data origin): the circle of normalised resistance v
// has radius s / (1 + v) and touches the unit circle at (ox + s, oy); the
// arcs of reactance +v and -v have radius s / v, centres (ox + s, oy +- s/v),
// and run from (ox + s, oy) over the angle 2 atan v to the unit circle.
#include "frontend/plotting/grid.h"

#include "frontend/plotting/display.h"
#include "frontend/plotting/graph.h"

#include "frontend/cmdlang/words.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

constexpr double pi = std::numbers::pi;

// A window limit pair made symmetric about 0, the larger magnitude kept.
void smith_symmetric(double* lo, double* hi)
{
    if (*lo > 0)
        *lo = -*lo;
    if (*hi < 0)
        *hi = -*hi;
    if (std::fabs(*lo) < std::fabs(*hi))
        *lo = -*hi;
    else
        *hi = -*lo;
}

struct SmithValue {
    double v;
    double r;  // device radius of the resistance circle
};

struct SmithChart {
    int R;
    int gcx;
    int gcy;
    int dx;
    int dy;
    double s;
};

// Step 2: the exponent and the base of the value row.
void smith_base(const SmithChart& chart, double M, int* k, int* base, double* f)
{
    for (*k = -20; *k < 20; (*k)++) {
        *f = std::trunc(std::pow(10.0, *k) * chart.R / M);
        if (*f > 2) {
            *base = *f > 10 ? 1 : *f > 5 ? 2 : 5;
            return;
        }
    }
    *base = 0;
}

// Steps 3 and 4: the values that get a circle and two arcs; false when the
// search ran out of exponents.
bool smith_values(const graph_record* graph, const SmithChart& chart, double M, std::vector<SmithValue>* kept)
{
    int k = 0;
    int base = 0;
    double f = 0;
    smith_base(chart, M, &k, &base, &f);
    const int a = f > 20 ? k : k + 1;
    double h = 10.0 * base;
    int e = k - 2;
    for (;;) {
        if (e >= 20)
            return false;
        if (std::floor(std::trunc(std::pow(10.0, e) * h * chart.s / 2) / 5) > chart.R + std::abs(chart.dx))
            return true;
        const double v = h * std::pow(10.0, e - a);
        h += h < 20 ? 1 : 5;
        if (h > 95) {
            h = 10;
            e++;
        }
        if (v <= 0)
            continue;
        const double r = ((1 - v) / (1 + v) + 1) * chart.s / 2;
        const double xl = chart.s - 2 * r;
        char label[32];
        std::snprintf(label, sizeof label, "%g", v);
        const int w = static_cast<int>(std::strlen(label)) * graph->font_width;
        if (kept->size() >= 6 && chart.R - chart.dx - xl < w + 2)
            return true;
        if (std::abs(chart.dy) + chart.R + chart.dx + xl < w + 4)
            continue;
        if (!kept->empty() && 2 * (kept->back().r - r) < w + 4)
            continue;
        kept->push_back({ v, r });
        if (kept->size() == 49) {
            std::fputs("drawsmithgrid: grid too complex\n", stdout);
            return true;
        }
    }
}

// A label near a point, moved towards the grid centre; drawn only when its
// whole box lies inside the grid.
void smith_label(const graph_record* graph, const SmithChart& chart, const char* text, double px, double py)
{
    const int w = static_cast<int>(std::strlen(text)) * graph->font_width;
    const int h = graph->font_height;
    double ux = chart.gcx - px;
    double uy = chart.gcy - py;
    double length = std::hypot(ux, uy);
    if (length > 0) {
        ux /= length;
        uy /= length;
    }
    const double reach = w / 2.0 + h / 2.0;
    const int x = static_cast<int>(px + ux * reach - w / 2.0);
    const int y = static_cast<int>(py + uy * reach - h / 2.0);
    const int corners[4][2] = { { x, y }, { x + w, y }, { x, y + h }, { x + w, y + h } };
    for (const auto& c : corners) {
        if (std::hypot(c[0] - chart.gcx, c[1] - chart.gcy) >= chart.R)
            return;
    }
    disp_current->drawText(text, x, y);
}

// One reactance arc, labelled at its end on the unit circle: where the
// drawn part begins (upper arcs, drawn towards (ox + s, oy)) or ends
// (lower arcs, drawn away from it).
void smith_arc(const graph_record* graph, const SmithChart& chart, double radius, double centreY, double start,
               double sweep, bool labelAtEnd, const char* text)
{
    if (radius > 1e7)
        return;
    const int cx = static_cast<int>(chart.gcx + chart.dx + chart.s);
    const int cy = static_cast<int>(centreY);
    const int ir = static_cast<int>(radius);
    double pieces[2][2];
    const int count = gr_arc_pieces(cx, cy, ir, chart.gcx, chart.gcy, chart.R, start, sweep, pieces);
    disp_current->setColor(19);
    arc_clipped(cx, cy, ir, chart.gcx, chart.gcy, chart.R, start, sweep);
    disp_current->setColor(1);
    double drawn = 0;
    for (int i = 0; i < count; i++)
        drawn += pieces[i][1];
    if (count == 0 || drawn <= pi / 180)
        return;
    const double at = labelAtEnd ? pieces[count - 1][0] + pieces[count - 1][1] : pieces[0][0];
    smith_label(graph, chart, text, cx + ir * std::cos(at), cy + ir * std::sin(at));
}

// Step 5: a resistance circle and its two reactance arcs.
void smith_draw_value(const graph_record* graph, const SmithChart& chart, const SmithValue& value)
{
    const int ox = chart.gcx + chart.dx;
    const int oy = chart.gcy + chart.dy;
    const double s = chart.s;
    char text[32];
    std::snprintf(text, sizeof text, "%g", value.v);
    disp_current->setColor(18);
    const int r = static_cast<int>(value.r);
    if (arc_clipped(static_cast<int>(ox + s - value.r), oy, r, chart.gcx, chart.gcy, chart.R, 0, 2 * pi) >= 0) {
        disp_current->setColor(1);
        smith_label(graph, chart, text, ox + s - 2 * value.r + graph->font_width, oy + graph->font_height);
    }
    const double theta = std::atan(value.v);
    const double radius = (1 + std::cos(2 * theta)) * s / std::sin(2 * theta);
    smith_arc(graph, chart, radius, oy + radius, 1.5 * pi - 2 * theta, 2 * theta, false, text);
    char negative[40];
    std::snprintf(negative, sizeof negative, "-%g", value.v);
    smith_arc(graph, chart, radius, oy - radius, 0.5 * pi, 2 * theta, true, negative);
}

// Step 6: the real axis as a chord with its angle labels.
void smith_real_axis(const graph_record* graph, const SmithChart& chart)
{
    if (std::abs(chart.dy) >= chart.R)
        return;
    const int q = static_cast<int>(std::fabs(chart.R * std::cos(std::asin(static_cast<double>(chart.dy) / chart.R))));
    const int y = chart.gcy + chart.dy;
    const int fw = graph->font_width;
    const int fh = graph->font_height;
    disp_current->drawLine(chart.gcx - q, y, chart.gcx + q, y);
    disp_current->drawText("0", chart.gcx + q + fw, y - fh / 2);
    disp_current->drawText("o", chart.gcx + q + 3 * fw, y);
    disp_current->drawText("180", chart.gcx - q - 5 * fw, y - fh / 2);
    disp_current->drawText("o", chart.gcx - q - 2 * fw, y);
}

} // namespace

void smithgrid_setup(graph_record* graph)
{
    gr_square_layout(graph);
    graph->window_xmin = graph->data_xmin;
    graph->window_xmax = graph->data_xmax;
    graph->window_ymin = graph->data_ymin;
    graph->window_ymax = graph->data_ymax;
    smith_symmetric(&graph->window_xmin, &graph->window_xmax);
    smith_symmetric(&graph->window_ymin, &graph->window_ymax);
    gr_square_window(graph);
    if (graph->window_ymax > 1.1) {
        std::fputs("\nwarning: exceeding range for smith chart", stdout);
        std::fputs("\nplease normalize your data to -1 < r < +1\n", stdout);
    }
}

void drawsmithgrid(graph_record* graph)
{
    SmithChart chart {};
    chart.R = graph->grid.xaxis.radius;
    chart.gcx = graph->grid.xaxis.centre;
    chart.gcy = graph->grid.yaxis.centre;
    chart.s = graph->viewport_width / (graph->window_xmax - graph->window_xmin);
    chart.dx = static_cast<int>(-chart.s * (graph->window_xmin + graph->window_xmax) / 2);
    chart.dy = static_cast<int>(-chart.s * (graph->window_ymin + graph->window_ymax) / 2);
    const double mx = (graph->window_xmin + graph->window_xmax) / 2;
    const double my = (graph->window_ymin + graph->window_ymax) / 2;
    const double M = std::hypot(mx, my) + (graph->window_xmax - graph->window_xmin) / 2;

    disp_current->setLinestyle(0);
    std::vector<SmithValue> kept;
    const bool complete = smith_values(graph, chart, M, &kept);
    for (auto at = kept.rbegin(); at != kept.rend(); ++at)
        smith_draw_value(graph, chart, *at);
    if (!complete) {
        std::fputs("smithgrid: Internal Error: screwed up\n", cp_cur_err);
        return;
    }
    disp_current->setLinestyle(0);
    disp_draw_arc(chart.gcx, chart.gcy, chart.R, 0, 2 * pi);
    smith_real_axis(graph, chart);
    disp_current->drawText("e0", chart.gcx + chart.R, chart.gcy - chart.R);
    disp_current->update();
}
