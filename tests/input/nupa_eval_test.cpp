// The brace-expression language: operators, precedence, numbers, functions
// and the error messages.
#include "input/inp_limits.h"
#include "input/nupa.h"

#include "circuit/util/dstring.h"
#include "circuit/util/errors.h"

#include "support/decimal_cases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <string>

namespace {

// Collects what the evaluator reports on the error stream.
class NupaEvalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        errors_ = std::tmpfile();
        cp_error_stream = errors_;
        dict_ = np_init_dictionary();
    }
    void TearDown() override
    {
        np_free_dictionary(dict_);
        cp_error_stream = nullptr;
        std::fclose(errors_);
    }
    std::string errors()
    {
        std::fflush(errors_);
        std::rewind(errors_);
        std::string text;
        char buffer[512];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, errors_)) > 0)
            text.append(buffer, n);
        return text;
    }
    double value(const char* text, bool* failed = nullptr)
    {
        bool error = false;
        double v = np_formula(dict_, text, &error);
        if (failed)
            *failed = error;
        else
            EXPECT_FALSE(error) << text << ": " << errors();
        return v;
    }

    FILE* errors_ = nullptr;
    NupaDictionary* dict_ = nullptr;
};

struct ValueCase {
    const char* text;
    double expected;
};

// Worked by hand from the operator table: levels 2 (^) to 7 (|), every
// operator left-associative, ^ on abs(x).
const ValueCase kValues[] = {
    { "2+3*4", 14 },          // * binds tighter than +
    { "2^3^2", 64 },          // (2^3)^2
    { "-2^2", -4 },           // 0 - 2^2
    { "(-2)^3", 8 },          // abs(-2)^3
    { "pow(-2,3)", -8 },      // the C library power keeps the sign
    { "pwr(-2,3)", 8 },       // abs(a)^x
    { "7 % 3", 1 },
    { "(0-7) % 3", -1 },      // -7 - trunc(-7/3)*3
    { "7 mod 3", 1 },
    { "(0-7) \\ 2", 3 },      // abs(-3.5) truncated
    { "(0-7) div 2", 3 },
    { "1 & 0", 0 },           // the smaller
    { "2 & 3", 2 },
    { "2 && 3", 2 },
    { "2 | 3", 3 },           // the larger
    { "2 or 3", 3 },
    { "2 and 3", 2 },
    { "ternary_fcn(0.5,1,2)", 2 },  // 0.5 truncates to 0
    { "ternary_fcn(1.5,1,2)", 1 },
    { "1meg", 1e6 },
    { "1m", 1e-3 },
    { "1t", 1 },              // no tera
    { "10uF", 1e-5 },
    { "2k", 2000 },
    { "3g", 3e9 },
    { "5n", 5e-9 },
    { "3 * -2", -6 },
    { "2--3", 5 },
    { "1 < 2", 1 },
    { "2 <= 1", 0 },
    { "2 == 2", 1 },
    { "2 = 2", 1 },
    { "2 <> 3", 1 },
    { "2 != 2", 0 },
    { "!0", 1 },
    { "not 3", 0 },
    { "0^0", 0 },             // abs(x) below 1e-30 gives 0
    { "sqr(3)", 9 },
    { "max(2,5)", 5 },
    { "min(2,5)", 2 },
    { "int(-1.5)", -2 },      // floor
    { "sgn(-3)", -1 },
    { "sgn(0)", 0 },
    { "abs(-4)", 4 },
    { "v(7)", 7 },
    { "(1,2,3)", 3 },         // a group's value is its last argument
    { "2 ** 3", 8 },
    { "1+2 < 4", 1 },         // + before the comparison
    { "3 | 1 & 2", 3 },       // & (level 6) before | (level 7)
    { "52-5555", -5503 },     // a number ends where its digits do
    { "1e-3-2", -1.999 },     // the exponent's sign is the number's own
    { "1.5E+2+1", 151 },
    { "3m-1", -0.997 },
    { "0x10-1", 15 },         // strtod's hexadecimal form
    { "0x1p-2*4", 1 },
};

class NupaValueTable : public NupaEvalTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(NupaValueTable, EvaluatesByTheTable)
{
    EXPECT_NEAR(value(GetParam().text), GetParam().expected, 1e-12 * std::fabs(GetParam().expected) + 1e-30)
        << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Operators, NupaValueTable, ::testing::ValuesIn(kValues));

// A number with a scale letter is the correctly rounded double of its
// decimal value (2.2u is the double nearest 2.2e-6, not 2.2 times 1e-6);
// there is no t and no mil here.
TEST_F(NupaEvalTest, NumbersAreRoundedOnceAsStrtodRoundsThem)
{
    int wrong = 0;
    for (const DecimalCase& c : decimalCases(false, false, true)) {
        const double v = value(c.text.c_str());
        const double expected = std::strtod(c.plain.c_str(), nullptr);
        if (v != expected && ++wrong <= 10)
            ADD_FAILURE() << c.text << ": " << v << " against " << expected;
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(NupaEvalTest, LogIsNatural)
{
    EXPECT_NEAR(value("log(exp(2))"), 2.0, 1e-12);
    EXPECT_NEAR(value("ln(exp(3))"), 3.0, 1e-12);
}

TEST_F(NupaEvalTest, SymbolsComeFromTheInnermostLevel)
{
    np_define(dict_, "A", 'N', 'R', 2.0, 0);
    EXPECT_EQ(value("3 * (-a)"), -6);
    np_scope(dict_, 'u', "X1");
    np_define(dict_, "A", 'N', 'R', 5.0, 0);
    EXPECT_EQ(value("a+1"), 6);
    np_scope(dict_, 'o');
    EXPECT_EQ(value("a+1"), 3);
    // Closing the level exported its number.
    EXPECT_TRUE(dict_->instanceTable);
    EXPECT_NE(np_lookup(dict_, "A"), nullptr);
}

TEST_F(NupaEvalTest, DefinedTellsWhetherANameHasAnEntry)
{
    np_define(dict_, "W", 'N', 'R', 1.0, 0);
    EXPECT_EQ(value("defined(w)"), 1);
    EXPECT_EQ(value("defined(q)"), 0);
}

TEST_F(NupaEvalTest, SubcircuitAndModelNamesKeepTheirMeaning)
{
    np_define(dict_, "SUB", 'N', 'U', 0.0, 4);
    np_define(dict_, "SUB", 'N', 'R', 2.0, 0);
    EXPECT_EQ(np_lookup(dict_, "SUB")->entryKind, 'U');
    bool failed = false;
    value("sub*2", &failed);
    EXPECT_TRUE(failed);
    EXPECT_NE(errors().find("Undefined number [SUB]"), std::string::npos);
}

struct ErrorCase {
    const char* text;
    const char* message;
};

const ErrorCase kErrors[] = {
    { "3 * -a", " Problem with formula eval -- wrongly determined negation!" },
    { "nosuch + 1", "Undefined number [NOSUCH]" },
    { "2 # 3", "Syntax error: letter [#]" },
    { "2 while 3", " Unexpected Keyword" },
    { "defined 3", " Defined() syntax" },
    { "(2+3", "Closing \")\" not found." },
    { "2 3", " Misplaced operator" },
    { "2 * / 3", " Misplaced operator" },
    { "   ", " Expression err: " },
    { "2 +", " Expression err: 2 +" },
    { ".", "Number format error: \".\"" },
};

class NupaErrorTable : public NupaEvalTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(NupaErrorTable, ReportsAndGivesOne)
{
    np_define(dict_, "A", 'N', 'R', 2.0, 0);
    bool failed = false;
    EXPECT_EQ(value(GetParam().text, &failed), 1.0);
    EXPECT_TRUE(failed);
    EXPECT_NE(errors().find(GetParam().message), std::string::npos) << errors();
    EXPECT_EQ(dict_->errorCount, 1);
}

INSTANTIATE_TEST_SUITE_P(Messages, NupaErrorTable, ::testing::ValuesIn(kErrors));

// Parentheses nest up to INP_PAREN_DEPTH_LIMIT levels (a function call's
// are a level too); one more is an error, and so is a text 100,000 deep
// (which overflowed the stack), without a level of recursion per level.
TEST_F(NupaEvalTest, ParenthesesBeyondTheDepthLimitAreAnError)
{
    auto nested = [](int levels, const char* open) {
        std::string text;
        for (int i = 0; i < levels; i++)
            text += open;
        return text + "2" + std::string(static_cast<size_t>(levels), ')');
    };
    bool failed = true;
    EXPECT_EQ(value(nested(INP_PAREN_DEPTH_LIMIT, "(").c_str(), &failed), 2.0);
    EXPECT_FALSE(failed) << errors();
    EXPECT_EQ(value(nested(INP_PAREN_DEPTH_LIMIT, "abs(-").c_str(), &failed), 2.0);
    EXPECT_FALSE(failed) << errors();
    for (int levels : { INP_PAREN_DEPTH_LIMIT + 1, 100000 }) {
        failed = false;
        EXPECT_EQ(value(nested(levels, "(").c_str(), &failed), 1.0) << levels;
        EXPECT_TRUE(failed) << levels;
        EXPECT_NE(errors().find(INP_TOO_DEEP_TEXT), std::string::npos) << levels;
    }
}

TEST_F(NupaEvalTest, ErrorsNameTheLineWhileOneIsProcessed)
{
    dict_->srcLine = 12;
    dict_->origLine = 4;
    bool failed = false;
    value("q", &failed);
    EXPECT_EQ(errors(), "Original line no.: 4, new internal line no.: 12:\nUndefined number [Q]\n");
}

TEST_F(NupaEvalTest, EvaluateWritesSeventeenCharacters)
{
    std::string out;
    EXPECT_FALSE(evaluate(dict_, &out, "2*1000", 0));
    EXPECT_EQ(out, "  2.000000000e+03");
    EXPECT_EQ(out.size(), 17u);
    np_define(dict_, "K", 'N', 'R', -0.5, 0);
    EXPECT_FALSE(evaluate(dict_, &out, "k", 1));
    EXPECT_EQ(out, " -5.000000000e-01");
    EXPECT_TRUE(evaluate(dict_, &out, "nosuch", 1));
}

TEST_F(NupaEvalTest, UnderflowOfTheLevelsIsAnError)
{
    EXPECT_TRUE(np_scope(dict_, 'o'));
    EXPECT_NE(errors().find(" Subckt Stack underflow."), std::string::npos);
}

TEST_F(NupaEvalTest, RandomFunctionsStayNearTheirNominal)
{
    // unif(nom, rvar) lies within nom * (1 +- rvar); aunif(nom, avar) within
    // nom +- avar; limit gives one of the two ends.
    for (int i = 0; i < 50; i++) {
        double u = value("unif(10, 0.1)");
        EXPECT_GE(u, 9.0);
        EXPECT_LE(u, 11.0);
        double a = value("aunif(10, 2)");
        EXPECT_GE(a, 8.0);
        EXPECT_LE(a, 12.0);
        double l = value("limit(10, 2)");
        EXPECT_TRUE(l == 8.0 || l == 12.0);
    }
    // A zero spread gives the nominal exactly.
    EXPECT_EQ(value("agauss(5, 0, 3)"), 5);
    EXPECT_EQ(value("gauss(5, 0, 3)"), 5);
}

TEST(NupaTextHelpers, SubstringsAreCutToTheText)
{
    char array[16];
    DynString buffer;
    dstr_init(&buffer, array, sizeof array);
    np_substring(&buffer, "abcdef", 2, 3);
    EXPECT_STREQ(buffer.buffer, "cde");
    np_substring(&buffer, "abcdef", 4, 10);
    EXPECT_STREQ(buffer.buffer, "ef");
    np_substring(&buffer, "abcdef", 6, 1);
    EXPECT_STREQ(buffer.buffer, "");
    np_substring_upper(&buffer, "abcdef", 0, 2);
    EXPECT_STREQ(buffer.buffer, "AB");
    np_copy_lower(&buffer, "MiXeD text that is longer than the buffer");
    EXPECT_STREQ(buffer.buffer, "mixed text that is longer than the buffer");
    np_append_int(&buffer, -12);
    EXPECT_EQ(std::string(buffer.buffer).substr(buffer.length - 3), "-12");
    dstr_free(&buffer);
    EXPECT_EQ(np_char_pos('c', "abc"), 2);
    EXPECT_EQ(np_text_pos("zz", "abc"), -1);
    EXPECT_EQ(np_trunc(-2.7), -2);
    EXPECT_TRUE(txt_prefix_nocase(".PARAM", ".param x=1"));
    EXPECT_FALSE(txt_prefix_nocase(".PARAM", ".par"));
}

} // namespace
