/*
 * Pins down the text helpers on small literal inputs, edge cases included: comparisons with and
 * without case, splitting, squeezing of parentheses and a family of tokenisers. The tokenisers
 * share one signature: each advances the caller's cursor and returns a token the caller releases,
 * or null when there is none. That lets tokens_of drive them all from one table.
 */
#include "circuit/util/text.h"

#include "circuit/util/memory.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

using Tokeniser = char* (*)(const char**);

// Runs a tokeniser over a text and gives every token, "<null>" at the end.
std::vector<std::string> tokens_of(Tokeniser tokeniser, const char* text, int limit = 8)
{
    std::vector<std::string> out;
    const char* cursor = text;
    // The limit is needed because a tokeniser can return an empty token without moving the cursor,
    // as at a parenthesis; waiting for null would then never end.
    for (int i = 0; i < limit; i++) {
        char* token = tokeniser(&cursor);
        if (!token) {
            out.push_back("<null>");
            break;
        }
        out.emplace_back(token);
        mem_release(token);
    }
    return out;
}

} // namespace

// The two tests treat the empty string differently: it is a prefix of every text, but txt_contains
// reports it as not contained, unlike strstr.
TEST(TextTest, PrefixAndContainment)
{
    EXPECT_TRUE(txt_is_prefix("", "abc"));
    EXPECT_TRUE(txt_is_prefix("ab", "abc"));
    EXPECT_FALSE(txt_is_prefix("aB", "abc"));
    EXPECT_FALSE(txt_is_prefix("abcd", "abc"));
    EXPECT_TRUE(txt_contains("v(a)#branch", "#branch"));
    EXPECT_FALSE(txt_contains("v(a)#branch", ""));
    EXPECT_FALSE(txt_contains("", "a"));
}

TEST(TextTest, CaseInsensitiveComparisons)
{
    EXPECT_TRUE(txt_equal_nocase("Resistor", "rESISTOR"));
    EXPECT_FALSE(txt_equal_nocase("res", "resistor"));
    // The last argument is the least number of characters that count as an abbreviation: TIT has
    // the 3 needed, ti has too few, and titles runs past the word itself. A null stays false even
    // with a minimum of 0.
    EXPECT_TRUE(txt_abbrev_nocase("title", "TIT", 3));
    EXPECT_FALSE(txt_abbrev_nocase("title", "ti", 3));
    EXPECT_FALSE(txt_abbrev_nocase("title", "titles", 3));
    EXPECT_FALSE(txt_abbrev_nocase(nullptr, "t", 0));
    // T, r, a, n and s agree; the sixth letters, i and F, do not.
    EXPECT_EQ(txt_common_prefix_nocase("Transient", "TRANSFER"), 5);
    EXPECT_EQ(txt_common_prefix_nocase(nullptr, "x"), 0);
}

// The case-blind prefix test folds letters as tolower does in the "C"
// locale the program runs in, and nothing else: checked against the library
// for every pair of bytes, then on whole words.
TEST(TextTest, CaseBlindPrefixFoldsAsTheCLocale)
{
    // Byte 0 is left out because it would end the string and turn the prefix into an empty one,
    // which matches everything.
    for (int a = 1; a < 256; a++) {
        for (int b = 1; b < 256; b++) {
            const char prefix[] = { static_cast<char>(a), '\0' };
            const char text[] = { static_cast<char>(b), 'x', '\0' };
            ASSERT_EQ(txt_prefix_nocase(prefix, text), std::tolower(a) == std::tolower(b)) << a << " " << b;
        }
        // Where char is signed, bytes above 127 would widen to negative numbers and never equal
        // tolower's result, hence the cast.
        ASSERT_EQ(static_cast<unsigned char>(txt_ascii_lower(static_cast<char>(a))), std::tolower(a)) << a;
    }
    // Several rows pair bytes that differ only in bit 0x20, the bit that separates upper from
    // lower case: blank and terminator, @ and `, [ and {. Folding by that bit without checking for
    // a letter would match them wrongly.
    struct {
        const char* prefix;
        const char* text;
        bool expected;
    } cases[] = {
        { ".PARAM", ".param x=1", true },
        { ".param", ".PaRaM", true },
        { ".param", ".par", false },   // the text ends first
        { " ", "", false },           // a blank is no match for the end
        { "", "anything", true },
        { "@a", "`a", false },        // 0x40 and 0x60 are no letters
        { "[", "{", false },
        { "\xC9t", "\xE9t", false },  // bytes above 127 keep their case
        { "\xC9T", "\xC9t", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(txt_prefix_nocase(c.prefix, c.text), c.expected) << c.prefix << " / " << c.text;
}

TEST(TextTest, SmallTests)
{
    EXPECT_EQ(txt_leading_int("123abc"), 123);
    // Only digits count, so a minus sign ends the number before it starts and gives 0.
    EXPECT_EQ(txt_leading_int("-5"), 0);
    EXPECT_FALSE(txt_has_arith_char("a,b"));
    EXPECT_TRUE(txt_has_arith_char("a-b"));
    EXPECT_TRUE(txt_has_arith_char("x|y"));
    // The conversions work in place, so the word has to be a writable array and not a literal.
    char word[] = "MiXeD";
    txt_lower(word);
    EXPECT_STREQ(word, "mixed");
    txt_upper(word);
    EXPECT_STREQ(word, "MIXED");
    txt_lower(nullptr);
}

TEST(TextTest, SplitCommasTrimsAroundCommas)
{
    char* parts[4] = {};
    int n = txt_split_commas("a ,  b,c  ", parts);
    ASSERT_EQ(n, 3);
    EXPECT_STREQ(parts[0], "a");
    EXPECT_STREQ(parts[1], "b");
    EXPECT_STREQ(parts[2], "c  ");  // the remainder is copied as it stands
    // Only the first n slots were filled, each with a copy of its own.
    for (int i = 0; i < n; i++)
        mem_release(parts[i]);
}

TEST(TextTest, SqueezeParens)
{
    // Blanks before the first character go as well, although they lie outside the parentheses.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        { "  \tv( a , b ) x", "v(a,b) x" },   // blanks inside parentheses dropped, outside kept
        { "f(a (b) c) d", "f(a(b) c) d" },    // only up to the first closing parenthesis
        { "g( x y", "g(xy" },                 // no closing parenthesis: the rest without blanks
    };
    for (const Case& c : cases) {
        char* out = txt_squeeze_parens(c.in);
        EXPECT_STREQ(out, c.out) << c.in;
        mem_release(out);
    }
}

TEST(TextTest, SkipToParens)
{
    const char* text = "v(a)";
    const char* cursor = text;
    // The result tells whether the text is used up after the skip, not whether a parenthesis was
    // found. Here a) is left, so it is false; with abc there is no parenthesis, the cursor runs to
    // the end and it is true.
    EXPECT_FALSE(txt_skip_to_lparen(&cursor));
    EXPECT_STREQ(cursor, "a)");
    EXPECT_TRUE(txt_skip_to_rparen(&cursor));  // nothing follows ')'
    cursor = "abc";
    EXPECT_TRUE(txt_skip_to_lparen(&cursor));
    EXPECT_STREQ(cursor, "");
}

TEST(TextTest, Tokenisers)
{
    // Within parentheses tok_read_balanced keeps commas but still breaks at a blank, whereas
    // tok_read_outvar drops the blanks and keeps the token whole. tok_read_outvar gives null for a
    // word that starts with neither v nor i, which is why rest in the first outvar row yields no
    // token.
    struct Case {
        const char* name;
        Tokeniser tokeniser;
        const char* text;
        std::vector<std::string> expected;
    } cases[] = {
        { "balanced", tok_read_balanced, "f(a,b), x", { "f(a,b)", "x", "<null>" } },
        { "balanced blank in parens", tok_read_balanced, "f(a, b)", { "f(a,", "b)", "<null>" } },
        { "balanced", tok_read_balanced, "v(a,b),x", { "v(a,b)", "x", "<null>" } },
        { "plain", tok_read_plain, "  abc def", { "abc", "def", "<null>" } },
        { "noparen", tok_read_noparen, "a,b (c", { "a,b", "" } },
        { "node", tok_read_node, " (a, b)", { "a", "b", "<null>" } },
        { "outvar", tok_read_outvar, "= i(vin) rest", { "i(vin)", "<null>" } },
        { "outvar spaced", tok_read_outvar, "v( a , b ), v(c)", { "v(a,b)", "v(c)", "<null>" } },
        { "outvar no paren", tok_read_outvar, "vdd", { "vd", "<null>" } },
        { "outvar not v or i", tok_read_outvar, "xa", { "<null>" } },
    };
    for (const Case& c : cases) {
        // The expected size is the limit, so a row without <null> at its end, like noparen, checks
        // just its first tokens.
        auto got = tokens_of(c.tokeniser, c.text, static_cast<int>(c.expected.size()));
        EXPECT_EQ(got, c.expected) << c.name << ": " << c.text;
    }
}

TEST(TextTest, PlainStopsAtParenWithoutMoving)
{
    const char* text = "(x";
    const char* cursor = text;
    // An empty token is not the end of the text, which would be null. A caller looping over tokens
    // has to step past the parenthesis itself.
    char* token = tok_read_plain(&cursor);
    ASSERT_NE(token, nullptr);
    EXPECT_STREQ(token, "");
    EXPECT_EQ(cursor, text);
    mem_release(token);
}

TEST(TextTest, CopyRange)
{
    const char* text = "resistor";
    // The end pointer is exclusive: offsets 1 to 3 are copied, 4 - 1 = 3 characters.
    char* part = txt_copy_range(text + 1, text + 4);
    EXPECT_STREQ(part, "esi");
    mem_release(part);
}
