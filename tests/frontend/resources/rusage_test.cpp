// The rusage and sysinfo commands, without and with a loaded circuit.
#include "support/deck_session.h"

#include "frontend/resources/resources.h"

#include "circuit/util/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Runs the rusage and sysinfo commands inside a session and compares what they print with shapes,
// because times and memory figures differ from run to run. Within the fixture, session.out and
// session.err hold the text of the latest command alone, so each check follows its own command.
// shape_match does the comparing, and it covers the whole text unless the shape contains a
// wildcard for arbitrary text. The tests outside the fixture feed cp_evloop themselves and read
// the session's output, one of them before a circuit is loaded.
class Rusage : public ::testing::Test {
protected:
    DeckSession session;
    // The session member is already built when this body runs, so every test has called
    // elapsed_start before its first command.
    Rusage() { elapsed_start(); }
};

// The text against a shape: '#' stands for a number (one or more of
// 0-9 . e + -), '~' for any text, line ends included; every other
// character for itself.
bool shape_match(const char* text, const char* shape)
{
    // An exhausted shape matches only exhausted text, so trailing output that the shape does not
    // mention fails the match.
    if (!*shape)
        return !*text;
    if (*shape == '~') {
        // Tries every suffix of the text, the empty one included, so '~' may stand for nothing.
        // The end of the text is tested after the attempt: with "ab" against "~" the suffixes "ab"
        // and "b" fail and "" matches.
        for (const char* p = text;; p++) {
            if (shape_match(p, shape + 1))
                return true;
            if (!*p)
                return false;
        }
    }
    if (*shape == '#') {
        const char* end = text;
        // The test of *end is needed because strchr also finds the terminating null of its string.
        while (*end && std::strchr("0123456789.e+-", *end))
            end++;
        // Starts with the longest run and gives characters back: "12" against "#2" fails with both
        // digits taken and matches with one. Stopping before p reaches text demands at least one
        // character.
        for (const char* p = end; p > text; p--) {
            if (shape_match(p, shape + 1))
                return true;
        }
        return false;
    }
    // At the end of the text *text is null and *shape is not, so the recursion stops before it
    // reads past the end.
    return *text == *shape && shape_match(text + 1, shape + 1);
}

bool shape_match(const std::string& text, const std::string& shape)
{
    return shape_match(text.c_str(), shape.c_str());
}

// The lines of rusage without words: "cputime" prints nothing, then the
// elapsed time and the three memory lines, each part after an empty line.
const char* const plainReport = "\nTotal elapsed time: # seconds.\n"
                                "\n"
                                "Total DRAM available = # MB.\n"
                                "DRAM currently available = # MB.\n"
                                "Total zarnell program size = # MB.\n";

TEST_F(Rusage, WithoutWordsTimeAndMemory)
{
    session.command("rusage");
    EXPECT_TRUE(shape_match(session.out, plainReport)) << session.out;
    EXPECT_EQ(session.err, "");
    // A loaded circuit adds nothing: cputime, totalcputime and space name no
    // deck or run statistic.
    session.load(divider_deck);
    session.command("rusage");
    EXPECT_TRUE(shape_match(session.out, plainReport)) << session.out;
    EXPECT_EQ(session.err, "");
}

TEST_F(Rusage, TheProgramSizeIsTheResidentSize)
{
    session.command("rusage space");
    size_t at = session.out.find("program size = ");
    ASSERT_NE(at, std::string::npos) << session.out;
    // The tail is matched up to its end, so the program size must also be the last line printed.
    ASSERT_TRUE(shape_match(session.out.substr(at), "program size = # MB.\n")) << session.out;
    // The 15 characters of "program size = " are skipped, and MB times 1024 gives KiB, the unit of
    // VmRSS.
    double reported = std::strtod(session.out.c_str() + at + 15, nullptr) * 1024.0;  // KiB
    std::ifstream status("/proc/self/status");
    std::string line;
    double rss = 0;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            rss = std::strtod(line.c_str() + 6, nullptr);
    }
    ASSERT_GT(rss, 0);
    // The two sizes are read at different moments, hence a tolerance of a fifth.
    EXPECT_NEAR(reported, rss, 0.2 * rss);
}

struct NameCase {
    const char* what;
    const char* line;
    const char* out;  // the shape of the whole output
    const char* err;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to name a failing row.
void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.what;
}

class RusageNames : public Rusage, public ::testing::WithParamInterface<NameCase> {};

TEST_P(RusageNames, Table)
{
    const NameCase& c = GetParam();
    session.load(divider_deck);
    session.command(c.line);
    EXPECT_TRUE(shape_match(session.out, c.out)) << c.what << "\n" << session.out;
    EXPECT_EQ(session.err, c.err) << c.what;
}

// A statistic asked for by name prints "= " straight after its description, while everything puts
// a blank before the sign. In the last row cputime prints nothing, so the leading line end is the
// separator between the two names.
INSTANTIATE_TEST_SUITE_P(
    Cases, RusageNames,
    ::testing::Values(
        NameCase { "cputime is reported by printing nothing", "rusage cputime", "", "" },
        NameCase { "names are exact", "rusage All", "",
                   "Note: no resource usage information for 'All',\n\tor no active circuit available\n" },
        NameCase { "a deck statistic by keyword, named by its description", "rusage decklineno",
                   "Number of lines in the deck= #\n", "" },
        NameCase { "one run statistic", "rusage totiter", "Total iterations = 0\n", "" },
        NameCase { "quotes are removed", "rusage \"space\"", "Total DRAM available = ~", "" },
        NameCase { "everything: time, memory, deck and run statistics", "rusage everything x",
                   "Total elapsed time: ~\n\nNumber of lines in the deck = #\n~\n\n"
                   "Nominal temperature = 27\n~Circuit equations = 3\n~",
                   "" },
        NameCase { "two names, a line between them", "rusage cputime netloadtime",
                   "\nNetlist loading time= #\n", "" }));

TEST(RusageAlone, NoCircuitNoStatistics)
{
    FrontendSession session;
    testing::internal::CaptureStderr();
    cp_evloop("rusage decklineno");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "Note: no resource usage information for 'decklineno',\n\tor no active circuit available\n");
    EXPECT_EQ(session.output(), "");
    EXPECT_EQ(deck_stats_vars(nullptr), nullptr);
}

TEST(Sysinfo, SystemProcessorsAndMemory)
{
    FrontendSession session;
    cp_evloop("sysinfo");
    std::string out = session.output();
    EXPECT_EQ(out.rfind("\nOS: Linux ", 0), 0u) << out;
    std::string processors = "\nLogical processors: " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + "\n";
    EXPECT_NE(out.find(processors), std::string::npos) << out;
    EXPECT_TRUE(shape_match(out, "\nOS: Linux ~\nCPU: ~\nLogical processors: #\n"
                                 "Total DRAM available = # MB.\nDRAM currently available = # MB.\n\n"))
        << out;
    // Six is the length of "\nCPU: ", so cpu is the index of the first character of the name.
    size_t cpu = out.find("\nCPU: ") + 6;
    EXPECT_TRUE(out[cpu] != ' ' && out[cpu] != '\n') << out;  // a name, its leading blanks removed
}

} // namespace
