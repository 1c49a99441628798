// The compatibility rewrites of znbehavior=all, seen through whole deck
// reads: behavioural E, G, R, C and L elements, .probe, par terms, the
// B-source expression form, the fatal cards, and a circuit built from the
// rewritten deck and solved.
#include "input/inp_compat.h"

#include "deck_text.h"
#include "registry_deck.h"
#include "circuit/deck_run.h"

#include "frontend/vars/variables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

void compat_mode(const char* mode)
{
    cp_vset(mode, "znbehavior", CP_TEXT);
}

class CompatAll : public ::testing::Test {
protected:
    void SetUp() override
    {
        compat_mode("all");
    }
    void TearDown() override
    {
        cp_vars_reset();
    }
};

bool holds(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The deck of the rewrite examples: a resistor and an E source whose
// values are expressions of v(1), two B sources with a parameter and a
// power, 1k loads on nodes 2, 3 and 4, and a .probe card.
const std::string exampleDeck = "compat example\n"
                                "v1 1 0 2\n"
                                "r1 1 0 {v(1)*500}\n"
                                "e1 4 0 vol={2*v(1)}\n"
                                ".param gain=3\n"
                                "b1 2 0 v = 2k*gain + v(1)\n"
                                "b2 3 0 v = v(1)**2\n"
                                "r2 2 0 1k\n"
                                "r3 3 0 1k\n"
                                "r4 4 0 1k\n"
                                ".probe v(2)\n"
                                ".op\n"
                                ".end\n";

TEST_F(CompatAll, ExampleDeckCards)
{
    ReadDeck read(exampleDeck);
    ASSERT_EQ(read.status, DECK_READ_OK);
    std::vector<std::string> live = read.live();
    EXPECT_EQ(live,
        (std::vector<std::string> {
            ".param gain=3", // parameters go first
            "v1 1 0 2",
            "br1 1 0 i= v(1, 0) / ( v(1) *   5.0000000000e+02 )",
            "e1 4 0 e1_int1 0 1",
            "be1 e1_int1 0 v=   2.0000000000e+00 * v(1)",
            "b1 2 0 v=   2.0000000000e+03 * {gain} + v(1)",
            "b2 3 0 v= v(1) ^   2.0000000000e+00",
            "r2 2 0 1k",
            "r3 3 0 1k",
            "r4 4 0 1k",
            ".save  v(2)",
            ".op",
        }));
    // The replaced cards stay as comments.
    std::vector<std::string> all = read.texts();
    EXPECT_TRUE(holds(all, "*1 1 0 {v(1)*500}"));
    EXPECT_TRUE(holds(all, "*1 4 0 vol={2*v(1)}"));
    EXPECT_TRUE(holds(all, "*1 2 0 v=2k*gain + v(1)"));
}

TEST_F(CompatAll, RewrittenBCardKeepsItsFileLine)
{
    ReadDeck read("t\nv1 1 0 1\n\nb1 2 0 v = v(1)\n.end\n");
    ASSERT_EQ(read.status, DECK_READ_OK);
    for (card_record* card = read.deck; card; card = card->next) {
        if (std::string(card->text) == "b1 2 0 v= v(1)") {
            EXPECT_EQ(card->fileLineNumber, 4);
        }
    }
    EXPECT_TRUE(holds(read.live(), "b1 2 0 v= v(1)"));
}

TEST(CompatOff, WithoutTheModeNothingIsRewritten)
{
    for (const char* mode : { "", "hs", "spice3" }) {
        if (*mode)
            compat_mode(mode);
        ReadDeck read(exampleDeck);
        std::vector<std::string> live = read.live();
        EXPECT_TRUE(holds(live, "b1 2 0 v=2k*gain + v(1)")) << mode;
        EXPECT_TRUE(holds(live, "b2 3 0 v=v(1)**2")) << mode;
        EXPECT_TRUE(holds(live, "r1 1 0 {v(1)*500}")) << mode;
        EXPECT_TRUE(holds(live, ".probe v(2)")) << mode;
        cp_vars_reset();
    }
}

TEST(CompatMode, AllInAnyCase)
{
    compat_mode("ALL");
    EXPECT_TRUE(inp_compat_all_mode());
    compat_mode("hs");
    EXPECT_FALSE(inp_compat_all_mode());
    cp_vars_reset();
    EXPECT_FALSE(inp_compat_all_mode());
}

struct CompatCase {
    const char* what;
    const char* body; // the cards between the title and .end
    std::vector<std::string> live;
};

const CompatCase kCompatCases[] = {
    { "vcvs is blanked out, a plain gain stays", "e2 5 0 vcvs 1 0 3\n", { "e2 5 0      1 0 3" } },
    { "G with cur: unit gain from the node the B source drives", "g1 0 2 cur={v(1)*1m}\n",
        { "g1 0 2 g1_int1 0 1", "bg1 g1_int1 0 v= v(1) *   1.0000000000e-03" } },
    { "vccs is blanked out", "g2 0 2 vccs 1 0 2m\n", { "g2 0 2      1 0 2m" } },
    { "a resistor of a current expression", "r5 1 2 {i(v1)*10}\n",
        { "br5 1 2 i= v(1, 2) / ( i(v1) *   1.0000000000e+01 )" } },
    { "a plain resistor stays", "r6 1 2 1k\n", { "r6 1 2 1k" } },
    { "a capacitor of a voltage expression", "c1 1 2 {v(1)*1u}\n",
        { "ec1 c1_int2 0 1 2 1", "cc1 c1_int2 0 1", "bc1 2 1 i= i(ec1) * ( v(1) *   1.0000000000e-06 )" } },
    { "an inductor of a current expression", "l1 1 2 {i(v1)*1m}\n",
        { "fl1 l1_int2 0 bl1 -1", "ll1 l1_int2 0 1", "bl1 1 2 v= v(l1_int2) * ( i(v1) *   1.0000000000e-03 )" } },
    { "a .meas par term becomes v(pa_00) and a B source", ".meas tran vmax max par({v(1)*2})\n",
        { ".meas tran vmax max v(pa_00)", "bpa_00 pa_00 0 v= v(1) *   2.0000000000e+00" } },
    { "a .meas ={par({...})} term keeps its =", ".meas tran t1 when v(2)={par({v(1)/2})}\n",
        { ".meas tran t1 when v(2)=v(pa_00)", "bpa_00 pa_00 0 v= v(1) /   2.0000000000e+00" } },
    { "a .save term names the node alone", ".save par({v(1)+1}) v(3)\n",
        { ".save pa_00 v(3)", "bpa_00 pa_00 0 v= v(1) +   1.0000000000e+00" } },
    { "a word={par({...})} term is named after the word", ".print tran vout={par({v(1)*2})}\n",
        { ".print tran vout", "bvout vout 0 v= v(1) *   2.0000000000e+00" } },
    { "terms are numbered through the deck in the order found; an assigned par is braced by the reader first",
        ".meas tran a max par({v(1)}) from=par({v(2)})\n.plot tran par({v(3)})\n",
        { ".meas tran a max v(pa_00) from=v(pa_01)", "bpa_00 pa_00 0 v= v(1)", "bpa_01 pa_01 0 v= v(2)",
            ".plot tran pa_02", "bpa_02 pa_02 0 v= v(3)" } },
    { ".probe is .save anywhere in a card", ".probe v(1)\n", { ".save  v(1)" } },
    { "a par card of another keyword is left alone", ".four 1k par({v(1)})\n.param par=1\nr1 1 0 {par}\n",
        { ".param par=1", ".four 1k pa_00", "bpa_00 pa_00 0 v= v(1)", "r1 1 0 {par}" } },
    { "control sections are left alone", ".control\nbx 1 0 v = 2\n.probe v(1)\n.endc\n",
        { ".control", "bx 1 0 v=2", ".probe v(1)", ".endc" } },
    { "the cards inside a subcircuit are rewritten too", ".subckt s a b\nb1 a b v = 2*k\n.ends\nx1 1 2 s\n",
        { ".subckt s a b", "b1 a b v=   2.0000000000e+00 * {k}", ".ends", "x1 1 2 s" } },
};

class CompatTable : public CompatAll, public ::testing::WithParamInterface<CompatCase> { };

TEST_P(CompatTable, LeavesTheseCards)
{
    ReadDeck read(std::string("title\n") + GetParam().body + ".end\n");
    ASSERT_EQ(read.status, DECK_READ_OK);
    EXPECT_EQ(read.live(), GetParam().live) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Rewrites, CompatTable, ::testing::ValuesIn(kCompatCases));

struct BsourceCase {
    const char* card;
    const char* rewritten;
};

// Numbers in "%18.10e": 2k is 2.0000000000e+03 behind two blanks; a
// negative number fills the first blank with its sign.
const BsourceCase kBsource[] = {
    { "b1 2 0 v = 2k*gain + v(1)", "b1 2 0 v=   2.0000000000e+03 * {gain} + v(1)" },
    { "b2 3 0 v = v(1)**2", "b2 3 0 v= v(1) ^   2.0000000000e+00" },
    { "b3 1 0 v = -2*-a", "b3 1 0 v=  -2.0000000000e+00 * -{a}" },
    { "b4 1 0 v = a-1", "b4 1 0 v= {a} -   1.0000000000e+00" },
    { "b4 1 0 v = (a)-(-b)", "b4 1 0 v= ( {a} ) - ( -{b} )" },
    { "b4 1 0 v = max(a,-1)", "b4 1 0 v= max ( {a} ,  -1.0000000000e+00 )" },
    { "b4 1 0 v = -(a)", "b4 1 0 v= - ( {a} )" },
    { "b5 1 0 v = v(1)>=2 ? 1:0", "b5 1 0 v= v(1) >=   2.0000000000e+00 ?   1.0000000000e+00 :   0.0000000000e+00" },
    { "b5 1 0 v = a<b & c !=d | !e", "b5 1 0 v= {a} < {b} & {c} != {d} | ! e" },
    { "b5 1 0 v = a<>b", "b5 1 0 v= {a} <> {b}" },
    // "!" is a name character: written against a name it joins the name.
    { "b5 1 0 v = c!=d", "b5 1 0 v= {c!} = {d}" },
    { "b6 1 0 v = a&&b || c", "b6 1 0 v= {a} && {b} || {c}" },
    { "b7 1 0 v = sin(time*pi) + temper + hertz + e", "b7 1 0 v= sin ( time * pi ) + temper + hertz + e" },
    { "b7 1 0 v = pwl(time, 0, 1)", "b7 1 0 v= pwl ( time ,   0.0000000000e+00 ,   1.0000000000e+00 )" },
    { "b8 1 0 i = 10ma*x_1 / 1meg", "b8 1 0 i=   1.0000000000e-02 * {x_1} /   1.0000000000e+06" },
    { "b8 1 0 i = 1.5e-3", "b8 1 0 i=   1.5000000000e-03" },
    { "b9 1 0 v = {a+1} m={m}", "b9 1 0 v= {a} +   1.0000000000e+00" },
    { "b9 1 0 v = i(vx) * v(a, b)", "b9 1 0 v= i(vx) * v(a, b)" },
};

class BsourceTable : public ::testing::TestWithParam<BsourceCase> { };

TEST_P(BsourceTable, Rewrites)
{
    EXPECT_EQ(compat_bsource_text(GetParam().card), GetParam().rewritten) << GetParam().card;
}

INSTANTIATE_TEST_SUITE_P(Expressions, BsourceTable, ::testing::ValuesIn(kBsource));

TEST(CompatBsource, UnknownCharacterIsNotedAndKept)
{
    ::testing::internal::CaptureStdout();
    std::string text = compat_bsource_text("b1 1 0 v = 2 @ 3");
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(text, "b1 1 0 v=   2.0000000000e+00 @   3.0000000000e+00");
    EXPECT_EQ(out, "Preparing B line for numparam\nWhat is this?\n@ 3\n");
    // A line of many such characters is reported once, at the first.
    ::testing::internal::CaptureStdout();
    text = compat_bsource_text("b1 1 0 v = 1 @ $ @ 2");
    out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(text, "b1 1 0 v=   1.0000000000e+00 @ $ @   2.0000000000e+00");
    EXPECT_EQ(out, "Preparing B line for numparam\nWhat is this?\n@ $ @ 2\n");
}

struct FatalCase {
    const char* body;
    const char* message;
};

const FatalCase kFatal[] = {
    { "b9 2 0 5\n", "ERROR: mal formed B line: b9 2 0 5\n" },
    { "e9 2 0 vol 5\n", "ERROR: mal formed E line: e9 2 0 vol 5\n" },
    { "g9 2 0 cur 5m\n", "ERROR: mal formed G line: g9 2 0 cur 5m\n" },
    // R, C and L take their expression from the first "{" as E and G do.
    { "r9 1 0 v(1)\n", "ERROR: mal formed R line: r9 1 0 v(1)\n" },
    { "c9 1 0 v(1)\n", "ERROR: mal formed C line: c9 1 0 v(1)\n" },
    { "l9 1 0 i(v1)\n", "ERROR: mal formed L line: l9 1 0 i(v1)\n" },
};

class CompatFatal : public CompatAll, public ::testing::WithParamInterface<FatalCase> { };

TEST_P(CompatFatal, AbandonsTheDeck)
{
    ::testing::internal::CaptureStderr();
    ReadDeck read(std::string("title\nv1 1 0 1\n") + GetParam().body + ".end\n");
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(read.status, DECK_READ_ABANDONED);
    EXPECT_EQ(read.deck, nullptr);
    EXPECT_EQ(err, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Messages, CompatFatal, ::testing::ValuesIn(kFatal));

TEST(CompatFatalOff, MalformedCardsPassWithoutTheMode)
{
    ReadDeck read("title\nb9 2 0 5\ne9 2 0 vol 5\n.end\n");
    EXPECT_EQ(read.status, DECK_READ_OK);
}

// A deck of `count` par terms, `perCard` on each card of the keyword.
std::string par_deck(int count, int perCard, const char* keyword)
{
    std::string deck = "par terms\nv1 1 0 1\nr1 1 0 1k\n";
    for (int i = 0; i < count;) {
        deck += keyword;
        for (int k = 0; k < perCard && i < count; k++, i++)
            deck += " par({v(1)*" + std::to_string(i + 1) + "})";
        deck += "\n";
    }
    return deck + ".end\n";
}

TEST_F(CompatAll, HundredParTermsPass)
{
    ReadDeck read(par_deck(100, 7, ".save"));
    ASSERT_EQ(read.status, DECK_READ_OK);
    std::vector<std::string> live = read.live();
    EXPECT_TRUE(holds(live, "bpa_00 pa_00 0 v= v(1) *   1.0000000000e+00"));
    EXPECT_TRUE(holds(live, "bpa_99 pa_99 0 v= v(1) *   1.0000000000e+02"));
    EXPECT_EQ(
        std::count_if(live.begin(), live.end(), [](const std::string& t) { return t.rfind("bpa_", 0) == 0; }), 100);
}

TEST_F(CompatAll, HundredAndFirstParTermIsFatal)
{
    struct {
        const char* keyword;
        const char* message;
    } cases[] = {
        { ".save", "ERROR: No more than 99 'par' per input file!\n" },
        { ".meas tran x max", "ERROR: No more than 99 'par' per input file\n" },
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        ReadDeck read(par_deck(101, 1, c.keyword));
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(read.status, DECK_READ_ABANDONED) << c.keyword;
        EXPECT_EQ(err, c.message) << c.keyword;
    }
}

TEST_F(CompatAll, ParCountStartsAfreshForEveryDeck)
{
    {
        ReadDeck first(par_deck(60, 5, ".save"));
        ASSERT_EQ(first.status, DECK_READ_OK);
    }
    ReadDeck second(par_deck(60, 5, ".save"));
    ASSERT_EQ(second.status, DECK_READ_OK);
    EXPECT_TRUE(holds(second.live(), "bpa_00 pa_00 0 v= v(1) *   1.0000000000e+00"));
}

// A deck read, its parameters evaluated (subcircuit expansion) and built
// with the program's own device kinds, then solved at the operating point.
class SolvedDeck : public DeckRun {
public:
    explicit SolvedDeck(const std::string& text) : DeckRun(text, true) {}

    // The operating-point value of an unknown.
    double value(const std::string& name) const
    {
        const RecordingFrontEnd* recorder = recording_frontend();
        if (recorder->plots.empty() || recorder->plots.back()->points.empty())
            return NAN;
        const RecordedPlot* plot = recorder->plots.back();
        for (size_t i = 0; i < plot->names.size(); i++) {
            if (plot->names[i] == name)
                return plot->points[0][i];
        }
        ADD_FAILURE() << "no unknown named " << name;
        return NAN;
    }
    // The value of an unknown at the point whose reference (time) lies
    // nearest the given one.
    double value_near(const std::string& name, double reference) const
    {
        const RecordingFrontEnd* recorder = recording_frontend();
        if (recorder->plots.empty() || recorder->plots.back()->points.empty())
            return NAN;
        const RecordedPlot* plot = recorder->plots.back();
        size_t best = 0;
        for (size_t p = 0; p < plot->references.size(); p++) {
            if (std::fabs(plot->references[p] - reference) < std::fabs(plot->references[best] - reference))
                best = p;
        }
        for (size_t i = 0; i < plot->names.size(); i++) {
            if (plot->names[i] == name)
                return plot->points[best][i];
        }
        ADD_FAILURE() << "no unknown named " << name;
        return NAN;
    }
    // Every error text left on an element card (sourcing takes the output
    // cards such as .save out of the deck before the build; here they stay).
    std::string card_errors() const
    {
        std::string all;
        for (card_record* card = deck; card; card = card->next) {
            if (card->errorText && card->text[0] != '.')
                all += std::string(card->text) + ": " + card->errorText + "\n";
        }
        return all;
    }
};

TEST_F(CompatAll, ExampleDeckSolves)
{
    SolvedDeck d(exampleDeck);
    ASSERT_EQ(d.readStatus, DECK_READ_OK);
    ASSERT_EQ(d.status, 0);
    EXPECT_EQ(d.card_errors(), "");
    ASSERT_EQ(d.run(), ERR_OK) << d.out;
    // b1 = 2k * gain + v(1) = 2000 * 3 + 2; b2 = v(1)^2 = 4; e1 copies
    // be1 = 2 v(1) = 4; br1 draws v(1) / (500 v(1)) = 2 mA from v1, which
    // the source's branch current shows as -2 mA.
    EXPECT_NEAR(d.value("2"), 6002.0, 1e-6);
    EXPECT_NEAR(d.value("3"), 4.0, 1e-9);
    EXPECT_NEAR(d.value("4"), 4.0, 1e-9);
    EXPECT_NEAR(d.value("v1#branch"), -2e-3, 1e-12);
}

TEST_F(CompatAll, BehaviouralCapacitorHoldsItsChargeAtTheOperatingPoint)
{
    // At the operating point the capacitor form carries no current and the
    // inductor form is a short, so node 3 follows node 2 and 2 V divides
    // over r1 and r2 in parallel with r3.
    SolvedDeck d("t\nv1 1 0 2\nr1 1 2 1k\nr2 2 0 1k\nc1 2 0 {v(2)*1u}\nl1 2 3 {i(v1)*1m}\nr3 3 0 1meg\n.op\n.end\n");
    ASSERT_EQ(d.readStatus, DECK_READ_OK);
    ASSERT_EQ(d.status, 0);
    EXPECT_EQ(d.card_errors(), "");
    ASSERT_EQ(d.run(), ERR_OK) << d.out;
    const double load = 1e3 * 1e6 / (1e3 + 1e6); // r2 in parallel with r3
    EXPECT_NEAR(d.value("2"), 2.0 * load / (1e3 + load), 1e-6);
    EXPECT_NEAR(d.value("3"), d.value("2"), 1e-9);
}

struct StepCase {
    const char* what;
    const char* element; // between node 2 and ground, fed through 1k from a 0-to-1 V step
    double (*expected)(double t);
};

// tau = 1k * 1u = 1 ms for the capacitor, 1 H / 1k = 1 ms for the
// inductor; the expressions depend on v() or i() only so that the
// rewrite applies, and hold 1u and 1 H.
const StepCase kSteps[] = {
    { "a behavioural capacitor charges as 1 - e^(-t/RC)", "c1 2 0 {1u+0*v(2)}\n",
        [](double t) { return 1 - std::exp(-t / 1e-3); } },
    { "a behavioural inductor lets the voltage fall as e^(-tR/L)", "l1 2 0 {1+0*i(v1)}\n",
        [](double t) { return std::exp(-t / 1e-3); } },
};

class CompatStep : public CompatAll, public ::testing::WithParamInterface<StepCase> { };

TEST_P(CompatStep, FollowsTheFirstOrderStep)
{
    SolvedDeck d(std::string("step\nv1 1 0 dc 0 pulse(0 1 0 1n 1n 10m 20m)\nr1 1 2 1k\n") + GetParam().element
        + ".tran 10u 3m\n.end\n");
    ASSERT_EQ(d.readStatus, DECK_READ_OK);
    ASSERT_EQ(d.status, 0);
    EXPECT_EQ(d.card_errors(), "");
    ASSERT_EQ(d.run(), ERR_OK) << d.out;
    for (double t : { 0.5e-3, 1e-3, 2e-3, 3e-3 })
        EXPECT_NEAR(d.value_near("2", t), GetParam().expected(t), 5e-3) << GetParam().what << " at " << t;
}

INSTANTIATE_TEST_SUITE_P(Elements, CompatStep, ::testing::ValuesIn(kSteps));

} // namespace
