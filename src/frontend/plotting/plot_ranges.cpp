// The x and y ranges of a plot request: given, or the extent of the data
// within the vectors' own limits; then widened where empty, checked for
// logarithmic axes, and squared for polar and Smith grids.
#include "frontend/plotting/plot_driver.h"
#include "frontend/plotting/plot_internal.h"

#include "frontend/cmdlang/words.h"
#include "frontend/vectors/vec_minmax.h"
#include "frontend/vectors/vectors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

void plot_widen(double* range, const double* extent)
{
    range[0] = std::min(range[0], extent[0]);
    range[1] = std::max(range[1], extent[1]);
}

// The limits a vector carries (vr_flags bits 5 and 6).
void plot_vector_limits(double* range, const vec_record* v)
{
    if ((v->vr_flags & VF_MINGIVEN) && range[0] < v->vr_min)
        range[0] = v->vr_min;
    if ((v->vr_flags & VF_MAXGIVEN) && range[1] > v->vr_max)
        range[1] = v->vr_max;
}

// Step 21.
void plot_y_range(const PlotRequest& request, double* y)
{
    if (plot_settings.hasYlimits) {
        y[0] = plot_settings.ylimits[0];
        y[1] = plot_settings.ylimits[1];
        return;
    }
    y[0] = infinity;
    y[1] = -infinity;
    for (const vec_record* v : request.vectors)
        plot_widen(y, vec_minmax(v, !request.oneValue));
    if (request.oneValue)
        return;
    for (const vec_record* v : request.vectors)
        plot_vector_limits(y, v);
}

// Step 22.
void plot_x_range(const PlotRequest& request, double* x)
{
    if (plot_settings.hasXlimits) {
        x[0] = plot_settings.xlimits[0];
        x[1] = plot_settings.xlimits[1];
        return;
    }
    x[0] = infinity;
    x[1] = -infinity;
    for (const vec_record* v : request.vectors)
        plot_widen(x, vec_minmax(request.oneValue ? v : v->vr_scale, true));
    if (request.oneValue)
        return;
    for (const vec_record* v : request.vectors)
        plot_vector_limits(x, v->vr_scale);
}

// Step 23: an empty range becomes (-1, 1), a reversed one is swapped, a
// range of one value is opened by 10 % on each side.
void plot_adjust(double* range)
{
    if (range[0] == 0 && range[1] == 0) {
        range[0] = -1;
        range[1] = 1;
    }
    if (range[0] > range[1])
        std::swap(range[0], range[1]);
    if (range[0] == range[1]) {
        range[0] *= range[0] > 0 ? 0.9 : 1.1;
        range[1] *= range[1] > 0 ? 1.1 : 0.9;
    }
}

} // namespace

void plot_adjust_range(double* range)
{
    plot_adjust(range);
}

bool plot_ranges(PlotRequest* request)
{
    double* x = request->xlims;
    double* y = request->ylims;
    plot_y_range(*request, y);
    plot_x_range(*request, x);
    plot_adjust(x);
    plot_adjust(y);
    const int kind = plot_settings.gridtype;
    if ((kind == GRID_XLOG || kind == GRID_LOGLOG) && x[0] <= 0) {
        std::fputs("Error: X values must be > 0 for log scale\n", cp_cur_err);
        return false;
    }
    if ((kind == GRID_YLOG || kind == GRID_LOGLOG) && y[0] <= 0) {
        std::fputs("Error: Y values must be > 0 for log scale\n", cp_cur_err);
        return false;
    }
    if (!plot_settings.hasXlimits || !plot_settings.hasYlimits) {
        if (kind == GRID_POLAR) {
            const double mx = std::max(std::fabs(x[0]), std::fabs(x[1]));
            const double my = std::max(std::fabs(y[0]), std::fabs(y[1]));
            const double r = std::sqrt(mx * mx + my * my);
            x[0] = y[0] = -r;
            x[1] = y[1] = r;
        } else if (kind == GRID_SMITH || kind == GRID_SMITHGRID) {
            x[0] = y[0] = -1;
            x[1] = y[1] = 1;
        }
    }
    return true;
}
