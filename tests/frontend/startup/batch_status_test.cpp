// What a batch run says about itself: its exit status and its messages.
// A run in which a card was reported as an error ends with status 1 even
// though it runs and prints what it can; warnings do not change the status;
// clean decks write nothing to the standard error but progress and the
// report's lines of commands not built yet; the two output streams sharing
// one file never cut a table row.
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string program = ZARNELL_C_PATH;
const std::string examples = ZN_EXAMPLES;

class BatchStatus : public ::testing::Test {
protected:
    TempDir dir;
    std::string home = dir.sub("home");
    std::string work = dir.sub("work");
    EnvList env = { { "HOME", home } };

    void SetUp() override
    {
        // Files the decks name: a library with one section, an include file
        // without sections, and a directory.
        dir.write("work/models.lib", "* one section\n.lib typ\n.model dtyp d is=1e-14\n.endl\n");
        dir.write("work/plain.inc", "* no sections\nr9 9 0 1k\n");
        dir.sub("work/adir");
    }
    ProgramResult runDeck(const std::string& text)
    {
        dir.write("work/deck.cir", text);
        return run_program(program, { "-b", "deck.cir" }, "", env, work);
    }
};

// An RC low pass, 1k and 1u, driven by a 1 V step.
const std::string rcStep = "rc\nv1 1 0 pulse(0 1 0 1u 1u 1 2)\nr1 1 2 1k\nc1 2 0 1u\n";
// 9 V over 2k and 7k: v(2) = 7 V, i(v1) = -1 mA (the source delivers it).
const std::string divider = "divider\nv1 1 0 9\nr1 1 2 2k\nr2 2 0 7k\n";

struct StatusCase {
    const char* what;
    std::string deck;
    int status;
    std::vector<std::string> out = {};  // texts the standard output holds
    std::vector<std::string> err = {};  // texts the standard error holds
    std::vector<std::string> notOut = {};  // texts the standard output must not hold
};

class BatchStatusTable : public BatchStatus, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(BatchStatusTable, StatusAndMessages)
{
    const StatusCase& c = GetParam();
    ProgramResult r = runDeck(c.deck);
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.out << "\n" << r.err;
    for (const std::string& text : c.out)
        EXPECT_NE(r.out.find(text), std::string::npos) << c.what << ": " << text << "\n" << r.out;
    for (const std::string& text : c.err)
        EXPECT_NE(r.err.find(text), std::string::npos) << c.what << ": " << text << "\n" << r.err;
    for (const std::string& text : c.notOut)
        EXPECT_EQ(r.out.find(text), std::string::npos) << c.what << ": " << text << "\n" << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Decks, BatchStatusTable,
    ::testing::Values(
        // Errors on cards: the run goes on with what the card allowed (the
        // table is printed) and the status is 1.
        // A transient whose stop time or step was refused is not run with
        // the 1 s that stands in for it: the operating point before it runs.
        StatusCase { "negative time step", rcStep + ".tran -1u 1m\n.print tran v(2)\n.end\n", 1,
                     { "Error on line 5 : .tran -1u 1m\nTSTEP is invalid, must be greater than zero.\n" },
                     { "doAnalyses: parameter value out of range or the wrong type\n" }, { "Index   time" } },
        StatusCase { "zero time step", rcStep + ".tran 0 1m\n.print tran v(2)\n.end\n", 1,
                     { "TSTEP is invalid, must be greater than zero.\n" }, {}, { "Index   time" } },
        StatusCase { "negative stop time", rcStep + ".op\n.tran 1u -1m\n.print tran v(2)\n.end\n", 1,
                     { "TST0P is invalid, must be greater than zero.\n", "V(2)" }, {},
                     { "Index   time", "Initial Transient Solution" } },
        // A refused tstart (0) or tmax (the automatic limit) stands for
        // what the card leaves out: the run goes on.
        StatusCase { "start after stop", rcStep + ".tran 1u 1m 2m\n.print tran v(2)\n.end\n", 1,
                     { "TSTART is invalid, must be less than TSTOP.\n" } },
        StatusCase { "negative largest step", rcStep + ".tran 1u 1m 0 -1u\n.print tran v(2)\n.end\n", 1,
                     { "TMAX is invalid, must not be negative.\n", "Index   time" } },
        StatusCase { "nan as a value", "d\nv1 1 0 dc nan\nr1 1 0 1k\n.op\n.end\n", 1,
                     { "Error on line 2 : v1 1 0 dc nan\n unknown parameter (nan) \n" } },
        StatusCase { "a word in a pulse", "d\nv1 1 0 pulse(0 1 abc)\nr1 1 0 1k\n.tran 1u 10u\n.print tran v(1)\n.end\n",
                     1, { " unknown parameter (abc) \n" } },
        StatusCase { "AC from 0 Hz",
                     "d\nv1 1 0 dc 0 ac 1\nr1 1 2 1k\nc1 2 0 1u\n.ac dec 10 0 1k\n.print ac vm(2,0)\n.end\n", 1,
                     { "Frequency of 0 is invalid for AC start" } },
        StatusCase { "a diode without its model", "d\nv1 1 0 1\nr1 1 2 1k\nd1 2 0 nosuch\n.op\n.end\n", 1,
                     { "Unable to find definition of model nosuch - default assumed \n" } },
        StatusCase { "an unimplemented control card", divider + ".step param x 1 2 1\n.op\n.end\n", 1,
                     { " unimplemented control card - error \n", "V(2)" } },
        StatusCase { "a value beyond the doubles", divider + "r3 2 0 1e999\n.op\n.end\n", 1,
                     { "Error on line 5 : r3 2 0 1e999\nparameter value out of range or the wrong type\n" } },
        StatusCase { "an expression that overflows", divider + ".param big=1e200\nr3 2 0 {big*big}\n.op\n.end\n", 1,
                     { " unknown parameter (inf) \n" } },
        StatusCase { "a resistor with one node", divider + "r3 2\n.op\n.end\n", 1,
                     { "Error on line 5 : r3 2\n too few nodes: node 2 is missing \n" } },
        StatusCase { "a coupling above 1",
                     "k\nv1 1 0 dc 0 ac 1\nr1 1 3 1\nl1 3 0 1m\nl2 2 0 1m\nr2 2 0 1k\nk1 l1 l2 1.5\n"
                     ".ac dec 1 1k 10k\n.print ac vm(2,0)\n.end\n",
                     1, { " coupling coefficient 1.5 out of range: |k| must not exceed 1 \n" } },
        StatusCase { "a sweep word of another kind",
                     "d\nv1 1 0 dc 0 ac 1\nr1 1 0 1k\n.ac foo 10 1 1k\n.print ac vm(1,0)\n.end\n", 1,
                     { "dec, oct or lin expected, not 'foo'\n" } },
        StatusCase { "a print of a node the circuit lacks", divider + ".dc v1 0 9 3\n.print dc v(99)\n.end\n", 1, {},
                     { "Error: no node or branch named 99 for D.C. Transfer curve analysis\n",
                       "Error: no data saved for D.C. Transfer curve analysis; analysis not run\n" } },
        StatusCase { "a print with one item the plot lacks", divider + ".dc v1 0 9 3\n.print dc v(2) v(99)\n.end\n", 1,
                     { "Index   v-sweep         v(2)" }, { "Error: no such vector v(99)\n" } },
        StatusCase { "an unterminated control block", divider + ".op\n.print op v(2)\n.control\necho in the block\n.end\n",
                     1, { "in the block\n" }, { "Error: missing .endc card: the .control block is not closed\n" } },
        StatusCase { "a word of another kind ending a .pss card",
                     "rc pss\nv1 1 0 dc 0 sin(0 1 10k)\nr1 1 2 1k\nc1 2 0 10n\n.pss 10k 1m 2 100 10 50 1e-3 foo\n"
                     ".print pss v(2)\n.end\n",
                     1, { "Index   frequency" }, { "Error: unknown parameter foo on .pss - ignored\n" } },
        // Fatal deck errors: nothing runs.
        StatusCase { "a library section the file lacks", divider + ".lib models.lib fast\n.op\n.end\n", 1, {},
                     { "Error: .lib: no section fast in the library file models.lib\n" } },
        StatusCase { "a library file without sections", divider + ".lib plain.inc typ\n.op\n.end\n", 1, {},
                     { "Error: .lib: no section typ in the library file plain.inc\n" } },
        // Warnings and valid edge values leave the status at 0.
        StatusCase { "a temperature card with three values", divider + ".temp 0 27 100\n.op\n.end\n", 0,
                     { "Doing analysis at TEMP = 0.000000" },
                     { "Warning: .temp takes one temperature: 27 100 ignored\n" } },
        StatusCase { "a perfect coupling",
                     "k\nv1 1 0 dc 0 ac 1\nr1 1 3 1\nl1 3 0 1m\nl2 2 0 1m\nr2 2 0 1k\nk1 l1 l2 1\n"
                     ".ac dec 1 1k 10k\n.print ac vm(2,0)\n.end\n",
                     0, { "Index   frequency" } },
        StatusCase { "a library section that is there",
                     divider + ".lib models.lib typ\nd1 2 0 dtyp\n.op\n.end\n", 0, { "V(2)" } },
        StatusCase { "a control block that quits", divider + ".op\n.control\nrun\nprint v(2)\nquit\n.endc\n.end\n", 0,
                     { "v(2) = 7.000000e+00\n" } },
        StatusCase { "a control block that quits after an error on a card",
                     divider + ".step x\n.op\n.control\nrun\nquit\n.endc\n.end\n", 1,
                     { " unimplemented control card - error \n" } }),
    [](const ::testing::TestParamInfo<StatusCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// An .include of a directory names the reason, also when the deck is read
// from another directory, where the name joined to the deck's directory
// does not exist (that absence is not the reason).
TEST_F(BatchStatus, AnIncludeOfADirectorySaysItIsOne)
{
    dir.write("work/deck.cir", divider + ".include adir\n.op\n.end\n");
    dir.write("work/sub/deck.cir", divider + ".include adir\n.op\n.end\n");
    for (const char* deck : { "deck.cir", "sub/deck.cir" }) {
        ProgramResult r = run_program(program, { "-b", deck }, "", env, work);
        EXPECT_EQ(r.status, 1) << deck;
        EXPECT_NE(r.err.find("adir: Is a directory\nError: .include statement failed.\n"), std::string::npos)
            << deck << "\n" << r.err;
        EXPECT_EQ(r.out.find("No. of Data Rows"), std::string::npos) << deck;
    }
}

// Lines the standard error may hold after a clean run: blank lines and the
// progress lines (" Reference value : ...", each ended by a carriage
// return), which end plots, and the report's commands not built yet.
bool clean_error_stream(const std::string& err, std::string* stray)
{
    std::istringstream lines(err);
    std::string line;
    while (std::getline(lines, line)) {
        if (line == "showmod: command is not implemented" || line == "show: command is not implemented" ||
            line == "rusage: command is not implemented")
            continue;
        std::istringstream parts(line);
        std::string part;
        while (std::getline(parts, part, '\r')) {
            if (!part.empty() && part.rfind(" Reference value : ", 0) != 0) {
                *stray = line;
                return false;
            }
        }
    }
    return true;
}

// A whole row of a .print table: an index, then numbers in the "%e" form,
// each followed by a tab, and nothing else.
bool whole_row(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream parts(line);
    std::string field;
    while (std::getline(parts, field, '\t'))
        fields.push_back(field);
    if (fields.size() < 3 || line.back() != '\t' || fields[0].find_first_not_of("0123456789") != std::string::npos)
        return false;
    for (size_t i = 1; i < fields.size(); i++) {
        char* end = nullptr;
        std::strtod(fields[i].c_str(), &end);
        if (fields[i].find('e') == std::string::npos || *end != '\0')
            return false;
    }
    return true;
}

TEST_F(BatchStatus, CleanDecksSucceedWithNothingButProgressOnTheErrorStream)
{
    std::string stray;
    // The operating point with a print line of a node and a source current.
    ProgramResult r = runDeck(divider + ".op\n.print op v(2) i(v1)\n.end\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(clean_error_stream(r.err, &stray)) << stray;
    std::vector<std::vector<double>> rows = print_table_rows(r.out);
    ASSERT_EQ(rows.size(), 1u) << r.out;
    ASSERT_EQ(rows[0].size(), 2u) << r.out;
    EXPECT_NEAR(rows[0][0], 7.0, 1e-9);
    EXPECT_NEAR(rows[0][1], -1e-3, 1e-12);

    // The README's low pass, printed with the two-node form vm(2,0).
    r = run_program(program, { "-b", examples + "/rc_lowpass.cir" }, "", env, work);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(clean_error_stream(r.err, &stray)) << stray;

    // The noise of a divider of two 1k resistors, printed as spectra: the
    // output sees 500 ohms, 4kTR = 4 * 1.3806226e-23 * 300.15 * 500
    // = 8.288e-18 V^2/Hz at every frequency, and the input noise is that
    // over the gain squared, 0.25.
    r = runDeck("divider noise\nv1 1 0 dc 0 ac 1\nr1 1 2 1k\nr2 2 0 1k\n.noise v(2) v1 dec 10 1k 100k\n"
                ".print noise onoise_spectrum inoise_spectrum\n.end\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(clean_error_stream(r.err, &stray)) << stray;
    rows = print_table_rows(r.out);
    ASSERT_EQ(rows.size(), 21u) << r.out;
    for (const std::vector<double>& row : rows) {
        ASSERT_EQ(row.size(), 3u);
        EXPECT_NEAR(row[1], 8.288e-18, 1e-20);
        EXPECT_NEAR(row[2], 4 * 8.288e-18, 4e-20);
    }
}

// The periodic steady state of an RC low pass (1k, 10n) driven at 10 kHz:
// the frequency found is the drive's, the step-control notes stay off the
// standard output, and the first harmonic of v(2) is the gain
// 1/sqrt(1 + (2 pi 10k 1k 10n)^2) = 0.8467 of the 1 V drive.
TEST_F(BatchStatus, PeriodicSteadyStateFindsTheDriveFrequency)
{
    ProgramResult r = runDeck("rc pss\nv1 1 0 dc 0 sin(0 1 10k)\nr1 1 2 1k\nc1 2 0 10n\n"
                              ".pss 10k 1m 2 100 10 50 1e-3\n.print pss v(2)\n.end\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("predicted fundamental frequency is 10000 Hz.\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("ckt_time"), std::string::npos);
    EXPECT_EQ(r.out.find("throwing out"), std::string::npos);
    size_t harmonics = r.out.find("Frequency Domain Periodic Steady State");
    ASSERT_NE(harmonics, std::string::npos) << r.out;
    std::vector<std::vector<double>> rows = print_table_rows(r.out.substr(harmonics));
    ASSERT_GE(rows.size(), 2u) << r.out;
    EXPECT_NEAR(rows[1][0], 1e4, 1.0);
    EXPECT_NEAR(rows[1][1], 1 / std::sqrt(1 + std::pow(2 * M_PI * 1e4 * 1e3 * 10e-9, 2)), 0.01);
}

// Standard output and standard error in one file, as "> log 2>&1" makes
// them: every table row is whole, also around the error lines that a
// failing print line writes between two tables.
TEST_F(BatchStatus, RowsStayWholeWhenBothStreamsShareOneFile)
{
    dir.write("work/deck.cir", rcStep + ".tran 1u 1m\n.print tran v(1) v(2)\n.print tran v(1) v(99)\n.end\n");
    ProgramResult r = run_program("/bin/sh", { "-c", "exec \"$0\" -b deck.cir > log 2>&1", program }, "", env, work);
    EXPECT_EQ(r.status, 1) << r.err;
    std::string log = dir.read("work/log");
    std::istringstream lines(log);
    std::string line;
    int rowCount = 0;
    while (std::getline(lines, line)) {
        size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0 || line.find_first_not_of("0123456789") != tab)
            continue;
        EXPECT_TRUE(whole_row(line)) << line;
        rowCount++;
    }
    // Two tables of the same run, the second one of v(1) alone.
    EXPECT_GT(rowCount, 100);
    EXPECT_NE(log.find("\nError: no such vector v(99)\n"), std::string::npos) << log;
}

} // namespace
