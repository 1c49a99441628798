// Sourcing command files and decks.
#include "support/frontend_session.h"
#include "support/program_runner.h"

#include "frontend/cmdlang/control.h"
#include "frontend/deck/source.h"
#include "input/deck.h"

#include <gtest/gtest.h>

namespace {

// Runs one text through inp_source_deck as a command file or as a deck, and hands back both
// streams: the session's output as the result, the captured stderr in err. The capture spans just
// that one call, so every assignment to err replaces the text of the call before it.
std::string source_text(FrontendSession& session, const std::string& text, bool commandFile, std::string* err)
{
    testing::internal::CaptureStderr();
    inp_source_deck(stream_of(text), commandFile, nullptr);
    *err = testing::internal::GetCapturedStderr();
    return session.output();
}

TEST(Source, CommandFileRunsEveryLine)
{
    FrontendSession session;
    // With '*' as the comment character the plain comment line prints nothing, while the "*#" line
    // is still run and gives "hidden". The .control and .endc lines leave no trace in a command
    // file, and repeat 2 prints "loop" twice.
    cp_comment_char = '*';
    std::string err;
    std::string out = source_text(session,
                                  "echo one\n* a comment\n*# echo hidden\n.control\necho two\n.endc\n"
                                  "repeat 2\necho loop\nend\n",
                                  true, &err);
    EXPECT_EQ(out, "one\nhidden\ntwo\nloop\nloop\n");
    EXPECT_EQ(err, "");
    EXPECT_EQ(cp_control_level, 0);  // its level is given back
}

TEST(Source, DeckRunsItsControlBlockAfterTheCards)
{
    FrontendSession session;
    std::string err;
    // Control commands run in file order after the deck is read; a "*#"
    // line outside the block is one of them.
    auto endsWith = [](const std::string& text, const std::string& tail) {
        // The sizes are compared first because the subtraction is unsigned: for a text shorter
        // than the tail it would wrap to a huge position and compare would throw.
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    };
    std::string out = source_text(session,
                                  "the title\n* a comment\n.control\necho first\n.endc\n*# echo second\n", false,
                                  &err);
    // rfind with position 0 can match at the very start alone, so this is a "starts with" check.
    EXPECT_EQ(out.rfind("\nCircuit: the title\n\n", 0), 0u) << out;
    EXPECT_TRUE(endsWith(out, "first\nsecond\n")) << out;
    EXPECT_EQ(err, "");

    // The card's error is printed with the card, then the listing, then the
    // control block runs.
    out = source_text(session, "title\nr1 1 0 1k\n.control\necho ran\n.endc\n.end\n", false, &err);
    EXPECT_NE(out.find("Error on line 2 : r1 1 0 1k\n"), std::string::npos) << out;
    EXPECT_TRUE(endsWith(out, "ran\n")) << out;
    // Card errors go to the output together with the card, so stderr stays empty even though the
    // deck had one.
    EXPECT_EQ(err, "");

    // The first line of a deck is its title, so a single line leaves no cards.
    out = source_text(session, "only a title\n", false, &err);
    EXPECT_EQ(err, "Warning: no lines in input\n");

    // The first .endc has no block to close and the second .control falls inside an open one. The
    // last .endc closes that block, so no message about a missing .endc follows.
    out = source_text(session, "t\n.endc\n.control\n.control\n.endc\n", false, &err);
    EXPECT_EQ(err, "Warning: misplaced .endc card\nWarning: redundant .control card\n");
}

TEST(Source, SourceCommandReadsFilesByName)
{
    FrontendSession session;
    TempDir dir;
    std::string rc = dir.write("my.spice.rc", "echo as commands\n");
    // Both files begin with an echo line. In my.spice.rc it is run; here it is the title, so just
    // the echo of the control block reaches the output.
    std::string deck = dir.write("deck.cir", "echo is the title\n.control\necho as deck\n.endc\n");
    cp_evloop(("source " + rc).c_str());
    cp_evloop(("source " + deck).c_str());
    EXPECT_EQ(session.output(), "as commands\nas deck\n");
    testing::internal::CaptureStderr();
    cp_evloop(("source " + dir.path() + "/missing").c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), dir.path() + "/missing: No such file or directory\n");
    EXPECT_EQ(cp_interactive_input, 1);  // set on after a failed open
}

TEST(Source, ErrorsInsideASourcedFileDoNotLeakItsLevel)
{
    FrontendSession session;
    std::string err;
    // The repeat has no end, so its body is collected but never run. Both the level and the head
    // of the control structure must be cleared when the file is left.
    source_text(session, "repeat 2\necho never closed\n", true, &err);
    EXPECT_EQ(cp_control_level, 0);
    EXPECT_EQ(cp_control_heads[0], nullptr);
    EXPECT_EQ(session.output(), "");
}

} // namespace

namespace {

TEST(Source, FoldCase)
{
    // Folding keeps the length: a quote becomes a blank, which is why "Keep THIS" ends up between
    // two blanks on each side, and a nonprinting character becomes an underscore. Text after an
    // open quote keeps its case up to the end.
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        { "R1 N1 0 1K", "r1 n1 0 1k" },
        { "V1 1 0 \"Keep THIS\" Tail", "v1 1 0  Keep THIS  tail" },
        { "a\tb\x01", "a_b_" },
        { "x \"open", "x  open" },
        // Eight bits lose the top one first: 0xC1 is read as A, 0x80 as a
        // zero (no printing character), and DEL is no printing character.
        { "\xC1\xE2Z a\x80\x7f", "abz a__" },
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        inp_fold_case(text.data());
        EXPECT_EQ(text, c.out) << c.in;
    }
}

TEST(Source, OptionCardsAreTakenOutOfDecks)
{
    int counter = 1;
    card_record* deck = card_new("title", &counter);
    deck->next = card_new(".OPTIONS reltol=1e-4", &counter);
    deck->next->next = card_new("r1 1 0 1", &counter);
    deck->next->next->next = card_new(".opt gmin=1e-12", &counter);
    card_record* options = inp_take_options(deck);
    ASSERT_NE(options, nullptr);
    EXPECT_STREQ(options->text, ".opt gmin=1e-12");  // the last removed first
    ASSERT_NE(options->next, nullptr);
    EXPECT_STREQ(options->next->text, ".options reltol=1e-4");
    EXPECT_STREQ(deck->next->text, "r1 1 0 1");
    EXPECT_EQ(deck->next->next, nullptr);
    // After the split the two lists share no card, so each is freed on its own.
    inp_free_cards(options, 1);
    inp_free_cards(deck, 1);

    // The leading word and the blanks after it are replaced by ".options ". The card stems from no
    // line of a deck, hence line number 0.
    inp_make_options_card("option  reltol=1e-3 abstol=1e-9");
    ASSERT_NE(inp_pending_options, nullptr);
    EXPECT_STREQ(inp_pending_options->text, ".options reltol=1e-3 abstol=1e-9");
    EXPECT_EQ(inp_pending_options->lineNumber, 0);
    inp_free_cards(inp_pending_options, 1);
    // The pending list is global; left set, it would point at freed cards for whatever runs next
    // in this process.
    inp_pending_options = nullptr;
}

} // namespace
