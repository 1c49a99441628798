// History references and their modifiers, and the history list.
#include "support/frontend_session.h"

#include "circuit/util/memory.h"

#include <gtest/gtest.h>

namespace {

// The caller owns the returned list and must free it or hand it on.
WordListNode* lex(const char* text)
{
    return cp_lex_line(text);
}

// Records lines as events 1, 2, 3 ... as the command loop does, leaving
// cp_event_number one past the next line's number.
void record(const std::vector<const char*>& lines)
{
    for (const char* line : lines) {
        WordListNode* words = lex(line);
        cp_add_history(cp_event_number, words);
        cp_event_number++;
        // The history keeps its own copy of the words: the limit test below still reads them from
        // the list after this free.
        wordlist_free(words);
    }
    // Four lines recorded from event 1 leave the number at 6, one past event 5, which is the line
    // being read. A second call to record therefore skips a number.
    cp_event_number++;  // the line being read now
}

// cp_history_subst takes over the lexed list, so only its result is freed here.
std::vector<std::string> subst(const char* line)
{
    WordListNode* words = cp_history_subst(lex(line));
    std::vector<std::string> out = words_of(words);
    wordlist_free(words);
    return out;
}

using Words = std::vector<std::string>;

struct HistoryCase {
    const char* line;
    Words words;
};

class HistoryReferences : public ::testing::TestWithParam<HistoryCase> {};

// Every case gets a new session and records the same four events, so the numbers in the table hold
// whatever the order of the cases.
TEST_P(HistoryReferences, Expand)
{
    FrontendSession session;
    // Events 1 to 4; the line being expanded is event 5.
    record({ "echo abc def", "print v(1) v(2) v(3)", "set x = 1", "echo last one" });
    const HistoryCase& c = GetParam();
    EXPECT_EQ(subst(c.line), c.words) << c.line;
}

// Words count from 0, so in "echo last one" word 1 is last, and * means all words but word 0.
// "!2:2-" runs through the last word, v(3), where csh would leave that one out. Text around a
// reference is glued to its first and last word: x!!y gives xecho and oney. Quoted characters
// start no reference. A reference that fails leaves one element without a word.
INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryReferences,
    ::testing::Values(HistoryCase { "!!", { "echo", "last", "one" } },
                      HistoryCase { "!-1", { "echo", "last", "one" } },
                      HistoryCase { "!-2", { "set", "x", "=", "1" } },
                      HistoryCase { "!2", { "print", "v(1)", "v(2)", "v(3)" } },
                      HistoryCase { "!pr", { "print", "v(1)", "v(2)", "v(3)" } },
                      HistoryCase { "!?abc?", { "echo", "abc", "def" } },
                      HistoryCase { "!!:1", { "last" } },
                      HistoryCase { "!!$", { "one" } },
                      HistoryCase { "!2*", { "v(1)", "v(2)", "v(3)" } },
                      HistoryCase { "!2:2-3", { "v(2)", "v(3)" } },
                      HistoryCase { "!2:2-", { "v(2)", "v(3)" } },
                      HistoryCase { "!!:s/la/fa/", { "echo", "fast", "one" } },
                      HistoryCase { "^la^fa", { "echo", "fast", "one" } },
                      HistoryCase { "x!!y", { "xecho", "last", "oney" } },
                      HistoryCase { "wow!", { "wow!" } },
                      HistoryCase { "'!!'", { quoted("!!") } },
                      HistoryCase { "!9", { "<null>" } },
                      HistoryCase { "!nope", { "<null>" } },
                      HistoryCase { "!!:7", { "<null>" } },
                      HistoryCase { "!!:x", { "<null>" } }));

TEST(History, PrintModifierShowsTheLineAndRunsNothing)
{
    FrontendSession session;
    record({ "echo a b" });
    testing::internal::CaptureStdout();
    Words words = subst("!!:p");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "echo a b\n");
    // The missing word is what keeps the command from being run after it was shown.
    EXPECT_EQ(words, Words { "<null>" });
}

TEST(History, MissingEventsAreReported)
{
    FrontendSession session;
    testing::internal::CaptureStderr();
    // This must come before record, as it checks a reference into an empty history.
    subst("!!");
    record({ "echo a" });
    subst("!7");
    subst("!zz");
    // A search without any pattern has its own message, unlike a pattern that matches no event.
    subst("!?");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "0: event not found.\n7: event not found.\nzz: event not found.\nBad pattern specification.\n");
}

TEST(History, LimitKeepsTheNewestEvents)
{
    FrontendSession session;
    int32_t limit = 2;
    cp_vset(&limit, "history", CP_INT);
    record({ "echo 1", "echo 2", "echo 3" });
    ASSERT_NE(cp_history_first, nullptr);
    // With a limit of 2, adding event 3 drops event 1, so the list starts at 2.
    EXPECT_EQ(cp_history_first->number, 2);
    EXPECT_EQ(cp_history_last->number, 3);
    limit = 0;
    cp_vset(&limit, "history", CP_INT);
    // This line becomes event 5, not 4, because the first call to record already stepped past 4.
    record({ "echo 4" });
    EXPECT_EQ(cp_history_first, cp_history_last);  // the newest event always stays
    EXPECT_EQ(words_of(cp_history_last->words), (Words { "echo", "4" }));
}

TEST(History, ListingShowsTheLastEvents)
{
    FrontendSession session;
    record({ "echo 1", "echo 2", "echo 3" });
    // "history 1" run as event 4 shows events 3 and 4 (itself included).
    WordListNode* now = lex("history 1");
    // The command's own line is added before it runs, which is why the listing includes event 4.
    cp_add_history(4, now);
    cp_event_number = 5;
    testing::internal::CaptureStdout();
    // The handler gets the arguments without the command word. It must not free them, because the
    // whole list is released below.
    com_history(now->next);
    WordListNode* reverse = lex("-r 1");
    // With -r the same two events come newest first: 4, then 3.
    com_history(reverse);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "3\techo 3\n4\thistory 1\n4\thistory 1\n3\techo 3\n");
    wordlist_free(now);
    wordlist_free(reverse);
}

} // namespace
