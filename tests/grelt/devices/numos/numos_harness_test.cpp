// The two-dimensional numerical n-channel MOS transistor through the
// device kit's harness (model `mn` of tests/decks/grelt/numos/
// nmos_model.cir: threshold about 0.54 V): the stamped g6 ... g14 against
// central differences of converged currents (0.1 mV, device tolerance
// dreltol = 1e-9) and the AC load at a low frequency against the DC
// stamps, in accumulation, subthreshold, the linear region and saturation.
#include "kit_checks.h"

#include "../common/one_kit_cards.h"
#include "grelt/devices/numos/numos_defs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// The fixture model's sub-cards, one per line without the continuation.
std::vector<std::string> fixtureCards()
{
    std::ifstream in(std::string(ZN_TEST_DECKS) + "/grelt/numos/nmos_model.cir");
    std::vector<std::string> cards;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("+ ", 0) == 0)
            cards.push_back(line.substr(2));
    // The conductances come from the factors of the device's last Newton
    // iteration, before its last update: at dreltol = 1e-9 the subthreshold
    // source entries are 2.2e-4 off the converged currents' differences,
    // at 1e-12 within the 1e-4 checked here.
    cards.push_back("method dreltol=1e-12");
    return cards;
}

class NumosHarness : public ::testing::Test {
protected:
    void SetUp() override
    {
        inp_numdev_card_table = numericalCardTable;
        KitBench::modelSetup = [](ModelHeader* model) { return kitNumericalCards(model, fixtureCards()); };
    }
    void TearDown() override { KitBench::modelSetup = nullptr; }
};

TEST_F(NumosHarness, StampsMatchTheConvergedCurrents)
{
    KitBench bench("NUMOS", "", "", 27.0);
    ASSERT_EQ(bench.failure(), "");
    // With bypass a load at an unchanged bias keeps the device's states,
    // which is how the bench sees it settled.
    bench.circuit()->bypass = 1;
    // The DC part's gate shunts of gmin are on the derivatives alone (the
    // gate draws no current at DC); without them the gate row is the
    // device's.
    bench.circuit()->gmin = 0.0;
    const int drain = bench.unknownIndex("Drain");
    const int gate = bench.unknownIndex("Gate");
    ASSERT_GE(drain, 0);
    ASSERT_GE(gate, 0);
    struct Bias {
        const char* region;
        double vgs, vds;
    };
    const Bias biases[] = { { "accumulation", -2.0, 0.05 }, { "subthreshold", 0.3, 1.0 }, { "linear", 3.0, 0.05 },
                            { "saturation", 3.0, 3.0 } };
    std::vector<KitBiasPoint> points;
    for (const Bias& b : biases) {
        KitBiasPoint point { b.region, std::vector<double>(bench.unknowns().size(), 0.0) };
        point.x[drain] = b.vds;
        point.x[gate] = b.vgs;
        points.push_back(point);
    }
    KitTolerance tolerance;
    tolerance.relative = 1e-4;
    // A 1 mV central difference of e^(V / Vt) is off by h^2 / (6 Vt^2) =
    // 2.5e-4 by itself; 0.1 mV leaves 2.5e-6.
    tolerance.step = 1e-4;
    // The converged currents carry about 1e-15 A of noise (the source's in
    // accumulation), 1e-11 S over the step.
    tolerance.absolute = 1e-11;
    // The substrate is the reference: its row's current is minus the sum
    // of the other three and its column's step moves vdb, vgb and vsb
    // together, so their differences are the cancellation noise of 1e-4 A
    // currents (up to 2e-9 S); the stamps are minus the sums of the
    // checked entries by construction.
    const std::vector<KitStampException> reference = {
        { "Substrate", "*", "minus the sum of the checked rows; its difference is the currents' cancellation" },
        { "*", "Substrate", "minus the sum of the checked columns; its difference is the currents' cancellation" },
    };
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc, tolerance, reference)), "");
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 2 * M_PI * 1.0, tolerance, reference)), "");
}

} // namespace
