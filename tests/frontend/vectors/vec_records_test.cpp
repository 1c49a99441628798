// Vector records: appending, copying, freeing, collection after a command
// and the shape operations.
#include "support/vector_plots.h"

#include <gtest/gtest.h>

namespace {

// The session is declared before the plot because add_plot needs it running; each test gets a
// fresh pair of both.
class VecRecords : public ::testing::Test {
protected:
    VectorSession session;
    plot_record* plot = add_plot("Transient Analysis");
};

TEST_F(VecRecords, AppendingGrowsTheDataAndTheFirstDimension)
{
    vec_record* v = add_vector(plot, "v(1)", {});
    for (int i = 0; i < 1000; i++)
        vec_append_real(v, i * 0.5);
    // Length and first dimension must move together: 1000 appends leave both at 1000, the last
    // value being 999 * 0.5 = 499.5. The capacity is only held to a lower bound, so the growth
    // step may change freely.
    EXPECT_EQ(v->vr_length, 1000);
    EXPECT_EQ(v->vr_dims[0], 1000);
    EXPECT_EQ(v->vr_numdims, 1);
    EXPECT_DOUBLE_EQ(v->vr_real[999], 499.5);
    EXPECT_GE(v->vr_capacity, 1000);

    // A complex vector takes a real value with imaginary part 0, a real
    // vector the real part of a complex value.
    vec_record* c = vec_alloc("ac", SV_VOLTAGE, true);
    vec_append_real(c, 2.0);
    vec_append_complex(c, 1.0, -3.0);
    ASSERT_EQ(c->vr_length, 2);
    EXPECT_EQ(c->vr_complex[0].real, 2.0);
    EXPECT_EQ(c->vr_complex[0].imag, 0.0);
    EXPECT_EQ(c->vr_complex[1].imag, -3.0);
    vec_append_complex(v, 7.0, 9.0);
    EXPECT_EQ(v->vr_real[1000], 7.0);
    vec_free(c);
}

TEST_F(VecRecords, ACopyIsTemporaryAndUnlinked)
{
    vec_record* v = add_vector(plot, "time", { 0, 1, 2 }, SV_TIME);
    v->vr_gridtype = GRID_XLOG;
    // The copy keeps name, plot, grid type and values but has its own data array, and it loses
    // VF_PERMANENT, which v carries.
    vec_record* copy = vec_copy(v);
    EXPECT_STREQ(copy->vr_name, "time");
    EXPECT_FALSE(copy->vr_flags & VF_PERMANENT);
    EXPECT_EQ(copy->vr_plot, plot);
    EXPECT_EQ(copy->vr_next, nullptr);
    EXPECT_EQ(copy->vr_gridtype, GRID_XLOG);
    EXPECT_EQ(values_of(copy), (std::vector<double> { 0, 1, 2 }));
    EXPECT_NE(copy->vr_real, v->vr_real);
    EXPECT_EQ(vec_copy(nullptr), nullptr);

    // Linked into its plot it is collected after the command; the
    // permanent original stays.
    vec_new(copy);
    // vec_new puts a vector at the head of the list, so the copy now stands before v.
    ASSERT_EQ(plot->pl_dvecs, copy);
    // The copy is freed here because it lacks VF_PERMANENT; its pointer must not be used
    // afterwards.
    vec_gc();
    EXPECT_EQ(plot->pl_dvecs, v);
    EXPECT_EQ(v->vr_next, nullptr);
}

TEST_F(VecRecords, FreeingTheScaleMakesTheFirstRemainingVectorTheScale)
{
    vec_record* time = add_vector(plot, "time", { 0, 1 }, SV_TIME);
    add_vector(plot, "v(a)", { 1, 2 });
    vec_record* b = add_vector(plot, "v(b)", { 3, 4 });
    ASSERT_EQ(plot->pl_scalevec, time);
    vec_free(time);
    EXPECT_EQ(plot->pl_scalevec, b);  // the head of the list, newest first
}

TEST_F(VecRecords, FreeingAVectorThatIsNotInItsPlotSaysSo)
{
    vec_record* stray = vec_alloc("stray", SV_VOLTAGE, false);
    // Only the plot pointer is set, without vec_new, so vec_free searches the plot's list in vain
    // and reports the name on standard error.
    stray->vr_plot = plot;
    testing::internal::CaptureStderr();
    vec_free(stray);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "vec_free: Internal Error: stray not in plot\n");
}

TEST_F(VecRecords, CollectionFreesTemporariesAndClearsLinks)
{
    vec_record* kept = add_vector(plot, "v(a)", { 1 });
    vec_record* scratch = vec_alloc("scratch", SV_NOTYPE, false);
    vec_new(scratch);
    // A link to itself is enough to show that collection clears vr_link on the vectors it keeps.
    kept->vr_link = kept;
    vec_gc();
    EXPECT_EQ(plot->pl_dvecs, kept);
    EXPECT_EQ(kept->vr_link, nullptr);

    // unlet takes the permanent flag away; the next collection frees it.
    vec_remove("V(A)");
    // V(A) found v(a), so case does not matter. The record is still allocated at this point and
    // its flags can be read; after the next vec_gc, kept dangles.
    EXPECT_FALSE(kept->vr_flags & VF_PERMANENT);
    vec_gc();
    EXPECT_EQ(plot->pl_dvecs, nullptr);
}

TEST_F(VecRecords, TransposeOfTwoByThree)
{
    vec_record* v = add_vector(plot, "m", { 1, 2, 3, 4, 5, 6 });
    v->vr_numdims = 2;
    v->vr_dims[0] = 2;
    v->vr_dims[1] = 3;
    // The data are stored row by row: (1 2 3 / 4 5 6) becomes (1 4 / 2 5 / 3 6), and the two sizes
    // change places.
    vec_transpose(v);
    EXPECT_EQ(v->vr_dims[0], 3);
    EXPECT_EQ(v->vr_dims[1], 2);
    EXPECT_EQ(values_of(v), (std::vector<double> { 1, 4, 2, 5, 3, 6 }));
}

TEST_F(VecRecords, SplitFamilyGivesOneVectorPerIndexCombination)
{
    vec_record* v = add_vector(plot, "v", { 1, 2, 3, 4, 5, 6 });
    v->vr_numdims = 2;
    v->vr_dims[0] = 2;
    v->vr_dims[1] = 3;
    // The last dimension stays inside each piece and the ones before it form the index: 2 by 3
    // gives two vectors of three values, chained through vr_link.
    vec_record* family = vec_split_family(v);
    EXPECT_EQ(chain_names(family), (std::vector<std::string> { "v[0]", "v[1]" }));
    EXPECT_EQ(values_of(family), (std::vector<double> { 1, 2, 3 }));
    EXPECT_EQ(values_of(family->vr_link), (std::vector<double> { 4, 5, 6 }));
    EXPECT_TRUE(family->vr_flags & VF_PERMANENT);

    std::initializer_list<double> none {};
    vec_record* cube = add_vector(plot, "c", none);
    for (int i = 0; i < 24; i++)
        vec_append_real(cube, i);
    cube->vr_numdims = 3;
    cube->vr_dims[0] = 2;
    cube->vr_dims[1] = 3;
    cube->vr_dims[2] = 4;
    // The leading sizes 2 and 3 give 2 * 3 = 6 names, and the last index runs fastest, ending at
    // [1][2].
    std::vector<std::string> names = chain_names(vec_split_family(cube));
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(names.front(), "c[0][0]");
    EXPECT_EQ(names.back(), "c[1][2]");

    // A one-dimensional vector is its own family.
    vec_record* flat = add_vector(plot, "f", { 1 });
    EXPECT_EQ(vec_split_family(flat), flat);
}

TEST_F(VecRecords, ShortNameAndEquality)
{
    vec_record* v = add_vector(plot, " TRAN1.V(Out) ", { 1 });
    // Blanks at the ends go and letters become lower case, but the prefix stays, because with its
    // leading blank it does not match the plot's name. The caller owns the returned text and must
    // release it.
    char* name = vec_short_name(v);
    EXPECT_STREQ(name, "tran1.v(out)");  // the text before the dot is " TRAN1"
    mem_release(name);
    vec_record* w = add_vector(plot, "tran1.V(OUT)", { 1 });
    name = vec_short_name(w);
    EXPECT_STREQ(name, "v(out)");
    mem_release(name);
    vec_record* x = add_vector(plot, "v(out)", { 2 });
    // Equality goes by short name and not by data: w and x hold 1 and 2 but both shorten to
    // v(out), while v keeps its prefix.
    EXPECT_TRUE(vec_eq(w, x));
    EXPECT_FALSE(vec_eq(v, x));
}

} // namespace
