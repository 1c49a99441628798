// The compose command: sequences from start, stop, step and lin in their
// written forms, the values form with its blocks, and the refusals.
#include "frontend/expr/expr_fixture.h"

#include "frontend/cmdlang/control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class VecCompose : public ExprTest {
protected:
    VecCompose() { plot_ = add_plot("Transient Analysis"); }

    // The values of v after "compose v <arguments>"; empty when none was made.
    std::vector<double> compose(const std::string& arguments)
    {
        cp_evloop(("compose v " + arguments).c_str());
        return values_of(vec_find_in_plot(plot_, "v"));
    }

    static void expect_near(const std::vector<double>& got, const std::vector<double>& want, const std::string& what)
    {
        ASSERT_EQ(got.size(), want.size()) << what;
        for (size_t i = 0; i < got.size(); i++)
            EXPECT_NEAR(got[i], want[i], 1e-12) << what << " [" << i << "]";
    }

    plot_record* plot_ = nullptr;
};

TEST_F(VecCompose, Sequences)
{
    struct Case {
        const char* arguments;
        std::vector<double> values;
    } cases[] = {
        { "start=0 stop=1 lin=4", { 0, 0.25, 0.5, 0.75 } },       // step (stop - start) / N
        { "lin=3", { 0, 1, 2 } },                                 // from 0, step 1
        { "start=5 lin=3 step=2", { 5, 7, 9 } },
        { "stop=1 lin=4 step=0.25", { 0, 0.25, 0.5, 0.75 } },     // start = 1 - 4 * 0.25
        { "start=1 stop=0 lin=2", { 1, 0.5 } },                   // descending from the given start
        { "start=1k lin=2 step=1k", { 1000, 2000 } },             // engineering suffixes
        // Without lin the given step is kept and the sequence reaches stop;
        // 0.3 / 0.1 is 2.9999999999999996 in doubles, still four points.
        { "start=0 stop=1 step=0.25", { 0, 0.25, 0.5, 0.75, 1 } },
        { "start=0 stop=0.3 step=0.1", { 0, 0.1, 0.2, 0.3 } },
        { "start=0 stop=1 step=0.3", { 0, 0.3, 0.6, 0.9 } },
        { "start=1 stop=0 step=0.25", { 1, 0.75, 0.5, 0.25, 0 } },
        // The four written forms of a parameter.
        { "start = 0 stop= 1 step =0.5", { 0, 0.5, 1 } },
        { "START=0 Stop=1 LIN=2 pool=anything center=3 other=x", { 0, 0.5 } },
    };
    for (const Case& c : cases) {
        expect_near(compose(c.arguments), c.values, c.arguments);
        EXPECT_EQ(errors(), "") << c.arguments;
    }
    // A new vector is real, of no type, permanent and one-dimensional, and
    // replaces the old one of the name.
    vec_record* v = vec_find_in_plot(plot_, "v");
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->vr_flags & VF_REAL);
    EXPECT_TRUE(v->vr_flags & VF_PERMANENT);
    EXPECT_EQ(v->vr_type, SV_NOTYPE);
    EXPECT_EQ(v->vr_numdims, 1);
    EXPECT_EQ(v->vr_dims[0], 2);
    int count = 0;
    for (const vec_record* w = plot_->pl_dvecs; w; w = w->vr_next)
        count += std::string(w->vr_name) == "v";
    EXPECT_EQ(count, 1);
    // All four given: a step that disagrees with lin is corrected.
    expect_near(compose("start=0 stop=1 lin=4 step=0.3"), { 0, 0.25, 0.5, 0.75 }, "bad step");
    EXPECT_EQ(errors(), "Warning: bad step -- should be 0.25\n");
}

TEST_F(VecCompose, Refusals)
{
    struct Case {
        const char* arguments;
        const char* message;
    } cases[] = {
        { "start=0 stop=1 step=0", "Error: step cannot = 0.0\n" },
        { "lin=5 gauss=1", "Error: can have at most one of (lin, log, dec, random, gauss)\n" },
        { "start=0 stop=1",
          "Error: either one of (lin, log, dec, random, gauss) must be given, or all\n"
          "\tof (start, stop, and step) must be given.\n" },
        { "dec=10", "Error: compose: dec is not supported\n" },
        { "start=1 stop=10 log=5", "Error: compose: log is not supported\n" },
        { "random=3", "Error: compose: random is not supported\n" },
        { "lin", "Error: bad syntax\n" },
        { "lin 5", "Error: bad syntax\n" },
        { "lin=", "Error: bad syntax\n" },
        { "lin=abc", "Error: bad parm lin = abc\n" },
        { "lin=-2", "Error: bad parm lin = -2\n" },
        { "start=0 stop=1 step=1e-12", "Error: compose: too many points\n" },
    };
    for (const Case& c : cases) {
        // A vector of the name made before goes, even when nothing is made.
        compose("lin=2");
        EXPECT_TRUE(compose(c.arguments).empty()) << c.arguments;
        EXPECT_EQ(vec_find_in_plot(plot_, "v"), nullptr) << c.arguments;
        EXPECT_EQ(errors(), c.message) << c.arguments;
    }
}

TEST_F(VecCompose, ValuesFillBlocksOfTheGreatestShape)
{
    add_vector(plot_, "p", { 1, 2, 3 });
    add_vector(plot_, "q", { 4, 5 });
    // One point each: one block of one point per value.
    expect_near(compose("values 1 2 3"), { 1, 2, 3 }, "scalars");
    // Blocks of the longest length; q's missing third point is 0.
    expect_near(compose("values p q"), { 1, 2, 3, 4, 5, 0 }, "vectors");
    // A complex value makes the whole vector complex.
    compose("values 1+j(2) 3");
    ExprValue z = eval("v");
    EXPECT_TRUE(z.complex);
    EXPECT_EQ(z.re, (std::vector<double> { 1, 3 }));
    EXPECT_EQ(z.im, (std::vector<double> { 2, 0 }));
    // Two dimensions: the block is 3 by 2 (the greatest of 2 by 2 and 3 by
    // 1); m's point (i, j) goes to 2i + j of its block, n's (i, 0) to 2i.
    vec_record* m = add_vector(plot_, "m", { 1, 2, 3, 4 });
    m->vr_numdims = 2;
    m->vr_dims[0] = 2;
    m->vr_dims[1] = 2;
    vec_record* n = add_vector(plot_, "n", { 7, 8, 9 });
    n->vr_numdims = 2;
    n->vr_dims[0] = 3;
    n->vr_dims[1] = 1;
    expect_near(compose("values m n"), { 1, 2, 3, 4, 0, 0, 7, 0, 8, 0, 9, 0 }, "blocks");
    EXPECT_EQ(errors(), "");
    // Values of different dimensionality, and a value that is no vector.
    EXPECT_TRUE(compose("values p m").empty());
    EXPECT_EQ(errors(), "Error: all vectors must be of the same dimensionality\n");
    EXPECT_TRUE(compose("values p nosuch").empty());
    EXPECT_EQ(errors(), "Error: no such vector nosuch\n");
}

TEST_F(VecCompose, DerivativeOfAComposedScale)
{
    // In a new plot the composed t becomes the scale; the second-degree
    // fits of deriv reproduce t^2 exactly, so deriv(t*t) = 2t.
    cp_evloop("setplot new");
    cp_evloop("compose t values 0 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1");
    ASSERT_NE(plot_cur->pl_scalevec, nullptr);
    EXPECT_STREQ(plot_cur->pl_scalevec->vr_name, "t");
    cp_evloop("let y = t*t");
    ExprValue d = eval("deriv(y)");
    ASSERT_EQ(d.re.size(), 11u) << errors();
    for (int i = 0; i <= 10; i++)
        EXPECT_NEAR(d.re[static_cast<size_t>(i)], 2 * 0.1 * i, 1e-9) << i;
}

} // namespace
