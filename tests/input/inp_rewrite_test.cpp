// The deck rewrites, each seen through a whole read: the cards that are
// still live afterwards (comments, the title, ".global gnd" and ".end"
// left out).
#include "input/inp_rewrite.h"

#include "deck_text.h"

#include "circuit/util/memory.h"
#include "frontend/vars/variables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// One row is a small deck and the exact cards that must be live after reading it. The list is
// compared as a whole, so an extra card, a lost card or a change of order fails the row just as a
// wrong text does.
struct RewriteCase {
    const char* what;
    // The last card must end in a newline, because ".end" is appended directly behind this text.
    const char* body;  // the cards between the title and .end
    std::vector<std::string> live;
};

// A row goes through the whole read, so its deck must also survive the rewrites it is not about. A
// row that expects a model card to stay therefore carries an element that uses the model, as m1
// does for nch; without such a user the model would be pruned and the row would fail for another
// reason.
const RewriteCase kRewrites[] = {
    { "single quotes become braces", ".param k=1\nr1 1 0 'k*2'\n", { ".param k=1", "r1 1 0 {k*2}" } },
    { "blanks vanish around = and around operators in braces, not before }", "r1 1 0 r = { 1 + 2 }\n",
      { "r1 1 0 r={ 1+2 }" } },
    { "a let command in a control section keeps its quotes", ".control\nlet x = 'a'\n.endc\n",
      { ".control", "let x='a'", ".endc" } },
    { "an unused subcircuit and the model only it used disappear",
      ".subckt used a b\nr1 a b 1k\n.ends\n.subckt unused a b\nr1 a b rmod\n.ends\n.model rmod r\nx1 1 2 used\n",
      { ".subckt used a b", "r1 a b 1k", ".ends", "x1 1 2 used" } },
    { "a binned model survives, a name with letters after the point does not",
      ".model nch.1 nmos\n.model nch.a nmos\n.model nch nmos\nm1 d g s b nch\n",
      { ".model nch.1 nmos", ".model nch nmos", "m1 d g s b nch" } },
    { "a deck without model users loses its models", ".model d1 d\nr1 1 0 1k\n", { "r1 1 0 1k" } },
    { "a .param with three assignments becomes three cards, level 0 in reverse order",
      ".param a=1 b=2 c=3\nr1 1 0 {a+b+c}\n", { ".param c=3", ".param b=2", ".param a=1", "r1 1 0 {a+b+c}" } },
    { "the last of three definitions of one name remains", ".param a=1\n.param a=2\n.param a=3\nr1 1 0 {a}\n",
      { ".param a=3", "r1 1 0 {a}" } },
    { "a parameter follows the one it uses", ".param b={a*2}\n.param a=1\nr1 1 0 {b}\n",
      { ".param a=1", ".param b={a*2}", "r1 1 0 {b}" } },
    { "two independent parameters are placed later first", ".param a=1\n.param c=3\nr1 1 0 {a+c}\n",
      { ".param c=3", ".param a=1", "r1 1 0 {a+c}" } },
    { "a parameter name as an element value gets braces, part of a word does not",
      ".param rv=1k\nr1 1 0 rv\nr2 1 0 rvx\n", { ".param rv=1k", "r1 1 0 {rv}", "r2 1 0 rvx" } },
    { "a value that is an expression gets braces", ".param w=2\nm1 d g s b nch l={w} w=w\n.model nch nmos\n",
      { ".param w=2", "m1 d g s b nch l={w} w={w}", ".model nch nmos" } },
    { "a value inside a model's parameter list ends before its closing parenthesis",
      ".param vt=1\n.model sw1 sw(vt=vt vh=0.1)\ns1 1 0 2 0 sw1\n", { ".param vt=1", ".model sw1 sw(vt={vt} vh=0.1)", "s1 1 0 2 0 sw1" } },
    { "option cards keep their values, in every spelling", ".opt method=gear\n.options trtol=x\nr1 1 0 1\n",
      { ".opt method=gear", ".options trtol=x", "r1 1 0 1" } },
    { "a function call is replaced by its body, a sum argument in parentheses",
      ".func f(x) {x*2}\n.param a=1\nr1 1 0 {f(3)+f(a+1)}\n", { ".param a=1", "r1 1 0 {(3*2)+((a+1)*2)}" } },
    { "a function of a subcircuit body applies only inside it",
      ".subckt s a b\n.func g(y) {y+1}\nr1 a b {g(1)}\n.ends\nx1 1 2 s\nr2 1 0 {g(1)}\n",
      { ".subckt s a b", "r1 a b {(1+1)}", ".ends", "x1 1 2 s", "r2 1 0 {g(1)}" } },
    { "a function-like .param becomes a function", ".param f(x)={x+1}\nr1 1 0 {f(2)}\n", { "r1 1 0 {(2+1)}" } },
    { "m on a call gives the subcircuit params: m=1 and its elements m={m}",
      ".subckt sub a b\nr1 a b 1k\n.ends\nx1 1 2 sub m=2\n",
      { ".subckt sub a b params: m=1", "r1 a b 1k m={m}", ".ends", "x1 1 2 sub 2" } },
    { "subcircuit parameters become params: and calls positional values, defaults filled in",
      ".subckt sd a b r=1k c=2\nr1 a b {r*c}\n.ends\nx1 1 2 sd r=2k\nx2 1 3 sd\n",
      { ".subckt sd a b params: c=2 r=1k", "r1 a b {r*c}", ".ends", "x1 1 2 sd 2 2k", "x2 1 3 sd 2 1k" } },
    { "a call of a subcircuit written with params: is made positional too",
      ".subckt pw a b params: w=1\nr1 a b {w}\n.ends\nx1 1 2 pw w=5\n",
      { ".subckt pw a b params: w=1", "r1 a b {w}", ".ends", "x1 1 2 pw 5" } },
    { "a .param inside a body joins the params: list", ".subckt s a b\n.param w=3\nr1 a b {w}\n.ends\nx1 1 2 s\n",
      { ".subckt s a b params: w=3", "r1 a b {w}", ".ends", "x1 1 2 s 3" } },
    { "a vector value gets braces around the name only", ".param p=1\n.model mm sw vt=[1 p 2]\ns1 1 0 2 0 mm\n",
      { ".param p=1", ".model mm sw vt=[1 {p} 2]", "s1 1 0 2 0 mm" } },
    { ".macro and .eom are subcircuits, a parenthesised node list loses its parentheses",
      ".macro m1 a b\nr1 a b 1k\n.eom\nx1 (1 2) m1\n", { ".subckt m1 a b", "r1 a b 1k", ".ends", "x1 1 2 m1" } },
    { "a conditional expression becomes ternary_fcn", ".param a=2\n.param x={a>1?2:3}\nr1 1 0 {x}\n",
      { ".param a=2", ".param x={ternary_fcn(a>1,2,3)}", "r1 1 0 {x}" } },
    { "a parenthesised condition and parts", ".param a=2\n.param y={(a>1)?(2):(3)}\nr1 1 0 {y}\n",
      { ".param a=2", ".param y={ternary_fcn((a>1),(2),(3))}", "r1 1 0 {y}" } },
    { "gnd between blanks, parentheses or commas is 0; at the end or in a word it stays",
      "r1 1 gnd 1k\nr2 gnd 2 1k\nr3 1 mygnd 1k\nv1 1 gnd\n",
      { "r1 1 0 1k", "r2 0 2 1k", "r3 1 mygnd 1k", "v1 1 gnd" } },
    { "a gate-type E source becomes a multi_input_pwl device and its model",
      "e1 out 0 and(2) a b 0.5,0 1.5,1\n",
      { "a1 %vd[ a b ] %vd( out 0 ) e1", ".model e1 multi_input_pwl ( x = [0.5 1.5] y = [0 1] model = \"and\" )" } },
    { "nand is found before and", "e2 out 0 nand(2) a b 0,1 1,0\n",
      { "a2 %vd[ a b ] %vd( out 0 ) e2", ".model e2 multi_input_pwl ( x = [0 1] y = [1 0] model = \"nand\" )" } },
};

class RewriteTable : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(RewriteTable, LeavesTheseCards)
{
    // The reader takes the first line as the title, so a dummy one is put in front; otherwise the
    // first card of the body would be taken for it.
    ReadDeck read(std::string("title\n") + GetParam().body + ".end\n");
    // An assertion rather than an expectation: after an abandoned read, comparing the cards would
    // just add noise.
    ASSERT_EQ(read.status, DECK_READ_OK);
    EXPECT_EQ(read.live(), GetParam().live) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Rewrites, RewriteTable, ::testing::ValuesIn(kRewrites));

// Compares whole card texts, not parts of them. A card that was turned into a comment differs in
// its first character and so does not count as the live one.
bool holds(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(RewriteComments, ReplacedCardsStayAsComments)
{
    ReadDeck split("t\n.param a=1 b=2 c=3\nr1 1 0 {a+b+c}\n.end\n");
    // The star overwrites the leading dot instead of being put before it, hence "*param" and not
    // "*.param".
    EXPECT_TRUE(holds(split.texts(), "*param a=1 b=2 c=3"));
    // Two rewrites act on this card in turn: it first becomes a .func card, and that card is then
    // commented out once its body has been taken. The comment left behind therefore shows the
    // .func spelling.
    ReadDeck function("t\n.param f(x)={x+1}\nr1 1 0 {f(2)}\n.end\n");
    EXPECT_TRUE(holds(function.texts(), "*func f(x) {x+1}"));
    // r9 calls no subcircuit, so the definition has no user and is commented out from its opening
    // line to its .ends.
    ReadDeck pruned("t\n.subckt unused a b\nr1 a b 1k\n.ends\nr9 1 0 1\n.end\n");
    EXPECT_TRUE(holds(pruned.texts(), "*subckt unused a b"));
    EXPECT_TRUE(holds(pruned.texts(), "*ends"));
}

TEST(RewriteSqueeze, TextSqueezeBlanks)
{
    // Two rows pin down blanks that remain: the one before a closing brace in "{a }", and a run at
    // the end of the text, which shrinks to one blank instead of vanishing.
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        { "a   b\t\tc", "a b c" },
        { "x = 1", "x=1" },
        { "{a + b , c}", "{a+b,c}" },
        { "a + b", "a + b" },  // outside braces
        { "{a }", "{a }" },
        { "r1  a   b   {x  *  2}  ", "r1 a b {x*2} " },
        { "", "" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text_squeeze_blanks(std::string(c.in)), c.out) << c.in;
        // The card text is squeezed where it lies.
        char* text = txt_clone(c.in);
        // Both sides are char pointers, so this compares addresses: the call must hand back the
        // very buffer it was given. The content is checked separately by the next line.
        EXPECT_EQ(text_squeeze_blanks(text), text);
        EXPECT_STREQ(text, c.out) << c.in;
        mem_release(text);
    }
}

// The expected number leaves out the element's own name and what follows the nodes: "r1 a b 1k"
// has four words, of which a and b count, giving 2.
struct NodeWordCase {
    const char* card;
    // Zero does not mean that the card has no nodes: the x1 row expects 0 although a and b stand
    // before the subcircuit name.
    int nodes;
};

// Counted by hand from the first-letter rules.
const NodeWordCase kNodeWords[] = {
    { "r1 a b 1k", 2 },           { "j1 d g s jm", 3 },       { "e1 a b c d 2", 4 },
    { "m1 d g s b nch w=1u", 4 },  // six words before the first "=", less two
    { "m1 d g s b nch off", 4 },    { "q1 c b e mod", 3 },      { "q1 c b e sub mod", 4 },
    { "q1 c b e mod area=2", 3 },   { "q1 c b e mod 2", 3 },    // a trailing area number
    { "p1 a b c d pm len=1", 4 },   { "x1 a b sub", 0 },        { "a1 a b am", 0 },
};

class NodeWordTable : public ::testing::TestWithParam<NodeWordCase> {};

TEST_P(NodeWordTable, CountsNodes)
{
    // The function gets the card text alone and no list of models, so a bipolar card has to be
    // judged by its words. "q1 c b e sub mod" gives 4, while in "q1 c b e mod 2" the last word is
    // a number and the count stays 3.
    EXPECT_EQ(element_node_words(GetParam().card), GetParam().nodes) << GetParam().card;
}

INSTANTIATE_TEST_SUITE_P(Letters, NodeWordTable, ::testing::ValuesIn(kNodeWords));

struct FatalCase {
    const char* body;
    // Searched for within the captured error output, so a beginning is enough. The two expansion
    // rows stop after "in str: " and leave out the long card text.
    const char* message;
};

// In the last row the copies of x square from one function to the next: f0 holds 2, f1 4, f2 16,
// f3 256, f4 65536, and f5 would hold 2^32. The limit of 1048576 is 2^20, so the expansion has to
// be stopped while it is still growing, not measured afterwards.
const FatalCase kFatal[] = {
    { ".func f(x {x?1:2}\n", "ERROR: mal formed .param, .func or .meas line: .func f(x {x?1:2}\n" },
    { ".param x={a?(1:2}\n", "ERROR: problem parsing 'if' of ternary string .param x={a?(1:2}!\n" },
    { "e1 out 0 and(2 a b 0,1 1,0\n", "ERROR: mal formed line: e1 out 0 and(2 a b 0,1 1,0\n" },
    { ".func f(x) {x}\nr1 1 0 {f(1,2)}\n", "ERROR: parameter mismatch for function call in str: r1 1 0 {f(1,2)}\n" },
    { ".func f(x) {x}\nr1 1 0 {f(1}\n", "ERROR: did not find closing parenthesis for function call in str: r1 1 0 {f(1}\n" },
    // Eleven nested calls of a body that holds its parameter four times
    // would make a line of 4^11 characters.
    { ".func f(x) {x+x+x+x}\nr1 1 0 {f(f(f(f(f(f(f(f(f(f(f(1)))))))))))}\n",
      "ERROR: function call expansion longer than 1048576 characters in str: " },
    // Bodies that double one another grow the same way before any card.
    { ".func f0(x) {x+x}\n.func f1(x) {f0(f0(x))}\n.func f2(x) {f1(f1(x))}\n.func f3(x) {f2(f2(x))}\n"
      ".func f4(x) {f3(f3(x))}\n.func f5(x) {f4(f4(x))}\nr1 1 0 {f5(1)}\n",
      "ERROR: function call expansion longer than 1048576 characters in str: " },
};

class RewriteFatal : public ::testing::TestWithParam<FatalCase> {};

// A malformed construct abandons the deck with its message.
TEST_P(RewriteFatal, AbandonsTheDeck)
{
    ::testing::internal::CaptureStderr();
    // The constructor does the reading, so the capture must already be running when this object is
    // made.
    ReadDeck read(std::string("title\n") + GetParam().body + ".end\n");
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(read.status, DECK_READ_ABANDONED);
    // No partial deck is handed out: a caller that gets the abandoned status has no cards to work
    // on.
    EXPECT_EQ(read.deck, nullptr);
    EXPECT_NE(err.find(GetParam().message), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Messages, RewriteFatal, ::testing::ValuesIn(kFatal));

TEST(RewriteGate, MissingPairValuesWarnAndGoOn)
{
    ::testing::internal::CaptureStderr();
    // or(2) asks for two pairs and the card has one, "0,1". Its 0 goes to x and its 1 to y, so
    // both lists of the new model hold a single value followed by a blank. Although the message
    // begins with "ERROR", the read still ends with the normal status, unlike the decks in the
    // fatal table.
    ReadDeck read("t\ne1 out 0 or(2) a b 0,1\n.end\n");
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(read.status, DECK_READ_OK);
    EXPECT_NE(err.find("ERROR: only expecting 2 pair values for multi-input vcvs!\n"), std::string::npos);
    EXPECT_TRUE(holds(read.live(), ".model e1 multi_input_pwl ( x = [0 ] y = [1 ] model = \"or\" )"));
}

// Reads a deck with the addcontrol variable set, which makes the reader supply a control block of
// its own.
class BatchControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        int on = 1;
        cp_vset(&on, "addcontrol", CP_BOOL);
    }
    // The variables outlive a test. Without the reset, decks read by later tests in the same
    // process would gain a control block too, and the rawfile set by one test here would show up
    // in the next.
    void TearDown() override { cp_vars_reset(); }
};

TEST_F(BatchControl, AddsRunBlockAfterTheSecondCard)
{
    ReadDeck read("t\nr1 1 0 1k\n.end\n");
    // Compares all texts, not just the live ones, because the position is the point: the block
    // stands behind the title and the inserted ".global gnd", before the first element. The deck's
    // own .end is turned into "*end" and a new one closes the deck.
    EXPECT_EQ(read.texts(),
              (std::vector<std::string> { "t", ".global gnd", ".control", "run", ".endc", "r1 1 0 1k", "*end", ".end" }));
}

TEST_F(BatchControl, RawfileAddsWriteAndOpIsKeptAsCommand)
{
    cp_vset("out.raw", "rawfile", CP_TEXT);
    ReadDeck read("t\nr1 1 0 1k\n.op 1\n.end\n");
    // The order inside the block matters: "op 1" comes after run, and write stands last so that it
    // follows both. The .op card itself stays at its old place as a comment.
    EXPECT_EQ(read.texts(), (std::vector<std::string> { "t", ".global gnd", ".control", "run", "op 1", "write out.raw",
                                                        ".endc", "r1 1 0 1k", "*op 1", "*end", ".end" }));
}

TEST_F(BatchControl, ExistingBlockGetsRunBeforeItsEnd)
{
    // A deck that already has a control block gets no second one. The run goes directly before
    // .endc, and so behind the commands already there, such as the print.
    ReadDeck read("t\nr1 1 0 1k\n.control\nprint v(1)\n.endc\n.end\n");
    EXPECT_EQ(read.live(), (std::vector<std::string> { "r1 1 0 1k", ".control", "print v(1)", "run", ".endc" }));
}

// Found by fuzzing: the .param cards of a body that never ends were taken
// out of the deck and lost.
TEST(RewriteParams, ParametersOfAnOpenBodyStayInTheDeck)
{
    ReadDeck read(fixture_deck("rewrite_open_body.cir"));
    ASSERT_EQ(read.status, DECK_READ_OK);
    // The text must match with its leading dot, so finding the parameter merely as a "*param"
    // comment would not pass.
    EXPECT_TRUE(holds(read.texts(), ".param w=1"));
}

TEST(RewriteDepth, IncludedFilesGetTheNormalFormOnly)
{
    // An included subcircuit gains params: (every depth) and is pruned only
    // as part of the whole deck.
    std::string path = ::testing::TempDir() + "rewrite_inc.inc";
    FILE* f = std::fopen(path.c_str(), "w");
    // Written with blanks around "=" and with single quotes on purpose: the expected "w=2" and
    // "{w}" show that the text of an included file is normalised as well.
    std::fputs(".subckt inc a b w = 2\nr1 a b 'w'\n.ends\n", f);
    // Closing the file flushes the buffered text to disk, so this has to happen before the deck
    // that includes it is read.
    std::fclose(f);
    ReadDeck read("t\n.include " + path + "\nx1 1 2 inc\n.end\n");
    ASSERT_EQ(read.status, DECK_READ_OK);
    EXPECT_TRUE(holds(read.live(), ".subckt inc a b params: w=2"));
    EXPECT_TRUE(holds(read.live(), "r1 a b {w}"));
    // The call passes no value for w, so the 2 comes from the default in the included definition:
    // defaults are filled in across the file boundary.
    EXPECT_TRUE(holds(read.live(), "x1 1 2 inc 2"));
}

} // namespace
