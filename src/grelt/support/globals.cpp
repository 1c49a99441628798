/*
 * Derives the normalisation factors of a device temperature and probes the floating-point
 * arithmetic for the limits of the Bernoulli function and of exp. computeGlobals fills the shared
 * currentGlobals and copies it out; restoreGlobals copies such a record back without recomputing,
 * so the record must have been filled before. The machine limits do not depend on the temperature
 * and live in a global of their own.
 */
#include "grelt/support/globals.h"

#include <cmath>
#include <cstdlib>

GLOBvalues currentGlobals = {};
MachineLimits machineLimits = {};

namespace {

[[noreturn]] void globalsNull(const char* text)
{
    std::fprintf(stderr, "%s", text);
    std::exit(-1);
}

// The smallest power of two whose sum with 1 differs from 1, doubled.
double machineEpsilon()
{
    // In IEEE doubles rounded to nearest the loop stops at b = 2^-53, whose sum with 1 rounds back
    // to 1, so the result is 2^-52, about 2.2e-16.
    volatile double b = 1.0;
    while (1.0 + b > 1.0)
        b = b / 2.0;
    return 2.0 * b;
}

// Where the series 1/(1 + x/2) and x/(exp(x) - 1) part by more than eps:
// bisection on [0, 1]. exp(x) - 1 is taken as expm1(x), so that the direct
// form carries no cancellation of its own and the limit is the series'.
double bernoulliSeriesLimit(double eps)
{
    double lo = 0.0;
    double hi = 1.0;
    double x = 0.5;
    for (;;) {
        double series = 1.0 / (1.0 + 0.5 * x);
        double direct = x / std::expm1(x);
        // The series leaves out the x^2/6 term of the denominator, so it lies above the direct
        // form and the difference needs no absolute value. The test fails once x^2/12 passes eps,
        // near x = 5e-8.
        if (series - direct <= eps * (series + direct))
            lo = x;
        else
            hi = x;
        double next = 0.5 * (lo + hi);
        if (std::fabs(next - x) <= 2.220446049250313e-16 || !((lo + hi) * 2.0 * eps < hi - lo))
            return next;
        x = next;
    }
}

} // namespace

void computeGlobals(GLOBvalues* record, double temperature)
{
    GLOBvalues& g = currentGlobals;
    g.Temp = temperature;
    g.RelTemp = temperature / 300.0;
    g.Vt = temperature * GRELT_BOLTZMANN / GRELT_CHARGE;
    g.VNorm = g.Vt;
    g.EpsNorm = GRELT_EPS_NORM;
    double scale = 2.509e19 * std::pow(g.RelTemp, 1.5);
    // The logarithm must be positive, so the temperature has to lie above 1/0.259, about 3.9 K.
    double nc = scale * std::pow(0.262 * std::log(0.259 * temperature), 1.5);
    double nv = scale * std::pow(1.039 + 5.477e-4 * temperature - 2.326e-7 * temperature * temperature, 1.5);
    g.NNorm = std::sqrt(nc) * std::sqrt(nv);
    // Each factor from here on is built from ones set above it, so the order matters. At 300 K
    // NNorm is about 3.1e19 /cm^3 and LNorm 7.3e-8 cm.
    g.LNorm = std::sqrt(g.Vt * g.EpsNorm / (GRELT_CHARGE * g.NNorm));
    g.TNorm = g.LNorm * g.LNorm / g.Vt;
    g.JNorm = GRELT_CHARGE * g.NNorm * g.Vt / g.LNorm;
    g.GNorm = g.JNorm / g.Vt;
    g.ENorm = g.Vt / g.LNorm;
    g.RefPsi = 0.0 / g.Vt;
    if (!record)
        globalsNull("Error: tried to get from NIL GLOBvalues\n");
    *record = g;
}

void restoreGlobals(const GLOBvalues* record)
{
    if (!record)
        globalsNull("Error: tried to get from NIL GLOBvalues\n");
    currentGlobals = *record;
}

void printGlobals(FILE* stream, const GLOBvalues* record)
{
    if (!record)
        globalsNull("Error: tried to print NIL GLOBvalues\n");
    const GLOBvalues& g = *record;
    std::fprintf(stream, "*** GLOBAL PARAMETERS AT %g deg K\n", g.Temp);
    std::fprintf(stream, "****** Temperature-Dependent Voltages\n");
    std::fprintf(stream, "%12s: % .4e %-12s\t", "Vt", g.Vt, "V");
    std::fprintf(stream, "%12s: % .4e %-12s\n", "RefPsi", g.RefPsi * g.VNorm, "V");
    std::fprintf(stream, "****** Normalization Factors\n");
    const struct {
        const char* label;
        double value;
        const char* unit;
    } norms[] = {
        { "EpsNorm", g.EpsNorm, "F/cm" }, { "VNorm", g.VNorm, "V" },      { "NNorm", g.NNorm, "/cm^3" },
        { "LNorm", g.LNorm, "cm" },       { "TNorm", g.TNorm, "s" },      { "JNorm", g.JNorm, "A/cm^2" },
        { "GNorm", g.GNorm, "A/V" },      { "ENorm", g.ENorm, "V/cm" },
    };
    for (const auto& n : norms)
        std::fprintf(stream, "%12s: % .4e %-12s\n", n.label, n.value, n.unit);
}

void computeMachineLimits()
{
    double eps = machineEpsilon();
    machineLimits.bernoulliSeriesLimit = bernoulliSeriesLimit(eps);
    machineLimits.bernoulliAsymptoticLimit = -std::log(eps);
    double x = 80.0;
    // The loop ends on the first whole x whose exp(-x) underflows to 0, hence the step back by
    // one: 745 where subnormal numbers are kept.
    while (std::exp(-x) > 0.0)
        x += 1.0;
    machineLimits.expArgumentLimit = x - 1.0;
}
