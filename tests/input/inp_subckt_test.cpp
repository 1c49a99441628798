// Subcircuit expansion of fixture decks: renaming, parameters, global
// nodes, node counts and the errors that make the deck unusable.
#include "input/inp_subckt.h"

#include "input/nupa.h"

#include "deck_text.h"

#include "circuit/util/errors.h"
#include "frontend/vars/variables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A deck read and expanded; the expanded cards follow the title.
class Expanded {
public:
    explicit Expanded(const std::string& text)
    {
        ::testing::internal::CaptureStderr();
        deck_ = input_read_text(text, &status_);
        if (deck_) {
            card_record* rest = deck_->next;
            deck_->next = nullptr;
            deck_->next = inp_subckt_expand(rest);
            ok_ = deck_->next != nullptr;
        }
        errors_ = ::testing::internal::GetCapturedStderr();
    }
    ~Expanded()
    {
        inp_free_cards(deck_, 1);
        nupa_reset();
    }
    Expanded(const Expanded&) = delete;
    Expanded& operator=(const Expanded&) = delete;

    bool ok() const { return ok_; }
    const std::string& errors() const { return errors_; }
    std::vector<std::string> live() const { return live_texts(deck_ ? deck_->next : nullptr); }
    // The text of the live card whose first word is the name.
    std::string card(const std::string& name) const
    {
        for (const std::string& text : live())
            if (text.compare(0, name.size() + 1, name + " ") == 0)
                return text;
        return std::string();
    }
    // The words of that card.
    std::vector<std::string> words(const std::string& name) const
    {
        std::vector<std::string> out;
        std::string text = card(name);
        size_t i = 0;
        while (i < text.size()) {
            while (i < text.size() && text[i] == ' ')
                i++;
            size_t start = i;
            while (i < text.size() && text[i] != ' ')
                i++;
            if (start < i)
                out.push_back(text.substr(start, i - start));
        }
        return out;
    }

private:
    card_record* deck_ = nullptr;
    int status_ = -1;
    bool ok_ = false;
    std::string errors_;
};

TEST(SubcktExpand, RenamesElementsNodesModelsAndReferences)
{
    Expanded e(fixture_deck("subckt_rename.cir"));
    ASSERT_TRUE(e.ok()) << e.errors();
    // x1 (formals a b) is called with 1 2.
    EXPECT_EQ(e.card("r.x1.r1"), "r.x1.r1 1 x1.mid 1k");
    // The inner x2 becomes x1.x2; its r1 becomes r.x1.x2.r1 in a later pass.
    EXPECT_EQ(e.card("r.x1.x2.r1"), "r.x1.x2.r1 x1.mid 2 2k");
    // A .global node and 0 stay as written.
    EXPECT_EQ(e.card("r.x1.r2"), "r.x1.r2 x1.mid vdd 5k");
    EXPECT_EQ(e.card("r.x1.r3"), "r.x1.r3 x1.mid 0 1k");
    // A model of the body is renamed with the instance, and so is its user.
    EXPECT_EQ(e.card(".model"), ".model x1:nm nmos");
    EXPECT_EQ(e.card("m.x1.m1"), "m.x1.m1 x1.d x1.g x1.s 2 x1:nm");
    EXPECT_EQ(e.card("b.x1.b1"), "b.x1.b1 x1.out 0 v=v(1)-v(x1.mid)*i(v.x1.vsup)");
    EXPECT_EQ(e.card(".ic"), ".ic v(x1.mid)=1");
    // Nothing is left of the instance lines but comments.
    for (const std::string& text : e.live())
        EXPECT_NE(text[0], 'x') << text;
}

TEST(SubcktExpand, ParametersTakeTheCallValueOrTheDefault)
{
    Expanded e(fixture_deck("subckt_params.cir"));
    ASSERT_TRUE(e.ok()) << e.errors();
    std::vector<std::string> w1 = e.words("r.x1.r1");
    std::vector<std::string> w2 = e.words("r.x2.r1");
    ASSERT_EQ(w1.size(), 4u);
    ASSERT_EQ(w2.size(), 4u);
    EXPECT_EQ((std::vector<std::string> { w1[1], w1[2] }), (std::vector<std::string> { "1", "2" }));
    EXPECT_EQ(std::strtod(w1[3].c_str(), nullptr), 2000.0);  // r=2k on the call
    EXPECT_EQ(std::strtod(w2[3].c_str(), nullptr), 1000.0);  // the default r=1k
    // The instance's parameters are visible afterwards under its name.
    NupaEntry* exported = np_lookup(nupa_dictionary, "X1.R");
    ASSERT_NE(exported, nullptr);
    EXPECT_EQ(exported->value, 2000.0);
}

struct ExpandError {
    const char* what;
    std::string deck;
    const char* message;
};

std::string nested_chain(int levels)
{
    // s1 calls s2, ..., the last holds a resistor; the top calls s1.
    std::string deck = "nesting\n";
    for (int k = 1; k <= levels; k++) {
        // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict)
        // about a literal + std::string.
        deck += ".subckt s";
        deck += std::to_string(k);
        deck += " a b\n";
        if (k < levels) {
            deck += 'x';
            deck += std::to_string(k);
            deck += " a b s";
            deck += std::to_string(k + 1);
            deck += '\n';
        } else {
            deck += "r1 a b 1k\n";
        }
        deck += ".ends\n";
    }
    return deck + "x0 1 0 s1\n.end\n";
}

// s1 calls s2 twice, ..., down to the last, which holds a resistor: 2^21
// copies before the 22nd level, were the depth found only by expanding.
std::string doubling_chain(int levels)
{
    std::string deck = "doubling\n";
    for (int k = 1; k <= levels; k++) {
        std::string next = std::to_string(k + 1);
        deck += ".subckt s";
        deck += std::to_string(k);
        deck += " a b\n";
        if (k < levels) {
            for (const char* name : { "xa", "xb" }) {
                deck += name;
                deck += " a b s";
                deck += next;
                deck += '\n';
            }
        } else {
            deck += "r1 a b 1k\n";
        }
        deck += ".ends\n";
    }
    return deck + "x0 1 0 s1\n.end\n";
}

const ExpandError kErrors[] = {
    { "too few actual nodes", "t\n.subckt sub a b c\nr1 a b 1\n.ends\nx1 a b sub\n.end\n",
      "Too few parameters for subcircuit type \"sub\" (instance: x1)\n" },
    { "too many actual nodes", "t\n.subckt sub a\nr1 a 0 1\n.ends\nx1 a b sub\n.end\n",
      "Too many parameters for subcircuit type \"sub\" (instance: x1)\n" },
    { "an unknown subcircuit", fixture_deck("subckt_unknown.cir"), "Error: unknown subckt: x1 1 2 nosuch\n" },
    { "a self-calling subcircuit", fixture_deck("subckt_recursive.cir"), "Error: infinite subckt recursion\n" },
    { "22 nested levels", nested_chain(22), "Error: infinite subckt recursion\n" },
    // Refused at the 22nd level before any copy, however deep the chain.
    { "1,000 nested levels", nested_chain(1000), "Error: infinite subckt recursion\n" },
    { "30 levels that each call the next twice", doubling_chain(30), "Error: infinite subckt recursion\n" },
    // Found before any copy is made: two self-calls per body would otherwise
    // double the copies 21 times over.
    { "a body that calls itself twice", fixture_deck("subckt_recursive_twice.cir"),
      "Error: infinite subckt recursion\n" },
    { "two subcircuits that call each other",
      "t\n.subckt pa a b\nx1 a b pb\n.ends\n.subckt pb a b\nx1 a b pa\n.ends\nx1 1 0 pa\n.end\n",
      "Error: infinite subckt recursion\n" },
    { "an .ends without .subckt", "t\nr1 1 0 1\n.ends\n.end\n", "Error: misplaced .ends line: .ends\n" },
    { "a MOS card without its model", "t\n.subckt s a b\nm1 a b\n.ends\nx1 1 2 s\n.end\n",
      "Error: too few nodes for MOS or CPL: m1 a b\n" },
    { "a POLY source without its parenthesis", "t\n.subckt s a b\ne1 a b poly 2 a 0 b 0 1\n.ends\nx1 1 2 s\n.end\n",
      "Error: no left paren after POLY e1 a b poly 2 a 0 b 0 1\n" },
};

class SubcktExpandErrors : public ::testing::TestWithParam<ExpandError> {};

TEST_P(SubcktExpandErrors, GiveNoDeck)
{
    Expanded e(GetParam().deck);
    EXPECT_FALSE(e.ok()) << GetParam().what;
    EXPECT_NE(e.errors().find(GetParam().message), std::string::npos) << GetParam().what << ": " << e.errors();
}

INSTANTIATE_TEST_SUITE_P(Decks, SubcktExpandErrors, ::testing::ValuesIn(kErrors));

TEST(SubcktExpand, TwentyOneNestedLevelsExpand)
{
    Expanded e(nested_chain(21));
    ASSERT_TRUE(e.ok()) << e.errors();
    std::string name = "r.x0";
    for (int k = 1; k < 21; k++)
        name += ".x" + std::to_string(k);
    name += ".r1";
    EXPECT_FALSE(e.card(name).empty()) << name;
}

TEST(SubcktExpand, BipolarNodeCountDependsOnTheFourthWord)
{
    // q1 c b e sub mod: mod is a model, sub is not, so four nodes.
    Expanded e("t\n.subckt s c b e\nq1 c b e sub qm\nq2 c b e qm\n.ends\n.model qm npn\nx1 1 2 3 s\n.end\n");
    ASSERT_TRUE(e.ok()) << e.errors();
    EXPECT_EQ(e.card("q.x1.q1"), "q.x1.q1 1 2 3 x1.sub qm");
    EXPECT_EQ(e.card("q.x1.q2"), "q.x1.q2 1 2 3 qm");
}

TEST(SubcktExpand, LocalModelsAreKeptPerBody)
{
    // The first body defines dm; the second uses the global dm, which it
    // keeps.
    Expanded e("t\n.subckt a1 p n\n.model dm d is=1e-15\nd1 p n dm\n.ends\n.subckt a2 p n\nd1 p n dm\n.ends\n"
               ".model dm d\nx1 1 0 a1\nx2 1 0 a2\n.end\n");
    ASSERT_TRUE(e.ok()) << e.errors();
    EXPECT_EQ(e.card("d.x1.d1"), "d.x1.d1 1 0 x1:dm");
    EXPECT_EQ(e.card("d.x2.d1"), "d.x2.d1 1 0 dm");
}

TEST(SubcktExpand, DefinitionsNestedInABodyStayLocal)
{
    Expanded e("t\n.subckt outer a b\n.subckt leaf p q\nr1 p q 1k\n.ends\nxl a b leaf\n.ends\nx1 1 2 outer\n"
               "x2 3 4 leaf\n.end\n");
    EXPECT_FALSE(e.ok());
    EXPECT_NE(e.errors().find("Error: unknown subckt: x2 3 4 leaf\n"), std::string::npos) << e.errors();
}

// Cards made directly, without the deck rewrites (which know only the
// standard keywords), numbered from 1.
card_record* make_cards(const std::vector<std::string>& lines)
{
    card_record* head = nullptr;
    card_record* tail = nullptr;
    int number = 1;
    for (const std::string& line : lines) {
        card_record* card = card_new(line.c_str(), &number);
        if (tail)
            tail->next = card;
        else
            head = card;
        tail = card;
    }
    return head;
}

TEST(SubcktExpand, SettingsRenameTheKeywords)
{
    cp_vset("y", "subinvoke", CP_TEXT);
    cp_vset(".sub", "substart", CP_TEXT);
    cp_vset(".finish", "subend", CP_TEXT);
    card_record* result = inp_subckt_expand(make_cards({ ".sub s a b", "r1 a b 1k", ".finish", "y1 1 2 s" }));
    cp_vars_reset();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(live_texts(result), (std::vector<std::string> { "r.y1.r1 1 2 1k" }));
    inp_free_cards(result, 1);
    nupa_reset();
}

TEST(SubcktExpand, DefinitionWithoutItsEndGivesNoDeck)
{
    ::testing::internal::CaptureStderr();
    card_record* result = inp_subckt_expand(make_cards({ ".subckt s a b", "r1 a b 1", "x1 1 2 s" }));
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(err, "Error: no .ends line.\n");
    nupa_reset();
}

TEST(SubcktExpand, NodeCounts)
{
    card_record* cards = make_cards({ "r1 a b 1", "j1 d g s jm", "t1 a b c d z0=50", "k1 l1 l2 0.9", "* note",
                                      "n1 a b", "w1 a b vc wm" });
    std::vector<int> counts;
    ::testing::internal::CaptureStderr();
    for (card_record* c = cards; c; c = c->next)
        counts.push_back(subckt_node_count(c));
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(counts, (std::vector<int> { 2, 3, 4, 0, 0, 2, 2 }));
    EXPECT_EQ(err, "Warning: unknown device type: n\n");
    inp_free_cards(cards, 1);
}

TEST(SubcktExpand, CouplingAndSwitchControlsAreRenamed)
{
    Expanded e("t\n.subckt s a b\nl1 a b 1u\nl2 a 0 1u\nk1 l1 l2 0.9\nw1 a b vc wm\n.ends\n.model wm csw\nx1 1 2 s\n.end\n");
    ASSERT_TRUE(e.ok()) << e.errors();
    EXPECT_EQ(e.card("k.x1.k1"), "k.x1.k1 l.x1.l1 l.x1.l2 0.9");
    EXPECT_EQ(e.card("w.x1.w1"), "w.x1.w1 1 2 v.x1.vc wm");
}

// The binned families of a body: each instance gets only the bins that its
// MOSFET cards choose by their l and w, copied in behind a comment card,
// unless making them on use could change the deck.
class SubcktBins : public ::testing::Test {
protected:
    void SetUp() override { input_kinds_install({ "BSIM3", "Mos1", "Diode" }); }
    void TearDown() override
    {
        cp_vars_reset();
        input_kinds_remove();
    }
};

// Three bins of nm over lengths 0.1-0.2-0.4-0.8 um (widths 0.1-1 um); the
// changes of each row are made to this text.
std::string binned_deck(const std::string& sizes = "x1 1 2 0 0 cell l=3e-7 w=5e-7\n")
{
    return "t\n"
           ".subckt cell d g s b l=1 w=1\n"
           "m1 d g s b nm l={l} w={w}\n"
           ".model nm.1 nmos level=49 version=3.3.0 lmin=1e-7 lmax=2e-7 wmin=1e-7 wmax=1e-6\n"
           ".model nm.2 nmos level=49 version=3.3.0 lmin=2e-7 lmax=4e-7 wmin=1e-7 wmax=1e-6\n"
           ".model nm.3 nmos level=49 version=3.3.0 lmin=4e-7 lmax=8e-7 wmin=1e-7 wmax=1e-6\n"
           ".ends\n" +
           sizes + ".end\n";
}

// The text with the first "from" replaced (the tables are made before any
// test runs: a "from" that is not there is a mistake of the table).
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    size_t at = text.find(from);
    if (at == std::string::npos)
        std::abort();
    return text.replace(at, from.size(), to);
}

// The names of the model cards of the expanded deck, in order.
std::vector<std::string> model_names(const Expanded& e)
{
    std::vector<std::string> names;
    for (const std::string& text : e.live())
        if (text.rfind(".model ", 0) == 0)
            names.push_back(text.substr(7, text.find(' ', 7) - 7));
    return names;
}

TEST_F(SubcktBins, AnInstanceGetsTheBinsItsCardsChoose)
{
    // 0.3 um lies inside nm.2; 0.2 um is the edge of nm.1 and nm.2 and
    // belongs to the first; 0.9 um lies beyond every bin.
    Expanded e(binned_deck("x1 1 2 0 0 cell l=3e-7 w=5e-7\nx2 1 2 0 0 cell l=2e-7 w=5e-7\n"
                           "x3 1 2 0 0 cell l=9e-7 w=5e-7\n"));
    ASSERT_TRUE(e.ok()) << e.errors();
    EXPECT_EQ(model_names(e), (std::vector<std::string> { "x1:nm.2", "x2:nm.1" }));
    EXPECT_EQ(e.words("m.x1.m1")[5], "x1:nm");
    // The chosen bin is evaluated in its instance like its full copy.
    EXPECT_EQ(e.card(".model x1:nm.2"),
              ".model x1:nm.2 nmos level=49 version=3.3.0 lmin=2e-7 lmax=4e-7 wmin=1e-7 wmax=1e-6");
}

// A definition local to another body is copied whole into that body; the
// outer body's instances then make its bins on use.
TEST_F(SubcktBins, ADefinitionInsideABodyHasItsBinsMadeOnUseToo)
{
    Expanded e("t\n.subckt outer d g\n" + replaced(replaced(binned_deck(""), "t\n", ""), ".end\n", "") +
               "xc d g 0 0 cell l=3e-7 w=5e-7\n.ends\nx1 1 2 outer\nx2 1 2 outer\n.end\n");
    ASSERT_TRUE(e.ok()) << e.errors();
    EXPECT_EQ(model_names(e), (std::vector<std::string> { "x1:xc:nm.2", "x2:xc:nm.2" }));
}

TEST_F(SubcktBins, SizesAreScaledAsTheBinningScalesThem)
{
    double scale = 1e-6;
    cp_vset(&scale, "scale", CP_DOUBLE);
    Expanded e(binned_deck("x1 1 2 0 0 cell l=0.5 w=0.5\n"));
    ASSERT_TRUE(e.ok()) << e.errors();
    EXPECT_EQ(model_names(e), (std::vector<std::string> { "x1:nm.3" }));
}

struct WholeFamily {
    const char* what;
    std::string deck;
    std::vector<std::string> models;
};

const std::vector<std::string> kAllBins = { "x1:nm.1", "x1:nm.2", "x1:nm.3" };

const WholeFamily kWholeFamilies[] = {
    { "a bin limit that is an expression", replaced(binned_deck(), "lmax=4e-7", "lmax={4e-7}"), kAllBins },
    { "a random function on a bin", replaced(binned_deck(), "lmin=4e-7", "vth0={agauss(0.4,0.01,1)} lmin=4e-7"),
      kAllBins },
    { "a bin named by another kind of card", replaced(binned_deck(), ".ends", "d1 d s nm.2\n.ends"), kAllBins },
    { "a MOSFET card after the bins",
      replaced(replaced(binned_deck(), "m1 d g s b nm l={l} w={w}\n", ""), ".ends", "m1 d g s b nm l={l} w={w}\n.ends"),
      kAllBins },
    { "an assignment between the bins", replaced(binned_deck(), ".model nm.2", "&k=1\n.model nm.2"), kAllBins },
    { "another model whose name begins with the family's",
      replaced(binned_deck(), ".ends", ".model nm_lvt.1 nmos level=49 version=3.3.0\n.ends"),
      { "x1:nm.1", "x1:nm.2", "x1:nm.3", "x1:nm_lvt.1" } },
    { "a kind that does not bin", replaced(replaced(replaced(binned_deck(), "level=49", "level=1"), "level=49", "level=1"),
                                           "level=49", "level=1"),
      kAllBins },
};

class SubcktWholeFamilies : public SubcktBins, public ::testing::WithParamInterface<WholeFamily> {};

TEST_P(SubcktWholeFamilies, AreCopiedWhole)
{
    Expanded e(GetParam().deck);
    ASSERT_TRUE(e.ok()) << GetParam().what << ": " << e.errors();
    EXPECT_EQ(model_names(e), GetParam().models) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Decks, SubcktWholeFamilies, ::testing::ValuesIn(kWholeFamilies));

} // namespace
