// The parsers of measurement statements: the words of a deck line, the
// sections with their parameters and messages, the WHEN and FIND forms and
// the part letters of ac vectors.
#include "meas_fixture.h"

namespace {

// The leading command word is dropped from the result, and letter case is kept. "VAL= 0.5" is two
// words in the line but comes back as the single word "VAL=0.5", which is the form the section
// parsers below are given.
TEST(MeasParseLine, WordsEndingInEqualsTakeTheNextWord)
{
    EXPECT_EQ(meas_parse_line(".meas tran d TRIG v(in) VAL= 0.5 RISE=1"),
              (MeasWords { "tran", "d", "TRIG", "v(in)", "VAL=0.5", "RISE=1" }));
    // A comma outside parentheses ends a word; v(a,b) stays whole.
    EXPECT_EQ(meas_parse_line(".meas tran x find v(a,b) at=1m"), (MeasWords { "tran", "x", "find", "v(a,b)", "at=1m" }));
    // A last NAME= with nothing after it is dropped.
    EXPECT_EQ(meas_parse_line(".meas tran x max v(out) from="), (MeasWords { "tran", "x", "max", "v(out)" }));
    // A line with nothing after the command word gives an empty list, not a list with an empty
    // word.
    EXPECT_TRUE(meas_parse_line(".meas").empty());
}

TEST(MeasKinds, KeywordsIgnoreCase)
{
    // TRIG and TARG share one kind, because together they describe a single delay measurement.
    EXPECT_EQ(meas_function_kind("TRIG"), AT_DELAY);
    EXPECT_EQ(meas_function_kind("targ"), AT_DELAY);
    EXPECT_EQ(meas_function_kind("Max_At"), AT_MAX_AT);
    EXPECT_EQ(meas_function_kind("err3"), AT_ERR3);
    // The whole word has to match: a longer word that merely starts with a known keyword is
    // unknown.
    EXPECT_EQ(meas_function_kind("maximum"), AT_UNKNOWN);
}

// One section of "tran x max ..." after the function keyword.
struct SectionCase {
    const char* what;
    const char* analysis;
    const char* arguments;
    bool good;
    // Compared exactly, with its newline, and only in rows where good is false; success rows put
    // an empty string here.
    const char* message;  // on failure
    // A null pointer means the record must hold no vector name at all, since EXPECT_STREQ does not
    // treat null as equal to an empty string. Failure rows may leave out this member and all later
    // ones, because the test does not read them.
    const char* vector = nullptr;  // on success
    char part = 0;
    int32_t rise = MEAS_COUNT_NONE;
    int32_t fall = MEAS_COUNT_NONE;
    int32_t cross = MEAS_COUNT_NONE;
    // The bounds start at 0 while the AT time starts at MEAS_NOT_GIVEN, so a bound of 0 in the
    // record looks the same as one that was not written.
    double from = 0;
    double to = 0;
    double at = MEAS_NOT_GIVEN;
};

// MeasTest is already a fixture, so the table parameter is added through WithParamInterface;
// TestWithParam would bring in a second Test base.
class Sections : public MeasTest, public ::testing::WithParamInterface<SectionCase> {};

TEST_P(Sections, Table)
{
    const SectionCase& c = GetParam();
    plot_record* plot = tran_plot({ 0, 1, 2 });
    // Apart from the scale, v(out) is the only vector the rows can find, which is what makes
    // v(none) a missing one.
    add_vector(plot, "v(out)", { 0, 1, 2 });
    MeasWords words = split_words(c.arguments);
    measure_record* r = meas_record_new(c.analysis);
    std::string message;
    // The range runs from word 0 up to, but not including, words.size(). The text "trig" reappears
    // in the message for an empty section, "bad syntax of 'trig'".
    bool good = meas_parse_section(r, words, 0, words.size(), "trig", &message);
    EXPECT_EQ(good, c.good) << c.what;
    if (!c.good) {
        EXPECT_EQ(message, c.message) << c.what;
    } else {
        EXPECT_STREQ(r->mr_vector, c.vector) << c.what;
        EXPECT_EQ(r->mr_part, c.part) << c.what;
        EXPECT_EQ(r->mr_rise, c.rise) << c.what;
        EXPECT_EQ(r->mr_fall, c.fall) << c.what;
        EXPECT_EQ(r->mr_cross, c.cross) << c.what;
        EXPECT_DOUBLE_EQ(r->mr_from, c.from) << c.what;
        EXPECT_DOUBLE_EQ(r->mr_to, c.to) << c.what;
        // EXPECT_DOUBLE_EQ never accepts a NaN, so this check relies on MEAS_NOT_GIVEN being a
        // value that equals itself.
        EXPECT_DOUBLE_EQ(r->mr_at, c.at) << c.what;
        // A TRIG section without VAL compares with 0.
        EXPECT_DOUBLE_EQ(r->mr_value, 0.0) << c.what;
    }
    // Reached in both branches, as the checks above are EXPECTs that let the test run on after a
    // mismatch.
    meas_record_free(r);
}

// Short names keep the rows below readable; their last columns are rise, fall, cross, from, to and
// at.
constexpr int32_t N = MEAS_COUNT_NONE;
constexpr int32_t L = MEAS_COUNT_LAST;
constexpr double G = MEAS_NOT_GIVEN;

// Two limits show up in the numbers: 1e30 is held at 2147483647, the largest int32_t, and the tran
// window from 1m to 2u stays in its written order, whereas the dc window from 3 to 1 becomes 1 to
// 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, Sections,
    ::testing::Values(
        SectionCase { "a vector alone", "tran", "v(out)", true, "", "v(out)", 0, N, N, N, 0, 0, G },
        SectionCase { "a window; suffixes and any case", "tran", "v(out) FROM=1m to=2u", true, "", "v(out)", 0, N,
                      N, N, 1e-3, 2e-6, G },
        SectionCase { "each count resets the others", "tran", "v(out) rise=2 fall=3", true, "", "v(out)", 0, N, 3, N,
                      0, 0, G },
        SectionCase { "counts are truncated", "tran", "v(out) cross=2.9", true, "", "v(out)", 0, N, N, 2, 0, 0, G },
        SectionCase { "LAST alone is CROSS=LAST", "tran", "v(out) rise=1 last", true, "", "v(out)", 0, N, N, L, 0, 0,
                      G },
        SectionCase { "RISE=LAST", "tran", "v(out) rise=LAST", true, "", "v(out)", 0, L, N, N, 0, 0, G },
        SectionCase { "AT without a vector", "tran", "at=2", true, "", nullptr, 0, N, N, N, 0, 0, 2 },
        SectionCase { "a huge count stays a count", "tran", "v(out) rise=1e30", true, "", "v(out)", 0, 2147483647,
                      N, N, 0, 0, G },
        // A first word beginning with "at" is a parameter, and atten is none.
        SectionCase { "atten is read as a parameter", "tran", "atten", false, "bad syntax of ??\n" },
        SectionCase { "a value that is no number", "tran", "v(out) val=abc", false, "bad syntax of ??\n" },
        SectionCase { "an unknown parameter", "tran", "v(out) slope=1", false, "no such parameter as 'slope'\n" },
        SectionCase { "a missing vector", "tran", "v(none) val=1", false, "no such vector as 'v(none)'\n" },
        SectionCase { "a missing vector without parameters", "tran", "v(none)", false,
                      "no such vector as 'v(none)'\n" },
        SectionCase { "no words", "tran", "", false, "bad syntax of 'trig'\n" },
        // DC: bounds given high to low are exchanged.
        SectionCase { "a falling DC window", "dc", "v(out) from=3 to=1", true, "", "v(out)", 0, N, N, N, 1, 3, G },
        SectionCase { "one DC bound stays", "dc", "v(out) from=3", true, "", "v(out)", 0, N, N, N, 3, 0, G }));

using SectionForms = MeasTest;

TEST_F(SectionForms, AcNamesLoseTheirPartLetter)
{
    plot_record* plot = add_plot("ac");
    add_complex_vector(plot, "frequency", { { 1, 0 } }, SV_FREQUENCY);
    add_complex_vector(plot, "v(out)", { { 1, 0 } });
    add_complex_vector(plot, "v(in)", { { 1, 0 } });
    measure_record* r = meas_record_new("ac");
    std::string message;
    MeasWords words { "vdb(out)" };
    ASSERT_TRUE(meas_parse_section(r, words, 0, 1, "trig", &message)) << message;
    EXPECT_STREQ(r->mr_vector, "v(out)");
    // Only the first letter of "db" is kept as the part.
    EXPECT_EQ(r->mr_part, 'd');
    // A WHEN condition against a second vector: vm(out)=vp(in).
    MeasWords when { "vm(out)=vp(in)" };
    // The record still holds v(out) with part 'd' from the section above, so the 'm' expected
    // below also shows that a new parse overwrites the old part.
    ASSERT_TRUE(meas_parse_when(r, when, 0, &message)) << message;
    EXPECT_STREQ(r->mr_vector, "v(out)");
    EXPECT_EQ(r->mr_part, 'm');
    EXPECT_STREQ(r->mr_vector2, "v(in)");
    EXPECT_EQ(r->mr_part2, 'p');
    meas_record_free(r);
}

TEST_F(SectionForms, WhenTakesAVectorOrANumber)
{
    plot_record* plot = tran_plot({ 0, 1 });
    add_vector(plot, "v(a)", { 0, 1 });
    add_vector(plot, "v(b)", { 1, 0 });
    // One record serves every row, so order matters: the first row stores v(b) as second vector,
    // and the null expected by the next row proves that it is cleared again.
    measure_record* r = meas_record_new("tran");
    std::string message;
    struct Case {
        const char* word;
        bool good;
        const char* second;
        double value;
        const char* message;
    };
    const Case cases[] = {
        { "v(a)=v(b)", true, "v(b)", MEAS_NOT_GIVEN, "" },
        { "v(a)=2.5m", true, nullptr, 2.5e-3, "" },
        // Neither a vector nor a number: the level 0.
        { "v(a)=zz", true, nullptr, 0.0, "" },
        { "v(a)=", false, nullptr, 0, "bad syntax\n" },
        { "v(a)", false, nullptr, 0, "bad syntax\n" },
    };
    for (const Case& c : cases) {
        MeasWords words { c.word };
        // Success rows expect an empty message, so text left by an earlier row must not remain.
        message.clear();
        EXPECT_EQ(meas_parse_when(r, words, 0, &message), c.good) << c.word;
        EXPECT_EQ(message, c.message) << c.word;
        if (!c.good)
            continue;
        EXPECT_STREQ(r->mr_vector, "v(a)") << c.word;
        EXPECT_STREQ(r->mr_vector2, c.second) << c.word;
        EXPECT_DOUBLE_EQ(r->mr_value, c.value) << c.word;
    }
    // With no words, index 0 is already past the end; the parser has to report failure without
    // reading a word.
    MeasWords none;
    EXPECT_FALSE(meas_parse_when(r, none, 0, &message));
    meas_record_free(r);
}

TEST_F(SectionForms, FindTakesAnAtWord)
{
    plot_record* plot = tran_plot({ 0, 1 });
    add_vector(plot, "v(a)", { 0, 1 });
    measure_record* r = meas_record_new("tran");
    std::string message;
    MeasWords words { "v(a)", "at=2m", "when", "v(b)=1" };
    MeasWords atOnly { "v(a)", "at=2m", "td=1m" };
    // The stop index 3 covers all of atOnly, so both the AT time and the TD delay after it are
    // stored.
    ASSERT_TRUE(meas_parse_find(r, atOnly, 0, 3, &message)) << message;
    EXPECT_STREQ(r->mr_vector, "v(a)");
    EXPECT_DOUBLE_EQ(r->mr_at, 2e-3);
    EXPECT_DOUBLE_EQ(r->mr_delay, 1e-3);
    // Without AT the section ends at its stop word.
    ASSERT_TRUE(meas_parse_find(r, words, 0, 1, &message));
    // The previous parse left 2e-3 here, so this also checks that the AT time is reset on reuse.
    EXPECT_DOUBLE_EQ(r->mr_at, MEAS_NOT_GIVEN);
    // Unlike a TRIG section, where a missing VAL becomes 0, FIND leaves the value marked as not
    // given.
    EXPECT_DOUBLE_EQ(r->mr_value, MEAS_NOT_GIVEN);
    // Parameters after AT= run to the end of the statement: a WHEN part
    // there is no parameter.
    EXPECT_FALSE(meas_parse_find(r, words, 0, 2, &message));
    EXPECT_EQ(message, "bad syntax of ??\n");
    MeasWords bad { "v(a)", "val=2" };
    EXPECT_FALSE(meas_parse_find(r, bad, 0, 2, &message));
    // The message is not cleared after the failure above, so this exact match shows that a new
    // error replaces the old text and is not appended to it.
    EXPECT_EQ(message, "bad syntax of WHEN\n");
    meas_record_free(r);
}

} // namespace
