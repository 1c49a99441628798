#include "input/values.h"

#include "circuit/util/memory.h"

#include "support/decimal_cases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using Reader = int (*)(const char**, char**, int);

int quoted(const char** cursor, char** token, int)
{
    return inp_quoted_token(cursor, token);
}

int number(const char** cursor, char** token, int)
{
    return inp_number_token(cursor, token);
}

struct TokenCase {
    const char* name;
    Reader reader;
    int gobble;
    const char* text;
    const char* token;
    const char* rest;  // where the cursor stands afterwards
};

struct NumberCase {
    const char* text;
    int gobble;
    double value;
    int error;
    const char* rest;
};

} // namespace

TEST(TokensTest, ReadersTable)
{
    const TokenCase cases[] = {
        { "general, gobble", inp_next_token, 1, " =r1 , next", "r1", "next" },
        { "general, no gobble", inp_next_token, 0, " =r1 , next", "r1", ", next" },
        { "closing parenthesis stays", inp_next_token, 1, "(r1)x", "r1", ")x" },
        { "a lone star", inp_next_token, 1, "*a", "*", "a" },
        { "star ends a word", inp_next_token, 1, "a*b", "a", "*b" },
        { "exponent stays whole", inp_next_token, 1, "1e-5 x", "1e-5", "x" },
        { "signed number", inp_next_token, 1, "-2.5e+3", "-2.5e+3", "" },
        { "minus after a number", inp_next_token, 1, "4-5", "4", "-5" },
        { "minus after a name", inp_next_token, 1, "a-b", "a", "-b" },
        { "end of text", inp_next_token, 1, "  ", "", "" },
        { "node with minus", inp_net_token, 1, "out-1 x", "out-1", "x" },
        { "node keeps its parenthesis", inp_net_token, 1, "v(3)", "v(3", ")" },
        { "quoted text", quoted, 0, "'abc' word", "abc", "word" },
        { "double quotes", quoted, 0, "=\"x y\"", "x", "y\"" },
        { "quoted number", number, 0, "'1+2' 3", "1+2", "3" },
        { "number token", number, 0, "(10k) x", "10k", ") x" },
    };
    for (const TokenCase& c : cases) {
        const char* cursor = c.text;
        char* token = nullptr;
        EXPECT_EQ(c.reader(&cursor, &token, c.gobble), 0);
        EXPECT_STREQ(token, c.token) << c.name;
        EXPECT_STREQ(cursor, c.rest) << c.name;
        mem_release(token);
    }
}

// Whole-token mode reads the number of the next token and consumes it;
// a token that is no number is left in the text.
TEST(TokensTest, ParseNumberTable)
{
    const NumberCase cases[] = {
        { "1.5meg", 1, 1.5e6, 0, "" },
        { "2mil", 1, 5.08e-5, 0, "" },    // 2 x 25.4e-6
        { "3M", 1, 3e-3, 0, "" },         // m is milli in any case
        { ".5u", 1, 5e-7, 0, "" },
        { "10kohm", 1, 1e4, 0, "" },      // anything after the scale letter is ignored
        { "1e3k", 1, 1e6, 0, "" },
        { "1e-3", 1, 1e-3, 0, "" },
        { "+1e-5 x", 1, 1e-5, 0, "x" },
        { "1.", 1, 1.0, 0, "" },
        { "-.5", 1, -0.5, 0, "" },
        { "2.2u", 1, 2.2e-6, 0, "" },
        { "5x", 1, 5.0, 0, "" },
        { ".", 1, 0.0, 0, "" },
        { "1d2", 1, 100.0, 0, "" },       // d is an exponent letter too
        { "7T", 1, 7e12, 0, "" },
        { "4g", 1, 4e9, 0, "" },
        { "3n", 1, 3e-9, 0, "" },
        { "6p", 1, 6e-12, 0, "" },
        { "8f", 1, 8e-15, 0, "" },
        { "1me", 1, 1e-3, 0, "" },        // meg needs its g
        { "1:2", 1, 0.0, 1, "1:2" },      // subcircuit node numbering
        { "k", 1, 0.0, 1, "k" },
        { "-", 1, 0.0, 1, "-" },
        { "abc", 1, 0.0, 1, "abc" },
        { "10kohm", 0, 1e4, 0, "kohm" },  // the scale letter is not consumed
        { "1:2", 0, 0.0, 1, "1:2" },
        { "-x", 0, 0.0, 1, "x" },         // left after the signs
        { "'1'5", 1, 1.0, 0, "5" },       // a quoted number ends at its quote
        { "1d-2", 1, 1.0, 0, "-2" },      // the sign ends the token "1d": no exponent
        { "3D+1 x", 1, 3.0, 0, "+1 x" },
    };
    for (const NumberCase& c : cases) {
        const char* cursor = c.text;
        int error = -1;
        double value = inp_parse_number(&cursor, &error, c.gobble);
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_STREQ(cursor, c.rest) << c.text << " gobble " << c.gobble;
    }
}

// Every number is the correctly rounded double of its decimal text, as
// strtod gives it: 1e23 is not 10^23 built as a power (one unit in the
// last place above), 2.2u is the double nearest 2.2e-6.
TEST(TokensTest, NumbersAreRoundedOnceAsStrtodRoundsThem)
{
    int wrong = 0;
    for (const DecimalCase& c : decimalCases(true, true, true)) {
        for (int gobble : { 1, 0 }) {
            const char* cursor = c.text.c_str();
            int error = -1;
            const double value = inp_parse_number(&cursor, &error, gobble);
            EXPECT_EQ(error, 0) << c.text;
            const double expected = std::strtod(c.plain.c_str(), nullptr);
            if (value != expected && ++wrong <= 10)
                ADD_FAILURE() << c.text << " gobble " << gobble << ": " << value << " against " << expected;
        }
        const std::string negative = "-" + c.text;
        const char* cursor = negative.c_str();
        int error = -1;
        EXPECT_EQ(inp_parse_number(&cursor, &error, 1), -std::strtod(c.plain.c_str(), nullptr)) << negative;
    }
    EXPECT_EQ(wrong, 0);
}

TEST(TokensTest, HugeExponentsDoNotOverflowTheReader)
{
    const char* text = "1e99999999999999999999";
    int error = 0;
    double value = inp_parse_number(&text, &error, 1);
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(std::isinf(value));
}
