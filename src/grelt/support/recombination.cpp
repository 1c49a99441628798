/*
 * Evaluates two independent formulas together with their derivatives, writing the results through
 * pointers and keeping no state. The Auger switch and the limits between the Bernoulli regions
 * come from global settings.
 */
#include "grelt/support/recombination.h"

#include "grelt/input/numerical_settings.h"
#include "grelt/support/globals.h"

#include <cmath>

void recombination(double n, double p, double taun, double taup, double cnAug, double cpAug, double ni, double* u,
                   double* dudn, double* dudp)
{
    double d = n * p - ni * ni;
    // Since m grows by taup per n and by taun per p, these are the factors of d in the quotient
    // rule below.
    double m = taun * (p + ni) + taup * (n + ni);
    *u = d / m;
    *dudn = (p * m - d * taup) / (m * m);
    *dudp = (n * m - d * taun) / (m * m);
    // Adds to the values already stored, by the product rule on d v.
    if (numericalSettings.auger && d >= 0.0) {
        double v = cnAug * n + cpAug * p;
        *u += d * v;
        *dudn += p * v + d * cnAug;
        *dudp += n * v + d * cpAug;
    }
}

// dbmx is the derivative of B(-x) by x, not B' taken at -x, which is why it tends to +1 for large
// x.
void computeBernoulli(double x, double* bx, double* dbx, double* bmx, double* dbmx, bool derivatives)
{
    const double series = machineLimits.bernoulliSeriesLimit;
    const double asymptotic = machineLimits.bernoulliAsymptoticLimit;
    const double overflow = machineLimits.expArgumentLimit;
    double dB = 0.0;
    double dBm = 0.0;
    if (x <= -asymptotic) {
        if (x <= -overflow) {
            *bx = -x;
            *bmx = 0.0;
            dB = -1.0;
            dBm = 0.0;
        } else {
            double e = std::exp(x);
            *bx = -x;
            *bmx = -x * e;
            dB = -x * e - 1.0;
            dBm = -e * (x + 1.0);
        }
    } else if (std::fabs(x) <= series) {
        *bx = 1.0 / (1.0 + 0.5 * x);
        *bmx = 1.0 / (1.0 - 0.5 * x);
        // At x = 0, where the direct form would be 0 / 0, this branch gives 1 for both values and
        // -0.5 and 0.5 for the derivatives.
        dB = -(0.5 + x / 3.0) / (1.0 + x);
        dBm = (0.5 + 2.0 * x / 3.0) / (1.0 + x);
    } else if (x >= asymptotic) {
        if (x >= overflow) {
            *bx = 0.0;
            *bmx = x;
            dB = 0.0;
            dBm = 1.0;
        } else {
            double e = std::exp(-x);
            *bx = x * e;
            *bmx = x;
            dB = e * (1.0 - x);
            dBm = 1.0 - x * e;
        }
    } else {
        // One exponential: exp(x) - 1 from expm1(x), without cancellation,
        // except well below 0 where exp(x) < 1/2 and w - 1 loses nothing.
        double w = 0.0;
        double em1 = 0.0;
        if (x < -0.6931471805599453) {
            w = std::exp(x);
            em1 = w - 1.0;
        } else {
            em1 = std::expm1(x);
            w = em1 + 1.0;
        }
        double a = 1.0 / em1;
        *bx = x * a;
        *bmx = w * x * a;
        // Both derivatives follow from the values at hand: B' = a (1 - B(-x)), and B(-x) = B(x) +
        // x adds 1 to it, which is a (w - B(-x)) because w = 1 + 1 / a.
        dB = a * (1.0 - *bmx);
        dBm = a * (w - *bmx);
    }
    *dbx = derivatives ? dB : 0.0;
    *dbmx = derivatives ? dBm : 0.0;
}
