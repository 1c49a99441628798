// The root search of the pole-zero analysis.
//
// Every evaluation of det M(s) is a trial point kept in one list sorted by
// real and then imaginary part. Values are scaled numbers: a mantissa (a
// complex pair) and a power-of-two exponent, since circuit determinants
// span hundreds of decades. The search looks at the deflated determinant
// fd(s) = f(s) / prod (r - s)^m over the roots r found so far.
//
// Each step either moves a neighbourhood of three usable trials (left,
// centre, right) along the list, or makes a new trial from it: an outward
// guess (0, 1, -1, 10, -10 ...), a split of an interval, a parabola fit
// inside a sign change or around a minimum of |fd|, a complex start above
// such a minimum, or a Muller step in the complex plane.
#include "circuit/pzan.h"

#include "circuit/analysis_jobs.h"
#include "circuit/frontend_interface.h"
#include "circuit/matrix.h"
#include "circuit/util/memory.h"
#include "maths/sparse/sparse.h"

#include <cmath>
#include <complex>
#include <cstdio>

namespace {

using Complex = std::complex<double>;

// Values below PZ_GUESS only move the neighbourhood, and PZ_GUESS and above make a new trial.
// CKTpzRootSearch tells the two groups apart with a plain < comparison, so the numeric order
// matters.
enum : int {
    PZ_GIVE_UP = 0,  // no rule applies: the search ends with its roots
    PZ_SHIFT_LEFT = 2,
    PZ_SHIFT_RIGHT = 3,
    PZ_WIDEN_LEFT = 4,
    PZ_WIDEN_RIGHT = 5,
    PZ_FILL = 6,
    PZ_GUESS = 7,
    PZ_SPLIT_LEFT = 8,
    PZ_SPLIT_RIGHT = 9,
    PZ_MULLER = 10,
    PZ_PARABOLA_TRAPPED = 11,
    PZ_PARABOLA_BRACKET = 12,
    PZ_COMPLEX_START = 13,
    PZ_COMPLEX_PROBE = 14,
};

// Counts trials since the last accepted root, not over the whole search: CKTpzRootSearch sets the
// counter back to 0 at each root.
constexpr int PZ_ITERATION_LIMIT = 200;
constexpr double PZ_GUESS_SPAN = 1e35;
constexpr double PZ_NEIGHBOURHOOD_SPAN = 1e22;
// Moves of the neighbourhood between two new trials before a guess is
// forced (the moves only walk the list, which is finite).
constexpr int PZ_MOVE_LIMIT = 1000;

// Three pointers into the trial list, which owns the trials; any of them may be null. On the real
// axis they stand in order of position. Once complex trials arrive they stand in order of age,
// with the newest in left.
struct PzSet {
    PzTrialPoint* left;
    PzTrialPoint* centre;
    PzTrialPoint* right;
};

struct PzSearchState {
    // Imaginary part suggested by a parabola without real zeros, held as mantissa and exponent.
    // Zero means there is no estimate.
    double imagEstimate;
    int imagEstimateExp;
    double highGuess;
    double lowGuess;
    double guessDirection;
    int rootCount;
    int maxRoots;
    int iterations;
    // 0 is a free walk, 1 a sign change between left and centre, 2 a sign change between centre
    // and right, and 3 a closing in on a minimum of the magnitude.
    int trapState;
    // Starts at 1 and rises with each trial made, so sequence - 1 is the number of trials so far.
    int sequence;
    int consecutiveMoves;
    // Code set by CKTpzPlaceTrial. 5 and 7 pulled the right end in, 4 and 9 the left end; 6 and 8
    // lay outside the old neighbourhood, and 0 is everything else.
    int lastPlacement;
    PzTrialPoint* list;
    // The trial from which CKTpzResetSet starts again. PZunlink moves it to a neighbour when that
    // trial leaves the list.
    PzTrialPoint* firstTrial;
};

// The one search state, shared by all functions below and cleared at the start of CKTpzRootSearch,
// so two searches cannot overlap.
PzSearchState pz;

// --- scaled numbers ---

struct Scaled {
    // The number is m * 2^e.
    double m;
    int e;
};

// Halves or doubles both parts together until the larger magnitude lies in 0.5 to 1, counting the
// steps in e so that the value stays the same. 6 with e = 0 becomes 0.75 with e = 3.
void PZnormalise(double* re, double* im, int* e)
{
    // Zero can never reach 0.5 by doubling, so it leaves here with the fixed exponent 0.
    if (*re == 0 && *im == 0) {
        *e = 0;
        return;
    }
    // Halving infinity gives infinity again, so the loop below would not end.
    if (!std::isfinite(*re) || !std::isfinite(*im))
        return;
    while (std::fabs(*re) > 1 || std::fabs(*im) > 1) {
        *re *= 0.5;
        *im *= 0.5;
        ++*e;
    }
    while (std::fabs(*re) < 0.5 && std::fabs(*im) < 0.5) {
        *re *= 2;
        *im *= 2;
        --*e;
    }
}

Scaled PZscaled(double value)
{
    Scaled s { value, 0 };
    double im = 0;
    PZnormalise(&s.m, &im, &s.e);
    return s;
}

void PZnormaliseComplex(Complex* value, int* e)
{
    double re = value->real();
    double im = value->imag();
    PZnormalise(&re, &im, e);
    *value = Complex(re, im);
}

Scaled PZsub(Scaled a, Scaled b)
{
    Scaled r;
    pzScaledAdd(a.m, a.e, -b.m, b.e, &r.m, &r.e);
    return r;
}

Scaled PZmul(Scaled a, Scaled b)
{
    Scaled r { a.m * b.m, a.e + b.e };
    double im = 0;
    PZnormalise(&r.m, &im, &r.e);
    return r;
}

Scaled PZdiv(Scaled a, Scaled b)
{
    // Division by zero gives zero, not infinity. CKTpzMullerStep tests for a zero slope or
    // curvature and then takes a simpler step.
    if (b.m == 0)
        return { 0, 0 };
    Scaled r { a.m / b.m, a.e - b.e };
    double im = 0;
    PZnormalise(&r.m, &im, &r.e);
    return r;
}

// Leaves the scaled form, so the result can overflow to infinity or underflow to zero; the callers
// use it for distances along s, not for determinants.
double PZvalueOf(Scaled a)
{
    return std::ldexp(a.m, a.e);
}

int PZsign(double x)
{
    return x > 0 ? 1 : (x < 0 ? -1 : 0);
}

// --- trials ---

bool PZusable(const PzTrialPoint* t)
{
    // Roots hold a zero value and minima have already been handed to the complex search, so
    // neither may serve as a point of a real-axis neighbourhood.
    return !(t->flags & (PZ_TRIAL_ROOT | PZ_TRIAL_MINIMUM));
}

bool PZisRoot(const PzTrialPoint* t)
{
    return (t->flags & PZ_TRIAL_ROOT) != 0;
}

PzTrialPoint* PZusableLeft(PzTrialPoint* t)
{
    // The walk starts at the neighbour, so t itself is never returned; a null t gives null.
    for (PzTrialPoint* p = t ? t->prev : nullptr; p; p = p->prev) {
        if (PZusable(p))
            return p;
    }
    return nullptr;
}

PzTrialPoint* PZusableRight(PzTrialPoint* t)
{
    for (PzTrialPoint* p = t ? t->next : nullptr; p; p = p->next) {
        if (PZusable(p))
            return p;
    }
    return nullptr;
}

Scaled PZvalue(const PzTrialPoint* t)
{
    // Only the real part is taken, so the result suits trials on the real axis, where the search
    // reads signs and slopes.
    return { t->detDeflated.real, t->expDeflated };
}

int PZtrialSign(const PzTrialPoint* t)
{
    return PZsign(t->detDeflated.real);
}

// t's value is smaller than c's.
bool PZsmaller(const PzTrialPoint* t, const PzTrialPoint* c)
{
    // Mantissas are normalised, so for real values the lower exponent already means a magnitude
    // that is no larger. The mantissas need comparing only when the exponents agree.
    if (t->expDeflated != c->expDeflated)
        return t->expDeflated < c->expDeflated;
    return std::hypot(t->detDeflated.real, t->detDeflated.imag) < std::hypot(c->detDeflated.real, c->detDeflated.imag);
}

// Takes the trial out of the list without releasing it; the caller does that.
void PZunlink(PzTrialPoint* t)
{
    if (t->prev)
        t->prev->next = t->next;
    else
        pz.list = t->next;
    if (t->next)
        t->next->prev = t->prev;
    if (pz.firstTrial == t)
        pz.firstTrial = t->next ? t->next : t->prev;
    t->next = nullptr;
    t->prev = nullptr;
}

// Puts t behind at, or at the head when at is null. The list stays sorted only if the caller
// passes the last trial that orders before t.
void PZinsertAfter(PzTrialPoint* at, PzTrialPoint* t)
{
    if (!pz.list)
        pz.firstTrial = t;
    if (at) {
        t->prev = at;
        t->next = at->next;
        if (at->next)
            at->next->prev = t;
        at->next = t;
    } else {
        t->prev = nullptr;
        t->next = pz.list;
        if (pz.list)
            pz.list->prev = t;
        pz.list = t;
    }
}

// Releases every trial, or with keepNone at 0 relinks the roots in place. They are met in list
// order, so the kept list stays sorted.
void CKTpzDropTrials(int keepNone)
{
    PzTrialPoint* kept = nullptr;
    PzTrialPoint* tail = nullptr;
    for (PzTrialPoint* t = pz.list; t;) {
        PzTrialPoint* next = t->next;
        if (!keepNone && PZisRoot(t)) {
            t->prev = tail;
            t->next = nullptr;
            if (tail)
                tail->next = t;
            else
                kept = t;
            tail = t;
        } else {
            mem_release(t);
        }
        t = next;
    }
    pz.list = kept;
    pz.firstTrial = kept;
}

// --- the neighbourhood ---

void CKTpzResetSet(PzSet* set)
{
    // Must run after CKTpzAcceptRoot, which changes the deflated values and may have released
    // members of the old neighbourhood.
    pz.guessDirection = 0;
    pz.trapState = 0;
    pz.consecutiveMoves = 0;
    PzTrialPoint* c = pz.firstTrial;
    if (c && !PZusable(c))
        c = PZusableRight(c);
    set->centre = c;
    if (c) {
        set->left = PZusableLeft(c);
        set->right = PZusableRight(c);
        pz.guessDirection = 1;
    } else {
        set->left = nullptr;
        set->right = nullptr;
    }
}

// Picks the next action from the signs and differences of the three deflated values, and records
// in trapState what has been enclosed. CKTpzMullerStep, CKTpzStep and CKTpzPlaceTrial read that
// state afterwards, so the call must come before them.
int CKTpzChooseStrategy(PzSet* set)
{
    PzTrialPoint* L = set->left;
    PzTrialPoint* C = set->centre;
    PzTrialPoint* R = set->right;
    if (C && (C->flags & PZ_TRIAL_MINIMUM)) {
        pz.trapState = 0;
        return PZ_COMPLEX_START;
    }
    if (!L) {
        pz.trapState = 0;
        return PZ_FILL;
    }
    // A complex trial is always placed in left, so its imaginary part shows that the search has
    // left the real axis. Muller's method needs three points; until they exist, probes supply
    // them.
    if (L->s.imag != 0) {
        pz.trapState = 0;
        return C && R ? PZ_MULLER : PZ_COMPLEX_PROBE;
    }
    if (!C || !R) {
        pz.trapState = 0;
        return PZ_FILL;
    }
    int candidate = 0;
    int result;
    // Widens on the side with the narrower gap, so that the neighbourhood stays roughly balanced
    // around its centre.
    auto gapRule = [&]() {
        return R->s.real - C->s.real < C->s.real - L->s.real ? PZ_WIDEN_RIGHT : PZ_WIDEN_LEFT;
    };
    if (PZtrialSign(L) != PZtrialSign(C)) {
        candidate = 1;
        result = PZ_PARABOLA_BRACKET;
    } else if (PZtrialSign(C) != PZtrialSign(R)) {
        candidate = 2;
        result = PZ_PARABOLA_BRACKET;
    } else {
        Scaled d1 = PZsub(PZvalue(C), PZvalue(L));
        Scaled d2 = PZsub(PZvalue(R), PZvalue(C));
        // Already closing in, but no sign change is left among the three. The search stays here:
        // it fits a parabola if the slopes have opposite signs, and otherwise splits the interval
        // over which the value changes more.
        if (pz.trapState != 0) {
            candidate = 3;
            if (PZsign(d1.m) != PZsign(d2.m))
                result = PZ_PARABOLA_TRAPPED;
            else if (d1.e != d2.e)
                result = d1.e > d2.e ? PZ_SPLIT_LEFT : PZ_SPLIT_RIGHT;
            else
                result = std::fabs(d2.m) < std::fabs(d1.m) ? PZ_SPLIT_LEFT : PZ_SPLIT_RIGHT;
        } else if (d1.e + 10 < L->expDeflated && d1.e + 10 < C->expDeflated && d2.e + 10 < C->expDeflated
                   && d2.e + 10 < R->expDeflated) {
            // Both differences are at most about 2^-10 of the values themselves, too flat to show
            // a direction, so the view is widened.
            result = gapRule();
        } else if (PZsign(d1.m) == -PZsign(d2.m)) {
            // The slopes have opposite signs, so the centre is an extremum. Values 5, 2, 4 give
            // differences -3 and +2 at a positive centre, which is a minimum of the magnitude.
            // With 2, 5, 4 it is a maximum, and the view widens.
            if (PZsign(d1.m) == -PZtrialSign(C)) {
                result = PZ_PARABOLA_TRAPPED;
                candidate = 3;
            } else {
                result = gapRule();
            }
        } else if (d1.m == 0) {
            result = PZ_WIDEN_LEFT;
        } else if (d2.m == 0) {
            result = PZ_WIDEN_RIGHT;
        } else {
            // The values run one way, so move to where the magnitude falls. For 2, 3, 5 the
            // difference +1 has the sign of the centre, the magnitude grows to the right, and the
            // set shifts left.
            result = PZsign(d1.m) == PZtrialSign(C) ? PZ_SHIFT_LEFT : PZ_SHIFT_RIGHT;
        }
    }
    // Three repeats of one placement mean that one end keeps moving in while the other stands
    // still. A split on the side of the still end breaks the pattern: left after placements 5 and
    // 7, right after 9 and 4.
    if (pz.consecutiveMoves >= 3 && pz.trapState == candidate) {
        if (pz.lastPlacement == 5 || pz.lastPlacement == 7) {
            result = PZ_SPLIT_LEFT;
            pz.consecutiveMoves = 0;
        } else if (pz.lastPlacement == 9 || pz.lastPlacement == 4) {
            result = PZ_SPLIT_RIGHT;
            pz.consecutiveMoves = 0;
        } else {
            // The same outside placement three times over: the search
            // makes no progress here and ends with what it has.
            result = PZ_GIVE_UP;
        }
    }
    // Stored only now, because the test above compares the new state with the previous one.
    pz.trapState = candidate;
    return result;
}

// Moves the set along trials that exist already and returns 1 only when all three places are
// filled. On 0 the caller makes a guess, and guessDirection then points to the side where the list
// ran out.
int CKTpzMoveSet(PzSet* set, int strategy)
{
    switch (strategy) {
    case PZ_SHIFT_LEFT:
        set->right = set->centre;
        set->centre = set->left;
        set->left = set->left ? PZusableLeft(set->left) : nullptr;
        pz.guessDirection = -1;
        break;
    case PZ_SHIFT_RIGHT:
        set->left = set->centre;
        set->centre = set->right;
        set->right = set->right ? PZusableRight(set->right) : nullptr;
        pz.guessDirection = 1;
        break;
    case PZ_WIDEN_LEFT:
        set->left = set->left ? PZusableLeft(set->left) : nullptr;
        pz.guessDirection = -1;
        break;
    case PZ_WIDEN_RIGHT:
        set->right = set->right ? PZusableRight(set->right) : nullptr;
        pz.guessDirection = 1;
        break;
    // Fills one gap per call, in the order centre, right, left.
    case PZ_FILL:
        if (!set->centre) {
            pz.guessDirection = 0;
            PzTrialPoint* c = pz.firstTrial;
            if (c && !PZusable(c))
                c = PZusableRight(c);
            set->centre = c;
        } else if (!set->right) {
            pz.guessDirection = 1;
            set->right = PZusableRight(set->centre);
        } else if (!set->left) {
            pz.guessDirection = -1;
            set->left = PZusableLeft(set->centre);
        }
        break;
    default:
        break;
    }
    return set->left && set->centre && set->right ? 1 : 0;
}

// --- new trials ---

void CKTpzMullerIterate(PzSet* set, PzTrialPoint* trial)
{
    const PzTrialPoint* points[3] = { set->left, set->centre, set->right };
    int sum = 0;
    int used = 0;
    int largest = INT32_MIN;
    for (const PzTrialPoint* p : points) {
        if (p->detDeflated.real != 0 || p->detDeflated.imag != 0) {
            sum += p->expDeflated;
            used++;
            largest = std::max(largest, p->expDeflated);
        }
    }
    // The three values need a common exponent. Their mean is used, raised if necessary so that no
    // value is scaled up by more than 2^50; values more than 90 binary places below it count as
    // zero.
    int reference = used ? sum / used : 0;
    if (used && reference < largest - 50)
        reference = largest - 50;
    Complex F[3];
    for (int i = 0; i < 3; i++) {
        int diff = points[i]->expDeflated - reference;
        Complex d(points[i]->detDeflated.real, points[i]->detDeflated.imag);
        F[i] = diff < -90 ? Complex(0, 0) : d * std::ldexp(1.0, diff);
    }
    const Complex sL(set->left->s.real, set->left->s.imag);
    const Complex sC(set->centre->s.real, set->centre->s.imag);
    const Complex sR(set->right->s.real, set->right->s.imag);
    // Muller's parabola through the three points, with left as the newest. For s*s - 16 at left 3,
    // centre 2 and right 1, the values are -7, -12, -15; q = 1, A = 2, B = 12, Cq = -14, the root
    // of D is 16, and s = 3 + 28 / 28 = 4.
    Complex q = (sL - sC) / (sC - sR);
    Complex A = q * F[0] - q * (1.0 + q) * F[1] + q * q * F[2];
    Complex B = (2.0 * q + 1.0) * F[0] - (1.0 + q) * (1.0 + q) * F[1] + q * q * F[2];
    Complex Cq = (1.0 + q) * F[0];
    auto large = [](Complex z) { return std::fabs(z.real()) > 1 || std::fabs(z.imag()) > 1; };
    // The step uses only a ratio of these coefficients, so halving all three together leaves it
    // unchanged and keeps the squares below in range. The guard ends the loop if a coefficient is
    // infinite.
    for (int guard = 0; guard < 4096 && (large(A) || large(B) || large(Cq)); guard++) {
        A *= 0.5;
        B *= 0.5;
        Cq *= 0.5;
    }
    Complex D = B * B - 4.0 * A * Cq;
    Complex w;
    // A negative real D gives an imaginary root, which is how a step can leave the line on which
    // the points lie.
    if (D.imag() == 0) {
        w = D.real() >= 0 ? Complex(std::sqrt(D.real()), 0) : Complex(0, std::sqrt(-D.real()));
    } else {
        double r = std::abs(D);
        // Square root of a complex D by the half-angle formulas. If rounding leaves nothing in
        // half, the real part is computed first instead, which avoids a division by zero.
        double half = (r - D.real()) / 2;
        if (half > 0) {
            double im = std::sqrt(half);
            w = Complex(D.imag() / (2 * im), im);
        } else {
            double re = std::sqrt(r);
            w = Complex(re, D.imag() / (2 * re));
        }
    }
    // Takes the sign that makes the denominator larger, which gives the shorter step and avoids
    // cancellation.
    Complex denominator = (w * std::conj(B)).real() > 0 ? B + w : B - w;
    // With a zero denominator the trial stays on left, and CKTpzEvaluateTrial then treats it as a
    // coincident point.
    Complex s = sL;
    if (denominator != Complex(0, 0))
        s = sL - (sL - sC) * 2.0 * Cq / denominator;
    trial->s = ComplexValue { s.real(), s.imag() };
}

// Fits a parabola to three real trials and puts the new trial at one of its zeros, preferably
// inside the neighbourhood. The arithmetic on determinant values stays scaled; only quotients that
// are lengths along s become plain doubles.
void CKTpzMullerStep(PzSet* set, PzTrialPoint* trial)
{
    const double x0 = set->left->s.real;
    const double x1 = set->centre->s.real;
    const double x2 = set->right->s.real;
    const Scaled f0 = PZvalue(set->left);
    const Scaled f1 = PZvalue(set->centre);
    const Scaled f2 = PZvalue(set->right);
    Scaled s1 = PZdiv(PZsub(f1, f0), PZscaled(x1 - x0));
    Scaled s2 = PZdiv(PZsub(f2, f1), PZscaled(x2 - x1));
    Scaled c = PZdiv(PZsub(s2, s1), PZscaled((x2 - x0) / 2));
    double result;
    // The curvature is negligible beside the slopes, so a straight line through the centre is
    // used. With no slope either, the trial stays at the centre.
    if (c.m == 0 || ((s1.m == 0 || c.e < s1.e - 40) && c.e < s2.e - 40)) {
        Scaled slope = s1.m != 0 ? s1 : s2;
        result = slope.m != 0 ? x1 - PZvalueOf(PZdiv(f1, slope)) : x1;
    } else {
        // Offsets d from the centre solve d*d + 2*u*d + q = 0. For x*x - 2 at 0, 1, 2: c = 2, u =
        // 1, q = -1, D = 2 and w = 2.414, so a = 1 + 0.414 = 1.414 and b = -1.414; only a lies
        // inside and is taken.
        double u = PZvalueOf(PZdiv(s1, c)) + (x1 - x0) / 2;
        double q = PZvalueOf(PZdiv(PZmul(PZscaled(2), f1), c));
        double D = u * u - q;
        double root = 0;
        if (D < 0) {
            // No real zero: the zeros lie sqrt(-D) above and below the axis. The first such height
            // is kept until a complex start uses it.
            if (pz.imagEstimate == 0) {
                double im = 0;
                pz.imagEstimate = std::sqrt(-D);
                pz.imagEstimateExp = 0;
                PZnormalise(&pz.imagEstimate, &im, &pz.imagEstimateExp);
            }
        } else {
            // Giving the root the sign of u makes w a sum without cancellation; the other zero
            // then follows from q / w.
            root = std::copysign(std::sqrt(D), u);
        }
        double w = u + root;
        double t = w != 0 ? q / w : 0;
        double a = x1 - t;
        double b = x1 - w;
        bool aIn = a >= x0 && a <= x2;
        bool bIn = b >= x0 && b <= x2;
        if ((aIn && !bIn) || (aIn && bIn && u > 0)) {
            result = a;
        } else if ((bIn && !aIn) || (aIn && bIn && u <= 0)) {
            // Neither zero lies inside in the cases below, so the trial goes to the middle of the
            // interval that holds the sign change, or halfway towards the nearer zero for a
            // minimum.
            result = b;
        } else if (pz.trapState == 1) {
            result = (x0 + x1) / 2;
        } else if (pz.trapState == 2) {
            result = (x1 + x2) / 2;
        } else if (pz.trapState == 3) {
            double nearer = std::fabs(b - x1) < std::fabs(a - x1) ? b : a;
            result = (x1 + nearer) / 2;
        } else {
            result = (x0 + x2) / 2;
        }
    }
    trial->s = ComplexValue { result, 0 };
}

ErrorCode CKTpzStep(PzSet* set, int strategy, PzTrialPoint** out)
{
    // Only seq and s are filled in here. Flags, multiplicity and repeat count are read later
    // without being set, so the storage has to come back zeroed. The trial belongs to no list
    // until CKTpzEvaluateTrial links or releases it.
    auto* t = static_cast<PzTrialPoint*>(mem_alloc(sizeof(PzTrialPoint)));
    t->seq = pz.sequence++;
    PzTrialPoint* L = set->left;
    PzTrialPoint* C = set->centre;
    PzTrialPoint* R = set->right;
    switch (strategy) {
    case PZ_GUESS: {
        double g;
        // High below low marks the state before the first guess, so 0 comes first. From there the
        // filling order in CKTpzMoveSet asks for the right side, giving 1, and then the left,
        // giving -1; later guesses multiply the outermost one by ten.
        if (pz.highGuess < pz.lowGuess)
            g = 0;
        else if (pz.guessDirection > 0)
            g = pz.highGuess > 0 ? 10 * pz.highGuess : 1;
        else
            g = pz.lowGuess < 0 ? 10 * pz.lowGuess : -1;
        // Only the sign of guessDirection is ever read, so the guess itself can be stored.
        pz.guessDirection = g;
        pz.highGuess = std::max(pz.highGuess, g);
        pz.lowGuess = std::min(pz.lowGuess, g);
        t->s = ComplexValue { g, C ? C->s.imag : 0 };
        break;
    }
    case PZ_SPLIT_LEFT:
        // A third of the way from the centre to left: centre 1 and left -2 give 0.
        t->s = ComplexValue { (2 * C->s.real + L->s.real) / 3, 0 };
        break;
    case PZ_SPLIT_RIGHT:
        t->s = ComplexValue { (2 * C->s.real + R->s.real) / 3, 0 };
        break;
    case PZ_MULLER:
        CKTpzMullerIterate(set, t);
        break;
    case PZ_PARABOLA_TRAPPED:
    case PZ_PARABOLA_BRACKET: {
        CKTpzMullerStep(set, t);
        double x = t->s.real;
        // The fit must not leave the interval with the sign change, or the enclosed root would be
        // lost; a result outside is replaced by the midpoint.
        if (pz.trapState == 1) {
            if (x < L->s.real || x > C->s.real)
                x = (L->s.real + C->s.real) / 2;
        } else if (pz.trapState == 2) {
            if (x < C->s.real || x > R->s.real)
                x = (C->s.real + R->s.real) / 2;
        } else if (pz.trapState == 3) {
            // Around a minimum the trial must lie strictly inside and differ from the centre. With
            // 0, 5, 10 the midpoint is the centre itself, so 2.5 is used after placements 5 and 7,
            // and 7.5 otherwise.
            if (x <= L->s.real || x >= R->s.real || (x == C->s.real && t->s.imag == C->s.imag)) {
                x = (L->s.real + R->s.real) / 2;
                if (x == C->s.real) {
                    x = pz.lastPlacement == 5 || pz.lastPlacement == 7 ? (L->s.real + C->s.real) / 2
                                                                       : (C->s.real + R->s.real) / 2;
                }
            }
        }
        t->s.real = x;
        break;
    }
    case PZ_COMPLEX_START: {
        // Start height above the minimum when there is no estimate, or when it is below about
        // 0.001. The estimate is cleared after use so that it cannot serve a later minimum.
        double k = 10000;
        if (pz.imagEstimate != 0 && pz.imagEstimateExp > -10)
            k = std::ldexp(pz.imagEstimate, pz.imagEstimateExp);
        t->s = ComplexValue { C->s.real, k };
        pz.imagEstimate = 0;
        pz.imagEstimateExp = 0;
        break;
    }
    case PZ_COMPLEX_PROBE:
        // The start leaves the minimum in right, so the first probe goes to 1e12. Placing it
        // empties right, and the second goes to 1e8; after that Muller's method has its three
        // points.
        t->s = ComplexValue { L->s.real, R ? 1e12 : 1e8 };
        break;
    default:
        break;
    }
    *out = t;
    return ERR_OK;
}

// --- evaluation ---

void CKTpzNudgeTrial(PzTrialPoint* centre, PzTrialPoint* t)
{
    // Moves only the real part of t, halfway from the centre to a neighbour. A sign change fixes
    // the side; otherwise the wider gap wins. Centre 1 between 0 and 10 offers 0.5 and 5.5, and
    // 5.5 is taken.
    const double c = centre->s.real;
    // Beside a root the start is shifted by an extra margin on the scale of the root tolerance.
    const double delta = PZisRoot(centre) ? 1e-6 * c + 1e-5 : 0.0;
    double lo = c;
    double hi = c;
    if (pz.trapState != 2) {
        double below = c - delta;
        lo = centre->prev ? (below + centre->prev->s.real) / 2 : (below - 10 * (std::fabs(below) + 1)) / 2;
    }
    if (pz.trapState != 1) {
        double above = c + delta;
        hi = centre->next ? (above + centre->next->s.real) / 2 : (above + 10 * (std::fabs(above) + 1)) / 2;
    }
    t->s.real = pz.trapState != 2 && hi - c < c - lo ? lo : hi;
}

// Leaves multiplicity at 0, by which CKTpzAcceptRoot knows a new root from one found again.
void PZmakeRoot(PzTrialPoint* t)
{
    t->detRaw = ComplexValue { 0, 0 };
    t->detDeflated = ComplexValue { 0, 0 };
    t->expRaw = 0;
    t->expDeflated = 0;
    t->flags = PZ_TRIAL_ROOT;
}

bool PZbefore(const PzTrialPoint* p, const PzTrialPoint* t)
{
    return p->s.real < t->s.real || (p->s.real == t->s.real && p->s.imag < t->s.imag);
}

// Computes the raw and deflated determinant at the trial and links it into the list. *trial may
// come back as an older trial that lies at the same place, the new one being released, and is null
// on failure, so the caller must use the returned pointer.
ErrorCode CKTpzEvaluateTrial(CircuitRecord* circuit, PzTrialPoint** trial, PzSet* set)
{
    PzTrialPoint* t = *trial;
    // Complex roots are counted as conjugate pairs, so the search keeps to the upper half plane.
    if (t->s.imag < 0)
        t->s.imag = -t->s.imag;
    bool firstWalk = true;
    PzTrialPoint* insertion = nullptr;
    Complex product(1, 0);
    int productExp = 0;
    PzTrialPoint* coincident = nullptr;
    // Runs at most twice, since only the first walk may nudge the trial. A nudge changes s, so
    // insertion point, coincidence and deflation product must all be worked out again.
    for (;;) {
        insertion = nullptr;
        coincident = nullptr;
        product = Complex(1, 0);
        productExp = 0;
        for (PzTrialPoint* p = pz.list; p; p = p->next) {
            if (PZbefore(p, t))
                insertion = p;
            const bool root = PZisRoot(p);
            // Together these accept a distance below tolA + tolR * |p|. For a root at -1000 that
            // is 1e-5 + 1e-3, about 0.00101; for an ordinary trial it is far tighter.
            const double tolA = root ? 1e-5 : 1e-20;
            const double tolR = root ? 1e-6 : 1e-12;
            if (p->s.imag == t->s.imag
                && std::fabs(p->s.real - t->s.real) / (tolA / tolR + std::fabs(p->s.real)) < tolR) {
                coincident = p;
                break;
            }
            if (pz.trapState == 0)
                p->repeatCount = 0;
            if (root) {
                Complex d(p->s.real - t->s.real, p->s.imag - t->s.imag);
                int dExp = 0;
                PZnormaliseComplex(&d, &dExp);
                // A complex root stands for its conjugate too. For a real s the two factors
                // multiply to the squared distance: root -1 + 2j and s = 1 give 4 + 4 = 8.
                // Squaring the mantissa doubles the exponent.
                if (d.imag() != 0) {
                    d = Complex(std::norm(d), 0);
                    dExp *= 2;
                    PZnormaliseComplex(&d, &dExp);
                }
                for (int m = 0; m < p->multiplicity; m++) {
                    product *= d;
                    productExp += dExp;
                    PZnormaliseComplex(&product, &productExp);
                    if (product == Complex(0, 0))
                        productExp = 0;
                }
            }
        }
        if (!coincident)
            break;
        if (firstWalk && coincident->repeatCount < 3) {
            CKTpzNudgeTrial(set->centre ? set->centre : coincident, t);
            coincident->repeatCount++;
            firstWalk = false;
            continue;
        }
        coincident->repeatCount = 0;
        // Nudging did not help near a minimum and a parabola has pointed to complex zeros, so the
        // existing trial becomes the place where the complex search starts.
        if (!PZisRoot(coincident) && pz.trapState == 3 && pz.imagEstimate != 0 && pz.imagEstimateExp > -10) {
            coincident->flags |= PZ_TRIAL_MINIMUM;
            mem_release(t);
            *trial = coincident;
            return ERR_OK;
        }
        // Landing on a known root again, although it is already divided out, counts as one more
        // multiplicity.
        if (PZisRoot(coincident)) {
            coincident->multiplicity++;
            mem_release(t);
            *trial = coincident;
            return ERR_OK;
        }
        // The trials have closed in to within the tolerance around this place, so it is taken as a
        // root without an evaluation.
        PZmakeRoot(t);
        PZinsertAfter(insertion, t);
        return ERR_OK;
    }

    PzJob* job = reinterpret_cast<PzJob*>(circuit->currentJob);
    if (ErrorCode error = CKTpzMatrixLoad(circuit, &t->s)) {
        mem_release(t);
        *trial = nullptr;
        return error;
    }
    sparse_mode_complex(circuit->matrix);
    ErrorCode factored = sparse_pivot_factor(circuit->matrix, 0.0, 1e-30);
    job->swapSign = 1;
    bool root = false;
    // A singular matrix is no failure here: the determinant is zero and s is a root.
    if (factored == ERR_SINGULAR) {
        root = true;
    } else if (factored) {
        // The trial is not in the list yet, so CKTpzDropTrials would not find it; it has to be
        // released here.
        mem_release(t);
        *trial = nullptr;
        return factored;
    } else {
        ComplexValue mantissa {};
        int exponent = 0;
        ErrorCode error = mat_determinant_complex(circuit->matrix, &mantissa, &exponent);
        if (error == ERR_SINGULAR || (!error && mantissa.real == 0 && mantissa.imag == 0)) {
            root = true;
        } else if (error) {
            mem_release(t);
            *trial = nullptr;
            return error;
        } else {
            t->detRaw = ComplexValue { mantissa.real * job->swapSign, mantissa.imag * job->swapSign };
            t->expRaw = exponent;
            // A root within tolerance has been caught above, so the divisor is not zero. Dividing
            // the mantissas goes with subtracting the exponents.
            Complex deflated = Complex(t->detRaw.real, t->detRaw.imag) / product;
            int deflatedExp = t->expRaw - productExp;
            PZnormaliseComplex(&deflated, &deflatedExp);
            if (deflated == Complex(0, 0))
                deflatedExp = 0;
            t->detDeflated = ComplexValue { deflated.real(), deflated.imag() };
            t->expDeflated = deflatedExp;
        }
    }
    if (root)
        PZmakeRoot(t);
    PZinsertAfter(insertion, t);
    return ERR_OK;
}

// Counts the root, divides its factor out of every remaining trial, and drops the trials that are
// of no more use. Exactly one factor is removed per call, which also fits a root whose
// multiplicity has just risen by one.
void CKTpzAcceptRoot(PzTrialPoint* r)
{
    pz.rootCount++;
    if (r->s.imag != 0)
        pz.rootCount++;
    if (r->multiplicity == 0) {
        r->multiplicity = 1;
        r->flags |= PZ_TRIAL_ROOT;
    }
    for (PzTrialPoint* t = pz.list; t;) {
        PzTrialPoint* next = t->next;
        if (t == r || PZisRoot(t)) {
            t = next;
            continue;
        }
        Complex d(r->s.real - t->s.real, r->s.imag - t->s.imag);
        if (r->s.imag != 0)
            d = Complex(std::norm(d), 0);
        // A zero distance is not divided by; such a trial falls under the removal test below.
        if (d.real() != 0) {
            Complex scaled = d;
            int dExp = 0;
            PZnormaliseComplex(&scaled, &dExp);
            Complex value = Complex(t->detDeflated.real, t->detDeflated.imag) / scaled;
            int e = t->expDeflated - dExp;
            PZnormaliseComplex(&value, &e);
            if (value == Complex(0, 0))
                e = 0;
            t->detDeflated = ComplexValue { value.real(), value.imag() };
            t->expDeflated = e;
        }
        // Close to the root the deflated value is a quotient of two small numbers. For a real root
        // at 0 everything closer than 1 goes, for one at -1000 everything closer than 6. Complex
        // trials always go, as the search resumes on the real axis.
        if (t->s.imag != 0 || std::abs(d) / (std::fabs(r->s.real) + 200) < 0.005) {
            PZunlink(t);
            mem_release(t);
        } else {
            // The deflated function has changed, so an old minimum is an ordinary trial again.
            t->flags &= ~PZ_TRIAL_MINIMUM;
        }
        t = next;
    }
}

void CKTpzPlaceTrial(PzSet* set, PzTrialPoint* t)
{
    int placement = 0;
    PzTrialPoint*& L = set->left;
    PzTrialPoint*& C = set->centre;
    PzTrialPoint*& R = set->right;
    if (t->s.imag != 0) {
        // Complex trials have no left or right; the set shifts so that the newest is in left and
        // the oldest drops out.
        R = C;
        C = L;
        L = t;
    } else if (!C) {
        C = t;
    } else if (!R && t->s.real > C->s.real) {
        R = t;
    } else if (!L) {
        L = t;
    } else if (t->flags & PZ_TRIAL_MINIMUM) {
        C = t;
    } else if (t->s.real < L->s.real) {
        R = C;
        C = L;
        L = t;
        placement = 6;
    } else if (t->s.real < C->s.real) {
        // While closing in, the trial becomes the centre only if its magnitude is smaller;
        // otherwise it becomes the new end on its side. In the free walk an inner trial always
        // becomes the centre.
        if (pz.trapState == 0 || PZsmaller(t, C)) {
            R = C;
            C = t;
            placement = 5;
        } else {
            L = t;
            placement = 4;
        }
    } else if (!R || t->s.real >= R->s.real) {
        L = C;
        C = R;
        R = t;
        placement = 8;
    } else if (pz.trapState == 0 || PZsmaller(t, C)) {
        L = C;
        C = t;
        placement = 9;
    } else {
        R = t;
        placement = 7;
    }
    // Repeats count only while closing in; CKTpzChooseStrategy reads the count to detect a stuck
    // end.
    if (pz.trapState != 0 && placement == pz.lastPlacement)
        pz.consecutiveMoves++;
    else
        pz.consecutiveMoves = 0;
    pz.lastPlacement = placement;
}

void PZwarn(const char* text)
{
    if (activeFrontEnd && activeFrontEnd->reportError) {
        const char* names[] = { text };
        activeFrontEnd->reportError(ERR_WARNING, "%s", names);
    }
}

} // namespace

void pzScaledAdd(double a, int ea, double b, int eb, double* mantissa, int* exponent)
{
    int e = std::max(ea, eb);
    // A zero operand must not choose the exponent: its exponent of 0 could lie far above that of a
    // tiny partner, which would then be dropped.
    if (a == 0)
        e = eb;
    else if (b == 0)
        e = ea;
    // A term more than 50 binary places below the common exponent is dropped. 0.5 * 2^3 plus 0.5 *
    // 2^1 becomes 0.5 + 0.125 = 0.625 at exponent 3, which is 5.
    double sa = ea - e < -50 ? 0.0 : std::ldexp(a, ea - e);
    double sb = eb - e < -50 ? 0.0 : std::ldexp(b, eb - e);
    double sum = sa + sb;
    double im = 0;
    PZnormalise(&sum, &im, &e);
    *mantissa = sum;
    *exponent = e;
}

void CKTpzFreeRoots(PzTrialPoint* list)
{
    while (list) {
        PzTrialPoint* next = list->next;
        mem_release(list);
        list = next;
    }
}

// Needs a matrix prepared by CKTpzMatrixSetup. On success the caller owns *list and releases it
// with CKTpzFreeRoots.
ErrorCode CKTpzRootSearch(CircuitRecord* circuit, PzTrialPoint** list, int* count)
{
    pz = PzSearchState {};
    // High below low tells CKTpzStep that no guess has been made yet.
    pz.highGuess = -1;
    pz.lowGuess = 1;
    pz.maxRoots = circuit->matrix ? mat_size(circuit->matrix) : 0;
    pz.sequence = 1;
    PzSet set {};
    CKTpzResetSet(&set);
    ErrorCode result = ERR_OK;

    for (;;) {
        int strategy = CKTpzChooseStrategy(&set);
        // Walks over existing trials until a strategy asks for a new one. If the set cannot be
        // completed or the walk grows too long, a guess is forced.
        for (int moves = 0; strategy != PZ_GIVE_UP && strategy < PZ_GUESS && pz.trapState == 0; moves++) {
            if (moves >= PZ_MOVE_LIMIT || !CKTpzMoveSet(&set, strategy)) {
                strategy = PZ_GUESS;
                break;
            }
            strategy = CKTpzChooseStrategy(&set);
        }
        if (strategy == PZ_GIVE_UP)
            break;
        pz.iterations++;
        PzTrialPoint* trial = nullptr;
        ErrorCode error = CKTpzStep(&set, strategy, &trial);
        if (!error)
            error = CKTpzEvaluateTrial(circuit, &trial, &set);
        if (error) {
            // The trials belong to the search: none outlives a failure.
            CKTpzDropTrials(1);
            *list = nullptr;
            *count = 0;
            return error;
        }
        // The order matters: accepting the root releases trials that the set may still name, and
        // only then is the set rebuilt.
        if (PZisRoot(trial)) {
            CKTpzAcceptRoot(trial);
            pz.iterations = 0;
            CKTpzResetSet(&set);
        } else if (trial->flags & PZ_TRIAL_MINIMUM) {
            // A minimum stands alone in the centre, which makes CKTpzChooseStrategy begin the
            // complex search.
            set = PzSet { nullptr, trial, nullptr };
        } else {
            CKTpzPlaceTrial(&set, trial);
        }
        if (activeFrontEnd && activeFrontEnd->stopRequested && activeFrontEnd->stopRequested()) {
            char text[128];
            std::snprintf(text, sizeof text, "Pole-Zero analysis interrupted; %d trials, %d roots\n", pz.sequence,
                pz.rootCount);
            PZwarn(text);
            // The roots found so far are still handed over, together with the pause code.
            result = ERR_PAUSE;
            break;
        }
        bool spread = set.left && set.right && pz.trapState == 0
                      && !(set.right->s.real - set.left->s.real < PZ_NEIGHBOURHOOD_SPAN);
        // Written as a negated comparison so that a NaN span also ends the search.
        if (!(pz.highGuess - pz.lowGuess < PZ_GUESS_SPAN) || pz.rootCount >= pz.maxRoots
            || pz.iterations >= PZ_ITERATION_LIMIT || spread)
            break;
    }

    // The root count has reached the number of trials, so the determinant vanished wherever it was
    // tried. With two unknowns and singular matrices at 0 and -1, two roots stand against 3 - 1
    // trials.
    if (pz.rootCount >= pz.sequence - 1) {
        CKTpzDropTrials(1);
        *list = nullptr;
        *count = 0;
        set_pending_error("The input signal is shorted on the way to the output", nullptr);
        return ERR_SHORTED;
    }
    CKTpzDropTrials(0);
    *list = pz.list;
    *count = pz.rootCount;
    // The list now belongs to the caller, so the search state must not keep pointers to it.
    pz.list = nullptr;
    pz.firstTrial = nullptr;
    // Reaching the limit only warns; the roots found before it are still returned.
    if (pz.iterations >= PZ_ITERATION_LIMIT) {
        char text[128];
        std::snprintf(text, sizeof text, "Pole-zero iteration limit reached; giving up after %d trials", pz.sequence);
        PZwarn(text);
    }
    return result;
}
