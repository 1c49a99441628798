// Reading raw data files: the header keywords in any letter case, shapes,
// complex sections, Command and Option lines, attributes, truncated data
// and the lines that abort a load. Fixture files are in tests/decks/rawfile.
#include "support/program_runner.h"
#include "support/vector_plots.h"

#include "frontend/rawfile/rawfile.h"
#include "frontend/startup/startup.h"
#include "frontend/vectors/vec_types.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <cmath>
#include <string>
#include <vector>

namespace {

const std::string decks = std::string(ZN_TEST_DECKS) + "/rawfile";

class RawLoad : public ::testing::Test {
protected:
    VectorSession session;
    TempDir dir;
    plot_record* plots = nullptr;
    std::string err;

    void TearDown() override
    {
        // Loaded plots are the caller's: put into the list they are freed
        // with it.
        while (plots) {
            plot_record* next = plots->pl_link;
            plots->pl_link = plot_first;
            plot_first = plots;
            plots = next;
        }
        vec_types_reset();
    }
    void load(const std::string& path)
    {
        testing::internal::CaptureStderr();
        plots = rawfile_load(path.c_str());
        err = testing::internal::GetCapturedStderr();
    }
    void load_text(const std::string& text) { load(dir.write("file.raw", text)); }
    static int count(const std::string& text, const std::string& what)
    {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            n++;
        return n;
    }
};

std::vector<std::string> names_of(const plot_record* plot)
{
    std::vector<std::string> names;
    for (const vec_record* v = plot->pl_dvecs; v; v = v->vr_next)
        names.emplace_back(v->vr_name);
    return names;
}

vec_record* nth(const plot_record* plot, int n)
{
    vec_record* v = plot->pl_dvecs;
    while (v && n-- > 0)
        v = v->vr_next;
    return v;
}

TEST_F(RawLoad, TwoSectionsInUpperAndMixedCase)
{
    load(decks + "/two_sections.raw");
    ASSERT_NE(plots, nullptr) << err;
    EXPECT_NE(err.find("\nASCII raw file\n"), std::string::npos) << err;
    // The last section of the file comes first.
    plot_record* ac = plots;
    plot_record* dc = plots->pl_link;
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->pl_link, nullptr);
    EXPECT_STREQ(dc->pl_caption, "shapes");
    EXPECT_STREQ(dc->pl_label, "DC transfer characteristic");
    EXPECT_STREQ(dc->pl_timestamp, "today");
    // Title and date carry over to the next section.
    EXPECT_STREQ(ac->pl_caption, "shapes");
    EXPECT_STREQ(ac->pl_timestamp, "today");

    EXPECT_EQ(names_of(dc), (std::vector<std::string> { "v-sweep", "out" }));
    EXPECT_EQ(dc->pl_scalevec, dc->pl_dvecs);
    vec_record* out = nth(dc, 1);
    EXPECT_EQ(values_of(out), (std::vector<double> { 10, 11, 12, 13, 14, 15 }));
    EXPECT_EQ(out->vr_numdims, 2);
    EXPECT_EQ(out->vr_dims[0], 2);
    EXPECT_EQ(out->vr_dims[1], 3);
    EXPECT_TRUE(out->vr_flags & VF_PERMANENT);
    EXPECT_EQ(out->vr_plot, dc);

    // The second section has no Dimensions line: one dimension of its own
    // point count. A node named 1 becomes V(1).
    EXPECT_EQ(names_of(ac), (std::vector<std::string> { "frequency", "V(1)" }));
    vec_record* frequency = nth(ac, 0);
    vec_record* v1 = nth(ac, 1);
    EXPECT_EQ(frequency->vr_gridtype, 3);
    EXPECT_EQ(frequency->vr_type, SV_FREQUENCY);
    ASSERT_TRUE(v1->vr_flags & VF_COMPLEX);
    EXPECT_FALSE(v1->vr_flags & VF_REAL);
    EXPECT_EQ(v1->vr_numdims, 1);
    EXPECT_EQ(v1->vr_dims[0], 4);
    ASSERT_EQ(v1->vr_length, 4);
    // White space may stand around the comma of a pair.
    EXPECT_EQ(v1->vr_complex[1].real, 0.25);
    EXPECT_EQ(v1->vr_complex[1].imag, -0.75);
    EXPECT_EQ(v1->vr_complex[3].real, -1.0);
    EXPECT_EQ(frequency->vr_complex[3].real, 1000.0);
}

TEST_F(RawLoad, CommandsOptionsAndAttributes)
{
    testing::internal::CaptureStdout();
    load(decks + "/commands.raw");
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_NE(plots, nullptr) << err;
    // deftype ran before the variable lines: the type exists, and the node
    // 1 of that type is named with its abbreviation.
    int conductance = vec_type_by_name("conductance");
    ASSERT_GT(conductance, SV_DB);
    EXPECT_STREQ(vec_type_abbrev(conductance), "S");
    vec_record* g = nth(plots, 1);
    ASSERT_NE(g, nullptr);
    EXPECT_STREQ(g->vr_name, "S(1)");
    EXPECT_EQ(g->vr_type, conductance);
    // Nothing but deftype runs: not the echo, and not what follows a ";".
    EXPECT_EQ(out.find("this line is kept"), std::string::npos) << out;
    EXPECT_FALSE(cp_getvar("ranthrough", CP_BOOL, nullptr));
    std::vector<std::string> commands;
    for (const WordListNode* c = plots->pl_commands; c; c = c->next)
        commands.emplace_back(c->word);
    EXPECT_EQ(commands, (std::vector<std::string> { "deftype v conductance S", "echo this line is kept, not run",
                                                    "deftype v resistanceish R ; set ranthrough" }));
    // Options become the plot's variables, in file order.
    std::vector<std::string> options;
    for (const var_record* v = plots->pl_env; v; v = v->next)
        options.emplace_back(v->name);
    EXPECT_EQ(options, (std::vector<std::string> { "temp", "keepme", "names" }));
    EXPECT_EQ(plots->pl_env->next->kind, CP_BOOL);
    EXPECT_EQ(plots->pl_env->next->next->kind, CP_LIST);

    EXPECT_TRUE(g->vr_flags & VF_MINGIVEN);
    EXPECT_TRUE(g->vr_flags & VF_MAXGIVEN);
    EXPECT_EQ(g->vr_min, 0.0);
    EXPECT_EQ(g->vr_max, 2e-3);
    EXPECT_STREQ(g->vr_color, "red");
    EXPECT_EQ(g->vr_plottype, 1);
    EXPECT_EQ(g->vr_scale, plots->pl_dvecs);
    // dims=1 shortens the vector to its first point; the padded second
    // value is read and dropped.
    EXPECT_EQ(values_of(g), std::vector<double> { 1e-3 });
    EXPECT_EQ(values_of(plots->pl_dvecs), (std::vector<double> { 0, 1e-3 }));
}

TEST_F(RawLoad, ABinarySectionAndAFileWithoutDataMarker)
{
    load(decks + "/binary.raw");
    ASSERT_NE(plots, nullptr) << err;
    EXPECT_NE(err.find("\nbinary raw file\n"), std::string::npos) << err;
    vec_record* out = nth(plots, 1);
    ASSERT_EQ(out->vr_length, 3);
    // Exactly the doubles written: 1 - e^(-t/1ms).
    EXPECT_EQ(out->vr_real[2], 1 - std::exp(-2.0));
    EXPECT_EQ(nth(plots, 0)->vr_real[1], 1e-3);
}

TEST_F(RawLoad, TruncatedDataLeavesZerosAndReportsEachMissingValue)
{
    load_text("Plotname: Transient Analysis\nFlags: real\nNo. Variables: 2\nNo. Points: 3\n"
              "Variables:\n\t0\ttime\ttime\n\t1\tout\tvoltage\nValues:\n 0\t0\n\t5\n\n 1\t1\n");
    ASSERT_NE(plots, nullptr) << err;
    // Point 1 lacks its second value, point 2 its index and both values.
    EXPECT_EQ(count(err, "Error: bad rawfile\n"), 4) << err;
    EXPECT_EQ(values_of(nth(plots, 1)), (std::vector<double> { 5, 0, 0 }));
    EXPECT_EQ(values_of(nth(plots, 0)), (std::vector<double> { 0, 1, 0 }));
    EXPECT_STREQ(plots->pl_caption, "default title");
}

TEST_F(RawLoad, UnpaddedShortVectorsHaveNoValuesPastTheirLength)
{
    load_text("Plotname: p\nFlags: real unpadded\nNo. Variables: 2\nNo. Points: 3\n"
              "Variables:\n\t0\tx\tnotype\n\t1\ty\tvoltage dims=1\nValues:\n 0 1 10\n 1 2\n 2 3\n");
    ASSERT_NE(plots, nullptr) << err;
    EXPECT_EQ(err.find("bad rawfile"), std::string::npos) << err;
    EXPECT_EQ(values_of(nth(plots, 0)), (std::vector<double> { 1, 2, 3 }));
    EXPECT_EQ(values_of(nth(plots, 1)), std::vector<double> { 10 });
}

TEST_F(RawLoad, LinesThatAbortTheLoad)
{
    struct Row {
        const char* text;
        const char* message;
    };
    // One row per way a load ends with nothing.
    const Row rows[] = {
        { "Plotname: p\nthis is junk\n", "Error: strange line in rawfile:\n\"this is junk\"\nload aborted.\n" },
        { "No. Variables: 1\nVariables:\n\t0\tx\tnotype\n", "Error: no plot name given\n" },
        { "Title: t\nValues:\n", "Error: no plot name given\n" },
        // A header that asks for more values than the file could hold.
        { "Plotname: p\nNo. Variables: 1000\nNo. Points: 2000000000\nVariables:\n", "Error: bad rawfile\n" },
        // A data block of more points than the file holds, without vectors.
        { "Plotname: p\nNo. Points: 2000000000\nValues:\n", "Error: bad rawfile\n" },
    };
    for (const Row& row : rows) {
        load_text(row.text);
        EXPECT_EQ(plots, nullptr) << row.text;
        EXPECT_NE(err.find(row.message), std::string::npos) << row.text << "\n" << err;
    }
}

TEST_F(RawLoad, MisplacedAndUnknownLinesWarnAndGoOn)
{
    load_text("Command: deftype v misplaced M\nOption: lost\nPlotname: p\nDimensions: 2\nFlags: real odd\n"
              "No. Variables: 2\nNo. Points: 2\nDimensions: 3\nDimensions: 2,x\n"
              "Variables:\n\t0\tx\tnotype min=abc\n\t1\ty\tvoltage dims=5 size=3 scale=nothing\n"
              "Values:\n 0 1 2\n 1 3 4\n");
    ASSERT_NE(plots, nullptr) << err;
    const char* const messages[] = {
        "Error: misplaced Command: line\n",
        "Error: misplaced Option: line\n",
        "Error: misplaced Dimensions: line\n",
        "Warning: unknown flag odd\n",
        "Warning: dimensions inconsistent with no. of points, ignored.\n",
        "Warning: syntax error in dimensions, ignored.\n",
        "Error: bad arg min=abc\n",
        "Warning: bad var param size=3\n",
        "Error: no such vector nothing\n",
    };
    for (const char* message : messages)
        EXPECT_NE(err.find(message), std::string::npos) << message << "\n" << err;
    // The misplaced deftype still ran.
    EXPECT_GT(vec_type_by_name("misplaced"), SV_DB);
    // A shape larger than the vector is dropped.
    EXPECT_EQ(values_of(nth(plots, 1)), (std::vector<double> { 2, 4 }));
    EXPECT_TRUE(nth(plots, 0)->vr_flags & VF_MINGIVEN);
}

TEST_F(RawLoad, AMissingFileGivesTheSystemMessage)
{
    load(dir.path() + "/absent.raw");
    EXPECT_EQ(plots, nullptr);
    EXPECT_NE(err.find("absent.raw: No such file or directory\n"), std::string::npos) << err;
}

} // namespace

// Control characters in a Command: line (here ^D, which the command lexer
// reads as the end of its input and answers by quitting an interactive
// session) are blanks: the load goes on and the deftype still runs. The
// load runs in a child that ends with status 7 only when it got through,
// since a quit would end the process with status 0.
TEST_F(RawLoad, ControlCharactersInACommandLineNeitherQuitNorStopTheLoad)
{
    std::string path = dir.write("file.raw", std::string("Title: t\nPlotname: p\nFlags: real\nNo. Variables: 2\n"
                                                         "No. Points: 1\nCommand: deftype v\x04 conductance S\n"
                                                         "Command: \x04\nVariables:\n\t0\ttime\ttime\n"
                                                         "\t1\t1\tconductance\nValues:\n 0\t0\n\t1\n"));
    EXPECT_EXIT(
        {
            cp_interactive_input = 1;
            plot_record* loaded = rawfile_load(path.c_str());
            bool named = loaded && loaded->pl_dvecs && loaded->pl_dvecs->vr_next &&
                         std::strcmp(loaded->pl_dvecs->vr_next->vr_name, "S(1)") == 0;
            std::_Exit(named ? 7 : 3);
        },
        ::testing::ExitedWithCode(7), "");
}

// A numerical device's state file: an ASCII section (the terminal values)
// followed by a binary one (the values on the mesh) loads as two plots, the
// last first, each with its own values.
TEST_F(RawLoad, AnAsciiSectionFollowedByABinaryOne)
{
    std::string text = "Title: Device d1 external state\nPlotname: Device Operating Point\nFlags: real\n"
                       "No. Variables: 2\nNo. Points: 1\nVariables:\n\t0\tv12 \tvoltage\n\t1\ti1 \tcurrent\n"
                       "Values:\n0\t 4.000000e-01\n\t-1.250000e-06\n"
                       "Title: Device d1 internal state\nPlotname: Device Cross Section\nFlags: real\n"
                       "No. Variables: 2\nNo. Points: 3\nVariables:\n\t0\tx\tdistance\n\t1\tpsi\tvoltage\n"
                       "Binary:\n";
    const double values[6] = { 0.0, -0.35, 1e-6, 0.1 / 3.0, 2e-6, 0.358 };
    text.append(reinterpret_cast<const char*>(values), sizeof values);
    load_text(text);
    ASSERT_NE(plots, nullptr) << err;
    ASSERT_NE(plots->pl_link, nullptr) << err;
    EXPECT_EQ(plots->pl_link->pl_link, nullptr);
    EXPECT_STREQ(plots->pl_label, "Device Cross Section");
    EXPECT_EQ(names_of(plots), (std::vector<std::string> { "x", "psi" }));
    vec_record* psi = nth(plots, 1);
    ASSERT_EQ(psi->vr_length, 3);
    EXPECT_EQ(psi->vr_real[1], 0.1 / 3.0);
    EXPECT_EQ(nth(plots, 0)->vr_real[2], 2e-6);
    const plot_record* external = plots->pl_link;
    EXPECT_STREQ(external->pl_label, "Device Operating Point");
    ASSERT_EQ(nth(external, 0)->vr_length, 1);
    EXPECT_EQ(nth(external, 0)->vr_real[0], 0.4);
    EXPECT_EQ(nth(external, 1)->vr_real[0], -1.25e-6);
}
