// numparse and the set forms.
#include "frontend/vars/variables.h"

#include "circuit/util/memory.h"
#include "circuit/util/wordlist.h"

#include "support/decimal_cases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// These cases drive numparse, which reads a number with its scale suffix through a cursor and
// returns null if there is none, and cp_parse_setform, which turns the words of a set command into
// a chain of variable records. Numbers are checked first against a table, then for exact rounding
// against strtod, then in strict mode. The set-form tests free the word list before they look at
// the records, so the records must hold their own text. Strict mode is a global switch and has to
// be turned off again.
struct NumberCase {
    const char* text;
    bool parses;
    double value;       // worked out by hand from the suffix table
    const char* rest;   // what the cursor is left on
};

class Numparse : public ::testing::TestWithParam<NumberCase> {};

TEST_P(Numparse, Value)
{
    const NumberCase& c = GetParam();
    const char* cursor = c.text;
    const double* value = numparse(&cursor);
    ASSERT_EQ(value != nullptr, c.parses) << c.text;
    // A refused text has no value to read, and its cursor position is not checked.
    if (!value)
        return;
    // The tolerance is relative, because the table runs from 1e-15 to 7e12. For 1.5e6 it allows a
    // difference of 1.5e-6.
    EXPECT_NEAR(*value, c.value, std::fabs(c.value) * 1e-12) << c.text;
    EXPECT_STREQ(cursor, c.rest) << c.text;
}

// Letters after the suffix are passed over, so "10kohm" is 10 * 1000 with nothing left. A comma is
// not, so "2,3" gives 2 and leaves ",3" for the caller. The exponent may have a fraction, and a
// sign or a point without a digit is no number.
INSTANTIATE_TEST_SUITE_P(
    Cases, Numparse,
    ::testing::Values(NumberCase { "1.5meg", true, 1.5e6, "" },      // meg: 10^6
                      NumberCase { "2mil", true, 5.08e-5, "" },      // 2 * 25.4 * 10^-6
                      NumberCase { "3M", true, 0.003, "" },          // any other m: 10^-3
                      NumberCase { "10kohm", true, 1e4, "" },        // k, then letters skipped
                      NumberCase { ".5u", true, 5e-7, "" },
                      NumberCase { "1e-3.5", true, 3.1622776601683794e-4, "" },  // 10^-3.5
                      NumberCase { "-2.5p", true, -2.5e-12, "" },
                      NumberCase { "+4G", true, 4e9, "" },
                      NumberCase { "7t", true, 7e12, "" },
                      NumberCase { "1f", true, 1e-15, "" },
                      NumberCase { "3n", true, 3e-9, "" },
                      NumberCase { "42", true, 42, "" },
                      NumberCase { "5v_x", true, 5, "" },            // letters and underscores skipped
                      NumberCase { "2,3", true, 2, ",3" },
                      NumberCase { "abc", false, 0, "" },
                      NumberCase { ".", false, 0, "" },
                      NumberCase { "-x", false, 0, "" }));

// Every number is the correctly rounded double of its decimal text, as
// strtod gives it (1e23 is not 10^23 built as a power, 2.2u is the double
// nearest 2.2e-6).
TEST(NumparseRounding, NumbersAreRoundedOnceAsStrtodRoundsThem)
{
    int wrong = 0;
    for (const DecimalCase& c : decimalCases(true, true, false)) {
        const char* cursor = c.text.c_str();
        const double* value = numparse(&cursor);
        ASSERT_NE(value, nullptr) << c.text;
        // strtod reads the same number written without a suffix and serves as the reference.
        const double expected = std::strtod(c.plain.c_str(), nullptr);
        // The comparison is exact, since a correctly rounded result leaves no room for tolerance.
        // Every mismatch is counted, but just the first ten are printed.
        if (*value != expected && ++wrong <= 10)
            ADD_FAILURE() << c.text << ": " << *value << " against " << expected;
    }
    EXPECT_EQ(wrong, 0);
}

TEST(NumparseStrict, TextAfterADigitMustBeginWithAnUnderscore)
{
    ft_strictnumparse = true;
    // "1kohm" passes because k is a scale suffix and the letters follow the suffix, not a digit.
    // The x in "10x" is no suffix, so that text is refused.
    for (const char* good : { "10", "10_ohm", "1k", "1kohm" }) {
        const char* cursor = good;
        EXPECT_NE(numparse(&cursor), nullptr) << good;
    }
    const char* bad = "10x";
    EXPECT_EQ(numparse(&bad), nullptr);
    // Other tests need the lenient mode, where "5v_x" is 5. The checks above are EXPECTs, so a
    // failure still reaches this line.
    ft_strictnumparse = false;
}

WordListNode* words_from(const std::vector<const char*>& words)
{
    std::vector<const char*> array(words);
    array.push_back(nullptr);
    return wordlist_from_argv(array.data());
}

TEST(SetForm, NamesValuesAndLists)
{
    // The words mix the accepted spellings: a bare name, an equals sign standing alone, "d=4" in
    // one word, and "=five" joined to the value. Quotes are taken off both the name q and its
    // value.
    WordListNode* words = words_from({ "a", "b", "=", "2", "c", "=", "(", "1", "x", "3", ")", "d=4", "e", "=five",
                                       "\"q\"", "=", "\"quoted text\"" });
    var_record* vars = cp_parse_setform(words);
    wordlist_free(words);
    // The records come back in the reverse order of the words.
    std::vector<std::string> names;
    for (var_record* v = vars; v; v = v->next)
        names.push_back(v->name);
    EXPECT_EQ(names, (std::vector<std::string> { "q", "e", "d", "c", "b", "a" }));
    var_record* q = vars;
    EXPECT_EQ(q->kind, CP_TEXT);
    EXPECT_STREQ(q->value.text, "quoted text");
    EXPECT_EQ(q->next->kind, CP_TEXT);
    EXPECT_STREQ(q->next->value.text, "five");
    EXPECT_EQ(q->next->next->value.real, 4);
    // From the head the order is q, e, d, c, so c is three links on, with b and a after it.
    var_record* c = q->next->next->next;
    ASSERT_EQ(c->kind, CP_LIST);
    var_record* e1 = c->value.list;
    EXPECT_EQ(e1->kind, CP_DOUBLE);
    // List elements carry no name, and unlike the records they keep the order of the words: 1, x,
    // 3.
    EXPECT_EQ(e1->name, nullptr);
    EXPECT_EQ(e1->next->kind, CP_TEXT);
    EXPECT_EQ(e1->next->next->value.real, 3);
    EXPECT_EQ(c->next->value.real, 2);
    EXPECT_EQ(c->next->next->kind, CP_BOOL);
    cp_free_vars(vars);
}

TEST(SetForm, NestedListsKeepTheirParentheses)
{
    WordListNode* words = words_from({ "l", "=", "(", "(", "a", ")", ")" });
    var_record* vars = cp_parse_setform(words);
    wordlist_free(words);
    std::vector<std::string> elements;
    for (var_record* e = vars->value.list; e; e = e->next)
        elements.push_back(e->value.text);
    // The outer pair delimits the list and disappears. The inner pair stays as two text elements,
    // so the result is flat and not a list within a list.
    EXPECT_EQ(elements, (std::vector<std::string> { "(", "a", ")" }));
    cp_free_vars(vars);
}

TEST(SetForm, MalformedFormsSetNothing)
{
    struct {
        std::vector<const char*> words;
        const char* message;
    } cases[] = {
        { { "a", "=" }, "Error: bad set form.\n" },
        { { "a=" }, "Error:  a equals what?.\n" },
        { { "a", "=", "(", "1" }, "Error: bad set form.\n" },
    };
    // An equals sign with nothing after it gets a different message when it is joined to the name.
    // In all three cases the result is null.
    for (const auto& c : cases) {
        WordListNode* words = words_from(c.words);
        testing::internal::CaptureStderr();
        EXPECT_EQ(cp_parse_setform(words), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        // The caller still owns the words after a failed parse.
        wordlist_free(words);
    }
}

} // namespace
