// The listing, edit and source commands.
#include "session.h"

#include "support/frontend_session.h"

#include "circuit/util/memory.h"
#include "frontend/deck/inp_source.h"
#include "frontend/simif/circuits.h"
#include "frontend/startup/startup.h"
#include "frontend/vars/variables.h"
#include "input/deck.h"
#include "input/nupa.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Reads the whole file through its stream buffer. A file that cannot be opened gives an empty
// string, so a comparison with the expected text fails instead of passing unnoticed.
std::string read_file(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The r1 card covers three physical lines here, which makes the difference between cards and lines
// visible in the listing forms below.
const char* const kJoined = "joined\nv1 1 0 1\nr1 1 2\n+ 1k\n+ tc1=0\nr2 2 0 1k\n.op\n.end\n";

TEST_F(SourcingProgram, ListingShowsTheTitleThenTheLogicalForm)
{
    // The listing's title stands after a tab, which sets it apart from the "Circuit: t" printed by
    // source. The text is cut there so that the checks see the listing alone. The assertion before
    // the cut matters, because substr at npos throws. Number 2 is missing between the title and
    // v1: it belongs to a comment card, which takes a number without being printed.
    ProgramResult r = pipe("source " + fixture("source_basic.cir") + "\nlisting\n");
    std::string out = without_prompts(r.out);
    size_t at = out.find("\tt\n\n");
    ASSERT_NE(at, std::string::npos) << out;
    std::string listing = out.substr(at);
    // The unexpanded deck with its control lines, numbered, the title first.
    EXPECT_TRUE(in_order(listing, { "\tt\n\n", "     1 : t\n", "     3 : v1 1 0 9\n", "     7 : echo one\n",
                                    "    11 : .end\n" }));
    EXPECT_EQ(listing.find("*end"), std::string::npos);  // comments are counted, not shown
}

// The title is the first thing a listing prints, so its absence shows that the form is rejected
// before any output.
TEST_F(SourcingProgram, ListingRefusesAnUnknownFormAndPrintsNothing)
{
    ProgramResult r = pipe("source " + fixture("source_basic.cir") + "\nlisting bogus\n");
    EXPECT_NE(r.err.find("Error: bad listing type bogus\n"), std::string::npos);
    EXPECT_EQ(without_prompts(r.out).find("\tt\n"), std::string::npos);
}

// Other tests send listing after a source that should fail and look for this same message as the
// sign that no circuit was made.
TEST_F(SourcingProgram, ListingWithoutACircuit)
{
    ProgramResult r = pipe("listing\n");
    EXPECT_NE(r.err.find("Error: no circuit loaded.\n"), std::string::npos);
}

// The deck is matched as one unbroken string, so a number or an extra line anywhere inside it
// fails the test. The "*global gnd" and "*end" cards are added by sourcing and are absent from
// kJoined.
TEST_F(SourcingProgram, ExpandedDeckFormIsADeckAgain)
{
    std::string path = deck("joined.cir", kJoined);
    ProgramResult r = pipe("source " + path + "\nlisting e d\n");
    std::string out = without_prompts(r.out);
    // No title line of its own, no numbers, the joined card on its
    // physical lines, a final .end.
    EXPECT_TRUE(in_order(out, { "joined\n*global gnd\nv1 1 0 1\nr1 1 2\n+ 1k\n+ tc1=0\nr2 2 0 1k\n.op\n*end\n.end\n" }))
        << out;
    EXPECT_EQ(out.find("\tjoined"), std::string::npos);
}

// Worked numbers: the title is card 1, the added "*global gnd" card 2, v1 card 3 and r1 card 4.
// The three lines of r1 print as 4, 5 and 6, and r2 then prints its own card number, 5 again.
TEST_F(SourcingProgram, PhysicalFormNumbersEveryLineOfAJoinedCard)
{
    std::string path = deck("joined.cir", kJoined);
    ProgramResult r = pipe("source " + path + "\nlisting physical\n");
    std::string out = without_prompts(r.out);
    // The physical lines take the running count; without renumbering the
    // other cards keep their own numbers.
    EXPECT_TRUE(in_order(out, { "\tjoined\n\n", "     4 : r1 1 2\n", "     5 : + 1k\n", "     6 : + tc1=0\n",
                                "     5 : r2 2 0 1k\n" }))
        << out;
}

// The brace use in r1 is only there to make the parameter matter to the deck; the check reads the
// symbol table's own lines.
TEST_F(SourcingProgram, ListingParamShowsTheParameters)
{
    std::string path = deck("p.cir", "params\n.param kk=2\nr1 1 0 {kk}\n.op\n.end\n");
    ProgramResult r = pipe("source " + path + "\nlisting param\n");
    EXPECT_TRUE(in_order(without_prompts(r.out), { " global symbol definitions:\n", "       ---> kk = 2\n" }));
}

// The first "Circuit: t" comes from the deck named on the command line, the second from sourcing
// it again after the edit. The listing that follows the question shows that the next line of input
// still runs as a command and is not swallowed as an answer.
TEST_F(SourcingProgram, EditRunsTheEditorThenSourcesTheFileAgainWithoutRunning)
{
    std::string path = deck("deck.cir", "t\nv1 1 0 9\nr1 1 0 1k\n.op\n.end\n");
    std::string odd = deck("my deck;x.cir", "t2\nv1 1 0 9\nr1 1 0 1k\n.op\n.end\n");
    // An interactive session whose commands come from a file.
    ProgramResult r = run({ "-i", "-n", "deck.cir" },
                          "set editor=\"sed -i s/9/5/\"\nedit deck.cir\nlisting\nedit 'my deck;x.cir'\n");
    // The sed command changes the first 9 on a line, and only the v1 line has one, so the rest of
    // the file must come back unchanged.
    EXPECT_EQ(read_file(path), "t\nv1 1 0 5\nr1 1 0 1k\n.op\n.end\n");
    // The blank and the ";" reached the editor inside its one argument.
    EXPECT_EQ(read_file(odd), "t2\nv1 1 0 5\nr1 1 0 1k\n.op\n.end\n");
    std::string out = without_prompts(r.out);
    EXPECT_TRUE(in_order(out, { "\nCircuit: t\n\n", "\nCircuit: t\n\n", "run circuit? ", "     3 : v1 1 0 5\n",
                                "\nCircuit: t2\n\n", "run circuit? " }))
        << out << r.err;
    EXPECT_EQ(out.find("running circuit"), std::string::npos);
    EXPECT_EQ(r.status, 0);
}

// With cat as the editor the temporary deck is copied to the output, where its text can be
// checked. TMPDIR points into the test's own directory, so an empty directory afterwards means the
// file was removed.
TEST_F(SourcingProgram, EditWithoutAFileWritesATemporaryDeck)
{
    // With no circuit the temporary deck holds one line; cat shows it.
    ProgramResult r = pipe("set editor=cat\nedit\n");
    EXPECT_NE(r.out.find("SPICE 3 test deck\n"), std::string::npos) << r.out;
    EXPECT_TRUE(temp_empty());
}

// The deck itself is good, so a missing title line can only come from the editor's non-zero exit
// status stopping the command before it sources the file.
TEST_F(SourcingProgram, FailingEditorEndsTheCommand)
{
    std::string path = deck("deck.cir", "t\nv1 1 0 9\n.end\n");
    ProgramResult r = pipe("set editor=false\nedit " + path + "\n");
    EXPECT_EQ(r.out.find("Circuit: t"), std::string::npos) << r.out;
}

// Neither file is a deck alone: the first has no .end and the second has no title. Listing r2 as a
// card shows that only the very first line of the joined text is taken as the title.
TEST_F(SourcingProgram, SourceReadsSeveralFilesAsOneDeck)
{
    std::string a = deck("a.cir", "two files\nv1 1 0 9\nr1 1 2 2k\n");
    std::string b = deck("b.cir", "r2 2 0 7k\n.op\n.end\n");
    ProgramResult r = pipe("source " + a + " " + b + "\nlisting\n");
    std::string out = without_prompts(r.out);
    EXPECT_TRUE(in_order(out, { "\nCircuit: two files\n\n", "\ttwo files\n\n", "v1 1 0 9\n", "r1 1 2 2k\n",
                                "r2 2 0 7k\n" }))
        << out;
    EXPECT_TRUE(temp_empty());
}

// The first file would make a circuit by itself. The listing shows that one missing name stops the
// whole command, and that nothing stays behind in the temporary directory.
TEST_F(SourcingProgram, SourceWithAMissingFileReadsNothing)
{
    std::string a = deck("a.cir", "t\nv1 1 0 9\n.end\n");
    ProgramResult r = pipe("source " + a + " nosuch.cir\nlisting\n");
    EXPECT_NE(r.err.find("nosuch.cir: No such file or directory\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Error: no circuit loaded.\n"), std::string::npos);
    EXPECT_TRUE(temp_empty());
}

TEST_F(SourcingProgram, SourceOfAnInitFileNameRunsCommands)
{
    std::string rc = deck("my.spice.rc", "echo as commands\n");
    ProgramResult r = pipe("source " + rc + "\n");
    EXPECT_NE(without_prompts(r.out).find("as commands\n"), std::string::npos);
}

// The editor's choice, in the test process.
class EditorChoice : public ::testing::Test {
protected:
    void SetUp() override { unsetenv("EDITOR"); }
    // Both the variables and ft_editor are global to the test process. The text is owned by the
    // test, and the pointer is cleared after the release so that no later test reads freed memory.
    void TearDown() override
    {
        cp_vars_reset();
        mem_release(ft_editor);
        ft_editor = nullptr;
    }
};

// The programs true and false serve as editors, so the result tells which setting was used. Each
// new setting reverses the result of the one it overrides: the default gives false, EDITOR true,
// the variable false.
TEST_F(EditorChoice, VariableThenEnvironmentThenStartUpDefault)
{
    ft_editor = txt_clone("false");
    EXPECT_FALSE(edit_with_editor("/dev/null"));
    setenv("EDITOR", "true", 1);
    EXPECT_TRUE(edit_with_editor("/dev/null"));
    cp_vset("false", "editor", CP_TEXT);
    EXPECT_FALSE(edit_with_editor("/dev/null"));
    cp_vset("true -x", "editor", CP_TEXT);  // words of the text are arguments
    EXPECT_TRUE(edit_with_editor("/dev/null"));
    cp_vset("/nonexistent/editor", "editor", CP_TEXT);
    // The capture only keeps the message about the missing program out of the test's output; its
    // text is not checked.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(edit_with_editor("/dev/null"));
    testing::internal::GetCapturedStderr();
}

// Both card pointers are null, so the form has to be refused before any card is looked at.
TEST(InpList, OtherFormsAreAnInternalError)
{
    testing::internal::CaptureStderr();
    inp_list(stdout, nullptr, nullptr, 7);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "inp_list: Internal Error: bad type 7\n");
}

TEST(InpList, RenumberNumbersTheCardsWhileListing)
{
    // The counter starts at 5, away from the 1 and 2 expected below, so those numbers can only
    // come from renumbering.
    int number = 5;
    card_record* deck = card_new("title", &number);
    deck->next = card_new("r1 1 0 1", &number);
    deck->next->errorText = txt_clone("a problem");
    int32_t on = 1;
    cp_vset(&on, "renumber", CP_BOOL);
    FILE* out = std::tmpfile();
    inp_list(out, deck, nullptr, LIST_LOGICAL);
    // The variable is global and is cleared before the checks, so it cannot reach another test.
    // The rewind is also required by the C library between writing a stream and reading it back.
    cp_vars_reset();
    std::rewind(out);
    char buffer[256] = {};
    size_t n = std::fread(buffer, 1, sizeof buffer - 1, out);
    std::fclose(out);
    // The error text follows its card without a number and does not advance the count, so the
    // closing .end, which is not in the list, gets 3.
    EXPECT_EQ(std::string(buffer, n), "     1 : title\n     2 : r1 1 0 1\na problem\n     3 : .end\n");
    // Renumbering is stored in the card itself, not just printed.
    EXPECT_EQ(deck->next->lineNumber, 2);
    inp_free_cards(deck, 1);
}

} // namespace
