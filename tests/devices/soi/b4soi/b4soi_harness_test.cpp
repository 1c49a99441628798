// B4SOI through the device kit's harness, one instance set up and taken
// through its temperature pass like a run does: the assembled stamp
// against central differences of the row currents (DC and transient
// forms), the stamped capacitances against the charges the transient load
// integrates, and the small-signal and pole-zero loads against the DC
// stamps. The cards cover the body tied to its contact (five nodes) and
// floating (four), self-heating, the three gate resistance networks, the
// body resistance network, series resistances, the film body of soimod 1
// and the ideal fully depleted form of soimod 2, the gate and impact
// currents, fingers; n- and p-channel, over subthreshold, linear,
// saturation, reverse, forward body bias and accumulation.
#include "kit_checks.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

namespace {

// Body diffusion only, no bipolar or recombination current.
const std::string cardN1 = "isbjt=0 isrec=0 isdif=1e-4";
const std::vector<std::string> fiveNodes = { "d", "g", "s", "e", "p" };
const std::vector<std::string> fourNodes = { "d", "g", "s", "e" };

KitTolerance tolerance()
{
    KitTolerance t;
    t.relative = 1e-5;
    t.absolute = 1e-15;
    t.step = 1e-6;
    return t;
}

void put(const KitBench& bench, std::vector<double>& x, const std::string& name, double v)
{
    const int k = bench.unknownIndex(name);
    if (k >= 0)
        x[k] = v;
}

struct Bias {
    const char* region;
    double vg, vd, vb;
};

// Source and backgate at 0, the body contact (and a floating body) at the
// body bias, the internal gate, drain, source and body-network nodes at
// their terminal's voltage, the device 2 K above ambient under
// self-heating; sign -1 mirrors every voltage for the p-channel card.
std::vector<KitBiasPoint> grid(const KitBench& bench, double sign)
{
    const Bias biases[] = {
        { "subthreshold", 0.2, 1.0, 0.0 },
        { "subthreshold", 0.35, 0.05, 0.0 },
        { "linear", 1.5, 0.05, 0.0 },
        { "linear", 1.0, 0.3, 0.0 },
        { "saturation", 1.5, 1.5, 0.0 },
        { "saturation", 0.9, 1.2, 0.0 },
        { "reverse", 1.5, -0.8, 0.0 },
        { "reverse", 0.6, -0.3, 0.0 },
        { "forward body", 1.2, 0.8, 0.3 },
        { "forward body", 0.3, 0.4, 0.3 },
        { "accumulation", -0.6, 0.5, 0.0 },
        { "accumulation", -1.0, 0.05, -0.2 },
    };
    const std::string n = bench.instanceName() + "#";
    std::vector<KitBiasPoint> points;
    for (const Bias& b : biases) {
        KitBiasPoint p { b.region, std::vector<double>(bench.unknowns().size(), 0.0) };
        for (const char* gate : { "g", "gate", "midgate" })
            put(bench, p.x, std::string(gate == std::string("g") ? "" : n) + gate, sign * b.vg);
        put(bench, p.x, "d", sign * b.vd);
        put(bench, p.x, n + "drain", sign * b.vd);
        for (const char* body : { "p", "Body", "dbody", "sbody" })
            put(bench, p.x, std::string(body == std::string("p") ? "" : n) + body, sign * b.vb);
        put(bench, p.x, n + "Temp", 2.0);
        points.push_back(p);
    }
    return points;
}

struct HarnessCase {
    const char* name;
    const char* model;
    const char* instance;
    bool five;
    bool filmBody = false; // soimod 1 or 2
};

// With the film body of soimod 1 and 2 the charges follow the backgate
// through the body voltage, but the stamp has the backgate column of the
// charges of soimod 0 (the overlap, the backgate junction sidewalls and,
// with capmod 3, the drain's cde): the transient and AC backgate columns
// of the charge rows are the stamp's approximation, and so is the source
// row's body entry, which closes that row (its entries sum to zero).
std::vector<KitStampException> filmBodyExceptions(const KitBench& bench, const HarnessCase& c)
{
    if (!c.filmBody)
        return {};
    const std::string reason = "the stamp leaves out the charges' backgate slope through the film body";
    return { { "*", "e", reason }, { "s", bench.instanceName() + "#Body", reason } };
}

KitBench makeBench(const HarnessCase& c, bool pmos)
{
    return KitBench("B4SOI", cardN1 + (pmos ? " pmos " : " ") + c.model, std::string("w=10u l=1u ") + c.instance,
        27.0, "m1", c.five ? fiveNodes : fourNodes);
}

class B4soiHarness : public ::testing::TestWithParam<HarnessCase> { };

TEST_P(B4soiHarness, JacobianDcAndTransient)
{
    for (bool pmos : { false, true }) {
        SCOPED_TRACE(pmos ? "pmos" : "nmos");
        KitBench bench = makeBench(GetParam(), pmos);
        ASSERT_EQ(bench.failure(), "");
        bench.circuit()->bypass = 0;
        const std::vector<KitBiasPoint> points = grid(bench, pmos ? -1.0 : 1.0);
        EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc, tolerance())), "");
        EXPECT_EQ(
            kitReport(kitJacobianCheck(bench, points, KitForm::Transient, tolerance(), filmBodyExceptions(bench, GetParam()))),
            "");
    }
}

// The small-signal loads (gmin off: the DC load adds it, the small-signal
// forms do not): at 1 Hz the AC admittance is the DC Jacobian, and the
// pole-zero load at j omega is the AC load.
TEST_P(B4soiHarness, SmallSignalIsTheDcJacobian)
{
    for (bool pmos : { false, true }) {
        SCOPED_TRACE(pmos ? "pmos" : "nmos");
        KitBench bench = makeBench(GetParam(), pmos);
        ASSERT_EQ(bench.failure(), "");
        bench.circuit()->bypass = 0;
        bench.circuit()->gmin = 0.0;
        const std::vector<KitBiasPoint> points = grid(bench, pmos ? -1.0 : 1.0);
        EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 2.0 * std::numbers::pi, tolerance())), "");
    }
}

std::string caseName(const ::testing::TestParamInfo<HarnessCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(B4soi, B4soiHarness,
    ::testing::Values(HarnessCase { "TiedBody", "", "", true }, HarnessCase { "FloatingBody", "", "", false },
        HarnessCase { "SelfHeating", "shmod=1 rth0=0.01", "", true },
        HarnessCase { "GateResistor1", "rgatemod=1 rshg=10", "", true },
        HarnessCase { "GateResistor2", "rgatemod=2 rshg=10", "", true },
        HarnessCase { "GateResistor3", "rgatemod=3 rshg=10", "", true },
        HarnessCase { "BodyNetwork", "rbodymod=1", "", true },
        HarnessCase { "SeriesResistors", "rdsmod=1 rsh=10", "nrd=1 nrs=1", true },
        HarnessCase { "FilmBody", "soimod=1", "", false, true },
        HarnessCase { "IdealFullyDepleted", "soimod=2", "", false, true },
        HarnessCase { "GateAndImpactCurrents", "igbmod=1 igcmod=1 agidl=1e-9 alpha0=1e-6", "", true },
        HarnessCase { "Fingers", "", "nf=2 nseg=2", true }),
    caseName);

// The capacitances the AC load stamps are the slopes of the charges the
// transient load integrates, for both charge models and each partition.
class B4soiCharges : public ::testing::TestWithParam<HarnessCase> { };

TEST_P(B4soiCharges, CapacitancesAreTheSlopesOfTheCharges)
{
    for (bool pmos : { false, true }) {
        SCOPED_TRACE(pmos ? "pmos" : "nmos");
        KitBench bench = makeBench(GetParam(), pmos);
        ASSERT_EQ(bench.failure(), "");
        bench.circuit()->bypass = 0;
        EXPECT_EQ(kitReport(kitChargeCheck(bench, grid(bench, pmos ? -1.0 : 1.0), tolerance())), "");
    }
}

INSTANTIATE_TEST_SUITE_P(B4soi, B4soiCharges,
    ::testing::Values(HarnessCase { "Capmod2Xpart0", "capmod=2 xpart=0", "", true },
        HarnessCase { "Capmod2Xpart50", "capmod=2 xpart=0.5", "", true },
        HarnessCase { "Capmod2Xpart1", "capmod=2 xpart=1", "", false },
        HarnessCase { "Capmod3Xpart0", "capmod=3 xpart=0", "", true },
        HarnessCase { "Capmod3Xpart50", "capmod=3 xpart=0.5", "", false },
        HarnessCase { "Capmod3Xpart1", "capmod=3 xpart=1", "", true },
        HarnessCase { "HeatedBodyNetwork", "capmod=3 shmod=1 rth0=0.01 rbodymod=1", "", true },
        HarnessCase { "GateResistor3", "rgatemod=3 rshg=10", "", true }),
    caseName);

} // namespace
