// The numerical npn through the device kit's harness: the stamped g4 ...
// g7 against central differences of converged currents (0.1 mV, device
// tolerance dreltol = 1e-9) and the AC load at a low frequency against the
// DC stamps, in cut-off, forward, saturation and reverse operation.
#include "kit_checks.h"

#include "../common/one_kit_cards.h"
#include "grelt/devices/nbjt/nbjt_defs.h"

#include <gtest/gtest.h>

namespace {

class NbjtHarness : public ::testing::Test {
protected:
    void SetUp() override
    {
        inp_numdev_card_table = numericalCardTable;
        KitBench::modelSetup = [](ModelHeader* model) {
            return kitNumericalCards(model, {
                "x.mesh location=0", "x.mesh location=1 h.end=0.005 h.max=0.1 ratio=1.2",
                "x.mesh location=2 h.start=0.005 h.max=0.1 ratio=1.2", "x.mesh location=3 h.end=0.005 h.max=0.1 ratio=1.2",
                "x.mesh location=6 h.start=0.005 h.max=0.2 ratio=1.2", "material number=1 silicon",
                "domain number=1 material=1", "doping uniform n.type conc=1e19 x.low=0 x.high=1",
                "doping uniform p.type conc=1e17 x.low=1 x.high=3", "doping uniform n.type conc=1e16 x.low=3 x.high=6",
                "models srh", "method dreltol=1e-9", "options base.depth=2 defa=3e-8" });
        };
    }
    void TearDown() override { KitBench::modelSetup = nullptr; }
};

TEST_F(NbjtHarness, StampsMatchTheConvergedCurrents)
{
    KitBench bench("NBJT", "", "", 27.0);
    ASSERT_EQ(bench.failure(), "");
    // Each load solves the device again and moves its internal states in
    // the last digits; with bypass a load at an unchanged bias keeps them,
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
    const Bias biases[] = { { "cut-off", 0.0, 2.0 }, { "forward", 0.6, 3.0 }, { "saturation", 0.7, 0.1 },
                            { "reverse", -1.0, -3.0 } };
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
    // The base row's emitter entry is minus the sum of its collector and
    // base entries by construction, and those two are checked. Its own
    // difference moves vbe and vce together, and in saturation (ib = 2.5e-3
    // S x V beside ic, ie of 0.25 S x V) the converged currents' 1e-7
    // relative error leaves 0.5 % on it.
    const std::vector<KitStampException> exceptions = {
        { "Base", "Emitter", "minus the sum of the checked base-row entries; its difference is the currents' noise" },
    };
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc, tolerance, exceptions)), "");
    // The DC part adds the gmin shunts, the admittances do not: without
    // them both must agree.
    bench.circuit()->gmin = 0.0;
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 2 * M_PI * 1.0, tolerance)), "");
}

} // namespace
