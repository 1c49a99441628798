// The two-dimensional numerical npn through the device kit's harness: an
// n+ 1e19 / p 1e17 / n 1e16 silicon slab (emitter 0-1 um, base 1-2 um,
// collector 2-3 um) uniform in y (3 y lines over 10 um), the base contact
// one node on the base's top edge. The stamped g4 ... g7 against central
// differences of converged currents (0.1 mV, device tolerance dreltol =
// 1e-9) and the AC load at a low frequency against the DC stamps, in
// cut-off, forward active and saturation.
#include "kit_checks.h"

#include "../common/one_kit_cards.h"
#include "grelt/devices/nbjt2/nbjt2_defs.h"

#include <gtest/gtest.h>

namespace {

class Nbjt2Harness : public ::testing::Test {
protected:
    void SetUp() override
    {
        inp_numdev_card_table = numericalCardTable;
        KitBench::modelSetup = [](ModelHeader* model) {
            return kitNumericalCards(model, {
                "x.mesh location=0", "x.mesh width=3 number=30", "y.mesh location=0", "y.mesh location=10 number=3",
                "material number=1 silicon", "domain number=1 material=1", "electrode number=1 x.low=3 x.high=3",
                "electrode number=2 x.low=1.5 x.high=1.5 y.low=0 y.high=0", "electrode number=3 x.low=0 x.high=0",
                "doping uniform n.type conc=1e19 x.low=0 x.high=1", "doping uniform p.type conc=1e17 x.low=1 x.high=2",
                "doping uniform n.type conc=1e16 x.low=2 x.high=3", "method dreltol=1e-9", "options defw=1e-5" });
        };
    }
    void TearDown() override { KitBench::modelSetup = nullptr; }
};

TEST_F(Nbjt2Harness, StampsMatchTheConvergedCurrents)
{
    KitBench bench("NBJT2", "", "", 27.0);
    ASSERT_EQ(bench.failure(), "");
    // With bypass a load at an unchanged bias keeps the device's states,
    // which is how the bench sees it settled.
    bench.circuit()->bypass = 1;
    const int collector = bench.unknownIndex("Collector");
    const int base = bench.unknownIndex("Base");
    ASSERT_GE(collector, 0);
    ASSERT_GE(base, 0);
    struct Bias {
        const char* region;
        double vbe, vce;
    };
    const Bias biases[] = { { "cut-off", 0.0, 1.0 }, { "forward", 0.6, 1.0 }, { "saturation", 0.65, 0.1 } };
    std::vector<KitBiasPoint> points;
    for (const Bias& b : biases) {
        KitBiasPoint point { b.region, std::vector<double>(bench.unknowns().size(), 0.0) };
        point.x[collector] = b.vce;
        point.x[base] = b.vbe;
        points.push_back(point);
    }
    KitTolerance tolerance;
    tolerance.relative = 1e-4;
    // A 1 mV central difference of e^(V / Vt) is off by h^2 / (6 Vt^2) =
    // 2.5e-4 by itself; 0.1 mV leaves 2.5e-6.
    tolerance.step = 1e-4;
    tolerance.absolute = 1e-12;
    // The emitter is the reference: its column's step moves vce and vbe
    // together, and in saturation, where both junctions conduct against
    // each other, that difference is 1.2e-4 off the sum of the two checked
    // columns; the stamps are minus that sum by construction.
    const std::vector<KitStampException> reference = {
        { "*", "Emitter", "minus the sum of the checked columns; its difference is the currents' cancellation" },
    };
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc, tolerance, reference)), "");
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 2 * M_PI * 1.0, tolerance)), "");
}

} // namespace
