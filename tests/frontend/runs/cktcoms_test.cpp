// The printed report after a batch run: the output variables of .print and
// .plot lines as expressions, the operating-point tables, the output lines
// with and without a raw file, the options that shape the report, and the
// report as the program prints it.
#include "support/deck_session.h"
#include "support/program_runner.h"

#include "frontend/runs/cktcoms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// ---------------------------------------------------------------------------
// Output variables as expressions.

struct ExprCase {
    const char* word;
    const char* expression;
};

class DotPrintExpr : public ::testing::TestWithParam<ExprCase> {};

TEST_P(DotPrintExpr, Table)
{
    // The result is released for every row, also where its text equals the word, so the function
    // must hand out memory of its own each time.
    char* expression = ft_dotprint_expr(GetParam().word);
    EXPECT_STREQ(expression, GetParam().expression) << GetParam().word;
    mem_release(expression);
}

// A ground operand is dropped, and a ground in first place leaves a minus sign: vi(0,b) gives
// imag(-v(b)). The function wraps the whole difference, not each node. Only the prefix ignores
// case; the name inside keeps its letters, as I(V1) gives V1#branch.
INSTANTIATE_TEST_SUITE_P(
    Cases, DotPrintExpr,
    ::testing::Values(ExprCase { "v(1,2)", "v(1)-v(2)" },             // a difference of two nodes
                      ExprCase { "v(out,0)", "v(out)" },              // second node ground
                      ExprCase { "v(0,in)", "-v(in)" },               // first node ground
                      ExprCase { "V(a,b)", "v(a)-v(b)" },             // prefixes ignore case
                      ExprCase { "vm(a,b)", "mag(v(a)-v(b))" },
                      ExprCase { "vp(a,0)", "ph(v(a))" },
                      ExprCase { "vi(0,b)", "imag(-v(b))" },
                      ExprCase { "vr(a,b)", "real(v(a)-v(b))" },
                      ExprCase { "VDB(out,0)", "db(v(out))" },
                      ExprCase { "v(out)", "v(out)" },                // one node stays as it is
                      ExprCase { "vdb(out)", "vdb(out)" },
                      ExprCase { "i(vin)", "vin#branch" },            // a branch current
                      ExprCase { "I(V1)", "V1#branch" },
                      ExprCase { "x(a,b)", "x(a,b)" },                // not an output form
                      ExprCase { "time", "time" }));

// The words and the message are checked together, because a bad pair stays in the list as it was
// and shows only in the printed text.
struct LimitsCase {
    const char* what;
    std::vector<const char*> words;
    std::vector<std::string> result;
    const char* out;
};

class DotPlotLimits : public ::testing::TestWithParam<LimitsCase> {
protected:
    FrontendSession session;
};

TEST_P(DotPlotLimits, Table)
{
    const LimitsCase& c = GetParam();
    // The row is const, so a copy receives the null pointer that ends an argv-style array.
    std::vector<const char*> array = c.words;
    array.push_back(nullptr);
    // The function may change the list it is given, so only the returned head is used and freed
    // from here on.
    WordListNode* words = ft_dotplot_limits(wordlist_from_argv(array.data()));
    EXPECT_EQ(words_of(words), c.result) << c.what;
    EXPECT_EQ(session.output(), c.out) << c.what;
    wordlist_free(words);
}

// In these rows the pair is the last word, and it is replaced by three words: xlimit and the two
// numbers. The other words go through the same rewriting as output variables, so i(v1) becomes
// v1#branch even without limits. A minus sign takes the place of one decimal: "-1.00000e+00" and
// "5.000000e+00" are both 12 characters wide.
INSTANTIATE_TEST_SUITE_P(
    Cases, DotPlotLimits,
    ::testing::Values(
        LimitsCase { "x limits follow the variables",
                     { "v(out)", "v(1,2)", "(0,5)" },
                     { "v(out)", "v(1)-v(2)", "xlimit", "0.000000e+00", "5.000000e+00" },
                     "" },
        // Scale suffixes are read; a negative number has one digit less.
        LimitsCase { "suffixes and a negative limit",
                     { "v(1)", "(-1,2m)" },
                     { "v(1)", "xlimit", "-1.00000e+00", "2.000000e-03" },
                     "" },
        LimitsCase { "limits alone", { "(1k,2k)" }, { "xlimit", "1.000000e+03", "2.000000e+03" }, "" },
        LimitsCase { "text after the pair", { "v(1)", "(0,5)x" }, { "v(1)", "(0,5)x" }, "Error: bad limits \"(0,5)x\"\n" },
        LimitsCase { "not a number", { "v(1)", "(a,5)" }, { "v(1)", "(a,5)" }, "Error: bad limits \"(a,5)\"\n" },
        LimitsCase { "one number", { "v(1)", "(5)" }, { "v(1)", "(5)" }, "Error: bad limits \"(5)\"\n" },
        LimitsCase { "no limits", { "v(1)", "i(v1)" }, { "v(1)", "v1#branch" }, "" }));

// ---------------------------------------------------------------------------
// The report inside the test process.

// 9 V over 2k and 7k; the .op line asks for everything of the operating
// point before the run, as the program asks for it.
class Report : public ::testing::Test {
protected:
    DeckSession session;

    void run_deck(const std::string& deck)
    {
        session.load(deck);
        // A failed assertion returns from run_deck only, and the calling test goes on with its
        // next statement.
        ASSERT_NE(current_circ, nullptr) << session.err;
        // Works on the circuit just loaded and has to come before the run, since it settles what
        // the run keeps for the report.
        ft_deck_output_saves();
        session.capture([] { ft_simulate("run", nullptr); });
    }
    void set_lines(std::vector<const char*> lines)
    {
        // The vector is passed by value, so the added null pointer does not reach the caller's
        // list.
        lines.push_back(nullptr);
        // The lines of the deck are replaced after run_deck has used them for its saves, so the
        // new lines affect the report but not the run. The current circuit must exist by now.
        wordlist_free(current_circ->ci_output_lines);
        current_circ->ci_output_lines = wordlist_from_argv(lines.data());
    }
    int report(int rawfileWritten = 0)
    {
        // Starts at -1, which differs from the results 0 and 1 that the tests expect.
        int result = -1;
        session.capture([&] { result = ft_cktcoms(rawfileWritten); });
        return result;
    }
    // What a command line prints now (the listings the report holds).
    std::string command_output(const char* line)
    {
        // The text is returned as a copy. Tests take it before they call report(), whose capture
        // replaces session.out.
        session.command(line);
        return session.out;
    }
};

// 9 V across 2k + 7k drives 1 mA, so node 2 sits at 7k * 1 mA = 7 V. The source current is
// negative because it is counted into the positive terminal, and the sign costs one printed
// decimal.
const char* const opTables = "\tNode                                  Voltage\n"
                             "\t----                                  -------\n"
                             "\t----\t-------\n"
                             "\tV(1)                             9.000000e+00\n"
                             "\tV(2)                             7.000000e+00\n"
                             "\n"
                             "\tSource\tCurrent\n"
                             "\t------\t-------\n"
                             "\n"
                             "\tv1#branch                        -1.00000e-03\n";

TEST_F(Report, OperatingPointTablesThenTheDeviceListings)
{
    run_deck(divider_deck);
    // The expected listings come from the commands themselves, so this test fixes where they stand
    // in the report and not their full text.
    std::string models = command_output("showmod all");
    std::string devices = command_output("show all");
    EXPECT_EQ(report(), 0);
    // The tables, the model and device listings, then the resource report.
    std::string head = std::string(opTables) + "\n" + models + devices;
    // This must be an assertion that ends the test: once it holds, session.out has at least
    // head.size() characters, and the substr from that position below cannot throw.
    ASSERT_EQ(session.out.substr(0, head.size()), head) << session.out;
    // Guards against an empty listing, which would compare equal on both sides above.
    EXPECT_NE(models.find(" Resistor models (Simple linear resistor)\n"), std::string::npos) << models;
    EXPECT_NE(devices.find(" Resistor: Simple linear resistor\n"), std::string::npos) << devices;
    EXPECT_EQ(session.out.substr(head.size(), 21), "\nTotal elapsed time: ") << session.out;
    EXPECT_EQ(session.err, "");
}

TEST_F(Report, OptionsShapeTheReport)
{
    run_deck(divider_deck);
    // nomod drops the model listing, noacct the resource report.
    opt_nomod = true;
    // The flags stay set for the later reports of this test, so each step builds on the one
    // before. One finished run serves all of them.
    opt_noacct = true;
    EXPECT_EQ(report(), 0);
    EXPECT_EQ(session.out.find(" models ("), std::string::npos) << session.out;
    EXPECT_NE(session.out.find(" Resistor: Simple linear resistor\n"), std::string::npos) << session.out;
    EXPECT_EQ(session.out.find("Total elapsed time"), std::string::npos) << session.out;
    EXPECT_EQ(session.err, "");
    // acct asks for the whole resource report even with noacct: the deck
    // statistics come with it.
    opt_acct = true;
    EXPECT_EQ(report(), 0);
    EXPECT_NE(session.out.find("Total elapsed time: "), std::string::npos) << session.out;
    EXPECT_NE(session.out.find("\nNumber of lines in the deck = "), std::string::npos) << session.out;
    EXPECT_EQ(session.err, "");
    // opts lists the variables after the output lines.
    opt_acct = false;
    opt_opts = true;
    int width = 99;
    // cp_vset takes the address of the value. A name that nothing else prints proves that the
    // listing shows the variables actually set.
    cp_vset(&width, "report_marker", CP_INT);
    EXPECT_EQ(report(), 0);
    size_t options = session.out.find("Options:\n\n");
    ASSERT_NE(options, std::string::npos) << session.out;
    // v1#branch closes the operating-point tables, so a later position means that the options
    // follow them. If it were absent, npos as the largest value would fail this check too.
    EXPECT_GT(options, session.out.find("v1#branch"));
    EXPECT_NE(session.out.find("report_marker", options), std::string::npos) << session.out;
}

TEST_F(Report, ListingOfTheDeck)
{
    run_deck(divider_deck);
    opt_list = true;
    EXPECT_EQ(report(), 0);
    size_t listing = session.out.find("r2 2 0 7k");
    ASSERT_NE(listing, std::string::npos) << session.out;
    EXPECT_LT(listing, session.out.find("\tNode")) << "the listing comes first";
    // With a raw file there is no listing, only a note.
    EXPECT_EQ(report(1), 0);
    // opt_list is still set here; the raw file alone suppresses the listing. The note goes to the
    // error stream, not into the report.
    EXPECT_EQ(session.out.find("r2 2 0 7k"), std::string::npos) << session.out;
    EXPECT_NE(session.err.find(".options: no listing, rawfile was generated.\n"), std::string::npos) << session.err;
}

TEST_F(Report, WithARawFileTheLinesBecomeNotes)
{
    run_deck(divider_deck);
    opt_noacct = true;
    // .four and .fourier lead to the same note, and .width leaves no text at all.
    set_lines({ ".op", ".print tran v(2)", ".plot tran v(2)", ".four 1k v(2)", ".fourier 1k v(2)", ".width out=100" });
    EXPECT_EQ(report(1), 0);
    // The text is compared whole. opt_nomod is not set, so this also shows that a raw file drops
    // the model and device listings along with the tables.
    EXPECT_EQ(session.out, "OP information in rawfile.\n"
                           ".print line ignored since rawfile was produced.\n"
                           ".plot line ignored since rawfile was produced.\n"
                           ".fourier line ignored since rawfile was produced.\n"
                           ".fourier line ignored since rawfile was produced.\n"
                           "\n");
}

struct WidthCase {
    const char* line;
    int width;  // -1: not set
    const char* out;
};

// Report is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class ReportWidth : public Report, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(ReportWidth, Table)
{
    run_deck(divider_deck);
    // With both options on, the report shrinks to the tables, the device listing, the text of the
    // row and the closing line, which can be compared exactly.
    opt_noacct = true;
    opt_nomod = true;
    set_lines({ GetParam().line });
    std::string devices = command_output("show all");
    EXPECT_EQ(report(), 0);
    int width = -1;
    // A variable that cannot be read counts as not set, whatever the call left in width.
    if (!cp_getvar("width", CP_INT, &width))
        width = -1;
    EXPECT_EQ(width, GetParam().width) << GetParam().line;
    EXPECT_EQ(session.out, std::string(opTables) + "\n" + devices + GetParam().out + "\n") << GetParam().line;
}

// A bad line is reported in the output, yet the report still returns 0, prints its closing line
// and leaves the width variable unset.
INSTANTIATE_TEST_SUITE_P(Cases, ReportWidth,
                         ::testing::Values(WidthCase { ".width out=132", 132, "" },
                                           WidthCase { ".width in=80 OUT=90", 90, "" },  // the out word, any case
                                           WidthCase { ".width in=80", -1, "" },         // no out word: nothing
                                           WidthCase { ".width out", -1, "Error: bad line .width out\n" },
                                           WidthCase { ".width out=", -1, "Error: bad line .width out=\n" },
                                           WidthCase { ".width out=wide", -1, "Error: bad line .width out=wide\n" }));

struct LineCase {
    const char* what;
    const char* line;
    int result;
    // Includes the closing line, unlike the text in WidthCase, because some rows end without one.
    const char* out;  // after the op tables
    const char* err;
};

class ReportLines : public Report, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ReportLines, Table)
{
    const LineCase& c = GetParam();
    run_deck(divider_deck);
    opt_noacct = true;
    opt_nomod = true;
    set_lines({ c.line });
    std::string devices = command_output("show all");
    EXPECT_EQ(report(), c.result) << c.what;
    EXPECT_EQ(session.out, std::string(opTables) + "\n" + devices + c.out) << c.what;
    EXPECT_EQ(session.err, c.err) << c.what;
}

// A result of 1 does not always cut the report short: the .plot rows fail but still get the
// closing line, while an unknown line does not. The .print rows report their error in the output
// and keep the result 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportLines,
    ::testing::Values(
        LineCase { "lines done before the run", ".save v(1)", 0, "\n", "" },
        LineCase { "a print line without an analysis", ".print", 0, "Error: bad line .print\n\n", "" },
        LineCase { "a print line of an analysis that did not run", ".print ac v(2)", 0,
                   "Error: .print: no ac analysis found.\n\n", "" },
        LineCase { "a four line without transient data", ".four 1k v(2)", 0, "\n",
                   "No transient data available for fourier analysis" },
        // The plot driver is still to come: a .plot line is checked, then
        // fails.
        LineCase { "a plot line with bad limits", ".plot op v(2) (0,5", 1, "Error: bad limits \"(0,5\"\n\n",
                   ".plot: command is not implemented\n" },
        LineCase { "a plot line of an analysis that did not run", ".plot dc v(2) (0,5)", 1,
                   "Error: .plot: no dc analysis found.\n\n", ".plot: command is not implemented\n" },
        // An unknown line ends the report at once: no closing line.
        LineCase { "an unknown line", ".bogus", 1, "", "Internal Error: ft_cktcoms: bad commands\n" },
        LineCase { "a line of no words", "", 1, "", "Internal Error: ft_cktcoms: bad commands\n" }));

TEST_F(Report, AFourLineRunsTheFourierReportOnTheTransient)
{
    // 5 ms of transient hold the 1 ms period of 1 kHz; 100 Hz needs 10 ms.
    run_deck(rc_deck);
    // The first line succeeds and the second fails, so the order also shows that one failure does
    // not undo the output of the other.
    set_lines({ ".four 1k v(2)", ".four 100 v(2)" });
    opt_noacct = true;
    EXPECT_EQ(report(), 0);
    EXPECT_NE(session.out.find("Fourier analysis for v(2):\n"), std::string::npos) << session.out;
    EXPECT_NE(session.out.find("\n 9       "), std::string::npos) << session.out;
    EXPECT_NE(session.out.find("\n\n\n\n"), std::string::npos) << session.out;
    // Both messages belong to the 100 Hz line, whose period of 10 ms exceeds the 5 ms of data. The
    // result is still 0.
    EXPECT_EQ(session.err, "Error: wavelength longer than time span\nNo transient data available for fourier analysis");
}

TEST_F(Report, AnUnknownLineSkipsTheRestOfTheReport)
{
    run_deck(divider_deck);
    opt_opts = true;
    // The valid .width line stands after the unknown one: had it been reached, the width variable
    // would be set.
    set_lines({ ".bogus", ".width out=132" });
    EXPECT_EQ(report(), 1);
    int width = 0;
    EXPECT_FALSE(cp_getvar("width", CP_INT, &width));
    EXPECT_EQ(session.out.find("Options:"), std::string::npos) << session.out;
    // noacct is not set, so only the early end can account for the missing resource report.
    EXPECT_EQ(session.out.find("Total elapsed time"), std::string::npos) << session.out;
}

TEST_F(Report, NoTablesForAComplexOperatingPoint)
{
    // A bare record stands in for a loaded circuit, because without a current circuit ft_cktcoms
    // returns 1 at once.
    circ_record* record = static_cast<circ_record*>(mem_alloc(sizeof(circ_record)));
    current_circ = record;
    plot_record* op = add_plot("Operating Point");
    vec_record* v = vec_alloc("V(1)", SV_VOLTAGE, true);
    // One point with the value 1 + 2i makes the operating point complex.
    vec_append_complex(v, 1, 2);
    v->vr_flags |= VF_PERMANENT;
    vec_new(v);
    // Confirms that the plot made by hand is the one found as the operating point; otherwise the
    // empty report below would prove nothing.
    ASSERT_EQ(plot_find_by_type("op"), op);
    opt_noacct = true;
    EXPECT_EQ(report(), 0);
    EXPECT_EQ(session.out, "\n");
    // Cleared before the record is released, because the session is destroyed after this body and
    // must not meet a dangling pointer.
    current_circ = nullptr;
    mem_release(record);
}

TEST_F(Report, TransferFunctionsWithARawFileSayItOnce)
{
    run_deck(divider_deck);
    // Two plots of the same kind, so that a note printed once per plot would appear twice.
    add_plot("Transfer Function");
    add_plot("Transfer Function");
    ASSERT_NE(plot_find_by_type("tf"), nullptr);
    opt_noacct = true;
    EXPECT_EQ(report(1), 0);
    EXPECT_EQ(session.out, "OP information in rawfile.\nTF information in rawfile.\n\n");
}

TEST_F(Report, PrintLinesReachEveryPlotOfTheirAnalysis)
{
    // Two runs of the RC step give tran1 and tran2: each gets its table.
    run_deck(rc_deck);
    // run_deck has made tran1; this second run of the same circuit adds tran2.
    session.capture([] { ft_simulate("run", nullptr); });
    ASSERT_NE(plot_named("tran2"), nullptr);
    opt_noacct = true;
    set_lines({ ".print tran v(2)" });
    EXPECT_EQ(report(), 0) << session.err;
    size_t first = session.out.find("Index   time            v(2)");
    ASSERT_NE(first, std::string::npos) << session.out;
    // The search resumes one character further on, so it cannot find the first header again.
    size_t second = session.out.find("Index   time            v(2)", first + 1);
    ASSERT_NE(second, std::string::npos) << session.out;
    // 1 kohm into 1 uF: at 5 ms, five time constants, v(2) = 1 - e^-5.
    std::string text = session.out.substr(second);
    // The last time value followed by a tab marks the final row of the second table. The 13
    // characters skipped below are the 12 of the number and that tab.
    size_t lastRow = text.rfind("5.000000e-03\t");
    ASSERT_NE(lastRow, std::string::npos) << text;
    double v2 = std::strtod(text.c_str() + lastRow + 13, nullptr);
    // 1 - e^-5 is about 0.99326; the tolerance leaves room for the error of the time steps.
    EXPECT_NEAR(v2, 1 - std::exp(-5.0), 1e-3);
}

TEST(ReportAlone, NoCircuitGivesOne)
{
    EXPECT_EQ(ft_cktcoms(0), 1);
}

// ---------------------------------------------------------------------------
// The report as the program prints it.

const std::string program = ZARNELL_C_PATH;

// Runs the built program as a separate process in a directory of its own, so these tests see its
// exit status and complete streams and share none of the globals used above.
class ProgramReport : public ::testing::Test {
protected:
    // Must stay the first member: work and env are initialised from it, and members are built in
    // the order of declaration.
    TempDir dir;
    std::string work = dir.sub("work");
    // HOME names a directory of this test, so the user's own home directory plays no part.
    EnvList env = { { "HOME", dir.sub("home") } };

    ProgramResult run(const std::string& deck, std::vector<std::string> options = {})
    {
        dir.write("work/deck.cir", deck);
        options.insert(options.begin(), "-b");
        // The deck comes last, after the extra options: { "-r", "out.raw" } becomes -b -r out.raw
        // deck.cir. The plain file name is enough because the program runs in work, where the deck
        // was written.
        options.push_back("deck.cir");
        return run_program(program, options, "", env, work);
    }
};

TEST_F(ProgramReport, DividerOperatingPoint)
{
    ProgramResult r = run(divider_deck);
    EXPECT_EQ(r.status, 0) << r.err;
    // The tables are searched for, not expected at the start, so other text of the program may
    // come before them.
    size_t tables = r.out.find(opTables);
    ASSERT_NE(tables, std::string::npos) << r.out;
    // After the tables: the model listing, the device listing, the time.
    size_t models = r.out.find("\n Resistor models (Simple linear resistor)\n", tables);
    size_t devices = r.out.find("\n Resistor: Simple linear resistor\n", tables);
    size_t elapsed = r.out.find("\nTotal elapsed time: ", tables);
    EXPECT_NE(models, std::string::npos) << r.out;
    EXPECT_LT(models, devices) << r.out;
    EXPECT_NE(elapsed, std::string::npos) << r.out;
    // The chain also covers a missing device listing: npos is below no other position, so this
    // comparison would fail.
    EXPECT_LT(devices, elapsed) << r.out;
    EXPECT_EQ(r.err.find("not implemented"), std::string::npos) << r.err;
}

TEST_F(ProgramReport, TransientReportHasNoMissingCommands)
{
    ProgramResult r = run(rc_deck);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("command is not implemented"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("\nTotal elapsed time: "), std::string::npos) << r.out;
}

// 4 V rising to 8 V over 1 ms into 1k over 3k: v(2) = 3/4 of the source,
// v(1) - v(2) = 1/4 of it, and the source current is -v(1)/4k.
const char* const pwlDeck = "pwl divider\n"
                            "vin 1 0 pwl(0 4 1m 8)\n"
                            "R1 1 2 1k\n"
                            "R2 2 0 3k\n"
                            ".tran 0.25m 1m\n"
                            ".print tran v(2) v(1,2) i(vin)\n"
                            ".end\n";

// Line ends are dropped and empty lines stay as empty strings, which the column test needs to see
// where a table ends. A final line end adds no extra entry.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

TEST_F(ProgramReport, PrintLineInColumns)
{
    ProgramResult r = run(pwlDeck);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = lines_of(r.out);
    size_t header = 0;
    // rfind with position 0 looks at the start of the line only, which makes it a prefix test.
    while (header < lines.size() && lines[header].rfind("Index   ", 0) != 0)
        header++;
    ASSERT_LT(header, lines.size()) << r.out;
    EXPECT_EQ(lines[header], "Index   time            v(2)            v(1)-v(2)       vin#branch      ");
    ASSERT_LT(header + 2, lines.size());
    // The rows start two lines below the header. At t = 0 the source gives 4 V: v(2) = 3 V, the
    // difference is 1 V and the current is -4 V / 4k = -1 mA.
    EXPECT_EQ(lines[header + 2], "0\t0.000000e+00\t3.000000e+00\t1.000000e+00\t-1.00000e-03\t");
    std::string lastRow;
    // The rows run to the first empty line; a page break repeats the
    // header.
    int rows = 0;
    std::vector<double> last;
    for (size_t i = header + 2; i < lines.size() && !lines[i].empty(); i++) {
        // A form feed, a repeated header or its dashes are not data; skipping them before rows is
        // increased keeps the count in step with the printed index.
        if (lines[i] == "\f" || lines[i].rfind("Index   ", 0) == 0 || lines[i].rfind("---", 0) == 0)
            continue;
        std::istringstream row(lines[i]);
        int index = -1;
        double t = 0, v2 = 0, v12 = 0, current = 0;
        row >> index >> t >> v2 >> v12 >> current;
        ASSERT_FALSE(row.fail()) << lines[i];
        // The index has to run on across page breaks, without gaps or repeats.
        EXPECT_EQ(index, rows);
        // Seven digits are printed: agree to about one unit in the last.
        EXPECT_NEAR(v2, 3 + 3000 * t, 6e-6) << lines[i];
        // The source is 4 + 4000 t volts, so a quarter of it is 1 + 1000 t. At 0.5 ms that is 1.5
        // V, with 4.5 V on v(2) and -1.5 mA in the source.
        EXPECT_NEAR(v12, 1 + 1000 * t, 2e-6) << lines[i];
        EXPECT_NEAR(current, -(1e-3 + t), 2e-8) << lines[i];
        last = { t, v2, v12, current };
        lastRow = lines[i];
        rows++;
    }
    // Steps of 0.25 ms from 0 to 1 ms give at least five rows.
    EXPECT_GT(rows, 4);
    ASSERT_EQ(last.size(), 4u);
    // At 1 ms the source has reached 8 V, which gives 6 V, 2 V and -2 mA. This compares the
    // printed text itself, where the loop compares numbers within a tolerance.
    EXPECT_NE(lastRow.find("\t1.000000e-03\t6.000000e+00\t2.000000e+00\t-2.00000e-03\t"), std::string::npos)
        << lastRow;
}

// 9 V over 2k and 7k: v(2)/v1 = 7/9, the output sees 2k parallel to 7k,
// the source sees 9k.
TEST_F(ProgramReport, TransferFunction)
{
    ProgramResult r = run("divider tf\nV1 1 0 9\nR1 1 2 2k\nR2 2 0 7k\n.tf v(2) v1\n.end\n");
    EXPECT_EQ(r.status, 0) << r.err;
    size_t at = r.out.find("Transfer function information:\n");
    ASSERT_NE(at, std::string::npos) << r.out;
    std::string report = r.out.substr(at);
    // The values are 7/9, 2k * 7k / 9k = 1555.556 ohms and 9000 ohms. Each is looked up with its
    // line end and without its label, so the wording and order of the lines are left open.
    EXPECT_NE(report.find(" = 7.777778e-01\n"), std::string::npos) << report;
    EXPECT_NE(report.find(" = 1.555556e+03\n"), std::string::npos) << report;
    EXPECT_NE(report.find(" = 9.000000e+03\n"), std::string::npos) << report;
}

TEST_F(ProgramReport, PrintLineWithARawFile)
{
    ProgramResult r = run(pwlDeck, { "-r", "out.raw" });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(".print line ignored since rawfile was produced.\n"), std::string::npos) << r.out;
    // The note replaces the table, so no column header may be left in the output.
    EXPECT_EQ(r.out.find("Index   "), std::string::npos) << r.out;
}

} // namespace
