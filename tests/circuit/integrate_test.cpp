// Integration coefficients, the companion model of a charge, truncation
// estimates and the gathering of the devices' step proposals.
#include "circuit/integrate.h"

#include "circuit/models.h"
#include "circuit/task.h"
#include "circuit/util/memory.h"
#include "support/recording_frontend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

class IntegrateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(CKTinit(&circuit), ERR_OK);
        circuit->numStates = 2;
        for (double*& vector : circuit->stateVectors)
            vector = mem_alloc_array<double>(2);
    }
    void TearDown() override
    {
        CKTfree(circuit);
        set_pending_error(nullptr, nullptr);
    }
    void steps(std::initializer_list<double> past)
    {
        int i = 0;
        for (double h : past)
            circuit->pastSteps[i++] = h;
        circuit->stepSize = circuit->pastSteps[0];
    }
    // Room for the given number of charges (a charge and its current
    // each), the uneven steps of the batched estimates and trtol 7.
    void batch(int charges)
    {
        for (double*& vector : circuit->stateVectors) {
            mem_release(vector);
            vector = mem_alloc_array<double>(2 * charges);
        }
        steps({ 1e-6, 1.5e-6, 1.5e-6, 0.5e-6, 2e-6, 1e-6, 1e-6 });
        circuit->trtol = 7;
    }
    // The charge (slot 0) and its current (slot 1) in state vector k.
    void state(int k, double charge, double current = 0.0)
    {
        circuit->stateVectors[k][0] = charge;
        circuit->stateVectors[k][1] = current;
    }
    CircuitRecord* circuit = nullptr;
};

struct CoefficientCase {
    const char* what;
    int method;
    int order;
    ErrorCode result;
    double c0;  // times h
    double c1;
    double c2;
};

class CoefficientTest : public IntegrateTest, public ::testing::WithParamInterface<CoefficientCase> {};

// Equal steps h = 1 us; c0 and c2 are given times h, c1 times h except for
// trapezoidal order 2, whose c1 is the bare 1 of the current recursion.
TEST_P(CoefficientTest, CoefficientsForEqualSteps)
{
    const CoefficientCase& c = GetParam();
    const double h = 1e-6;
    steps({ h, h, h, h, h, h, h });
    circuit->integMethod = c.method;
    circuit->integOrder = c.order;
    EXPECT_EQ(CKTintegrationCoeffs(circuit), c.result);
    if (c.result != ERR_OK)
        return;
    bool bareC1 = c.method == METHOD_TRAPEZOIDAL && c.order == 2;
    EXPECT_NEAR(circuit->integCoeffs[0] * h, c.c0, 1e-9);
    EXPECT_NEAR(circuit->integCoeffs[1] * (bareC1 ? 1.0 : h), c.c1, 1e-9);
    if (c.method == METHOD_GEAR) {
        EXPECT_NEAR(circuit->integCoeffs[2] * h, c.c2, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Methods, CoefficientTest,
    ::testing::Values(
        CoefficientCase { "trap1", METHOD_TRAPEZOIDAL, 1, ERR_OK, 1.0, -1.0, 0.0 },
        CoefficientCase { "trap2", METHOD_TRAPEZOIDAL, 2, ERR_OK, 2.0, 1.0, 0.0 },
        CoefficientCase { "trap3", METHOD_TRAPEZOIDAL, 3, ERR_BAD_ORDER, 0, 0, 0 },
        // Gear order 1 is backward Euler, the same as trapezoidal order 1.
        CoefficientCase { "gear1", METHOD_GEAR, 1, ERR_OK, 1.0, -1.0, 0.0 },
        // Second-order backward difference: (3 q0 - 4 q1 + q2) / 2h.
        CoefficientCase { "gear2", METHOD_GEAR, 2, ERR_OK, 1.5, -2.0, 0.5 },
        CoefficientCase { "gear0", METHOD_GEAR, 0, ERR_BAD_ORDER, 0, 0, 0 },
        CoefficientCase { "gear7", METHOD_GEAR, 7, ERR_BAD_ORDER, 0, 0, 0 },
        CoefficientCase { "method3", 3, 1, ERR_BAD_METHOD, 0, 0, 0 }),
    [](const auto& info) { return std::string(info.param.what); });

// A Gear formula of order k differentiates every polynomial of degree up
// to k exactly, whatever the past steps: sum of c[i] * p(-t(i)) = p'(0).
TEST_F(IntegrateTest, GearDifferentiatesPolynomialsExactlyOnUnevenSteps)
{
    const double past[] = { 1e-6, 2.5e-6, 0.7e-6, 1.3e-6, 3e-6, 0.9e-6, 1.1e-6 };
    for (int i = 0; i < 7; i++)
        circuit->pastSteps[i] = past[i];
    circuit->stepSize = past[0];
    circuit->integMethod = METHOD_GEAR;
    for (int order = 1; order <= 6; order++) {
        circuit->integOrder = order;
        ASSERT_EQ(CKTintegrationCoeffs(circuit), ERR_OK);
        for (int degree = 0; degree <= order; degree++) {
            double sum = 0.0;
            double back = 0.0;
            for (int i = 0; i <= order; i++) {
                // p(t) = (t / 1us)^degree at t = -back.
                sum += circuit->integCoeffs[i] * std::pow(-back / 1e-6, degree);
                back += past[i];
            }
            double derivative = degree == 1 ? 1.0 / 1e-6 : 0.0;
            EXPECT_NEAR(sum * 1e-6, derivative * 1e-6, 1e-6) << "order " << order << " degree " << degree;
        }
        for (int i = order + 1; i < 7; i++)
            EXPECT_EQ(circuit->integCoeffs[i], 0.0);
    }
}

// A 1 uF capacitor at 1 V, h = 1 us (C/h = 1 S), charge 0.5 uC before.
TEST_F(IntegrateTest, TrapezoidalOrderOneIsTheBackwardDifference)
{
    steps({ 1e-6 });
    circuit->integMethod = METHOD_TRAPEZOIDAL;
    circuit->integOrder = 1;
    ASSERT_EQ(CKTintegrationCoeffs(circuit), ERR_OK);
    state(0, 1e-6);
    state(1, 0.5e-6);
    double geq = 0.0;
    double ceq = 0.0;
    ASSERT_EQ(CKTintegrateCharge(circuit, 0, &geq, &ceq, 1e-6), ERR_OK);
    // i = (1 - 0.5) uC / 1 us = 0.5 A = geq * 1 V + ceq.
    EXPECT_NEAR(circuit->stateVectors[0][1], 0.5, 1e-12);
    EXPECT_NEAR(geq, 1.0, 1e-12);
    EXPECT_NEAR(ceq, -0.5, 1e-12);
}

TEST_F(IntegrateTest, TrapezoidalOrderTwoAveragesTheCurrents)
{
    steps({ 1e-6 });
    circuit->integMethod = METHOD_TRAPEZOIDAL;
    circuit->integOrder = 2;
    ASSERT_EQ(CKTintegrationCoeffs(circuit), ERR_OK);
    state(0, 1e-6);
    state(1, 0.5e-6, 0.2);
    double geq = 0.0;
    double ceq = 0.0;
    ASSERT_EQ(CKTintegrateCharge(circuit, 0, &geq, &ceq, 1e-6), ERR_OK);
    // (i + i_prev) / 2 = dq / h: i = 2 * 0.5 - 0.2 = 0.8 A.
    EXPECT_NEAR(circuit->stateVectors[0][1], 0.8, 1e-12);
    EXPECT_NEAR(geq, 2.0, 1e-12);
    EXPECT_NEAR(ceq, 0.8 - 2.0, 1e-12);
}

TEST_F(IntegrateTest, GearOrderTwoUsesThreeCharges)
{
    steps({ 1e-6, 1e-6, 1e-6 });
    circuit->integMethod = METHOD_GEAR;
    circuit->integOrder = 2;
    ASSERT_EQ(CKTintegrationCoeffs(circuit), ERR_OK);
    state(0, 1e-6);
    state(1, 0.5e-6);
    state(2, 0.25e-6);
    double geq = 0.0;
    double ceq = 0.0;
    ASSERT_EQ(CKTintegrateCharge(circuit, 0, &geq, &ceq, 1e-6), ERR_OK);
    // (3 - 2 + 0.25) uC / 2 us = 0.625 A.
    EXPECT_NEAR(circuit->stateVectors[0][1], 0.625, 1e-9);
    EXPECT_NEAR(geq, 1.5, 1e-9);
}

TEST_F(IntegrateTest, BadOrderOrMethodLeavesItsMessage)
{
    double geq = 0.0;
    double ceq = 0.0;
    circuit->integMethod = METHOD_TRAPEZOIDAL;
    circuit->integOrder = 3;
    EXPECT_EQ(CKTintegrateCharge(circuit, 0, &geq, &ceq, 1e-6), ERR_BAD_ORDER);
    ASSERT_NE(pendingErrorMessage, nullptr);
    EXPECT_STREQ(pendingErrorMessage, "Illegal integration order");

    circuit->integMethod = METHOD_GEAR;
    circuit->integOrder = 7;
    circuit->stateVectors[0][1] = 5.0;
    EXPECT_EQ(CKTintegrateCharge(circuit, 0, &geq, &ceq, 1e-6), ERR_BAD_ORDER);
    EXPECT_EQ(circuit->stateVectors[0][1], 0.0);

    circuit->integMethod = 9;
    circuit->integOrder = 1;
    EXPECT_EQ(CKTintegrateCharge(circuit, 0, &geq, &ceq, 1e-6), ERR_BAD_METHOD);
    EXPECT_STREQ(pendingErrorMessage, "Unknown integration method");
}

// The in-line form the transistor loads call: the hand values of the two
// trapezoidal orders and of Gear 2 (which goes through the function), and
// the codes and texts of a bad order or method, as CKTintegrateCharge gives.
TEST_F(IntegrateTest, TheInlineCompanionGivesTheFunctionsValuesCodesAndTexts)
{
    struct Case {
        int method;
        int order;
        double previousCurrent;  // slot 1 of state 1
        ErrorCode code;
        double current;          // A, into slot 1 of state 0
        double geq;              // S, for 1 uF
        const char* message;
    };
    // Charges 1 uC now, 0.5 uC at the last point, 0.25 uC before; steps of 1 us.
    const Case cases[] = {
        { METHOD_TRAPEZOIDAL, 1, 0.0, ERR_OK, 0.5, 1.0, nullptr },
        { METHOD_TRAPEZOIDAL, 2, 0.2, ERR_OK, 0.8, 2.0, nullptr },
        { METHOD_GEAR, 2, 0.0, ERR_OK, 0.625, 1.5, nullptr },
        { METHOD_TRAPEZOIDAL, 3, 0.0, ERR_BAD_ORDER, 0.0, 0.0, "Illegal integration order" },
        { 9, 1, 0.0, ERR_BAD_METHOD, 0.0, 0.0, "Unknown integration method" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "method " << c.method << " order " << c.order);
        set_pending_error(nullptr, nullptr);
        steps({ 1e-6, 1e-6, 1e-6 });
        circuit->integMethod = c.method;
        circuit->integOrder = c.order;
        if (c.code == ERR_OK) {
            ASSERT_EQ(CKTintegrationCoeffs(circuit), ERR_OK);
        }
        state(0, 1e-6);
        state(1, 0.5e-6, c.previousCurrent);
        state(2, 0.25e-6);
        double geq = -1.0;
        double ceq = -1.0;
        EXPECT_EQ(CKTintegrateChargeInline(circuit, 0, &geq, &ceq, 1e-6), c.code);
        if (c.code != ERR_OK) {
            ASSERT_NE(pendingErrorMessage, nullptr);
            EXPECT_STREQ(pendingErrorMessage, c.message);
            continue;
        }
        EXPECT_NEAR(circuit->stateVectors[0][1], c.current, 1e-9);
        EXPECT_NEAR(geq, c.geq, 1e-9);
        // The companion current source: i = geq * v + ceq at v = q / C = 1 V.
        EXPECT_NEAR(ceq, c.current - c.geq, 1e-9);
    }
}

TEST_F(IntegrateTest, UnchangingChargeProposesALargeStep)
{
    steps({ 1e-6, 1e-6 });
    circuit->integMethod = METHOD_TRAPEZOIDAL;
    circuit->integOrder = 1;
    circuit->trtol = 7;
    state(0, 1e-6);
    state(1, 1e-6);
    state(2, 1e-6);
    double proposal = std::numeric_limits<double>::infinity();
    CKTchargeTruncation(0, circuit, &proposal);
    // Tolerance = 1 uC * reltol / h = 1e-3; the difference is 0, so the
    // denominator is abstol: 7 * 1e-3 / 1e-12.
    EXPECT_NEAR(proposal, 7e9, 1.0);

    // A smaller proposal already made is kept.
    proposal = 1e-6;
    CKTchargeTruncation(0, circuit, &proposal);
    EXPECT_EQ(proposal, 1e-6);
}

// q(t) = t^2 (C, t in s) at t = 3, 2 and 1 us: the second divided
// difference is 1 whatever the time, so with trapezoidal order 1 (error
// factor 0.5) the step is trtol * tol / 0.5, tol = 9e-12 * reltol / h.
TEST_F(IntegrateTest, QuadraticChargeAtOrderOne)
{
    steps({ 1e-6, 1e-6 });
    circuit->integMethod = METHOD_TRAPEZOIDAL;
    circuit->integOrder = 1;
    circuit->trtol = 7;
    state(0, 9e-12);
    state(1, 4e-12);
    state(2, 1e-12);
    double proposal = std::numeric_limits<double>::infinity();
    CKTchargeTruncation(0, circuit, &proposal);
    double tolerance = 9e-12 * 1e-3 / 1e-6;
    EXPECT_NEAR(proposal, 7 * tolerance / 0.5, 1e-15);
}

// q(t) = t^3 at t = 4, 3, 1.5 and 0 us (uneven steps): the third divided
// difference is 1, so Gear order 2 (factor 0.2222222222) gives
// sqrt(trtol * tol / 0.2222222222), here with the current tolerance larger.
TEST_F(IntegrateTest, CubicChargeAtOrderTwoOnUnevenSteps)
{
    steps({ 1e-6, 1.5e-6, 1.5e-6 });
    circuit->integMethod = METHOD_GEAR;
    circuit->integOrder = 2;
    circuit->trtol = 7;
    const double us = 1e-6;
    state(0, std::pow(4 * us, 3), 1e-3);
    state(1, std::pow(3 * us, 3));
    state(2, std::pow(1.5 * us, 3));
    state(3, 0.0);
    double proposal = std::numeric_limits<double>::infinity();
    CKTchargeTruncation(0, circuit, &proposal);
    double tolerance = 1e-3 * 1e-3 + 1e-12;
    EXPECT_NEAR(proposal, std::sqrt(7 * tolerance / 0.2222222222), 1e-9);
}

// Five charges at once, in every method and order: the batched estimate
// lowers a proposal to exactly what the charge-by-charge estimate gives,
// whichever charge holds the smallest step (pairs and the odd one out).
// Charges are polynomials of several degrees on uneven steps.
TEST_F(IntegrateTest, BatchedEstimateEqualsOneChargeAtATime)
{
    struct Case {
        const char* what;
        int method;
        int order;
    };
    const Case cases[] = {
        { "trapezoidal 1", METHOD_TRAPEZOIDAL, 1 }, { "trapezoidal 2", METHOD_TRAPEZOIDAL, 2 },
        { "gear 1", METHOD_GEAR, 1 }, { "gear 2", METHOD_GEAR, 2 }, { "gear 3", METHOD_GEAR, 3 },
        { "gear 4", METHOD_GEAR, 4 }, { "gear 5", METHOD_GEAR, 5 }, { "gear 6", METHOD_GEAR, 6 },
    };
    const int charges = 5;
    batch(charges);
    const double us = 1e-6;
    for (int k = 0; k < 8; k++) {
        double t = 10 * us;
        for (int back = 0; back < k; back++)
            t -= circuit->pastSteps[back];
        for (int c = 0; c < charges; c++) {
            // Degree c + 1, scaled so that the charges differ in size.
            circuit->stateVectors[k][2 * c] = std::pow(t, c + 1) * std::pow(1e3, c) * (c + 1);
            circuit->stateVectors[k][2 * c + 1] = 1e-3 * (c % 2);
        }
    }
    const int orders[][charges] = { { 0, 2, 4, 6, 8 }, { 8, 6, 4, 2, 0 }, { 4, 0, 8, 2, 6 } };
    for (const Case& c : cases) {
        circuit->integMethod = c.method;
        circuit->integOrder = c.order;
        CKTtruncationPlan plan;
        CKTtruncationPrepare(circuit, &plan);
        for (const auto& slots : orders) {
            double expected = std::numeric_limits<double>::infinity();
            for (int slot : slots)
                CKTchargeTruncation(slot, circuit, &expected);
            EXPECT_EQ(CKTtruncationFold(plan, slots, charges, std::numeric_limits<double>::infinity()), expected)
                << c.what;
            EXPECT_EQ(CKTtruncationFold(plan, slots, charges, expected / 2), expected / 2)
                << c.what << ": a smaller proposal is kept";
            for (int n = 1; n <= charges; n++) {
                double one = std::numeric_limits<double>::infinity();
                CKTchargeTruncation(slots[n - 1], circuit, &one);
                EXPECT_EQ(CKTtruncationStep(plan, slots[n - 1]), one) << c.what;
            }
        }
    }
    // An order no method has: the plan is empty and lowers nothing.
    circuit->integOrder = 7;
    CKTtruncationPlan plan;
    CKTtruncationPrepare(circuit, &plan);
    EXPECT_EQ(plan.order, 0);
}

// A kind's truncation slots are gathered once while a run goes on and
// again once a run starts (a new run may follow a change of the devices):
// a kept list of an earlier run would read the wrong states. Kinds are
// kept apart, and a type beyond the circuit's model heads still gets a list.
TEST_F(IntegrateTest, TruncationSlotsAreGatheredOncePerRun)
{
    int gathered = 0;
    int base = 10;
    auto gather = [&](auto&& add) {
        gathered++;
        for (int k = 0; k < 100; k++)
            add(base + 3 * k);
    };
    const int other = circuit->modelHeadCount + 3;
    for (int pass = 0; pass < 3; pass++) {
        const CKTtruncationSlots* list = CKTtruncationSlotsOfRun(circuit, 1, gather);
        ASSERT_EQ(list->count, 100);
        EXPECT_EQ(list->slots[99], 10 + 297);
    }
    EXPECT_EQ(gathered, 1);
    base = 20;
    EXPECT_EQ(CKTtruncationSlotsOfRun(circuit, other, gather)->slots[0], 20) << "another kind has its own list";
    EXPECT_EQ(CKTtruncationSlotsOfRun(circuit, 1, gather)->slots[0], 10) << "kept within the run";
    circuit->truncationEpoch++;  // as a run's start does
    const CKTtruncationSlots* list = CKTtruncationSlotsOfRun(circuit, 1, gather);
    EXPECT_EQ(gathered, 3);
    ASSERT_EQ(list->count, 100);
    EXPECT_EQ(list->slots[0], 20);
}

// Charges at rest (every state zero, of either sign) in fours, in mixed
// fours and alone among moving ones: the batched estimate equals the
// charge-by-charge one. With nothing but charges at rest, or (orders 1
// and 2, where rounding leaves no difference of a straight line) moving
// ones that change linearly and carry a current, the step is that of the
// tolerance floors: the error
// estimate sits at abstol = 1e-12 and the tolerance at chgtol * reltol / h
// = 1e-14 * 1e-3 / 1e-6 = 1e-11, so the ratio is trtol * 1e-11 / 1e-12 = 70
// and the step its order-th root.
TEST_F(IntegrateTest, BatchedEstimateWithChargesAtRest)
{
    const int charges = 12;
    batch(charges);
    circuit->reltol = 1e-3;
    circuit->abstol = 1e-12;
    circuit->chgtol = 1e-14;
    // Charges 0 .. 7 rest (7 at negative zero); 8 and 9 are cubics of the
    // same third difference, 9 the smaller (so the smaller tolerance and
    // step); 10 and 11 are straight lines with a current of 1 mA.
    auto fill = [&](bool cubics) {
        for (int k = 0; k < 8; k++) {
            double t = 10e-6;
            for (int back = 0; back < k; back++)
                t -= circuit->pastSteps[back];
            for (int c = 0; c < charges; c++) {
                double charge = 0.0;
                double current = 0.0;
                if (c == 7) {
                    charge = -0.0;
                    current = -0.0;
                } else if (c == 8 && cubics) {
                    charge = 1e9 * t * t * t;
                } else if (c == 9 && cubics) {
                    charge = 1e9 * (t - 5e-6) * (t - 5e-6) * (t - 5e-6);
                } else if (c >= 10) {
                    charge = 1e-3 * t;
                    current = 1e-3;
                }
                circuit->stateVectors[k][2 * c] = charge;
                circuit->stateVectors[k][2 * c + 1] = current;
            }
        }
    };
    auto slots = [](std::initializer_list<int> charge) {
        std::vector<int> list;
        for (int c : charge)
            list.push_back(2 * c);
        return list;
    };
    // Charge 9, the one with the smallest step, alone in a four at each of
    // its places; the fours of the others whole, mixed and cut short.
    const std::vector<int> layouts[] = {
        slots({ 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11 }), slots({ 0, 9, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11 }),
        slots({ 0, 1, 9, 2, 3, 4, 5, 6, 7, 8, 10, 11 }), slots({ 0, 1, 2, 9, 3, 4, 5, 6, 7, 8, 10, 11 }),
        slots({ 8, 9, 10, 11, 0, 1, 2, 3, 4, 5, 6, 7 }), slots({ 0, 8, 1, 9, 2, 10, 3, 11, 4, 5, 6, 7 }),
        slots({ 7, 6, 5, 4, 8, 3, 2, 1, 9 }), slots({ 0, 1, 2, 3, 4, 5, 6, 7 }),
    };
    struct Case {
        const char* what;
        int method;
        int order;
    };
    const Case cases[] = { { "trapezoidal 1", METHOD_TRAPEZOIDAL, 1 }, { "trapezoidal 2", METHOD_TRAPEZOIDAL, 2 },
                           { "gear 1", METHOD_GEAR, 1 }, { "gear 2", METHOD_GEAR, 2 },
                           { "gear 3", METHOD_GEAR, 3 } };
    for (bool cubics : { true, false }) {
        fill(cubics);
        for (const Case& c : cases) {
            circuit->integMethod = c.method;
            circuit->integOrder = c.order;
            CKTtruncationPlan plan;
            CKTtruncationPrepare(circuit, &plan);
            const double floors = std::pow(70.0, 1.0 / c.order);
            for (const std::vector<int>& layout : layouts) {
                double expected = std::numeric_limits<double>::infinity();
                for (int slot : layout)
                    CKTchargeTruncation(slot, circuit, &expected);
                const int count = static_cast<int>(layout.size());
                const double folded = CKTtruncationFold(plan, layout.data(), count, std::numeric_limits<double>::infinity());
                EXPECT_EQ(folded, expected) << c.what << ", " << count << " charges, cubics " << cubics;
                if (count == 8 || (!cubics && c.order <= 2)) {
                    EXPECT_NEAR(folded, floors, 1e-9 * floors) << c.what << ", " << count << " charges";
                } else if (cubics) {
                    EXPECT_LT(folded, 0.5 * floors) << c.what << ": the cubics hold the step";
                }
            }
        }
    }
}

// A charge whose states hold a NaN has a NaN ratio and lowers nothing. A
// negative reltol with abstol 1 uA gives every charge but the first, whose
// current is 0, a negative tolerance (reltol * 1.5 mA or more, plus abstol,
// is below zero) and ratio, which order 1 takes (the step goes negative)
// and order 2 passes over for the first one's positive ratio (a negative
// one's root would be NaN); a negative trtol makes every ratio negative,
// and order 2 then leaves the proposal. With no tolerance at all every
// ratio is zero (the constant charge's 0 / 0 is NaN), and so is the step.
// Wherever the NaN sits among the fours, the batched estimate equals the
// charge-by-charge one.
TEST_F(IntegrateTest, BatchedEstimateWithNaNAndNegativeRatios)
{
    const int charges = 9;
    batch(charges);
    for (int k = 0; k < 8; k++) {
        double t = 10e-6;
        for (int back = 0; back < k; back++)
            t -= circuit->pastSteps[back];
        for (int c = 0; c < charges; c++) {
            // Cubics of different sizes; charge 4 is NaN at the newest
            // point, charge 6 constant; currents of 1.5 c mA.
            double charge = (c + 1) * 1e9 * (t - c * 1e-6) * (t - c * 1e-6) * (t - c * 1e-6);
            if (c == 4 && k == 0)
                charge = std::nan("");
            if (c == 6)
                charge = 1e-9;
            circuit->stateVectors[k][2 * c] = charge;
            circuit->stateVectors[k][2 * c + 1] = 1.5e-3 * c;
        }
    }
    const int layouts[][charges] = {
        { 0, 2, 4, 6, 8, 10, 12, 14, 16 }, { 8, 12, 2, 0, 6, 10, 4, 14, 16 }, { 16, 14, 12, 10, 8, 6, 4, 2, 0 },
        { 0, 2, 6, 12, 10, 14, 16, 4, 8 },
    };
    enum Sign { POSITIVE, NEGATIVE, ZERO, PROPOSAL };
    struct Case {
        const char* what;
        int order;
        double trtol;
        double reltol;
        double abstol;
        Sign step;
    };
    const Case cases[] = {
        { "order 1", 1, 7.0, 1e-3, 1e-12, POSITIVE },
        { "order 2", 2, 7.0, 1e-3, 1e-12, POSITIVE },
        { "order 1, negative reltol", 1, 7.0, -1e-3, 1e-6, NEGATIVE },
        { "order 2, negative reltol", 2, 7.0, -1e-3, 1e-6, POSITIVE },
        { "order 1, negative trtol", 1, -7.0, 1e-3, 1e-12, NEGATIVE },
        { "order 2, negative trtol", 2, -7.0, 1e-3, 1e-12, PROPOSAL },
        { "order 1, no tolerance", 1, 7.0, 0.0, 0.0, ZERO },
        { "order 2, no tolerance", 2, 7.0, 0.0, 0.0, ZERO },
    };
    for (const Case& c : cases) {
        circuit->integMethod = METHOD_TRAPEZOIDAL;
        circuit->integOrder = c.order;
        circuit->trtol = c.trtol;
        circuit->reltol = c.reltol;
        circuit->abstol = c.abstol;
        CKTtruncationPlan plan;
        CKTtruncationPrepare(circuit, &plan);
        for (const auto& layout : layouts) {
            double expected = 1.0;
            for (int slot : layout)
                CKTchargeTruncation(slot, circuit, &expected);
            const double folded = CKTtruncationFold(plan, layout, charges, 1.0);
            EXPECT_EQ(folded, expected) << c.what << ", first slot " << layout[0];
            if (c.step == PROPOSAL)
                EXPECT_EQ(folded, 1.0) << c.what;
            else if (c.step == ZERO)
                EXPECT_EQ(folded, 0.0) << c.what;
            else if (c.step == NEGATIVE)
                EXPECT_LT(folded, 0.0) << c.what;
            else
                EXPECT_TRUE(folded > 0.0 && folded < 1e-3) << c.what << ": " << folded;
        }
    }
}

// At the Gear orders above 2 the root is taken only near the smallest
// ratio: charges a few ulps apart, equal ones, a zero and a constant one
// (whose ratio has the abstol floor) still give exactly the step of the
// charge-by-charge estimate, whichever of them comes first.
TEST_F(IntegrateTest, BatchedGearRootsOfNearlyEqualChargesEqualOneAtATime)
{
    const int charges = 6;
    batch(charges);
    circuit->integMethod = METHOD_GEAR;
    // Charge c is t^4 scaled by 1 + ulps[c] units of 2^-52: the ratios lie
    // within a few ulps of one another; charge 5 never changes.
    const double ulps[charges] = { 3, 0, 1, 0, 2, 0 };
    for (int k = 0; k < 8; k++) {
        double t = 10e-6;
        for (int back = 0; back < k; back++)
            t -= circuit->pastSteps[back];
        for (int c = 0; c < charges; c++) {
            const double scale = 1e24 * (1.0 + ulps[c] * 0x1p-52);
            circuit->stateVectors[k][2 * c] = c == 5 ? 1e-12 : scale * std::pow(t, 4);
            circuit->stateVectors[k][2 * c + 1] = 0.0;
        }
    }
    const int orders[][charges] = { { 0, 2, 4, 6, 8, 10 }, { 10, 8, 6, 4, 2, 0 }, { 4, 0, 10, 2, 8, 6 } };
    for (int order = 3; order <= 6; order++) {
        circuit->integOrder = order;
        CKTtruncationPlan plan;
        CKTtruncationPrepare(circuit, &plan);
        for (const auto& slots : orders) {
            double expected = std::numeric_limits<double>::infinity();
            for (int slot : slots)
                CKTchargeTruncation(slot, circuit, &expected);
            EXPECT_EQ(CKTtruncationFold(plan, slots, charges, std::numeric_limits<double>::infinity()), expected)
                << "gear " << order;
        }
    }
}

// A kind whose trunc proposes a fixed step, or fails.
double proposedByDevice = 0.0;
ErrorCode truncResult = ERR_OK;

ErrorCode fixedTrunc(ModelHeader*, CircuitRecord*, double* step)
{
    if (truncResult)
        return truncResult;
    *step = std::min(*step, proposedByDevice);
    return ERR_OK;
}

ErrorCode freeModels(ModelHeader** head)
{
    mem_release(*head);
    *head = nullptr;
    return ERR_OK;
}

const int modelSize = sizeof(ModelHeader);

class TruncateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        recording_frontend_install();
        kind.deviceName = "Stepper";
        kind.trunc = fixedTrunc;
        kind.freeAll = freeModels;
        kind.modelSize = &modelSize;
        plain.deviceName = "Plain";
        plain.freeAll = freeModels;
        plain.modelSize = &modelSize;
        DeviceDescriptor* kinds[4] = { nullptr, &plain, &kind, nullptr };
        DEVlistInstall(kinds, 4);
        ASSERT_EQ(CKTinit(&circuit), ERR_OK);
        truncResult = ERR_OK;
    }
    void TearDown() override
    {
        CKTfree(circuit);
        DEVlistRelease();
        recording_frontend_remove();
    }
    void addModel(int type)
    {
        ModelHeader* model = nullptr;
        char name[] = "m";
        ASSERT_EQ(CKTaddModel(circuit, type, &model, name), ERR_OK);
    }
    DeviceDescriptor kind {};
    DeviceDescriptor plain {};
    CircuitRecord* circuit = nullptr;
};

TEST_F(TruncateTest, WithoutTruncationTheStepDoubles)
{
    addModel(1);  // a kind without trunc
    double step = 1e-6;
    EXPECT_EQ(CKTdevicesTruncate(circuit, &step), ERR_OK);
    EXPECT_EQ(step, 2e-6);
}

TEST_F(TruncateTest, TheLowestProposalWinsUpToTwiceTheStep)
{
    addModel(2);
    double step = 1e-6;
    proposedByDevice = 1.5e-6;
    EXPECT_EQ(CKTdevicesTruncate(circuit, &step), ERR_OK);
    EXPECT_EQ(step, 1.5e-6);

    step = 1e-6;
    proposedByDevice = 5e-6;
    EXPECT_EQ(CKTdevicesTruncate(circuit, &step), ERR_OK);
    EXPECT_EQ(step, 2e-6);
}

TEST_F(TruncateTest, AFailingDeviceLeavesTheStep)
{
    addModel(2);
    double step = 1e-6;
    truncResult = ERR_BAD_ORDER;
    EXPECT_EQ(CKTdevicesTruncate(circuit, &step), ERR_BAD_ORDER);
    EXPECT_EQ(step, 1e-6);
}

} // namespace

// A kind's kept list carries its charges' differences from one estimate to
// the next: after a point is taken the next estimate reads the two first
// and one second difference it has again. Along a run of points taken,
// redone with another step (a rejected point), an order-1 point between,
// and past states changed behind the list's back, the kept estimate equals the
// charge-by-charge one at every point; 22 charges go as two fours side by
// side, one four alone and two single charges. Charge c is the cubic
// a (t - t0)^3 scaled by c, whose third divided difference is its leading
// coefficient: with the charge tolerance in charge, the step is
// sqrt(trtol * reltol * max|q| / h / (factor * a)) by hand.
TEST_F(IntegrateTest, KeptDifferencesFollowTakenPoints)
{
    const int charges = 22;
    batch(charges);
    circuit->reltol = 1e-3;
    circuit->abstol = 1e-12;
    circuit->chgtol = 1e-14;
    circuit->integMethod = METHOD_TRAPEZOIDAL;
    const double a = 1e12;
    auto charge = [&](int c, double t) { return (c + 1) * a * std::pow(t + 1e-6 * c, 3); };
    double now = 10e-6;
    auto fill = [&](int k, double t) {
        for (int c = 0; c < charges; c++) {
            circuit->stateVectors[k][2 * c] = charge(c, t);
            circuit->stateVectors[k][2 * c + 1] = 0.0;
        }
    };
    double t = now;
    for (int k = 0; k < STATE_VECTOR_COUNT; k++) {
        fill(k, t);
        if (k < PAST_STEP_COUNT)
            t -= circuit->pastSteps[k];
    }
    std::vector<int> slots(charges);
    for (int c = 0; c < charges; c++)
        slots[c] = 2 * c;
    CKTtruncationSlots* list = CKTtruncationSlotsOfRun(circuit, 1, [&](auto&& add) {
        for (int slot : slots)
            add(slot);
    });

    enum Event { TAKE, REDO, EDIT, ORDER1 };
    struct Case {
        const char* what;
        Event event;
        double step;
    };
    const Case cases[] = {
        { "first point", TAKE, 1e-6 },
        { "taken", TAKE, 1e-6 },
        { "taken, longer step", TAKE, 2e-6 },
        { "redone with a shorter step", REDO, 0.5e-6 },
        { "taken after the redo", TAKE, 0.5e-6 },
        { "taken, two past charges changed", EDIT, 1e-6 },
        { "taken at order 1", ORDER1, 1e-6 },
        { "taken", TAKE, 1e-6 },
        { "taken", TAKE, 0.25e-6 },
    };
    for (const Case& c : cases) {
        circuit->integOrder = c.event == ORDER1 ? 1 : 2;
        if (c.event != REDO) {
            double* oldest = circuit->stateVectors[STATE_VECTOR_COUNT - 1];
            for (int k = STATE_VECTOR_COUNT - 1; k > 0; k--)
                circuit->stateVectors[k] = circuit->stateVectors[k - 1];
            circuit->stateVectors[0] = oldest;
            for (int k = PAST_STEP_COUNT - 1; k > 0; k--)
                circuit->pastSteps[k] = circuit->pastSteps[k - 1];
        } else if (c.event == REDO) {
            now -= circuit->pastSteps[0];
        }
        circuit->pastSteps[0] = c.step;
        circuit->stepSize = c.step;
        now += c.step;
        fill(0, now);
        if (c.event == EDIT) {
            // Charge 5 of the second four and 13 of the lone four, whose
            // estimates then give the smallest step.
            circuit->stateVectors[2][2 * 5] *= 1.5;
            circuit->stateVectors[3][2 * 13] *= 0.5;
        }
        CKTtruncationPlan plan;
        CKTtruncationPrepare(circuit, &plan);
        double expected = std::numeric_limits<double>::infinity();
        for (int slot : slots)
            CKTchargeTruncation(slot, circuit, &expected);
        EXPECT_EQ(CKTtruncationFold(plan, list, std::numeric_limits<double>::infinity()), expected) << c.what;
        if (c.event == TAKE) {
            // The smallest step is charge 0's: its third difference a is
            // the smallest and so is its charge.
            const double largest = std::max(std::fabs(charge(0, now)), std::fabs(charge(0, now - c.step)));
            const double byHand = std::sqrt(7 * 1e-3 * largest / c.step / (0.08333333333 * a));
            EXPECT_NEAR(expected, byHand, 1e-6 * byHand) << c.what;
        }
    }
}

// Charges laid out one after the other with their currents (as a kind with
// one charge per record has them) are read four at a time in one piece;
// the same slots in another order are read one by one. Either way the kept
// list's estimate at order 2 is the charge-by-charge one, and so is the
// second call, which reuses the kept differences. Charge c is the cubic
// (c + 1) a t^3 with current (8 - c) mA, so that the current's tolerance
// decides and each charge's ratio is its own (8 - c) / (c + 1): a current
// read in another charge's place changes the smallest ratio.
TEST_F(IntegrateTest, KeptEstimateOfChargesSideBySide)
{
    const int charges = 8;
    batch(charges);
    circuit->integMethod = METHOD_TRAPEZOIDAL;
    circuit->integOrder = 2;
    for (int k = 0; k < 4; k++) {
        double t = 10e-6;
        for (int back = 0; back < k; back++)
            t -= circuit->pastSteps[back];
        for (int c = 0; c < charges; c++) {
            circuit->stateVectors[k][2 * c] = (c + 1) * 1e3 * std::pow(t, 3);
            circuit->stateVectors[k][2 * c + 1] = 1e-3 * (8 - c) * (k == 1 ? 0.5 : 1.0);
        }
    }
    struct Case {
        const char* what;
        int slots[charges];
    };
    const Case cases[] = {
        { "in order", { 0, 2, 4, 6, 8, 10, 12, 14 } },
        { "fours in order, the second first", { 8, 10, 12, 14, 0, 2, 4, 6 } },
        { "pairs exchanged", { 2, 0, 6, 4, 10, 8, 14, 12 } },
        { "gaps", { 0, 4, 8, 12, 2, 6, 10, 14 } },
    };
    CKTtruncationPlan plan;
    CKTtruncationPrepare(circuit, &plan);
    for (int type = 0; type < static_cast<int>(std::size(cases)); type++) {
        const Case& c = cases[type];
        double expected = std::numeric_limits<double>::infinity();
        for (int slot : c.slots)
            CKTchargeTruncation(slot, circuit, &expected);
        CKTtruncationSlots* list = CKTtruncationSlotsOfRun(circuit, type + 1, [&](auto&& add) {
            for (int slot : c.slots)
                add(slot);
        });
        EXPECT_EQ(CKTtruncationFold(plan, list, std::numeric_limits<double>::infinity()), expected) << c.what;
        EXPECT_EQ(CKTtruncationFold(plan, list, std::numeric_limits<double>::infinity()), expected)
            << c.what << ", again from what was kept";
    }
}
