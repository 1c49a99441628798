// $ substitution of command words and the words of a variable.
#include "frontend/vars/variables.h"

#include "circuit/util/memory.h"
#include "circuit/util/wordlist.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// The tests replace $ references in command words and compare the resulting words as strings.
// Helpers turn word lists into string vectors and back, and the fixture sets one variable for each
// kind of reference used in the table. References also reach the environment and the process id,
// and $< reads a line through two hooks that the tests supply.
Words words_of(const WordListNode* list)
{
    Words out;
    // A std::string cannot be built from a null pointer, so an element without a word is shown as
    // a marker.
    for (; list; list = list->next)
        out.push_back(list->word ? list->word : "<null>");
    return out;
}

WordListNode* list_of(const Words& words)
{
    std::vector<const char*> array;
    for (const std::string& w : words)
        array.push_back(w.c_str());
    array.push_back(nullptr);
    return wordlist_from_argv(array.data());
}

// Substitutes and gives the words, or {"FAILED"}.
Words subst(const Words& words)
{
    // The new list is handed over to cp_dollar_subst and just the result is freed here. A null
    // result means that the substitution failed.
    WordListNode* result = cp_dollar_subst(list_of(words));
    if (!result)
        return { "FAILED" };
    Words out = words_of(result);
    wordlist_free(result);
    return out;
}

class DollarSubst : public ::testing::Test {
protected:
    void SetUp() override
    {
        cp_vars_reset();
        cp_vars_install_hooks();
        // x = ( a b c d ), n = 2.5, t = "some text", flag set, argv = ( p q ).
        WordListNode* form = list_of({ "x", "=", "(", "a", "b", "c", "d", ")", "n", "=", "2.5", "t", "=",
                                       "\"some text\"", "flag", "argv", "=", "(", "p", "q", ")" });
        com_set(form);
        wordlist_free(form);
    }
    void TearDown() override { cp_vars_reset(); }
};

TEST_F(DollarSubst, References)
{
    // Indices count from 1, "2-" runs to the end, and "3-1" walks backwards to give c b a. A list
    // becomes several words, with the surrounding text joined to the first and last of them. $1
    // and $2 take elements of argv, $# counts elements, and $? tells whether the name is set. A
    // dollar with its high bit set, 0x24 | 0x80 = 0xA4, is an ordinary character and passes
    // through unchanged.
    struct {
        Words in;
        Words out;
    } cases[] = {
        { { "echo", "$x" }, { "echo", "a", "b", "c", "d" } },
        { { "$x[2]" }, { "b" } },
        { { "$x[2-]" }, { "b", "c", "d" } },
        { { "$x[3-1]" }, { "c", "b", "a" } },
        { { "$x[2-3]" }, { "b", "c" } },
        { { "pre$x[2]/post" }, { "preb/post" } },
        { { "$x[2]tail" }, { "b" } },  // letters after the index belong to the reference
        { { "<$x>" }, { "<a", "b", "c", "d>" } },
        { { "$n" }, { "2.5" } },
        { { "$t" }, { "some text" } },
        { { "$flag" }, { "TRUE" } },
        { { "$#x", "$#n", "$#flag" }, { "4", "1", "0" } },
        { { "$?x", "$?nothing" }, { "1", "0" } },
        { { "$1", "$2" }, { "p", "q" } },
        { { "$" }, { "$" } },
        { { "a$" }, { "a$" } },
        { { "$n/$n" }, { "2.5/2.5" } },
        { { std::string(1, static_cast<char>('$' | 0x80)) + "x" }, { std::string(1, static_cast<char>('$' | 0x80)) + "x" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(subst(c.in), c.out) << c.in[0];
    // The process id differs from run to run, so the expected word is made at run time.
    EXPECT_EQ(subst({ "$$" }), Words { std::to_string(getpid()) });
}

TEST_F(DollarSubst, ValuesAreNotSubstitutedAgain)
{
    // The value comes first and the name second: indirect holds the text $x. A second pass over
    // the result would give a b c d.
    cp_vset("$x", "indirect", CP_TEXT);
    EXPECT_EQ(subst({ "$indirect" }), Words { "$x" });
}

TEST_F(DollarSubst, NamesRunOverDollarsAndDashes)
{
    // $a$b is one name, a$b; $a-x is a-x.
    cp_vset("joined", "a$b", CP_TEXT);
    cp_vset("dashed", "a-x", CP_TEXT);
    EXPECT_EQ(subst({ "$a$b", "$a-x" }), (Words { "joined", "dashed" }));
}

TEST_F(DollarSubst, EnvironmentAndErrors)
{
    setenv("ZN_TEST_ENV_VALUE", "from env", 1);
    // The environment is used here because no variable has this name. The blank in the value does
    // not split it into two words.
    EXPECT_EQ(subst({ "$ZN_TEST_ENV_VALUE" }), Words { "from env" });
    testing::internal::CaptureStderr();
    // One unknown name fails the whole list, including the good word before it.
    EXPECT_EQ(subst({ "ok", "$nosuch" }), Words { "FAILED" });
    EXPECT_EQ(subst({ "$#nosuch" }), Words { "FAILED" });
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: nosuch: no such variable.\nError: nosuch: no such variable.\n");
}

std::vector<const char*> pendingLines;
char* test_read_line(int)
{
    if (pendingLines.empty())
        return nullptr;
    // A heap copy is handed out because the queue holds string literals, which must not be freed.
    char* line = txt_clone(pendingLines.front());
    pendingLines.erase(pendingLines.begin());
    return line;
}

WordListNode* test_lex(const char* text)
{
    // Blank-separated words; an empty text gives one element without a word.
    Words words;
    std::string current;
    // The loop has no end condition because the terminating zero must still pass through the body
    // to store the last word.
    for (const char* p = text;; p++) {
        if (!*p || *p == ' ') {
            // Runs of blanks would otherwise add empty words.
            if (!current.empty())
                words.push_back(current);
            current.clear();
            if (!*p)
                break;
        } else {
            current += *p;
        }
    }
    if (words.empty())
        return static_cast<WordListNode*>(mem_alloc(sizeof(WordListNode)));
    return list_of(words);
}

TEST_F(DollarSubst, ReadsALineOfTheCommandInput)
{
    varScopeHooks.readCommandLine = test_read_line;
    varScopeHooks.lexText = test_lex;
    pendingLines = { "two words", "" };
    EXPECT_EQ(subst({ "$<" }), (Words { "two", "words" }));
    EXPECT_EQ(subst({ "$<" }), Words { "" });
    // Both queued lines are used up, so the reader returns null and the reference becomes the word
    // EOF.
    EXPECT_EQ(subst({ "$<" }), Words { "EOF" });
}

TEST_F(DollarSubst, VariableWords)
{
    var_record* list = nullptr;
    ASSERT_TRUE(cp_getvar("x", CP_LIST, &list));
    // A record on the stack wraps the list obtained from cp_getvar, so cp_varwl sees a complete
    // list variable. Just the words it returns are freed here.
    var_record whole {};
    whole.kind = CP_LIST;
    whole.value.list = list;
    WordListNode* words = cp_varwl(&whole);
    EXPECT_EQ(words_of(words), (Words { "a", "b", "c", "d" }));
    wordlist_free(words);
    var_record real {};
    real.kind = CP_DOUBLE;
    real.value.real = 5.08e-5;
    words = cp_varwl(&real);
    // Real values use a capital E and a two-digit exponent, with no trailing zeros.
    EXPECT_EQ(words_of(words), Words { "5.08E-05" });
    wordlist_free(words);
}

} // namespace
