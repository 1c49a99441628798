#include "input/deck.h"

#include "input_kinds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const std::string decks = std::string(ZN_TEST_DECKS) + "/input";

struct Deck {
    card_record* cards = nullptr;
    int status = -1;
    ~Deck() { inp_free_cards(cards, 1); }
};

void read_file(Deck* deck, const std::string& name)
{
    std::string path = decks + "/" + name;
    FILE* stream = std::fopen(path.c_str(), "r");
    ASSERT_NE(stream, nullptr) << path;
    deck->status = inp_read_deck(stream, &deck->cards, 0, decks.c_str(), 0);
    std::fclose(stream);
}

} // namespace

// The requested section lands behind its first reference; the section it
// asks for in another file lands behind that inner reference; the second
// reference to the same section splices nothing. The library file is
// opened by its name as written (Models.lib), not lower-cased.
TEST(LibraryTest, SplicesRequestedSectionsOnceAndFollowsInnerRequests)
{
    Deck deck;
    read_file(&deck, "lib_main.cir");
    ASSERT_EQ(deck.status, DECK_READ_OK);
    EXPECT_EQ(input_card_texts(deck.cards), (std::vector<std::string> {
                                                "library sections",
                                                ".global gnd",
                                                "*lib models.lib typical",
                                                "*lib typical",
                                                ".model rtyp r rsh=1",
                                                "*lib inner.lib deep",
                                                "*lib deep",
                                                "*model rdeep r",  // unused: pruned
                                                "*endl",
                                                "*endl",
                                                "r1 1 0 rtyp",
                                                "*lib models.lib typical",
                                                "*end",
                                                ".end",
                                            }));
    // Spliced cards are numbered in their own section.
    const card_record* model = deck.cards->next->next->next->next;
    ASSERT_STREQ(model->text, ".model rtyp r rsh=1");
    EXPECT_EQ(model->fileLineNumber, 2);
}

// Two sections of one file, each behind its own reference; a reference that
// differs only in the case of the file name names the same library (and
// opens no file of that spelling).
TEST(LibraryTest, TwoSectionsOfOneFileAndFileNameCaseInTheKey)
{
    std::string lib = decks + "/Models.lib";
    std::string upper = decks + "/MODELS.LIB";
    Deck deck;
    deck.cards = input_read_text("t\n.lib " + lib + " fast\nr1 1 0 1\n.lib " + upper + " typical\n.end\n",
                                 &deck.status);
    ASSERT_EQ(deck.status, DECK_READ_OK);
    std::vector<std::string> texts = input_card_texts(deck.cards);
    // The spliced models are unused here, so pruning disables them ("*"):
    // count them either way.
    std::vector<std::string> models;
    for (const std::string& text : texts) {
        if (text.rfind(".model", 0) == 0 || text.rfind("*model", 0) == 0) {
            // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict)
            // about a literal + std::string.
            std::string model = ".";
            model += text.substr(1);
            models.push_back(model);
        }
    }
    EXPECT_EQ(models, (std::vector<std::string> { ".model rfast r rsh=2", ".model rtyp r rsh=1", ".model rdeep r" }));
}

TEST(LibraryTest, DeckWithoutEndSplicesNothingAndWarns)
{
    Deck deck;
    testing::internal::CaptureStderr();
    read_file(&deck, "lib_noend.cir");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning: no .end card, .lib sections not loaded\n");
    ASSERT_EQ(deck.status, DECK_READ_OK);
    EXPECT_EQ(input_card_texts(deck.cards),
              (std::vector<std::string> { "library sections without an end card", "*lib models.lib typical",
                                          "r1 1 0 rtyp" }));
}

TEST(LibraryTest, SectionWithoutEndlAbandonsTheDeck)
{
    Deck deck;
    testing::internal::CaptureStderr();
    read_file(&deck, "lib_noendl.cir");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: .lib is missing .endl!\n");
    EXPECT_EQ(deck.status, DECK_READ_ABANDONED);
    EXPECT_EQ(deck.cards, nullptr);
}

TEST(LibraryTest, SectionRunningToTheEndOfItsFileAbandonsTheDeck)
{
    char name[] = "/tmp/open-section-XXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    const char text[] = ".lib open\n.model r1 r\n";
    ASSERT_EQ(write(fd, text, sizeof text - 1), static_cast<ssize_t>(sizeof text - 1));
    close(fd);
    Deck deck;
    testing::internal::CaptureStderr();
    deck.cards = input_read_text(std::string("t\n.lib ") + name + " open\nr1 1 0 1\n.end\n", &deck.status);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: .lib is missing .endl!\n");
    std::remove(name);
    EXPECT_EQ(deck.status, DECK_READ_ABANDONED);
}

// A library that cannot be opened only loses its line; a .lib without a
// name is reported and dropped; a section start stays as it is.
TEST(LibraryTest, UnopenableLibraryAndMissingNameDropOnlyTheLine)
{
    Deck deck;
    testing::internal::CaptureStderr();
    deck.cards = input_read_text("t\n.lib nowhere.lib tt\n.lib\n.lib section\nr1 1 0 1\n.end\n", &deck.status);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "nowhere.lib: No such file or directory\nError: .lib filename missing\n");
    ASSERT_EQ(deck.status, DECK_READ_OK);
    EXPECT_EQ(input_card_texts(deck.cards),
              (std::vector<std::string> { "t", ".global gnd", ".lib section", "r1 1 0 1", "*end", ".end" }));
}

// A section the file does not hold, in a file with other sections or in
// one with none (an include file named as a library), abandons the deck
// with a message that names the section and the file: its models would
// otherwise be missing without a word.
TEST(LibraryTest, RequestForAnAbsentSectionAbandonsTheDeck)
{
    const std::string inner = decks + "/Inner.lib";
    const std::string plain = decks + "/include_a.inc";
    const struct {
        std::string reference;
        std::string message;
    } cases[] = {
        { decks + "/Inner.lib nosuch", "Error: .lib: no section nosuch in the library file " + inner + "\n" },
        { plain + " typ", "Error: .lib: no section typ in the library file " + plain + "\n" },
    };
    for (const auto& c : cases) {
        Deck deck;
        testing::internal::CaptureStderr();
        deck.cards = input_read_text("t\n.lib " + c.reference + "\nr1 1 0 1\n.end\n", &deck.status);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << c.reference;
        EXPECT_EQ(deck.status, DECK_READ_ABANDONED) << c.reference;
        EXPECT_EQ(deck.cards, nullptr) << c.reference;
    }
}

// The includes and library references inside a library's sections are
// read when their section is spliced in, and only then: the requested
// section holds the included cards between the disabled include line and
// its "end of:" card, numbered in the section, and its reference brings
// in the other file's section; the stale section's missing files are
// never opened. Asked for, the stale section's missing include ends the
// deck as any missing include does.
TEST(LibraryTest, SectionFilesAreOpenedOnlyForTheRequestedSections)
{
    Deck deck;
    testing::internal::CaptureStderr();
    read_file(&deck, "lib_sections.cir");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(deck.status, DECK_READ_OK);
    EXPECT_EQ(input_card_texts(deck.cards), (std::vector<std::string> {
                                                "sections read when asked for",
                                                ".global gnd",
                                                "*lib sections.lib good",
                                                "*lib good",
                                                "*include nested/leaf.inc",
                                                "rleaf 4 0 4k",
                                                "*end of: nested/leaf.inc",
                                                "*lib inner.lib deep",
                                                "*lib deep",
                                                "*model rdeep r",  // unused: pruned
                                                "*endl",
                                                "*endl",
                                                "r1 1 0 1",
                                                "*end",
                                                ".end",
                                            }));
    const card_record* leaf = deck.cards;
    while (leaf && std::string(leaf->text) != "rleaf 4 0 4k")
        leaf = leaf->next;
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->fileLineNumber, 3);  // after "*lib good" and the include line

    Deck stale;
    testing::internal::CaptureStderr();
    stale.cards = input_read_text("t\n.lib " + decks + "/Sections.lib stale\nr1 1 0 1\n.end\n", &stale.status);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "no_such_section_file.inc: No such file or directory\nError: .include statement failed.\n");
    EXPECT_EQ(stale.status, DECK_READ_ABANDONED);
    EXPECT_EQ(stale.cards, nullptr);
}
