// Runs that write the run-time raw file: inside the test process through
// the run driver (resume, write errors, a failed analysis), and through the
// program (-r in binary and ASCII, a file-size limit, server mode). The
// files are checked with a reader written here from the format itself and
// with the program's own load.
#include "support/deck_session.h"
#include "support/program_runner.h"

#include "frontend/output/output.h"
#include "frontend/rawfile/rawfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// 1 kohm into 1 uF: v(2) = 1 - e^(-t/1ms); at 5 ms 1 - e^-5 = 0.993262.
const double rcAtFiveMs = 1.0 - std::exp(-5.0);

// A raw-file section as read by the reader below.
struct RawSection {
    std::map<std::string, std::string> header;   // keyword -> value
    std::string pointsField;                     // the text after "No. Points: "
    std::vector<std::string> variableLines;
    bool binary = false;
    std::vector<std::vector<double>> rows;
};

// Reads the first section of a run-time raw file of real values: the header
// lines up to "Variables:", one line per variable, then "Binary:" and rows
// of little-endian doubles, or "Values:" and per point an index, a tab and
// one tab-led value per line.
bool read_section(const std::string& text, RawSection* out)
{
    size_t at = 0;
    auto next_line = [&](std::string* line) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            return false;
        *line = text.substr(at, end - at);
        at = end + 1;
        return true;
    };
    std::string line;
    while (next_line(&line) && line != "Variables:") {
        size_t colon = line.find(": ");
        if (colon == std::string::npos)
            return false;
        out->header[line.substr(0, colon)] = line.substr(colon + 2);
        if (line.rfind("No. Points: ", 0) == 0)
            out->pointsField = line.substr(12);
    }
    int variables = std::atoi(out->header["No. Variables"].c_str());
    int points = std::atoi(out->pointsField.c_str());
    for (int i = 0; i < variables; i++) {
        if (!next_line(&line))
            return false;
        out->variableLines.push_back(line);
    }
    if (!next_line(&line))
        return false;
    out->binary = line == "Binary:";
    if (!out->binary && line != "Values:")
        return false;
    for (int p = 0; p < points; p++) {
        std::vector<double> row;
        if (out->binary) {
            for (int v = 0; v < variables; v++) {
                if (at + 8 > text.size())
                    return false;
                double d;
                std::memcpy(&d, text.data() + at, 8);
                at += 8;
                row.push_back(d);
            }
        } else {
            for (int v = 0; v < variables; v++) {
                if (!next_line(&line))
                    return false;
                size_t tab = line.rfind('\t');
                if (tab == std::string::npos)
                    return false;
                if (v == 0 && std::atoi(line.substr(0, line.find('\t')).c_str()) != p)
                    return false;
                row.push_back(std::strtod(line.c_str() + tab + 1, nullptr));
            }
        }
        out->rows.push_back(row);
    }
    return true;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// The checks every rc run's file must pass, binary or ASCII.
void expect_rc_section(const std::string& text, bool binary)
{
    RawSection section;
    ASSERT_TRUE(read_section(text, &section)) << text.substr(0, 400);
    EXPECT_EQ(section.header["Title"], "rc step without output lines");
    EXPECT_EQ(section.header["Plotname"], "Transient Analysis");
    EXPECT_EQ(section.header["Flags"], "real");
    EXPECT_EQ(section.header["No. Variables"], "4");
    EXPECT_EQ(section.header.count("Date"), 1u);
    // The count padded to eight columns.
    ASSERT_EQ(section.pointsField.size(), 8u) << "[" << section.pointsField << "]";
    int points = std::atoi(section.pointsField.c_str());
    EXPECT_GT(points, 100);
    EXPECT_EQ(section.pointsField, std::to_string(points) + std::string(8 - std::to_string(points).size(), ' '));
    EXPECT_EQ(section.variableLines, (std::vector<std::string> { "\t0\ttime\ttime", "\t1\tv(1)\tvoltage",
                                                                 "\t2\tv(2)\tvoltage", "\t3\ti(v1)\tcurrent" }));
    EXPECT_EQ(section.binary, binary);
    ASSERT_EQ(static_cast<int>(section.rows.size()), points);
    EXPECT_DOUBLE_EQ(section.rows.back()[0], 5e-3);
    EXPECT_NEAR(section.rows.back()[2], rcAtFiveMs, 1e-3);
    // The source is at 1 V after its 1 ns rise; the current into the
    // capacitor through 1k is (1 - v(2)) / 1k, out of the source's +.
    EXPECT_NEAR(section.rows.back()[1], 1.0, 1e-12);
    EXPECT_NEAR(section.rows.back()[3], -(1.0 - section.rows.back()[2]) / 1e3, 1e-9);
}

// ---- Inside the test process --------------------------------------------

const char* const rcDeck = "rc step without output lines\n"
                           "V1 1 0 pulse(0 1 0 1n 1n 10m 20m)\n"
                           "R1 1 2 1k\n"
                           "C1 2 0 1u\n"
                           ".tran 10u 5m\n"
                           ".end\n";

std::vector<std::string> removedFiles;
int record_remove(const char* name)
{
    removedFiles.emplace_back(name);
    return std::remove(name);
}

class RawRun : public ::testing::Test {
protected:
    DeckSession session;
    TempDir dir;
    std::string raw = dir.path() + "/out.raw";
    decltype(sim_remove_file) savedRemove = sim_remove_file;

    void SetUp() override
    {
        removedFiles.clear();
        sim_remove_file = record_remove;
    }
    void TearDown() override { sim_remove_file = savedRemove; }
};

TEST_F(RawRun, ARunWithAFileNameKeepsNoPlotInMemory)
{
    session.load(rcDeck);
    session.command("run " + raw);
    EXPECT_NE(session.out.find("binary raw file\n"), std::string::npos) << session.out;
    EXPECT_NE(session.out.find("No. of Data Columns : 4  \n"), std::string::npos) << session.out;
    EXPECT_EQ(plot_named("tran1"), nullptr);
    expect_rc_section(read_file(raw), true);
    // The program's reader agrees: every point, the last at 5 ms.
    RawSection section;
    ASSERT_TRUE(read_section(read_file(raw), &section));
    session.capture([&] { EXPECT_TRUE(ft_load_rawfile(raw.c_str())); });
    vec_record* time = vector_in(plot_cur, "time");
    vec_record* v2 = vector_in(plot_cur, "v(2)");
    ASSERT_NE(time, nullptr) << session.err;
    ASSERT_NE(v2, nullptr);
    EXPECT_EQ(time->vr_length, static_cast<int>(section.rows.size()));
    EXPECT_EQ(time->vr_real[time->vr_length - 1], section.rows.back()[0]);
    EXPECT_EQ(v2->vr_real[v2->vr_length - 1], section.rows.back()[2]);
    EXPECT_EQ(plot_cur->pl_written, 1);
}

TEST_F(RawRun, AResumedRunGoesOnInTheSameSectionAndFillsItsCount)
{
    session.load(rcDeck);
    session.command("stop after 5");
    session.command("run " + raw);
    ASSERT_EQ(current_circ->ci_running, 1) << session.err;
    EXPECT_NE(session.err.find("run simulation interrupted\n"), std::string::npos) << session.err;
    // Stopped: the placeholder is still in the header.
    EXPECT_NE(read_file(raw).find("No. Points: 0       \n"), std::string::npos);
    db_clear();
    session.command("resume");
    EXPECT_EQ(current_circ->ci_running, 0) << session.err;
    expect_rc_section(read_file(raw), true);
}

TEST_F(RawRun, AnAnalysisThatFailsBeforeItsFirstPointLeavesNoFile)
{
    session.load("two sources in parallel\nV1 1 0 1\nV2 1 0 2\n.op\n.end\n");
    session.capture([&] { EXPECT_EQ(ft_batch_run(raw.c_str()), 1); });
    struct stat status {};
    EXPECT_NE(stat(raw.c_str(), &status), 0) << "the empty file was kept";
    EXPECT_EQ(removedFiles, std::vector<std::string> { raw });
}

TEST_F(RawRun, AWriteErrorFailsTheRun)
{
    session.load(rcDeck);
    int result = -1;
    // /dev/full accepts the open and refuses every write.
    WordListNode* name = static_cast<WordListNode*>(mem_alloc(sizeof(WordListNode)));
    name->word = txt_clone("/dev/full");
    session.capture([&] { result = ft_simulate("run", name); });
    wordlist_free(name);
    EXPECT_EQ(result, 1);
    EXPECT_NE(session.err.find("Warning: rawfile write error !!\n"), std::string::npos) << session.err;
    EXPECT_NE(session.err.find("run simulation(s) aborted\n"), std::string::npos) << session.err;
    EXPECT_EQ(current_circ->ci_running, 0);
    // A device is never removed.
    EXPECT_TRUE(removedFiles.empty());
}

TEST_F(RawRun, AFileThatCannotBeOpenedStopsTheRunFirst)
{
    session.load(rcDeck);
    session.capture([&] { EXPECT_EQ(ft_batch_run((dir.path() + "/missing/out.raw").c_str()), 1); });
    EXPECT_NE(session.err.find("missing/out.raw: No such file or directory"), std::string::npos) << session.err;
    EXPECT_EQ(current_circ->ci_has_run, 0);
}

// ---- Through the program --------------------------------------------------

const std::string program = ZARNELL_C_PATH;
const std::string decks = std::string(ZN_TEST_DECKS) + "/frontend";

class RawProgram : public ::testing::Test {
protected:
    TempDir dir;
    std::string home = dir.sub("home");
    std::string work = dir.sub("work");
    EnvList env = { { "HOME", home } };

    ProgramResult run(const std::vector<std::string>& args, const std::string& input = "")
    {
        return run_program(program, args, input, env, work);
    }
    // The program's load of a file, and its listing.
    ProgramResult load(const std::string& file)
    {
        return run({ "-p", "-n" }, "load " + file + "\nprint length(time) v(2)[length(time)-1]\nquit\n");
    }
};

TEST_F(RawProgram, BatchRunWritesBinaryThenAscii)
{
    for (bool ascii : { false, true }) {
        if (ascii)
            env.push_back({ "SPICE_ASCIIRAWFILE", "1" });
        ProgramResult r = run({ "-b", "-r", "out.raw", decks + "/rc_no_output.cir" });
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(ascii ? "ASCII raw file\n" : "binary raw file\n"), std::string::npos) << r.out;
        std::string text = read_file(work + "/out.raw");
        expect_rc_section(text, !ascii);
        RawSection section;
        ASSERT_TRUE(read_section(text, &section));
        ProgramResult l = load("out.raw");
        EXPECT_EQ(l.status, 0) << l.err;
        // load reads exactly the points of the header.
        EXPECT_NE(l.out.find("length(time) = " + [&] {
            char b[32];
            std::snprintf(b, sizeof b, "%e", static_cast<double>(section.rows.size()));
            return std::string(b);
        }()),
                  std::string::npos)
            << l.out;
        const std::string label = "v(2)[length(time)-1] = ";
        size_t at = l.out.find(label);
        ASSERT_NE(at, std::string::npos) << l.out;
        double last = std::strtod(l.out.c_str() + at + label.size(), nullptr);
        EXPECT_NEAR(last, rcAtFiveMs, 1e-3);
    }
}

TEST_F(RawProgram, AFileSizeLimitEndsTheBatchRunAsAFailure)
{
    // 4 blocks of 1 KiB: the run's rows need far more; the size signal is
    // ignored so that the write itself fails.
    std::string line = "trap '' XFSZ; ulimit -f 4; exec '" + program + "' -b -r out.raw '" + decks
                       + "/rc_no_output.cir'";
    ProgramResult r = run_program("/bin/sh", { "-c", line }, "", env, work);
    EXPECT_NE(r.err.find("Warning: rawfile write error !!\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.status, 1);
}

TEST_F(RawProgram, AFailedAnalysisLeavesNoRawFile)
{
    ProgramResult r = run({ "-b", "-r", "out.raw", decks + "/two_sources.cir" });
    EXPECT_EQ(r.status, 1);
    struct stat status {};
    EXPECT_NE(stat((work + "/out.raw").c_str(), &status), 0);
}

TEST_F(RawProgram, ServerModeGivesTheRawStreamAloneOnTheStandardOutput)
{
    std::string deck = read_file(decks + "/rc_no_output.cir");
    ProgramResult r = run({ "-s" }, deck);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("Title: rc step without output lines\n", 0), 0u) << r.out.substr(0, 200);
    // Everything that is not raw data went to the standard error.
    EXPECT_NE(r.err.find("Circuit: rc step without output lines"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("No. of Data Columns : 4"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("Circuit:"), std::string::npos);
    EXPECT_EQ(r.out.find("No. of Data"), std::string::npos);

    size_t report = r.err.find("@@@ ");
    ASSERT_NE(report, std::string::npos) << r.err;
    long position = 0;
    int count = 0;
    ASSERT_EQ(std::sscanf(r.err.c_str() + report, "@@@ %ld %d", &position, &count), 2);
    ASSERT_LT(static_cast<size_t>(position) + 8, r.out.size());
    EXPECT_EQ(r.out.substr(static_cast<size_t>(position), 8), "0       ");
    // The count patched in, the file reads back whole.
    std::string patched = r.out;
    std::string digits = std::to_string(count);
    patched.replace(static_cast<size_t>(position), digits.size(), digits);
    std::ofstream(work + "/s.raw", std::ios::binary) << patched;
    expect_rc_section(patched, true);
    ProgramResult l = load("s.raw");
    char expected[64];
    std::snprintf(expected, sizeof expected, "length(time) = %e", static_cast<double>(count));
    EXPECT_NE(l.out.find(expected), std::string::npos) << l.out;
}

} // namespace
