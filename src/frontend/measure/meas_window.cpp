// The window kernels: minimum, maximum and sample mean over the points of
// a window, and the integral over it (with the RMS value and the
// time-weighted average built on it).
//
// The integral takes the points inside [FROM, TO], with values
// interpolated at FROM and TO where they fall between points, and adds
// Simpson's 3/8 rule over three equal intervals, Simpson's 1/3 rule over
// two, and the trapezoid over one that has no equal neighbour.
#include "frontend/measure/measure.h"

#include "frontend/cmdlang/words.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/numbers.h"

#include <cmath>
#include <cstdio>
#include <strings.h>
#include <vector>

namespace {

constexpr int64_t MEAS_CLOSE_ULPS = 100;

bool meas_close(double a, double b)
{
    return double_close_ulps(MEAS_CLOSE_ULPS, a, b);
}

// The bounds that limit a window. In a DC sweep only the ones written in
// the statement do; elsewhere FROM always does (its default 0 is the start
// of time and frequency) and TO when it is not 0.
struct WindowBounds {
    bool lower;
    bool upper;
};

WindowBounds meas_bounds(const measure_record* record)
{
    if (meas_mode_is(record, "dc"))
        return { record->mr_from_given, record->mr_to_given };
    return { true, record->mr_to != 0.0 };
}

// The scale that the window kernels look up by name.
const char* meas_scale_name(const measure_record* record)
{
    if (meas_mode_is(record, "ac") || meas_mode_is(record, "sp"))
        return "frequency";
    if (meas_mode_is(record, "dc"))
        return "v-sweep";
    return "time";
}

// The points (x, y) the integral adds up, with its start and end.
struct IntegralPoints {
    std::vector<double> x;
    std::vector<double> y;
    double start = 0.0;
    double end = 0.0;
};

// Step 2 of the integral: the points inside the window, the value at a
// bound interpolated where the bound lies between two points.
void meas_integral_points(const measure_record* record, const vec_record* vector, const vec_record* scale,
                          bool squared, IntegralPoints* points)
{
    WindowBounds bounds = meas_bounds(record);
    int n = vector->vr_length < scale->vr_length ? vector->vr_length : scale->vr_length;
    MeasReader readVector = meas_reader(vector, record->mr_part, meas_complex_mode(record));
    MeasReader readScale = meas_reader(scale, 0, false);
    points->x.reserve(static_cast<size_t>(n) + 1);
    points->y.reserve(static_cast<size_t>(n) + 1);
    auto take = [&](double x, double v) {
        points->x.push_back(x);
        points->y.push_back(squared ? v * v : v);
    };
    bool stopped = false;
    for (int i = 0; i < n; i++) {
        double s = readScale(i);
        if (bounds.lower && s < record->mr_from)
            continue;
        if (bounds.upper && s > record->mr_to) {
            if (meas_close(s, record->mr_to))
                take(s, readVector(i));
            else if (i > 0)
                take(record->mr_to, meas_interpolate(readVector, readScale, i, record->mr_to));
            points->end = points->x.empty() ? record->mr_to : points->x.back();
            stopped = true;
            break;
        }
        if (points->x.empty() && bounds.lower && record->mr_from != 0.0 && i > 0 && !meas_close(s, record->mr_from))
            take(record->mr_from, meas_interpolate(readVector, readScale, i, record->mr_from));  // in place of point i
        else
            take(s, readVector(i));
    }
    if (!points->x.empty())
        points->start = points->x.front();
    if (!stopped)
        points->end = n > 0 ? readScale(n - 1) : 0.0;
}

// Step 4: the three rules over the intervals, each into its own sum.
double meas_integral_sum(const IntegralPoints& points)
{
    size_t count = points.x.size();
    if (count < 2)
        return 0.0;
    size_t n = count - 1;
    std::vector<double> dx(n + 2, 0.0);
    for (size_t k = 0; k < n; k++)
        dx[k] = points.x[k + 1] - points.x[k];
    const std::vector<double>& y = points.y;
    double trapezoid = 0.0;
    double threeEighths = 0.0;
    double oneThird = 0.0;
    size_t k = 0;
    while (k < n) {
        if (k + 2 < n && meas_close(dx[k + 1], dx[k]) && meas_close(dx[k + 2], dx[k])) {
            threeEighths += 3.0 * dx[k] / 8.0 * (y[k] + 3.0 * y[k + 1] + 3.0 * y[k + 2] + y[k + 3]);
            k += 3;
        } else if (k + 1 < n && meas_close(dx[k + 1], dx[k])) {
            oneThird += dx[k] * (y[k] + 4.0 * y[k + 1] + y[k + 2]) / 3.0;
            k += 2;
        } else {
            trapezoid += dx[k] * (y[k] + y[k + 1]) * 0.5;
            k += 1;
        }
    }
    return trapezoid + threeEighths + oneThird;
}

// Step 1 of both kernels: the results cleared, the vector and the scale
// looked up (a missing scale reported with the kernel's text).
bool meas_window_vectors(measure_record* record, const char* missingScale, const vec_record** vector,
                         const vec_record** scale)
{
    record->mr_result = 0.0;
    record->mr_result_at = 0.0;
    record->mr_found = false;
    *vector = meas_vector(record->mr_vector);
    if (!*vector)
        return false;
    *scale = vec_get(meas_scale_name(record));
    if (!*scale) {
        std::fputs(missingScale, cp_cur_err);
        return false;
    }
    return true;
}

} // namespace

void meas_min_max_avg(measure_record* record, int kind)
{
    const vec_record* vector = nullptr;
    const vec_record* scale = nullptr;
    if (!meas_window_vectors(record, "Error: no such vector as time, frquency or v-sweep.\n", &vector, &scale))
        return;
    bool dc = meas_mode_is(record, "dc");
    WindowBounds bounds = meas_bounds(record);
    int n = vector->vr_length < scale->vr_length ? vector->vr_length : scale->vr_length;
    MeasReader readVector = meas_reader(vector, record->mr_part, meas_complex_mode(record));
    MeasReader readScale = meas_reader(scale, 0, false);
    double running = 0.0;
    double runningAt = 0.0;
    double sum = 0.0;
    int count = 0;
    double lastExamined = n > 0 ? readScale(n - 1) : 0.0;
    for (int i = 0; i < n; i++) {
        double s = readScale(i);
        if (dc) {
            if ((bounds.lower && s < record->mr_from) || (bounds.upper && s > record->mr_to))
                continue;
        } else {
            if (s < record->mr_from)
                continue;
            if (bounds.upper && s > record->mr_to) {
                lastExamined = s;
                break;
            }
        }
        double v = readVector(i);
        if (count == 0) {
            running = v;
            runningAt = s;
            sum = v;
            count = 1;
            continue;
        }
        if ((kind == AT_MIN && v <= running) || (kind == AT_MAX && v >= running)) {
            running = v;
            runningAt = s;
        }
        sum += v;
        count++;
    }
    if (count == 0)
        return;
    record->mr_found = true;
    if (kind == AT_AVG) {
        record->mr_result = sum / count;
        record->mr_result_at = lastExamined;
    } else {
        record->mr_result = running;
        record->mr_result_at = runningAt;
    }
}

void meas_integral(measure_record* record, int kind)
{
    const vec_record* vector = nullptr;
    const vec_record* scale = nullptr;
    if (!meas_window_vectors(record, "Error: no such vector as time.\n", &vector, &scale))
        return;
    IntegralPoints points;
    meas_integral_points(record, vector, scale, kind == AT_RMS, &points);
    double total = meas_integral_sum(points);
    record->mr_from = points.start;
    record->mr_to = points.end;
    if (points.x.size() < 2)
        return;
    double width = points.end - points.start;
    if (kind == AT_INTEG) {
        record->mr_result = total;
        record->mr_found = true;
        return;
    }
    // RMS and the average divide by the window's width: a window of no
    // width has neither.
    if (!(width > 0.0))
        return;
    record->mr_result = kind == AT_RMS ? std::sqrt(total / width) : total / width;
    record->mr_found = true;
}
