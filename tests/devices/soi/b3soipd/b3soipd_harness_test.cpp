// B3SOIPD through the device kit's harness, on circuits built by the
// kind's real setup and temperature pass: the stamped Jacobian against
// central differences of the terminal currents G x - b (step 1 uV or
// 1 uK), in the DC and the transient form, for the floating-body (four
// nodes) and the tied-body (five nodes) instance, n- and p-channel, with
// and without self-heating, over subthreshold, linear, saturation,
// reversed drain and forward body bias, and with the gate tunnelling,
// impact ionisation and GIDL on.
#include "b3soipd_kit.h"

#include "devices/soi/b3soipd/b3soipd_defs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string cardP1 = b3soipdCardP1 + " capmod=2";

// Gate, drain and body biases (source and backgate at 0; the body at the
// body node, or at p when it is tied there), sign -1 for the p-channel
// card; the temperature rise a few kelvin under self-heating.
std::vector<KitBiasPoint> gridPoints(const KitBench& bench, double sign)
{
    const double gates[] = { 0.2, 0.7, 1.5 };
    const double drains[] = { -0.8, 0.05, 0.4, 1.5 };
    const double bodies[] = { -0.3, 0.0, 0.3 };
    const std::string n = bench.instanceName();
    std::vector<KitBiasPoint> points;
    for (double vg : gates) {
        for (double vd : drains) {
            for (double vb : bodies) {
                KitBiasPoint p { "grid", std::vector<double>(bench.unknowns().size(), 0.0) };
                b3soipdPut(bench, p.x, "g", sign * vg);
                b3soipdPut(bench, p.x, "d", sign * vd);
                b3soipdPut(bench, p.x, "p", sign * vb);
                b3soipdPut(bench, p.x, n + "#Body", sign * vb);
                b3soipdPut(bench, p.x, n + "#Temp", 2.0);
                points.push_back(p);
            }
        }
    }
    return points;
}

struct HarnessCase {
    const char* name;
    const char* model;
    const char* instance;
    bool five;
    double sign;
};

class B3soipdHarness : public ::testing::TestWithParam<HarnessCase> { };

TEST_P(B3soipdHarness, JacobianDcAndTransient)
{
    const HarnessCase& c = GetParam();
    KitBench bench("B3SOIPD", cardP1 + " " + c.model, std::string("w=10u l=1u ") + c.instance, 27.0, "m1",
        c.five ? b3soipdFiveNodes : b3soipdFourNodes);
    ASSERT_EQ(bench.failure(), "");
    const std::vector<KitBiasPoint> points = gridPoints(bench, c.sign);
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc, b3soipdTolerance())), "");
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Transient, b3soipdTolerance())), "");
}

// What the pole-zero load's four-terminal form leaves out: the backgate's
// row and column, the box capacitance under the body (on the body's
// diagonal: the body node, or p when the body is tied there), and the
// temperature node's couplings (its own 1 / Rth + s Cth it has).
std::vector<KitStampException> pzExceptions(const KitBench& bench)
{
    const std::string reason = "the pole-zero load's four-terminal form leaves it out";
    const std::string body = bench.unknownIndex("p") >= 0 ? "p" : bench.instanceName() + "#Body";
    const std::string temp = bench.instanceName() + "#Temp";
    std::vector<KitStampException> out = { { "e", "*", reason }, { "*", "e", reason }, { body, body, reason } };
    for (const KitUnknown& u : bench.unknowns()) {
        if (u.name != temp) {
            out.push_back({ temp, u.name, reason });
            out.push_back({ u.name, temp, reason });
        }
    }
    return out;
}

// The capacitances the AC load stamps against the charges the transient
// load integrates; the AC load's conductances against the DC stamps, and
// the pole-zero load at j omega against the AC load (gate tunnelling,
// impact ionisation and GIDL off: neither small-signal form has them; and
// no gmin, which the DC load adds between the gate and the internal
// drain and the AC load does not).
TEST_P(B3soipdHarness, ChargesAndSmallSignal)
{
    const HarnessCase& c = GetParam();
    KitBench bench("B3SOIPD", cardP1 + " " + c.model, std::string("w=10u l=1u ") + c.instance, 27.0, "m1",
        c.five ? b3soipdFiveNodes : b3soipdFourNodes);
    ASSERT_EQ(bench.failure(), "");
    const std::vector<KitBiasPoint> points = gridPoints(bench, c.sign);
    EXPECT_EQ(kitReport(kitChargeCheck(bench, points, b3soipdTolerance())), "");
    if (std::string(c.name) != "LeakyN") {
        bench.circuit()->gmin = 0.0;
        EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 1e3, b3soipdTolerance(), {}, pzExceptions(bench))), "");
    }
}

std::string caseName(const ::testing::TestParamInfo<HarnessCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(B3soipd, B3soipdHarness,
    ::testing::Values(HarnessCase { "FloatingN", "", "", false, 1.0 },
        HarnessCase { "TiedN", "rbody=0 rbsh=0", "", true, 1.0 },
        HarnessCase { "FloatingP", "pmos", "", false, -1.0 },
        HarnessCase { "TiedP", "pmos rbody=0 rbsh=0", "", true, -1.0 },
        HarnessCase { "HeatedN", "shmod=1", "rth0=0.01", false, 1.0 },
        HarnessCase { "HeatedP", "pmos shmod=1", "rth0=0.01", true, -1.0 },
        HarnessCase { "LeakyN", "igmod=1 alpha0=1e-6 agidl=1e-9", "", true, 1.0 }),
    caseName);

} // namespace
