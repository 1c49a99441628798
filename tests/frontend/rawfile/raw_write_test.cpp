// Writing one raw-file section: the header and variable lines, padding and
// shapes, complex sections, and files read back by the reader in both
// encodings.
#include "support/program_runner.h"
#include "support/vector_plots.h"

#include "frontend/rawfile/rawfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Writes one section at a time from a plot in memory and checks it both as literal text and by
// loading it again. Each test fills the fixture's plot with vectors, calls write and then looks at
// text() or at the plot from read_back. The literal checks pin down the header, the variable lines
// and the data layout; the round trips show that names, lengths, shapes and values survive in
// ASCII and binary. Loaded plots join the global plot list, which frees them, and one test writes
// such a plot out again.
class RawWrite : public ::testing::Test {
protected:
    VectorSession session;
    TempDir dir;
    std::string path = dir.path() + "/w.raw";
    plot_record* plot = add_plot("Transient Analysis", "rc step");
    std::string err;

    // Returns the writer's status, 0 for success and 1 for failure, and keeps its messages in err.
    // With append at 0 a second call replaces the file, which the tests that write twice and
    // measure sizes depend on.
    int write(int append = 0, int binary = 0)
    {
        testing::internal::CaptureStderr();
        int status = rawfile_write(path.c_str(), plot, append, binary);
        err = testing::internal::GetCapturedStderr();
        return status;
    }
    // Reads w.raw in the temporary directory whatever path holds, so it does not follow a test
    // that changes path.
    std::string text() const { return dir.read("w.raw"); }
    // Reads the file back and keeps the plots in the list (freed with it).
    plot_record* read_back()
    {
        testing::internal::CaptureStderr();
        plot_record* plots = rawfile_load(path.c_str());
        testing::internal::GetCapturedStderr();
        for (plot_record* p = plots; p;) {
            // The successor is saved first, because the next line reuses pl_link to hook the plot
            // into the global list.
            plot_record* next = p->pl_link;
            p->pl_link = plot_first;
            plot_first = p;
            p = next;
        }
        // The head of the global list is the plot moved last. The files here hold one section, so
        // that is the loaded plot; null means that nothing was loaded.
        return plots ? plot_first : nullptr;
    }
};

// Returns the first vector with exactly this name, letter case included, or null. A null plot also
// gives null.
vec_record* find(plot_record* plot, const char* name)
{
    for (vec_record* v = plot ? plot->pl_dvecs : nullptr; v; v = v->vr_next) {
        if (std::string(v->vr_name) == name)
            return v;
    }
    return nullptr;
}

TEST_F(RawWrite, AsciiSectionInFull)
{
    add_vector(plot, "time", { 0, 1e-3 }, SV_TIME);
    vec_record* out = add_vector(plot, "v(2)", { 0, 0.632 });
    add_vector(plot, "v1#branch", { -1e-3, -3.68e-4 }, SV_CURRENT);
    out->vr_flags |= VF_MINGIVEN | VF_MAXGIVEN;
    out->vr_min = -1;
    out->vr_max = 2;
    out->vr_color = "blue";
    out->vr_gridtype = GRID_XLOG;
    out->vr_plottype = PLOT_COMB;
    // Sets three digits after the point for the data, so 0.632 appears as 6.320e-01. The min and
    // max attributes keep their six digits.
    int prec = 3;
    cp_vset(&prec, "rawfileprec", CP_INT);
    testing::internal::CaptureStdout();
    ASSERT_EQ(write(), 0) << err;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // the note goes to the command output
    // New vectors go to the front of the list, so the current added last comes before v(2), and
    // only the scale is moved ahead of them. Each point is its index, one value a line, and a
    // blank line.
    EXPECT_EQ(text(), "Title: rc step\nDate: today\nPlotname: Transient Analysis\nFlags: real\n"
                      "No. Variables: 3\nNo. Points: 2\nVariables:\n"
                      "\t0\ttime\ttime\n"
                      "\t1\ti(v1)\tcurrent\n"
                      "\t2\tv(2)\tvoltage min=-1.000000e+00 max=2.000000e+00 color=blue grid=3 plot=1\n"
                      "Values:\n"
                      " 0\t0.000e+00\n\t-1.000e-03\n\t0.000e+00\n\n"
                      " 1\t1.000e-03\n\t-3.680e-04\n\t6.320e-01\n\n");
    // The scale was moved to the front of the plot's own list.
    EXPECT_STREQ(plot->pl_dvecs->vr_name, "time");
    cp_remvar("rawfileprec");  // variables outlive the fixture within one process
}

TEST_F(RawWrite, AShortVectorIsPaddedOrLeftShort)
{
    // The scale starts empty and grows to ten points, which sets the section's point count; the
    // other vector has four.
    vec_record* scale = add_vector(plot, "time", {}, SV_TIME);
    for (int i = 0; i < 10; i++)
        vec_append_real(scale, i);
    add_vector(plot, "short", { 1, 2, 3, 4 });
    ASSERT_EQ(write(0, 1), 0);
    std::string padded = text();
    EXPECT_NE(padded.find("No. Points: 10\n"), std::string::npos);
    EXPECT_NE(padded.find("Flags: real\n"), std::string::npos);
    EXPECT_NE(padded.find("\t1\tshort\tvoltage dims=4\n"), std::string::npos) << padded;
    // The marker "Binary:" and its newline are 8 characters, so header is the offset of the first
    // data byte.
    size_t header = padded.find("Binary:\n") + 8;
    EXPECT_EQ(padded.size() - header, 10u * 2 * 8);  // zeros for the missing points

    int32_t on = 1;
    cp_vset(&on, "nopadding", CP_BOOL);
    ASSERT_EQ(write(0, 1), 0);
    std::string unpadded = text();
    EXPECT_NE(unpadded.find("Flags: real unpadded\n"), std::string::npos);
    header = unpadded.find("Binary:\n") + 8;
    // Without padding the short vector adds nothing after its fourth point: 14 doubles, 112 bytes,
    // against 160 when padded.
    EXPECT_EQ(unpadded.size() - header, (10u + 4u) * 8);

    // Either file reads back as a vector of length 4.
    for (bool pad : { false, true }) {
        if (pad)
            cp_remvar("nopadding");
        ASSERT_EQ(write(0, pad ? 0 : 1), 0);
        plot_record* back = read_back();
        ASSERT_NE(back, nullptr);
        // In the padded file dims=4 on the variable line tells the reader to drop the six zeros.
        EXPECT_EQ(values_of(find(back, "short")), (std::vector<double> { 1, 2, 3, 4 })) << pad;
        EXPECT_EQ(find(back, "time")->vr_length, 10);
    }
}

TEST_F(RawWrite, RoundTripInBothEncodings)
{
    vec_record* scale = add_vector(plot, "time", { 0, 1e-3, 2e-3, 3e-3, 4e-3, 5e-3 }, SV_TIME);
    add_vector(plot, "vdd#branch", { 1.0 / 3, 2.0 / 3, 1, 4.0 / 3, 5.0 / 3, 2 }, SV_CURRENT);
    add_vector(plot, "isense", { 1, 2, 3, 4, 5, 6 }, SV_CURRENT);  // a current without #branch
    vec_record* grid = add_vector(plot, "grid", { 1, 2, 3, 4, 5, 6 });
    // The shape 2 by 3 covers exactly the six values of the vector.
    grid->vr_numdims = 2;
    grid->vr_dims[0] = 2;
    grid->vr_dims[1] = 3;
    plot->pl_scalevec = scale;
    for (int binary : { 0, 1 }) {
        ASSERT_EQ(write(0, binary), 0);
        if (!binary) {
            // The shape of the first longest vector of the plot's list (grid,
            // the newest) is the section's; the others carry their own.
            EXPECT_NE(text().find("No. Points: 6\nDimensions: 2,3\nVariables:\n\t0\ttime\ttime dims=6\n"),
                      std::string::npos)
                << text();
            EXPECT_NE(text().find("\tgrid\tvoltage\n"), std::string::npos) << text();
            EXPECT_NE(text().find("\ti(isense)\tcurrent dims=6\n"), std::string::npos) << text();
        }
        plot_record* back = read_back();
        ASSERT_NE(back, nullptr);
        // The scale was written as the first variable, and the reader takes the first variable of
        // a section as its scale.
        EXPECT_EQ(back->pl_scalevec, find(back, "time"));
        vec_record* vdd = find(back, "i(vdd)");
        vec_record* isense = find(back, "i(isense)");
        vec_record* g = find(back, "grid");
        ASSERT_NE(vdd, nullptr);
        ASSERT_NE(isense, nullptr);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(vdd->vr_type, SV_CURRENT);
        // grid has no dims= of its own and takes its shape from the Dimensions line, while dims=6
        // gives vdd a single dimension in place of that shape.
        EXPECT_EQ(g->vr_numdims, 2);
        EXPECT_EQ(g->vr_dims[1], 3);
        EXPECT_EQ(vdd->vr_numdims, 1);
        EXPECT_EQ(vdd->vr_dims[0], 6);
        for (int i = 0; i < 6; i++) {
            double want = (i + 1) / 3.0;
            // Binary data holds the doubles themselves, so they must match exactly. ASCII data has
            // 15 digits after the point by default, which can miss the last bits of a value such
            // as 1/3, hence the relative tolerance.
            if (binary)
                EXPECT_EQ(vdd->vr_real[i], want);
            else
                EXPECT_NEAR(vdd->vr_real[i], want, 1e-15 * want);
        }
    }
}

// A loaded file names its currents i(x); writing them back keeps the names,
// so that load and write can follow each other any number of times.
TEST_F(RawWrite, WritingBackALoadedCurrentKeepsItsName)
{
    add_vector(plot, "time", { 0, 1e-3 }, SV_TIME);
    add_vector(plot, "vdd#branch", { 1, 2 }, SV_CURRENT);
    // The first round writes the name vdd#branch, the second the name i(vdd) that the reader gave
    // it; both must produce the same variable line.
    for (int round = 0; round < 2; round++) {
        ASSERT_EQ(write(), 0) << err;
        EXPECT_NE(text().find("\t1\ti(vdd)\tcurrent\n"), std::string::npos) << round << text();
        EXPECT_EQ(text().find("i(i("), std::string::npos) << round;
        // The loaded plot takes the place of the original, so the next write works on what was
        // read.
        plot = read_back();
        ASSERT_NE(plot, nullptr);
        ASSERT_NE(find(plot, "i(vdd)"), nullptr);
    }
    EXPECT_EQ(values_of(find(plot, "i(vdd)")), (std::vector<double> { 1, 2 }));
}

TEST_F(RawWrite, AComplexSectionWritesPairs)
{
    add_vector(plot, "frequency", { 1e3 }, SV_FREQUENCY);
    vec_record* out = vec_alloc("out", SV_VOLTAGE, true);
    vec_append_complex(out, 0.5, -0.5);
    out->vr_flags |= VF_PERMANENT;
    out->vr_plot = plot;
    // A vector from vec_alloc belongs to no plot; its plot is set before vec_new enters it there.
    vec_new(out);
    ASSERT_EQ(write(), 0);
    EXPECT_NE(text().find("Flags: complex\n"), std::string::npos);
    // One complex vector makes the whole section complex, so the real frequency is written as a
    // pair too, with 0.0 as its imaginary part.
    EXPECT_NE(text().find(" 0\t1.000000000000000e+03,0.0\n\t5.000000000000000e-01,-5.000000000000000e-01\n\n"),
              std::string::npos)
        << text();
    ASSERT_EQ(write(0, 1), 0);
    std::string binary = text();
    // One point of two variables, each with a real and an imaginary part, makes 4 doubles or 32
    // bytes.
    EXPECT_EQ(binary.size() - (binary.find("Binary:\n") + 8), 4u * 8);
}

TEST_F(RawWrite, CommandAndOptionLines)
{
    add_vector(plot, "time", { 0 }, SV_TIME);
    // The null entry marks the end of the array.
    const char* const commands[] = { "deftype v conductance S", nullptr };
    plot->pl_commands = wordlist_from_argv(commands);
    // The line gives one variable of each form: a bare name, a number, a word and a list. The
    // words are freed before the write, which uses the parsed variables alone.
    WordListNode* words = cp_lex_line("keep temp = 27 label = hot names = ( a b )");
    plot->pl_env = cp_parse_setform(words);
    wordlist_free(words);
    ASSERT_EQ(write(), 0);
    std::string t = text();
    EXPECT_NE(t.find("Command: deftype v conductance S\n"), std::string::npos) << t;
    EXPECT_NE(t.find("Option: keep\n"), std::string::npos) << t;
    EXPECT_NE(t.find("Option: temp = 27\n"), std::string::npos) << t;
    EXPECT_NE(t.find("Option: label = hot\n"), std::string::npos) << t;
    EXPECT_NE(t.find("Option: names = ( a b )\n"), std::string::npos) << t;
}

TEST_F(RawWrite, FailuresWriteNothing)
{
    // The plot has no vectors yet, so the writer refuses it as empty.
    EXPECT_EQ(write(), 1);
    EXPECT_EQ(err, "Error: plot is empty, nothing written.\n");
    add_vector(plot, "time", { 0 }, SV_TIME);
    // The plot now has a vector, so the missing directory is what makes this write fail.
    path = dir.path() + "/missing/w.raw";
    EXPECT_EQ(write(), 1);
    EXPECT_NE(err.find("missing/w.raw: No such file or directory"), std::string::npos) << err;
}

} // namespace
