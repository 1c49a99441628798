// Drawing one vector on the current graph: straight lines, an even grid of
// resampled points, or pieces of polynomials fitted through a sliding
// window of points. Each segment goes through gr_draw_point, which clips.
#include "frontend/plotting/curves.h"

#include "frontend/plotting/display.h"
#include "frontend/plotting/graph.h"

#include "frontend/cmdlang/words.h"
#include "frontend/expr/expr.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vec_minmax.h"
#include "frontend/vectors/vectors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// Works for both storage forms, so the drawing code below never needs to ask whether a vector is
// complex; it gets the real part.
double curve_real(const vec_record* v, int i)
{
    return (v->vr_flags & VF_COMPLEX) ? v->vr_complex[i].real : v->vr_real[i];
}

double curve_imag(const vec_record* v, int i)
{
    return (v->vr_flags & VF_COMPLEX) ? v->vr_complex[i].imag : 0.0;
}

// Step 1: the degree; 0 when nothing is to be drawn.
int curve_degree(graph_record* graph, const vec_record* v, bool incremental)
{
    int degree = 1;
    if (incremental) {
        degree = graph->degree;
    } else {
        if (!cp_getvar("polydegree", CP_INT, &degree))
            degree = 1;
        // The value is stored before it is limited to this vector's length, so a redraw starts
        // from the requested degree and limits it again for each vector.
        graph->degree = degree;
    }
    // An empty vector brings the degree down to 0 and ends in the error below.
    if (degree > v->vr_length)
        degree = v->vr_length;
    if (degree < 1) {
        std::fprintf(cp_cur_err, "Error: polydegree is %d, can't plot...\n", degree);
        return 0;
    }
    return degree;
}

// Step 2: the size of the even grid (0 for none); -1 when nothing is to be
// drawn.
int curve_grid_size(const vec_record* scale)
{
    int size = 0;
    if (!cp_getvar("gridsize", CP_INT, &size))
        return 0;
    if (size < 0 || size > 10000) {
        std::fprintf(cp_cur_err, "Error: bad grid size %d\n", size);
        return -1;
    }
    if (!scale || size == 0 || scale->vr_length < 2)
        return 0;
    // The first step sets the direction. Later steps may be zero but not opposite: 0, 1, 1, 2
    // passes, while 0, 1, 2, 1 fails at the last step. If the first two values are equal, any
    // later change fails too.
    const double direction = curve_real(scale, 1) - curve_real(scale, 0);
    for (int i = 2; i < scale->vr_length; i++) {
        const double step = curve_real(scale, i) - curve_real(scale, i - 1);
        if (step * direction < 0 || (direction == 0 && step != 0)) {
            std::fputs("Warning: scale not monotonic, gridsize not relevant.\n", cp_cur_err);
            return 0;
        }
    }
    return size;
}

// With no scale, the real part is the abscissa and the imaginary part the ordinate, so a real
// vector lies on the line y = 0. A single value becomes a segment of zero length.
void curve_one_value(vec_record* v)
{
    if (v->vr_length == 1) {
        gr_draw_point(v, 1, curve_real(v, 0), curve_imag(v, 0), curve_real(v, 0), curve_imag(v, 0));
        return;
    }
    for (int i = 1; i < v->vr_length; i++)
        gr_draw_point(v, i, curve_real(v, i), curve_imag(v, i), curve_real(v, i - 1), curve_imag(v, i - 1));
}

// Straight lines; the pen lifts where the plot's own scale runs back
// against its first direction (a nested sweep starts again).
void curve_lines(vec_record* v, const vec_record* scale)
{
    const int n = std::min(v->vr_length, scale->vr_length);
    // Only the plot's own scale is watched for a restart; against another scale every point is
    // joined to the one before.
    const bool ownScale = scale->vr_plot && scale->vr_plot->pl_scalevec == scale;
    double direction = 0;
    for (int i = 0; i < n; i++) {
        const double x = curve_real(scale, i);
        const double y = curve_real(v, i);
        if (i == 0) {
            gr_draw_point(v, 0, x, y, x, y);
            continue;
        }
        const double px = curve_real(scale, i - 1);
        int index = i;
        if (ownScale) {
            const double step = x - px;
            // The direction stays open until the first step that is not zero. Scale 0, 1, 2, 0, 1
            // sets it to 1, and the step of -2 at the fourth point passes index 0; the fifth point
            // is joined normally again.
            if (direction == 0)
                direction = step;
            else if (step * direction < 0)
                index = 0;
        }
        gr_draw_point(v, index, x, y, px, curve_real(v, i - 1));
    }
    // A lone point has no second one to join, so it is sent again as a segment of zero length.
    if (n == 1)
        gr_draw_point(v, 1, curve_real(scale, 0), curve_real(v, 0), curve_real(scale, 0), curve_real(v, 0));
}

std::vector<double> curve_reals(const vec_record* v, int n)
{
    std::vector<double> out(static_cast<size_t>(n));
    for (int i = 0; i < n; i++)
        out[static_cast<size_t>(i)] = curve_real(v, i);
    return out;
}

// The vector resampled onto g even abscissas, joined point to point.
void curve_grid(vec_record* v, const vec_record* scale, int degree, int g)
{
    const double* range = vec_minmax(scale, true);
    const double lo = range[0];
    const double hi = range[1];
    // The g abscissas start at one end and advance by t: a rising scale from 0 to 10 with g = 5
    // gives 0, 2, 4, 6, 8. A falling scale starts at hi and steps down, so the new points run the
    // same way as the old ones.
    const double t = (hi - lo) / g;
    const bool increasing = curve_real(scale, scale->vr_length - 1) >= curve_real(scale, 0);
    std::vector<double> xs(static_cast<size_t>(g));
    double x = increasing ? lo : hi;
    for (int i = 0; i < g; i++) {
        xs[static_cast<size_t>(i)] = x;
        x += increasing ? t : -t;
    }
    const int n = std::min(v->vr_length, scale->vr_length);
    // ft_interpolate works on plain arrays of doubles, so complex vectors are first reduced to
    // their real parts, over the length that both vectors share.
    std::vector<double> oldData = curve_reals(v, n);
    std::vector<double> oldScale = curve_reals(scale, n);
    std::vector<double> ys(static_cast<size_t>(g), 0.0);
    if (!ft_interpolate(degree, oldData.data(), ys.data(), oldScale.data(), n, xs.data(), g)) {
        std::fprintf(cp_cur_err, "Error: can't put %s on gridsize %d\n", v->vr_name, g);
        return;
    }
    // Index -1 goes with points that are computed and have no element of the vector behind them.
    for (size_t i = 1; i < xs.size(); i++)
        gr_draw_point(v, -1, xs[i], ys[i], xs[i - 1], ys[i - 1]);
}

// A fit through degree + 1 points, y of x, else x of y; the degree is
// lowered until one works. The window starts at `first`, or with `last`
// (>= 0) ends there whatever the degree. False below degree 1.
bool curve_fit(const std::vector<double>& xs, const std::vector<double>& ys, int first, int last, int* degree,
               std::vector<double>* coefficients, bool* inverted)
{
    // `degree` is also an output: once lowered, it stays lowered for the caller's later windows.
    for (; *degree >= 1; (*degree)--) {
        // With `last` the start depends on the degree and is worked out anew each time: last = 7
        // uses points 4 to 7 at degree 3, but 5 to 7 at degree 2. `last` must not be less than the
        // degree.
        const size_t start = static_cast<size_t>(last >= 0 ? last - *degree : first);
        std::vector<double> scratch(static_cast<size_t>((*degree + 1) * (*degree + 2)));
        coefficients->assign(static_cast<size_t>(*degree + 1), 0.0);
        if (ft_polyfit(scratch.data(), &xs[start], &ys[start], coefficients->data(), *degree)) {
            *inverted = false;
            return true;
        }
        // Points with equal x have no polynomial y of x but may have one x of y, so the axes are
        // exchanged before the degree is given up.
        if (ft_polyfit(scratch.data(), &ys[start], &xs[start], coefficients->data(), *degree)) {
            *inverted = true;
            return true;
        }
    }
    std::fputs("plotcurve: Internal Error: ack...\n", cp_cur_err);
    return false;
}

// Pieces of polynomials through a sliding window of degree + 1 points: the
// first fit draws its first `degree` intervals, every later one (the window
// moved on by a point) only its last.
void curve_polynomial(vec_record* v, const vec_record* scale, int degree)
{
    const int n = std::min(v->vr_length, scale->vr_length);
    // A fit needs degree + 1 points, so n points allow degree n - 1 at most. A single point leaves
    // 0 and is drawn as a segment of zero length.
    if (degree > n - 1)
        degree = n - 1;
    if (degree < 1) {
        gr_draw_point(v, 1, curve_real(scale, 0), curve_real(v, 0), curve_real(scale, 0), curve_real(v, 0));
        return;
    }
    const std::vector<double> xs = curve_reals(scale, n);
    const std::vector<double> ys = curve_reals(v, n);
    std::vector<double> c;
    bool inverted = false;
    if (!curve_fit(xs, ys, 0, -1, &degree, &c, &inverted))
        return;
    // Six points at degree 3: the first fit covers points 0 to 3 and draws three intervals, then i
    // = 4 and i = 5 draw one each, so all five intervals are drawn once.
    for (int j = 0; j < degree; j++) {
        const std::vector<double>& along = inverted ? ys : xs;
        poly_piece_draw(c.data(), v, degree, inverted, along[static_cast<size_t>(j)],
                        along[static_cast<size_t>(j + 1)]);
    }
    // The loop starts from the degree that the first fit ended with, so no interval is left out if
    // that fit had to lower it.
    for (int i = degree + 1; i < n; i++) {
        if (!curve_fit(xs, ys, 0, i, &degree, &c, &inverted))
            return;
        // Each fit may come out either way round, so the variable to step along is chosen again
        // for every window.
        const std::vector<double>& along = inverted ? ys : xs;
        poly_piece_draw(c.data(), v, degree, inverted, along[static_cast<size_t>(i - 1)],
                        along[static_cast<size_t>(i)]);
    }
}

} // namespace

void plotcurve(vec_record* v, vec_record* scale, bool incremental)
{
    graph_record* graph = gr_current;
    if (!graph)
        return;
    int degree = curve_degree(graph, v, incremental);
    if (degree == 0)
        return;
    int grid = curve_grid_size(scale);
    if (grid < 0)
        return;
    // This comes after the degree and grid checks, so a vector refused there is not added to the
    // graph.
    if (!incremental)
        gr_add_curve(v, true);
    if (!scale) {
        curve_one_value(v);
        disp_update();
        return;
    }
    scale->vr_flags = static_cast<uint16_t>(scale->vr_flags | VF_PERMANENT);
    // A polynomial of the given degree needs degree + 1 points. With a smaller grid, such as 2 at
    // degree 2, the original points are drawn instead.
    if (grid > 0 && grid < degree + 1)
        grid = 0;
    if (grid > 0)
        curve_grid(v, scale, degree, grid);
    else if (degree == 1)
        curve_lines(v, scale);
    else
        curve_polynomial(v, scale, degree);
    disp_update();
}

void poly_piece_draw(const double* coefficients, vec_record* vector, int degree, bool inverted, double from,
                     double to)
{
    int steps = 10;
    if (!cp_getvar("polysteps", CP_INT, &steps))
        steps = 10;
    if (steps < 0)
        return;
    // steps + 1 equal pieces: the default of 10 gives 11 segments, and 0 gives one straight line.
    // `from` may be greater than `to`; h is then negative and the loop works the same.
    const double h = (to - from) / (steps + 1);
    double t = from;
    for (int i = 0; i <= steps; i++) {
        const double next = t + h;
        const double p = poly_eval(degree, coefficients, t);
        const double q = poly_eval(degree, coefficients, next);
        // An inverted fit gives x for a known y, so the stepped value goes in as the ordinate and
        // the polynomial's value as the abscissa.
        if (inverted)
            gr_draw_point(vector, -1, q, next, p, t);
        else
            gr_draw_point(vector, -1, next, q, t, p);
        t = next;
    }
}

namespace {

// One bit for each side: 1 left, 2 bottom, 4 right, 8 top, and 0 for inside or on the edge.
// Against a rectangle from 0 to 10 both ways, (-5, 20) gives 1 + 8 = 9.
int clip_code(int x, int y, int left, int bottom, int right, int top)
{
    int code = x < left ? 1 : x > right ? 4 : 0;
    if (y < bottom)
        code |= 2;
    else if (y > top)
        code |= 8;
    return code;
}

} // namespace

int clip_to_rect(int* x1, int* y1, int* x2, int* y2, int left, int bottom, int right, int top)
{
    // The products below outgrow int early: 50000 * 50000 is already too much for 32 bits. The
    // caller's points are written only when the segment is accepted.
    long long ax = *x1, ay = *y1, bx = *x2, by = *y2;
    int codeA = clip_code(*x1, *y1, left, bottom, right, top);
    int codeB = clip_code(*x2, *y2, left, bottom, right, top);
    for (;;) {
        if (!codeA && !codeB) {
            *x1 = static_cast<int>(ax);
            *y1 = static_cast<int>(ay);
            *x2 = static_cast<int>(bx);
            *y2 = static_cast<int>(by);
            return 0;
        }
        // A shared bit means that both ends lie beyond the same side, so nothing in between can be
        // inside.
        if (codeA & codeB)
            return 1;
        const bool first = codeA != 0;
        const int code = first ? codeA : codeB;
        long long x, y;
        // Having passed the shared-bit test, the other end is not beyond this side, so the divisor
        // is not 0. From (-10, 0) to (10, 10) with left = 0, the end moves to (0, 5). The new
        // point is coded again, as it may still be outside another side.
        if (code & 1) {
            x = left;
            y = ay + (by - ay) * (left - ax) / (bx - ax);
        } else if (code & 4) {
            x = right;
            y = ay + (by - ay) * (right - ax) / (bx - ax);
        } else if (code & 2) {
            y = bottom;
            x = ax + (bx - ax) * (bottom - ay) / (by - ay);
        } else {
            y = top;
            x = ax + (bx - ax) * (top - ay) / (by - ay);
        }
        if (first) {
            ax = x;
            ay = y;
            codeA = clip_code(static_cast<int>(x), static_cast<int>(y), left, bottom, right, top);
        } else {
            bx = x;
            by = y;
            codeB = clip_code(static_cast<int>(x), static_cast<int>(y), left, bottom, right, top);
        }
    }
}

int clip_to_circle(int* x1, int* y1, int* x2, int* y2, int cx, int cy, int radius)
{
    constexpr double pi = 3.14159265358979323846;
    auto angle_of = [&](int x, int y) {
        if (x == cx && y == cy)
            return pi;
        double a = std::atan2(static_cast<double>(y - cy), static_cast<double>(x - cx));
        return a < 0 ? a + 2 * pi : a;
    };
    double t1 = angle_of(*x1, *y1);
    double t2 = angle_of(*x2, *y2);
    // remainder brings the turn into -pi to pi: from 350 to 10 degrees is +20, not -340. A
    // negative turn swaps the ends, so the angle from end 1 to end 2 grows by at most half a turn,
    // which the signs passed to `enter` rely on.
    double turn = std::remainder(t2 - t1, 2 * pi);
    const bool swapped = turn < 0;
    // The pointers are swapped, not the coordinates, so each result lands in the argument it came
    // from.
    int* px1 = swapped ? x2 : x1;
    int* py1 = swapped ? y2 : y1;
    int* px2 = swapped ? x1 : x2;
    int* py2 = swapped ? y1 : y2;
    if (swapped)
        std::swap(t1, t2);
    const double c = radius;
    const double d1 = std::hypot(*px1 - cx, *py1 - cy);
    const double d2 = std::hypot(*px2 - cx, *py2 - cy);
    const double l = std::hypot(*px2 - *px1, *py2 - *py1);
    const double m = std::hypot((*px1 + *px2) / 2.0 - cx, (*py1 + *py2) / 2.0 - cy);
    double least;
    // A midpoint nearer than both ends means the closest point lies within the segment, and the
    // law of cosines then gives the perpendicular distance. Ends (-3, 4) and (3, 4) around the
    // origin have l = 6 and d1 = d2 = 5, a cosine of 0.6, and so a distance of 4.
    if (l > 0 && d1 > 0 && m < d1 && m < d2)
        least = d1 * std::sin(std::acos(std::clamp((l * l + d1 * d1 - d2 * d2) / (2 * l * d1), -1.0, 1.0)));
    else
        least = std::min(d1, d2);
    if (least >= c)
        return 1;
    // Solves the triangle of centre, outer end and crossing: X is the angle at the outer end, Y
    // the one at the crossing, and the rest is the turn at the centre. With radius 5 at the origin
    // and ends (10, 3) and (-10, 3), the first end moves to 36.87 degrees, the point (4, 3) before
    // truncation.
    auto enter = [&](double d, double dOther, double theta, double sign, int* x, int* y) {
        const double cosX = std::clamp((l * l + d * d - dOther * dOther) / (2 * l * d), -1.0, 1.0);
        const double X = std::acos(cosX);
        double Y = std::asin(std::clamp(d * std::sin(X) / c, -1.0, 1.0));
        // asin gives only the acute angle, but the crossing nearer to the outer end has the obtuse
        // one.
        if (Y < pi / 2)
            Y = pi - Y;
        const double at = theta + sign * (pi - X - Y);
        *x = static_cast<int>(cx + c * std::cos(at));
        *y = static_cast<int>(cy + c * std::sin(at));
    };
    // l, d1 and d2 were measured before either end moves, so the second call still works from the
    // original segment.
    if (d1 > c && l > 0)
        enter(d1, d2, t1, 1, px1, py1);
    if (d2 > c && l > 0)
        enter(d2, d1, t2, -1, px2, py2);
    return 0;
}

int ascii_column(const double* range, int n, bool logarithmic, double x)
{
    const double lo = range[0];
    const double hi = range[1];
    // Values outside the range land on its ends. For n = 50, 2.5 on a linear 0 to 5 axis gives
    // column 25, and so does 10 on a logarithmic 1 to 100 axis.
    x = std::clamp(x, lo, hi);
    double position;
    if (logarithmic) {
        auto L = [](double v) { return v > 0 ? std::log10(v) : -INFINITY; };
        position = (L(x) - L(lo)) / (L(hi) - L(lo)) * n;
    } else {
        position = (x - lo) / (hi - lo) * n;
    }
    // An empty range or the logarithm of a value not above 0 can give a result that isn't finite
    // and can't be converted to int; column 0 stands in for it.
    if (!std::isfinite(position))
        return 0;
    return static_cast<int>(position);
}
