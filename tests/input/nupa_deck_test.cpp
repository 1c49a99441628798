// Numeric parameters in a deck: placeholders of the copy pass, the
// evaluation pass line by line, subcircuit bindings and the end of a pass.
#include "input/nupa.h"

#include "circuit/util/errors.h"
#include "circuit/util/memory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Drives the two passes on small decks: nupa_copy turns each line into a text with placeholders,
// then nupa_eval_line rewrites that text in place. Line n is kept at texts_[n - 1], and error
// output goes to a temporary file that errors() reads back.
class NupaDeckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        errors_ = std::tmpfile();
        cp_error_stream = errors_;
        nupa_init();
    }
    void TearDown() override
    {
        // The fixture owns the strings that nupa_copy returned.
        for (char* text : texts_)
            mem_release(text);
        nupa_reset();
        // The global stream pointer is cleared before the file closes, so nothing can write to a
        // closed file through it.
        cp_error_stream = nullptr;
        std::fclose(errors_);
    }
    std::string errors()
    {
        // Reading runs to the end of the file, so later messages are appended and another call
        // returns everything reported so far.
        std::fflush(errors_);
        std::rewind(errors_);
        std::string text;
        char buffer[512];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, errors_)) > 0)
            text.append(buffer, n);
        return text;
    }
    // Copies the lines (numbered from 1) as the copy pass does.
    void copy(const std::vector<std::string>& lines)
    {
        for (size_t k = 0; k < lines.size(); k++) {
            // The subcircuit name is entered before its own line is copied, so it is known when
            // later instance lines are copied.
            if (lines[k].rfind(".subckt", 0) == 0)
                np_define_subckt(lines[k].c_str(), static_cast<int>(k + 1), 'U');
            texts_.push_back(nupa_copy(lines[k].c_str(), static_cast<int>(k + 1)));
        }
    }
    // Evaluates the copied lines in the order given (line numbers from 1),
    // as they stand in an expanded deck.
    void evaluate_lines(const std::vector<int>& order)
    {
        for (int line : order)
            nupa_eval_line(texts_[static_cast<size_t>(line - 1)], line, line);
    }
    void run(const std::vector<std::string>& lines)
    {
        // The whole deck is copied before any line is evaluated. Copying numbers lines from 1
        // while evaluation numbers them by their place in texts_, so the two agree when texts_
        // starts empty.
        size_t first = texts_.size();
        copy(lines);
        for (size_t k = first; k < texts_.size(); k++)
            nupa_eval_line(texts_[k], static_cast<int>(k + 1), static_cast<int>(k + 1));
    }
    static std::vector<std::string> words(const char* text)
    {
        std::vector<std::string> out;
        std::string word;
        for (const char* p = text;; p++) {
            // The terminator counts as a separator, so the last word is kept; empty words are
            // skipped because values are padded with spaces.
            if (!*p || *p == ' ') {
                if (!word.empty())
                    out.push_back(word);
                word.clear();
                if (!*p)
                    break;
            } else {
                word += *p;
            }
        }
        return out;
    }
    // Names must be given in upper case, as the dictionary holds them. A missing name fails the
    // test and gives -1e99 instead of reading through a null pointer.
    double number(const char* name)
    {
        NupaEntry* entry = np_lookup(nupa_dictionary, name);
        EXPECT_NE(entry, nullptr) << name;
        return entry ? entry->value : -1e99;
    }

    FILE* errors_ = nullptr;
    std::vector<char*> texts_;
};

TEST_F(NupaDeckTest, BraceExpressionBecomesPlaceholderThenValue)
{
    texts_.push_back(nupa_copy(".param k=1000", 1));
    texts_.push_back(nupa_copy("r1 a b {2*k}", 2));
    // The placeholder is 17 characters with a space on each side. The value has the same width,
    // two spaces and 15 characters for 2000, so it fits in place and leaves four spaces after "b".
    EXPECT_STREQ(texts_[1], "r1 a b  numparm__00000001 ");
    EXPECT_EQ(nupa_line_kind(1), 'P');
    EXPECT_EQ(nupa_line_kind(2), 'B');
    nupa_eval_line(texts_[0], 1, 1);
    EXPECT_EQ(nupa_eval_line(texts_[1], 2, 2), 1);
    EXPECT_STREQ(texts_[1], "r1 a b    2.000000000e+03 ");
}

TEST_F(NupaDeckTest, TwoExpressionsFillConsecutivePlaceholdersLeftToRight)
{
    run({ "c1 a b {1+1} {3}" });
    EXPECT_EQ(words(texts_[0]), (std::vector<std::string> { "c1", "a", "b", "2.000000000e+00", "3.000000000e+00" }));
}

struct ParamLineCase {
    const char* line;
    double value;  // of X, worked out by hand
};

// Powers group from the left, so 2^3^2 is 8^2 = 64, and ^ takes the absolute value of its base, so
// (-2)^3 is 8 while pow keeps the sign. For (0-7) div 2, 3.5 is truncated to 3. The 0.5 in
// ternary_fcn truncates to 0 and picks the last argument.
const ParamLineCase kParamLines[] = {
    { ".param x=2+3*4", 14 },        { ".param x=2^3^2", 64 },         { ".param x=-2^2", -4 },
    { ".param x=(-2)^3", 8 },        { ".param x=pow(-2,3)", -8 },     { ".param x=7%3", 1 },
    { ".param x=(0-7)%3", -1 },      { ".param x=(0-7) div 2", 3 },    { ".param x=2&3", 2 },
    { ".param x=2|3", 3 },           { ".param x=ternary_fcn(0.5,1,2)", 2 }, { ".param x=1t", 1 },
    { ".param x=1meg", 1e6 },        { ".param x={2*3}", 6 },          { ".param x=1; y=2", 1 },
};

class NupaParamLine : public NupaDeckTest, public ::testing::WithParamInterface<ParamLineCase> {};

TEST_P(NupaParamLine, DefinesTheNumber)
{
    run({ GetParam().line });
    EXPECT_DOUBLE_EQ(number("X"), GetParam().value) << GetParam().line << errors();
    EXPECT_EQ(nupa_dictionary->errorCount, 0) << errors();
}

INSTANTIATE_TEST_SUITE_P(Table, NupaParamLine, ::testing::ValuesIn(kParamLines));

TEST_F(NupaDeckTest, AssignmentsAreSeparatedBySemicolons)
{
    // Assignments run left to right, so b sees the new a and becomes 2. The comma in the second
    // line is reported.
    run({ ".param a=1;b=a*2", ".param c=1, d=2" });
    EXPECT_EQ(number("A"), 1);
    EXPECT_EQ(number("B"), 2);
    EXPECT_NE(errors().find(" ; sign expected."), std::string::npos);
}

TEST_F(NupaDeckTest, NegationOfANameIsReportedWithTheLine)
{
    // A minus straight after an operator is refused before a name. The report gives the line
    // numbers first and then the formula's text.
    run({ ".param a=1", ".param b=3 * -a" });
    std::string err = errors();
    EXPECT_NE(err.find("Original line no.: 2, new internal line no.: 2:\n"
                       " Problem with formula eval -- wrongly determined negation!\n"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find(" Formula() error.\n      3 * -a\n"), std::string::npos) << err;
}

TEST_F(NupaDeckTest, InstanceBindsItsValuesAtItsOwnLevelAndExportsThem)
{
    // The positional form that the deck rewrites leave on instance lines.
    // The positional form that the deck rewrites leave on instance lines,
    // evaluated in expanded order: instance, body line, end line.
    copy({ ".subckt s a b params: w=1 l=1", "r1 a b {w*l}", ".ends", "x1 1 2 s 2 3" });
    // The instance opens level 1 and binds w=2 and l=3, so the body gives 2*3 = 6 instead of the
    // default 1*1. The .ends line closes the level, and the values then become readable as X1.W
    // and X1.L.
    evaluate_lines({ 4 });
    EXPECT_EQ(nupa_dictionary->depth, 1);
    evaluate_lines({ 2, 3 });
    EXPECT_EQ(words(texts_[1]).back(), "6.000000000e+00");
    EXPECT_EQ(nupa_dictionary->depth, 0);
    EXPECT_EQ(nupa_dictionary->errorCount, 0) << errors();
    nupa_copy_inst_params();
    EXPECT_EQ(number("X1.W"), 2);
    EXPECT_EQ(number("X1.L"), 3);
}

TEST_F(NupaDeckTest, ActualCountMustMatchTheFormals)
{
    copy({ ".subckt s a b params: w=1 l=1", ".ends", "x1 1 2 s 2" });
    evaluate_lines({ 3, 2 });
    // The formal left without a value is shown as $.
    EXPECT_NE(errors().find(" Mismatch: 2  formal but 1 actual params.\nW=2;L=$;"), std::string::npos) << errors();
}

TEST_F(NupaDeckTest, InstanceLineIsCutAfterItsSubcircuitName)
{
    run({ ".subckt sd a b params: r=1k", ".ends", "x1 1 2 sd 2k" });
    EXPECT_STREQ(texts_[0], ".subckt sd a b ");
    EXPECT_STREQ(texts_[2], "x1 1 2 sd");
    EXPECT_EQ(nupa_line_kind(3), 'X');
}

TEST_F(NupaDeckTest, ControlBlockLinesAreNotEvaluated)
{
    // The copy pass puts a placeholder inside the control block too, but evaluation leaves it
    // there; after .endc values are filled in again.
    run({ ".control", "let x={1+1}", ".endc", "r1 1 0 {1+1}" });
    EXPECT_EQ(nupa_line_kind(2), 'C');
    EXPECT_EQ(nupa_line_kind(3), 'E');
    EXPECT_NE(std::string(texts_[1]).find("numparm__"), std::string::npos);
    EXPECT_EQ(std::string(texts_[3]).find("numparm__"), std::string::npos);
}

TEST_F(NupaDeckTest, OldStyleAmpersandForms)
{
    run({ "&a=4", "r1 1 0 &a", "r2 1 0 &(a+1)" });
    EXPECT_EQ(nupa_line_kind(1), 'P');
    // The line is handled as a parameter line, and its & becomes *, which makes it a comment in
    // the deck.
    EXPECT_STREQ(texts_[0], "*a=4");
    EXPECT_EQ(number("A"), 4);
    EXPECT_EQ(words(texts_[1]), (std::vector<std::string> { "r1", "1", "0", "4.000000000e+00" }));
    EXPECT_EQ(words(texts_[2]), (std::vector<std::string> { "r2", "1", "0", "5.000000000e+00" }));
}

TEST_F(NupaDeckTest, ListShowsTheNumbersInLowerCase)
{
    run({ ".param kk=2", ".param w=0.5" });
    FILE* out = std::tmpfile();
    nupa_list_params(out);
    std::rewind(out);
    char buffer[512] = {};
    size_t n = std::fread(buffer, 1, sizeof buffer - 1, out);
    std::fclose(out);
    EXPECT_EQ(std::string(buffer, n), "\n\n global symbol definitions:\n       ---> kk = 2\n       ---> w = 0.5\n");
}

TEST_F(NupaDeckTest, DoneWithErrorsAndNoTerminalMeansNo)
{
    // The question reads end of file at once instead of waiting for a terminal, and that counts as
    // no. The redirection stays in force for the rest of the process.
    ASSERT_NE(std::freopen("/dev/null", "r", stdin), nullptr);
    run({ ".param a=nosuch" });
    ::testing::internal::CaptureStdout();
    bool goOn = nupa_done();
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(goOn);
    // One failed formula counts as two errors and defines no symbol.
    EXPECT_EQ(out, " Copies=1 Evals=1 Placeholders=0 Symbols=0 Errors=2\n"
                   "Numparam expansion errors: Run Spice anyway? y/n ?\n");
}

TEST_F(NupaDeckTest, DoneWithoutErrorsGoesOnQuietly)
{
    run({ ".param a=1" });
    ::testing::internal::CaptureStdout();
    // With no errors even the summary line is left out, and no question is asked.
    EXPECT_TRUE(nupa_done());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

} // namespace
