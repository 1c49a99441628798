// The two-dimensional numerical diode through the device kit's harness:
// an abrupt p 1e16 / n 1e16 silicon junction (2 um, junction at 1 um)
// uniform in y (3 y lines over 10 um), contacts on the first and last x
// line. The stamped conductance against central differences of converged
// currents (0.1 mV, device tolerance dreltol = 1e-9) and the AC load at a
// low frequency against the DC stamps, from reverse to forward bias.
#include "kit_checks.h"

#include "../common/one_kit_cards.h"
#include "grelt/devices/numd2/numd2_defs.h"

#include <gtest/gtest.h>

namespace {

class Numd2Harness : public ::testing::Test {
protected:
    void SetUp() override
    {
        inp_numdev_card_table = numericalCardTable;
        KitBench::modelSetup = [](ModelHeader* model) {
            return kitNumericalCards(model, {
                "x.mesh location=0", "x.mesh location=1 h.end=0.005 h.max=0.1 ratio=1.2",
                "x.mesh location=2 h.start=0.005 h.max=0.1 ratio=1.2", "y.mesh location=0",
                "y.mesh location=10 number=3", "material number=1 silicon", "domain number=1 material=1",
                "electrode number=1 x.low=0 x.high=0", "electrode number=2 x.low=2 x.high=2",
                "doping uniform p.type conc=1e16 x.low=0 x.high=1", "doping uniform n.type conc=1e16 x.low=1 x.high=2",
                "models srh", "method dreltol=1e-9", "options defw=1e-5" });
        };
    }
    void TearDown() override { KitBench::modelSetup = nullptr; }
};

TEST_F(Numd2Harness, StampsMatchTheConvergedCurrents)
{
    KitBench bench("NUMD2", "", "", 27.0);
    ASSERT_EQ(bench.failure(), "");
    // Each load solves the device again and moves its internal states in
    // the last digits; with bypass a load at an unchanged bias keeps them,
    // which is how the bench sees it settled.
    bench.circuit()->bypass = 1;
    const int anode = bench.unknownIndex("Anode");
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

} // namespace
