// Brace and tilde expansion, and backquotes.
#include "support/frontend_session.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using Words = std::vector<std::string>;

// Only the list returned by cp_glob_words is freed, since the lexed list is handed over to it. The
// words are copied out before the free.
Words glob(const char* line)
{
    WordListNode* words = cp_glob_words(cp_lex_line(line));
    Words out = words_of(words);
    wordlist_free(words);
    return out;
}

// In "a{b,c{d,e}}f" the outer choices are b and c{d,e}; the inner group turns the second into cd
// and ce, giving abf, acdf and acef. With two groups the left one changes slowest.
TEST(Glob, BraceExpansion)
{
    FrontendSession session;
    struct {
        const char* line;
        Words words;
    } cases[] = {
        { "a{b,c{d,e}}f", { "abf", "acdf", "acef" } },
        { "{x,y}{1,2}", { "x1", "x2", "y1", "y2" } },
        { "v{a}", { "va" } },
        { "plain words", { "plain", "words" } },
        { "'{a,b}'", { quoted("{a,b}") } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(glob(c.line), c.words) << c.line;

    testing::internal::CaptureStderr();
    // An unclosed brace discards the whole line, echo included.
    EXPECT_EQ(glob("echo a{b"), Words { "<null>" });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: missing }.\n");
}

TEST(Glob, TildeIsTheHomeDirectory)
{
    FrontendSession session;
    setenv("HOME", "/home/tester", 1);
    // Only a tilde at the start of a word is expanded, so a~ stays.
    EXPECT_EQ(glob("~ ~/deck.cir a~"), (Words { "/home/tester", "/home/tester/deck.cir", "a~" }));
    // A form that cannot be resolved becomes empty, or stays with nonomatch.
    EXPECT_EQ(glob("~someone"), Words { "" });
    int32_t on = 1;
    cp_vset(&on, "nonomatch", CP_BOOL);
    EXPECT_EQ(glob("~someone"), Words { "~someone" });
}

// The text between a pair stays as plain text: `date` gives the word date. A backquote without a
// partner is kept.
TEST(Glob, BackquotesAreRemovedInPairs)
{
    FrontendSession session;
    WordListNode* words = cp_backquote(cp_lex_line("echo `date` a`b`c `odd"));
    EXPECT_EQ(words_of(words), (Words { "echo", "date", "abc", "`odd" }));
    wordlist_free(words);
}

} // namespace
