// Smoothing functions for code models: characteristics whose derivatives
// stay continuous.
#include "mavric/cm_services.h"

#include "circuit/codemodel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// The parabola is used for whatever x comes in, so callers must pick the straight lines themselves
// outside the half width. halfWidth is a divisor and must not be 0. With the corner at (0, 0),
// halfWidth 1 and slopes 0 and 1, x = -1 gives 0 with slope 0, x = 0 gives 0.25 with slope 0.5,
// and x = 1 gives 1 with slope 1.
void cm_round_corner(double x, double cornerX, double cornerY, double halfWidth, double lowerSlope,
                     double upperSlope, double* y, double* dyDx)
{
    // The parabola that joins the two lines through the corner over
    // cornerX - d .. cornerX + d, with u = x - cornerX.
    double u = x - cornerX;
    double d = halfWidth;
    *y = cornerY + (lowerSlope + upperSlope) / 2 * u + (upperSlope - lowerSlope) / (4 * d) * (u * u + d * d);
    *dyDx = (lowerSlope + upperSlope) / 2 + (upperSlope - lowerSlope) * u / (2 * d);
}

void cm_blend_step(double x, double lowerX, double lowerY, double upperX, double upperY, double* y, double* dyDx)
{
    double width = upperX - lowerX;
    double middle = (lowerX + upperX) / 2;
    // This g lets each parabola cover half the rise, so value and slope agree at the middle. From
    // (0, 0) to (2, 4), g is 2, and x = 1 gives 2 with slope 4. When lowerX equals upperX neither
    // parabola is reached, which leaves a plain step.
    double g = 2 * (upperY - lowerY) / (width * width);
    if (x < lowerX) {
        *y = lowerY;
        *dyDx = 0;
    } else if (x < middle) {
        *y = lowerY + g * (x - lowerX) * (x - lowerX);
        *dyDx = 2 * g * (x - lowerX);
    } else if (x < upperX) {
        *y = upperY - g * (upperX - x) * (upperX - x);
        *dyDx = 2 * g * (upperX - x);
    } else {
        *y = upperY;
        *dyDx = 0;
    }
}

double cm_pwl_rounded(double x, const double* xs, const double* ys, int count, double fraction, double* dyDx)
{
    // With fewer than two points there is no segment to follow.
    if (count < 2) {
        mif_call_context.errorText = "ERROR - cm_pwl_rounded() - fewer than 2 points\n";
        *dyDx = 0;
        return count == 1 ? ys[0] : 0;
    }
    // The first segment's line also serves x left of xs[0], so the curve is extrapolated there,
    // not clamped; the last segment does the same on the right.
    if (x <= (xs[0] + xs[1]) / 2) {
        double slope = (ys[1] - ys[0]) / (xs[1] - xs[0]);
        *dyDx = slope;
        return ys[0] + slope * (x - xs[0]);
    }
    int last = count - 1;
    if (x >= (xs[last - 1] + xs[last]) / 2) {
        double slope = (ys[last] - ys[last - 1]) / (xs[last] - xs[last - 1]);
        *dyDx = slope;
        return ys[last] + slope * (x - xs[last]);
    }
    for (int i = 1; i < last; i++) {
        if (!(x < (xs[i] + xs[i + 1]) / 2))
            continue;
        double lowerWidth = xs[i] - xs[i - 1];
        double upperWidth = xs[i + 1] - xs[i];
        double lowerSlope = (ys[i] - ys[i - 1]) / lowerWidth;
        double upperSlope = (ys[i + 1] - ys[i]) / upperWidth;
        // An interior point serves x between its neighbouring midpoints, and a fraction up to 0.5
        // keeps the rounding inside them. Points at 0, 2 and 6 with fraction 0.25 give r = 0.5,
        // rounding from 1.5 to 2.5. A fraction of 0 keeps the corner sharp and avoids the division
        // in cm_round_corner.
        double r = fraction * std::min(lowerWidth, upperWidth);
        if (x < xs[i] - r) {
            *dyDx = lowerSlope;
            return ys[i] + lowerSlope * (x - xs[i]);
        }
        if (x < xs[i] + r) {
            double y = 0;
            cm_round_corner(x, xs[i], ys[i], r, lowerSlope, upperSlope, &y, dyDx);
            return y;
        }
        *dyDx = upperSlope;
        return ys[i] + upperSlope * (x - xs[i]);
    }
    // Points out of order: no interior point is nearest.
    *dyDx = 0;
    return std::nan("");
}

void cm_climit(double input, double offset, double upperControl, double lowerControl, double lowerDelta,
               double upperDelta, double limitRange, double gain, int fraction, double* y, double* dyDinput,
               double* dyDlower, double* dyDupper)
{
    double lo = lowerControl + lowerDelta;
    double hi = upperControl - upperDelta;
    // With fraction 1, limitRange is a share of the span: limits 0 and 10, zero deltas and 0.1
    // give r = 1, so y follows x from 1 to 9 and is flat from 11 up and from -1 down.
    double r = fraction == 1 ? limitRange * (hi - lo) : limitRange;
    if (hi - r < lo + r)
        std::printf("%s\n", "\n**** ERROR ****\n* CLIMIT function linear range less than zero. *\n");
    double x = (input + offset) * gain;
    double slope = 0;
    double blend = 0;
    if (x >= lo + r && x <= hi - r) {
        *y = x;
        *dyDinput = gain;
        *dyDlower = 0;
        *dyDupper = 0;
    } else if (x > hi - r) {
        // When r is 0 this test takes every x in this branch, so cm_round_corner is not called
        // with a zero half width.
        if (x >= hi + r) {
            *y = hi;
            *dyDinput = 0;
            *dyDlower = 0;
            *dyDupper = 1;
            return;
        }
        cm_round_corner(x, hi, hi, r, 1, 0, y, &slope);
        *dyDinput = slope * gain;
        *dyDlower = 0;
        // The control partial has its own blend, which reaches 1 at hi while y levels off only at
        // hi + r. The variable blend just receives the slope that cm_blend_step writes.
        cm_blend_step(x, hi - r, 0, hi, 1, dyDupper, &blend);
    } else {
        if (x <= lo - r) {
            *y = lo;
            *dyDinput = 0;
            *dyDlower = 1;
            *dyDupper = 0;
            return;
        }
        cm_round_corner(x, lo, lo, r, 0, 1, y, &slope);
        *dyDinput = slope * gain;
        *dyDupper = 0;
        cm_blend_step(x, lo, 1, lo + r, 0, dyDlower, &blend);
    }
}
