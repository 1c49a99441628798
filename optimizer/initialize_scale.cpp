// scaleto: from the search's normalised coordinates to parameter values.
#include "initialize.h"

#include <cmath>

namespace {

// y may miss its bound by rounding (x = 10 lands a step above outb): up to
// this share of the range it is put on the bound.
constexpr double scaletoRoundingShare = 1e-12;

void scaleto_check_positive(double outa, double outb, const char* scaleName)
{
    if (outa < 0)
        OptFail("initialize - scaleto -- 'outa' cannot be negative in %s\n", scaleName);
    if (outb < 0)
        OptFail("initialize - scaleto -- 'outb' cannot be negative in %s\n", scaleName);
}

// Step 7: within [low, high], a rounding step outside put on the bound.
double scaleto_within(double y, double low, double high)
{
    // The slack grows with the range: for [0, 100] it is 1e-10. A value farther outside than that
    // ends the program and is not clamped.
    double slack = scaletoRoundingShare * (high - low);
    if (y < low && low - y <= slack)
        return low;
    if (y > high && y - high <= slack)
        return high;
    if (y < low)
        OptFail("initialize - scaleto -- Initial value in *.cfg is lower than the minimum value\n");
    if (y > high)
        OptFail("initialize - scaleto -- Initial value in *.cfg is larger than the maximum value\n");
    return y;
}

} // namespace

double scaleto(double x, double ina, double inb, double outa, double outb, int scale)
{
    // Comes first because each scale divides by the width.
    if (CompareReals(ina, inb) == 0)
        OptFail("initialize - scaleto -- 'ina' and 'inb' cannot be equal\n");
    double width = inb - ina;
    switch (scale) {
    // Example: 5 from [0, 10] onto [2, 6] gives 5 * 4 / 10 + (10 * 2 - 0 * 6) / 10 = 4.
    case LIN_DOUBLE: return scaleto_within(x * (outb - outa) / width + (inb * outa - ina * outb) / width, outa, outb);
    case LIN_INT: {
        // The bounds are widened to whole numbers so that the rounded result can reach them, and
        // the range check uses the widened bounds too.
        double a = std::floor(outa);
        double b = std::ceil(outb);
        return scaleto_within(std::rint(x * (b - a) / width + (inb * a - ina * b) / width), a, b);
    }
    case LOG_DOUBLE: {
        scaleto_check_positive(outa, outb, "LOG_DOUBLE");
        // t is the share of the input range covered, and the interpolation runs between the
        // logarithms: 5 from [0, 10] onto [1, 100] has t = 0.5 and gives 10, not 50.5.
        double t = (x - ina) / width;
        return scaleto_within(std::exp(t * (std::log(outb) - std::log(outa)) + std::log(outa)), outa, outb);
    }
    case LOG_INT: {
        scaleto_check_positive(outa, outb, "LOG_INT");
        double a = std::floor(outa);
        double b = std::ceil(outb);
        double t = (x - ina) / width;
        return scaleto_within(std::rint(std::exp(t * (std::log(b) - std::log(a)) + std::log(a))), a, b);
    }
    default: OptFail("initialize - scaleto -- Something unexpected has happened!\n");
    }
}

void InitializeCheckLogRanges()
{
    // Fixed rows are passed over and the first unused row ends the scan.
    for (const OptParameter& row : parameters) {
        if (row.scale == 0)
            break;
        if (!row.optimise)
            continue;
        if (row.scale == LOG_DOUBLE && row.min <= 0)
            OptFail("initialize - scaleto -- 'outa' cannot be negative in LOG_DOUBLE\n");
        // Tests the floor because scaleto takes the logarithm of the floored minimum: 0.5 would
        // become 0 there.
        if (row.scale == LOG_INT && std::floor(row.min) <= 0)
            OptFail("initialize - scaleto -- 'outa' cannot be negative in LOG_INT\n");
    }
}
