// The numerical diode through the device kit's harness: its table's round
// trip, the stamped conductance against central differences of converged
// currents (0.1 mV, device tolerance dreltol = 1e-9) and the AC load at a low
// frequency against the DC stamps, at -5, 0, 0.4 and 0.6 V.
#include "kit_checks.h"
#include "kit_params.h"

#include "../common/one_kit_cards.h"
#include "grelt/devices/common/one_model_setup.h"
#include "grelt/devices/numd/numd_defs.h"

#include <gtest/gtest.h>

namespace {

class NumdHarness : public ::testing::Test {
protected:
    void SetUp() override
    {
        inp_numdev_card_table = numericalCardTable;
        KitBench::modelSetup = [](ModelHeader* model) {
            return kitNumericalCards(model, {
                "x.mesh location=0", "x.mesh location=1 h.end=0.005 h.max=0.1 ratio=1.2",
                "x.mesh location=2 h.start=0.005 h.max=0.1 ratio=1.2", "material number=1 silicon",
                "domain number=1 material=1", "doping uniform p.type conc=1e16 x.low=0 x.high=1",
                "doping uniform n.type conc=1e16 x.low=1 x.high=2", "models srh", "method dreltol=1e-9",
                "options defa=1e-8" });
        };
    }
    void TearDown() override { KitBench::modelSetup = nullptr; }
};

TEST_F(NumdHarness, StampsMatchTheConvergedCurrents)
{
    KitBench bench("NUMD", "", "", 27.0);
    ASSERT_EQ(bench.failure(), "");
    // Each load solves the device again and moves its internal states in
    // the last digits; with bypass a load at an unchanged bias keeps them,
    // which is how the bench sees it settled.
    bench.circuit()->bypass = 1;
    const int anode = bench.unknownIndex("D+");
    ASSERT_GE(anode, 0);
    std::vector<KitBiasPoint> points;
    for (double v : { -5.0, 0.0, 0.4, 0.6 }) {
        KitBiasPoint point { "vd " + std::to_string(v), std::vector<double>(bench.unknowns().size(), 0.0) };
        point.x[anode] = v;
        points.push_back(point);
    }
    KitTolerance tolerance;
    tolerance.relative = 1e-4;
    // A 1 mV central difference of e^(V / Vt) is off by h^2 / (6 Vt^2) =
    // 2.5e-4 by itself; 0.1 mV leaves 2.5e-6.
    tolerance.step = 1e-4;
    tolerance.absolute = 1e-15;
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc, tolerance)), "");
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 2 * M_PI * 1.0, tolerance)), "");
}

ErrorCode singularRefactor(SparseMatrix*)
{
    return ERR_SINGULAR;
}

// The bench loaded once at -5 V from scratch.
ErrorCode loadWithOneIteration(KitBench& bench)
{
    CircuitRecord* circuit = bench.circuit();
    circuit->rhsOld[bench.unknowns()[bench.unknownIndex("D+")].equation] = -5.0;
    return bench.load(modeDcOp | initFloating);
}

// The junction allowed that many Newton iterations per device solve.
void iterationLimitCards(int itlim)
{
    KitBench::modelSetup = [itlim](ModelHeader* model) {
        return kitNumericalCards(model, { "x.mesh location=0", "x.mesh location=1 h.end=0.005 h.max=0.1 ratio=1.2",
                                          "x.mesh location=2 h.start=0.005 h.max=0.1 ratio=1.2",
                                          "material number=1 silicon", "domain number=1 material=1",
                                          "doping uniform p.type conc=1e16 x.low=0 x.high=1",
                                          "doping uniform n.type conc=1e16 x.low=1 x.high=2", "method itlim=" + std::to_string(itlim),
                                          "options defa=1e-8" });
    };
}

// Solves that keep failing (no iteration allowed) step back ten times,
// halving the step, and then the load gives 101 after the voltages and
// the message.
TEST_F(NumdHarness, TenFailedHalvingsFailTheLoad)
{
    iterationLimitCards(0);
    KitBench bench("NUMD", "", "", 27.0);
    ASSERT_EQ(bench.failure(), "");
    testing::internal::CaptureStderr();
    const ErrorCode error = loadWithOneIteration(bench);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(error, ERR_BAD_MATRIX);
    EXPECT_NE(err.find("DIO kitmodel:x1 voltage:\n"), std::string::npos) << err;
    EXPECT_NE(err.find("*** Non-convergence during load ***\n"), std::string::npos) << err;
    EXPECT_EQ(bench.circuit()->troubleInstance, bench.instance());
}

// A refactorisation that fails while stepping back ends the load with
// 101, the LU message and the instance as the circuit's trouble; the
// process goes on.
TEST_F(NumdHarness, SingularStepBackFailsTheLoad)
{
    iterationLimitCards(1);
    KitBench bench("NUMD", "", "", 27.0);
    ASSERT_EQ(bench.failure(), "");
    oneStepBackRefactor = singularRefactor;
    testing::internal::CaptureStdout();
    const ErrorCode error = loadWithOneIteration(bench);
    const std::string out = testing::internal::GetCapturedStdout();
    oneStepBackRefactor = sparse_refactor;
    EXPECT_EQ(error, ERR_BAD_MATRIX);
    EXPECT_NE(out.find("Error: LU Decomposition Failed - SINGULAR\n"), std::string::npos) << out;
    EXPECT_EQ(bench.circuit()->troubleInstance, bench.instance());
}

} // namespace
