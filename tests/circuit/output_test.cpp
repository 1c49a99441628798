// The per-point services: complex output points, accepted points and the
// device statistics.
#include "circuit/run.h"

#include "support/circuit_fixture.h"
#include "support/recording_frontend.h"

namespace {

using OutputTest = CircuitFixture;

TEST_F(OutputTest, ComplexPointsAcceptAndStatistics)
{
    addDevices({ "x1" });
    ASSERT_EQ(CKTsetupDevices(circuit), ERR_OK);
    // The solution is planted by hand, real parts in rhsOld and imaginary parts in irhsOld. The
    // output point must interleave them node by node: 1, -1, then 0.5, 0.25.
    circuit->rhsOld[1] = 1;
    circuit->irhsOld[1] = -1;
    circuit->rhsOld[2] = 0.5;
    circuit->irhsOld[2] = 0.25;
    char* names[] = { test_uid("n1", UID_OTHER), test_uid("n2", UID_OTHER) };
    void* plot = nullptr;
    // Opens the plot first, because the output point needs the handle filled in here. The
    // reference is real while both values are complex.
    activeFrontEnd->plotBegin(circuit, nullptr, "ac", nullptr, IF_REAL, 2, names, IF_COMPLEX, &plot);
    EXPECT_EQ(CKTacOutputPoint(circuit, plot, 1e3), ERR_OK);
    RecordedPlot* recorded = recording_frontend()->plots.back();
    ASSERT_EQ(recorded->points.size(), 1u);
    EXPECT_EQ(recorded->points[0], (std::vector<double> { 1, -1, 0.5, 0.25 }));
    EXPECT_EQ(recorded->references[0], 1e3);

    EXPECT_EQ(CKTdevicesAccept(circuit), ERR_OK);
    EXPECT_EQ(testDeviceLog.back(), "accept");

    testing::internal::CaptureStdout();
    CKTdeviceStatistics(circuit);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "stats x1\n");
    // After this the circuit no longer counts as set up, so the same call must print nothing.
    CKTteardownDevices(circuit);
    testing::internal::CaptureStdout();
    CKTdeviceStatistics(circuit);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "nothing while not set up";
}

} // namespace
