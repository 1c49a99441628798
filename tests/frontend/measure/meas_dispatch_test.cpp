// Whole statements through get_measure2: the result line of every kind,
// the error reports of the sections, and what check mode keeps quiet.
//
// The plot: t = 0 ... 4 with the ramps v(a) = t and v(b) = 4 - t, the
// constant v(c) = 2 and v(z) = -1 -2 0 -3 -4, whose maximum is 0.
#include "meas_fixture.h"

#include <cmath>
#include <cstdlib>

namespace {

// Googletest builds a new object for each test, so every statement starts from this same plot. The
// ramps mirror each other: v(a) + v(b) = 4 at each point, which lets one table cover rises, falls
// and crossings with answers that can be worked out by hand.
class Statement : public MeasTest {
protected:
    Statement()
    {
        plot_record* plot = tran_plot({ 0, 1, 2, 3, 4 });
        add_vector(plot, "v(a)", { 0, 1, 2, 3, 4 });
        add_vector(plot, "v(b)", { 4, 3, 2, 1, 0 });
        add_vector(plot, "v(c)", { 2, 2, 2, 2, 2 });
        // The maximum is exactly 0 and lies at an inner point, t = 2, so a kernel that took 0 for
        // "nothing found" or started its search from 0 would show up here.
        add_vector(plot, "v(z)", { -1, -2, 0, -3, -4 });
    }
};

// The value and the text are both kept because the line is rounded to its printed digits, while
// the result is compared at full precision. The line includes its padding and the closing newline.
struct LineCase {
    const char* what;
    const char* statement;
    double result;
    const char* line;
};

// MeasTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class StatementLines : public Statement, public ::testing::WithParamInterface<LineCase> {};

TEST_P(StatementLines, Table)
{
    const LineCase& c = GetParam();
    // A failed statement ends the case here, as its value and line mean nothing; the captured
    // report goes into the message to show why.
    ASSERT_EQ(measure(c.statement), 0) << c.what << "\n" << printed;
    // measure() presets the result to -12345, so a statement that reports success without storing
    // a value fails here, even where 0 is expected.
    EXPECT_DOUBLE_EQ(result, c.result) << c.what;
    EXPECT_EQ(line, c.line) << c.what;
    // With a line buffer given, a successful statement must leave standard output empty.
    EXPECT_EQ(printed, "") << c.what;
}

// Names are padded to 20 columns. WHEN, INTEG and RMS lines print with the precision, 5 digits
// here; the others keep the 6 digits of "%e". The values follow from the ramps: v(b) at t = 2.5 is
// 4 - 2.5 = 1.5, peak to peak over 1 ... 3 is 3 - 1 = 2, and the RMS of v(c) is sqrt(4 * 4 / 4) =
// 2. MIN_AT swaps the roles: the time is the result and the minimum follows "with=".
INSTANTIATE_TEST_SUITE_P(
    Cases, StatementLines,
    ::testing::Values(
        // v(a) = 2.5 halfway between t = 2 and 3.
        LineCase { "a crossing, with the precision's digits", "tran w when v(a)=2.5", 2.5,
                   "w                   =   2.50000e+00\n" },
        // v(a) rises through 1.5 at 1.5, v(b) falls through it at 2.5.
        LineCase { "a delay", "tran d trig v(a) val=1.5 rise=1 targ v(b) val=1.5 fall=1", 1.0,
                   "d                   =  1.000000e+00 targ=  2.500000e+00 trig=  1.500000e+00\n" },
        // A trigger at time 0 is a trigger time like any other.
        LineCase { "a delay from AT=0", "tran d trig at=0 targ v(a) val=2.5 rise=1", 2.5,
                   "d                   =  2.500000e+00 targ=  2.500000e+00 trig=  0.000000e+00\n" },
        LineCase { "a value when another crosses", "tran f find v(b) when v(a)=2.5", 1.5,
                   "f                   =  1.500000e+00\n" },
        LineCase { "a value at a time", "tran g find v(b) at=0.5", 3.5, "g                   =  3.500000e+00\n" },
        LineCase { "a maximum", "tran hi max v(a)", 4.0, "hi                  =  4.000000e+00 at=  4.000000e+00\n" },
        LineCase { "a maximum of 0", "tran m max v(z)", 0.0, "m                   =  0.000000e+00 at=  2.000000e+00\n" },
        LineCase { "where the minimum lies", "tran lo_at min_at v(b)", 4.0,
                   "lo_at               =  4.000000e+00 with=  0.000000e+00\n" },
        LineCase { "peak to peak in a window", "tran p pp v(a) from=1 to=3", 2.0,
                   "p                   =  2.000000e+00 from=  1.000000e+00 to=  3.000000e+00\n" },
        // The integral of t over 0 ... 4 is 8.
        LineCase { "an integral", "tran i integ v(a) from=0 to=4", 8.0,
                   "i                   =   8.00000e+00 from=  0.00000e+00 to=  4.00000e+00\n" },
        LineCase { "an RMS value", "tran r rms v(c)", 2.0,
                   "r                   =   2.00000e+00 from=  0.00000e+00 to=  4.00000e+00\n" },
        // (3^2 - 1^2) / 2 over a width of 2.
        LineCase { "a time-weighted average", "tran avg avg v(a) from=1 to=3", 2.0,
                   "avg                 =  2.000000e+00 from=  1.000000e+00 to=  3.000000e+00\n" },
        // v(b) reaches 0 at t = 4.
        LineCase { "a level that is no number is 0", "tran x when v(b)=zz", 4.0,
                   "x                   =   4.00000e+00\n" }));

struct ErrorCase {
    const char* what;
    const char* statement;
    const char* report;  // on standard output; none in check mode
    // True for functions that are known but not supported and for too few words. An unknown
    // function such as 'bogus' stays quiet in check mode.
    bool alsoInCheckMode;
};

class StatementErrors : public Statement, public ::testing::WithParamInterface<ErrorCase> {};

// Each statement runs twice, first normally and then in check mode. The second run overwrites the
// captured output, so everything about the first has to be compared before it.
TEST_P(StatementErrors, Table)
{
    const ErrorCase& c = GetParam();
    EXPECT_EQ(measure(c.statement), 1) << c.what;
    EXPECT_EQ(printed, c.report) << c.what;
    EXPECT_EQ(line, "") << c.what;
    // The preset -12345 must be gone: a failing statement stores 0 rather than leaving the
    // caller's variable as it was.
    EXPECT_EQ(result, 0.0) << c.what;
    // Check mode silences reports but not the status, which still has to be 1.
    EXPECT_EQ(measure(c.statement, true), 1) << c.what;
    EXPECT_EQ(printed, c.alsoInCheckMode ? c.report : "") << c.what;
}

// The word in parentheses names the section that failed: TRIG also stands for the window functions
// such as MAX, TARG for the second half of a delay, WHEN for a condition. Function names are
// echoed in the case they were typed, as with MAX and ERR2.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatementErrors,
    ::testing::Values(
        ErrorCase { "no crossing", "tran never when v(a)=9",
                    "\tmeasure 'never'  failed\nError: measure  never  when(WHEN) :\n\tout of interval\n", false },
        ErrorCase { "an empty window", "tran x MAX v(a) from=10 to=20",
                    "\tmeasure 'x'  failed\nError: measure  x  MAX(TRIG) :\n\tout of interval\n", false },
        ErrorCase { "a trigger without a count", "tran x trig v(a) val=1 targ v(b) val=1 fall=1",
                    "\tmeasure 'x'  failed\nError: measure  x  trig(TRIG) :\n\tat, rise, fall or cross must be given\n",
                    false },
        ErrorCase { "no target", "tran x trig v(a) val=1 rise=1",
                    "\tmeasure 'x'  failed\nError: measure  x  trig(TARG) :\n\tbad syntax of 'targ'\n", false },
        ErrorCase { "a FIND without WHEN or AT", "tran x find v(a)",
                    "\tmeasure 'x'  failed\nError: measure  x  find(WHEN) :\n\tbad syntax\n", false },
        ErrorCase { "a parameter that does not exist", "tran x max v(a) foo=1",
                    "\tmeasure 'x'  failed\nError: measure  x  max(TRIG) :\n\tno such parameter as 'foo'\n", false },
        ErrorCase { "a vector that does not exist", "tran x max v(nope)",
                    "\tmeasure 'x'  failed\nError: measure  x  max(TRIG) :\n\tno such vector as 'v(nope)'\n", false },
        ErrorCase { "an unknown function", "tran x bogus v(a)",
                    "\tmeasure 'x'  failed\nError: measure  x  :\n\tno such function as 'bogus'\n", false },
        ErrorCase { "DERIV is known but not supported", "tran dv deriv v(a) at=1",
                    "\tmeasure 'dv'  failed\nError: measure  dv  :\n\tfunction 'deriv' currently not supported\n",
                    true },
        ErrorCase { "ERR2 likewise", "tran e ERR2 v(a) v(b)",
                    "\tmeasure 'e'  failed\nError: measure  e  :\n\tfunction 'ERR2' currently not supported\n", true },
        ErrorCase { "too few words", "tran x", "\tmeasure 'x'  failed\nError: measure  x  :\n\tinvalid num params\n",
                    true }));

TEST_F(Statement, WithoutALineTheResultGoesToStandardOutput)
{
    WordListNode* words = words_from_text("tran w when v(a)=2.5");
    // The fixture's measure() always passes a line buffer, so this test captures the output and
    // frees the words itself.
    testing::internal::CaptureStdout();
    double value = 0;
    EXPECT_EQ(get_measure2(words, &value, nullptr, false), 0);
    // The same statement prints 5 digits into a buffer but 6 on standard output.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "w                   =  2.500000e+00\n");
    wordlist_free(words);
}

TEST_F(Statement, ThePrecisionComesFromTheEnvironment)
{
    // Set after the fixture is built and before the statements, so the value has to be picked up
    // by then.
    setenv("ZARNELL_MEAS_PRECISION", "3", 1);
    ASSERT_EQ(measure("tran w when v(a)=2.5"), 0);
    EXPECT_EQ(line, "w                   =   2.500e+00\n");
    // Without FROM and TO the window is the whole plot: 4^2 / 2 = 8 over 0 ... 4.
    ASSERT_EQ(measure("tran i integ v(a)"), 0);
    EXPECT_EQ(line, "i                   =   8.000e+00 from=  0.000e+00 to=  4.000e+00\n");
    // Other kinds keep "%e".
    ASSERT_EQ(measure("tran hi max v(a)"), 0);
    EXPECT_EQ(line, "hi                  =  4.000000e+00 at=  4.000000e+00\n");
    // The environment belongs to the whole process, and other tests expect the default of 5
    // digits.
    unsetenv("ZARNELL_MEAS_PRECISION");
}

// Based on MeasTest rather than Statement, since a ready transient plot would hide both errors.
TEST_F(MeasTest, TheCurrentPlotMustHoldAMeasurableAnalysis)
{
    plot_cur = nullptr;
    EXPECT_EQ(measure("tran x max v(a)"), 1);
    EXPECT_EQ(errors(), "Error: no vectors available\n");
    plot_record* noise = add_plot("noise");
    add_vector(noise, "frequency", { 1, 2 }, SV_FREQUENCY);
    // The vector exists in the noise plot, so the refusal comes from the kind of analysis and not
    // from a missing name.
    EXPECT_EQ(measure("tran x max frequency"), 1);
    // This matches only because errors() returns what was written since the previous call.
    EXPECT_EQ(errors(), "Error: measure limited to tran, dc, sp, or ac analysis\n");
    EXPECT_EQ(measure(""), 1);
    // The usage text goes to standard output, unlike the two errors above.
    EXPECT_EQ(printed, "usage: measure .....\n");
}

TEST_F(MeasTest, AnAverageOverUnevenStepsWeighsEachByItsLength)
{
    // 0, 1, 3 at 0, 1 ms, 3 ms: the trapezoids hold 0.5m + 4m = 4.5m over
    // 3 ms, 1.5; the three samples alone would average 4/3.
    plot_record* plot = tran_plot({ 0, 1e-3, 3e-3 });
    add_vector(plot, "v(x)", { 0, 1, 3 });
    ASSERT_EQ(measure("tran a avg v(x)"), 0);
    EXPECT_EQ(line, "a                   =  1.500000e+00 from=  0.000000e+00 to=  3.000000e-03\n");
}

TEST_F(MeasTest, SweepsAverageTheirSamples)
{
    // A DC sweep keeps the mean of the samples in the window: (2 + 4 + 6) / 3;
    // from= is the given FROM, to= the last sweep value looked at.
    plot_record* plot = add_plot("dc");
    add_real(plot, "v-sweep", { 0, 1, 2, 3 }, SV_VOLTAGE);
    // The last sample lies outside the window and is large on purpose: counting it would give 32 /
    // 4 = 8 instead of 4.
    add_real(plot, "v(o)", { 2, 4, 6, 20 }, SV_VOLTAGE);
    ASSERT_EQ(measure("dc m avg v(o) from=0 to=2"), 0);
    EXPECT_EQ(line, "m                   =  4.000000e+00 from=  0.000000e+00 to=  3.000000e+00\n");
    // FROM and TO given high to low.
    ASSERT_EQ(measure("dc m max v(o) from=2 to=0"), 0);
    EXPECT_EQ(line, "m                   =  6.000000e+00 at=  2.000000e+00\n");
}

TEST_F(MeasTest, AnAcStatementReadsTheDecibelsOfItsVector)
{
    // |v| = 1, 0.9, 0.5 at 1, 2, 3 Hz: -3 dB is crossed between 2 and 3 Hz.
    plot_record* plot = add_plot("ac");
    add_complex_vector(plot, "frequency", { { 1, 0 }, { 2, 0 }, { 3, 0 } }, SV_FREQUENCY);
    // The last value is purely imaginary, so its real part is 0 and only the magnitude gives 20
    // log10(0.5).
    add_complex_vector(plot, "v(out)", { { 1, 0 }, { 0.9, 0 }, { 0, -0.5 } });
    ASSERT_EQ(measure("ac bw when vdb(out)=-3"), 0) << printed;
    double before = 20 * std::log10(0.9);
    double after = 20 * std::log10(0.5);
    // Linear in frequency between the decibel values: before is about -0.915 and after about
    // -6.021, so the crossing lies near 2 + 0.408 = 2.408 Hz.
    EXPECT_NEAR(result, 2 + (-3 - before) / (after - before), 1e-12);
}

} // namespace
