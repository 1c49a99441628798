// User-defined functions: definitions and their calls, definitions of one
// name with different arities, the errors, the values a body keeps, the
// printing and removal, and v(x) and i(x) of a formal argument, which name
// the node or branch of the actual argument.
#include "expr_fixture.h"

#include "frontend/cmdlang/control.h"
#include "frontend/expr/udf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class Udf : public ExprTest {
protected:
    ~Udf() override { udf_reset(); }

    // One command line, as the command loop runs it.
    void run(const char* line) { cp_evloop(line); }

    double value(const char* text)
    {
        ExprValue v = eval(text);
        EXPECT_TRUE(v.ok) << text << ": " << errors();
        EXPECT_EQ(v.re.size(), 1u) << text;
        return v.ok && !v.re.empty() ? v.re[0] : NAN;
    }

    // An AC plot of the low pass H = 1 / (1 + jx) at x = wRC = 0.5, 1, 2:
    // node out holds H, node 2 holds H / 2, and the source current
    // vin#branch is -(1 - H) / 1k (the current through R from in = 1 V).
    plot_record* ac_plot()
    {
        plot_record* plot = add_plot("AC Analysis", "rc low pass");
        std::vector<double> x { 0.5, 1, 2 };
        vec_record* frequency = vec_alloc("frequency", SV_FREQUENCY, true);
        vec_record* out = vec_alloc("out", SV_VOLTAGE, true);
        vec_record* two = vec_alloc("V(2)", SV_VOLTAGE, true);
        vec_record* branch = vec_alloc("vin#branch", SV_CURRENT, true);
        for (double k : x) {
            double re = 1 / (1 + k * k);
            double im = -k / (1 + k * k);
            vec_append_complex(frequency, 1000 * k, 0);
            vec_append_complex(out, re, im);
            vec_append_complex(two, re / 2, im / 2);
            vec_append_complex(branch, -(1 - re) / 1000, im / 1000);
        }
        for (vec_record* v : { frequency, out, two, branch }) {
            v->vr_flags |= VF_PERMANENT;
            v->vr_plot = plot;
            vec_new(v);
        }
        return plot;
    }
};

TEST_F(Udf, CallsBecomeTheBodyWithTheArgumentsInPlace)
{
    // One name, two arities; the body may begin in the word of the ')' and
    // the parts may stand apart.
    run("define f(x) x*2");
    run("define f(x,y) x*y");
    run("define mymax(x,y) (x gt y)*x + (x le y)*y");
    run("define g ( a , b ) a+b");
    run("define h(x)x^2+1");
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(value("f(3)"), 6);
    EXPECT_EQ(value("f(3,4)"), 12);
    EXPECT_EQ(value("mymax(1,2)"), 2);
    EXPECT_EQ(value("mymax(5,-1)"), 5);
    EXPECT_EQ(value("g(1,2)"), 3);
    EXPECT_EQ(value("h(3)"), 10);
    // The argument may be any expression, and the whole body may be it.
    run("define id(x) x");
    EXPECT_EQ(value("id(2+3)"), 5);
    EXPECT_EQ(value("f(1+2) + id(1)"), 7);
    // A constant body serves every call; the definition keeps its leaf.
    run("define k(x) 42");
    EXPECT_EQ(value("k(0)"), 42);
    EXPECT_EQ(value("k(1) - k(2)"), 0);
    // A call inside a body is expanded when the body is defined, so the
    // outer function outlives the inner one.
    run("define sq(x) x*x");
    run("define p(y) sq(y) + k(y)");
    run("undefine sq k");
    EXPECT_EQ(value("p(3)"), 51);
    // Redefining one arity leaves the other.
    run("define f(x) x*3");
    EXPECT_EQ(value("f(3)"), 9);
    EXPECT_EQ(value("f(3,4)"), 12);
    EXPECT_EQ(errors(), "");
}

TEST_F(Udf, WrongCallsAndRefusedDefinitions)
{
    run("define f(x) x*2");
    run("define f(x,y) x*y");
    // The arity named is that of the last definition of the name seen, the
    // older one.
    EXPECT_FALSE(eval("f(1,2,3)").ok);
    EXPECT_EQ(errors(), "Warning: the user-defined function f has 1 args\n"
                        "Error: no function as f with that arity.\n");
    run("define mag(x) x");
    EXPECT_EQ(errors(), "Error: mag is a predefined function.\n");
    // Built-in names are matched in lower case first: Mag may be defined
    // but calls reach the built-in magnitude.
    run("define Mag(x) 7");
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(value("Mag(-2)"), 2);
    // A body that does not parse stores nothing.
    testing::internal::CaptureStderr();
    run("define bad(x) = x*2");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "PPerror: syntax error\n");
    EXPECT_FALSE(eval("bad(1)").ok);
    EXPECT_EQ(errors(), "Error: no such function as bad.\n");
    run("undefine f");
    EXPECT_FALSE(eval("f(3)").ok);
    EXPECT_EQ(errors(), "Error: no such function as f.\n");
}

TEST_F(Udf, BodyVectorsKeepTheValuesOfTheDefinition)
{
    plot_record* plot = add_plot("Transient Analysis");
    add_vector(plot, "w", { 10 });
    run("define usew(x) x + w");
    run("let w = 20");
    EXPECT_EQ(value("usew(1)"), 11);
    // The copy belongs to the definition, not to the plot.
    killplot(plot);
    EXPECT_EQ(value("usew(1)"), 11);
    // A name that designates nothing stays a name, reported when used.
    run("define u(x) x + nothere");
    EXPECT_FALSE(eval("u(1)").ok);
    EXPECT_EQ(errors(), "Error: no such vector nothere\n");
}

TEST_F(Udf, PrintsAndRemovesDefinitions)
{
    run("define f(x) x*2");
    run("define f(x,y) x*y");
    run("define g(a) -a + sin(a)");
    run("define f");
    EXPECT_EQ(session_.output(), "f (x, y) = (x)*(y)\nf (x) = (x)*(2)\n");
    run("define");
    EXPECT_EQ(session_.output(), "g (a) = (-(a))+(sin (a))\nf (x, y) = (x)*(y)\nf (x) = (x)*(2)\n");
    run("undefine *");
    run("define");
    EXPECT_EQ(session_.output(), "");
    EXPECT_EQ(udf_list, nullptr);
}

TEST_F(Udf, NodeFormsOfAFormalArgument)
{
    ac_plot();
    // A vector named v(x) when the functions are defined does not stand in
    // for the node of the call.
    add_vector(plot_cur, "v(x)", { 99 });
    run("define vm(x) mag(v(x))");
    run("define vm(x,y) mag(v(x) - v(y))");
    run("define vdb(x) db(v(x))");
    run("define vp(x) ph(v(x))");
    run("define ib(x) mag(i(x))");
    EXPECT_EQ(errors(), "");
    // At x = 1, H = (1 - j) / 2: |H| = 1/sqrt 2, 20 log10 |H| = -10 log10 2,
    // and the phase -atan 1 = -pi/4.
    ExprValue m = eval("vm(out)");
    ASSERT_EQ(m.re.size(), 3u) << errors();
    EXPECT_NEAR(m.re[1], std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(m.re[2], 1 / std::sqrt(5.0), 1e-12);  // x = 2: 1 / sqrt(1 + 4)
    EXPECT_NEAR(eval("vdb(out)").re[1], -10 * std::log10(2.0), 1e-12);
    EXPECT_NEAR(eval("vp(out)").re[1], -std::atan(1.0), 1e-12);
    // A number names a node by its whole-number text: vm(2) reads V(2).
    EXPECT_NEAR(eval("vm(2)").re[1], std::sqrt(0.5) / 2, 1e-12);
    // out - V(2) = H / 2.
    EXPECT_NEAR(eval("vm(out, 2)").re[1], std::sqrt(0.5) / 2, 1e-12);
    // i(vin) is the branch current: |1 - H| / 1k = |(1 + j) / 2| / 1k.
    EXPECT_NEAR(eval("ib(vin)").re[1], std::sqrt(0.5) / 1000, 1e-15);
    EXPECT_EQ(errors(), "");
    // Only a name or a number names a node.
    EXPECT_FALSE(eval("vm(1+2)").ok);
    EXPECT_EQ(errors(), "Error: bad v() syntax\n");
    // A function defined through another keeps the node form open.
    run("define vmdb(x) db(vm(x))");
    EXPECT_NEAR(eval("vmdb(out)").re[1], -10 * std::log10(2.0), 1e-12);
    EXPECT_EQ(errors(), "");
}

} // namespace
