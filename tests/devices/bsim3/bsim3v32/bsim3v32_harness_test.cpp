// BSIM3v32 through the device kit's harness, at every revision the card's
// version selects (3.2.4, 3.2.3, 3.2.2, 3.2 and an unknown "3.2.5"): the
// stamped Jacobian against central differences of the terminal currents in
// the DC form and in the transient form (where the charges' conductances,
// ag0 times the capacitances, dominate, so every capacitance is checked
// against the charge's difference) over a grid that covers subthreshold,
// threshold, strong inversion, reversed conduction and forward bulk bias,
// for every capMod; and a wrong stamp failing, named by its element.
#include "../b3_harness_grid.h"
#include "kit_checks.h"

#include "devices/bsim3/bsim3v32/bsim3v32_eval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The card of the stage decks with rsh = 0 (no internal nodes); junction
// areas and capacitances so that every charge counts.
const std::string card = "tox=1e-8 nch=1e17 rsh=0 alpha0=1e-6 beta0=20 cj=5e-4 cjsw=5e-10";
const std::string sizes = "w=10u l=1u ad=1e-11 as=1e-11 pd=12u ps=12u";

using namespace b3grid;

// capMod 0 takes its bulk derivatives with respect to Vbseff (without
// dVbseff/dVbs): its transient form is checked at the clamp's tolerance.
void checkBoth(KitBench& bench, double sign, bool capMod0)
{
    const SplitPoints points = splitPoints(bench, sign);
    ASSERT_EQ(points.smooth.size() + points.clamped.size(), 80u);
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points.smooth, KitForm::Dc, bsim3Tolerance())), "");
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points.clamped, KitForm::Dc, clampTolerance())), "");
    EXPECT_EQ(kitReport(kitJacobianCheck(
                  bench, points.smooth, KitForm::Transient, capMod0 ? clampTolerance() : bsim3Tolerance())),
        "");
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points.clamped, KitForm::Transient, clampTolerance())), "");
}

// Columns: test name, version text, model (after the card), sign, instance.
struct Card {
    const char* name;
    const char* version;
    std::string model;
    double sign;
    const char* instance;
};

class Bsim3v32Harness : public ::testing::TestWithParam<Card> { };

TEST_P(Bsim3v32Harness, JacobianOverTheGrid)
{
    const Card& c = GetParam();
    KitBench bench("BSIM3v32", std::string("version=") + c.version + " " + card + " " + c.model,
        sizes + " " + c.instance);
    ASSERT_EQ(bench.failure(), "");
    checkBoth(bench, c.sign, false);
}

// The branches beyond the plain card: poly-gate depletion, a1 > 0 and
// a1 < 0, the mobility models 2 and 3, a series resistance (the general
// Vdsat), bias-dependent width, keta and pdiblcb, the ijth knee of both
// forms.
const std::string branches = "ngate=5e19 a1=0.2 a2=0.8 mobmod=2 rdsw=200 prwg=0.1 prwb=-0.1 dwg=-1e-8 dwb=1e-8 "
                             "keta=-0.05 pdiblcb=-0.2 ijth=1e-6 js=1e-4";

INSTANTIATE_TEST_SUITE_P(Revisions, Bsim3v32Harness,
    ::testing::Values(Card { "v324", "3.2.4", "", 1.0, "m=1" }, Card { "v324m3", "3.2.4", "", 1.0, "m=3" },
        Card { "v324p", "3.2.4", "pmos", -1.0, "m=1" }, Card { "v324nqs", "3.2.4", "", 1.0, "nqsmod=1" },
        Card { "v324branches", "3.2.4", branches, 1.0, "m=1" },
        Card { "v324pbranches", "3.2.4", "pmos a1=-0.2 a2=0.9 mobmod=3 rdsw=100 capmod=1", -1.0, "m=2" },
        Card { "v323", "3.2.3", "", 1.0, "m=1" }, Card { "v322", "3.2.2", branches, 1.0, "m=1" },
        Card { "v32", "3.2", "", 1.0, "m=1" }, Card { "v32branches", "3.2", branches, 1.0, "m=1" },
        Card { "v32p", "3.2", "pmos", -1.0, "m=3" }, Card { "v0", "3.2.5", branches, 1.0, "m=1" },
        Card { "v0nqs", "3.2.5", "", 1.0, "nqsmod=1" }),
    [](const auto& info) { return std::string(info.param.name); });

// The AC load against the DC stamps at 1 Hz (omega C some 1e-13 S beside
// conductances of 1e-4 S) and the pole-zero load at s = j omega against the
// AC load, through the real load over the same grid. With nqsmod the DC
// load relaxes the channel charge with the floor of gtau alone; the
// small-signal operating point adds |tconst qcheq| x 1e-9: the charge
// node's column differs between the two on purpose.
TEST_P(Bsim3v32Harness, SmallSignalOverTheGrid)
{
    const Card& c = GetParam();
    KitBench bench("BSIM3v32", std::string("version=") + c.version + " " + card + " " + c.model,
        sizes + " " + c.instance);
    ASSERT_EQ(bench.failure(), "");
    const SplitPoints points = splitPoints(bench, c.sign);
    ASSERT_GE(points.smooth.size(), 30u);
    const std::vector<KitStampException> nqs { { "*", "x1#charge", "DC relaxation without the charge term" } };
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points.smooth, 2.0 * M_PI, bsim3Tolerance(), nqs)), "");
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points.clamped, 2.0 * M_PI, bsim3Tolerance(), nqs)), "");
}

// Columns: version text, capMod, xpart.
struct ChargeCase {
    const char* version;
    int capMod;
    double xpart;
};

class Bsim3v32Charges : public ::testing::TestWithParam<ChargeCase> { };

// The card of a charge case, with overlap charges of the lightly doped
// drain and source.
std::string chargeModel(const ChargeCase& c)
{
    return std::string("version=") + c.version + " " + card + " capmod=" + std::to_string(c.capMod)
        + " xpart=" + std::to_string(c.xpart) + " cgdl=2e-10 cgsl=2e-10";
}

// Every capMod for 3.2.2 to 3.2.4; capMod 0 to 2 for 3.2 and the unknown
// version, whose capMod 3 drops part of the inversion centroid's
// derivatives on purpose (see Bsim3v32Revisions.InversionCentroid).
TEST_P(Bsim3v32Charges, CapacitancesAreTheChargesDerivatives)
{
    const ChargeCase& c = GetParam();
    KitBench bench("BSIM3v32", chargeModel(c), sizes);
    ASSERT_EQ(bench.failure(), "");
    checkBoth(bench, 1.0, c.capMod == 0);
}

// The kit's charge check: the AC capacitances against central differences
// of the stored charges, per capMod and partition. capMod 0 takes its bulk
// derivatives with respect to Vbseff, so its smooth points are checked at
// the clamp's tolerance too.
TEST_P(Bsim3v32Charges, ChargesAgainstTheAcCapacitances)
{
    const ChargeCase& c = GetParam();
    KitBench bench("BSIM3v32", chargeModel(c), sizes);
    ASSERT_EQ(bench.failure(), "");
    const SplitPoints points = splitPoints(bench, 1.0);
    EXPECT_EQ(kitReport(kitChargeCheck(bench, points.smooth, c.capMod == 0 ? clampTolerance() : bsim3Tolerance())),
        "");
    EXPECT_EQ(kitReport(kitChargeCheck(bench, points.clamped, clampTolerance())), "");
}

INSTANTIATE_TEST_SUITE_P(Models, Bsim3v32Charges,
    ::testing::Values(ChargeCase { "3.2.4", 0, 0.0 }, ChargeCase { "3.2.4", 1, 0.5 }, ChargeCase { "3.2.4", 2, 1.0 },
        ChargeCase { "3.2.4", 3, 0.0 }, ChargeCase { "3.2.4", 3, 0.5 }, ChargeCase { "3.2.4", 3, 1.0 },
        ChargeCase { "3.2.3", 0, 0.5 }, ChargeCase { "3.2.3", 1, 1.0 }, ChargeCase { "3.2.3", 2, 0.0 },
        ChargeCase { "3.2.3", 3, 0.5 }, ChargeCase { "3.2.2", 1, 0.0 }, ChargeCase { "3.2.2", 2, 0.5 },
        ChargeCase { "3.2.2", 3, 1.0 }, ChargeCase { "3.2", 0, 1.0 }, ChargeCase { "3.2", 1, 0.0 },
        ChargeCase { "3.2", 2, 0.5 }, ChargeCase { "3.2.5", 0, 0.0 }, ChargeCase { "3.2.5", 1, 0.5 },
        ChargeCase { "3.2.5", 2, 1.0 }),
    [](const auto& info) {
        std::string version = info.param.version;
        for (char& ch : version)
            ch = ch == '.' ? '_' : ch;
        return "v" + version + "_capmod" + std::to_string(info.param.capMod) + "_xpart"
            + std::to_string(static_cast<int>(info.param.xpart * 10));
    });

// The load with its (D', G) stamp off by 10 % of gm.
ErrorCode wrongGateStampLoad(ModelHeader* head, CircuitRecord* circuit)
{
    if (ErrorCode error = BSIM3v32load(head, circuit))
        return error;
    for (InstanceHeader* i = head->instances; i; i = i->nextInstance) {
        auto* here = reinterpret_cast<BSIM3v32instance*>(i);
        here->elements[BSIM3V32_DPG]->Re += 0.1 * here->gm;
    }
    return ERR_OK;
}

DeviceDescriptor wrongGateStampKind()
{
    DeviceDescriptor kind = BSIM3v32descriptor;
    kind.deviceName = "KitWrongGateBsim3v32";
    kind.load = wrongGateStampLoad;
    return kind;
}

DeviceDescriptor wrongGateStamp = wrongGateStampKind();

TEST(Bsim3v32HarnessBites, AWrongStampFailsNamingItsElement)
{
    KitBench::extraKinds = { &wrongGateStamp };
    {
        KitBench bench("KitWrongGateBsim3v32", card, sizes);
        ASSERT_EQ(bench.failure(), "");
        std::vector<KitBiasPoint> points = gridPoints(bench, 1.0);
        points.resize(1);
        points[0].x[bench.unknownIndex("Gate")] = 1.5;
        points[0].x[bench.unknownIndex("Drain")] = 2.0;
        const std::vector<std::string> failures = kitJacobianCheck(bench, points, KitForm::Dc, bsim3Tolerance());
        ASSERT_FALSE(failures.empty());
        EXPECT_NE(kitReport(failures).find("row Drain, column Gate"), std::string::npos) << kitReport(failures);
        for (const std::string& line : failures)
            EXPECT_NE(line.find("row Drain,"), std::string::npos) << line;
    }
    KitBench::extraKinds.clear();
}

} // namespace
