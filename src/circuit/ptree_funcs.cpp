// The operator and function routines of source expressions and the tables
// that name them. Every routine returns +infinity to signal a value out of
// range; -infinity and NaN are ordinary results.
#include "circuit/parse_tree.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr double ptInfinity = std::numeric_limits<double>::infinity();
constexpr double ptTwoPi = 6.283185307179586;
constexpr double ptPi = 3.141592653589793;

double ptGmin = 0.0;

double pt_plus(double a, double b)
{
    return a + b;
}

double pt_minus(double a, double b)
{
    return a - b;
}

double pt_times(double a, double b)
{
    return a * b;
}

// The divisor moves away from 0 by gmin (NaN counts as not negative).
double pt_divide(double a, double b)
{
    double c = b < 0 ? b - ptGmin : b + ptGmin;
    if (c == 0)
        return ptInfinity;
    return a / c;
}

// A negative base takes an integer exponent when b is that close to one,
// else the magnitude of the base. The divisor is b + 0.001 as written, so a
// negative exponent always counts as close.
double pt_power(double a, double b)
{
    if (!(a < 0))
        return std::pow(a, b);
    double t = std::trunc(b);
    if (std::fabs(b - t) / (b + 0.001) < 1e-06)
        return std::pow(a, t);
    return std::pow(std::fabs(a), b);
}

double pt_min(double a, double b)
{
    return a > b ? b : a;
}

double pt_max(double a, double b)
{
    return a > b ? a : b;
}

// x less a whole number of periods; the quotient is truncated to a 32-bit
// integer, and an argument whose quotient does not fit is used as it is.
double pt_reduce(double x, double period)
{
    double q = std::trunc(x / period);
    if (!(std::fabs(q) <= static_cast<double>(INT32_MAX)))
        return x;
    return x - static_cast<double>(static_cast<int32_t>(q)) * period;
}

double pt_acos(double x, const PwlPoints*)
{
    return std::acos(x);
}

double pt_acosh(double x, const PwlPoints*)
{
    if (x < 1)
        x = 1;
    return std::log(x + std::sqrt(x * x - 1));
}

double pt_asin(double x, const PwlPoints*)
{
    return std::asin(x);
}

double pt_asinh(double x, const PwlPoints*)
{
    return std::log(x + std::sqrt(x * x + 1));
}

double pt_atan(double x, const PwlPoints*)
{
    return std::atan(x);
}

double pt_atanh(double x, const PwlPoints*)
{
    if (x < -1)
        x = -1 + ptGmin + 1e-10;
    else if (x > 1)
        x = 1 - ptGmin - 1e-10;
    return 0.5 * std::log((1 + x) / (1 - x));
}

double pt_cos(double x, const PwlPoints*)
{
    return std::cos(pt_reduce(x, ptTwoPi));
}

double pt_cosh(double x, const PwlPoints*)
{
    return std::cosh(x);
}

double pt_exp(double x, const PwlPoints*)
{
    return std::exp(x);
}

double pt_ln(double x, const PwlPoints*)
{
    if (x < 0)
        return ptInfinity;
    return std::log(x);
}

double pt_log(double x, const PwlPoints*)
{
    if (x <= 0)
        return ptInfinity;
    return std::log10(x);
}

double pt_sin(double x, const PwlPoints*)
{
    return std::sin(pt_reduce(x, ptTwoPi));
}

double pt_sinh(double x, const PwlPoints*)
{
    return std::sinh(x);
}

double pt_sqrt(double x, const PwlPoints*)
{
    if (x < 0)
        return ptInfinity;
    return std::sqrt(x);
}

double pt_tan(double x, const PwlPoints*)
{
    return std::tan(pt_reduce(x, ptPi));
}

double pt_tanh(double x, const PwlPoints*)
{
    return std::tanh(x);
}

double pt_uminus(double x, const PwlPoints*)
{
    return -x;
}

double pt_abs(double x, const PwlPoints*)
{
    return x < 0 ? -x : x;
}

double pt_sgn(double x, const PwlPoints*)
{
    if (x > 0)
        return 1;
    if (x < 0)
        return -1;
    return 0;
}

double pt_ustep(double x, const PwlPoints*)
{
    if (x < 0)
        return 0;
    if (x > 0)
        return 1;
    return 0.5;
}

double pt_uramp(double x, const PwlPoints*)
{
    return x < 0 ? 0 : x;
}

double pt_ustep2(double x, const PwlPoints*)
{
    if (x <= 0)
        return 0;
    if (x <= 1)
        return x;
    return 1;
}

// The segment of the table that x falls on: below the first point the
// first segment, above the last point the last one, at an inner point the
// segment to its right. A one-point table has no segment: *lo == *hi.
void pt_pwl_segment(double x, const PwlPoints* points, int* lo, int* hi)
{
    int n = points->count / 2;
    *lo = 0;
    *hi = n > 0 ? n - 1 : 0;
    const double* v = points->values;
    while (*hi - *lo > 1) {
        int mid = (*lo + *hi) / 2;
        if (x < v[2 * mid])
            *hi = mid;
        else
            *lo = mid;
    }
}

// A table of one point gives that point's value everywhere, with slope 0.
double pt_pwl(double x, const PwlPoints* points)
{
    if (!points || points->count < 2)
        return 0;
    int lo = 0;
    int hi = 0;
    pt_pwl_segment(x, points, &lo, &hi);
    const double* v = points->values;
    if (lo == hi)
        return v[2 * lo + 1];
    double x0 = v[2 * lo], y0 = v[2 * lo + 1];
    double x1 = v[2 * hi], y1 = v[2 * hi + 1];
    return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

double pt_pwl_derivative(double x, const PwlPoints* points)
{
    if (!points || points->count < 2)
        return 0;
    int lo = 0;
    int hi = 0;
    pt_pwl_segment(x, points, &lo, &hi);
    if (lo == hi)
        return 0;
    const double* v = points->values;
    return (v[2 * hi + 1] - v[2 * lo + 1]) / (v[2 * hi] - v[2 * lo]);
}

double pt_eq0(double x, const PwlPoints*)
{
    return x == 0 ? 1 : 0;
}

double pt_ne0(double x, const PwlPoints*)
{
    return x != 0 ? 1 : 0;
}

double pt_gt0(double x, const PwlPoints*)
{
    return x > 0 ? 1 : 0;
}

double pt_lt0(double x, const PwlPoints*)
{
    return x < 0 ? 1 : 0;
}

double pt_ge0(double x, const PwlPoints*)
{
    return x >= 0 ? 1 : 0;
}

double pt_le0(double x, const PwlPoints*)
{
    return x <= 0 ? 1 : 0;
}

constexpr PtRoutine pt_unary(PtFunctionRoutine f)
{
    PtRoutine r {};
    r.unary = f;
    return r;
}

constexpr PtRoutine pt_binary(PtOperatorRoutine f)
{
    PtRoutine r {};
    r.binary = f;
    return r;
}

// Columns: name, id, routine. Searched in this order by exact name.
const PtFunctionRow ptFunctionTable[] = {
    { "abs", PTF_ABS, pt_unary(pt_abs) },
    { "acos", PTF_ACOS, pt_unary(pt_acos) },
    { "acosh", PTF_ACOSH, pt_unary(pt_acosh) },
    { "asin", PTF_ASIN, pt_unary(pt_asin) },
    { "asinh", PTF_ASINH, pt_unary(pt_asinh) },
    { "atan", PTF_ATAN, pt_unary(pt_atan) },
    { "atanh", PTF_ATANH, pt_unary(pt_atanh) },
    { "cos", PTF_COS, pt_unary(pt_cos) },
    { "cosh", PTF_COSH, pt_unary(pt_cosh) },
    { "exp", PTF_EXP, pt_unary(pt_exp) },
    { "ln", PTF_LN, pt_unary(pt_ln) },
    { "log", PTF_LOG, pt_unary(pt_log) },
    { "sgn", PTF_SGN, pt_unary(pt_sgn) },
    { "sin", PTF_SIN, pt_unary(pt_sin) },
    { "sinh", PTF_SINH, pt_unary(pt_sinh) },
    { "sqrt", PTF_SQRT, pt_unary(pt_sqrt) },
    { "tan", PTF_TAN, pt_unary(pt_tan) },
    { "tanh", PTF_TANH, pt_unary(pt_tanh) },
    { "u", PTF_USTEP, pt_unary(pt_ustep) },
    { "uramp", PTF_URAMP, pt_unary(pt_uramp) },
    { "-", PTF_UMINUS, pt_unary(pt_uminus) },
    { "u2", PTF_USTEP2, pt_unary(pt_ustep2) },
    { "pwl", PTF_PWL, pt_unary(pt_pwl) },
    { "pwl_derivative", PTF_PWL_DERIVATIVE, pt_unary(pt_pwl_derivative) },
    { "eq0", PTF_EQ0, pt_unary(pt_eq0) },
    { "ne0", PTF_NE0, pt_unary(pt_ne0) },
    { "gt0", PTF_GT0, pt_unary(pt_gt0) },
    { "lt0", PTF_LT0, pt_unary(pt_lt0) },
    { "ge0", PTF_GE0, pt_unary(pt_ge0) },
    { "le0", PTF_LE0, pt_unary(pt_le0) },
    { "pow", PTF_POW, pt_binary(pt_power) },
    { "min", PTF_MIN, pt_binary(pt_min) },
    { "max", PTF_MAX, pt_binary(pt_max) },
};
static_assert(sizeof(ptFunctionTable) / sizeof(ptFunctionTable[0]) == PT_FUNCTION_COUNT);

// Columns: kind, name, routine. Searched in this order.
const PtOperatorRow ptOperatorTable[] = {
    { PT_COMMA, ",", nullptr },
    { PT_PLUS, "+", pt_plus },
    { PT_MINUS, "-", pt_minus },
    { PT_TIMES, "*", pt_times },
    { PT_DIVIDE, "/", pt_divide },
    { PT_POWER, "^", pt_power },
};
static_assert(sizeof(ptOperatorTable) / sizeof(ptOperatorTable[0]) == 6);

} // namespace

const PtFunctionRow* pt_function_named(const char* name)
{
    for (const PtFunctionRow& row : ptFunctionTable) {
        if (std::strcmp(row.name, name) == 0)
            return &row;
    }
    return nullptr;
}

const PtFunctionRow* pt_function_row(int id)
{
    for (const PtFunctionRow& row : ptFunctionTable) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

const PtOperatorRow* pt_operator_row(int kind)
{
    for (const PtOperatorRow& row : ptOperatorTable) {
        if (row.kind == kind)
            return &row;
    }
    return nullptr;
}

bool pt_function_takes_two(int id)
{
    return id == PTF_POW || id == PTF_MIN || id == PTF_MAX;
}

void pt_set_gmin(double gmin)
{
    ptGmin = gmin;
}
