// The element routines of the built-in functions that work point by point
// or over a whole vector: magnitudes and phases, logarithms, roots and
// trigonometry, reductions (mean, vecmax, ...), and the random functions.
// interpolate, deriv and group_delay, which use the plots' scales, are in
// expr_scale_functions.cpp.
#include "frontend/expr/expr_functions.h"

#include "frontend/cmdlang/words.h"
#include "frontend/vars/variables.h"

#include "circuit/util/memory.h"
#include "circuit/util/random.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double FUNC_PI = 3.14159265358979323846;
// The most points vector() and unitvec() make.
constexpr double EXPR_VECTOR_LIMIT = 16777216.0;

// An empty vector still gets room for one element, so that an empty result is not mistaken for a
// failure: the callers take a null pointer as an error.
double* func_real(int length)
{
    return mem_alloc_array<double>(static_cast<size_t>(length > 0 ? length : 1));
}

ComplexValue* func_complex(int length)
{
    return mem_alloc_array<ComplexValue>(static_cast<size_t>(length > 0 ? length : 1));
}

// This only prints. The routine that calls it must also release what it has allocated and return
// null.
void func_range_error(const char* what)
{
    std::fprintf(cp_cur_err, "Error: argument out of range for %s\n", what);
}

// Angles are calculated in radians and converted only on the way out: pi/2 becomes 90 when degrees
// are in use.
double func_angle_out(double radians)
{
    return ft_units_degrees ? radians * 180.0 / FUNC_PI : radians;
}

// The inverse of func_angle_out, for arguments: 90 becomes pi/2 when degrees are in use. It must
// be applied once to each value.
double func_angle_in(double value)
{
    return ft_units_degrees ? value * FUNC_PI / 180.0 : value;
}

// hypot avoids the overflow that squaring the parts could cause: parts near 1e200 have a finite
// modulus although their squares do not fit a double.
double func_modulus(ComplexValue z)
{
    return std::hypot(z.real, z.imag);
}

// A routine whose result has the argument's kind and length, from one rule
// for real points and one for complex points.
template <typename RealRule, typename ComplexRule>
void* func_pointwise(void* data, int kind, int length, int* newLength, int* newKind, RealRule realRule,
                     ComplexRule complexRule)
{
    *newLength = length;
    *newKind = kind;
    if (kind == EXPR_REAL) {
        const double* in = static_cast<const double*>(data);
        double* out = func_real(length);
        for (int i = 0; i < length; i++) {
            // A rule returns false after printing its own message. One bad point discards the
            // whole result, and null tells the evaluator to stop. The points are visited from 0
            // upwards, which rules that carry a running state depend on.
            if (!realRule(in[i], &out[i])) {
                mem_release(out);
                return nullptr;
            }
        }
        return out;
    }
    const ComplexValue* in = static_cast<const ComplexValue*>(data);
    ComplexValue* out = func_complex(length);
    for (int i = 0; i < length; i++) {
        if (!complexRule(in[i], &out[i])) {
            mem_release(out);
            return nullptr;
        }
    }
    return out;
}

// A routine whose result is real, from one value per point.
template <typename RealRule, typename ComplexRule>
void* func_to_real(void* data, int kind, int length, int* newLength, int* newKind, RealRule realRule,
                   ComplexRule complexRule)
{
    *newLength = length;
    *newKind = EXPR_REAL;
    double* out = func_real(length);
    for (int i = 0; i < length; i++) {
        // The data is cast by its kind at each point, so only the rule that matches the kind is
        // ever called. Both rules write a double, which is why one output array serves both cases.
        bool ok = kind == EXPR_REAL ? realRule(static_cast<const double*>(data)[i], &out[i])
                                    : complexRule(static_cast<const ComplexValue*>(data)[i], &out[i]);
        if (!ok) {
            mem_release(out);
            return nullptr;
        }
    }
    return out;
}

// Applies a rule to each part of each point (the random functions).
template <typename PartRule>
void* func_each_part(void* data, int kind, int length, int* newLength, int* newKind, PartRule rule)
{
    // These rules cannot fail, so the wrappers return true for each point.
    return func_pointwise(
        data, kind, length, newLength, newKind,
        [&](double x, double* out) {
            *out = rule(x);
            return true;
        },
        [&](ComplexValue z, ComplexValue* out) {
            // A complex point uses the rule twice, real part first. For the random functions that
            // means two independent draws, and swapping the lines would change the sequence for a
            // given seed.
            out->real = rule(z.real);
            out->imag = rule(z.imag);
            return true;
        });
}

// The value of point 0 as a count: |x| or the modulus, truncated; 1 for 0.
int func_count_of_first(void* data, int kind, int length)
{
    if (length < 1)
        return 1;
    // Examples: 3.9 gives 3, -3 gives 3, 3+4j gives 5, and 0.5 truncates to 0 and so gives 1.
    double magnitude = kind == EXPR_REAL ? std::fabs(static_cast<const double*>(data)[0])
                                         : func_modulus(static_cast<const ComplexValue*>(data)[0]);
    // A bound on the count keeps a stray huge argument from exhausting memory.
    if (magnitude > EXPR_VECTOR_LIMIT)
        magnitude = EXPR_VECTOR_LIMIT;
    // The limit above also keeps this conversion defined, since a double beyond the range of int
    // must not be cast.
    int m = static_cast<int>(magnitude);
    return m == 0 ? 1 : m;
}

// One point reduced from all: mean, largest, smallest (parts separately).
template <typename Reduce>
void* func_reduce(void* data, int kind, int length, int* newLength, int* newKind, Reduce reduce)
{
    // The reducers read point 0 or divide by the number of points, so an empty vector has to be
    // turned away before they run.
    if (length < 1) {
        func_range_error("mean");
        return nullptr;
    }
    *newLength = 1;
    *newKind = kind;
    if (kind == EXPR_REAL) {
        double* out = func_real(1);
        const double* in = static_cast<const double*>(data);
        // The reducer gets a function from index to value instead of an array, so one reducer
        // serves real data and each part of complex data.
        out[0] = reduce([&](int i) { return in[i]; }, length);
        return out;
    }
    const ComplexValue* in = static_cast<const ComplexValue*>(data);
    ComplexValue* out = func_complex(1);
    // The parts are reduced independently, so the result need not be one of the points: the
    // largest of 1+5j and 3+2j is 3+5j.
    out[0].real = reduce([&](int i) { return in[i].real; }, length);
    out[0].imag = reduce([&](int i) { return in[i].imag; }, length);
    return out;
}

// Calculates sin z / cos z from the real functions, with cos z = u - jv. Both parts are converted
// from degrees here when degrees are in use, so callers pass unconverted values.
bool func_complex_tan(ComplexValue z, ComplexValue* out)
{
    double a = func_angle_in(z.real);
    double b = func_angle_in(z.imag);
    double u = std::cos(a) * std::cosh(b);
    double v = std::sin(a) * std::sinh(b);
    // Only a denominator u - jv of exactly 0 fails; a real or purely
    // imaginary argument has v or u equal to 0 and a finite tangent.
    if (u == 0.0 && v == 0.0) {
        func_range_error("tan");
        return false;
    }
    // (sin a cosh b + j cos a sinh b) / (u - j v), scaled division.
    ComplexValue n { std::sin(a) * std::cosh(b), std::cos(a) * std::sinh(b) };
    ComplexValue d { u, -v };
    // Dividing by the larger part first keeps the ratio r at most 1 in size, so the squares of the
    // denominator are not formed and cannot overflow. Since the parts are not both 0, the larger
    // one is nonzero.
    if (std::fabs(d.real) >= std::fabs(d.imag)) {
        double r = d.imag / d.real;
        double s = d.real + r * d.imag;
        *out = ComplexValue { (n.real + r * n.imag) / s, (n.imag - r * n.real) / s };
    } else {
        double r = d.real / d.imag;
        double s = d.imag + r * d.real;
        *out = ComplexValue { (n.real * r + n.imag) / s, (n.imag * r - n.real) / s };
    }
    return true;
}

// The principal square root: real part at least 0, imaginary part with the
// sign of b. u = sqrt((r + |a|) / 2) is the larger part; the other is
// |b| / (2u), since (u + jv)^2 = u^2 - v^2 + 2juv.
bool func_complex_sqrt(ComplexValue z, ComplexValue* out)
{
    double a = z.real;
    double b = z.imag;
    double r = func_modulus(z);
    // Zero is handled apart because u would be 0 and the division below would be 0/0, an invalid
    // operation that discards the whole result.
    if (r == 0.0) {
        *out = ComplexValue { 0.0, 0.0 };
        return true;
    }
    // Taking |a| makes this a sum of two non-negative numbers, so nothing cancels when a is
    // negative. For -3+4j, r is 5, u is 2 and v is 4/4 = 1; as a is negative the parts swap and
    // the root is 1+2j.
    double u = std::sqrt((r + std::fabs(a)) / 2.0);
    double v = std::fabs(b) / (2.0 * u);
    if (a >= 0.0)
        *out = ComplexValue { u, b < 0.0 ? -v : v };
    else
        *out = ComplexValue { v, b < 0.0 ? -u : u };
    return true;
}

} // namespace

EXPR_ELEMENT_ROUTINE(cx_mag)
{
    return func_to_real(
        data, kind, length, newLength, newKind, [](double x, double* o) { *o = std::fabs(x); return true; },
        [](ComplexValue z, double* o) { *o = func_modulus(z); return true; });
}

// Each phase stands by itself within -pi to pi, so a rotating vector shows jumps; cx_cph is the
// continuous form.
EXPR_ELEMENT_ROUTINE(cx_ph)
{
    return func_to_real(
        data, kind, length, newLength, newKind, [](double, double* o) { *o = 0.0; return true; },
        [](ComplexValue z, double* o) { *o = func_angle_out(std::atan2(z.imag, z.real)); return true; });
}

EXPR_ELEMENT_ROUTINE(cx_cph)
{
    *newLength = length;
    *newKind = EXPR_REAL;
    double* out = func_real(length);
    if (kind == EXPR_REAL)
        return out;
    const ComplexValue* in = static_cast<const ComplexValue*>(data);
    double previous = 0.0;
    for (int i = 0; i < length; i++) {
        double t = std::atan2(in[i].imag, in[i].real);
        // Adds the multiple of a full turn that brings t within half a turn of the previous point.
        // After 3.0, a raw phase of -3.0 gives floor(-0.955 + 0.5) = -1, so one turn is added and
        // the phase becomes 3.283.
        if (i > 0)
            t -= 2.0 * FUNC_PI * std::floor((t - previous) / (2.0 * FUNC_PI) + 0.5);
        // The corrected phase is kept, not the raw one, so turns add up along the vector.
        previous = t;
        out[i] = t;
    }
    // Degrees are applied in a second pass because the unwrapping above compares phases in
    // radians.
    for (int i = 0; i < length; i++)
        out[i] = func_angle_out(out[i]);
    return out;
}

// Multiplies by j, which turns a+bj into -b+aj. The result is complex even for real data, so the
// output kind does not follow the argument's.
EXPR_ELEMENT_ROUTINE(cx_j)
{
    *newLength = length;
    *newKind = EXPR_COMPLEX;
    ComplexValue* out = func_complex(length);
    for (int i = 0; i < length; i++) {
        if (kind == EXPR_REAL) {
            out[i] = ComplexValue { 0.0, static_cast<const double*>(data)[i] };
        } else {
            ComplexValue z = static_cast<const ComplexValue*>(data)[i];
            out[i] = ComplexValue { -z.imag, z.real };
        }
    }
    return out;
}

EXPR_ELEMENT_ROUTINE(cx_real)
{
    return func_to_real(
        data, kind, length, newLength, newKind, [](double x, double* o) { *o = x; return true; },
        [](ComplexValue z, double* o) { *o = z.real; return true; });
}

EXPR_ELEMENT_ROUTINE(cx_imag)
{
    return func_to_real(
        data, kind, length, newLength, newKind, [](double x, double* o) { *o = x; return true; },
        [](ComplexValue z, double* o) { *o = z.imag; return true; });
}

// Gives 1 for a value above 0 and 0 otherwise, with 0 itself giving 0. For complex data only the
// real part is tested.
EXPR_ELEMENT_ROUTINE(cx_pos)
{
    return func_to_real(
        data, kind, length, newLength, newKind, [](double x, double* o) { *o = x > 0.0 ? 1.0 : 0.0; return true; },
        [](ComplexValue z, double* o) { *o = z.real > 0.0 ? 1.0 : 0.0; return true; });
}

EXPR_ELEMENT_ROUTINE(cx_db)
{
    return func_to_real(
        data, kind, length, newLength, newKind,
        [](double x, double* o) {
            // The logarithm needs a positive value, so a real 0 or negative point fails the whole
            // vector. A value of 10 gives 20 and 0.1 gives -20.
            if (x <= 0.0) {
                func_range_error("db");
                return false;
            }
            *o = 20.0 * std::log10(x);
            return true;
        },
        [](ComplexValue z, double* o) {
            // A complex point is judged by its modulus, so only exactly 0 is refused here.
            double r = func_modulus(z);
            if (r == 0.0) {
                func_range_error("db");
                return false;
            }
            *o = 20.0 * std::log10(r);
            return true;
        });
}

namespace {

// The shared part of the logarithms. The caller supplies the real logarithm and the name for the
// message; the result keeps the argument's kind.
template <typename Log>
void* func_logarithm(void* data, int kind, int length, int* newLength, int* newKind, const char* name, Log log)
{
    return func_pointwise(
        data, kind, length, newLength, newKind,
        [&](double x, double* o) {
            // Real data gives real results, and a negative number has no real logarithm, so it is
            // refused. Zero is accepted and gives minus infinity directly, without calling the
            // logarithm.
            if (x < 0.0) {
                func_range_error(name);
                return false;
            }
            *o = x == 0.0 ? -HUGE_VAL : log(x);
            return true;
        },
        [&](ComplexValue z, ComplexValue* o) {
            // The modulus is tested first because a zero point has no direction; it gets minus
            // infinity with an imaginary part of 0.
            double r = func_modulus(z);
            *o = r == 0.0 ? ComplexValue { -HUGE_VAL, 0.0 } : ComplexValue { log(r), std::atan2(z.imag, z.real) };
            return true;
        });
}

} // namespace

EXPR_ELEMENT_ROUTINE(cx_log)
{
    return func_logarithm(data, kind, length, newLength, newKind, "log", [](double x) { return std::log10(x); });
}

EXPR_ELEMENT_ROUTINE(cx_ln)
{
    return func_logarithm(data, kind, length, newLength, newKind, "ln", [](double x) { return std::log(x); });
}

EXPR_ELEMENT_ROUTINE(cx_exp)
{
    return func_pointwise(
        data, kind, length, newLength, newKind, [](double x, double* o) { *o = std::exp(x); return true; },
        [](ComplexValue z, ComplexValue* o) {
            // Uses exp(x+jy) = exp(x)(cos y + j sin y). Here y is in radians whatever the angle
            // setting, unlike in cx_sin: an imaginary part of pi gives about -1.
            double m = std::exp(z.real);
            *o = ComplexValue { m * std::cos(z.imag), m * std::sin(z.imag) };
            return true;
        });
}

// The result's kind depends on the data, not just on the argument's kind, so callers must read
// newKind.
EXPR_ELEMENT_ROUTINE(cx_sqrt)
{
    if (kind == EXPR_REAL) {
        const double* in = static_cast<const double*>(data);
        // A single negative point makes the whole result complex, since a vector has one kind: {4,
        // 9} gives the real {2, 3}, while {4, -9} gives 2+0j and 0+3j.
        bool negative = std::any_of(in, in + length, [](double x) { return x < 0.0; });
        *newLength = length;
        if (!negative) {
            *newKind = EXPR_REAL;
            double* out = func_real(length);
            for (int i = 0; i < length; i++)
                out[i] = std::sqrt(in[i]);
            return out;
        }
        *newKind = EXPR_COMPLEX;
        ComplexValue* out = func_complex(length);
        for (int i = 0; i < length; i++)
            out[i] = in[i] < 0.0 ? ComplexValue { 0.0, std::sqrt(-in[i]) } : ComplexValue { std::sqrt(in[i]), 0.0 };
        return out;
    }
    // Real data has returned above, so the real rule is there only to fill its parameter.
    return func_pointwise(
        data, kind, length, newLength, newKind, [](double, double*) { return false; }, func_complex_sqrt);
}

EXPR_ELEMENT_ROUTINE(cx_sin)
{
    return func_pointwise(
        data, kind, length, newLength, newKind,
        [](double x, double* o) { *o = std::sin(func_angle_in(x)); return true; },
        [](ComplexValue z, ComplexValue* o) {
            // Uses sin(a+jb) = sin a cosh b + j cos a sinh b. Both parts are converted before they
            // enter the formula.
            double a = func_angle_in(z.real);
            double b = func_angle_in(z.imag);
            *o = ComplexValue { std::sin(a) * std::cosh(b), std::cos(a) * std::sinh(b) };
            return true;
        });
}

EXPR_ELEMENT_ROUTINE(cx_cos)
{
    return func_pointwise(
        data, kind, length, newLength, newKind,
        [](double x, double* o) { *o = std::cos(func_angle_in(x)); return true; },
        [](ComplexValue z, ComplexValue* o) {
            // Uses cos(a+jb) = cos a cosh b - j sin a sinh b; the minus sign is what sets it apart
            // from the pattern in cx_sin.
            double a = func_angle_in(z.real);
            double b = func_angle_in(z.imag);
            *o = ComplexValue { std::cos(a) * std::cosh(b), -std::sin(a) * std::sinh(b) };
            return true;
        });
}

EXPR_ELEMENT_ROUTINE(cx_tan)
{
    return func_pointwise(
        data, kind, length, newLength, newKind,
        [](double x, double* o) {
            double a = func_angle_in(x);
            // Only a cosine of exactly 0 is refused, as the quotient would have no finite value
            // there.
            if (std::cos(a) == 0.0) {
                func_range_error("tan");
                return false;
            }
            *o = std::sin(a) / std::cos(a);
            return true;
        },
        func_complex_tan);
}

EXPR_ELEMENT_ROUTINE(cx_sinh)
{
    return func_pointwise(
        data, kind, length, newLength, newKind,
        [](double x, double* o) { *o = std::sinh(func_angle_in(x)); return true; },
        [](ComplexValue z, ComplexValue* o) {
            // Uses sinh(a+jb) = sinh a cos b + j cosh a sin b, with both parts converted as in the
            // circular functions.
            double a = func_angle_in(z.real);
            double b = func_angle_in(z.imag);
            *o = ComplexValue { std::sinh(a) * std::cos(b), std::cosh(a) * std::sin(b) };
            return true;
        });
}

EXPR_ELEMENT_ROUTINE(cx_cosh)
{
    return func_pointwise(
        data, kind, length, newLength, newKind,
        [](double x, double* o) { *o = std::cosh(func_angle_in(x)); return true; },
        [](ComplexValue z, ComplexValue* o) {
            // Uses cosh(a+jb) = cosh a cos b + j sinh a sin b.
            double a = func_angle_in(z.real);
            double b = func_angle_in(z.imag);
            *o = ComplexValue { std::cosh(a) * std::cos(b), std::sinh(a) * std::sin(b) };
            return true;
        });
}

EXPR_ELEMENT_ROUTINE(cx_tanh)
{
    return func_pointwise(
        data, kind, length, newLength, newKind,
        [](double x, double* o) {
            double a = func_angle_in(x);
            if (std::cosh(a) == 0.0) {
                func_range_error("tanh");
                return false;
            }
            *o = std::sinh(a) / std::cosh(a);
            return true;
        },
        [](ComplexValue z, ComplexValue* o) {
            // tanh z = -j tan(j z); the angle conversion happens inside the
            // tangent, so j z is formed from the unconverted parts.
            ComplexValue t;
            // A failure has already been reported by the tangent, so no second message is printed.
            // With t = p+qj, the final factor -j gives q-pj.
            if (!func_complex_tan(ComplexValue { -z.imag, z.real }, &t))
                return false;
            *o = ComplexValue { t.imag, -t.real };
            return true;
        });
}

// The arctangent is an angle, so the conversion applies to the result and not to the argument: 1
// gives 45 in degrees. The output is real for either kind.
EXPR_ELEMENT_ROUTINE(cx_atan)
{
    return func_to_real(
        data, kind, length, newLength, newKind,
        [](double x, double* o) { *o = func_angle_out(std::atan(x)); return true; },
        [](ComplexValue z, double* o) { *o = func_angle_out(std::atan(z.real)); return true; });
}

EXPR_ELEMENT_ROUTINE(cx_norm)
{
    // The first pass finds the largest magnitude and the second divides by it, so the signs and
    // the ratio of complex parts are kept: {1, -4} becomes {0.25, -1}.
    double largest = 0.0;
    for (int i = 0; i < length; i++) {
        double m = kind == EXPR_REAL ? std::fabs(static_cast<const double*>(data)[i])
                                     : func_modulus(static_cast<const ComplexValue*>(data)[i]);
        largest = std::max(largest, m);
    }
    // Dividing by 0 is avoided here. An empty vector also ends in this branch, because largest
    // keeps its starting value.
    if (largest == 0.0) {
        std::fputs("Error: can't normalize a 0 vector\n", cp_cur_err);
        return nullptr;
    }
    return func_pointwise(
        data, kind, length, newLength, newKind, [&](double x, double* o) { *o = x / largest; return true; },
        [&](ComplexValue z, ComplexValue* o) {
            *o = ComplexValue { z.real / largest, z.imag / largest };
            return true;
        });
}

EXPR_ELEMENT_ROUTINE(cx_uminus)
{
    return func_pointwise(
        data, kind, length, newLength, newKind, [](double x, double* o) { *o = -x; return true; },
        [](ComplexValue z, ComplexValue* o) { *o = ComplexValue { -z.real, -z.imag }; return true; });
}

EXPR_ELEMENT_ROUTINE(cx_not)
{
    // A complex point is "zero" when both its parts are.
    return func_to_real(
        data, kind, length, newLength, newKind, [](double x, double* o) { *o = x == 0.0 ? 1.0 : 0.0; return true; },
        [](ComplexValue z, double* o) { *o = (z.real == 0.0 && z.imag == 0.0) ? 1.0 : 0.0; return true; });
}

// Each part x is replaced by a random integer's remainder on division by floor(x): for 6.7 the
// divisor is 6.
EXPR_ELEMENT_ROUTINE(cx_rnd)
{
    // Called once ahead of the first draw, not for each point, so that all draws of one call come
    // from the same running sequence.
    rnd_apply_seed_var();
    return func_each_part(data, kind, length, newLength, newKind, [](double x) {
        double m = std::floor(x);
        // Guards both steps below: a value outside this range could not be cast to int, and a
        // divisor of 0 would be undefined. A value such as 0.5 has a floor of 0 and gives 0.
        if (m > 2147483647.0 || m < -2147483647.0 || m == 0.0)
            return 0.0;
        int divisor = static_cast<int>(m);
        return static_cast<double>(rnd_rand() % divisor);
    });
}

EXPR_ELEMENT_ROUTINE(cx_sunif)
{
    rnd_apply_seed_var();
    // The argument's values are ignored; only its length and kind set how many draws are made. The
    // draw is stretched and shifted: 0.25 becomes -0.5 and 0.75 becomes 0.5.
    return func_each_part(data, kind, length, newLength, newKind, [](double) { return 2.0 * rnd_uniform() - 1.0; });
}

EXPR_ELEMENT_ROUTINE(cx_poisson)
{
    rnd_apply_seed_var();
    // Each part of the argument is the parameter of its own draw, so one vector can hold different
    // parameters.
    return func_each_part(data, kind, length, newLength, newKind,
                          [](double x) { return static_cast<double>(rnd_poisson(x)); });
}

EXPR_ELEMENT_ROUTINE(cx_exponential)
{
    rnd_apply_seed_var();
    return func_each_part(data, kind, length, newLength, newKind, [](double x) {
        // Inverse transform: -x ln(u) turns a uniform draw into an exponential one with mean x.
        // For x = 2 and u = 0.5 the value is about 1.386.
        double u = rnd_uniform();
        // A draw of exactly 0 would give an infinite value.
        while (u <= 0.0)
            u = rnd_uniform();
        return -x * std::log(u);
    });
}

EXPR_ELEMENT_ROUTINE(cx_sgauss)
{
    rnd_apply_seed_var();
    // As in cx_sunif, the argument serves only for its length and kind.
    return func_each_part(data, kind, length, newLength, newKind, [](double) { return rnd_gauss_polar(); });
}

// A running average: each point is the mean of the points up to and including it, so {2, 4, 9}
// gives {2, 3, 5}.
EXPR_ELEMENT_ROUTINE(cx_avg)
{
    // The sums live outside the rules and are captured by reference, so they last from point to
    // point. This works only because func_pointwise calls the rule once for each point in rising
    // order.
    double sumReal = 0.0;
    double sumImag = 0.0;
    int count = 0;
    return func_pointwise(
        data, kind, length, newLength, newKind,
        [&](double x, double* o) {
            // The point is added and the count raised before the division, so the first divisor is
            // 1 and not 0.
            sumReal += x;
            *o = sumReal / ++count;
            return true;
        },
        [&](ComplexValue z, ComplexValue* o) {
            sumReal += z.real;
            sumImag += z.imag;
            ++count;
            *o = ComplexValue { sumReal / count, sumImag / count };
            return true;
        });
}

// The division by n relies on func_reduce having refused an empty vector.
EXPR_ELEMENT_ROUTINE(cx_mean)
{
    return func_reduce(data, kind, length, newLength, newKind, [](auto at, int n) {
        double sum = 0.0;
        for (int i = 0; i < n; i++)
            sum += at(i);
        return sum / n;
    });
}

EXPR_ELEMENT_ROUTINE(cx_vecmax)
{
    return func_reduce(data, kind, length, newLength, newKind, [](auto at, int n) {
        // Starting from the first point and not from 0 gives the right answer for a vector of
        // negative values only: {-5, -2} gives -2.
        double best = at(0);
        for (int i = 1; i < n; i++)
            best = std::max(best, at(i));
        return best;
    });
}

EXPR_ELEMENT_ROUTINE(cx_vecmin)
{
    return func_reduce(data, kind, length, newLength, newKind, [](auto at, int n) {
        // Started from the first point for the same reason: with 0 as the start, {5, 2} would give
        // 0 and not 2.
        double best = at(0);
        for (int i = 1; i < n; i++)
            best = std::min(best, at(i));
        return best;
    });
}

// The data is not read, so the kind does not matter and an empty argument gives 0.
EXPR_ELEMENT_ROUTINE(cx_length)
{
    *newLength = 1;
    *newKind = EXPR_REAL;
    double* out = func_real(1);
    out[0] = length;
    return out;
}

EXPR_ELEMENT_ROUTINE(cx_vector)
{
    int m = func_count_of_first(data, kind, length);
    *newLength = m;
    *newKind = EXPR_REAL;
    double* out = func_real(m);
    for (int i = 0; i < m; i++)
        out[i] = i;
    return out;
}

// Makes m ones, with the count taken as in cx_vector: an argument of 3 gives {1, 1, 1}.
EXPR_ELEMENT_ROUTINE(cx_unitvec)
{
    int m = func_count_of_first(data, kind, length);
    *newLength = m;
    *newKind = EXPR_REAL;
    double* out = func_real(m);
    for (int i = 0; i < m; i++)
        out[i] = 1.0;
    return out;
}

// Differences between neighbouring points, not divided by any spacing. The ends use their one
// neighbour, and an inner point uses the points on both sides: {1, 4, 9} gives {3, 8, 5}.
EXPR_ELEMENT_ROUTINE(cx_vecd)
{
    if (length < 1) {
        func_range_error("deriv");
        return nullptr;
    }
    *newLength = length;
    *newKind = kind;
    // One point has no neighbour: its difference is 0.
    auto difference = [length](auto at, int i) {
        // This test must come first: with one point, index 0 would otherwise go on to read point
        // 1, past the end of the data.
        if (length == 1)
            return 0.0;
        if (i == 0)
            return at(1) - at(0);
        if (i == length - 1)
            return at(length - 1) - at(length - 2);
        return at(i + 1) - at(i - 1);
    };
    if (kind == EXPR_REAL) {
        const double* in = static_cast<const double*>(data);
        double* out = func_real(length);
        // The result goes to a separate array because each difference needs the original values of
        // its neighbours; overwriting in place would spoil the next point.
        for (int i = 0; i < length; i++)
            out[i] = difference([in](int k) { return in[k]; }, i);
        return out;
    }
    const ComplexValue* in = static_cast<const ComplexValue*>(data);
    ComplexValue* out = func_complex(length);
    for (int i = 0; i < length; i++) {
        // Differences are linear, so the two parts can be worked out independently and together
        // form the complex difference.
        out[i].real = difference([in](int k) { return in[k].real; }, i);
        out[i].imag = difference([in](int k) { return in[k].imag; }, i);
    }
    return out;
}
