/*
 * Finds how many steps an interval gets and by what ratio they grow, so that they add up to its
 * length. autoSpaceInterval picks one of three solvers by the spacings the card gives. Each solver
 * estimates a real step count from the suggested ratio, tries whole counts next to it, fits the
 * ratio to them and prefers a result close to the suggestion. A ratio of 0 means that no solution
 * was found. The cards must have passed meshCheck, which sets the interval's ends and a usable
 * ratio.
 */
#include "grelt/input/mesh_spacing.h"

#include "grelt/input/card_report.h"
#include "grelt/input/card_rows.h"
#include "grelt/input/mesh_card.h"

#include "circuit/frontend_interface.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// A real count truncated toward zero, kept inside the int range.
int spacingCount(double x)
{
    // Only NaN differs from itself. It can come from a logarithm in the estimates, and converting
    // it to int would be undefined.
    if (!(x == x))
        return 0;
    // Half the int range leaves room for the + 1 and the sums that callers form from the count.
    return static_cast<int>(std::clamp(std::trunc(x), static_cast<double>(INT_MIN / 2), static_cast<double>(INT_MAX / 2)));
}

// The ratio at which f(r) = 0 for an f that rises with r: bracketed upwards
// from r0 in steps of 0.2, then halved on [0, r] (at most 50 times) until
// f is 0 or the bracket is narrower than 1e-6; 0 when the halving fails.
template <typename Residual>
double spacingBisect(double r0, Residual f)
{
    // The caller must make sure that f reaches 0 for some ratio, or this loop never ends.
    double hi = r0;
    do {
        hi += 0.2;
    } while (f(hi) < 0.0);
    double lo = 0.0;
    for (int halving = 0; halving < 50; halving++) {
        double t = 0.5 * (lo + hi);
        double ft = f(t);
        if (ft == 0.0 || hi - lo < 1e-6)
            return t;
        // An equal sign means the root lies above t. From a first bracket of [0, 1.2], 21 halvings
        // bring the width below 1e-6, well within the 50 allowed.
        if (f(lo) * ft > 0.0)
            lo = t;
        else
            hi = t;
    }
    return 0.0;
}

// The start counts a search has tried for one total: the moves between the
// two parts go one step at a time, so the tried counts are one range, and
// a move back into it would repeat a pair already seen.
struct SpacingVisits {
    int low;
    int high;
    bool seen(int count)
    {
        // Starting at 4, a move to 5 widens the range to 4..5, and a move back to 4 then ends the
        // search instead of bouncing between the two.
        if (count >= low && count <= high)
            return true;
        low = std::min(low, count);
        high = std::max(high, count);
        return false;
    }
};

} // namespace

// Sum of 1 + r + r^2 and so on over n terms; n may be fractional. Ratio 2 with 3 terms gives (1 -
// 8) / (1 - 2) = 7.
double geometricSum(double r, double n)
{
    if (r < 0.0 || n <= 0.0)
        return 0.0;
    if (r == 0.0)
        return 1.0;
    // The closed form tends to 0/0 near r = 1, so a first-order expansion replaces it there.
    if (std::fabs(r - 1.0) < 0.0001)
        return n * (1.0 + (r - 1.0) * (n - 1.0) / 2.0);
    return (1.0 - std::pow(r, n)) / (1.0 - r);
}

// Inverts h * geometricSum(r, n) = length for n: length 7, h 1 and ratio 2 give log(8) / log(2) =
// 3. The result is usually fractional.
double intervalCountForRatio(double length, double h, double r)
{
    if (std::fabs(r - 1.0) < 0.0001)
        return length / h;
    return std::log(1.0 - (1.0 - r) * length / h) / std::log(r);
}

double solveRatioForCount(double r0, int n, double length, double h)
{
    // Without steps the sum stays 0 and no bracket closes.
    if (h > length || (h < length && n < 2) || n < 1)
        return 0.0;
    // The guard above also excludes a single step shorter than the length, whose sum stays 1 at
    // any ratio. With two or more steps the sum grows without bound, so the bracket closes. For h
    // 1, 3 steps and length 7 the ratio is 2.
    return spacingBisect(r0, [=](double r) { return h * geometricSum(r, n) - length; });
}

double solveRatioForTwoCounts(double r0, int a, int b, double length, double hA, double hB)
{
    // At least one side needs two steps, since otherwise no ratio changes the total and the
    // bracketing would not end.
    if (hA + hB > length || (hA + hB < length && a < 2 && b < 2))
        return 0.0;
    return spacingBisect(r0, [=](double r) { return hA * geometricSum(r, a) + hB * geometricSum(r, b) - length; });
}

int solveQuadratic(double a, double b, double c, double* first, double* second)
{
    if (a == 0.0)
        return 0;
    if (b != 0.0) {
        double g = 1.0 - 4.0 * a * c / (b * b);
        if (g < 0.0)
            return 0;
        // Adding the root to 1 avoids cancellation, and the other solution follows from the
        // product c / a. For 1, -3, 2: g = 1/9 and q = -2, so first is 2 and second is 1. With a
        // nonzero b, first has the larger magnitude, which twoSidedRatio relies on.
        double q = b * (1.0 + std::sqrt(g)) / 2.0;
        *first = -q / a;
        *second = -c / q;
        return 2;
    }
    if (-c / a < 0.0)
        return 0;
    *first = std::sqrt(-c / a);
    *second = -std::sqrt(-c / a);
    return 2;
}

ErrorCode oneSidedSpacing(double length, double h, double r, int* n, double* ratio)
{
    *n = 0;
    *ratio = 0.0;
    auto fail = [] {
        cardReport(ERR_WARNING, "one-sided spacing can't find an acceptable solution\n");
        return ERR_BAD_CARD;
    };
    if (length < h)
        return fail();
    int k = spacingCount(intervalCountForRatio(length, h, r));
    double tolerance = 0.001 * h;
    if (std::fabs(h * k - length) < tolerance) {
        *n = k;
        *ratio = 1.0;
        return ERR_OK;
    }
    // Catches quotients that rounding leaves just below a whole number: 0.3 / 0.1 gives
    // 2.9999999999999996, which truncates to 2 although 3 equal steps fit.
    if (std::fabs(h * (k + 1) - length) < tolerance) {
        *n = k + 1;
        *ratio = 1.0;
        return ERR_OK;
    }
    double r0 = solveRatioForCount(r, k, length, h);
    double r1 = solveRatioForCount(r, k + 1, length, h);
    if (r0 != 0.0) {
        // The larger count wins unless its ratio is at least four times as far from the
        // suggestion. For length 10, h 1 and r 1.5, k is 4; the ratios are about 1.661 for 4 steps
        // and 1.352 for 5, so 5 is chosen.
        bool next = r1 != 0.0 && std::fabs(r - r1) < 4.0 * std::fabs(r - r0);
        *n = next ? k + 1 : k;
        *ratio = next ? r1 : r0;
        return ERR_OK;
    }
    if (r1 != 0.0) {
        *n = k + 1;
        *ratio = r1;
        return ERR_OK;
    }
    return fail();
}

namespace {

// The suggested ratio of a two-sided interval, moved into the range where
// both sides can grow by it, and the step count by which the side of the
// smaller spacing exceeds the other (positive when the start side is the
// larger one).
void twoSidedRatio(double length, double hStart, double hEnd, double* r, double* d)
{
    *d = 0.0;
    if (hStart == hEnd)
        return;
    double hBig = std::max(hStart, hEnd);
    double hSmall = std::min(hStart, hEnd);
    // Ratio of a single series growing from hSmall to hBig over the whole length: 0.5 to 1 over 10
    // gives 0.5 / 9 + 1 = 1.056. The caller has ensured that length exceeds hBig, so rMin is above
    // 1 and the division by log(*r) below is sound.
    double rMin = (hBig - hSmall) / (length - hBig) + 1.0;
    double x1 = 0.0;
    double x2 = 0.0;
    // At these roots the small side grows up to hBig * r and the large side is a single step. x1
    // is the larger root and caps the ratio. Between rMin and x2 the ratio moves to one of them,
    // to rMin only when it lies within the lowest fifth of that gap.
    if (solveQuadratic(hBig, hBig - length, length - hStart - hEnd, &x1, &x2) > 0) {
        if (*r >= x1)
            *r = x1;
        if (*r <= rMin)
            *r = rMin;
        if (*r > rMin && *r < x2)
            *r = 4.0 * (*r - rMin) <= x2 - *r ? rMin : x2;
    } else if (*r <= rMin) {
        *r = rMin;
    }
    *d = std::log(hBig / hSmall) / std::log(*r);
    if (hStart < hEnd)
        *d = -*d;
}

struct TwoSidedPair {
    int a;
    int b;
    double rS;
    double rE;
};

// The pair of one total that joins smoothly, searched from a start count;
// false when the total gives none.
bool twoSidedCandidate(double length, double hStart, double hEnd, double r, int total, int a, TwoSidedPair* pair)
{
    double rest = length - hStart - hEnd;
    double hBig = std::max(hStart, hEnd);
    SpacingVisits visits { a, a };
    int b = total - a;
    for (;;) {
        if (a < 1 || b < 1)
            return false;
        double rS = 0.0;
        double rE = 0.0;
        if (total == 2) {
            // One step on each side leaves nothing to adjust, so the two spacings must fill the
            // length by themselves.
            if (std::fabs(rest) >= 0.001 * hBig)
                return false;
            rS = hEnd / hStart;
            rE = hStart / hEnd;
        } else if (total == 3) {
            if (rest <= 0.0)
                return false;
            // Three steps are hStart, the remainder and hEnd. The middle one counts as the start
            // side's second step, and each side has its own ratio to it.
            a = 2;
            b = 1;
            rS = rest / hStart;
            rE = rest / hEnd;
        } else {
            if (rest <= 0.0)
                return false;
            rS = rE = solveRatioForTwoCounts(r, a, b, length, hStart, hEnd);
            if (rS == 0.0)
                return false;
        }
        double lastS = hStart * std::pow(rS, a - 1);
        double lastE = hEnd * std::pow(rE, b - 1);
        double q = lastE / lastS;
        int move = 0;
        // q compares the innermost steps of the two sides. Below 1 / rE the start side has grown
        // too far and gives up a step; above rS it takes one. The 1e-6 absorbs the error left by
        // the bisection.
        if (q < 1.0 / rE - 1e-6)
            move = -1;
        else if (q > rS + 1e-6)
            move = 1;
        if (move == 0) {
            *pair = TwoSidedPair { a, b, rS, rE };
            return true;
        }
        // Totals of 2 and 3 have fixed counts, so no move can help them.
        if (total <= 3 || visits.seen(a + move))
            return false;
        a += move;
        b -= move;
    }
}

} // namespace

ErrorCode twoSidedSpacing(double length, double hStart, double hEnd, double r, int* startCount, double* startRatio,
                          int* endCount, double* endRatio)
{
    *startCount = *endCount = 0;
    *startRatio = *endRatio = 0.0;
    auto fail = [] {
        cardReport(ERR_WARNING, "two-sided spacing can't find an acceptable solution\n");
        return ERR_BAD_CARD;
    };
    if (hStart + hEnd > length)
        return fail();
    double d = 0.0;
    twoSidedRatio(length, hStart, hEnd, &r, &d);
    // s is the real start count and s + d the end count. Near ratio 1 it solves s * hStart + (s +
    // d) * hEnd = length; otherwise it does the same with the geometric sums, so the total is 2s +
    // d.
    double s = std::fabs(r - 1.0) < 0.0001
                   ? (length - d * hEnd) / (hStart + hEnd)
                   : std::log((length * (r - 1.0) + hStart + hEnd) / (hStart + hEnd * std::pow(r, d))) / std::log(r);
    int estimate = spacingCount(2.0 * s + d);
    int startEstimate = spacingCount(s);
    TwoSidedPair best { 0, 0, 0.0, 0.0 };
    for (int total = estimate; total <= estimate + 1; total++) {
        // Leaves at least one step for the end side; a total below 2 fails in the candidate
        // search.
        int a = std::min(total - 1, std::max(startEstimate, 4));
        TwoSidedPair pair {};
        // best starts with ratio 0, a distance of r from the suggestion, so a first pair is taken
        // only if its ratio is at most 2r. On a tie the larger total wins.
        if (twoSidedCandidate(length, hStart, hEnd, r, total, a, &pair) &&
            std::fabs(r - pair.rS) <= std::fabs(r - best.rS))
            best = pair;
    }
    if (best.rS == 0.0)
        return fail();
    *startCount = best.a;
    *startRatio = best.rS;
    *endCount = best.b;
    *endRatio = best.rE;
    return ERR_OK;
}

namespace {

struct MaxLimitedPair {
    int g;
    int u;
    double ratio;
};

// The pair of one total whose geometric part meets the uniform part,
// searched from a geometric count; false when the total gives none.
bool maxLimitedCandidate(double length, double h, double hMax, double r, int total, int g, MaxLimitedPair* pair)
{
    SpacingVisits visits { g, g };
    int u = total - g;
    for (;;) {
        if (u < 0 || g < 1)
            return false;
        // The uniform steps take their share first; the geometric steps must fill what is left
        // exactly.
        double lg = length - u * hMax;
        double ratio = 0.0;
        double last = 0.0;
        if (g == 1) {
            if (std::fabs(lg - h) >= 0.001 * h)
                return false;
            ratio = u == 0 ? 1.0 : hMax / h;
            last = h;
        } else if (g == 2) {
            if (lg <= h)
                return false;
            last = lg - h;
            ratio = last / h;
        } else {
            if (lg <= h)
                return false;
            ratio = solveRatioForCount(r, g, lg, h);
            if (ratio == 0.0)
                return false;
            last = h * std::pow(ratio, g - 1);
        }
        double t = hMax / last;
        int move = 0;
        // Below 1 the last geometric step exceeds hMax, so one step becomes uniform. Above the
        // ratio the jump to hMax is too large, so one uniform step becomes geometric, which needs
        // a uniform step to take.
        if (t < 0.999999)
            move = -1;
        else if (t > ratio + 1e-6 && u > 0)
            move = 1;
        if (move == 0) {
            // A ratio below 1 would shrink the steps away from the given end.
            if (ratio < 0.999999)
                return false;
            *pair = MaxLimitedPair { g, u, ratio };
            return true;
        }
        if (visits.seen(g + move))
            return false;
        g += move;
        u -= move;
    }
}

} // namespace

ErrorCode maxLimitedSpacing(double length, double h, double hMax, double r, int* geometric, double* ratio,
                            int* uniform)
{
    *geometric = *uniform = 0;
    *ratio = 0.0;
    // The ratio at which a single series from h ends on hMax exactly at the full length. Up to it
    // the estimate needs no uniform steps; past it, hMax is reached early and uniform steps fill
    // the rest.
    double rLimit = length > hMax ? (hMax - h) / (length - hMax) + 1.0 : 1e6;
    double k = 0.0;
    double uniformReal = 0.0;
    if (r <= rLimit) {
        k = intervalCountForRatio(length, h, r);
    } else {
        k = std::log(hMax / h) / std::log(r);
        uniformReal = (length - h * geometricSum(r, k)) / hMax;
    }
    int kInt = spacingCount(k);
    int estimate = spacingCount(k + uniformReal);
    MaxLimitedPair best { 0, 0, 0.0 };
    // For length 15, h 1, hMax 4 and r 2, k is 2 and uniformReal 3, so the estimate is 5. The
    // search starts with 3 geometric steps and 2 uniform ones: 7 is left for the series, the ratio
    // is 2 and the steps are 1, 2, 4, 4, 4. A total of 6 gives a ratio near 1.4 and loses.
    for (int total = estimate; total <= estimate + 1; total++) {
        int g = std::min(total, std::max(kInt, 3));
        MaxLimitedPair pair {};
        if (maxLimitedCandidate(length, h, hMax, r, total, g, &pair) &&
            std::fabs(r - pair.ratio) <= std::fabs(r - best.ratio))
            best = pair;
    }
    if (best.ratio == 0.0) {
        cardReport(ERR_WARNING, "max-limited spacing can't find an acceptable solution\n");
        return ERR_BAD_CARD;
    }
    *geometric = best.g;
    *ratio = best.ratio;
    *uniform = best.u;
    return ERR_OK;
}

ErrorCode autoSpaceInterval(const MeshCardRec* card, IntervalSpacing* spacing)
{
    *spacing = IntervalSpacing { 0, 1.0, 0, 1.0, 0 };
    double length = card->end - card->start;
    double r = card->ratio;
    bool start = cardIsGiven(card, MESH_H_START);
    bool end = cardIsGiven(card, MESH_H_END);
    bool max = cardIsGiven(card, MESH_H_MAX);
    // The pairs are tested before the single spacings, which would otherwise match first and
    // ignore the second value. meshCheck rejects all three together. Results go to the side that
    // was given, and the other keeps 0 steps and ratio 1.0.
    if (start && max)
        return maxLimitedSpacing(length, card->hStart, card->hMax, r, &spacing->startCount, &spacing->startRatio,
                                 &spacing->uniformCount);
    if (end && max)
        return maxLimitedSpacing(length, card->hEnd, card->hMax, r, &spacing->endCount, &spacing->endRatio,
                                 &spacing->uniformCount);
    if (start && end)
        return twoSidedSpacing(length, card->hStart, card->hEnd, r, &spacing->startCount, &spacing->startRatio,
                               &spacing->endCount, &spacing->endRatio);
    if (start)
        return oneSidedSpacing(length, card->hStart, r, &spacing->startCount, &spacing->startRatio);
    if (end)
        return oneSidedSpacing(length, card->hEnd, r, &spacing->endCount, &spacing->endRatio);
    // Without a given spacing nothing fixes the step size. No message is made here, as meshSetup
    // reports the card.
    return ERR_BAD_CARD;
}
