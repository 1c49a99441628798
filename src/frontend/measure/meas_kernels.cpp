// The crossing and find-at kernels, and the reading of one point of a
// vector that both share with the window kernels.
//
// The crossing kernel walks the points once, counting rises (the signal
// reaching the level from below), falls and crossings (either direction),
// and stops at the requested one; the crossing time is where the straight
// segment between the two points meets the level (or the straight segment
// of the second vector).
#include "frontend/measure/measure.h"

#include "frontend/cmdlang/words.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vectors.h"

#include <cmath>
#include <cstdio>
#include <strings.h>

namespace {

constexpr double MEAS_PI = 3.14159265358979323846;

int meas_points(const vec_record* a, const vec_record* b)
{
    return a->vr_length < b->vr_length ? a->vr_length : b->vr_length;
}

// Where the segment from (s', v') to (s, v) meets the level: a constant,
// or the segment from w' to w of a second vector. A segment that runs
// along the level gives its first point.
double meas_crossing(double sPrev, double s, double vPrev, double v, double wPrev, double w, bool twoVectors,
                     double level)
{
    double numerator = twoVectors ? wPrev - vPrev : level - vPrev;
    double denominator = twoVectors ? (v - vPrev) - (w - wPrev) : v - vPrev;
    if (denominator == 0.0)
        return sPrev;
    return sPrev + (s - sPrev) * numerator / denominator;
}

// The counting state of one walk.
struct CrossingWalk {
    int32_t rise = 0;
    int32_t fall = 0;
    int32_t cross = 0;
    int direction = 0;  // 1 above, -1 below, 0 unknown
    bool event = false;
    bool lastFound = false;
    int considered = 0;
    double vPrev = 0.0;
    double sPrev = 0.0;
    double wPrev = 0.0;
};

// The counts asked for, copied out of the record so that the walk keeps
// them in registers.
struct CrossingTargets {
    int32_t rise;
    int32_t fall;
    int32_t cross;
    bool none;  // no count given: the first crossing
    bool last;  // one of them is LAST
};

CrossingTargets meas_targets(const measure_record* record)
{
    CrossingTargets t { record->mr_rise, record->mr_fall, record->mr_cross, false, false };
    t.none = t.rise == MEAS_COUNT_NONE && t.fall == MEAS_COUNT_NONE && t.cross == MEAS_COUNT_NONE;
    t.last = t.rise == MEAS_COUNT_LAST || t.fall == MEAS_COUNT_LAST || t.cross == MEAS_COUNT_LAST;
    return t;
}

// The second considered point (or the restart of an inner DC sweep) sets
// the direction and may count the first rise or fall. A crossing counted
// inside the first interval is an event like any later one; at the restart
// of an inner sweep the interval spans two sweeps and reports nothing.
void meas_when_start(CrossingWalk* walk, const CrossingTargets& t, double v, double level, bool twoVectors,
                     double threshold, bool restart)
{
    walk->cross = 0;
    if (v >= level) {
        walk->direction = 1;
        if (walk->vPrev <= level) {
            walk->rise = 1;
            walk->cross = 1;
            walk->event = !restart && t.fall != MEAS_COUNT_LAST;
        }
    } else {
        walk->direction = -1;
        if (!twoVectors && walk->vPrev >= threshold) {
            walk->fall = 1;
            walk->cross = 1;
            walk->event = !restart && t.rise != MEAS_COUNT_LAST;
        }
    }
}

// After the counting at a point: true when the crossing between the
// previous point and this one is the one to report (*stop then says
// whether the walk ends there).
inline bool meas_when_check(CrossingWalk* walk, const CrossingTargets& t, bool* stop)
{
    *stop = false;
    if (walk->cross == t.cross || walk->rise == t.rise || walk->fall == t.fall) {
        *stop = true;
        return true;
    }
    if (!walk->event)
        return false;
    walk->event = false;
    if (t.none) {
        *stop = true;
        return true;
    }
    if (t.last) {
        walk->lastFound = true;
        return true;
    }
    return false;
}

// A later point: counts a crossing of the level, then checks it.
inline bool meas_when_step(CrossingWalk* walk, const CrossingTargets& t, double v, double level, bool* stop)
{
    if (walk->direction < 0 && v >= level) {
        walk->rise++;
        walk->cross++;
        walk->direction = 1;
        walk->event = t.fall != MEAS_COUNT_LAST;
    } else if (walk->direction > 0 && v <= level) {
        walk->fall++;
        walk->cross++;
        walk->direction = -1;
        walk->event = t.rise != MEAS_COUNT_LAST;
    }
    return meas_when_check(walk, t, stop);
}

} // namespace

bool meas_mode_is(const measure_record* record, const char* mode)
{
    return record->mr_analysis && strcasecmp(record->mr_analysis, mode) == 0;
}

bool meas_complex_mode(const measure_record* record)
{
    return meas_mode_is(record, "ac") || meas_mode_is(record, "sp");
}

const vec_record* meas_vector(const char* name)
{
    const vec_record* vector = vec_get(name);
    if (!vector)
        std::fprintf(cp_cur_err, "Error: no such vector as %s.\n", name ? name : "");
    return vector;
}

double meas_part_value(const ComplexValue& c, char part)
{
    switch (part) {
    case 'd':
    case 'D': return 20.0 * std::log10(std::sqrt(c.real * c.real + c.imag * c.imag));
    case 'i':
    case 'I': return c.imag;
    case 'm':
    case 'M': return std::sqrt(c.real * c.real + c.imag * c.imag);
    case 'p':
    case 'P': {
        double phase = std::atan2(c.imag, c.real);
        return ft_units_degrees ? phase * 180.0 / MEAS_PI : phase;
    }
    default: return c.real;
    }
}

MeasReader meas_reader(const vec_record* vector, char part, bool complexMode)
{
    MeasReader reader;
    if (vector->vr_flags & VF_REAL) {
        reader.real = vector->vr_real;
    } else {
        reader.complex = vector->vr_complex;
        reader.part = part;
        reader.parts = complexMode;
    }
    return reader;
}

double meas_complex_part(const vec_record* vector, int i, char part, bool complexMode)
{
    if (i < 0 || i >= vector->vr_length)
        return 0.0;
    return meas_reader(vector, part, complexMode)(i);
}

double meas_interpolate(const MeasReader& vector, const MeasReader& scale, int j, double x)
{
    double before = vector(j - 1);
    double s0 = scale(j - 1);
    double s1 = scale(j);
    if (s1 == s0)
        return before;
    return before + (x - s0) * (vector(j) - before) / (s1 - s0);
}

double meas_interpolate_at(const vec_record* vector, const vec_record* scale, int j, double x, char part,
                           bool complexMode)
{
    if (j < 1 || j >= vector->vr_length || j >= scale->vr_length)
        return 0.0;
    return meas_interpolate(meas_reader(vector, part, complexMode), meas_reader(scale, 0, false), j, x);
}

void meas_when(measure_record* record)
{
    record->mr_found = false;
    const vec_record* first = meas_vector(record->mr_vector);
    if (!first)
        return;
    const vec_record* second = nullptr;
    if (record->mr_vector2 && !(second = meas_vector(record->mr_vector2)))
        return;
    const vec_record* scale = plot_cur ? plot_cur->pl_scalevec : nullptr;
    if (!scale) {
        std::fputs("Error: no scale vector.\n", cp_cur_err);
        return;
    }
    bool complexMode = meas_complex_mode(record);
    bool dc = meas_mode_is(record, "dc");
    bool tran = !complexMode && !dc;
    int n = meas_points(first, scale);
    if (second && second->vr_length < n)
        n = second->vr_length;

    const MeasReader readFirst = meas_reader(first, record->mr_part, complexMode);
    const MeasReader readSecond = second ? meas_reader(second, record->mr_part2, complexMode) : MeasReader {};
    const MeasReader readScale = meas_reader(scale, 0, false);
    const CrossingTargets targets = meas_targets(record);
    const bool twoVectors = second != nullptr;
    const double value = record->mr_value;
    // In a DC sweep TD becomes the first sweep value: a later point with
    // that value starts an inner sweep again.
    double delay = dc && n > 0 ? readScale(0) : record->mr_delay;
    record->mr_delay = delay;
    double found = 0.0;
    CrossingWalk walk;
    for (int i = 0; i < n; i++) {
        double v = readFirst(i);
        double s = readScale(i);
        double w = twoVectors ? readSecond(i) : 0.0;
        double level = twoVectors ? w : value;
        if ((tran && s < delay) || (complexMode && s < 0.0))
            continue;
        bool restart = dc && walk.considered > 1 && s == delay;
        bool stop = false;
        bool report = false;
        if (walk.considered == 1 || restart) {
            meas_when_start(&walk, targets, v, level, twoVectors, value, restart);
            // A crossing inside the first interval is reported as a later
            // one would be.
            report = !restart && walk.cross == 1 && meas_when_check(&walk, targets, &stop);
        } else if (walk.considered > 1) {
            report = meas_when_step(&walk, targets, v, level, &stop);
        }
        if (report) {
            found = meas_crossing(walk.sPrev, s, walk.vPrev, v, walk.wPrev, w, twoVectors, value);
            if (stop) {
                record->mr_result = found;
                record->mr_found = true;
                return;
            }
        }
        walk.vPrev = v;
        walk.sPrev = s;
        walk.wPrev = w;
        walk.considered++;
    }
    record->mr_found = walk.lastFound;
    record->mr_result = walk.lastFound ? found : 0.0;
}

void meas_find_at(measure_record* record, double x)
{
    record->mr_found = false;
    const vec_record* vector = meas_vector(record->mr_vector);
    if (!vector)
        return;
    const vec_record* scale = plot_cur ? plot_cur->pl_scalevec : nullptr;
    if (!scale) {
        std::fputs("Error: no such vector time, frequency or dc.\n", cp_cur_err);
        return;
    }
    bool complexMode = meas_complex_mode(record);
    bool dc = meas_mode_is(record, "dc");
    int n = meas_points(vector, scale);
    MeasReader readVector = meas_reader(vector, record->mr_part, complexMode);
    MeasReader readScale = meas_reader(scale, 0, false);
    for (int i = 1; i < n; i++) {
        double s0 = readScale(i - 1);
        double s1 = readScale(i);
        if ((s0 <= x && x <= s1) || (dc && s0 >= x && x >= s1)) {
            record->mr_result = meas_interpolate(readVector, readScale, i, x);
            record->mr_found = true;
            return;
        }
    }
    record->mr_result = 0.0;
}
