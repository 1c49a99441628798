// The SOI3 bypass on circuits built by the kind's real setup: at a bias
// its last evaluation holds, a load with bypass on adds exactly the
// stamps (matrix and right-hand side) of that evaluation and evaluates
// nothing (a state slot only the evaluation writes keeps what it held);
// an evaluation with bypass off keeps nothing to add again, and after a
// temperature pass the next load evaluates again. DC and
// transient forms, with and without the thermal network, several stages,
// series resistances and m = 2.
#include "soi3_kit.h"

#include "devices/soi/soi3/soi3_defs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct BypassCase {
    const char* name;
    const char* model;
    const char* instance;
};

class Soi3Bypass : public ::testing::TestWithParam<BypassCase> { };

// Saturation, reverse mode and forward body bias, the thermal nodes up.
std::vector<KitBiasPoint> bypassPoints(const KitBench& bench)
{
    const double biases[3][3] = { { 2.0, 2.0, 0.0 }, { 0.6, -0.3, 0.0 }, { 0.6, 0.4, 0.3 } };
    const std::string n = bench.instanceName();
    std::vector<KitBiasPoint> points;
    for (const auto& bias : biases) {
        KitBiasPoint p { "point", std::vector<double>(bench.unknowns().size(), 0.0) };
        soi3Put(bench, p.x, "gf", bias[0]);
        soi3Put(bench, p.x, "d", bias[1]);
        soi3Put(bench, p.x, n + "#drain", bias[1]);
        soi3Put(bench, p.x, "b", bias[2]);
        soi3Put(bench, p.x, "t", bench.unknownIndex(n + "#branch") >= 0 ? 0.0 : 3.0);
        soi3Put(bench, p.x, n + "#tout1", 2.0);
        soi3Put(bench, p.x, n + "#tout2", 1.0);
        points.push_back(p);
    }
    return points;
}

TEST_P(Soi3Bypass, ReaddsTheEvaluatedStampsWithoutEvaluating)
{
    const BypassCase& c = GetParam();
    KitBench bench("SOI3", soi3CardS1 + " " + c.model, std::string("w=10u l=10u ") + c.instance, 27.0, "m1", soi3Nodes);
    ASSERT_EQ(bench.failure(), "");
    CircuitRecord* circuit = bench.circuit();
    const auto* here = reinterpret_cast<const SOI3instance*>(bench.instance());
    for (const int mode : { modeDcOp | initFloating, modeTransient | initFloating }) {
        for (const KitBiasPoint& point : bypassPoints(bench)) {
            const std::string where = bench.describe(point.x) + (mode & modeTransient ? " transient" : " DC");
            circuit->bypass = 0;
            if (mode & modeTransient) {
                bench.holdHistory(1e-9);
                ASSERT_TRUE(bench.settle(mode, point.x)) << where;
                bench.holdHistory(1e-9);
            }
            ASSERT_TRUE(bench.settle(mode, point.x)) << where;
            const KitMatrix evaluated = bench.stamps();
            const std::vector<double> drawn = bench.residual(point.x);
            double* idSlot = circuit->stateVectors[0] + here->header.stateBase + SOI3_STATE_ID;
            const double id = *idSlot;

            // Loads with bypass off keep nothing to add again: the first
            // load with it on evaluates (the same stamps: the states are
            // settled), the second is bypassed.
            circuit->bypass = 1;
            *idSlot = 12345.0;
            ASSERT_EQ(bench.load(mode), ERR_OK) << where;
            EXPECT_EQ(*idSlot, id) << where << ": bypassed without kept stamps";
            EXPECT_EQ(bench.stamps(), evaluated) << where;
            *idSlot = 12345.0;
            ASSERT_EQ(bench.load(mode), ERR_OK) << where;
            EXPECT_EQ(circuit->nonConverged, 0) << where;
            EXPECT_EQ(*idSlot, 12345.0) << where << ": the bypassed load evaluated";
            EXPECT_EQ(bench.stamps(), evaluated) << where;
            EXPECT_EQ(bench.residual(point.x), drawn) << where;

            // New temperature values: the kept stamps no longer hold.
            ASSERT_EQ(bench.descriptor()->temp(bench.model(), circuit), ERR_OK);
            ASSERT_EQ(bench.load(mode), ERR_OK) << where;
            EXPECT_NEAR(*idSlot, id, 1e-12 * std::fabs(id) + 1e-18) << where << ": not evaluated after the temperature pass";
            circuit->bypass = 0;
        }
    }
}

std::string caseName(const ::testing::TestParamInfo<BypassCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Soi3, Soi3Bypass,
    ::testing::Values(BypassCase { "Plain", "", "" }, BypassCase { "Isothermal", "", "rt=0" },
        BypassCase { "ThreeStages", "", "rt=1000 rt1=500 rt2=200 ct1=1e-11 ct2=1e-10" },
        BypassCase { "SeriesBipolarTwice", "rd=10 rs=10 betabjt=1 tauf=1e-12", "m=2" }),
    caseName);

} // namespace
