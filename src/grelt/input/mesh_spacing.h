// Automatic spacing of one mesh interval by geometric series.
//
// An interval of length L gets steps that grow by a ratio from a given
// spacing at one end (one-sided), from both ends until they meet
// (two-sided), or from one end until they reach a largest spacing and then
// stay at it (max-limited). Each search estimates a total step count from
// the suggested ratio, tries that total and the next, shifts steps between
// the two parts until they join smoothly, and keeps the candidate whose
// ratio lies nearest the suggested one. A search that finds none reports
// its warning and gives 100.
#pragma once

#include "circuit/util/errors.h"

struct MeshCardRec;

// 1 + r + ... + r^(n-1), for a real n: 0 when r < 0 or n <= 0, 1 when
// r = 0, the second-order form near r = 1.
double geometricSum(double r, double n);

// The real number of steps of a series from h growing by r that spans L.
double intervalCountForRatio(double length, double h, double r);

// The ratio r with h * geometricSum(r, n) = length, searched upwards from
// r0 in steps of 0.2 and then halved; 0 when there is none.
double solveRatioForCount(double r0, int n, double length, double h);

// The common ratio r with hA * geometricSum(r, a) + hB * geometricSum(r, b)
// = length; 0 when there is none.
double solveRatioForTwoCounts(double r0, int a, int b, double length, double hA, double hB);

// The roots of a x^2 + b x + c = 0 by the stable form: the count (0 or 2)
// and the two roots in the order of that form.
int solveQuadratic(double a, double b, double c, double* first, double* second);

// n steps from h with the ratio (0 or 100).
ErrorCode oneSidedSpacing(double length, double h, double r, int* n, double* ratio);

// startCount steps growing from hStart and endCount growing from hEnd.
ErrorCode twoSidedSpacing(double length, double hStart, double hEnd, double r, int* startCount, double* startRatio,
                          int* endCount, double* endRatio);

// geometric steps growing from h, then uniform steps of hMax.
ErrorCode maxLimitedSpacing(double length, double h, double hMax, double r, int* geometric, double* ratio,
                            int* uniform);

// The steps of a checked card's interval: startCount from the start
// growing by startRatio, uniformCount of h.max, endCount shrinking to h.end
// by 1/endRatio. 100 when the card gives no spacing or none fits.
struct IntervalSpacing {
    int startCount;
    double startRatio;
    int endCount;
    double endRatio;
    int uniformCount;
};
ErrorCode autoSpaceInterval(const MeshCardRec* card, IntervalSpacing* spacing);
