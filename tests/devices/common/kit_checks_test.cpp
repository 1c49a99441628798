// The harness proves itself: the diode passes the checks, and two faulty
// kinds made from it fail theirs with the element named. The faulty kinds
// are the diode with one wrapped operation:
//   - KitFlippedDiode stamps +gd at (D-, D+') in its real load, where the
//     diode stamps -gd: the DC Jacobian fails in that row (the row current
//     is the stamps' own G x - b, so the wrong entry shows where its value
//     moves: in the columns of D+' and D-), and so does the AC-against-DC
//     check;
//   - KitCapacitanceDiode keeps 1.01 times the junction capacitance for
//     the AC loads: the charge check fails, the Jacobians do not;
//   - KitPoleZeroDiode adds a conductance at (D+, D+) in its pole-zero
//     load alone: the pole-zero comparison fails there, unless the entry is
//     left out of it, the AC comparison not.
#include "kit_checks.h"

#include "devices/common/dev_visit.h"
#include "devices/elementary/dio/dio_defs.h"

#include <gtest/gtest.h>

namespace {

ErrorCode flippedLoad(ModelHeader* head, CircuitRecord* circuit)
{
    if (ErrorCode error = DIOload(head, circuit))
        return error;
    return DEVvisitOwned<DiodeModel, DiodeInstance>(head, [&](DiodeModel*, DiodeInstance* here) {
        here->negPosPrime->Re += 2.0 * circuit->stateVectors[0][here->header.stateBase + DIO_STATE_CONDUCTANCE];
    });
}

ErrorCode capacitanceLoad(ModelHeader* head, CircuitRecord* circuit)
{
    if (ErrorCode error = DIOload(head, circuit))
        return error;
    if (!(circuit->mode & initSmallSignal))
        return ERR_OK;
    return DEVvisitOwned<DiodeModel, DiodeInstance>(head, [&](DiodeModel*, DiodeInstance* here) {
        circuit->stateVectors[0][here->header.stateBase + DIO_STATE_CHARGE_CURRENT] *= 1.01;
    });
}

ErrorCode poleZeroLoad(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s)
{
    if (ErrorCode error = DIOloadPz(head, circuit, s))
        return error;
    return DEVvisitOwned<DiodeModel, DiodeInstance>(
        head, [](DiodeModel*, DiodeInstance* here) { here->posPos->Re += 1e-3; });
}

DeviceDescriptor faultyKind(const char* name, ErrorCode (*load)(ModelHeader*, CircuitRecord*))
{
    DeviceDescriptor kind = DIOdescriptor;
    kind.deviceName = name;
    kind.load = load;
    return kind;
}

DeviceDescriptor flippedDiode = faultyKind("KitFlippedDiode", flippedLoad);
DeviceDescriptor capacitanceDiode = faultyKind("KitCapacitanceDiode", capacitanceLoad);
DeviceDescriptor poleZeroDiode = [] {
    DeviceDescriptor kind = faultyKind("KitPoleZeroDiode", DIOload);
    kind.loadPz = poleZeroLoad;
    return kind;
}();

const char* const modelCard = "is=1e-14 rs=20 cjo=2p vj=0.8 m=0.4 tt=2n";

// Forward and reverse junction voltages vd = V(x1#internal) - V(D-), with
// the anode a little off the internal node and the cathode off ground.
KitBiasPlan forwardAndReverse()
{
    auto region = [](const char* name, double low, double high) {
        return KitBiasRegion { name, { { low, high }, { -0.05, 0.05 }, { -1.0, 1.0 } },
            [](const std::vector<double>& a) {
                return std::map<std::string, double> { { "D-", a[2] }, { "x1#internal", a[2] + a[0] },
                    { "D+", a[2] + a[0] + a[1] } };
            } };
    };
    KitBiasPlan plan;
    plan.regions = { region("forward", -0.05, 0.7), region("reverse", -5.0, -0.1) };
    plan.gridPoints = 8;
    plan.randomPoints = 4;
    return plan;
}

class HarnessSelf : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        KitBench::extraKinds = { &flippedDiode, &capacitanceDiode, &poleZeroDiode };
    }
    static void TearDownTestSuite()
    {
        KitBench::extraKinds.clear();
    }
};

TEST_F(HarnessSelf, TheDiodePassesEveryCheck)
{
    KitBench bench("Diode", modelCard, "area=2");
    ASSERT_EQ(bench.failure(), "");
    const std::vector<KitBiasPoint> points = kitBiasPoints(bench, forwardAndReverse());
    ASSERT_EQ(points.size(), 2u * (8 + 4));
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc)), "");
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Transient)), "");
    EXPECT_EQ(kitReport(kitChargeCheck(bench, points)), "");
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 1e6)), "");
}

// The caller may name the terminals' nodes (as a card does); the
// unknowns then go by those names.
TEST_F(HarnessSelf, NodesNamedByTheCaller)
{
    KitBench bench("Diode", modelCard, "area=2", 27.0, "x1", { "anode", "cathode" });
    ASSERT_EQ(bench.failure(), "");
    EXPECT_GE(bench.unknownIndex("anode"), 0);
    EXPECT_GE(bench.unknownIndex("cathode"), 0);
    EXPECT_EQ(bench.unknownIndex("D+"), -1);
    std::vector<double> x(bench.unknowns().size(), 0.0);
    x[bench.unknownIndex("anode")] = 0.6;
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, { KitBiasPoint { "forward", x } }, KitForm::Dc)), "");
}

TEST_F(HarnessSelf, AFlippedConductanceFailsTheJacobianInItsRow)
{
    KitBench bench("KitFlippedDiode", modelCard, "area=2");
    ASSERT_EQ(bench.failure(), "");
    const std::vector<KitBiasPoint> points = kitBiasPoints(bench, forwardAndReverse());
    KitTolerance all;
    all.maxReported = 1000;
    const std::vector<std::string> dc = kitJacobianCheck(bench, points, KitForm::Dc, all);
    ASSERT_FALSE(dc.empty());
    // Every failure is in the row of the wrong entry, and its column is
    // among them, with the bias and both values.
    bool column = false;
    for (const std::string& line : dc) {
        EXPECT_EQ(line.rfind("DC Jacobian, x1: row D-, column ", 0), 0u) << line;
        EXPECT_NE(line.find(": stamped "), std::string::npos) << line;
        EXPECT_NE(line.find(", finite difference "), std::string::npos) << line;
        EXPECT_NE(line.find("region, x1 at {D+="), std::string::npos) << line;
        column = column || line.find("row D-, column x1#internal:") != std::string::npos;
    }
    EXPECT_TRUE(column);
    const std::vector<std::string> ac = kitSmallSignalCheck(bench, points, 1e6);
    ASSERT_FALSE(ac.empty());
    EXPECT_NE(ac.front().find("AC at low frequency, x1: row D-, column x1#internal"), std::string::npos) << ac.front();
}

TEST_F(HarnessSelf, ACapacitanceThatIsNotTheChargesDerivativeFailsTheChargeCheck)
{
    KitBench bench("KitCapacitanceDiode", modelCard, "area=2");
    ASSERT_EQ(bench.failure(), "");
    const std::vector<KitBiasPoint> points = kitBiasPoints(bench, forwardAndReverse());
    const std::vector<std::string> charge = kitChargeCheck(bench, points);
    ASSERT_FALSE(charge.empty());
    EXPECT_NE(charge.front().find("charge, x1: row "), std::string::npos) << charge.front();
    EXPECT_NE(charge.front().find("AC capacitance "), std::string::npos) << charge.front();
    EXPECT_NE(charge.front().find("d charge/d v "), std::string::npos) << charge.front();
    // The junction's four entries fail at every point, none of the series
    // resistance's.
    for (const std::string& line : charge) {
        EXPECT_EQ(line.find("column D+:"), std::string::npos) << line;
        EXPECT_EQ(line.find("row D+,"), std::string::npos) << line;
    }
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc)), "");
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Transient)), "");
}

TEST_F(HarnessSelf, DeclaredExceptionsAreLeftOut)
{
    KitBench bench("KitFlippedDiode", modelCard, "area=2");
    ASSERT_EQ(bench.failure(), "");
    const std::vector<KitBiasPoint> points = kitBiasPoints(bench, forwardAndReverse());
    const std::vector<KitStampException> flipped { { "D-", "*", "the test kind flips a sign in this row" } };
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc, {}, flipped)), "");
}

TEST_F(HarnessSelf, PoleZeroExceptionsLeaveTheAcComparison)
{
    KitBench bench("KitPoleZeroDiode", modelCard, "area=2");
    ASSERT_EQ(bench.failure(), "");
    const std::vector<KitBiasPoint> points = kitBiasPoints(bench, forwardAndReverse());
    const std::vector<std::string> all = kitSmallSignalCheck(bench, points, 1e6);
    ASSERT_FALSE(all.empty());
    EXPECT_NE(all.front().find("pole-zero at j omega, x1: row D+, column D+"), std::string::npos) << all.front();
    const std::vector<KitStampException> simpler { { "D+", "D+", "the test kind's pole-zero load adds a conductance" } };
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 1e6, {}, {}, simpler)), "");
}

TEST_F(HarnessSelf, BiasPointsCoverEveryRegionAndRepeat)
{
    KitBench bench("Diode", modelCard, "");
    ASSERT_EQ(bench.failure(), "");
    // Three unknowns: the two terminals and the internal node of rs.
    ASSERT_EQ(bench.unknowns().size(), 3u);
    EXPECT_EQ(bench.unknowns()[0].name, "D+");
    EXPECT_EQ(bench.unknowns()[1].name, "D-");
    EXPECT_EQ(bench.unknowns()[2].name, "x1#internal");
    const std::vector<KitBiasPoint> first = kitBiasPoints(bench, forwardAndReverse());
    const std::vector<KitBiasPoint> again = kitBiasPoints(bench, forwardAndReverse());
    ASSERT_EQ(first.size(), again.size());
    int forward = 0;
    for (size_t k = 0; k < first.size(); k++) {
        EXPECT_EQ(first[k].x, again[k].x);
        const double vd = first[k].x[2] - first[k].x[1];
        if (first[k].region == "forward") {
            forward++;
            EXPECT_TRUE(vd >= -0.05 && vd <= 0.7) << vd;
        } else {
            EXPECT_TRUE(vd >= -5.0 && vd <= -0.1) << vd;
        }
    }
    EXPECT_EQ(forward, 12);
}

} // namespace
