// The plot and vector commands unlet, setplot, setscale, destroy, transpose,
// reshape and cross, run as the command loop runs them.
#include "frontend/expr/expr_fixture.h"

#include "frontend/cmdlang/control.h"
#include "frontend/cmdlang/lexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class VecCommands : public ExprTest {
protected:
    void run(const std::string& line) { cp_evloop(line.c_str()); }

    // The line's standard output (reshape writes its messages there).
    std::string run_stdout(const std::string& line)
    {
        testing::internal::CaptureStdout();
        run(line);
        return testing::internal::GetCapturedStdout();
    }

    plot_record* tran(const char* title = "test circuit")
    {
        plot_record* plot = add_plot("Transient Analysis", title);
        add_vector(plot, "time", { 0, 1, 2 }, SV_TIME);
        add_vector(plot, "v(1)", { 5, 6, 7 });
        return plot;
    }

    static std::vector<int> dims_of(const vec_record* v)
    {
        return std::vector<int>(v->vr_dims, v->vr_dims + v->vr_numdims);
    }
};

TEST_F(VecCommands, UnletDropsTheVectorsAfterTheCommand)
{
    plot_record* plot = tran();
    add_vector(plot, "a", { 1 });
    add_vector(plot, "b", { 2 });
    // Unknown names are passed over in silence.
    run("unlet a nosuch b");
    EXPECT_EQ(vec_find_in_plot(plot, "a"), nullptr);
    EXPECT_EQ(vec_find_in_plot(plot, "b"), nullptr);
    EXPECT_NE(vec_find_in_plot(plot, "v(1)"), nullptr);
    EXPECT_EQ(errors(), "");
}

TEST_F(VecCommands, SetplotSelectsMakesOrAsks)
{
    tran();
    run("setplot new");
    EXPECT_STREQ(plot_cur->pl_id, "unknown1");
    EXPECT_STREQ(plot_cur->pl_caption, "Anonymous");
    EXPECT_EQ(plot_cur->pl_dvecs, nullptr);
    run("setplot tran");
    EXPECT_STREQ(plot_cur->pl_id, "tran1");
    run("setplot nosuch");
    EXPECT_EQ(errors(), "Error: no such plot named nosuch\n");
    EXPECT_STREQ(plot_cur->pl_id, "tran1");
    // Without a word: a menu, then a line of the command input.
    FILE* input = stream_of("const extra words\n");
    cp_std_in = cp_cur_in = input;
    run("setplot");
    EXPECT_EQ(session_.output(), "\tType the name of the desired plot:\n\n"
                                 "\tnew\tNew plot\n"
                                 "\tunknown1\tAnonymous (unknown)\n"
                                 "Current tran1\ttest circuit (Transient Analysis)\n"
                                 "\tconst\tConstant values (constants)\n"
                                 "? ");
    EXPECT_STREQ(plot_cur->pl_id, "const");
    // At the end of the input nothing changes.
    run("setplot");
    EXPECT_STREQ(plot_cur->pl_id, "const");
    cp_std_in = cp_cur_in = stdin;
    std::fclose(input);
}

TEST_F(VecCommands, SetscaleShowsOrChangesTheScale)
{
    plot_record* plot = tran();
    run("setscale");
    EXPECT_NE(session_.output().find("time"), std::string::npos);
    run("setscale v(1)");
    EXPECT_STREQ(plot->pl_scalevec->vr_name, "v(1)");
    run("setscale nosuch");
    EXPECT_EQ(errors(), "Error: no such vector as nosuch.\n");
    EXPECT_STREQ(plot->pl_scalevec->vr_name, "v(1)");
    // A scale taken from another plot does not outlive that plot: the plot
    // falls back to its first vector.
    plot_record* other = add_plot("Transient Analysis", "second");
    add_vector(other, "w", { 1, 2, 3 });
    run("setscale tran1.time");
    EXPECT_EQ(other->pl_scalevec, vec_find_in_plot(plot, "time"));
    run("destroy tran1");
    EXPECT_EQ(other->pl_scalevec, vec_find_in_plot(other, "w"));
    EXPECT_EQ(errors(), "");
}

TEST_F(VecCommands, DestroyPlots)
{
    tran();
    tran();
    tran();
    ASSERT_STREQ(plot_cur->pl_id, "tran3");
    // The current plot, then the one that followed it is current.
    run("destroy");
    EXPECT_STREQ(plot_cur->pl_id, "tran2");
    run("destroy tran1 nosuch");
    EXPECT_EQ(errors(), "Error: no such plot nosuch\n");
    run("destroy const");
    EXPECT_EQ(errors(), "Error: can't destroy the constant plot\n");
    // all leaves the constant plot and numbers plots from 1 again.
    run("destroy all");
    EXPECT_EQ(plot_first, plot_constants);
    EXPECT_EQ(plot_first->pl_link, nullptr);
    EXPECT_EQ(plot_cur, plot_constants);
    EXPECT_STREQ(tran()->pl_id, "tran1");
}

TEST_F(VecCommands, TransposeSwapsTheLastTwoDimensions)
{
    plot_record* plot = tran();
    vec_record* m = add_vector(plot, "m", { 1, 2, 3, 4, 5, 6 });
    m->vr_numdims = 2;
    m->vr_dims[0] = 2;
    m->vr_dims[1] = 3;
    run("transpose m \"v(1)\"");
    EXPECT_EQ(dims_of(m), (std::vector<int> { 3, 2 }));
    EXPECT_EQ(values_of(m), (std::vector<double> { 1, 4, 2, 5, 3, 6 }));
    run("transpose nosuch");
    EXPECT_EQ(errors(), "Error: no such vector as nosuch.\n");
}

TEST_F(VecCommands, ReshapeShapesAndMessages)
{
    struct Case {
        const char* line;
        std::vector<int> dims;  // of v (6 points) afterwards
        const char* message;
    } cases[] = {
        { "reshape v [2,3]", { 2, 3 }, "" },
        { "reshape v [2][3]", { 2, 3 }, "" },
        { "reshape v [2 3]", { 2, 3 }, "" },
        { "reshape v[2,3]", { 2, 3 }, "" },       // the name may touch the shape
        { "reshape v [,3]", { 2, 3 }, "" },       // the free size: 6 / 3
        { "reshape v [2]", { 2, 3 }, "" },        // what is left of 6 becomes the last size
        { "reshape v [6]", { 6 }, "" },
        { "reshape v [4]", { 6 }, "dimensions don't fit \"v\" (total size = 6)\n" },
        { "reshape v [0]", { 6 }, "dimensions don't fit \"v\" (total size = 6)\n" },
        { "reshape v [,]", { 6 }, "dimensions underspecified at dimension 1\n" },
        { "reshape v [1,1,1,1,1,1,1,1,6]", { 6 }, "Maximum of 8 dimensions possible\n" },
        { "reshape v [2x]", { 6 }, "syntax error specifying dimensions\n" },
        { "reshape nosuch [2]", { 6 }, "'nosuch' vector not found\n" },
        { "reshape nom v", { 6 }, "'nom' dimensions vector not found\n" },
    };
    for (const Case& c : cases) {
        plot_record* plot = tran();
        vec_record* v = add_vector(plot, "v", { 0, 1, 2, 3, 4, 5 });
        EXPECT_EQ(run_stdout(c.line), c.message) << c.line;
        EXPECT_EQ(dims_of(v), c.dims) << c.line;
        EXPECT_EQ(v->vr_length, 6) << c.line;
    }
    // Several groups, and the shape of a model vector.
    plot_record* plot = tran();
    vec_record* v = add_vector(plot, "v", { 0, 1, 2, 3, 4, 5 });
    vec_record* w = add_vector(plot, "w", { 0, 1, 2, 3, 4, 5 });
    vec_record* x = add_vector(plot, "x", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 });
    EXPECT_EQ(run_stdout("reshape v w [3] x [2,2]"), "");
    EXPECT_EQ(dims_of(v), (std::vector<int> { 3, 2 }));
    EXPECT_EQ(dims_of(w), (std::vector<int> { 3, 2 }));
    EXPECT_EQ(dims_of(x), (std::vector<int> { 2, 2, 3 }));
    // x's 2 by 2 by 3 holds 12 points, more than w has.
    EXPECT_EQ(run_stdout("reshape x w"), "dimensions don't fit \"w\" (total size = 6)\n");
    w->vr_dims[0] = 1;  // 1 by 2 no longer describes 6 points
    EXPECT_EQ(run_stdout("reshape w [6]"), "dimensions of \"w\" were inconsistent\n");
    EXPECT_EQ(dims_of(w), (std::vector<int> { 6 }));
    // print v[1] of the 2 by 3 shape is the second row.
    run("reshape v [2,3]");
    EXPECT_EQ(eval("v[1]").re, (std::vector<double> { 3, 4, 5 }));
}

TEST_F(VecCommands, CrossTakesOnePointOfEachValue)
{
    plot_record* plot = tran();
    add_vector(plot, "a", { 0, 1, 2, 3, 4 });
    add_vector(plot, "b", { 7 }, SV_CURRENT);
    add_vector(plot, "c", { 9, 9, 9 });
    // b has no point 1: 0 stands in; the type is the first value's.
    run("cross c 1 a b");
    vec_record* c = vec_find_in_plot(plot, "c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(values_of(c), (std::vector<double> { 1, 0 }));
    EXPECT_EQ(c->vr_type, SV_VOLTAGE);
    EXPECT_TRUE(c->vr_flags & VF_PERMANENT);
    // One complex value makes the vector complex.
    run("cross z 0 a 1+j(2)");  // 1 + 2j
    ExprValue z = eval("z");
    EXPECT_TRUE(z.complex);
    EXPECT_EQ(z.re, (std::vector<double> { 0, 1 }));
    EXPECT_EQ(z.im, (std::vector<double> { 0, 2 }));
    // Without expressions the vector has no points.
    run("cross e 0");
    EXPECT_EQ(vec_find_in_plot(plot, "e")->vr_length, 0);
    EXPECT_EQ(errors(), "");
    run("cross c x a");
    EXPECT_EQ(errors(), "Error: bad number x\n");
    run("cross c -1 a");
    EXPECT_EQ(errors(), "Error: badstrchr -1\n");
    // An expression without a value makes nothing and leaves c.
    run("cross c 0 nosuch");
    EXPECT_EQ(errors(), "Error: no such vector nosuch\n");
    EXPECT_EQ(values_of(vec_find_in_plot(plot, "c")), (std::vector<double> { 1, 0 }));
    // In an empty plot the new vector does not become the scale.
    run("setplot new");
    run("cross s 0 1");
    EXPECT_EQ(plot_cur->pl_scalevec, nullptr);
    EXPECT_NE(vec_find_in_plot(plot_cur, "s"), nullptr);
}

} // namespace
