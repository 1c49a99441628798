/*
 * Reads small decks, from memory or from the test deck folder, and compares the resulting card
 * list with the expected one. A ReadResult carries the list and the status of one read and frees
 * the cards when it goes out of scope. Error cases also capture stderr around the read, because
 * the messages go there and not into a card. The sourcepath variable is shared by the whole
 * process, so the fixture resets the variables after each test.
 */
#include "input/deck.h"

#include "circuit/util/memory.h"
#include "circuit/util/paths.h"
#include "frontend/vars/variables.h"

#include "input_kinds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Serves both to open the test decks and as the directory handed to the reader for relative
// includes.
const std::string decks = std::string(ZN_TEST_DECKS) + "/input";

// Owns the card list. A copy would hold the same pointer and free the cards twice, so the helpers
// below fill a result through a pointer.
struct ReadResult {
    card_record* deck = nullptr;
    int status = -1;
    ~ReadResult() { inp_free_cards(deck, 1); }
    std::vector<std::string> texts() const { return input_card_texts(deck); }
    // Matches the whole text, not a prefix, and returns the first such card or null. The card
    // belongs to the list and is gone once the result is destroyed.
    const card_record* find(const std::string& text) const
    {
        for (const card_record* c = deck; c; c = c->next) {
            if (text == c->text)
                return c;
        }
        return nullptr;
    }
};

void read_text(ReadResult* result, const std::string& text)
{
    result->deck = input_read_text(text, &result->status);
}

// Unlike read_text, this passes a directory to the reader, which the tests of relative includes
// depend on.
void read_file(ReadResult* result, const std::string& path, const char* directory)
{
    FILE* stream = std::fopen(path.c_str(), "r");
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on with a
    // null deck and status -1. That is why callers check the status before they look at cards.
    ASSERT_NE(stream, nullptr) << path;
    result->status = inp_read_deck(stream, &result->deck, 0, directory, 0);
    std::fclose(stream);
}

// A list variable "sourcepath" of text elements.
void set_sourcepath(std::initializer_list<const char*> elements)
{
    var_record* head = nullptr;
    // Holds the address of the slot where the next element goes: first head, then the next field
    // of the element just added. The list so keeps the order of the arguments without a special
    // case for the first one.
    var_record** link = &head;
    for (const char* element : elements) {
        auto* v = static_cast<var_record*>(mem_alloc(sizeof(var_record)));
        v->kind = CP_TEXT;
        v->value.text = txt_clone(element);
        *link = v;
        link = &v->next;
    }
    cp_vset(head, "sourcepath", CP_LIST);
}

class DeckReaderTest : public ::testing::Test {
protected:
    // Without this a sourcepath set by one test would still steer the include search of the next.
    void TearDown() override { cp_vars_reset(); }
};

struct CommentCase {
    const char* line;
    const char* card;
};

} // namespace

// Each line is read as the only element line of a deck with .end; the card
// after ".global gnd" shows what the reader made of it.
TEST_F(DeckReaderTest, CommentsCaseAndBlanksTable)
{
    const CommentCase cases[] = {
        { "r1 1 0 5 ; remark", "r1 1 0 5" },         // semicolon
        { "r1 1 0 5 $ remark", "r1 1 0 5" },         // dollar and blank
        { "r1 1 0 5$x", "r1 1 0 5$x" },              // a dollar glued to a value stays
        { "r1 1 0 5 // remark", "r1 1 0 5" },        // two slashes
        { "r1 1 0 5 -- remark", "r1 1 0 5" },        // two minus signs
        { "r1 1 0 5\t \t", "r1 1 0 5" },             // trailing blanks and tabs
        { "$ whole line", "* whole line" },          // a comment card
        { "// whole line", "*/ whole line" },        // a comment card
        { ";first", ";first" },                      // a leading semicolon is no comment
        { "   R1 1 0 5K", "r1 1 0 5k" },             // leading blanks dropped, lower case
        { "r1 1 0 5\r", "r1 1 0 5" },                // carriage return
    };
    for (const CommentCase& c : cases) {
        ReadResult result;
        read_text(&result, std::string("title\n") + c.line + "\n.end\n");
        ASSERT_EQ(result.status, DECK_READ_OK);
        std::vector<std::string> texts = result.texts();
        // The five cards are the title, ".global gnd", the line under test, "*end" and the final
        // ".end", so the line is at index 2. The ASSERT keeps that index within the list.
        ASSERT_EQ(texts.size(), 5u) << c.line;
        EXPECT_EQ(texts[2], c.card) << c.line;
    }
}

// The .END line does not stop the read. It becomes the comment "*end", r2 after it is kept, and a
// new ".end" closes the list, which makes six cards from four lines.
TEST_F(DeckReaderTest, DeckWithEndGetsGroundCardAndFinalEnd)
{
    ReadResult result;
    read_text(&result, "My Title\nr1 1 0 1k\n.END\nr2 2 0 1k\n");
    EXPECT_EQ(result.texts(),
              (std::vector<std::string> { "my title", ".global gnd", "r1 1 0 1k", "*end", "r2 2 0 1k", ".end" }));
    // Cards are numbered in list order.
    int expected = 1;
    // The inserted cards take numbers as well: ".global gnd" is 2 and r1, the second line of the
    // text, is 3.
    for (const card_record* c = result.deck; c; c = c->next)
        EXPECT_EQ(c->lineNumber, expected++);
}

// Both words begin with ".end", so a test of the first four characters alone would take them for
// the end of the deck. As no real .end is present, neither the ground card nor a final ".end" is
// added.
TEST_F(DeckReaderTest, EndsAndEndlDoNotEndTheDeck)
{
    ReadResult result;
    read_text(&result, "title\n.ends\n.endl\nr1 1 0 1\n");
    EXPECT_EQ(result.texts(), (std::vector<std::string> { "title", ".ends", ".endl", "r1 1 0 1" }));
}

TEST_F(DeckReaderTest, WriteLineKeepsCaseAndAtSignEndsTheFile)
{
    ReadResult result;
    read_text(&result, "title\nR1 1 0 1K\nWRITE Out.RAW V(1)\n@ the rest is not read\nr2 2 0 1\n.end\n");
    std::vector<std::string> texts = result.texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1], "r1 1 0 1k");
    // rfind from position 0 is a prefix test, so whatever follows the command on its card is left
    // open. The .end after the at sign is never reached, hence three cards and no ground card.
    EXPECT_EQ(texts[2].rfind("WRITE Out.RAW V(1)", 0), 0u);
}

TEST_F(DeckReaderTest, EmptyFirstLineIsTheTitleAndLaterEmptyLinesOnlyCount)
{
    ReadResult result;
    read_text(&result, "\nr1 1 0 1\n\n\nr2 2 0 1\n");
    ASSERT_EQ(result.texts(), (std::vector<std::string> { "", "r1 1 0 1", "r2 2 0 1" }));
    EXPECT_EQ(result.deck->next->fileLineNumber, 2);
    EXPECT_EQ(result.deck->next->next->fileLineNumber, 5);
}

// The .TITLE text takes the place of the first line on the title card, with a blank added at its
// end. The .TITLE line itself stays in the list as a lower-case comment.
TEST_F(DeckReaderTest, TitleCardKeepsItsCase)
{
    ReadResult result;
    read_text(&result, "first line\n.TITLE Amp Stage\nr1 1 0 1\n");
    EXPECT_EQ(result.texts(), (std::vector<std::string> { "Amp Stage ", "*title amp stage", "r1 1 0 1" }));
}

TEST_F(DeckReaderTest, BackslashesJoinTheNextLine)
{
    ReadResult result;
    // The C++ literal stands for two backslashes and a newline. The backslashes are gone from the
    // joined card, and the line after them is recorded among the physical lines as if it had been
    // written with a plus.
    read_text(&result, "title\nr1 1 0 \\\\\n5k\n.end\n");
    const card_record* card = result.find("r1 1 0 5k");
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->physicalLines, nullptr);
    EXPECT_STREQ(card->physicalLines->text, "r1 1 0");
    ASSERT_NE(card->physicalLines->next, nullptr);
    EXPECT_STREQ(card->physicalLines->next->text, "+5k");
}

TEST_F(DeckReaderTest, PlusLinesJoinPastComments)
{
    ReadResult result;
    read_text(&result, "title\nv1 1 0\n* between\n+ dc 5\n+ ac 1\n.end\n");
    // The joined card stays where v1 began, so the comment that stood between the lines now
    // follows it.
    EXPECT_EQ(result.texts(),
              (std::vector<std::string> { "title", ".global gnd", "v1 1 0 dc 5 ac 1", "* between", "*end", ".end" }));
    const card_record* card = result.find("v1 1 0 dc 5 ac 1");
    ASSERT_NE(card, nullptr);
    // physicalLines keeps the pieces as they were before joining, plus signs included, while the
    // card's own text has lost them.
    std::vector<std::string> physical = input_card_texts(card->physicalLines);
    EXPECT_EQ(physical, (std::vector<std::string> { "v1 1 0", "+ dc 5", "+ ac 1" }));
}

// The title is not extended by a plus line. The card stays in the list with its text unchanged and
// carries the message in errorText, and the cards after it are read as usual.
TEST_F(DeckReaderTest, ContinuationRightAfterTitleWithoutEndIsIllegal)
{
    ReadResult result;
    read_text(&result, "title\n+ r1 1 0 1\nr2 2 0 1\n");
    ASSERT_EQ(result.texts(), (std::vector<std::string> { "title", "+ r1 1 0 1", "r2 2 0 1" }));
    EXPECT_STREQ(result.deck->next->errorText, "Illegal continuation line: ignored.");
}

TEST_F(DeckReaderTest, CommandFileIsJoinedButNotNumbered)
{
    std::string text = "* commands\nset x\n+ = 1\n";
    FILE* stream = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    card_record* deck = nullptr;
    // The last argument, 1, marks a command file: no ground card is added. The two blanks in "set
    // x  = 1" also remain, whereas the joined deck cards above have single ones.
    EXPECT_EQ(inp_read_deck(stream, &deck, 0, nullptr, 1), DECK_READ_OK);
    std::fclose(stream);
    EXPECT_EQ(input_card_texts(deck), (std::vector<std::string> { "* commands", "set x  = 1" }));
    inp_free_cards(deck, 1);
}

TEST_F(DeckReaderTest, EmptyStreamGivesNoDeck)
{
    ReadResult result;
    read_text(&result, "");
    // An empty input counts as a successful read, so a good status alone does not promise a deck;
    // callers must still test the pointer.
    EXPECT_EQ(result.status, DECK_READ_OK);
    EXPECT_EQ(result.deck, nullptr);
}

// The included block stands between the disabled include line and an
// "end of:" comment; its cards are numbered in the deck and, from 1, in
// their own list.
TEST_F(DeckReaderTest, NestedIncludesAndTheirLineNumbers)
{
    ReadResult result;
    read_file(&result, decks + "/include_main.cir", decks.c_str());
    ASSERT_EQ(result.status, DECK_READ_OK);
    struct Expected {
        const char* text;
        int fileLine;
    };
    const Expected expected[] = {
        { "nested includes", 1 },
        { ".global gnd", 0 },
        { "r1 1 0 1k", 2 },
        { "*include include_a.inc", 3 },
        { "ra 1 2 1k", 1 },
        { "*include include_b.inc", 2 },
        { "* the innermost file", 3 },
        { "rb 2 3 2k", 4 },
        { "*end of: include_b.inc", 5 },
        { "rc 3 0 3k", 6 },
        { "*end of: include_a.inc", 3 },
        { "r9 9 0 9k", 4 },
        { "*end", 5 },
        { ".end", 6 },
    };
    const card_record* card = result.deck;
    int line = 1;
    for (const Expected& e : expected) {
        ASSERT_NE(card, nullptr) << e.text;
        EXPECT_STREQ(card->text, e.text);
        EXPECT_EQ(card->fileLineNumber, e.fileLine) << e.text;
        EXPECT_EQ(card->lineNumber, line++) << e.text;
        card = card->next;
    }
    // The loop stops after the last expected row, so this catches surplus cards at the end.
    EXPECT_EQ(card, nullptr);
}

// The deck is read from another directory: the included file is found next
// to the including one, also when sourcepath names other places.
TEST_F(DeckReaderTest, RelativeIncludeFoundNextToIncludingFileAlsoWithSourcepath)
{
    set_sourcepath({ "/nonexistent/models", "elsewhere" });
    ReadResult result;
    read_file(&result, decks + "/include_main.cir", decks.c_str());
    ASSERT_EQ(result.status, DECK_READ_OK);
    // This card stands in the innermost file, so finding it shows that both levels of include were
    // resolved.
    EXPECT_NE(result.find("rb 2 3 2k"), nullptr);
}

// nested/outer.inc is found through the deck's folder and read with that
// folder, so its relative includes are tried there first: include_b.inc of
// the deck's folder wins as before, and leaf.inc, which only the folder of
// outer.inc holds, is found there.
TEST_F(DeckReaderTest, NestedRelativeIncludeAlsoTriesTheFolderOfItsFile)
{
    ReadResult result;
    read_file(&result, decks + "/nested_main.cir", decks.c_str());
    ASSERT_EQ(result.status, DECK_READ_OK);
    EXPECT_NE(result.find("rleaf 4 0 4k"), nullptr);
    EXPECT_NE(result.find("rb 2 3 2k"), nullptr);
    EXPECT_EQ(result.find("rnested 5 0 5k"), nullptr);
}

TEST_F(DeckReaderTest, SourcepathFindsABareName)
{
    // The first element does not exist, so the search has to go on to the second. The include line
    // also carries a comment, which must not become part of the file name.
    set_sourcepath({ "/nonexistent/models", decks.c_str() });
    ReadResult result;
    read_text(&result, "title\n.include include_b.inc  ; the models\n.end\n");
    ASSERT_EQ(result.status, DECK_READ_OK);
    EXPECT_NE(result.find("rb 2 3 2k"), nullptr);
}

// A name holding "/" is opened as written, never behind a sourcepath
// element.
TEST_F(DeckReaderTest, AbsoluteIncludeIsOpenedAsWritten)
{
    set_sourcepath({ "/nonexistent/models" });
    ReadResult result;
    read_text(&result, "title\n.include \"" + decks + "/include_b.inc\"\n.end\n");
    ASSERT_EQ(result.status, DECK_READ_OK);
    EXPECT_NE(result.find("rb 2 3 2k"), nullptr);
}

TEST_F(DeckReaderTest, MissingIncludeAbandonsTheDeck)
{
    ReadResult result;
    testing::internal::CaptureStderr();
    read_file(&result, decks + "/include_missing.cir", decks.c_str());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result.status, DECK_READ_ABANDONED);
    EXPECT_EQ(result.deck, nullptr);
    // The message names the file without the folder, and a second line names the statement that
    // asked for it. The cards read before the failure are not handed out: the deck is null.
    EXPECT_EQ(err, "no_such_file.inc: No such file or directory\nError: .include statement failed.\n");
}

// A file that is no deck (a NUL byte, /dev/zero) ends the read at its
// first such line: the file and line are named, then the line that named
// the file, and the deck is abandoned.
struct UnreadableCase {
    const char* deck;
    const char* errors;
};

// The same file is reached by .include and by .lib, and only the statement named in the second
// message differs. /dev/zero holds neither a newline nor an end, so a reader that waited for one
// of them would not return.
const UnreadableCase unreadableFiles[] = {
    { "include_nul.cir", "nul_byte.inc: line 2 holds a NUL byte\nError: .include statement failed.\n" },
    { "include_dev_zero.cir", "/dev/zero: line 1 holds a NUL byte\nError: .include statement failed.\n" },
    { "lib_nul.cir", "nul_byte.inc: line 2 holds a NUL byte\nError: .lib statement failed.\n" },
};

TEST_F(DeckReaderTest, AFileThatIsNoDeckAbandonsTheDeck)
{
    for (const UnreadableCase& c : unreadableFiles) {
        ReadResult result;
        testing::internal::CaptureStderr();
        read_file(&result, decks + "/" + c.deck, decks.c_str());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.errors) << c.deck;
        EXPECT_EQ(result.status, DECK_READ_ABANDONED) << c.deck;
        EXPECT_EQ(result.deck, nullptr) << c.deck;
    }
    // In the deck itself, the first line too.
    for (const std::string& text : { std::string("title\nr1 1 0 1k\0\n.end\n", 18), std::string("ti\0tle\n.end\n", 12) }) {
        ReadResult result;
        testing::internal::CaptureStderr();
        read_text(&result, text);
        const std::string line = text.find('\0') < 6 ? "1" : "2";
        // For the deck itself the message gives the line but no file name, and no message about a
        // failed statement follows.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: deck line " + line + " holds a NUL byte\n");
        EXPECT_EQ(result.status, DECK_READ_ABANDONED);
    }
}

// A line of more than DECK_LINE_LIMIT characters ends the read of its file.
TEST_F(DeckReaderTest, ALineBeyondTheLimitAbandonsTheDeck)
{
    // mkstemp writes the final name into this array, so it must be modifiable and the deck text
    // can be built only afterwards.
    char name[] = "/tmp/long-line-XXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    // The second line has DECK_LINE_LIMIT + 2 characters, counting the star and the blank. The
    // short line before it shows that the reported number is the line's place in the included
    // file.
    const std::string text = "* fits\n* " + std::string(DECK_LINE_LIMIT, 'a') + "\n";
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
    ReadResult result;
    testing::internal::CaptureStderr();
    read_text(&result, std::string("title\n.include ") + name + "\n.end\n");
    const std::string err = testing::internal::GetCapturedStderr();
    std::remove(name);
    EXPECT_EQ(err, std::string(name) + ": line 2 is longer than 16777216 characters\nError: .include statement failed.\n");
    EXPECT_EQ(result.status, DECK_READ_ABANDONED);
}

TEST_F(DeckReaderTest, IncludeOfADirectoryAbandonsTheDeck)
{
    ReadResult result;
    testing::internal::CaptureStderr();
    read_file(&result, decks + "/fuzz_include_directory.cir", decks.c_str());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result.status, DECK_READ_ABANDONED);
    EXPECT_EQ(result.deck, nullptr);
    EXPECT_EQ(err, ".: Is a directory\nError: .include statement failed.\n");
}

TEST_F(DeckReaderTest, IncludeWithoutNameAbandonsTheDeck)
{
    ReadResult result;
    testing::internal::CaptureStderr();
    read_text(&result, "title\nr1 1 0 1\n.include\n.end\n");
    // Here no file was tried, so this single message is the whole output, without the line about a
    // failed statement.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: .include filename missing\n");
    EXPECT_EQ(result.status, DECK_READ_ABANDONED);
    EXPECT_EQ(result.deck, nullptr);
}

// An included file that includes itself would nest without end.
TEST_F(DeckReaderTest, SelfIncludingFileIsStopped)
{
    char name[] = "/tmp/self-include-XXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    // The name is a full path, so every level opens the same file again and only the reader's own
    // stop can end the nesting.
    std::string line = std::string(".include ") + name + "\n";
    ASSERT_EQ(write(fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    close(fd);
    ReadResult result;
    testing::internal::CaptureStderr();
    read_text(&result, "title\n" + line + ".end\n");
    std::string err = testing::internal::GetCapturedStderr();
    std::remove(name);
    EXPECT_EQ(result.status, DECK_READ_ABANDONED);
    // Only the presence of this message is checked, not how often it appears or what else is
    // printed.
    EXPECT_NE(err.find("Error: .include statement failed.\n"), std::string::npos);
}

TEST_F(DeckReaderTest, SourcepathElementOfWrongKindAbandonsTheDeck)
{
    // Built by hand because set_sourcepath makes text elements only. Just the kind is set, so the
    // reader has to look at it before it uses the value.
    auto* element = static_cast<var_record*>(mem_alloc(sizeof(var_record)));
    element->kind = CP_BOOL;
    cp_vset(element, "sourcepath", CP_LIST);
    ReadResult result;
    testing::internal::CaptureStderr();
    read_text(&result, "title\n.include some.inc\n.end\n");
    // Despite the word "Aborting" the process goes on: the read returns and reports the deck as
    // abandoned.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR: enumeration value `CP_BOOL' or `CP_LIST' not handled in inp_pathopen\nAborting...\n");
    EXPECT_EQ(result.status, DECK_READ_ABANDONED);
    EXPECT_EQ(result.deck, nullptr);
}
