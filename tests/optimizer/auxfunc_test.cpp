// The text and number helpers on which every reader of the optimizer
// rests: field extraction, the SPICE number reader, positions, the line
// reader and the comment markers.
#include "optimizer_testing.h"

#include "optimizer/auxfunc.h"
#include "optimizer/pruvex.h"

#include <cstring>
#include <cmath>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// One read of ReadSubKey and what it should leave behind. Positions count from 1. A row with a
// failure text expects the program to end, so its field and after are placeholders that the test
// doesn't compare.
struct SubKeyCase {
    const char* line;
    char start;
    char end;
    int mode;
    int position;            // where the read starts
    const char* field;       // expected field
    int after;               // expected position after the read
    const char* failure;     // the check's line when it fails, else null
};

class ReadSubKeyTest : public ::testing::TestWithParam<SubKeyCase> {};

// The read runs inside opt_capture, which reports a failed check as an ended outcome with its
// status and console text. A failing row must print two lines, the check's own and then the one
// quoting the whole input line, and it returns before the field and position are compared.
TEST_P(ReadSubKeyTest, FieldPositionAndChecks)
{
    const SubKeyCase& c = GetParam();
    // The buffer starts with old text, so a row that expects an empty field proves that the read
    // cleared it.
    char field[LONGSTRINGSIZE] = "old";
    int position = c.position;
    OptOutcome outcome = opt_capture([&] { ReadSubKey(field, c.line, &position, c.start, c.end, c.mode); });
    if (c.failure) {
        ASSERT_TRUE(outcome.ended);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.out,
                  std::string(c.failure) + "\nauxfunc - ReadSubKey -- Incorrect line format: " + c.line + "\n");
        return;
    }
    EXPECT_FALSE(outcome.ended) << outcome.out;
    EXPECT_STREQ(field, c.field);
    EXPECT_EQ(position, c.after);
}

// Mode 0 lets an empty field pass, mode 4 fails on a missing start delimiter or an empty field,
// and mode 5 fails on an empty field or a missing end delimiter. The position after a read is that
// of the end delimiter: in "name:a:b" the first read ends on the ":" at 7, which then serves as
// the start delimiter of the second. Where the text runs out instead, it is the length plus one, 9
// for the 8 characters here.
INSTANTIATE_TEST_SUITE_P(Fields, ReadSubKeyTest,
    ::testing::Values(
        // A flow line: the value between ":" and the end (the appended blank).
        SubKeyCase { "Design:yes", ':', ' ', 4, 1, "yes", 11, nullptr },
        SubKeyCase { "Design:", ':', ' ', 4, 1, "", 0, "Size is zero" },
        SubKeyCase { "Design yes", ':', ' ', 4, 1, "", 0, "First not equal" },
        // An empty field between two delimiters.
        SubKeyCase { "a::b", ':', ':', 5, 1, "", 0, "Size is zero" },
        SubKeyCase { "a::b", ':', ':', 0, 1, "", 3, nullptr },
        // Successive fields: the end of one read starts the next.
        SubKeyCase { "name:a:b", ':', ':', 0, 1, "a", 7, nullptr },
        SubKeyCase { "name:a:b", ':', ':', 4, 7, "b", 9, nullptr },
        SubKeyCase { "name:a:b", ':', ':', 5, 7, "", 0, "Last not equal" },
        // No end delimiter: mode 5 asks for one, mode 4 does not.
        SubKeyCase { "x:12", ':', ':', 5, 1, "", 0, "Last not equal" },
        SubKeyCase { "x:12", ':', ':', 4, 1, "12", 5, nullptr },
        // A placeholder.
        SubKeyCase { "R1 a b #RL# $ c", '#', '#', 5, 1, "RL", 11, nullptr },
        // At or past the end: an empty field, the position kept, no check.
        SubKeyCase { "ab", ':', ':', 4, 3, "", 3, nullptr }));

// Position 0 lies before the first character and ends the program even in mode 0, whereas a
// position past the end just gives an empty field.
TEST(ReadSubKey, PositionZeroEndsTheProgram)
{
    char field[LONGSTRINGSIZE];
    int position = 0;
    OptOutcome outcome = opt_capture([&] { ReadSubKey(field, "a:b", &position, ':', ':', 0); });
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.out, "auxfunc - ReadSubKey -- start_from is zero: a:b\n");
}

struct NumberCase {
    const char* text;
    double value;
    bool number = true;  // asc2realNumber takes it for a number
};

class Asc2realTest : public ::testing::TestWithParam<NumberCase> {};

// Both readers must agree on the value, but only asc2realNumber can tell a written zero from a
// text that is no number, since asc2realText returns 0 for both.
TEST_P(Asc2realTest, ReadsSpiceNumbers)
{
    const NumberCase& c = GetParam();
    EXPECT_DOUBLE_EQ(asc2realText(c.text), c.value) << c.text;
    // Starting from -1 shows that a written zero such as "0" is really stored. After a refusal the
    // value isn't checked.
    double value = -1;
    EXPECT_EQ(asc2realNumber(c.text, &value), c.number) << c.text;
    if (c.number) {
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
}

// The scale letters ignore case, and "meg" has to be told from "m": 1MEG is 1e6, not 1e-3. A sign
// is accepted in front or after the "e", but "1-2" is an expression, and ".5" lacks the digit
// before its point. For "1e999" the text reader gives infinity while asc2realNumber refuses it.
INSTANTIATE_TEST_SUITE_P(Numbers, Asc2realTest,
    ::testing::Values(NumberCase { "10k", 1e4 }, NumberCase { "1MEG", 1e6 }, NumberCase { "2.5e-3", 0.0025 },
                      NumberCase { "1e3", 1000 }, NumberCase { "-4u", -4e-6 }, NumberCase { "5", 5 },
                      NumberCase { " 47n ", 47e-9 }, NumberCase { "+3.3e+2", 330 }, NumberCase { "1.5p", 1.5e-12 },
                      NumberCase { "2z", 2e-21 }, NumberCase { "1meg", 1e6 },
                      // A zero that is written as one is a number.
                      NumberCase { "0", 0 }, NumberCase { "-0.0e0", 0 },
                      // Expressions and texts that are no number read as 0.
                      NumberCase { "a+b", 0, false }, NumberCase { "1k5", 0, false }, NumberCase { ".5", 0, false },
                      NumberCase { "nan", 0, false }, NumberCase { "2*3", 0, false }, NumberCase { "6/2", 0, false },
                      NumberCase { "1-2", 0, false }, NumberCase { "", 0, false }, NumberCase { "+", 0, false },
                      // Too large for a double.
                      NumberCase { "1e999", HUGE_VAL, false }));

// A scale letter joins the number's exponent before the one rounding: the
// value is the double nearest the decimal number, as strtod reads the same
// number with its power written out (2.2u is 2.2e-6, not 2.2 times 1e-6).
TEST(Asc2real, ScaledNumbersAreRoundedOnce)
{
    // The long mantissas have as many digits as a double can hold, or more, so a second rounding
    // would show up in the last bit.
    const char* const mantissas[] = { "1", "2.2", "4.7", "0.1", "3.3", "9.999999999999999", "123456789012345678901",
        "6.02214076", "1.7976931348623157", "-2.2" };
    const struct {
        const char* suffix;
        int power;
    } scales[] = { { "a", -18 }, { "f", -15 }, { "p", -12 }, { "n", -9 }, { "u", -6 }, { "m", -3 }, { "k", 3 },
        { "x", 6 }, { "meg", 6 }, { "g", 9 }, { "t", 12 }, { "z", -21 } };
    for (const char* m : mantissas) {
        for (const auto& scale : scales) {
            const std::string text = std::string(m) + scale.suffix;
            const std::string plain = std::string(m) + "e" + std::to_string(scale.power);
            // EXPECT_EQ asks for the identical double; EXPECT_DOUBLE_EQ would let a difference of
            // a few last-place units pass and miss a double rounding.
            EXPECT_EQ(asc2realText(text.c_str()), std::strtod(plain.c_str(), nullptr)) << text;
        }
    }
}

TEST(Asc2real, ReadsTheGivenColumns)
{
    // Columns 3 to 5 of "x=12k;" are "12k".
    EXPECT_DOUBLE_EQ(asc2real("x=12k;", 3, 5), 12e3);
}

// A number followed by a letter that is no scale stops the run, unlike "1k5" or "a+b", which
// quietly read as 0.
TEST(Asc2real, AnUnknownUnitLetterEndsTheProgram)
{
    for (const char* text : { "1v", "3.3volts" }) {
        OptOutcome outcome = opt_capture([&] { asc2realText(text); });
        EXPECT_TRUE(outcome.ended) << text;
        EXPECT_EQ(outcome.out, "auxfunc - asc2real -- Something unexpected has happened!\n");
    }
}

// Positions count from 1 and 0 means not found. The result is counted from the start of the text,
// not from the search start: looking for "c" from 4 gives 6. An empty search text or a start of 0
// finds nothing. CopySubstring takes a start and a count, cuts the count at the end of the text,
// and gives an empty string for a start outside it.
TEST(Positions, SubstringAndCopy)
{
    EXPECT_EQ(SubstringPosition("abcabc", "c", 4), 6);
    EXPECT_EQ(SubstringPosition("abcabc", "c", 1), 3);
    EXPECT_EQ(SubstringPosition("abcabc", "c", 0), 0);
    EXPECT_EQ(SubstringPosition("abcabc", "", 1), 0);
    EXPECT_EQ(SubstringPosition("abcabc", "x", 1), 0);
    char text[16];
    CopySubstring(text, "abcdef", 2, 3);
    EXPECT_STREQ(text, "bcd");
    CopySubstring(text, "abcdef", 5, 10);
    EXPECT_STREQ(text, "ef");
    CopySubstring(text, "abcdef", 7, 1);
    EXPECT_STREQ(text, "");
    CopySubstring(text, "abcdef", 0, 3);
    EXPECT_STREQ(text, "");
}

// EngineeringExponent rescales its argument in place and returns a power that is a multiple of
// three, so 0.00047 becomes 470 with -6. Zero is left as it is. CompareReals returns -1, 0 or 1
// and takes tiny differences as equal: 1e-51 equals 0, 1e-49 does not.
TEST(Numbers, EngineeringExponentAndComparison)
{
    struct {
        double in, value;
        int exponent;
    } cases[] = { { 12345, 12.345, 3 }, { 0.00047, 470, -6 }, { -0.5, -500, -3 }, { 0, 0, 0 }, { 1, 1, 0 } };
    for (const auto& c : cases) {
        double value = c.in;
        EXPECT_EQ(EngineeringExponent(&value), c.exponent) << c.in;
        EXPECT_NEAR(value, c.value, 1e-9) << c.in;
    }
    EXPECT_EQ(CompareReals(1e-51, 0), 0);
    EXPECT_EQ(CompareReals(1e-49, 0), 1);
    EXPECT_EQ(CompareReals(-1, 1), -1);
}

// Only blanks are stripped, so the trailing tab stays and shields nothing before it. The byte C4
// lies outside ASCII and must pass both case changes untouched.
TEST(Texts, StripSpacesKeepsTabsAndCasesFoldAsciiOnly)
{
    char text[32] = "  a\tb\t  ";
    StripSpaces(text);
    EXPECT_STREQ(text, "a\tb\t");
    char blanks[8] = "   ";
    StripSpaces(blanks);
    EXPECT_STREQ(blanks, "");
    char mixed[16] = "Ab\xC4z9";
    ToUpperCase(mixed);
    EXPECT_STREQ(mixed, "AB\xC4Z9");
    ToLowerCase(mixed);
    EXPECT_STREQ(mixed, "ab\xC4z9");
}

class LineReaderTest : public OptimizerTest {};

// At the end of the file fgets2 returns 0 and leaves the previous line in the buffer, so a caller
// must test the result, not the text. FindKeyLine instead empties the buffer when no line matches.
// Its first call reads past "second" to "#DE#", and the next read goes on right after that line.
TEST_F(LineReaderTest, LinesLoseLfAndCrAndTheEndKeepsTheBuffer)
{
    write("lines.txt", "first\r\nsecond\n#DE#\nthird");
    OptFile file = OptOpen("lines.txt", "r");
    char line[LONGSTRINGSIZE];
    ASSERT_EQ(fgets2(line, LONGSTRINGSIZE, file.get()), 1);
    EXPECT_STREQ(line, "first");
    FindKeyLine(line, "#D", file.get());
    EXPECT_STREQ(line, "#DE#");
    ASSERT_EQ(fgets2(line, LONGSTRINGSIZE, file.get()), 1);
    EXPECT_STREQ(line, "third");
    EXPECT_EQ(AtEndOfFile(file.get()), 1);
    EXPECT_EQ(fgets2(line, LONGSTRINGSIZE, file.get()), 0);
    EXPECT_STREQ(line, "third");
    FindKeyLine(line, "x", file.get());
    EXPECT_STREQ(line, "");
}

// A size of 10 leaves room for nine characters and the terminating null.
TEST_F(LineReaderTest, AnOverlongLineIsCutWithAWarning)
{
    write("long.txt", std::string(20, 'x') + "\n");
    OptFile file = OptOpen("long.txt", "r");
    char line[LONGSTRINGSIZE];
    OptOutcome outcome = opt_capture([&] { fgets2(line, 10, file.get()); });
    EXPECT_STREQ(line, "xxxxxxxxx");
    EXPECT_EQ(outcome.out, "INFO:  auxfunc - fgets2 -- BUFFER OVERFLOW, maximum string size of 4096 characters "
                           "exceeded. Increase LONGSTRINGSIZE in auxfunc\n");
}

// The first call takes the only line; the second finds none and ends the program, where plain
// fgets2 would return 0.
TEST_F(LineReaderTest, ARequiredLineAtTheEndEndsTheProgram)
{
    write("short.cfg", "only\n");
    OptFile file = OptOpen("short.cfg", "r");
    char line[LONGSTRINGSIZE];
    fgets2Required(line, LONGSTRINGSIZE, file.get(), "short.cfg");
    OptOutcome outcome = opt_capture([&] { fgets2Required(line, LONGSTRINGSIZE, file.get(), "short.cfg"); });
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.out, "auxfunc - fgets2 -- Unexpected end of file in short.cfg\n");
}

// The one line holds every marker at a different position, so the result shows which one a
// simulator uses: "!" at 5, "$" at 7, ";" at 10 and "//" at 12. A result of 0 means that no marker
// was found for that simulator.
TEST(InlineComments, MarkerPerSimulator)
{
    struct {
        int simulator;
        int position;
    } cases[] = { { SIMULATOR_ELDO, 5 }, { SIMULATOR_HSPICE, 7 }, { SIMULATOR_ZARNELL, 7 },
                  { SIMULATOR_LTSPICE, 10 }, { SIMULATOR_SPECTRE, 12 }, { SIMULATOR_QUCS, 0 },
                  { SIMULATOR_GENERAL, 0 } };
    const char* line = "R1 a! $b ; // c";
    for (const auto& c : cases) {
        SimulatorId = c.simulator;
        EXPECT_EQ(inlinestrpos(line), c.position) << c.simulator;
    }
    // An identifier that belongs to no simulator ends the program instead of counting as "no
    // comment".
    SimulatorId = 7;
    OptOutcome outcome = opt_capture([&] { inlinestrpos(line); });
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.out, "auxfunc - inlinestrpos -- Something unexpected has happened!\n");
    // SimulatorId is global and this test has no fixture, so the invalid 7 would otherwise stay
    // set for later tests in the same process.
    SimulatorId = 0;
}

// Nothing can be escaped inside single quotes in a shell, so the apostrophe closes the quotes,
// follows as \' and opens them again. The "$(x)" stays inside quotes and is not run as a command.
TEST(Shell, QuotingKeepsEveryCharacterLiteral)
{
    char quoted[64];
    ShellQuote(quoted, sizeof quoted, "it's $(x)");
    EXPECT_STREQ(quoted, "'it'\\''s $(x)'");
}

} // namespace
