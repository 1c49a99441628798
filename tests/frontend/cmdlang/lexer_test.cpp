// The lexer: words, quoting bits and the line limit, from a text and from
// the command input; the prompt.
#include "support/frontend_session.h"

#include "circuit/util/memory.h"

#include <gtest/gtest.h>

namespace {

// The description in what is shown only when a case fails.
struct LexCase {
    const char* what;
    std::string text;
    std::vector<std::string> words;
};

class LexText : public ::testing::TestWithParam<LexCase> {};

TEST_P(LexText, Words)
{
    FrontendSession session;
    const LexCase& c = GetParam();
    WordListNode* words = cp_lex_line(c.text.c_str());
    EXPECT_EQ(words_of(words), c.words) << c.what;
    wordlist_free(words);
}

// Quoting is carried in the top bit of a character: '$' is 0x24 and becomes 0xA4. The cast is
// needed where char is signed, because 0xA4 is above 127. These two constants are for words in
// which just one character is quoted.
const std::string Q_DOLLAR(1, static_cast<char>('$' | 0x80));
const std::string Q_SEMI(1, static_cast<char>(';' | 0x80));

// A redirection sign ends a word without any blank, so ">f" gives two words. A comma separates
// only once a word has begun, which is why ",a" stays whole. Double quotes remain in the word,
// while single quotes vanish and leave their mark on every character they enclosed.
INSTANTIATE_TEST_SUITE_P(
    Cases, LexText,
    ::testing::Values(
        LexCase { "single quotes: one word, every character quoted", "echo 'a b'", { "echo", quoted("a b") } },
        LexCase { "commas separate outside parentheses", "print v(1),v(2)", { "print", "v(1)", "v(2)" } },
        LexCase { "a comma inside parentheses stays", "print v(1,2)", { "print", "v(1,2)" } },
        LexCase { "a comma at the start of a word stays", "echo ,a", { "echo", ",a" } },
        LexCase { "a semicolon is a word of its own", "a;b", { "a", ";", "b" } },
        LexCase { "a semicolon inside parentheses stays", "v(a;b)", { "v(a;b)" } },
        LexCase { "$& stays whole", "echo $&v", { "echo", "$&v" } },
        LexCase { "$< stays whole", "set x = $<", { "set", "x", "=", "$<" } },
        LexCase { "<= in a text is one word", "<=1", { "<=1" } },
        LexCase { "a redirection word", "echo a >f", { "echo", "a", ">", "f" } },
        LexCase { "double quotes stay, their text unquoted", "echo \"a b\"", { "echo", "\"a b\"" } },
        LexCase { "a backslash inside double quotes quotes one character", "echo \"a\\$b\"",
                  { "echo", "\"a" + Q_DOLLAR + "b\"" } },
        LexCase { "backquotes stay in the word", "echo `date`", { "echo", "`date`" } },
        LexCase { "Ctrl-V quotes the next character", "a\x16;b", { "a" + Q_SEMI + "b" } },
        LexCase { "commas inside braces stay for brace expansion", "echo a{b,c{d,e}}f", { "echo", "a{b,c{d,e}}f" } },
        LexCase { "an empty line is one element without a word", "", { "<null>" } },
        LexCase { "blanks only", "  \t ", { "<null>" } }));

// A skipped comment gives a null list, unlike an empty line, which gives one element without a
// word. With cp_interactive_input set, the same text is lexed as ordinary words.
TEST(Lexer, CommentLinesOfCommandFilesAreSkipped)
{
    FrontendSession session;
    cp_comment_char = '*';
    EXPECT_EQ(cp_lex_line("* a comment"), nullptr);
    cp_interactive_input = 1;
    WordListNode* typed = cp_lex_line("* a comment");
    EXPECT_EQ(words_of(typed), (std::vector<std::string> { "*", "a", "comment" }));
    wordlist_free(typed);
}

// A text comes from a file (a deck's control line, a raw file's option
// line): a Ctrl-D in it separates words instead of quitting the session.
TEST(Lexer, CtrlDInsideATextIsABlank)
{
    FrontendSession session;
    for (int interactive : { 0, 1 }) {
        cp_interactive_input = interactive;
        // The literal is split in two because b is a hex digit and would otherwise be read as part
        // of the escape.
        WordListNode* words = cp_lex_line("set a\x04" "b");
        EXPECT_EQ(words_of(words), (std::vector<std::string> { "set", "a", "b" })) << interactive;
        wordlist_free(words);
    }
}

// The lines are 1035 and 1037 characters long, the second one overrunning inside quotes. The word
// echo was complete before the limit, yet it is dropped too, so no shortened command can run.
TEST(Lexer, OverLongLineRunsNothingAndWarnsOnce)
{
    FrontendSession session;
    for (const std::string& line : { "echo " + std::string(1030, 'x'), "echo '" + std::string(1030, 'x') + "'" }) {
        testing::internal::CaptureStderr();
        WordListNode* words = cp_lex_line(line.c_str());
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, "Warning: line too long.\n");
        EXPECT_EQ(words_of(words), std::vector<std::string> { "<null>" });
        wordlist_free(words);
    }
    // 1023 characters are still a line.
    std::string longest = "echo " + std::string(1018, 'x');
    // "echo " has 5 characters, and with 1018 more the line is exactly 1023 long.
    WordListNode* words = cp_lex_line(longest.c_str());
    EXPECT_EQ(words_of(words), (std::vector<std::string> { "echo", std::string(1018, 'x') }));
    wordlist_free(words);
}

// With a null text cp_lex_line reads the next line from cp_input_stream. The calls depend on each
// other, since each one goes on where the one before stopped.
TEST(Lexer, CommandInputReadsLineByLine)
{
    FrontendSession session;
    // The rest of an over-long line is dropped up to its newline; a last
    // line without a newline is still a line.
    FILE* in = stream_of("a <= b\n" + std::string(1100, 'y') + "\nnext one\nlast");
    cp_input_stream = in;
    WordListNode* first = cp_lex_line(nullptr);
    // From the command input "<=" becomes two words, while in a text "<=1" stays one.
    EXPECT_EQ(words_of(first), (std::vector<std::string> { "a", "<", "=", "b" }));
    testing::internal::CaptureStderr();
    WordListNode* dropped = cp_lex_line(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning: line too long.\n");
    // The dropped line gives an element without a word, not null, so a reader can tell it from the
    // end of the input and go on.
    EXPECT_EQ(words_of(dropped), std::vector<std::string> { "<null>" });
    WordListNode* third = cp_lex_line(nullptr);
    EXPECT_EQ(words_of(third), (std::vector<std::string> { "next", "one" }));
    WordListNode* last = cp_lex_line(nullptr);
    EXPECT_EQ(words_of(last), std::vector<std::string> { "last" });
    EXPECT_EQ(cp_lex_line(nullptr), nullptr);  // the end of a non-interactive input
    for (WordListNode* w : { first, dropped, third, last })
        wordlist_free(w);
    std::fclose(in);
}

// A plain ! in the prompt is replaced by cp_event_number, here 5. A backslash before it keeps the
// ! and is itself removed, so "a\!b " prints as "a!b ".
TEST(Lexer, PromptShowsTheEventNumber)
{
    FrontendSession session(true);
    cp_vset("zarnell ! -> ", "prompt", CP_TEXT);
    cp_event_number = 5;
    testing::internal::CaptureStdout();
    cp_print_prompt();
    cp_vset("a\\!b ", "prompt", CP_TEXT);
    cp_print_prompt();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "zarnell 5 -> a!b ");
}

// Quotes are removed only as a pair, one at each end. A single quote character is both first and
// last, but it is not a pair and stays.
TEST(Lexer, StripQuotes)
{
    struct {
        const char* in;
        const char* out;
    } cases[] = { { "\"a b\"", "a b" }, { "\"", "\"" }, { "\"a", "\"a" }, { "ab", "ab" }, { "\"\"", "" } };
    for (const auto& c : cases) {
        char* s = cp_strip_quotes(c.in);
        EXPECT_STREQ(s, c.out) << c.in;
        // The result is a separate allocation even if nothing was stripped, so it is released for
        // each case.
        mem_release(s);
    }
    EXPECT_EQ(cp_strip_quotes(nullptr), nullptr);
}

} // namespace
