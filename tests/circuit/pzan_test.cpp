// The pole-zero analysis on small decks with the program's devices: the
// series RLC's complex pole pair, a single real pole, the pre-checks, a
// transfer function after the pole-zero job in the same task, the
// operating-point plot of keepopinfo, and the scaled addition of the root
// search.
#include "circuit/pzan.h"

#include "circuit/analysis_jobs.h"
#include "circuit/util/errors.h"
#include "deck_run.h"
#include "devices/registry/registry.h"
#include "support/test_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>

namespace {

// R1 10, L1 1m, C1 1u in series: s = -R/2L +- j sqrt(1/LC - (R/2L)^2)
// = -5000 +- j sqrt(1e9 - 2.5e7) = -5000 +- j31224.990.
const std::string rlc = "rlc\nV1 1 0 dc 0 ac 1\nR1 1 2 10\nL1 2 3 1m\nC1 3 0 1u\n";

std::string pendingText()
{
    return pendingErrorMessage ? pendingErrorMessage : "";
}

const RecordedPlot* pzPlot(const DeckRun& deck)
{
    for (const RecordedPlot* plot : deck.plots()) {
        if (plot->job && plot->job->type == ANALYSIS_PZ && plot->analysisName != "Distortion Operating Point")
            return plot;
    }
    return nullptr;
}

TEST(PoleZero, SeriesRlcHasAComplexPolePairAndNoZeros)
{
    DECK_RUN_REQUIRE("Resistor", "Inductor", "Capacitor", "Vsource");
    DeckRun deck(rlc + ".pz 1 0 3 0 vol pz\n.end\n");
    ASSERT_EQ(deck.status, 0);
    deck.expectCleanCards();
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages() << pendingText();
    const RecordedPlot* plot = pzPlot(deck);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->names, (std::vector<std::string> { "pole(1)", "pole(2)" }));
    EXPECT_EQ(plot->dataType, IF_COMPLEX);
    EXPECT_TRUE(plot->ended);
    ASSERT_EQ(plot->points.size(), 1u);
    const double omega = std::sqrt(1e9 - 2.5e7);
    std::complex<double> first = DeckRun::complexAt(plot, 0, "pole(1)");
    std::complex<double> second = DeckRun::complexAt(plot, 0, "pole(2)");
    EXPECT_NEAR(first.real(), -5000, 5000 * 1e-6);
    EXPECT_NEAR(first.imag(), omega, omega * 1e-6);
    EXPECT_NEAR(second.real(), -5000, 5000 * 1e-6);
    EXPECT_NEAR(second.imag(), -omega, omega * 1e-6);
}

// The pole of the 1k / 3k divider loaded by 1u: 1 / (750 * 1u).
const std::string rcDivider = "divider\nV1 1 0 dc 1 ac 1\nR1 1 2 1k\nR2 2 0 3k\nC1 2 0 1u\nI1 0 2 dc 1m\n";

TEST(PoleZero, TransferFunctionAfterThePolesSeesItsOwnMatrix)
{
    DECK_RUN_REQUIRE("Resistor", "Capacitor", "Vsource", "Isource");
    DeckRun deck(rcDivider + ".pz 1 0 2 0 vol pol\n.tf v(2) v1\n.end\n");
    ASSERT_EQ(deck.status, 0);
    deck.expectCleanCards();
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages() << pendingText();
    const RecordedPlot* poles = pzPlot(deck);
    ASSERT_NE(poles, nullptr);
    ASSERT_EQ(poles->names, std::vector<std::string> { "pole(1)" });
    std::complex<double> pole = DeckRun::complexAt(poles, 0, "pole(1)");
    EXPECT_NEAR(pole.real(), -1.0 / 750e-6, 1e-6 / 750e-6);
    EXPECT_EQ(pole.imag(), 0.0);

    const RecordedPlot* tf = nullptr;
    for (const RecordedPlot* plot : deck.plots()) {
        if (plot->job && plot->job->type == ANALYSIS_TF)
            tf = plot;
    }
    ASSERT_NE(tf, nullptr);
    ASSERT_EQ(tf->points.size(), 1u);
    // The same three values as without the pole-zero job: 3k / 4k, 4k and
    // 1k || 3k (the current source is open in the small-signal solve).
    EXPECT_NEAR(tf->points[0][0], 0.75, 1e-9);
    EXPECT_NEAR(tf->points[0][1], 4000, 1e-6);
    EXPECT_NEAR(tf->points[0][2], 750, 1e-6);
}

struct RefusalCase {
    const char* name;
    const char* card;
    ErrorCode code;
    const char* message;
};

class PoleZeroRefusal : public ::testing::TestWithParam<RefusalCase> { };

TEST_P(PoleZeroRefusal, IsReportedBeforeAnyPlot)
{
    DECK_RUN_REQUIRE("Resistor", "Inductor", "Capacitor", "Vsource");
    const RefusalCase& c = GetParam();
    DeckRun deck(rlc + c.card + "\n.end\n");
    ASSERT_EQ(deck.status, 0);
    EXPECT_EQ(deck.run(), c.code);
    EXPECT_EQ(pendingText(), c.message);
    EXPECT_EQ(pzPlot(deck), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, PoleZeroRefusal,
    ::testing::Values(RefusalCase { "InputShorted", ".pz 1 1 3 0 vol pz", ERR_SHORTED, "Input is shorted" },
        RefusalCase { "OutputShorted", ".pz 1 0 3 3 vol pz", ERR_SHORTED, "Output is shorted" },
        RefusalCase { "Unity", ".pz 3 0 3 0 vol pz", ERR_TRANSFER_IS_ONE, "Transfer function is unity" },
        RefusalCase { "MinusOne", ".pz 3 0 0 3 vol pz", ERR_TRANSFER_IS_ONE, "Transfer function is -1" }),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

TEST(PoleZero, CurrentInputSkipsTheUnityChecks)
{
    DECK_RUN_REQUIRE("Resistor", "Inductor", "Capacitor", "Vsource");
    // A source without an AC value is a short in the pole-zero matrix: the
    // impedance at node 3 then has the poles of C1 against R1 + L1 to
    // ground, the same pair as the series circuit.
    DeckRun deck("rlc\nV1 1 0 dc 0\nR1 1 2 10\nL1 2 3 1m\nC1 3 0 1u\n.pz 3 0 3 0 cur pol\n.end\n");
    ASSERT_EQ(deck.status, 0);
    ASSERT_EQ(deck.run(), ERR_OK) << pendingText();
    const RecordedPlot* plot = pzPlot(deck);
    ASSERT_NE(plot, nullptr);
    ASSERT_EQ(plot->names.size(), 2u);
    EXPECT_NEAR(DeckRun::complexAt(plot, 0, "pole(1)").real(), -5000, 5e-3);
    EXPECT_NEAR(DeckRun::complexAt(plot, 0, "pole(2)").imag(), -std::sqrt(1e9 - 2.5e7), 0.03);
}

// A lossy-line kind without a pole-zero load is refused like the lossless
// line: a test kind stands in for it under the name "LTRA".
TEST(PoleZero, LossyLineKindIsRefused)
{
    DECK_RUN_REQUIRE("Resistor", "Inductor", "Capacitor", "Vsource");
    DeckRun deck(rlc + ".pz 1 0 3 0 vol pz\n.end\n");
    ASSERT_EQ(deck.status, 0);
    int type = 0;
    while (DEVbuiltinKindName(type) && std::string(DEVbuiltinKindName(type)) != "LTRA")
        type++;
    ASSERT_NE(DEVbuiltinKindName(type), nullptr) << "the registry has an LTRA row";
    static DeviceDescriptor lossyLine;
    lossyLine = testDeviceDescriptor;
    lossyLine.deviceName = "LTRA";
    DeviceDescriptor* saved = DeviceList[type];
    DeviceList[type] = &lossyLine;
    CKTgrowModelHeads(deck.circuit, type);
    ModelHeader* model = nullptr;
    char name[] = "line";
    ASSERT_EQ(CKTaddModel(deck.circuit, type, &model, name), ERR_OK);
    EXPECT_EQ(deck.run(), ERR_PZ_LINES);
    EXPECT_EQ(pendingText(), "Transmission lines not supported");
    EXPECT_EQ(pzPlot(deck), nullptr);
    // The model goes with the test kind's own free operation.
    CKTteardownDevices(deck.circuit);
    lossyLine.freeAll(&deck.circuit->modelHeads[type]);
    deck.circuit->modelHeads[type] = nullptr;
    DeviceList[type] = saved;
}

TEST(PoleZero, KeepOpInfoWritesTheOperatingPoint)
{
    DECK_RUN_REQUIRE("Resistor", "Capacitor", "Vsource", "Isource");
    DeckRun deck(rcDivider + ".options keepopinfo\n.pz 1 0 2 0 vol pol\n.end\n");
    ASSERT_EQ(deck.status, 0);
    ASSERT_EQ(deck.run(), ERR_OK) << pendingText();
    const RecordedPlot* op = nullptr;
    for (const RecordedPlot* plot : deck.plots()) {
        if (plot->analysisName == "Distortion Operating Point")
            op = plot;
    }
    ASSERT_NE(op, nullptr);
    ASSERT_EQ(op->points.size(), 1u);
    // v(2) = 1 * 3/4 + 1m * 750 = 1.5
    EXPECT_NEAR(DeckRun::column(op, "2")[0], 1.5, 1e-9);
}

// a * 2^ea + b * 2^eb: 0.75 * 2^4 + 0.5 * 2^2 = 14 = 0.875 * 2^4; a term
// more than 50 binary places smaller is dropped.
TEST(PoleZeroScaled, AddsAndNormalises)
{
    double m = 0;
    int e = 0;
    pzScaledAdd(0.75, 4, 0.5, 2, &m, &e);
    EXPECT_DOUBLE_EQ(std::ldexp(m, e), 14.0);
    EXPECT_GE(std::fabs(m), 0.5);
    EXPECT_LE(std::fabs(m), 1.0);
    pzScaledAdd(0.5, 100, 0.5, 40, &m, &e);
    EXPECT_EQ(m, 0.5);
    EXPECT_EQ(e, 100);
    pzScaledAdd(0.5, 3, -0.5, 3, &m, &e);
    EXPECT_EQ(m, 0.0);
    EXPECT_EQ(e, 0);
}

// A high-pass C1 1u, R1 1k: v(2)/v(1) = sRC / (1 + sRC), a pole at
// -1/RC = -1000 and a zero at 0.
TEST(PoleZero, HighPassHasItsZeroAtTheOrigin)
{
    DECK_RUN_REQUIRE("Resistor", "Capacitor", "Vsource");
    DeckRun deck("hp\nV1 1 0 dc 0 ac 1\nC1 1 2 1u\nR1 2 0 1k\n.pz 1 0 2 0 vol pz\n.end\n");
    ASSERT_EQ(deck.status, 0);
    ASSERT_EQ(deck.run(), ERR_OK) << pendingText();
    const RecordedPlot* plot = pzPlot(deck);
    ASSERT_NE(plot, nullptr);
    ASSERT_EQ(plot->names, (std::vector<std::string> { "pole(1)", "zero(1)" }));
    EXPECT_NEAR(DeckRun::complexAt(plot, 0, "pole(1)").real(), -1000, 1e-3);
    EXPECT_NEAR(std::abs(DeckRun::complexAt(plot, 0, "zero(1)")), 0, 1e-6);
}

} // namespace
