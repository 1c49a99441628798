// The diff command: tolerances per unit type, pairing by name, kind and
// type, the notes on missing and short vectors, the selection of vectors,
// and the choice of the two plots.
#include "frontend/expr/expr_fixture.h"

#include "frontend/cmdlang/control.h"
#include "frontend/vars/variables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class VecDiff : public ExprTest {
protected:
    std::string diff(const char* arguments)
    {
        cp_evloop((std::string("diff ") + arguments).c_str());
        return session_.output();
    }

    // Two points of a run: v(1) at v1 twice, the source current -1 mA and
    // then i, and a node voltage 0 and then small.
    plot_record* run(const char* title, double v1, double i, double small)
    {
        plot_record* plot = add_plot("Transient Analysis", title);
        add_vector(plot, "time", { 0, 1e-3 }, SV_TIME);
        add_vector(plot, "v(1)", { v1, v1 });
        add_vector(plot, "vin#branch", { -1e-3, i }, SV_CURRENT);
        add_vector(plot, "v(2)", { 0, small });
        return plot;
    }
};

TEST_F(VecDiff, PointsBeyondTheTolerances)
{
    // 1.0 against 1.0005: |d| = 5e-4 <= 1.0005 * 1e-3 + 1e-6, not reported;
    // 1.002: 2e-3 > 1.002e-3 + 1e-6, reported. A voltage 5e-7 off near 0
    // stays below 1e-6; a current 5e-7 off near 0 is far above 1e-12.
    // Pairs come in the first plot's order, newest vector first.
    run("divider", 1.0, 0, 0);
    run("divider", 1.0005, 0, 5e-7);
    EXPECT_EQ(diff("tran1 tran2"), "");
    EXPECT_EQ(errors(), "");
    run("divider", 1.002, 5e-7, 0);
    EXPECT_EQ(diff("tran1 tran3"), "tran1.vin#branch[1] = 0.000000e+00    tran3.vin#branch[1] = 5.000000e-07\n"
                                   "tran1.v(1)[0] = 1.000000e+00    tran3.v(1)[0] = 1.002000e+00\n"
                                   "tran1.v(1)[1] = 1.000000e+00    tran3.v(1)[1] = 1.002000e+00\n");
    // A looser relative tolerance lets 1.002 pass.
    cp_evloop("set diff_reltol = 0.01");
    EXPECT_EQ(diff("tran1 tran3 v(1)"), "");
    // Only the selected pairs are compared; 1 stands for v(1).
    cp_evloop("unset diff_reltol");
    EXPECT_EQ(diff("tran1 tran3 1"), "tran1.v(1)[0] = 1.000000e+00    tran3.v(1)[0] = 1.002000e+00\n"
                                     "tran1.v(1)[1] = 1.000000e+00    tran3.v(1)[1] = 1.002000e+00\n");
    EXPECT_EQ(errors(), "");
}

TEST_F(VecDiff, PairsByNameKindAndType)
{
    plot_record* a = add_plot("Transient Analysis", "circuit");
    add_vector(a, "time", { 0, 1, 2 }, SV_TIME);
    add_vector(a, "i(vdd)", { 1, 1, 1 }, SV_CURRENT);
    add_vector(a, "v(3)", { 3, 3, 3 });
    add_vector(a, "only", { 1, 2, 3 });
    plot_record* b = add_plot("AC Analysis", "another circuit");
    add_vector(b, "time", { 0, 1, 2 }, SV_TIME);
    add_vector(b, "vdd#branch", { 1, 1, 2 }, SV_CURRENT);  // i(vdd) under its branch name
    add_vector(b, "3", { 3, 3 });                          // shorter
    add_vector(b, "only", { 1, 2, 3 }, SV_CURRENT);        // another type
    EXPECT_EQ(diff("tran1 ac1"), "tran1.i(vdd)[2] = 1.000000e+00    ac1.vdd#branch[2] = 2.000000e+00\n");
    EXPECT_EQ(errors(), "Warning: plots tran1 and ac1 seem to be of different types\n"
                        "Warning: plots tran1 and ac1 seem to be from different circuits\n"
                        ">>> real vector only in ac1 not in tran1, or of wrong type\n"
                        ">>> real vector only in tran1 not in ac1, or of wrong type\n"
                        ">>> 3 is 2 long in ac1 and 3 long in tran1\n");
}

TEST_F(VecDiff, ComplexPoints)
{
    add_complex_vector(add_plot("AC Analysis", "filter"), "v(out)", { { 0.5, -0.5 } });
    add_complex_vector(add_plot("AC Analysis", "filter"), "v(out)", { { 0.5, -0.4 } });
    // |d| = 0.1 against the magnitude 0.707 * 1e-3: reported.
    EXPECT_EQ(diff("ac1 ac2"), "ac1.v(out)[0] = 5.000000e-01, -5.00000e-01 ac2.v(out)[0] = 5.000000e-01, "
                               "-4.00000e-01\n");
    EXPECT_EQ(errors(), "");
}

TEST_F(VecDiff, ChoosingThePlots)
{
    // Only the constant plot and one run: the two are compared.
    plot_record* run1 = run("divider", 1, 0, 0);
    diff("");
    EXPECT_EQ(errors().find("Plots are \"tran1\" and \"const\"\n"), 0u);
    diff("tran9");
    EXPECT_EQ(errors(), "Error: no such plot \"tran9\"\n");
    run("divider", 1, 0, 0);
    diff("");
    EXPECT_EQ(errors(), "Error: plot names not given.\n");
    // Plot identifiers are matched whole and with their case.
    diff("tran tran2");
    EXPECT_EQ(errors(), "Error: no such plot tran\n");
    diff("tran1 TRAN2");
    EXPECT_EQ(errors(), "Error: no such plot TRAN2\n");
    EXPECT_NE(run1, nullptr);
}

} // namespace
