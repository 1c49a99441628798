// The range of a vector: real values, either part of a complex vector, and
// the empty vector's (+inf, -inf).
#include "frontend/vectors/vec_minmax.h"

#include "support/vector_plots.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Members are built in declaration order, so the session is up before add_plot runs, and it is
// torn down last.
class VecMinmax : public ::testing::Test {
protected:
    VectorSession session;
    plot_record* plot = add_plot("Transient Analysis");
};

TEST_F(VecMinmax, RealVectorGivesItsLeastAndGreatestValue)
{
    vec_record* v = add_vector(plot, "v(1)", {3.0, -2.5, 7.0, 0.0});
    const double* r = vec_minmax(v, true);
    EXPECT_EQ(r[0], -2.5);
    EXPECT_EQ(r[1], 7.0);
}

TEST_F(VecMinmax, ComplexVectorTakesThePartItIsAskedFor)
{
    vec_record* c = vec_alloc("ac", SV_VOLTAGE, true);
    vec_append_complex(c, 1.0, -4.0);
    vec_append_complex(c, -3.0, 2.0);
    vec_append_complex(c, 5.0, 0.5);
    const double* re = vec_minmax(c, true);
    EXPECT_EQ(re[0], -3.0);
    EXPECT_EQ(re[1], 5.0);
    // The range of the real part is checked before this second call, so nothing here relies on re
    // staying valid after it.
    const double* im = vec_minmax(c, false);
    EXPECT_EQ(im[0], -4.0);
    EXPECT_EQ(im[1], 2.0);
    // c was never linked into a plot, so the test frees it itself.
    vec_free(c);
}

TEST_F(VecMinmax, EmptyVectorGivesTheStartingPair)
{
    // No value replaces the starting pair, so the least (+inf) ends above the greatest (-inf).
    vec_record* v = add_vector(plot, "empty", {});
    const double* r = vec_minmax(v, true);
    EXPECT_EQ(r[0], std::numeric_limits<double>::infinity());
    EXPECT_EQ(r[1], -std::numeric_limits<double>::infinity());
}

}  // namespace
