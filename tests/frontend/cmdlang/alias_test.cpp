// Aliases: definition, substitution, loops and the alias commands.
#include "support/frontend_session.h"

#include <gtest/gtest.h>

namespace {

using Words = std::vector<std::string>;

WordListNode* lex(const char* text)
{
    return cp_lex_line(text);
}

// Alias substitution of a line recorded as the newest event, as the
// command loop does it.
Words alias_line(const char* line)
{
    WordListNode* words = lex(line);
    cp_add_history(cp_event_number++, words);
    words = cp_alias_subst(words);
    Words out = words_of(words);
    wordlist_free(words);
    return out;
}

TEST(Aliases, Substitution)
{
    FrontendSession session;
    // As the command loop hands them over: masked to 7 bits.
    WordListNode* ll = lex("alias ll 'echo !:1 x'");
    cp_strip_quote_bits(ll);
    com_alias(ll->next);
    wordlist_free(ll);
    EXPECT_EQ(alias_line("ll y"), (Words { "echo", "y", "x" }));
    // The recorded line becomes the expansion.
    EXPECT_EQ(words_of(cp_history_last->words), (Words { "echo", "y", "x" }));

    WordListNode* ls = lex("alias ls ls -l");
    com_alias(ls->next);
    wordlist_free(ls);
    EXPECT_EQ(alias_line("ls a"), (Words { "ls", "-l", "a" }));        // stops at itself
    EXPECT_EQ(alias_line("\\ls a"), (Words { "ls", "a" }));            // a backslash bypasses it
    EXPECT_EQ(alias_line("echo 1 ; ls"), (Words { "echo", "1", ";", "ls", "-l" }));

    WordListNode* a = lex("alias a b");
    com_alias(a->next);
    wordlist_free(a);
    WordListNode* b = lex("alias b a");
    com_alias(b->next);
    wordlist_free(b);
    testing::internal::CaptureStderr();
    EXPECT_EQ(alias_line("a")[0], "<null>");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: alias loop.\n");

    testing::internal::CaptureStdout();
    com_alias(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "a\tb\nb\ta\nll\techo !:1 x\nls\tls -l\n");
    WordListNode* all = lex("*");
    com_unalias(all);
    wordlist_free(all);
    EXPECT_EQ(cp_aliases, nullptr);
}

} // namespace
