// Integration coefficients, the companion model of a charge, and the
// truncation-error estimate that chooses the next time step.
#include "circuit/integrate.h"

#include "circuit/run.h"
#include "circuit/task.h"
#include "circuit/util/memory.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Four lanes through AVX2 where the processor has it (asked at run time).
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define CKT_TRUNCATION_AVX 1
#endif

namespace {

constexpr int CKT_GEAR_MAX_ORDER = 6;

// Local truncation-error coefficients by order (index 0 unused).
constexpr double CKT_TRAP_ERROR[3] = { 0.0, 0.5, 0.08333333333 };
constexpr double CKT_GEAR_ERROR[CKT_GEAR_MAX_ORDER + 1] = {
    0.0,
    0.5,
    0.2222222222,
    0.1363636364,
    0.096,
    0.07299270073,
    0.0583090379,
};

// The Gear coefficients c[0..k]: the sum of all c[i] is 0, and for every j
// from 1 to k, the sum of c[i] * (t(i)/h)^j is -1/h for j = 1 and 0 for
// the higher j, with t(i) the time i steps back. Solved by LU without
// pivoting: the first column is (1, 0, ..., 0) and the rest is a
// Vandermonde block of distinct positive ratios.
void CKTgearCoefficients(CircuitRecord* circuit, int order)
{
    const int n = order + 1;
    double a[CKT_GEAR_MAX_ORDER + 1][CKT_GEAR_MAX_ORDER + 1] = {};
    double b[CKT_GEAR_MAX_ORDER + 1] = {};
    const double h = circuit->stepSize;

    for (int i = 0; i < n; i++)
        a[0][i] = 1.0;
    double elapsed = 0.0;
    for (int i = 1; i < n; i++) {
        elapsed += circuit->pastSteps[i - 1];
        double ratio = elapsed / h;
        double power = ratio;
        for (int j = 1; j < n; j++) {
            a[j][i] = power;
            power *= ratio;
        }
    }
    b[1] = -1.0 / h;

    // Decomposition: L (unit diagonal) below, U on and above the diagonal.
    for (int k = 0; k < n - 1; k++) {
        for (int i = k + 1; i < n; i++) {
            a[i][k] /= a[k][k];
            for (int j = k + 1; j < n; j++)
                a[i][j] -= a[i][k] * a[k][j];
        }
    }
    // Forward substitution, then back substitution.
    for (int i = 1; i < n; i++) {
        for (int j = 0; j < i; j++)
            b[i] -= a[i][j] * b[j];
    }
    for (int i = n - 1; i >= 0; i--) {
        for (int j = i + 1; j < n; j++)
            b[i] -= a[i][j] * b[j];
        b[i] /= a[i][i];
    }
    for (int i = 0; i < n; i++)
        circuit->integCoeffs[i] = b[i];
}

} // namespace

ErrorCode CKTintegrationCoeffs(CircuitRecord* circuit)
{
    const double h = circuit->stepSize;
    const int order = circuit->integOrder;
    switch (circuit->integMethod) {
    case METHOD_TRAPEZOIDAL:
        if (order == 1) {
            circuit->integCoeffs[0] = 1.0 / h;
            circuit->integCoeffs[1] = -1.0 / h;
        } else if (order == 2) {
            circuit->integCoeffs[0] = 2.0 / h;
            circuit->integCoeffs[1] = 1.0;
        } else {
            return ERR_BAD_ORDER;
        }
        return ERR_OK;
    case METHOD_GEAR:
        if (order < 1 || order > CKT_GEAR_MAX_ORDER)
            return ERR_BAD_ORDER;
        for (double& c : circuit->integCoeffs)
            c = 0.0;
        CKTgearCoefficients(circuit, order);
        return ERR_OK;
    default: return ERR_BAD_METHOD;
    }
}

ErrorCode CKTintegrateChargeCode(
    const CircuitRecord* circuit, int chargeSlot, double* conductance, double* current, double capacitance)
{
    double* const* s = circuit->stateVectors;
    const double* c = circuit->integCoeffs;
    const int q = chargeSlot;
    switch (circuit->integMethod) {
    case METHOD_TRAPEZOIDAL:
        if (circuit->integOrder != 1 && circuit->integOrder != 2)
            return ERR_BAD_ORDER;
        CKTtrapezoidalCompanion(circuit, circuit->integOrder, q, conductance, current, capacitance);
        return ERR_OK;
    case METHOD_GEAR: {
        s[0][q + 1] = 0.0;
        const int order = circuit->integOrder;
        if (order < 1 || order > CKT_GEAR_MAX_ORDER)
            return ERR_BAD_ORDER;
        double sum = 0.0;
        for (int i = 0; i <= order; i++)
            sum += c[i] * s[i][q];
        s[0][q + 1] = sum;
        break;
    }
    default: return ERR_BAD_METHOD;
    }
    *conductance = c[0] * capacitance;
    *current = s[0][q + 1] - c[0] * s[0][q];
    return ERR_OK;
}

// A bad Gear order leaves no text of its own: the code's text is reported.
void CKTintegrateChargeReport(const CircuitRecord* circuit, ErrorCode code)
{
    if (code == ERR_BAD_ORDER && circuit->integMethod == METHOD_TRAPEZOIDAL)
        set_pending_error("Illegal integration order", nullptr);
    else if (code == ERR_BAD_METHOD)
        set_pending_error("Unknown integration method", nullptr);
}

ErrorCode CKTintegrateCharge(
    CircuitRecord* circuit, int chargeSlot, double* conductance, double* current, double capacitance)
{
    const ErrorCode code = CKTintegrateChargeCode(circuit, chargeSlot, conductance, current, capacitance);
    if (code)
        CKTintegrateChargeReport(circuit, code);
    return code;
}

void CKTtruncationPrepare(const CircuitRecord* circuit, CKTtruncationPlan* plan)
{
    static_assert(CKT_TRUNCATION_MAX_ORDER == CKT_GEAR_MAX_ORDER);
    const int order = circuit->integOrder;
    // No method has an order outside 1 to 6; the table of differences
    // holds no more.
    plan->order = order >= 1 && order <= CKT_GEAR_MAX_ORDER ? order : 0;
    plan->restRatio = 0.0;  // not positive: no shortcut for charges at rest
    if (!plan->order)
        return;
    plan->method = circuit->integMethod;
    plan->reltol = circuit->reltol;
    plan->abstol = circuit->abstol;
    plan->chgtol = circuit->chgtol;
    plan->trtol = circuit->trtol;
    plan->stepSize = circuit->stepSize;
    for (int i = 0; i <= order + 1; i++)
        plan->states[i] = circuit->stateVectors[i];

    double w[CKT_GEAR_MAX_ORDER + 1];
    for (int i = 0; i <= order; i++)
        w[i] = circuit->pastSteps[i];
    for (int j = order, pass = 0; j >= 0; j--, pass++) {
        for (int i = 0; i <= j; i++)
            plan->spans[pass][i] = w[i];
        if (j > 0) {
            for (int i = 0; i < j; i++)
                w[i] = w[i + 1] + circuit->pastSteps[i];
        }
    }

    double factor = 0.0;
    if (circuit->integMethod == METHOD_TRAPEZOIDAL && order >= 1 && order <= 2)
        factor = CKT_TRAP_ERROR[order];
    else if (circuit->integMethod == METHOD_GEAR && order >= 1 && order <= CKT_GEAR_MAX_ORDER)
        factor = CKT_GEAR_ERROR[order];
    plan->factor = factor;

    // The ratio of a charge at rest, from states that are all zero. With
    // steps that are all positive, every span is too (or infinite), and
    // every difference of zeros is a zero of one sign or the other, whose
    // size alone the ratio reads.
    static const double rest[2] = { 0.0, 0.0 };
    bool positiveSteps = true;
    for (int i = 0; i <= order; i++)
        positiveSteps = positiveSteps && circuit->pastSteps[i] > 0.0;
    if (positiveSteps) {
        plan->restRatio = ckt_detail::CKTtruncationRatioOfDifference(*plan, rest, rest, 0, 0.0);
        return;
    }
    CKTtruncationPlan atRest = *plan;
    for (int i = 0; i <= order + 1; i++)
        atRest.states[i] = rest;
    plan->restRatio = ckt_detail::CKTtruncationRatioOfOrder<0>(atRest, 0);
}

#if defined(__SSE2__)
namespace {

// std::max(a, b) lane by lane: b when a < b, otherwise a (NaN and ties as
// the scalar code has them).
inline __m128d CKTmaxPair(__m128d a, __m128d b)
{
    return _mm_max_pd(b, a);
}

inline __m128d CKTabsPair(__m128d a)
{
    return _mm_andnot_pd(_mm_set1_pd(-0.0), a);
}

// The ratios of the charges at slots qa and qb: lane 0 and lane 1 hold
// exactly what CKTtruncationRatioOfOrder gives for each.
void CKTtruncationRatioPair(const CKTtruncationPlan& plan, int qa, int qb, double* ratioA, double* ratioB)
{
    const int order = plan.order;
    const double* s0 = plan.states[0];
    const double* s1 = plan.states[1];
    __m128d current0 = _mm_set_pd(s0[qb + 1], s0[qa + 1]);
    __m128d current1 = _mm_set_pd(s1[qb + 1], s1[qa + 1]);
    __m128d charge0 = _mm_set_pd(s0[qb], s0[qa]);
    __m128d charge1 = _mm_set_pd(s1[qb], s1[qa]);
    __m128d currentTolerance
        = _mm_add_pd(_mm_mul_pd(_mm_set1_pd(plan.reltol), CKTmaxPair(CKTabsPair(current0), CKTabsPair(current1))),
                     _mm_set1_pd(plan.abstol));
    __m128d largestCharge
        = CKTmaxPair(CKTmaxPair(CKTabsPair(charge0), CKTabsPair(charge1)), _mm_set1_pd(plan.chgtol));
    __m128d chargeTolerance
        = _mm_div_pd(_mm_mul_pd(largestCharge, _mm_set1_pd(plan.reltol)), _mm_set1_pd(plan.stepSize));
    __m128d tolerance = CKTmaxPair(currentTolerance, chargeTolerance);

    __m128d d[CKT_TRUNCATION_MAX_ORDER + 2] = {};
    for (int i = 0; i <= order + 1; i++)
        d[i] = _mm_set_pd(plan.states[i][qb], plan.states[i][qa]);
    for (int j = order, pass = 0; j >= 0; j--, pass++) {
        for (int i = 0; i <= j; i++)
            d[i] = _mm_div_pd(_mm_sub_pd(d[i], d[i + 1]), _mm_set1_pd(plan.spans[pass][i]));
    }
    __m128d denominator = CKTmaxPair(_mm_mul_pd(_mm_set1_pd(plan.factor), CKTabsPair(d[0])), _mm_set1_pd(plan.abstol));
    __m128d ratio = _mm_div_pd(_mm_mul_pd(_mm_set1_pd(plan.trtol), tolerance), denominator);
    double lanes[2];
    _mm_storeu_pd(lanes, ratio);
    *ratioA = lanes[0];
    *ratioB = lanes[1];
}

} // namespace
#endif

namespace {

// Whether every state the estimate reads of the charge at slot q is zero
// (either sign): the far end of a long line that the signal has not
// reached, where the whole estimate comes to the plan's restRatio.
inline bool CKTtruncationAtRest(const CKTtruncationPlan& plan, int q)
{
    if (plan.states[0][q + 1] != 0.0 || plan.states[1][q + 1] != 0.0)
        return false;
    for (int i = 0; i <= plan.order + 1; i++) {
        if (plan.states[i][q] != 0.0)
            return false;
    }
    return true;
}

} // namespace

#if defined(CKT_TRUNCATION_AVX)
namespace {

// The same four charges at a time on processors with AVX2 (found at run
// time): the same operations lane by lane, in the same order (divisions
// and the rest are correctly rounded, and no multiply-add is formed), so
// the same bits as the pairs and the scalar estimate.
__attribute__((target("avx2"))) inline __m256d CKTmaxQuad(__m256d a, __m256d b)
{
    return _mm256_max_pd(b, a);
}

__attribute__((target("avx2"))) inline __m256d CKTabsQuad(__m256d a)
{
    return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a);
}

// The values at slots q[0..3] + offset of a state vector.
__attribute__((target("avx2"))) inline __m256d CKTgatherQuad(const double* s, const int* q, int offset)
{
    return _mm256_set_pd(s[q[3] + offset], s[q[2] + offset], s[q[1] + offset], s[q[0] + offset]);
}

// Order 0 takes the order from the plan; 1 and 2 (nearly every step)
// have it known at compile time, so that the differences stay in
// registers.
template <int Order>
__attribute__((target("avx2"), always_inline)) inline __m256d CKTtruncationRatioQuadValue(
    const CKTtruncationPlan& plan, const int* q)
{
    const int order = Order ? Order : plan.order;
    const double* s0 = plan.states[0];
    const double* s1 = plan.states[1];
    __m256d currentTolerance = _mm256_add_pd(
        _mm256_mul_pd(_mm256_set1_pd(plan.reltol), CKTmaxQuad(CKTabsQuad(CKTgatherQuad(s0, q, 1)), CKTabsQuad(CKTgatherQuad(s1, q, 1)))),
        _mm256_set1_pd(plan.abstol));
    __m256d largestCharge = CKTmaxQuad(CKTmaxQuad(CKTabsQuad(CKTgatherQuad(s0, q, 0)), CKTabsQuad(CKTgatherQuad(s1, q, 0))),
                                       _mm256_set1_pd(plan.chgtol));
    __m256d chargeTolerance
        = _mm256_div_pd(_mm256_mul_pd(largestCharge, _mm256_set1_pd(plan.reltol)), _mm256_set1_pd(plan.stepSize));
    __m256d tolerance = CKTmaxQuad(currentTolerance, chargeTolerance);

    __m256d d[CKT_TRUNCATION_MAX_ORDER + 2];
    for (int i = 0; i <= order + 1; i++)
        d[i] = CKTgatherQuad(plan.states[i], q, 0);
    for (int j = order, pass = 0; j >= 0; j--, pass++) {
        for (int i = 0; i <= j; i++)
            d[i] = _mm256_div_pd(_mm256_sub_pd(d[i], d[i + 1]), _mm256_set1_pd(plan.spans[pass][i]));
    }
    __m256d denominator
        = CKTmaxQuad(_mm256_mul_pd(_mm256_set1_pd(plan.factor), CKTabsQuad(d[0])), _mm256_set1_pd(plan.abstol));
    return _mm256_div_pd(_mm256_mul_pd(_mm256_set1_pd(plan.trtol), tolerance), denominator);
}

// The place of each part of a four's kept differences (CKTtruncationSlots
// kept): the three states and three differences lane by lane, then the two
// steps the differences were divided by.
enum : int {
    CKT_KEPT_STATES = 0,  // states 0, 1 and 2 of the four charges
    CKT_KEPT_FIRST = 12,  // first differences 0 and 1
    CKT_KEPT_SECOND = 20,  // second difference 0
    CKT_KEPT_STEPS = 24,  // steps 0 and 1
    CKT_KEPT_STRIDE = 26,
};

// 1 when the two hold the same bits, else 0: an int, so that several tests
// combine with & and no branch.
__attribute__((target("avx2"))) inline int CKTsameBits(__m256d a, __m256d b)
{
    const __m256i equal = _mm256_cmpeq_epi64(_mm256_castpd_si256(a), _mm256_castpd_si256(b));
    return _mm256_movemask_epi8(equal) == -1 ? 1 : 0;
}

// The charges s[q], s[q + 2], s[q + 4], s[q + 6] and their currents, in
// that order: the values CKTgatherQuad gives with offsets 0 and 1.
__attribute__((target("avx2"))) inline void CKTloadPairs(const double* s, int q, __m256d* charges, __m256d* currents)
{
    const __m256d low = _mm256_loadu_pd(s + q);
    const __m256d high = _mm256_loadu_pd(s + q + 4);
    *charges = _mm256_permute4x64_pd(_mm256_unpacklo_pd(low, high), 0xD8);
    *currents = _mm256_permute4x64_pd(_mm256_unpackhi_pd(low, high), 0xD8);
}

inline int CKTsameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) ? 1 : 0;
}

// CKTtruncationRatioQuadValue<2> for N fours side by side (so that their
// chains of divisions overlap), with the differences of the last estimate
// at hand: once a point is taken its states and step move one place back,
// so two of its first differences and one second difference are the next
// point's, of the same states divided by the same steps. Where the kept
// states and steps are these ones bit for bit, the three are read instead
// of divided out again (the same bits); the fours' differences are kept
// for the next estimate either way. kept holds N fours' records one after
// the other. SideBySide: the list's fours lie one after the other with
// their currents (CKTtruncationSlotsDone), read in one piece.
template <int N, bool SideBySide>
__attribute__((target("avx2"), always_inline)) inline void CKTtruncationRatioQuadsKept(
    const CKTtruncationPlan& plan, const int* q, double* kept, __m256d* ratio)
{
    const double* s0 = plan.states[0];
    const double* s1 = plan.states[1];
    __m256d q0[N];
    __m256d q1[N];
    __m256d q2[N];
    __m256d q3[N];
    __m256d tolerance[N];
    int known = CKTsameBits(kept[CKT_KEPT_STEPS], plan.spans[0][1])
                 & CKTsameBits(kept[CKT_KEPT_STEPS + 1], plan.spans[0][2]);
    for (int u = 0; u < N; u++) {
        const int* at = q + 4 * u;
        const double* four = kept + u * CKT_KEPT_STRIDE;
        __m256d current0;
        __m256d current1;
        if (SideBySide) {
            CKTloadPairs(s0, at[0], &q0[u], &current0);
            CKTloadPairs(s1, at[0], &q1[u], &current1);
            __m256d unused;
            CKTloadPairs(plan.states[2], at[0], &q2[u], &unused);
            CKTloadPairs(plan.states[3], at[0], &q3[u], &unused);
        } else {
            current0 = CKTgatherQuad(s0, at, 1);
            current1 = CKTgatherQuad(s1, at, 1);
            q0[u] = CKTgatherQuad(s0, at, 0);
            q1[u] = CKTgatherQuad(s1, at, 0);
            q2[u] = CKTgatherQuad(plan.states[2], at, 0);
            q3[u] = CKTgatherQuad(plan.states[3], at, 0);
        }
        __m256d currentTolerance = _mm256_add_pd(
            _mm256_mul_pd(_mm256_set1_pd(plan.reltol), CKTmaxQuad(CKTabsQuad(current0), CKTabsQuad(current1))),
            _mm256_set1_pd(plan.abstol));
        __m256d largestCharge
            = CKTmaxQuad(CKTmaxQuad(CKTabsQuad(q0[u]), CKTabsQuad(q1[u])), _mm256_set1_pd(plan.chgtol));
        __m256d chargeTolerance = _mm256_div_pd(_mm256_mul_pd(largestCharge, _mm256_set1_pd(plan.reltol)),
                                                _mm256_set1_pd(plan.stepSize));
        tolerance[u] = CKTmaxQuad(currentTolerance, chargeTolerance);
        if (u > 0)
            known = known & CKTsameBits(four[CKT_KEPT_STEPS], plan.spans[0][1])
                    & CKTsameBits(four[CKT_KEPT_STEPS + 1], plan.spans[0][2]);
        known = known & CKTsameBits(_mm256_loadu_pd(four + CKT_KEPT_STATES), q1[u])
                & CKTsameBits(_mm256_loadu_pd(four + CKT_KEPT_STATES + 4), q2[u])
                & CKTsameBits(_mm256_loadu_pd(four + CKT_KEPT_STATES + 8), q3[u]);
    }
    __m256d first1[N];
    __m256d first2[N];
    __m256d second1[N];
    if (known) {
        for (int u = 0; u < N; u++) {
            const double* four = kept + u * CKT_KEPT_STRIDE;
            first1[u] = _mm256_loadu_pd(four + CKT_KEPT_FIRST);
            first2[u] = _mm256_loadu_pd(four + CKT_KEPT_FIRST + 4);
            second1[u] = _mm256_loadu_pd(four + CKT_KEPT_SECOND);
        }
    } else {
        for (int u = 0; u < N; u++) {
            first1[u] = _mm256_div_pd(_mm256_sub_pd(q1[u], q2[u]), _mm256_set1_pd(plan.spans[0][1]));
            first2[u] = _mm256_div_pd(_mm256_sub_pd(q2[u], q3[u]), _mm256_set1_pd(plan.spans[0][2]));
        }
        for (int u = 0; u < N; u++)
            second1[u] = _mm256_div_pd(_mm256_sub_pd(first1[u], first2[u]), _mm256_set1_pd(plan.spans[1][1]));
    }
    __m256d first0[N];
    __m256d second0[N];
    __m256d third[N];
    for (int u = 0; u < N; u++)
        first0[u] = _mm256_div_pd(_mm256_sub_pd(q0[u], q1[u]), _mm256_set1_pd(plan.spans[0][0]));
    for (int u = 0; u < N; u++)
        second0[u] = _mm256_div_pd(_mm256_sub_pd(first0[u], first1[u]), _mm256_set1_pd(plan.spans[1][0]));
    for (int u = 0; u < N; u++)
        third[u] = _mm256_div_pd(_mm256_sub_pd(second0[u], second1[u]), _mm256_set1_pd(plan.spans[2][0]));
    for (int u = 0; u < N; u++) {
        __m256d denominator = CKTmaxQuad(_mm256_mul_pd(_mm256_set1_pd(plan.factor), CKTabsQuad(third[u])),
                                         _mm256_set1_pd(plan.abstol));
        ratio[u] = _mm256_div_pd(_mm256_mul_pd(_mm256_set1_pd(plan.trtol), tolerance[u]), denominator);
    }
    for (int u = 0; u < N; u++) {
        double* four = kept + u * CKT_KEPT_STRIDE;
        _mm256_storeu_pd(four + CKT_KEPT_STATES, q0[u]);
        _mm256_storeu_pd(four + CKT_KEPT_STATES + 4, q1[u]);
        _mm256_storeu_pd(four + CKT_KEPT_STATES + 8, q2[u]);
        _mm256_storeu_pd(four + CKT_KEPT_FIRST, first0[u]);
        _mm256_storeu_pd(four + CKT_KEPT_FIRST + 4, first1[u]);
        _mm256_storeu_pd(four + CKT_KEPT_SECOND, second0[u]);
        four[CKT_KEPT_STEPS] = plan.spans[0][0];
        four[CKT_KEPT_STEPS + 1] = plan.spans[0][1];
    }
}

template <int Order>
__attribute__((target("avx2"))) void CKTtruncationRatioQuad(const CKTtruncationPlan& plan, const int* q,
                                                             double* ratios)
{
    _mm256_storeu_pd(ratios, CKTtruncationRatioQuadValue<Order>(plan, q));
}

// best lane by lane lowered to ratio where ratio is smaller (at order 2 and
// not negative).
template <int Order>
__attribute__((target("avx2"), always_inline)) inline __m256d CKTkeepSmaller(__m256d best, __m256d ratio)
{
    __m256d lower = _mm256_cmp_pd(ratio, best, _CMP_LT_OQ);
    if (Order == 2)
        lower = _mm256_and_pd(lower, _mm256_cmp_pd(ratio, _mm256_setzero_pd(), _CMP_GE_OQ));
    return _mm256_blendv_pd(best, ratio, lower);
}

// The smallest ratio of the fours of charges at slots[0..count) that
// CKTtruncationFold takes (at order 2 no negative one; never a NaN), lane
// by lane in one loop; *done is the number of charges gone through. A four
// all at rest gives the plan's restRatio, as CKTtruncationRatios with
// restOnce has it (rest must then be positive and finite). Each lane keeps
// its first smallest, so only a zero, whose sign the first one found
// decides, can differ from the smallest taken one charge after the other.
template <int Order, bool SideBySide = false>
__attribute__((target("avx2"))) double CKTtruncationSmallestOfQuads(
    const CKTtruncationPlan& plan, const int* slots, int count, bool restOnce, int* done, double* kept = nullptr)
{
    const __m256d rest = _mm256_set1_pd(plan.restRatio);
    __m256d best = _mm256_set1_pd(std::numeric_limits<double>::infinity());
    auto atRest = [&](int k) {
        return restOnce && CKTtruncationAtRest(plan, slots[k]) && CKTtruncationAtRest(plan, slots[k + 1])
               && CKTtruncationAtRest(plan, slots[k + 2]) && CKTtruncationAtRest(plan, slots[k + 3]);
    };
    int k = 0;
    if (Order == 2 && kept) {
        // Two fours at a time where neither is at rest (a four at rest
        // gives the same ratio either way).
        for (; k + 7 < count; k += 8) {
            __m256d ratios[2];
            if (atRest(k) || atRest(k + 4))
                break;
            CKTtruncationRatioQuadsKept<2, SideBySide>(plan, slots + k, kept + k / 4 * CKT_KEPT_STRIDE, ratios);
            best = CKTkeepSmaller<Order>(best, ratios[0]);
            best = CKTkeepSmaller<Order>(best, ratios[1]);
        }
    }
    for (; k + 3 < count; k += 4) {
        __m256d ratio;
        if (atRest(k))
            ratio = rest;
        else if (Order == 2 && kept)
            CKTtruncationRatioQuadsKept<1, SideBySide>(plan, slots + k, kept + k / 4 * CKT_KEPT_STRIDE, &ratio);
        else
            ratio = CKTtruncationRatioQuadValue<Order>(plan, slots + k);
        best = CKTkeepSmaller<Order>(best, ratio);
    }
    *done = k;
    double lanes[4];
    _mm256_storeu_pd(lanes, best);
    double smallest = std::numeric_limits<double>::infinity();
    for (double lane : lanes) {
        if (lane < smallest)
            smallest = lane;
    }
    return smallest;
}

bool CKTtruncationHasAvx()
{
    static const bool avx = __builtin_cpu_supports("avx2");
    return avx;
}

} // namespace
#endif

namespace {

// The ratios of the charges at slots[0..count) in order: fours through
// AVX2 or pairs through SSE2 where there are such, the rest one at a time.
// With restOnce, a four whose charges are all at rest hands the plan's
// restRatio once instead of four times: for a take that keeps the
// smallest ratio, where a positive finite one is taken makes no
// difference (it ties no zero and is no NaN).
template <typename Take>
void CKTtruncationRatios(const CKTtruncationPlan& plan, const int* slots, int count, Take take, bool restOnce = false)
{
    int k = 0;
#if defined(CKT_TRUNCATION_AVX)
    if (CKTtruncationHasAvx()) {
        const double rest = plan.restRatio;
        restOnce = restOnce && rest > 0.0 && rest < std::numeric_limits<double>::infinity();
        auto quads = [&](auto quad) {
            for (; k + 3 < count; k += 4) {
                if (restOnce && CKTtruncationAtRest(plan, slots[k]) && CKTtruncationAtRest(plan, slots[k + 1])
                    && CKTtruncationAtRest(plan, slots[k + 2]) && CKTtruncationAtRest(plan, slots[k + 3])) {
                    take(rest);
                    continue;
                }
                double ratios[4];
                quad(plan, slots + k, ratios);
                for (double ratio : ratios)
                    take(ratio);
            }
        };
        if (plan.order == 1)
            quads(CKTtruncationRatioQuad<1>);
        else if (plan.order == 2)
            quads(CKTtruncationRatioQuad<2>);
        else
            quads(CKTtruncationRatioQuad<0>);
    }
#endif
#if defined(__SSE2__)
    for (; k + 1 < count; k += 2) {
        double ratioA;
        double ratioB;
        CKTtruncationRatioPair(plan, slots[k], slots[k + 1], &ratioA, &ratioB);
        take(ratioA);
        take(ratioB);
    }
#endif
    for (; k < count; k++) {
        take(plan.order == 1 ? ckt_detail::CKTtruncationRatioOfOrder<1>(plan, slots[k])
             : plan.order == 2 ? ckt_detail::CKTtruncationRatioOfOrder<2>(plan, slots[k])
                               : ckt_detail::CKTtruncationRatioOfOrder<0>(plan, slots[k]));
    }
}

} // namespace

namespace {

double CKTtruncationFoldKept(
    const CKTtruncationPlan& plan, const int* slots, int count, double proposal, double* kept, bool sideBySide = false)
{
    (void)kept;
    (void)sideBySide;
    const int order = plan.order;
    if (order > 2) {
        // exp and log are not known to keep the order of their arguments
        // to the last bit, but they are accurate to an ulp or so: a ratio
        // more than a millionth above the smallest has a larger root by
        // far more than their error. So the roots are taken only of the
        // ratios within that band of the smallest (a negative ratio, whose
        // root is NaN and lowers nothing, passed over), and their least is
        // the least root of all.
        constexpr int CKT_FOLD_CHUNK = 128;
        double ratios[CKT_FOLD_CHUNK];
        for (int from = 0; from < count; from += CKT_FOLD_CHUNK) {
            const int n = std::min(CKT_FOLD_CHUNK, count - from);
            int k = 0;
            double smallest = std::numeric_limits<double>::infinity();
            CKTtruncationRatios(plan, slots + from, n, [&](double ratio) {
                ratios[k++] = ratio;
                if (ratio < smallest && ratio >= 0.0)
                    smallest = ratio;
            });
            const double band = smallest * (1.0 + 1e-6);
            for (int i = 0; i < n; i++) {
                if (ratios[i] >= 0.0 && ratios[i] <= band)
                    proposal = std::min(proposal, ckt_detail::CKTtruncationRoot(order, ratios[i]));
            }
        }
        return proposal;
    }
    double smallest = std::numeric_limits<double>::infinity();
    auto take = [&](double ratio) {
        if (ratio < smallest && (order != 2 || ratio >= 0.0))
            smallest = ratio;
    };
#if defined(CKT_TRUNCATION_AVX)
    const double rest = plan.restRatio;
    const bool restOnce = rest > 0.0 && rest < std::numeric_limits<double>::infinity();
    if (CKTtruncationHasAvx() && (order == 1 || order == 2)) {
        int done = 0;
        smallest = order == 1 ? CKTtruncationSmallestOfQuads<1>(plan, slots, count, restOnce, &done)
                   : sideBySide ? CKTtruncationSmallestOfQuads<2, true>(plan, slots, count, restOnce, &done, kept)
                                : CKTtruncationSmallestOfQuads<2>(plan, slots, count, restOnce, &done, kept);
        CKTtruncationRatios(plan, slots + done, count - done, take);
        if (smallest != 0.0)
            return std::min(proposal, ckt_detail::CKTtruncationRoot(order, smallest));
        // A zero: its sign as the charges give it one after the other.
        smallest = std::numeric_limits<double>::infinity();
    }
#endif
    CKTtruncationRatios(plan, slots, count, take, true);
    return std::min(proposal, ckt_detail::CKTtruncationRoot(order, smallest));
}

} // namespace

double CKTtruncationFold(const CKTtruncationPlan& plan, const int* slots, int count, double proposal)
{
    return CKTtruncationFoldKept(plan, slots, count, proposal, nullptr);
}

double CKTtruncationFold(const CKTtruncationPlan& plan, CKTtruncationSlots* list, double proposal)
{
#if defined(CKT_TRUNCATION_AVX)
    const int quads = list->count / 4;
    if (plan.order == 2 && quads > 0 && CKTtruncationHasAvx()) {
        if (list->keptQuads < quads) {
            list->kept = static_cast<double*>(
                mem_realloc(list->kept, static_cast<size_t>(quads) * CKT_KEPT_STRIDE * sizeof(double)));
            // Steps no estimate divides by: nothing kept matches them.
            for (int k = list->keptQuads; k < quads; k++) {
                double* four = list->kept + static_cast<size_t>(k) * CKT_KEPT_STRIDE;
                four[CKT_KEPT_STEPS] = std::numeric_limits<double>::quiet_NaN();
                four[CKT_KEPT_STEPS + 1] = std::numeric_limits<double>::quiet_NaN();
            }
            list->keptQuads = quads;
        }
        return CKTtruncationFoldKept(plan, list->slots, list->count, proposal, list->kept, list->sideBySide);
    }
#endif
    return CKTtruncationFoldKept(plan, list->slots, list->count, proposal, nullptr);
}

// Whether every four of charges follows one another, each with its current
// after it (slots q, q + 2, q + 4, q + 6: a kind whose records hold one
// charge each, laid out in order), so that their states and currents come
// in two loads instead of eight.
void CKTtruncationSlotsDone(CKTtruncationSlots* list)
{
    list->sideBySide = 1;
    for (int k = 0; k + 3 < list->count; k += 4) {
        const int* q = list->slots + k;
        if (q[1] != q[0] + 2 || q[2] != q[0] + 4 || q[3] != q[0] + 6) {
            list->sideBySide = 0;
            break;
        }
    }
}

CKTtruncationSlots* CKTtruncationSlotsEntry(CircuitRecord* circuit, int type)
{
    if (type >= circuit->truncationSlotKinds) {
        const int kinds = std::max(type + 1, circuit->modelHeadCount);
        circuit->truncationSlots = static_cast<CKTtruncationSlots*>(
            mem_realloc(circuit->truncationSlots, static_cast<size_t>(kinds) * sizeof(CKTtruncationSlots)));
        for (int k = circuit->truncationSlotKinds; k < kinds; k++)
            circuit->truncationSlots[k] = CKTtruncationSlots {};
        circuit->truncationSlotKinds = kinds;
    }
    return &circuit->truncationSlots[type];
}

void CKTtruncationSlotsAdd(CKTtruncationSlots* list, int slot)
{
    if (list->count == list->capacity) {
        list->capacity = std::max(64, 2 * list->capacity);
        list->slots = static_cast<int*>(mem_realloc(list->slots, static_cast<size_t>(list->capacity) * sizeof(int)));
    }
    list->slots[list->count++] = slot;
}

void CKTchargeTruncation(int chargeSlot, CircuitRecord* circuit, double* proposedStep)
{
    CKTtruncationPlan plan;
    CKTtruncationPrepare(circuit, &plan);
    if (!plan.order)
        return;
    *proposedStep = std::min(*proposedStep, CKTtruncationStep(plan, chargeSlot));
}

ErrorCode CKTdevicesTruncate(CircuitRecord* circuit, double* timeStep)
{
    double start = CKTclock();
    double proposal = std::numeric_limits<double>::infinity();
    for (int type = 0; type < CKTdispatchCount(circuit); type++) {
        DeviceDescriptor* kind = DeviceList[type];
        ModelHeader* head = circuit->modelHeads[type];
        if (!head || !kind || !kind->trunc)
            continue;
        if (ErrorCode error = kind->trunc(head, circuit, &proposal))
            return error;
    }
    *timeStep = std::min(2.0 * *timeStep, proposal);
    circuit->statistics->tranTruncTime += CKTclock() - start;
    return ERR_OK;
}
