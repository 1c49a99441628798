// The commands write, load, wrs2p and display: sections cut per plot,
// scales written with their vectors, appending, the plot identifiers of a
// load, the written mark, and the S-parameter file.
#include "support/program_runner.h"
#include "support/vector_plots.h"

#include "frontend/rawfile/rawfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class RawCommands : public ::testing::Test {
protected:
    VectorSession session;
    TempDir dir;
    std::string path = dir.path() + "/out.raw";
    std::string out;
    std::string err;

    // Runs a handler with the words of a line; the command output and the
    // standard error are kept.
    void run(void (*handler)(WordListNode*), const std::string& line)
    {
        WordListNode* words = line.empty() ? nullptr : cp_lex_line(line.c_str());
        testing::internal::CaptureStderr();
        handler(words);
        err = testing::internal::GetCapturedStderr();
        out = session.output();
        wordlist_free(words);
        vec_gc();
    }
    // A transient plot: time 0, 1, 2 ms and v(1) = 1 - e^(-t/1ms) scaled.
    plot_record* tran(const char* title, double scale)
    {
        plot_record* plot = add_plot("Transient Analysis", title);
        add_vector(plot, "time", { 0, 1e-3, 2e-3 }, SV_TIME);
        add_vector(plot, "v(1)", { 0, scale * (1 - std::exp(-1.0)), scale * (1 - std::exp(-2.0)) });
        return plot;
    }
    // The sections of the file in file order (their plots are kept in the
    // plot list, so they are freed with it).
    std::vector<plot_record*> sections()
    {
        testing::internal::CaptureStderr();
        plot_record* plots = rawfile_load(path.c_str());
        testing::internal::GetCapturedStderr();
        std::vector<plot_record*> ordered;
        while (plots) {
            plot_record* next = plots->pl_link;
            ordered.insert(ordered.begin(), plots);
            plots->pl_link = plot_first;
            plot_first = plots;
            plots = next;
        }
        return ordered;
    }
};

std::vector<std::string> names_of(const plot_record* plot)
{
    std::vector<std::string> names;
    for (const vec_record* v = plot->pl_dvecs; v; v = v->vr_next)
        names.emplace_back(v->vr_name);
    return names;
}

TEST_F(RawCommands, OneSectionPerPlotOfTheValues)
{
    plot_record* first = tran("first", 1);
    plot_record* second = tran("second", 2);
    plot_record* third = tran("third", 3);
    ASSERT_STREQ(second->pl_id, "tran2");
    ASSERT_EQ(plot_cur, third);
    run(com_write, path + " v(1) tran2.v(1)");
    EXPECT_EQ(out, "binary raw file\nbinary raw file\n") << err;
    std::vector<plot_record*> s = sections();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_STREQ(s[0]->pl_caption, "third");
    EXPECT_STREQ(s[1]->pl_caption, "second");
    // Each section carries its plot's scale first.
    EXPECT_EQ(names_of(s[1]), (std::vector<std::string> { "time", "v(1)" }));
    EXPECT_DOUBLE_EQ(s[1]->pl_dvecs->vr_next->vr_real[2], 2 * (1 - std::exp(-2.0)));
    EXPECT_EQ(third->pl_written, 1);
    EXPECT_EQ(second->pl_written, 1);
    EXPECT_EQ(first->pl_written, 0);
}

TEST_F(RawCommands, WithoutExpressionsEveryVectorOfTheCurrentPlot)
{
    plot_record* plot = tran("only", 1);
    add_vector(plot, "v1#branch", { -1e-3, -3.7e-4, -1.4e-4 }, SV_CURRENT);
    cp_vset("ascii", "filetype", CP_TEXT);
    run(com_write, path);
    EXPECT_EQ(out, "ASCII raw file\n");
    std::vector<plot_record*> s = sections();
    ASSERT_EQ(s.size(), 1u);
    // The scale first, then the others in the sorted order of "all"; the
    // current comes back under its i() name.
    EXPECT_EQ(names_of(s[0]), (std::vector<std::string> { "time", "v(1)", "i(v1)" }));
}

TEST_F(RawCommands, AVectorsOwnScaleIsWrittenWithIt)
{
    plot_record* plot = tran("scales", 1);
    vec_record* x = add_vector(plot, "x", { 10, 20, 30 });
    vec_record* y = add_vector(plot, "y", { 1, 4, 9 });
    y->vr_scale = x;
    run(com_write, path + " y");
    std::vector<plot_record*> s = sections();
    ASSERT_EQ(s.size(), 1u);
    // The plot's scale leads the section; y's own scale is written before y.
    EXPECT_EQ(names_of(s[0]), (std::vector<std::string> { "time", "x", "y" }));
}

TEST_F(RawCommands, AppendWriteAndTheIdentifiersOfALoad)
{
    tran("a", 1);
    int32_t on = 1;
    cp_vset(&on, "appendwrite", CP_BOOL);
    run(com_write, path);
    run(com_write, path);
    vec_reset();
    vec_init();
    ASSERT_EQ(plot_id_counter, 1);
    run(com_load, "\"" + path + "\"");
    EXPECT_NE(out.find("Loading raw data file (\"" + path + "\") . . . done.\n"), std::string::npos) << out;
    // Both sections: tran1 and tran2, the second current, the counter at 3.
    ASSERT_NE(plot_cur, nullptr);
    EXPECT_STREQ(plot_cur->pl_id, "tran2");
    EXPECT_STREQ(plot_cur->pl_link->pl_id, "tran1");
    EXPECT_EQ(plot_cur->pl_written, 1);
    EXPECT_EQ(plot_cur->pl_link->pl_written, 1);
    EXPECT_EQ(plot_id_counter, 3);
    // And then the listing of display.
    EXPECT_NE(out.find("Here are the vectors currently active:\n\nTitle: a\nName: tran2 (Transient Analysis)\n"),
              std::string::npos)
        << out;
}

TEST_F(RawCommands, ALoadThatReadsNothing)
{
    run(com_load, dir.path() + "/absent.raw");
    EXPECT_NE(out.find(". . . no data read.\n"), std::string::npos) << out;
    EXPECT_EQ(plot_id_counter, 2);
}

TEST_F(RawCommands, AFailedWriteLeavesThePlotUnsaved)
{
    plot_record* plot = tran("unsaved", 1);
    run(com_write, dir.path() + "/missing/out.raw v(1)");
    EXPECT_NE(err.find("missing/out.raw: No such file or directory"), std::string::npos) << err;
    EXPECT_EQ(plot->pl_written, 0);
    // An expression without a value writes nothing at all.
    run(com_write, path + " v(1) nosuchvector");
    EXPECT_EQ(dir.read("out.raw"), "");
    EXPECT_EQ(plot->pl_written, 0);
}

TEST_F(RawCommands, AStrangeFileTypeKeepsTheDefault)
{
    tran("t", 1);
    cp_vset("hex", "filetype", CP_TEXT);
    run(com_write, path);
    EXPECT_NE(err.find("Warning: strange file type hex\n"), std::string::npos) << err;
    EXPECT_EQ(out, "binary raw file\n");  // SPICE_ASCIIRAWFILE is not set
}

// An S-parameter plot: real frequency, complex S11..S22 at 1 GHz.
void add_sparams(plot_record* plot)
{
    add_vector(plot, "frequency", { 1e9 }, SV_FREQUENCY);
    const double parts[4][2] = { { 0.5, -0.25 }, { 0.1, 0 }, { 0, 0.1 }, { -0.5, 0.25 } };
    const char* const names[4] = { "S11", "S21", "S12", "S22" };
    for (int i = 0; i < 4; i++) {
        vec_record* s = vec_alloc(names[i], SV_SPARAM, true);
        vec_append_complex(s, parts[i][0], parts[i][1]);
        s->vr_flags |= VF_PERMANENT;
        s->vr_plot = plot;
        vec_new(s);
    }
}

TEST_F(RawCommands, Wrs2pWritesTheTwoPortTable)
{
    plot_record* plot = add_plot("SP Analysis", "two port");
    add_sparams(plot);
    std::string s2p = dir.path() + "/t.s2p";
    run(com_wrs2p, s2p);
    EXPECT_NE(err.find("Error: No Rbase vector given\n"), std::string::npos) << err;
    EXPECT_EQ(dir.read("t.s2p"), "");

    add_vector(plot, "Rbase", { 50 });
    run(com_wrs2p, s2p);
    EXPECT_EQ(err, "");
    EXPECT_EQ(dir.read("t.s2p"),
              "!2-port S-parameter file\n!Title: two port\n!Generated by zarnell at today\n# Hz S RI R 50\n"
              "!freq            ReS11           ImS11           ReS21           ImS21           ReS12           "
              "ImS12           ReS22           ImS22         \n"
              " 1.000000e+09   5.000000e-01  -2.500000e-01   1.000000e-01   0.000000e+00   0.000000e+00   "
              "1.000000e-01  -5.000000e-01   2.500000e-01  \n");
}

TEST_F(RawCommands, S2pRefusesVectorsOfDifferentLengths)
{
    plot_record* plot = add_plot("SP Analysis", "two port");
    add_sparams(plot);
    vec_append_real(plot->pl_scalevec, 2e9);
    std::string s2p = dir.path() + "/bad.s2p";
    testing::internal::CaptureStderr();
    EXPECT_EQ(s2p_write(s2p.c_str(), plot, 50), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "differs from length of vector 'frequency'\n"),
              std::string::npos);
    EXPECT_EQ(dir.read("bad.s2p"), "");
}

TEST_F(RawCommands, DisplayDescribesVectors)
{
    plot_record* plot = tran("shown", 1);
    add_vector(plot, "a", { 1 });
    run(com_display, "");
    size_t a = out.find("    a                   : voltage, real, 1 long\n");
    size_t time = out.find("    time                : time, real, 3 long [default scale]\n");
    ASSERT_NE(a, std::string::npos) << out;
    ASSERT_NE(time, std::string::npos) << out;
    // Sorted by name: a, time, v(1).
    EXPECT_LT(a, time);
    EXPECT_LT(time, out.find("    v(1) "));
    // With nosort in list order, newest first: a, v(1), time.
    int32_t on = 1;
    cp_vset(&on, "nosort", CP_BOOL);
    run(com_display, "");
    EXPECT_LT(out.find("    v(1) "), out.find("    time "));
    run(com_display, "v(1) missing");
    EXPECT_NE(out.find("    v(1)                : voltage, real, 3 long\n"), std::string::npos) << out;
    EXPECT_EQ(err, "Error: no such vector as missing.\n");
    vec_reset();
    vec_init();
    plot_select("new");
    run(com_display, "");
    EXPECT_EQ(out, "There are no vectors currently active.\n");
}

} // namespace
