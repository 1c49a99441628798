// B3SOIDD through the device kit's harness, on circuits built by the
// kind's real setup and temperature pass: the stamped Jacobian against
// central differences of the terminal currents (DC and transient forms),
// the capacitances against the charges, and the small-signal and
// pole-zero loads against the DC stamps, for the floating-body (four
// nodes), given-body (five nodes) and body-contact instance, n- and
// p-channel, with and without self-heating, and with impact ionisation,
// GIDL and the parasitic bipolar on.
#include "b3soidd_kit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct HarnessCase {
    const char* name;
    const char* model;
    const char* instance;
    bool five;
    double sign;
};

class B3soiddHarness : public ::testing::TestWithParam<HarnessCase> { };

KitBench makeBench(const HarnessCase& c)
{
    return KitBench("B3SOIDD", b3soiddCardD1 + " " + c.model, std::string("w=10u l=1u ") + c.instance, 27.0, "m1",
        c.five ? b3soiddFiveNodes : b3soiddFourNodes);
}

TEST_P(B3soiddHarness, JacobianDcAndTransient)
{
    const HarnessCase& c = GetParam();
    KitBench bench = makeBench(c);
    ASSERT_EQ(bench.failure(), "");
    const std::vector<KitBiasPoint> points = b3soiddGrid(bench, c.sign);
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc, b3soiddTolerance())), "");
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Transient, b3soiddTolerance())), "");
}

// What the pole-zero load leaves out: the backgate's, the body
// contact's and the temperature node's rows and columns.
std::vector<KitStampException> pzExceptions(const KitBench& bench, bool contact)
{
    const std::string reason = "the pole-zero load has the gate, drain, source and body only";
    std::vector<KitStampException> out = { { "e", "*", reason }, { "*", "e", reason } };
    const std::string temp = bench.instanceName() + "#Temp";
    if (bench.unknownIndex(temp) >= 0) {
        out.push_back({ temp, "*", reason });
        out.push_back({ "*", temp, reason });
    }
    if (contact) {
        out.push_back({ "b", "*", reason });
        out.push_back({ "*", "b", reason });
    }
    return out;
}

// The AC load against the charges the transient load integrates and the
// DC stamps (gmin off: the DC load adds it between gate and body, the
// small-signal forms do not), and the pole-zero load at j omega.
TEST_P(B3soiddHarness, ChargesAndSmallSignal)
{
    const HarnessCase& c = GetParam();
    KitBench bench = makeBench(c);
    ASSERT_EQ(bench.failure(), "");
    const std::vector<KitBiasPoint> points = b3soiddGrid(bench, c.sign);
    EXPECT_EQ(kitReport(kitChargeCheck(bench, points, b3soiddTolerance())), "");
    bench.circuit()->gmin = 0.0;
    const bool contact = std::string(c.model).find("rbody") != std::string::npos;
    EXPECT_EQ(
        kitReport(kitSmallSignalCheck(bench, points, 1e3, b3soiddTolerance(), {}, pzExceptions(bench, contact))), "");
}

std::string caseName(const ::testing::TestParamInfo<HarnessCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(B3soidd, B3soiddHarness,
    ::testing::Values(HarnessCase { "FloatingN", "", "", false, 1.0 }, HarnessCase { "GivenN", "", "", true, 1.0 },
        HarnessCase { "FloatingP", "pmos", "", false, -1.0 }, HarnessCase { "GivenP", "pmos", "", true, -1.0 },
        HarnessCase { "HeatedN", "shmod=1", "rth0=0.01", false, 1.0 },
        HarnessCase { "HeatedGivenP", "pmos shmod=1", "rth0=0.01", true, -1.0 },
        HarnessCase { "ImpactN", "alpha0=1e-6", "", true, 1.0 }, HarnessCase { "GidlN", "agidl=1e-9", "", true, 1.0 },
        HarnessCase { "BipolarN", "isbjt=1e-6", "", false, 1.0 }, HarnessCase { "ContactN", "rbody=10", "", true, 1.0 },
        HarnessCase { "ContactHeatedP", "pmos rbody=10 shmod=1", "rth0=0.01", true, -1.0 },
        HarnessCase { "Capmod3Xpart1", "capmod=3 xpart=1", "", true, 1.0 },
        HarnessCase { "XpartNone", "xpart=-1", "", false, 1.0 }, HarnessCase { "Xpart40", "xpart=0.4", "", false, 1.0 },
        HarnessCase { "Xpart50", "xpart=0.5", "", true, -1.0 }),
    caseName);

} // namespace
