// The BSIM4v5 AC and pole-zero loads through the device kit's harness on
// circuits built by the kind's setup and temperature pass, on the cards
// and grid of the BSIM4v6 checks (tests/devices/bsim4/b4_smallsignal_grid.h):
// the AC load's real part at a low frequency against the DC stamps of the
// kind's own load, the pole-zero load at s = j omega against the AC load
// (1 Hz and 1 MHz), the AC capacitances against the load's charge
// conductances,
// both orientations, n- and p-channel, every rdsmod, rbodymod and
// rgatemod, acnqsmod and trnqsmod; and a wrong AC stamp failing.
#include "../b4_smallsignal_grid.h"
#include "kit_checks.h"

#include "devices/bsim4/bsim4v5/bsim4v5_defs.h"
#include "devices/bsim4/bsim4v5/bsim4v5_kind.h"
#include "devices/bsim4/common/b4_slots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace b4grid;

class Bsim4v5SmallSignal : public ::testing::TestWithParam<Card> { };

TEST_P(Bsim4v5SmallSignal, AcAgainstDcAndPoleZeroAgainstAc)
{
    checkSmallSignal("BSIM4v5", GetParam());
}

// The 4.5 load forms and integrates its charges in every evaluation, DC
// included, so the harness's charge check (the transient rows less the DC
// rows) sees no charge; instead the AC capacitances (omega = 1) are checked
// against the load's own charge conductances, the transient stamps less
// the same load's at a zero integration coefficient, over ag0 = 1e9 /s.
// The same numbers by two routes: 1e-9 relative, a floor of 1e-24 F.
TEST_P(Bsim4v5SmallSignal, AcCapacitancesAreTheLoadsChargeConductances)
{
    const Card& c = GetParam();
    if (!c.quasiStatic)
        return; // the non-quasi-static forms' charges are not the stored capacitances'
    KitBench bench("BSIM4v5", c.model, c.instance);
    ASSERT_EQ(bench.failure(), "");
    const int transient = modeTransient | initFloating;
    int compared = 0;
    for (const KitBiasPoint& p : points(bench, c.sign)) {
        ASSERT_TRUE(bench.settle(transient, p.x)) << bench.describe(p.x);
        bench.holdHistory(1e-9);
        const double ag0 = bench.integrationCoefficient();
        bench.load(transient);
        const KitMatrix withCharges = bench.stamps();
        bench.circuit()->integCoeffs[0] = 0.0;
        bench.load(transient);
        const KitMatrix without = bench.stamps();
        bench.load(modeDcOp | initSmallSignal);
        bench.loadAc(1.0);
        const KitComplexMatrix ac = bench.complexStamps();
        for (size_t i = 0; i < ac.size(); i++) {
            for (size_t j = 0; j < ac.size(); j++) {
                const double cap = (withCharges[i][j] - without[i][j]) / ag0;
                EXPECT_NEAR(ac[i][j].imag(), cap, 1e-9 * std::fabs(cap) + 1e-24)
                    << bench.unknowns()[i].name << ", " << bench.unknowns()[j].name << " " << bench.describe(p.x);
                compared += cap != 0.0;
            }
        }
    }
    EXPECT_GT(compared, 100);
}

INSTANTIATE_TEST_SUITE_P(Cards, Bsim4v5SmallSignal, ::testing::ValuesIn(cards("4.5.0")),
    [](const auto& info) { return std::string(info.param.name); });

// The AC load with its (S', D') element off by 10 % of gds.
ErrorCode wrongAcLoad(ModelHeader* head, CircuitRecord* circuit)
{
    if (ErrorCode error = BSIM4v5slots::loadAc(head, circuit))
        return error;
    for (InstanceHeader* i = head->instances; i; i = i->nextInstance) {
        auto* here = reinterpret_cast<BSIM4v5instance*>(i);
        here->elements[B4_SP_DP]->Re += 0.1 * here->gds;
    }
    return ERR_OK;
}

DeviceDescriptor wrongAcKind()
{
    DeviceDescriptor kind = BSIM4v5descriptor;
    kind.deviceName = "KitWrongAcBsim4v5";
    kind.loadAc = wrongAcLoad;
    return kind;
}

DeviceDescriptor wrongAc = wrongAcKind();

TEST(Bsim4v5SmallSignalBites, AWrongAcStampFailsNamingItsElement)
{
    KitBench::extraKinds = { &wrongAc };
    {
        KitBench bench("KitWrongAcBsim4v5", "version=4.5.0", sizes);
        ASSERT_EQ(bench.failure(), "");
        std::vector<KitBiasPoint> grid = points(bench, 1.0);
        grid.resize(1);
        const std::vector<std::string> failures = kitSmallSignalCheck(bench, grid, 2.0 * M_PI, sameNumbers());
        ASSERT_FALSE(failures.empty());
        for (const std::string& line : failures)
            EXPECT_NE(line.find("row Source, column Drain"), std::string::npos) << line;
    }
    KitBench::extraKinds.clear();
}

} // namespace
