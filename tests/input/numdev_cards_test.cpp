// Sub-cards of numerical-device models, read from the continuation lines of
// a ".model ... numd" card when a D card first uses the model. The test card
// table logs every sub-card added ("add <kind>#<n>") and every parameter set
// ("<kind>#<n> <keyword>=<value>").
#include "input/numdev_cards.h"

#include "circuit/util/errors.h"
#include "circuit/util/memory.h"

#include "input_kinds.h"
#include "support/semis_kinds.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

class NumdevCardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        semis_kinds_install();
        inp_numdev_card_table = semisNumdevCards;
    }
    void TearDown() override
    {
        inp_numdev_card_table = nullptr;
        semis_kinds_remove();
    }
};

std::string code_text(ErrorCode code)
{
    char* text = inp_error_text(code);
    std::string copy = text ? text : "";
    mem_release(text);
    return copy;
}

} // namespace

TEST_F(NumdevCardTest, CardKindNamesByPrefix)
{
    struct Case {
        const char* word;
        int kind;
    };
    const Case cases[] = {
        { "mob", 8 },       // mobility
        { "x", 5 },         // x.mesh
        { "do", -2 },       // doping or domain
        { "zz", -1 },       // nothing
        { "MOB", 8 },       // case is ignored
        { "output", 15 },   // a whole name
        { "outputs", -1 },  // longer than any name
        { "mo", -2 },       // mobility or models
        { "dom", 12 },      // domain
    };
    for (const Case& c : cases)
        EXPECT_EQ(inp_numdev_card_kind(c.word), c.kind) << c.word;

    inp_numdev_card_table = nullptr;
    EXPECT_EQ(inp_numdev_card_kind("mob"), -1);
}

TEST_F(NumdevCardTest, ParameterNamesByPrefixAndAlias)
{
    const NumdevCardKind& doping = semisNumdevCards[1];
    struct Case {
        const char* word;
        int row;
    };
    const Case cases[] = {
        { "conc", 2 },           // whole keyword, though also a prefix of its alias
        { "CONCENTRATION", 3 },  // the alias row itself, case ignored
        { "con", 2 },            // prefix of an alias pair of one id: the first row
        { "x.", -2 },            // prefix of two rows of different ids
        { "x.h", 5 },
        { "uni", 0 },
        { "bogus", -1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(inp_numdev_param_index(c.word, doping.params, *doping.paramCount), c.row) << c.word;
}

// Each row: the continuation lines of ".model nm numd", what the card table
// was asked to do, and the ".model" card's text afterwards.
struct SubCardCase {
    const char* what;
    const char* lines;
    std::vector<std::string> log;
    const char* text;
};

void PrintTo(const SubCardCase& c, std::ostream* out)
{
    *out << c.what;
}

class NumdevLinesTest : public NumdevCardTest, public ::testing::WithParamInterface<SubCardCase> {};

TEST_P(NumdevLinesTest, ReadsTheLinesIntoSubCards)
{
    const SubCardCase& c = GetParam();
    BuiltDeck built(std::string("t\n.model nm numd\n") + c.lines + "d1 a 0 nm\n.end\n");
    ASSERT_EQ(built.status, 0);
    EXPECT_EQ(built.errors("d1"), "");
    EXPECT_EQ(semisKindLog, c.log);
    EXPECT_EQ(built.errors(".model"), c.text);
}

const SubCardCase subCardCases[] = {
    { "values, flags and a continued sub-card",
      "+ doping uniform conc=1e15\n+ + x.low=0 x.high=1u\n+ x.mesh location=2u node=3\n",
      { "add doping#1", "doping#1 uniform=1", "doping#1 conc=1e+15", "doping#1 x.low=0", "doping#1 x.high=1e-06",
        "add x.mesh#2", "x.mesh#2 location=2e-06", "x.mesh#2 node=3" },
      "" },
    { "a continued continuation stays on the same sub-card",
      "+ doping conc=1\n+ + x.low=2\n+ ++ x.high=3\n",
      { "add doping#1", "doping#1 conc=1", "doping#1 x.low=2", "doping#1 x.high=3" }, "" },
    { "a comment line ends the sub-card",
      "+ doping conc=1\n+ * a note\n+ + x.low=2\n",
      { "add doping#1", "doping#1 conc=1" }, "Error on card 3 : illegal continuation '+' - ignored" },
    { "a continuation with nothing before it", "+ + x.low=2\n", {},
      "Error on card 1 : illegal continuation '+' - ignored" },
    { "unknown and ambiguous sub-card names",
      "+ zzz conc=1\n+ do conc=1\n+ models bgn\n",
      { "add models#1", "models#1 bgn=1" },
      "Error on card 1 : unrecognized name (zzz) - ignored\nError on card 2 : unrecognized name (do) - ignored" },
    { "title and comment lines are skipped without a text, and end no sub-card of their own",
      "+ titl a diode\n+ comment more words\n+ + conc=1\n",
      {}, "Error on card 3 : illegal continuation '+' - ignored" },
    { "a caret clears a flag and is refused on a real",
      "+ models ^bgn srh\n+ doping ^conc=5\n",
      { "add models#1", "models#1 bgn=0", "models#1 srh=1", "add doping#2", "doping#2 conc=5" },
      "Error on card 2 : non-boolean parameter (conc) - '^' ignored" },
    { "an ambiguous and an unknown parameter; the unknown one's value is read as a word",
      "+ doping x. uniform bogus=3\n",
      { "add doping#1", "doping#1 uniform=1" },
      "Error on card 1 : ambiguous parameter (x.) - ignored\n"
      "Error on card 1 : unrecognized parameter (bogus) - ignored\n"
      "Error on card 1 : unrecognized parameter (3) - ignored" },
    { "the prefix of an alias pair sets the one parameter",
      "+ doping con=7\n", { "add doping#1", "doping#1 conc=7" }, "" },
    { "end stops the reading",
      "+ doping conc=1\n+ end\n+ x.mesh location=0\n+ zzz\n",
      { "add doping#1", "doping#1 conc=1" }, "" },
};

INSTANTIATE_TEST_SUITE_P(Lines, NumdevLinesTest, ::testing::ValuesIn(subCardCases));

// A refused value ends the reading at once: the model is not made, so the
// D card reports the code and falls back to its default diode.
TEST_F(NumdevCardTest, RefusedValueStopsTheModel)
{
    BuiltDeck built("t\n.model nm numd\n+ doping refuse=1 conc=2\n+ models bgn\nd1 a 0 nm\n.end\n");
    EXPECT_EQ(semisKindLog, (std::vector<std::string> { "add doping#1" }));
    EXPECT_EQ(built.errors("d1"), code_text(ERR_BAD_VALUE));
}

// Without a card table no numerical model can be made.
TEST_F(NumdevCardTest, NoCardTableNoModel)
{
    inp_numdev_card_table = nullptr;
    BuiltDeck built("t\n.model nm numd\n+ doping conc=1\nd1 a 0 nm\n.end\n");
    EXPECT_TRUE(semisKindLog.empty());
    EXPECT_EQ(built.errors("d1"), code_text(ERR_UNSUPPORTED));
}
