// The analog services of code models on a hand-made call context: tagged
// state, integration, convergence values, breakpoints, the ramp factor and
// the small services.
#include "mavric/cm_services.h"

#include "circuit/circuit.h"
#include "circuit/codemodel.h"
#include "circuit/task.h"
#include "circuit/util/memory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Exercises the analog services by filling in by hand the circuit and instance they work on. SetUp
// links a new circuit and the fixture's instance into the global mif_call_context, which is how
// the services reach them, as most calls pass neither. A test then sets state vectors,
// coefficients, times or modes, calls a service, and checks its return value, the last error text
// and the records left in the instance or circuit. TearDown releases those records, resets the
// context and frees the circuit, so that no test sees another's state.
class AnalogServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(CKTinit(&circuit), ERR_OK);
        instance.instanceName = name;
        mif_call_context.circuit = circuit;
        mif_call_context.currentInstance = &instance;
        mif_call_context.errorText = "";
    }
    void TearDown() override
    {
        // The instance is a plain member known only to the call context, not entered in the
        // circuit, so the arrays that services attach to it are released here one by one.
        mem_release(instance.analogStates);
        mem_release(instance.integrals);
        mem_release(instance.convEntries);
        mif_context_reset();
        CKTfree(circuit);
    }
    std::string error() const { return cm_last_error(); }
    // States of the given slot count, every slot holding `fill`.
    void makeStates(int slots, double fill)
    {
        // The slot count and the vectors are set together because the services' checks on state
        // pointers depend on both. Vector 0 holds the values being computed, and the higher ones
        // hold earlier time points.
        circuit->numStates = slots;
        for (int i = 0; i < 4; i++) {
            circuit->stateVectors[i] = mem_alloc_array<double>(static_cast<size_t>(slots));
            for (int s = 0; s < slots; s++)
                circuit->stateVectors[i][s] = fill;
        }
    }
    CircuitRecord* circuit = nullptr;
    // Two characters and the closing null. SetUp points the instance name here, so the array has
    // to live as long as the fixture.
    char name[3] = "a1";
    mif_instance instance {};
};

TEST_F(AnalogServices, AllocTakesSlotsOfEightBytesPlusOneAndZeroesThem)
{
    // Two slots hold 7 already; 8 bytes take 8 / 8 + 1 = 2 more slots,
    // which start at 0 in every vector while the old ones keep their 7.
    makeStates(2, 7.0);
    cm_analog_alloc(5, 8);
    ASSERT_EQ(instance.analogStateCount, 1);
    EXPECT_EQ(instance.analogStates[0].firstSlot, 2);
    EXPECT_EQ(instance.analogStates[0].slotCount, 2);
    EXPECT_EQ(circuit->numStates, 4);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(circuit->stateVectors[i][1], 7.0) << i;
        EXPECT_EQ(circuit->stateVectors[i][2], 0.0) << i;
        EXPECT_EQ(circuit->stateVectors[i][3], 0.0) << i;
    }
    // A tag can be allocated once per instance: asking again is an error even with another size,
    // and no second record is added.
    cm_analog_alloc(5, 16);
    EXPECT_EQ(instance.analogStateCount, 1);
    EXPECT_EQ(error(), "ERROR - cm_analog_alloc() - Tag already used in previous call\n");
}

TEST_F(AnalogServices, AllocInACircuitWithoutStatesMakesTheVectors)
{
    // maxord 2: vectors 0 to 3, as the setup makes them.
    cm_analog_alloc(1, 4);
    // The division is by whole numbers: 4 / 8 + 1 = 1 slot.
    EXPECT_EQ(circuit->numStates, 1);
    for (int i = 0; i < 4; i++) {
        ASSERT_NE(circuit->stateVectors[i], nullptr) << i;
        EXPECT_EQ(circuit->stateVectors[i][0], 0.0);
    }
}

TEST_F(AnalogServices, GetPtrFindsTheTagInVectorZeroOrOne)
{
    makeStates(3, 0);
    cm_analog_alloc(9, 8);
    // The three slots made beforehand come first, so the block of tag 9 starts at index 3 in each
    // vector.
    EXPECT_EQ(cm_analog_get_ptr(9, 0), circuit->stateVectors[0] + 3);
    EXPECT_EQ(cm_analog_get_ptr(9, 1), circuit->stateVectors[1] + 3);
    EXPECT_EQ(cm_analog_get_ptr(4, 0), nullptr);
    EXPECT_EQ(error(), "ERROR - cm_analog_get_ptr() - Bad tag\n");
    // The tag is valid here, so it is the time point that is refused: only 0 and 1 are accepted,
    // although vector 2 exists.
    EXPECT_EQ(cm_analog_get_ptr(9, 2), nullptr);
    EXPECT_EQ(error(), "ERROR - cm_analog_get_ptr() - Bad timepoint\n");
}

TEST_F(AnalogServices, IntegrationFailures)
{
    double outside = 0;
    // Starts at a nonzero value to show that a failing call still sets the partial to 0.
    double partial = 5;
    mif_call_context.analysisKind = MIF_ANALYSIS_DC;
    EXPECT_EQ(cm_analog_integrate(1.0, &outside, &partial), 1);
    EXPECT_EQ(partial, 0.0);
    EXPECT_EQ(error(), "ERROR - cm_analog_integrate() - Called in non-transient analysis\n");

    mif_call_context.analysisKind = MIF_ANALYSIS_TRANSIENT;
    // The circuit has no states yet, which gives a different message from a pointer that lies
    // outside existing ones.
    EXPECT_EQ(cm_analog_integrate(1.0, &outside, &partial), 1);
    EXPECT_EQ(error(), "ERROR - cm_analog_integrate() - Integral must be memory allocated by cm_analog_alloc()\n");

    makeStates(2, 0);
    EXPECT_EQ(cm_analog_integrate(1.0, &outside, &partial), 1);
    EXPECT_EQ(error(), "ERROR - cm_analog_integrate() - Argument must be in state vector 0\n");

    // The pointer is now good, so the remaining obstacle is that an integral can be first seen
    // only during an initialization pass.
    mif_call_context.analysisInit = 0;
    EXPECT_EQ(cm_analog_integrate(1.0, circuit->stateVectors[0], &partial), 1);
    EXPECT_EQ(partial, 0.0);
    EXPECT_EQ(error(), "ERROR - cm_analog_integrate() - New integral and not initialization pass\n");
}

TEST_F(AnalogServices, TrapezoidalOrderOneIntegratesByTheStep)
{
    // ag0 = 1/h, ag1 = -1/h: y = (x - ag1 w1) / ag0 = w1 + h x, partial h.
    const double h = 1e-3;
    makeStates(1, 0);
    circuit->stateVectors[1][0] = 0.5;
    circuit->integMethod = METHOD_TRAPEZOIDAL;
    circuit->integOrder = 1;
    circuit->integCoeffs[0] = 1 / h;
    circuit->integCoeffs[1] = -1 / h;
    mif_call_context.analysisKind = MIF_ANALYSIS_TRANSIENT;
    mif_call_context.analysisInit = 1;
    double* y = circuit->stateVectors[0];
    double partial = 0;
    // With the numbers put in: (2 + 1000 * 0.5) / 1000 = 0.502, and the partial is 1 / ag0 =
    // 0.001.
    ASSERT_EQ(cm_analog_integrate(2.0, y, &partial), 0);
    EXPECT_DOUBLE_EQ(*y, 0.5 + h * 2.0);
    EXPECT_DOUBLE_EQ(partial, h);
    // The integral is registered once, and watched for convergence.
    mif_call_context.analysisInit = 0;
    // This passes outside the initialization pass because the call before it has already
    // registered the integral.
    ASSERT_EQ(cm_analog_integrate(2.0, y, &partial), 0);
    EXPECT_EQ(instance.integralCount, 1);
    EXPECT_EQ(instance.convCount, 1);
    // The state has been 0.502 since the first call, yet the entry still holds 1e30: integrating
    // registers the value for watching but does not record it.
    EXPECT_EQ(instance.convEntries[0].lastValue, 1e30);
}

TEST_F(AnalogServices, GearSumsThePastStates)
{
    // y = (x - ag1 w1 - ag2 w2) / ag0 = (3 - 2 * 1 - (-1) * 4) / 5 = 1.
    makeStates(1, 0);
    // The two past values differ so that mixing them up shows: exchanged, they would give (3 - 2 *
    // 4 + 1) / 5 = -0.8.
    circuit->stateVectors[1][0] = 1;
    circuit->stateVectors[2][0] = 4;
    circuit->integMethod = METHOD_GEAR;
    circuit->integOrder = 2;
    circuit->integCoeffs[0] = 5;
    circuit->integCoeffs[1] = 2;
    circuit->integCoeffs[2] = -1;
    mif_call_context.analysisKind = MIF_ANALYSIS_TRANSIENT;
    mif_call_context.analysisInit = 1;
    double partial = 0;
    ASSERT_EQ(cm_analog_integrate(3.0, circuit->stateVectors[0], &partial), 0);
    EXPECT_DOUBLE_EQ(circuit->stateVectors[0][0], 1.0);
    EXPECT_DOUBLE_EQ(partial, 0.2);
}

TEST_F(AnalogServices, ConvergeRegistersAValueOnce)
{
    double outside = 0;
    EXPECT_EQ(cm_analog_converge(&outside), 1);
    EXPECT_EQ(error(), "ERROR - cm_analog_converge() - Argument must be memory allocated by cm_analog_alloc()\n");
    makeStates(2, 0);
    EXPECT_EQ(cm_analog_converge(&outside), 1);
    EXPECT_EQ(error(), "ERROR - cm_analog_converge() - Argument must be in state vector 0\n");
    EXPECT_EQ(cm_analog_converge(circuit->stateVectors[0] + 1), 0);
    // Registering the same value again succeeds but adds no entry, so a model may repeat the call
    // on every evaluation.
    EXPECT_EQ(cm_analog_converge(circuit->stateVectors[0] + 1), 0);
    ASSERT_EQ(instance.convCount, 1);
    // The entry keeps an offset in bytes from the start of the vector: slot 1 times 8 bytes per
    // double.
    EXPECT_EQ(instance.convEntries[0].byteOffset, 8);
}

TEST_F(AnalogServices, TemporaryBreakpointsKeepTheEarliestUsefulTime)
{
    // Now 1 ms after a 0.1 ms step; breakpoints at 5 ms and 10 ms.
    circuit->currentTime = 1e-3;
    circuit->stepSize = 1e-4;
    circuit->minbreak = 1e-9;
    circuit->breakpointCount = 2;
    circuit->breakpoints = mem_alloc_array<double>(2);
    circuit->breakpoints[0] = 5e-3;
    circuit->breakpoints[1] = 10e-3;
    // The last accepted time is the present time less the step, 1 - 0.1 = 0.9 ms, so 0.8 ms lies
    // before it.
    EXPECT_EQ(cm_analog_set_temp_bkpt(0.8e-3), 1);
    EXPECT_EQ(error(), "ERROR - cm_analog_set_temp_bkpt() - Time < last accepted timepoint\n");
    EXPECT_EQ(cm_analog_set_temp_bkpt(1e-3), 0);  // the present time
    EXPECT_EQ(cm_analog_set_temp_bkpt(5e-3 + 1e-10), 0);  // within minbreak of a breakpoint
    // Both requests above return success but store nothing; 1e30 stands for no temporary
    // breakpoint.
    EXPECT_EQ(mif_call_context.temporaryBreakpoint, 1e30);
    EXPECT_EQ(cm_analog_set_temp_bkpt(3e-3), 0);
    // A later time than the one held is accepted without effect, while the 2 ms below replaces the
    // 3 ms.
    EXPECT_EQ(cm_analog_set_temp_bkpt(4e-3), 0);
    EXPECT_EQ(mif_call_context.temporaryBreakpoint, 3e-3);
    EXPECT_EQ(cm_analog_set_temp_bkpt(2e-3), 0);
    EXPECT_EQ(mif_call_context.temporaryBreakpoint, 2e-3);

    // A fixed breakpoint closer than minbreak to now is a temporary one;
    // a later one joins the breakpoint list.
    EXPECT_EQ(cm_analog_set_fixed_bkpt(1e-3 + 1e-10), 0);
    // The request was 1e-10 s from now, under the minbreak of 1e-9, so the list has not grown.
    EXPECT_EQ(circuit->breakpointCount, 2);
    EXPECT_EQ(cm_analog_set_fixed_bkpt(7e-3), 0);
    ASSERT_EQ(circuit->breakpointCount, 3);
    // The list stays in ascending order: 7 ms goes between 5 and 10 ms.
    EXPECT_EQ(circuit->breakpoints[1], 7e-3);
}

TEST_F(AnalogServices, RampFactor)
{
    // ramptime 1 ms: a quarter at 0.25 ms of a transient, 0 in the
    // operating point before it, 1 in a DC analysis and without ramping.
    circuit->convergenceAids->rampTime = 1e-3;
    circuit->mode = modeTransient;
    circuit->currentTime = 2.5e-4;
    EXPECT_DOUBLE_EQ(cm_analog_source_ramp(), 0.25);
    // Past the ramp time the factor stays at 1; the plain ratio would be 2.
    circuit->currentTime = 2e-3;
    EXPECT_EQ(cm_analog_source_ramp(), 1.0);
    circuit->mode = modeTransientOp;
    circuit->currentTime = 0;
    EXPECT_EQ(cm_analog_source_ramp(), 0.0);
    circuit->mode = modeDcOp;
    EXPECT_EQ(cm_analog_source_ramp(), 1.0);
    circuit->mode = modeTransient;
    // A ramp time of 0 turns ramping off. The current time is still 0 here, so a plain ratio would
    // be 0 / 0.
    circuit->convergenceAids->rampTime = 0;
    EXPECT_EQ(cm_analog_source_ramp(), 1.0);
}

TEST_F(AnalogServices, MarksRequestsAndMessages)
{
    // Each flag is cleared first, so the 1 read afterwards can only come from the call.
    circuit->nonConverged = 0;
    cm_analog_mark_unconverged();
    EXPECT_EQ(circuit->nonConverged, 1);
    mif_call_context.partialsRequested = 0;
    cm_analog_request_partials();
    EXPECT_EQ(mif_call_context.partialsRequested, 1);
    // The message goes to standard output, so capturing has to start before the call; reading the
    // captured text ends it.
    testing::internal::CaptureStdout();
    EXPECT_EQ(cm_report_message("hello"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nInstance: a1   Message: hello\n");
}

} // namespace
