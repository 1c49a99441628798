// Arbitrary sources from B cards to solutions: decks built with the
// program's own device list and run through doAnalyses, the values read
// from what the front end receives. Analyses that are not built yet skip
// their tests with the reason.
#include "input/passes.h"
#include "input/symtab.h"
#include "input/values.h"

#include "circuit/circuit.h"
#include "circuit/models.h"
#include "circuit/siminterface.h"
#include "circuit/util/memory.h"
#include "devices/registry/registry.h"
#include "support/recording_frontend.h"

#include "input_kinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <string>

namespace {

const char* const badValueText = "parameter value out of range or the wrong type\n";

class AsrcDeck : public ::testing::Test {
protected:
    void SetUp() override
    {
        recording_frontend_install();
        activeFrontEnd->newUid = newUid;
        activeFrontEnd->deleteUid = deleteUid;
        DEVregistryInit();
        SIMrecordSetAnalyses(nullptr, 0);
        activeSimulator = &simulatorRecord;
        for (const char* kind : { "ASRC", "Vsource", "Resistor" }) {
            if (inp_device_index(kind) < 0)
                GTEST_SKIP() << kind << " is not in the device list yet";
        }
    }

    void TearDown() override
    {
        built.reset();
        activeSimulator = nullptr;
        DEVlistRelease();
        recording_frontend_remove();
    }

    bool analysisBuilt(int type) const
    {
        return CKTbuiltinAnalyses[type]->runJob != nullptr;
    }

    // Builds the deck; `buildMessages` receives what the build printed on
    // the error stream.
    BuiltDeck& build(const std::string& text)
    {
        testing::internal::CaptureStderr();
        built = std::make_unique<BuiltDeck>(text);
        buildMessages = testing::internal::GetCapturedStderr();
        EXPECT_EQ(built->status, 0);
        return *built;
    }

    // Builds the deck (every element card without errors) and runs its
    // analyses.
    ErrorCode run(const std::string& text)
    {
        build(text);
        for (card_record* card = built->deck; card; card = card->next) {
            if (card->text[0] != '.' && card->text[0] != '*' && card != built->deck) {
                EXPECT_EQ(card->errorText ? std::string(card->errorText) : "", "") << card->text;
            }
        }
        testing::internal::CaptureStdout();
        ErrorCode code = activeSimulator->doAnalyses(built->circuit, 1, built->task);
        testing::internal::GetCapturedStdout();
        return code;
    }

    const RecordedPlot* plot(size_t index) const
    {
        const auto& plots = recording_frontend()->plots;
        return index < plots.size() ? plots[index] : nullptr;
    }

    int column(const RecordedPlot* p, const std::string& name) const
    {
        for (size_t i = 0; i < p->names.size(); i++) {
            if (p->names[i] == name)
                return static_cast<int>(i);
        }
        ADD_FAILURE() << "no vector " << name;
        return -1;
    }

    // A real value of the first plot (the operating point).
    double value(const std::string& name, size_t point = 0, size_t plotIndex = 0)
    {
        const RecordedPlot* p = plot(plotIndex);
        if (!p || point >= p->points.size()) {
            ADD_FAILURE() << "no point " << point << " in plot " << plotIndex;
            return NAN;
        }
        int i = column(p, name);
        return i < 0 ? NAN : p->points[point][static_cast<size_t>(i)];
    }

    std::complex<double> phasor(const std::string& name, size_t point, size_t plotIndex = 0)
    {
        const RecordedPlot* p = plot(plotIndex);
        if (!p || point >= p->points.size()) {
            ADD_FAILURE() << "no point " << point;
            return { NAN, NAN };
        }
        int i = column(p, name);
        if (i < 0)
            return { NAN, NAN };
        return { p->points[point][2 * static_cast<size_t>(i)], p->points[point][2 * static_cast<size_t>(i) + 1] };
    }

    double ask(const char* instance, const char* keyword)
    {
        char* name = txt_clone(instance);
        char* stored = name;
        EXPECT_EQ(inp_name_find(&stored, built->table), ERR_OK) << instance;
        mem_release(name);
        ParamValue answer {};
        int type = -1;
        InstanceHeader* found = nullptr;
        EXPECT_EQ(inp_ask_inst_param(stored, keyword, &answer, built->circuit, &type, &found, nullptr, nullptr), ERR_OK)
            << instance << " " << keyword;
        return answer.rValue;
    }

    const std::string& reported() const
    {
        return recording_frontend()->errors;
    }

    std::unique_ptr<BuiltDeck> built;
    std::string buildMessages;
};

// V(2) = v(1)^2 + 1 = 10, driving 10 mA into R1: the branch current,
// counted from src+ through the source to src-, is -10 mA.
TEST_F(AsrcDeck, VoltageSourceOfANodeVoltage)
{
    ASSERT_EQ(run("t\nv1 1 0 3\nb1 2 0 v=v(1)*v(1)+1\nr1 2 0 1k\n.op\n.end\n"), ERR_OK) << reported();
    EXPECT_NEAR(value("2"), 10, 1e-9);
    EXPECT_NEAR(ask("b1", "v"), 10, 1e-9);
    EXPECT_NEAR(ask("b1", "i"), -0.01, 1e-12);
}

// The current v(2)^2 leaves node 2 through the source, so with 1 ohm from
// 3 V: 3 - v = v^2, v = (-1 + sqrt(13)) / 2.
TEST_F(AsrcDeck, NonlinearCurrentSourceConvergesByNewton)
{
    ASSERT_EQ(run("t\nv1 1 0 3\nr1 1 2 1\nb1 2 0 i=v(2)^2\n.op\n.end\n"), ERR_OK) << reported();
    EXPECT_NEAR(value("2"), (-1 + std::sqrt(13.0)) / 2, 1e-6);
    EXPECT_NEAR(ask("b1", "i"), std::pow((-1 + std::sqrt(13.0)) / 2, 2), 1e-6);
}

// vx is declared after the B card that names its current: 3 V / 1k through
// vx gives 3 mA, times 1k.
TEST_F(AsrcDeck, ControllingCurrentOfASourceDeclaredLater)
{
    ASSERT_EQ(run("t\nv1 1 0 3\nb2 3 0 v=i(vx)*1k\nr3 3 0 1k\nvx 1 4 0\nr4 4 0 1k\n.op\n.end\n"), ERR_OK) << reported();
    EXPECT_NEAR(value("3"), 3, 1e-9);
}

// temper is the circuit temperature in kelvin: 27 degrees C is 300.15 K.
TEST_F(AsrcDeck, TemperIsTheCircuitTemperatureInKelvin)
{
    ASSERT_EQ(run("t\nb4 6 0 v=temper\nr 6 0 1k\n.op\n.end\n"), ERR_OK) << reported();
    EXPECT_NEAR(value("6"), 300.15, 1e-9);
}

// 1 mA from node 9 through the source to ground pulls node 9 to -1 V
// across 1k; asking "i" gives the source's own current.
TEST_F(AsrcDeck, CurrentSourceAnswersItsCurrent)
{
    ASSERT_EQ(run("t\nb6 9 0 i=1m\nr9 9 0 1k\n.op\n.end\n"), ERR_OK) << reported();
    EXPECT_NEAR(value("9"), -1, 1e-9);
    EXPECT_DOUBLE_EQ(ask("b6", "i"), 1e-3);
    EXPECT_NEAR(ask("b6", "v"), -1, 1e-9);
}

TEST_F(AsrcDeck, CurrentSourceCannotBeAControllingCurrent)
{
    // Another B source asking for its current.
    EXPECT_EQ(run("t\nb6 9 0 i=1m\nr9 9 0 1k\nb7 11 0 v=i(b6)\nr11 11 0 1k\n.op\n.end\n"), ERR_NO_PARAM);
    EXPECT_NE(reported().find("b7: unknown controlling source b6"), std::string::npos) << reported();
}

TEST_F(AsrcDeck, CurrentSourceCannotControlACurrentControlledSource)
{
    if (inp_device_index("CCCS") < 0)
        GTEST_SKIP() << "the current-controlled current source is not in the device list yet";
    EXPECT_EQ(run("t\nb6 9 0 i=1m\nr9 9 0 1k\nf1 0 10 b6 1\nr10 10 0 1k\n.op\n.end\n"), ERR_NO_PARAM);
    EXPECT_NE(reported().find("f1: unknown controlling source b6"), std::string::npos) << reported();
}

TEST_F(AsrcDeck, CurrentOfAnElementThatDoesNotExist)
{
    EXPECT_EQ(run("t\nb1 1 0 v=i(vnone)\nr1 1 0 1k\n.op\n.end\n"), ERR_NO_PARAM);
    EXPECT_NE(reported().find("b1: unknown controlling source vnone"), std::string::npos) << reported();
}

TEST_F(AsrcDeck, LeadingNumberIsIgnored)
{
    ASSERT_EQ(run("t\nb1 2 0 5 v=1\nr1 2 0 1k\n.op\n.end\n"), ERR_OK) << reported();
    EXPECT_NEAR(value("2"), 1, 1e-9);
}

TEST_F(AsrcDeck, NewNodesOfAnExpressionAreMadeWithoutAnError)
{
    BuiltDeck& deck = build("t\nb1 2 0 v=v(newnode)+1\nr1 2 0 1k\n.end\n");
    EXPECT_EQ(deck.errors("b1"), "");
    NodeRecord* node = nullptr;
    EXPECT_EQ(CKTlookupNode(deck.circuit, &node, const_cast<char*>("newnode")), ERR_OK);
}

TEST_F(AsrcDeck, HertzAnywhereOnTheCardSetsTheFlag)
{
    struct {
        const char* card;
        int flag;
    } cases[] = {
        { "b5 8 0 v=v(1)*hertz", 1 }, { "b5 8 0 v=v(1)*2", 0 },
        { "bhertz 8 0 v=1", 1 }, // the scan reads the whole card, the name too
    };
    for (const auto& c : cases) {
        BuiltDeck& deck = build(std::string("t\nv1 1 0 1\n") + c.card + "\nr8 8 0 1k\n.end\n");
        EXPECT_EQ(deck.errors("b"), "") << c.card;
        EXPECT_EQ(deck.circuit->varHertz, c.flag) << c.card;
    }
}

TEST_F(AsrcDeck, BadExpressionsLeaveTheCardWithCode11)
{
    struct {
        const char* card;
        const char* messages;
    } cases[] = {
        { "b1 1 0 v=foo(v(1))", "Error: no such function 'foo'\n" },
        { "b1 1 0 v=abc+1", "" },
        { "b1 1 0 v=sin()", "PTerror: syntax error\n" },
        { "b1 1 0 v=a , b", "PTerror: syntax error\n" },
    };
    for (const auto& c : cases) {
        BuiltDeck& deck = build(std::string("t\n") + c.card + "\n.end\n");
        EXPECT_EQ(deck.errors("b1"), badValueText) << c.card;
        EXPECT_EQ(buildMessages, c.messages) << c.card;
    }
}

TEST_F(AsrcDeck, TimeInATransient)
{
    if (!analysisBuilt(ANALYSIS_TRAN))
        GTEST_SKIP() << "the transient analysis is not built yet";
    ASSERT_EQ(run("t\nb3 5 0 v=time*1000\nr5 5 0 1k\n.tran 10u 1m\n.end\n"), ERR_OK) << reported();
    const RecordedPlot* p = plot(0);
    ASSERT_NE(p, nullptr);
    ASSERT_FALSE(p->points.empty());
    ASSERT_EQ(p->references.size(), p->points.size());
    EXPECT_NEAR(p->references.back(), 1e-3, 1e-12);
    EXPECT_NEAR(value("5", p->points.size() - 1), 1, 1e-6);
}

// .dc temp 0 50 25: the source reads 273.15, 298.15 and 323.15 K.
TEST_F(AsrcDeck, TemperInATemperatureSweep)
{
    if (!analysisBuilt(ANALYSIS_DC))
        GTEST_SKIP() << "the DC transfer curve is not built yet";
    BuiltDeck& deck = build("t\nb4 6 0 v=temper\nr 6 0 1k\n.dc temp 0 50 25\n.end\n");
    if (!deck.errors(".dc").empty())
        GTEST_SKIP() << "the deck reader does not make .dc jobs yet";
    testing::internal::CaptureStdout();
    ErrorCode code = activeSimulator->doAnalyses(deck.circuit, 1, deck.task);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, ERR_OK) << reported();
    const RecordedPlot* p = plot(0);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->points.size(), 3u);
    const double expected[] = { 273.15, 298.15, 323.15 };
    for (size_t i = 0; i < 3; i++)
        EXPECT_NEAR(value("6", i), expected[i], 1e-9) << "point " << i;
}

// With varHertz the operating point is redone at every frequency, so the
// small-signal gain of v(1) * hertz is the frequency itself.
TEST_F(AsrcDeck, HertzInAnAcSweep)
{
    if (!analysisBuilt(ANALYSIS_AC))
        GTEST_SKIP() << "the AC analysis is not built yet";
    BuiltDeck& deck = build("t\nv1 1 0 dc 3 ac 1\nb5 8 0 v=v(1)*hertz\nr8 8 0 1k\n.ac lin 2 10 100\n.end\n");
    if (!deck.errors(".ac").empty())
        GTEST_SKIP() << "the deck reader does not make .ac jobs yet";
    ASSERT_EQ(deck.circuit->varHertz, 1);
    testing::internal::CaptureStdout();
    ErrorCode code = activeSimulator->doAnalyses(deck.circuit, 1, deck.task);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, ERR_OK) << reported();
    const RecordedPlot* p = nullptr;
    size_t index = 0;
    for (; index < recording_frontend()->plots.size(); index++) {
        if (recording_frontend()->plots[index]->dataType == IF_COMPLEX) {
            p = recording_frontend()->plots[index];
            break;
        }
    }
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->points.size(), 2u);
    EXPECT_NEAR(std::abs(phasor("8", 0, index)), 10, 1e-6);
    EXPECT_NEAR(std::abs(phasor("8", 1, index)), 100, 1e-6);
}

} // namespace
