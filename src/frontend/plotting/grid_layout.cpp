// Laying out the axes of a graph: round limits, tick spacing, unit text and
// the room the tick labels need; whole decades on logarithmic axes.
#include "frontend/plotting/grid.h"

#include "frontend/plotting/display.h"
#include "frontend/plotting/graph.h"

#include "frontend/cmdlang/words.h"
#include "frontend/vectors/vec_types.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

struct TickRow {
    double threshold;
    double spacing;
};

// Columns: threshold (a span in units of the axis scale above which the row
// applies), tick spacing in the same units; searched in order.
const TickRow tickTable[] = { { 100, 10 }, { 50, 5 }, { 20, 2 }, { 6, 1 },       { 3, 0.5 },
                              { 1, 0.2 },  { 0.5, 0.1 }, { 0, 0.05 }, { 0, 0.01 } };
static_assert(sizeof tickTable / sizeof tickTable[0] == 9);

// The subdivisions of a decade, finest first (1 is the fallback).
const int logSubdivisions[] = { 20, 10, 5, 4, 2 };
static_assert(sizeof logSubdivisions / sizeof logSubdivisions[0] == 5);

// Columns: the engineering prefix, indexed by exponent / 3 + 6.
const char* const enginePrefixes[] = { "a", "f", "p", "n", "u", "m", "", "k", "M", "G", "T" };
static_assert(sizeof enginePrefixes / sizeof enginePrefixes[0] == 11);

// The unit abbreviation of a type, or "Units".
const char* gr_unit_abbrev(int type)
{
    const char* abbrev = type >= 0 && type <= VEC_TYPE_MAX_USED ? vec_type_abbrev(type) : nullptr;
    return abbrev ? abbrev : "Units";
}

// floor(log10 |v|), 0 for 0 (an axis of zero width has no magnitude).
double gr_magnitude(double v)
{
    double m = std::floor(std::log10(std::fabs(v)));
    return std::isfinite(m) ? m : 0.0;
}

// The decade exponent of a limit, rounded down or up; the plot driver
// never passes a limit that is not positive, which would give 0 here.
int gr_decade(double v, bool up)
{
    double e = std::log10(v);
    if (!std::isfinite(e))
        return 0;
    return static_cast<int>(up ? std::ceil(e) : std::floor(e));
}

// The number of tick intervals at spacing s over r, and the device units
// each gets.
int gr_tick_count(double r, double s)
{
    // Rounds r / s up, less a tolerance so that an exact ratio gains no extra interval: 10 at
    // spacing 2 gives 5, and so does 9.
    return static_cast<int>((r + s - 0.0001) / s);
}

int gr_per_tick(int length, int n)
{
    // The division drops the remainder, so n steps can fall short of length; a count of 0 is taken
    // as 1.
    return length / (n > 0 ? n : 1);
}

// The linear axis; lo and hi its data limits, d the requested spacing, L
// the length available for it.
void gr_linear_axis(graph_record* graph, bool yAxis, double lo, double hi, double d, int type)
{
    graph_axis& axis = yAxis ? graph->grid.yaxis : graph->grid.xaxis;
    double& windowLo = yAxis ? graph->window_ymin : graph->window_xmin;
    double& windowHi = yAxis ? graph->window_ymax : graph->window_xmax;
    if (d < 0) {
        std::fprintf(cp_cur_err, "Warning: %cdelta is negative -- reversed\n", yAxis ? 'y' : 'x');
        d = -d;
    }
    // The power of ten of the span, not of the limits, sets the scale in which a, b and the tick
    // table work.
    const double m = gr_magnitude(hi - lo);
    axis.scale = std::pow(10.0, m);
    // Limits are rounded outwards to tenths of the scale, after rounding to thousandths so that a
    // tiny excess does not cost a whole tenth. Data from 0.12 to 4.56 has scale 1 and gives a =
    // 0.1 and b = 4.6.
    double a = std::floor(std::ceil(lo * 1000 / axis.scale) / 100) / 10;
    double b = std::ceil(std::floor(hi * 1000 / axis.scale + 0.9) / 100) / 10;
    const double lo1 = a * axis.scale;
    const double hi1 = b * axis.scale;
    // The limit larger in size picks the unit: its exponent is rounded down to a multiple of 3, so
    // 4 gives 3 and -2 gives -3.
    const double g = gr_magnitude(std::fabs(lo1) > std::fabs(hi1) ? lo1 : hi1);
    const double e = 3 * std::floor(g / 3);
    // Decimals needed to tell ticks apart once labels are divided by 10^e: limits 1000 and 1001
    // have m = 0 and e = 3, hence 3. The drawing adds one more.
    double digits = e - m;
    if (digits < 0)
        digits = 0;
    // A double holds about 15 significant decimal digits, so finer labels would show only rounding
    // noise. The return comes before the units and step fields are set.
    if (digits > 15) {
        std::fputs("Error: Plot resolution limit of 15 digits exceeded.\n", cp_cur_err);
        std::fputs("    Consider plotting with offset.\n", cp_cur_err);
        windowLo = windowHi = 1;
        return;
    }
    axis.digits = static_cast<int>(digits);
    const int ig = static_cast<int>(g);
    const int ie = static_cast<int>(e);
    // Room for the widest y label, counted in characters. It has to be set here, since the x axis
    // takes this offset off both ends of its length.
    if (yAxis)
        graph->viewport_x_offset = (axis.digits - ie + ig + 5) * graph->font_width;
    const int length = yAxis ? graph->absolute_height - 2 * graph->viewport_y_offset
                             : graph->absolute_width - 2 * graph->viewport_x_offset;

    axis.label_factor = std::pow(10.0, e);
    // The exponent is a multiple of 3, so the index is exact: -18 gives 0, 3 gives 7 (k) and 12
    // gives 10. Outside that range the power is written out.
    const int k = (ie + 18) / 3;
    if (k < 0 || k > 10)
        std::snprintf(axis.units, sizeof axis.units, "x10^%d %s", ie, gr_unit_abbrev(type));
    else
        std::snprintf(axis.units, sizeof axis.units, "%s%s", enginePrefixes[k], gr_unit_abbrev(type));

    int n;
    if (d == 0) {
        const double r = b - a;
        int i = 0;
        // Takes the first row whose threshold is below the span; 4.5 gets spacing 0.5. Stopping at
        // 8 keeps a span of 0 on the last row.
        while (i < 8 && !(tickTable[i].threshold < r))
            i++;
        double s = tickTable[i].spacing;
        n = gr_tick_count(r, s);
        int p = gr_per_tick(length, n);
        // First ticks more than 50 units apart are made finer, then ticks too close for their
        // labels are made coarser; running last, the label room wins. A span of 4.5 over 600 units
        // goes from 0.5 (66 units) to 0.2 (26 units) and, if labels need 39, back to 0.5.
        while (p > 50 && i < 8) {
            s = tickTable[++i].spacing;
            n = gr_tick_count(r, s);
            p = gr_per_tick(length, n);
        }
        const int room = yAxis ? 3 * graph->font_height + 3 : (axis.digits - ie + ig + 6) * graph->font_width + 3;
        while (p < room && i > 0) {
            s = tickTable[--i].spacing;
            n = gr_tick_count(r, s);
            p = gr_per_tick(length, n);
        }
        // Widens the limits to whole ticks: 0.1 to 4.6 at 0.5 becomes 0 to 5, now 10 intervals, so
        // the count must be taken again.
        a = std::floor(a / s) * s;
        b = std::ceil(b / s) * s;
        n = gr_tick_count(b - a, s);
        windowLo = a * axis.scale;
        windowHi = b * axis.scale;
    } else {
        // A requested spacing is in data units, so it divides hi1 - lo1 rather than b - a. The
        // limits stay as rounded, and the count stops at 100.
        const double count = std::trunc((hi1 - lo1) / d);
        n = count > 100 ? 100 : static_cast<int>(count);
        windowLo = lo1;
        windowHi = hi1;
    }
    axis.step_units = gr_per_tick(length, n);
    // With automatic spacing the viewport shrinks to a whole number of steps, so the last tick
    // falls exactly on its edge.
    if (d == 0) {
        int& viewport = yAxis ? graph->viewport_height : graph->viewport_width;
        viewport = n * axis.step_units;
    }
    axis.step_count = n;
    // These stay in units of axis.scale, unlike the window limits, which are data values;
    // gr_draw_linear_axis multiplies by the scale again.
    axis.span = b - a;
    axis.lower = a;
    axis.upper = b;
    (yAxis ? graph->grid.ysized : graph->grid.xsized) = 1;
}

void gr_log_axis(graph_record* graph, bool yAxis, double lo, double hi, int type)
{
    graph_axis& axis = yAxis ? graph->grid.yaxis : graph->grid.xaxis;
    const int length = yAxis ? graph->absolute_height - 2 * graph->viewport_y_offset
                             : graph->absolute_width - 2 * graph->viewport_x_offset;
    int u = gr_decade(lo, false);
    int v = gr_decade(hi, true);
    // Limits on the same power of ten, such as 10 and 10, still get one decade; otherwise the
    // division below would be by zero.
    if (v <= u)
        v = u + 1;
    int q = length / (v - u);
    axis.decades_per_label = 1;
    axis.subdivisions = 1;
    if (q > 19) {
        if (q >= 51) {
            for (int k : logSubdivisions) {
                // The narrowest gap is the last one of the decade, and it must exceed 5 units. At
                // q = 120, 20 subdivisions leave 2.7 and 10 leave 5.5, so 10 is taken.
                if (-std::log10((k - 1.0) / k) > 5.0 / q) {
                    axis.subdivisions = k;
                    break;
                }
            }
        }
    } else {
        // Skips decades until labels are at least 20 units apart: 7 units per decade gives one
        // label every 3.
        axis.decades_per_label = static_cast<int>(std::ceil(20.0 / (q > 0 ? q : 1)));
    }
    const int per = axis.decades_per_label;
    // The floor is taken on a double because integer division rounds towards zero: -5 with a step
    // of 3 must go down to -6, not up to -3, which would cut off data. The range may have grown,
    // so q is worked out again.
    u = static_cast<int>(std::floor(static_cast<double>(u) / per)) * per;
    q = length / (v - u);
    int& viewport = yAxis ? graph->viewport_height : graph->viewport_width;
    viewport = q * (v - u);
    (yAxis ? graph->window_ymin : graph->window_xmin) = std::pow(10.0, u);
    (yAxis ? graph->window_ymax : graph->window_xmax) = std::pow(10.0, v);
    std::snprintf(axis.units, sizeof axis.units, "%s", gr_unit_abbrev(type));
    axis.high_decade = v;
    axis.low_decade = u;
    axis.decade_units = q;
    (yAxis ? graph->grid.ysized : graph->grid.xsized) = 1;
}

} // namespace

void gr_fixgrid(graph_record* graph, double xdelta, double ydelta, int xtype, int ytype)
{
    int kind = graph->grid.gridtype;
    disp_current->setColor(1);
    disp_current->setLinestyle(1);
    // Only reversed limits are refused, and nothing is laid out then; equal limits pass and are
    // handled by each layout.
    if (graph->data_xmax < graph->data_xmin || graph->data_ymax < graph->data_ymin) {
        std::fprintf(cp_cur_err, "gr_fixgrid: Internal Error - bad limits: %g, %g, %g, %g\n", graph->data_xmin,
                     graph->data_xmax, graph->data_ymin, graph->data_ymax);
        return;
    }
    if (kind == 5) {
        graph->grid.circular = 1;
        polargrid(graph);
        return;
    }
    if (kind == 6 || kind == 7) {
        graph->grid.circular = 1;
        smithgrid_setup(graph);
        return;
    }
    graph->grid.circular = 0;
    // This call must stay ahead of the x axis. Only the linear layout sets viewport_x_offset; a
    // logarithmic y axis leaves the offset it finds.
    if (kind == 4 || kind == 2)
        gr_log_axis(graph, true, graph->data_ymin, graph->data_ymax, ytype);
    else
        gr_linear_axis(graph, true, graph->data_ymin, graph->data_ymax, ydelta, ytype);
    if (kind == 3 || kind == 2)
        gr_log_axis(graph, false, graph->data_xmin, graph->data_xmax, xtype);
    else
        gr_linear_axis(graph, false, graph->data_xmin, graph->data_xmax, xdelta, xtype);
}
