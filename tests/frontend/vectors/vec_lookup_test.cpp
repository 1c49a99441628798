// Turning names into vectors: the forms of one name in a plot, plot
// prefixes and wildcards, the constant plot, chains and the natural sort.
#include "support/vector_plots.h"

#include <gtest/gtest.h>

namespace {

class VecLookup : public ::testing::Test {
protected:
    VectorSession session;
};

struct NameCase {
    const char* name;
    const char* found;  // the name of the vector found, "" for none
};

class NameForms : public VecLookup, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameForms, InOnePlot)
{
    plot_record* plot = add_plot("Transient Analysis");
    add_vector(plot, "time", { 0 }, SV_TIME);
    add_vector(plot, "v(out)", { 1 });
    add_vector(plot, "vdd#branch", { 2 }, SV_CURRENT);
    add_vector(plot, "n1", { 3 });
    vec_record* found = vec_get(GetParam().name);
    EXPECT_EQ(found ? found->vr_name : "", std::string(GetParam().found)) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NameForms,
    ::testing::Values(NameCase { "v(out)", "v(out)" },         // as written
                      NameCase { "V(OUT)", "v(out)" },         // letter case ignored
                      NameCase { "out", "v(out)" },            // a node name finds v(node)
                      NameCase { "i(vdd)", "vdd#branch" },     // a current
                      NameCase { "I(VDD)", "vdd#branch" },     //   in either case
                      NameCase { "x(n1)", "n1" },              // any one-letter wrapper
                      NameCase { "v(n1", "" },                 // no closing parenthesis
                      NameCase { "nosuch", "" }));

TEST_F(VecLookup, PlotPrefixesChooseThePlot)
{
    plot_record* tran1 = add_plot("Transient Analysis");
    add_vector(tran1, "time", { 1 }, SV_TIME);
    plot_record* tran2 = add_plot("Transient Analysis");
    add_vector(tran2, "time", { 2 }, SV_TIME);
    ASSERT_STREQ(tran1->pl_id, "tran1");
    ASSERT_STREQ(tran2->pl_id, "tran2");
    // tran12: the twelfth transient plot, made by renaming the newest.
    plot_record* tran12 = add_plot("Transient Analysis");
    mem_release(tran12->pl_id);
    tran12->pl_id = txt_clone("tran12");
    add_vector(tran12, "time", { 12 }, SV_TIME);
    add_vector(tran12, "foo.bar", { 5 });

    EXPECT_EQ(values_of(vec_get("tran1.time")), std::vector<double> { 1 });
    EXPECT_EQ(values_of(vec_get("tran12.time")), std::vector<double> { 12 });
    // "tran" ends in a letter: the newest plot whose identifier begins so.
    EXPECT_EQ(values_of(vec_get("tran.time")), std::vector<double> { 12 });
    // No plot foo: the whole name is looked up in the current plot.
    EXPECT_EQ(values_of(vec_get("foo.bar")), std::vector<double> { 5 });
}

TEST_F(VecLookup, AllPlotsWildcardSortsByPlotNumber)
{
    for (int i = 0; i < 10; i++) {
        plot_record* plot = add_plot("Transient Analysis");
        add_vector(plot, "time", { static_cast<double>(i) }, SV_TIME);
    }
    add_vector(plot_constants, "time", { -1 });
    vec_record* chain = vec_get("all.time");
    std::vector<std::string> plots = chain_plots(chain);
    ASSERT_EQ(plots.size(), 10u);  // the constant plot is left out
    EXPECT_EQ(plots[1], "tran2");
    EXPECT_EQ(plots[9], "tran10");  // after tran9, not after tran1

    testing::internal::CaptureStderr();
    EXPECT_EQ(vec_get("all.nosuch"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: plot wildcard (name nosuch) matches nothing\n");
}

TEST_F(VecLookup, TheConstantPlotIsTriedLastAndCanBeShadowed)
{
    add_vector(plot_constants, "pi", { 3.14159 });
    add_vector(plot_constants, "e", { 2.71828 });
    plot_record* plot = add_plot("Transient Analysis");
    add_vector(plot, "pi", { 3.0 });
    EXPECT_EQ(values_of(vec_get("pi")), std::vector<double> { 3.0 });
    EXPECT_EQ(values_of(vec_get("e")), std::vector<double> { 2.71828 });
    EXPECT_EQ(values_of(vec_get("tran1.e")), std::vector<double> { 2.71828 });
}

TEST_F(VecLookup, WildcardsOfOnePlot)
{
    plot_record* plot = add_plot("Transient Analysis");
    add_vector(plot, "time", { 0 }, SV_TIME);
    add_vector(plot, "v(b)", { 1 });
    add_vector(plot, "v(a)", { 1 });
    add_vector(plot, "vin#branch", { 1 }, SV_CURRENT);
    EXPECT_EQ(chain_names(vec_get("all")), (std::vector<std::string> { "time", "v(a)", "v(b)", "vin#branch" }));
    EXPECT_EQ(chain_names(vec_get("allv")), (std::vector<std::string> { "v(a)", "v(b)" }));
    EXPECT_EQ(chain_names(vec_get("alli")), (std::vector<std::string> { "vin#branch" }));
    vec_gc();
    EXPECT_EQ(chain_names(vec_get("ally")), (std::vector<std::string> { "v(a)", "v(b)", "vin#branch" }));
}

TEST_F(VecLookup, AVectorAlreadyInAChainIsCopied)
{
    plot_record* plot = add_plot("Transient Analysis");
    vec_record* time = add_vector(plot, "time", { 0 }, SV_TIME);
    vec_record* v = add_vector(plot, "v(a)", { 1 });
    vec_record* all = vec_get("all");
    ASSERT_EQ(all->vr_link, v);  // time, then v(a): time's link is set
    vec_record* again = vec_get("time");
    ASSERT_NE(again, time);
    EXPECT_STREQ(again->vr_name, "time");
    EXPECT_FALSE(again->vr_flags & VF_PERMANENT);
    // After the command the copy is collected and the links are clear.
    vec_gc();
    EXPECT_EQ(time->vr_link, nullptr);
    int count = 0;
    for (vec_record* p = plot->pl_dvecs; p; p = p->vr_next)
        count++;
    EXPECT_EQ(count, 2);
}

TEST_F(VecLookup, DeviceParameterWithoutACircuit)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(vec_get("@r1[resistance]"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: No circuit loaded.\n");
}

struct CompareCase {
    const char* a;
    const char* b;
    int sign;
};

class NaturalCompare : public ::testing::TestWithParam<CompareCase> {};

TEST_P(NaturalCompare, Sign)
{
    int result = natural_compare(GetParam().a, GetParam().b);
    int sign = result < 0 ? -1 : result > 0 ? 1 : 0;
    EXPECT_EQ(sign, GetParam().sign) << GetParam().a << " vs " << GetParam().b;
}

INSTANTIATE_TEST_SUITE_P(Cases, NaturalCompare,
                         ::testing::Values(CompareCase { "v2", "v10", -1 },        // numbers compare by value
                                           CompareCase { "tran10", "tran2", 1 },
                                           CompareCase { "abc", "abc", 0 },
                                           CompareCase { "ab", "abc", 0 },         // a prefix equals the longer text
                                           CompareCase { "a1b", "a1c", -1 },       // the walk goes on after a number
                                           CompareCase { "a01", "a1", 0 },         // same value of the digit runs
                                           CompareCase { "b", "a", 1 }));

} // namespace
