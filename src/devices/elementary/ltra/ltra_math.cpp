// The lossy line's numerical helpers: modified Bessel functions, the RLC
// responses, interpolation weights, integrals of a straight line, the
// straight-line test, and the convolution coefficients of a time step.
#include "devices/elementary/ltra/ltra_defs.h"

#include "circuit/util/memory.h"
#include "circuit/util/numbers.h"

#include <cmath>
#include <numbers>

namespace {

// The polynomials of the small-argument forms (in t = x/3.75, t^2 powers)
// and of the large-argument forms (in 1/t), for I0 and I1.
double LTRAsmallI0(double t2)
{
    // Meant for |x| below 3.75, which keeps t2 under 1; at x = 0 it gives exactly 1.
    return 1 + t2 * (3.5156229 + t2 * (3.0899424 + t2 * (1.2067492 + t2 * (0.2659732 + t2 * (0.0360768 + t2 * 0.0045813)))));
}
double LTRAsmallI1DivX(double t2)
{
    // Gives I1(x)/x rather than I1(x), so callers that need the quotient never divide by zero: at
    // x = 0 it is 0.5. Callers that want I1 multiply by x.
    return 0.5 + t2 * (0.87890594 + t2 * (0.51498869 + t2 * (0.15084934 + t2 * (0.02658733 + t2 * (0.00301532 + t2 * 0.00032411)))));
}
double LTRAlargeI0(double u)
{
    // Takes u = 3.75/x, at most 1, and leaves out the factor e^x / sqrt(x), which lets the scaled
    // forms merge the exponentials first.
    return 0.39894228 + u * (0.01328592 + u * (0.00225319 + u * (-0.00157565 + u * (0.00916281 + u * (-0.02057706 + u * (0.02635537 + u * (-0.01647633 + u * 0.00392377)))))));
}
double LTRAlargeI1(double u)
{
    return 0.39894228 + u * (-0.03988024 + u * (-0.00362018 + u * (0.00163801 + u * (-0.01031555 + u * (0.02282967 + u * (-0.02895312 + u * (0.01787654 + u * -0.00420059)))))));
}

// e^(-s) I0(x) and e^(-s) I1(x)/x for x >= 0, without overflow when x
// and s are both large.
double LTRAscaledI0(double x, double s)
{
    if (x < 3.75) {
        double t = x / 3.75;
        return std::exp(-s) * LTRAsmallI0(t * t);
    }
    // The exponents are subtracted before exp is taken. For x = s = 1000 this gives about 0.0126,
    // whereas e^1000 alone would overflow a double.
    return std::exp(x - s) / std::sqrt(x) * LTRAlargeI0(3.75 / x);
}
double LTRAscaledI1(double x, double s)
{
    if (x < 3.75) {
        double t = x / 3.75;
        return std::exp(-s) * x * LTRAsmallI1DivX(t * t);
    }
    return std::exp(x - s) / std::sqrt(x) * LTRAlargeI1(3.75 / x);
}
double LTRAscaledI1DivX(double x, double s)
{
    if (x < 3.75) {
        double t = x / 3.75;
        // No division by x on this branch, so x = 0 gives e^(-s)/2.
        return std::exp(-s) * LTRAsmallI1DivX(t * t);
    }
    return std::exp(x - s) / (x * std::sqrt(x)) * LTRAlargeI1(3.75 / x);
}

// F1 of the RLC type: the integral of the first response.
double LTRArlcF1(double x, double beta)
{
    // With beta = 0 the bracket is 1 and the result 0, so a line without this loss gets no
    // convolution from the first response.
    double y = beta * x;
    return x * (LTRAscaledI0(y, y) + LTRAscaledI1(y, y)) - x;
}

// F1, F2, F3 of the RC type.
double LTRArcF1(double x, const LtraModel* m)
{
    // Its derivative, sqrt(cOverR / (pi*x)), is unbounded at x = 0. Working from the integral
    // keeps the newest interval's coefficient finite.
    return 2 * std::sqrt(m->cOverR * x / std::numbers::pi);
}
double LTRArcErfc(double w)
{
    // The argument is the square of erfc's own; from w = 100, that is erfc(10), the value is far
    // below anything that matters in the sums and is taken as 0.
    return w >= 100 ? 0.0 : num_erfc(std::sqrt(w));
}
double LTRArcF2(double x, const LtraModel* m)
{
    // Zero is also the limit as x falls to 0, and the early return avoids dividing by x below.
    if (x <= 0)
        return 0;
    double q = m->rcLenSquared;
    double w = q / (4 * x);
    return (x + q / 2) * LTRArcErfc(w) - std::sqrt(x * q / std::numbers::pi) * std::exp(-w);
}
double LTRArcF3(double x, const LtraModel* m)
{
    if (x <= 0)
        return 0;
    double q = m->rcLenSquared;
    double w = q / (4 * x);
    return std::sqrt(m->cOverR) * (2 * std::sqrt(x / std::numbers::pi) * std::exp(-w) - std::sqrt(q) * LTRArcErfc(w));
}

// The coefficients of a response given by its integral F: f = F(x(k))/x(k)
// and c[j] = s(j) - s(j+1) for j = k .. 1.
template <typename F> double LTRAintegralCoefficients(F&& integral, double t, const double* times, int k, double* c)
{
    // The waveform counts as straight between samples, so a sample's weight is the mean response
    // over the interval before it minus the mean over the one after. For F = x*x, times 0, 1, 2
    // and t = 3, first is 1, c[2] = 3 - 1 = 2 and c[1] = 5 - 3 = 2. The weights telescope: first
    // plus all c[j] equals the oldest mean, here 5.
    double xk = t - times[k];
    double first = xk > 0 ? integral(xk) / xk : 0.0;
    double next = first;
    for (int j = k; j >= 1; j--) {
        double xj = t - times[j];
        double xprev = t - times[j - 1];
        double delta = times[j] - times[j - 1];
        // Coincident time points would divide by zero; such an interval counts as mean 0.
        double s = delta > 0 ? (integral(xprev) - integral(xj)) / delta : 0.0;
        c[j] = s - next;
        next = s;
    }
    return first;
}

} // namespace

double LTRAbesselI0(double x)
{
    // I0 is even, so the magnitude is enough. The result grows like e^|x| and exp overflows a
    // double above about 709, which is why the RLC responses use the scaled forms.
    double a = std::fabs(x);
    if (a < 3.75) {
        double t = a / 3.75;
        return LTRAsmallI0(t * t);
    }
    return std::exp(a) / std::sqrt(a) * LTRAlargeI0(3.75 / a);
}

double LTRAbesselI1(double x)
{
    double a = std::fabs(x);
    double value = 0;
    if (a < 3.75) {
        double t = a / 3.75;
        value = a * LTRAsmallI1DivX(t * t);
    } else {
        value = std::exp(a) / std::sqrt(a) * LTRAlargeI1(3.75 / a);
    }
    // I1 is odd, so the sign dropped by fabs is restored here; the quotient I1(x)/x below is even
    // and needs no such step.
    return x < 0 ? -value : value;
}

double LTRAbesselI1DivX(double x)
{
    double a = std::fabs(x);
    if (a < 3.75) {
        double t = a / 3.75;
        return LTRAsmallI1DivX(t * t);
    }
    return std::exp(a) / (a * std::sqrt(a)) * LTRAlargeI1(3.75 / a);
}

// Zero until the wave arrives at td, then a jump to alpha^2 * td * e^(-beta*td) / 2, since I1(z)/z
// tends to 1/2 as z goes to 0. Later values decay through the scaled Bessel form, which takes z
// and beta*x together so that neither exponential is formed alone.
double LTRArlcResponse2(double x, double td, double alpha, double beta)
{
    if (alpha == 0 || x < td)
        return 0;
    if (x == td)
        return alpha * alpha * td * std::exp(-beta * td) / 2;
    double z = alpha * std::sqrt(x * x - td * td);
    return alpha * alpha * td * LTRAscaledI1DivX(z, beta * x);
}

// Subtracting e^(-beta*td) makes this response start from 0 at td, because I0(0) = 1.
// LTRAcoeffsRLC relies on that when it passes 0 as the value at the delay.
double LTRArlcResponse3(double x, double td, double alpha, double beta)
{
    if (beta == 0 || x <= td)
        return 0;
    double z = alpha * std::sqrt(x * x - td * td);
    return LTRAscaledI0(z, beta * x) - std::exp(-beta * td);
}

// Returns 0 on success; on 1 the weights are left untouched. Exact hits are tested first, so they
// succeed even if other points coincide. For times 0, 1, 2 and t = 1.5 the weights are -0.125,
// 0.75 and 0.375, which add up to 1.
int LTRAquadWeights(double t, double t1, double t2, double t3, double* w1, double* w2, double* w3)
{
    if (t == t1) {
        *w1 = 1, *w2 = 0, *w3 = 0;
        return 0;
    }
    if (t == t2) {
        *w1 = 0, *w2 = 1, *w3 = 0;
        return 0;
    }
    if (t == t3) {
        *w1 = 0, *w2 = 0, *w3 = 1;
        return 0;
    }
    if (t1 == t2 || t2 == t3 || t1 == t3)
        return 1;
    *w1 = (t - t2) * (t - t3) / ((t1 - t2) * (t1 - t3));
    *w2 = (t - t1) * (t - t3) / ((t2 - t1) * (t2 - t3));
    *w3 = (t - t1) * (t - t2) / ((t3 - t1) * (t3 - t2));
    return 0;
}

// Here coincident points fail before exact hits are tested, again leaving the weights as they
// were. Outside t1..t2 the formula extrapolates, with one weight negative.
int LTRAlinWeights(double t, double t1, double t2, double* w1, double* w2)
{
    if (t1 == t2)
        return 1;
    if (t == t1) {
        *w1 = 1, *w2 = 0;
        return 0;
    }
    if (t == t2) {
        *w1 = 0, *w2 = 1;
        return 0;
    }
    *w2 = (t - t1) / (t2 - t1);
    *w1 = 1 - *w2;
    return 0;
}

// Integrates from lo to hi the line through (t1, loValue) and (t2, hiValue). Values 1 and 3 at
// times 0 and 2 give 1*2 + 0.5*1*4 = 4 over the full interval.
double LTRAlineArea(double lo, double hi, double loValue, double hiValue, double t1, double t2)
{
    if (t2 == t1)
        return 0;
    return loValue * (hi - lo) +
           0.5 * (hiValue - loValue) / (t2 - t1) * ((hi - t1) * (hi - t1) - (lo - t1) * (lo - t1));
}

// Integrates the same kind of line twice: the inner integral runs from otherLo to u, the outer one
// takes u from lo to hi. A constant 2 from 0 to 3, with otherLo = 0, gives 0.5 * 2 * 9 = 9.
double LTRAlineDoubleArea(double lo, double hi, double otherLo, double loValue, double hiValue, double t1, double t2)
{
    if (t2 == t1)
        return 0;
    double a = hi - t1;
    double b = lo - t1;
    double o = otherLo - t1;
    return 0.5 * (((a * a * a - b * b * b) / 3 - (hi - lo) * o * o) * (hiValue - loValue) / (t2 - t1) +
                  loValue * ((hi - otherLo) * (hi - otherLo) - (lo - otherLo) * (lo - otherLo)));
}

// Asks whether dropping the middle point changes the area under the magnitudes noticeably. At
// times 0, 1, 2 the values 1, 2, 3 give 1.5 + 2.5 against 4, a difference of 0, while 1, 4, 3 give
// 6 against 4. The comparison is strict, so with both tolerances 0 even a straight line returns 0.
int LTRAstraightTest(double t1, double v1, double t2, double v2, double t3, double v3, double reltol, double abstol)
{
    double a1 = std::fabs(t2 - t1) * (std::fabs(v1) + std::fabs(v2)) / 2;
    double a2 = std::fabs(t3 - t2) * (std::fabs(v2) + std::fabs(v3)) / 2;
    double a3 = std::fabs(t3 - t1) * (std::fabs(v1) + std::fabs(v3)) / 2;
    return std::fabs(a3 - a1 - a2) < (a1 + a2) * reltol + abstol ? 1 : 0;
}

// The three arrays share one length and grow together until index k fits: from length 0 with k =
// 12 and growth 10 they reach 20. The new tail is cleared because reallocation leaves it unset.
void LTRAgrowCoefficients(LtraModel* model, int k, int growth)
{
    if (model->c1 && model->coeffLength > k)
        return;
    int length = model->coeffLength;
    while (length <= k)
        length += growth > 0 ? growth : 10;
    size_t bytes = static_cast<size_t>(length) * sizeof(double);
    model->c1 = static_cast<double*>(mem_realloc(model->c1, bytes));
    model->c2 = static_cast<double*>(mem_realloc(model->c2, bytes));
    model->c3 = static_cast<double*>(mem_realloc(model->c3, bytes));
    for (int j = model->coeffLength; j < length; j++)
        model->c1[j] = model->c2[j] = model->c3[j] = 0;
    model->coeffLength = length;
}

void LTRAcoeffsRC(LtraModel* model, double t, const double* times, int k)
{
    model->f1 = LTRAintegralCoefficients([&](double x) { return LTRArcF1(x, model); }, t, times, k, model->c1);
    model->f2 = LTRAintegralCoefficients([&](double x) { return LTRArcF2(x, model); }, t, times, k, model->c2);
    model->f3 = LTRAintegralCoefficients([&](double x) { return LTRArcF3(x, model); }, t, times, k, model->c3);
}

void LTRAcoeffsRLC(LtraModel* model, double t, const double* times, int k)
{
    double td = model->td;
    double alpha = model->alpha;
    double beta = model->beta;
    int a = 0;
    // Picks the newest time point older than td, strictly: one whose age equals td yields the
    // point before it. With times 0, 1, 2, t = 3 and td = 1.5, the ages are 3, 2, 1 and a becomes
    // 1.
    if (t > td) {
        a = k;
        for (int j = k; j >= 0; j--) {
            double x = t - times[j];
            if (x == td) {
                a = j - 1;
                break;
            }
            if (x > td) {
                a = j;
                break;
            }
        }
    }
    model->delayIndex = a;
    model->f1 = LTRAintegralCoefficients([&](double x) { return LTRArlcF1(x, beta); }, t, times, k, model->c1);
    // c2 and c3 keep old contents here; the port sums skip them while delayIndex is not positive.
    if (a <= 0) {
        model->f2 = model->f3 = 0;
        return;
    }
    auto h2 = [&](double x) { return LTRArlcResponse2(x, td, alpha, beta); };
    auto h3 = [&](double x) { return LTRArlcResponse3(x, td, alpha, beta); };
    // The newest delayed interval is partial, running from td to the age of times[a]. The second
    // response is integrated twice and the third once, each taken as a straight line across it.
    double y = t - times[a];
    double h2T = h2(td);
    model->f2 = y > td ? LTRAlineDoubleArea(td, y, td, h2T, h2(y), td, y) / (y - td) : 0.0;
    model->f3 = y > td ? LTRAlineArea(td, y, 0, h3(y), td, y) / (y - td) : 0.0;
    double nextD = model->f2;
    double nextM = model->f3;
    double nextP = h2T;
    double nextX = a + 1 <= k ? t - times[a + 1] : 0.0;
    for (int j = a; j >= 1; j--) {
        double xj = t - times[j];
        double xprev = t - times[j - 1];
        double delta = times[j] - times[j - 1];
        double p = h2(xj);
        double pprev = h2(xprev);
        double d = delta > 0 ? LTRAlineDoubleArea(xj, xprev, xj, p, pprev, xj, xprev) / delta : 0.0;
        model->c2[j] = d - nextD + (xj - nextX) * (nextP + p) / 2;
        // The mean over the interval comes from its two end values, and differences of successive
        // means telescope as in LTRAintegralCoefficients.
        double m = (h3(xj) + h3(xprev)) / 2;
        model->c3[j] = m - nextM;
        nextD = d;
        nextM = m;
        nextP = p;
        nextX = xj;
    }
}
