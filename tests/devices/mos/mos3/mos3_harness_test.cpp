// The level-3 MOSFET through the device kit's harness: the DC and
// transient Jacobians, the charges against the AC capacitances and the
// small-signal loads against the DC one, over cut-off, saturation, the
// linear region, reversed conduction (vds < 0), both junction branches
// (vbs <= -3 vt takes the cubic tail, forward bias the exponential, above
// the forward-bias corner the continuation), for the short-channel card
// (gamma, nsub with xj, eta, theta, delta, kappa) with and without badmos3,
// weak inversion (nfs) and velocity saturation (vmax); every part of the
// model is present (series resistances, overlap, Meyer and junction
// capacitances, m = 2). Where the load's conductance is not the derivative
// of its current, the entries and the size of the mismatch are asserted.
// The harness fails a Mos3 whose load has one wrong stamp, naming it.
#include "kit_checks.h"

#include "devices/common/dev_visit.h"
#include "devices/mos/common/mos3_defs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace {

const std::string baseCard = "vto=1 kp=2e-5 gamma=0.5 phi=0.7 nsub=1e15 xj=0.2u eta=0.1 theta=0.05 delta=0.5 "
                             "kappa=0.2 rd=10 rs=10 tox=1e-7 cgso=1e-10 cgdo=1.2e-10 cgbo=2e-10 cj=1e-4 "
                             "cjsw=1e-10 mj=0.5 mjsw=0.33 pb=0.8 fc=0.5 is=1e-14";
const char* const instanceCard = "w=10u l=2u ad=1e-11 as=1.2e-11 pd=4e-6 ps=5e-6 m=2";

// A region by the intrinsic voltages vgs, vds, vbs (against the internal
// source node, which sits at an offset), with the drops across rd and rs.
KitBiasRegion region(
    const char* name, std::pair<double, double> vgs, std::pair<double, double> vds, std::pair<double, double> vbs)
{
    return KitBiasRegion { name, { vgs, vds, vbs, { -1.0, 1.0 }, { -0.05, 0.05 }, { -0.05, 0.05 } },
        [](const std::vector<double>& a) {
            const double sp = a[3];
            const double dp = sp + a[1];
            return std::map<std::string, double> { { "Gate", sp + a[0] }, { "Bulk", sp + a[2] },
                { "x1#internal#source", sp }, { "Source", sp - a[5] }, { "x1#internal#drain", dp },
                { "Drain", dp + a[4] } };
        } };
}

// The regions keep off the bounds where the formulas change branch (the
// threshold near 1.3 V at vbs = -0.3; vds = vdsat; the junction law at
// -3 vt and the corner fc pb = 0.4 V; the Meyer caps at vgst = -phi,
// -phi/2 and 0; the tangent form of the bulk potential at vbs = 0).
std::vector<KitBiasRegion> regions()
{
    return {
        region("cut-off", { 0.2, 0.45 }, { 0.5, 4.0 }, { -0.5, -0.1 }),
        region("saturation", { 2.5, 3.0 }, { 3.5, 5.0 }, { -0.5, -0.1 }),
        region("linear", { 3.0, 4.0 }, { 0.1, 1.0 }, { -0.5, -0.1 }),
        region("reversed", { 2.5, 3.0 }, { -3.0, -0.5 }, { -0.5, -0.1 }),
        region("cubic tail", { 2.5, 3.5 }, { 3.5, 5.0 }, { -3.0, -0.5 }),
        region("forward", { 2.5, 3.5 }, { 3.5, 5.0 }, { 0.25, 0.35 }),
        region("above the corner", { 2.5, 3.5 }, { 3.5, 5.0 }, { 0.42, 0.6 }),
    };
}

KitBiasPlan plan(std::vector<KitBiasRegion> r, int grid = 32, int random = 16)
{
    KitBiasPlan p;
    p.regions = std::move(r);
    p.gridPoints = grid;
    p.randomPoints = random;
    p.seed = 33;
    return p;
}

KitTolerance mosTolerance()
{
    KitTolerance t;
    t.relative = 1e-5;
    return t;
}

void expectEveryCheckPasses(KitBench& bench, const std::vector<KitBiasPoint>& points)
{
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc, mosTolerance())), "");
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Transient, mosTolerance())), "");
    EXPECT_EQ(kitReport(kitChargeCheck(bench, points, mosTolerance())), "");
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 2 * M_PI * 1e3, mosTolerance())), "");
}

void setBadmos3(KitBench& bench, bool on)
{
    if (on)
        bench.circuit()->optionFlags |= OPTION_BADMOS3;
    else
        bench.circuit()->optionFlags &= ~OPTION_BADMOS3;
}

// Columns: name, the model parameters added to the base card, badmos3,
// the regions.
struct Mos3Variant {
    const char* name;
    const char* extra;
    bool badmos3;
    std::vector<KitBiasRegion> regions;
};

// With badmos3 and delta = 0 the load's conductances are the derivatives
// of its current in every region; with delta they are while the bulk
// potential keeps its square-root form (vbs <= 0 in the conduction mode's
// frame). The other forms are measured below.
std::vector<Mos3Variant> variants()
{
    std::vector<KitBiasRegion> all = regions();
    all.push_back(region("reversed, vbd < 0", { 2.5, 3.0 }, { -3.0, -0.5 }, { -3.5, -3.1 }));
    std::vector<KitBiasRegion> weak = all;
    // Below von = vth + vt xn: vth = vbi + gamma fshort sqrt(phi - vbs) -
    // eta' vds with vbi = vto - gamma sqrt(phi) = 0.582 V, fshort near
    // 0.78 (xj = 0.2u, xd = 1.14 um) and eta' = 0.1 8.15e-22 / (cox L^3) =
    // 0.0295 lies between 0.81 and 0.99 V; vt xn = 0.0259 (1 + 0.464 +
    // 0.19) = 0.043 V above it.
    // In saturation there the gate conductance is not the derivative
    // (below), in the linear region (vds below vdsat = vt xn / (1 + fbody),
    // near 0.035 V) it is.
    weak.push_back(region("weak inversion", { 0.7, 0.8 }, { 0.005, 0.025 }, { -0.5, -0.1 }));
    std::vector<KitBiasRegion> reverseBulk;
    for (const KitBiasRegion& r : all) {
        if (r.name != "forward" && r.name != "above the corner" && r.name != "reversed")
            reverseBulk.push_back(r);
    }
    return {
        { "short_channel", "delta=0", true, all },
        { "weak_inversion", "delta=0 nfs=1e11", true, weak },
        { "no_substrate_doping", "delta=0 nsub=1e15 xj=0", true, all },
        { "narrow_width", "", true, reverseBulk },
        // Below saturation velocity saturation keeps the derivatives.
        { "velocity_saturation", "delta=0 vmax=1e5 kappa=0.2", true, { all[0], all[2] } },
    };
}

class Mos3Harness : public ::testing::TestWithParam<Mos3Variant> { };

TEST_P(Mos3Harness, PassesEveryCheckOverItsRegions)
{
    KitBench bench("Mos3", baseCard + " " + GetParam().extra, instanceCard);
    ASSERT_EQ(bench.failure(), "");
    ASSERT_GE(bench.unknownIndex("x1#internal#drain"), 0);
    ASSERT_GE(bench.unknownIndex("x1#internal#source"), 0);
    setBadmos3(bench, GetParam().badmos3);
    expectEveryCheckPasses(bench, kitBiasPoints(bench, plan(GetParam().regions)));
}

INSTANTIATE_TEST_SUITE_P(Variants, Mos3Harness, ::testing::ValuesIn(variants()),
    [](const auto& info) { return std::string(info.param.name); });

// Away from the nominal temperature too.
TEST(Mos3HarnessTemperature, PassesAt127)
{
    KitBench bench("Mos3", baseCard + " delta=0 nfs=1e11", instanceCard, 127.0);
    ASSERT_EQ(bench.failure(), "");
    setBadmos3(bench, true);
    expectEveryCheckPasses(bench, kitBiasPoints(bench, plan(regions(), 8, 8)));
}

// vds = 0 exactly: the channel's resistor form, its AC against its DC.
TEST(Mos3HarnessRegions, ZeroDrainVoltage)
{
    KitBench bench("Mos3", baseCard, instanceCard);
    ASSERT_EQ(bench.failure(), "");
    const std::vector<KitBiasPoint> points
        = kitBiasPoints(bench, plan({ region("vds 0", { 2.5, 3.5 }, { 0.0, 0.0 }, { -0.5, -0.1 }) }, 4, 8));
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 2 * M_PI * 1e3, mosTolerance())), "");
    setBadmos3(bench, true);
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc, mosTolerance())), "");
}

// The largest relative difference of stamp and central difference of
// each entry that fails the DC Jacobian check, by "row R, column C"; the
// charge and small-signal checks pass all the same.
std::map<std::string, double> mismatches(const std::string& extra, bool badmos3, const KitBiasRegion& r)
{
    KitBench bench("Mos3", baseCard + " " + extra, instanceCard);
    setBadmos3(bench, badmos3);
    KitTolerance t = mosTolerance();
    const std::vector<KitBiasPoint> points = kitBiasPoints(bench, plan({ r }, 16, 16));
    EXPECT_EQ(kitReport(kitChargeCheck(bench, points, t)), "");
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 2 * M_PI * 1e3, t)), "");
    t.maxReported = 100000;
    std::map<std::string, double> worst;
    for (const std::string& line : kitJacobianCheck(bench, points, KitForm::Dc, t)) {
        const size_t row = line.find("row ");
        const size_t stamped = line.find(": stamped ");
        const size_t difference = line.find("difference ");
        if (row == std::string::npos || stamped == std::string::npos || difference == std::string::npos)
            continue;
        const double a = std::atof(line.c_str() + stamped + 10);
        const double b = std::atof(line.c_str() + difference + 11);
        double& w = worst[line.substr(row, stamped - row)];
        w = std::max(w, std::fabs(a - b) / std::fabs(b));
    }
    return worst;
}

const char* const DG = "row x1#internal#drain, column Gate";
const char* const DB = "row x1#internal#drain, column Bulk";
const char* const DS = "row x1#internal#drain, column x1#internal#source";
const char* const SG = "row x1#internal#source, column Gate";
const char* const SB = "row x1#internal#source, column Bulk";
const char* const SD = "row x1#internal#source, column x1#internal#drain";
const char* const SS = "row x1#internal#source, column x1#internal#source";

// Columns: what, the card's additions, badmos3, the region, and the worst
// relative mismatch of each entry that is not a derivative (as measured;
// asserted within a third). The formulas are kept as they are; every
// other entry matches to 1e-5.
struct Mos3Mismatch {
    const char* name;
    const char* extra;
    bool badmos3;
    KitBiasRegion r;
    std::map<std::string, double> worst;
};

// - the present channel-length modulation in the linear region: the
//   shortening grows as (vds/vdsat)^4 with vdsat, but its gate and bulk
//   derivatives are taken as 0 (gm 2 %, gmbs 1 %);
// - in saturation with vmax = 0 the root holds vds - vdsat + vdsat/8 but
//   the update differentiates it as vds - vdsat (gm 2 %, gds 1.6 %);
// - velocity saturation in saturation: the field term of the shortening
//   reaches gds through dvdsat/dvds instead of at once (gm 7 %, gds 6 %,
//   gmbs 4 %);
// - the narrow-width term with the bulk forward-biased: the threshold's
//   bulk derivative takes -delta' (the slope of phi - vbs) where the
//   tangent form of the bulk potential has another slope (gmbs 20 %);
// - weak inversion in saturation: vgsx is pinned at von, so vdsat does not
//   follow the gate, but gm takes the shortening's term gds0 dvsdvg
//   (0.5 %, in the source row).
std::vector<Mos3Mismatch> mismatchCases()
{
    return {
        { "linear", "delta=0", false, region("linear", { 3.0, 4.0 }, { 0.1, 1.0 }, { -0.5, -0.1 }),
            { { DG, 0.0205 }, { DB, 0.00875 }, { DS, 0.00736 }, { SG, 0.0205 }, { SB, 0.00875 }, { SD, 0.000328 },
                { SS, 1.65e-05 } } },
        { "saturation", "delta=0", false, region("saturation", { 2.5, 3.0 }, { 3.5, 5.0 }, { -0.5, -0.1 }),
            { { DG, 0.0198 }, { DB, 0.0113 }, { DS, 0.0163 }, { SG, 0.0198 }, { SB, 0.0113 }, { SD, 0.00288 },
                { SS, 5.33e-05 } } },
        { "velocity_saturation", "delta=0 vmax=1e5", true,
            region("saturation", { 2.5, 3.0 }, { 3.5, 5.0 }, { -0.5, -0.1 }),
            { { DG, 0.0679 }, { DB, 0.042 }, { DS, 0.0637 }, { SG, 0.0679 }, { SB, 0.042 }, { SD, 0.0372 },
                { SS, 7.39e-05 } } },
        { "narrow_forward_bulk", "", true, region("forward", { 2.5, 3.5 }, { 3.5, 5.0 }, { 0.25, 0.35 }),
            { { DB, 0.193 }, { DS, 0.00897 }, { SB, 0.191 }, { SS, 2.96e-05 } } },
        { "weak_inversion_saturated", "delta=0 nfs=1e11", true,
            region("weak inversion", { 0.7, 0.8 }, { 0.5, 4.0 }, { -0.5, -0.1 }), { { SG, 0.00537 } } },
    };
}

class Mos3Mismatches : public ::testing::TestWithParam<Mos3Mismatch> { };

TEST_P(Mos3Mismatches, AreTheRecordedOnes)
{
    const Mos3Mismatch& c = GetParam();
    const std::map<std::string, double> worst = mismatches(c.extra, c.badmos3, c.r);
    ASSERT_EQ(worst.size(), c.worst.size());
    for (const auto& [entry, size] : c.worst) {
        ASSERT_EQ(worst.count(entry), 1u) << entry;
        EXPECT_NEAR(worst.at(entry), size, size / 3.0) << entry;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Mos3Mismatches, ::testing::ValuesIn(mismatchCases()),
    [](const auto& info) { return std::string(info.param.name); });

// The p-channel twin at mirrored voltages passes as well.
TEST(Mos3HarnessPmos, PassesAtMirroredBias)
{
    KitBench bench("Mos3", "pmos " + baseCard + " vto=-1 delta=0", instanceCard);
    ASSERT_EQ(bench.failure(), "");
    setBadmos3(bench, true);
    std::vector<KitBiasRegion> mirrored = regions();
    for (KitBiasRegion& r : mirrored) {
        auto solution = r.solution;
        r.solution = [solution](const std::vector<double>& a) {
            std::map<std::string, double> x = solution(a);
            for (auto& entry : x)
                entry.second = -entry.second;
            return x;
        };
    }
    expectEveryCheckPasses(bench, kitBiasPoints(bench, plan(mirrored, 1, 8)));
}

// The junction capacitance on both sides of the forward-bias corner
// fc pb(T) (0.4 V at 27 degrees for pb = 0.8, fc = 0.5) is the
// derivative of the charge, continuous across the corner.
TEST(Mos3HarnessJunction, CapacitanceIsContinuousAtTheCorner)
{
    KitBench bench("Mos3", baseCard, instanceCard);
    ASSERT_EQ(bench.failure(), "");
    const auto* here = reinterpret_cast<const Mos3Instance*>(bench.instance());
    const double corner = here->tDepCorner;
    ASSERT_NEAR(corner, 0.4, 0.01);
    const int bulk = bench.unknownIndex("Bulk");
    const int gate = bench.unknownIndex("Gate");
    const int drain = bench.unknownIndex("Drain");
    const int drainPrime = bench.unknownIndex("x1#internal#drain");
    auto capbs = [&](double vbs, double* charge) {
        std::vector<double> x(bench.unknowns().size(), 0.0);
        x[bulk] = vbs;
        x[gate] = 3.0;
        x[drain] = x[drainPrime] = 4.0;
        EXPECT_TRUE(bench.settle(modeTransientOp | initFloating, x));
        *charge = bench.circuit()->stateVectors[0][bench.instance()->stateBase + MOS_QBS];
        return here->capBS;
    };
    const double h = 1e-6;
    for (double v : { corner - 1e-3, corner + 1e-3 }) {
        double qUp = 0.0, qDown = 0.0, q = 0.0;
        const double c = capbs(v, &q);
        capbs(v + h, &qUp);
        capbs(v - h, &qDown);
        EXPECT_NEAR(c, (qUp - qDown) / (2.0 * h), 1e-5 * c) << v;
    }
    double q = 0.0;
    const double below = capbs(corner - 1e-9, &q);
    const double above = capbs(corner + 1e-9, &q);
    EXPECT_NEAR(below, above, 1e-6 * below);
}

// Mos3 with its (D', G) stamp off by 10 % of gm in the real load.
ErrorCode wrongGateStampLoad(ModelHeader* head, CircuitRecord* circuit)
{
    if (ErrorCode error = MOS3load(head, circuit))
        return error;
    return DEVvisitOwned<Mos3Model, Mos3Instance>(
        head, [](Mos3Model*, Mos3Instance* here) { here->elements.dpg->Re += 0.1 * here->gm; });
}

DeviceDescriptor wrongGateStampKind()
{
    DeviceDescriptor kind = MOS3descriptor;
    kind.deviceName = "KitWrongGateMos3";
    kind.load = wrongGateStampLoad;
    return kind;
}

DeviceDescriptor wrongGateStamp = wrongGateStampKind();

TEST(Mos3HarnessBites, AWrongStampFailsNamingItsElement)
{
    KitBench::extraKinds = { &wrongGateStamp };
    {
        KitBench bench("KitWrongGateMos3", baseCard + " delta=0", instanceCard);
        ASSERT_EQ(bench.failure(), "");
        setBadmos3(bench, true);
        const std::vector<std::string> failures = kitJacobianCheck(bench,
            kitBiasPoints(bench, plan({ region("saturation", { 2.5, 3.0 }, { 3.5, 5.0 }, { -0.5, -0.1 }) }, 1, 2)),
            KitForm::Dc, mosTolerance());
        ASSERT_FALSE(failures.empty());
        for (const std::string& line : failures) {
            if (line.find("more") != std::string::npos)
                continue;
            // The wrong term 0.1 gm vg is part of the row's current too, so
            // its differences reach the row's other entries as well.
            EXPECT_NE(line.find("row x1#internal#drain,"), std::string::npos) << line;
        }
        EXPECT_NE(kitReport(failures).find("row x1#internal#drain, column Gate"), std::string::npos)
            << kitReport(failures);
    }
    KitBench::extraKinds.clear();
}

} // namespace
