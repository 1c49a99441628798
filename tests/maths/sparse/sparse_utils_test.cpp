// Preordering, multiplication and the determinant.
#include "maths/sparse/sparse_internal.h"
#include "sparse_test_matrices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Checks column preordering, matrix-vector multiplication and the determinant of the sparse
// package against results worked out by hand or by a dense product. Matrices start at size 0 and
// grow as elements are asked for, either here or in the shared builders. The solving tests go
// through build, load, preorder, factor and solve in that order, since preordering has no effect
// once the row lists exist. Rows, columns and vectors count from 1, and each test destroys the
// matrices it made.
SparseMatrix* fresh(bool complex = false)
{
    ErrorCode error = 0;
    return sparse_create(0, complex, &error);
}

TEST(SparseUtils, PreorderSwapsTheColumnsOfASourceToGroundSoBothDiagonalsAreFilled)
{
    // Node 1 with 1 S to ground, source branch 2: [1 1; 1 0].
    TestCircuit circuit;
    // The stamps in row or column 0 are dropped by add, so this leaves the single element (1, 1).
    circuit.conductance(1, 0, 1.0);
    circuit.voltage_source(1, 2);
    std::vector<SparseElement*> elements;
    SparseMatrix* m = test_build(circuit, false, &elements);
    test_load(m, circuit, elements);
    // The source stamps only (1, 2) and (2, 1), so the diagonal of column 2 has no element until
    // the columns are exchanged.
    ASSERT_EQ(m->DiagElems[2], nullptr);
    SparseElement* nodeToBranch = sparse_find_element(m, 1, 2);
    SparseElement* branchToNode = sparse_find_element(m, 2, 1);
    sparse_mna_preorder(m);
    // Internal column 1 now holds external column 2 and the other way round.
    ASSERT_TRUE(m->DiagElems[1] && m->DiagElems[2]);
    // Lookups go by external numbers and DiagElems by internal ones: internal (1, 1) is now
    // external (1, 2).
    EXPECT_EQ(m->DiagElems[1]->Val, nodeToBranch);
    EXPECT_EQ(m->DiagElems[2]->Val, branchToNode);
    EXPECT_EQ(m->ColIntToExt[1], 2);
    EXPECT_EQ(m->ColIntToExt[2], 1);
    EXPECT_EQ(m->ColExtToInt[1], 2);
    // One column exchange reverses the sign of the determinant, so its parity has to be recorded.
    EXPECT_TRUE(m->OddInterchanges);
    // The elements keep their external places.
    EXPECT_EQ(sparse_find_element(m, 1, 2), nodeToBranch);
    EXPECT_EQ(sparse_find_element(m, 2, 1), branchToNode);
    ASSERT_EQ(sparse_pivot_factor(m, 0.0, -1.0), ERR_OK);
    // With its columns exchanged the matrix is [1 1; 0 1], already triangular, so elimination
    // creates no new element.
    EXPECT_EQ(sparse_fillin_count(m), 0);
    double x[3] = {0.0, 0.0, 5.0};  // 5 V: node 1 at 5 V, -5 A through it
    sparse_solve(m, x, x, nullptr, nullptr);
    EXPECT_NEAR(x[1], 5.0, 1e-15);
    EXPECT_NEAR(x[2], -5.0, 1e-15);
    // Once the row lists are built it does nothing.
    int before = m->ColIntToExt[1];
    sparse_clear(m);
    sparse_mna_preorder(m);
    EXPECT_EQ(m->ColIntToExt[1], before);
    sparse_destroy(m);
}

TEST(SparseUtils, PreorderOfAFloatingSourceWithSeveralTwinsStillSolves)
{
    // 5 V from node 1 to node 2 (branch 3), 1k from each node to ground:
    // 2.5 mA flows, node 1 at 2.5 V, node 2 at -2.5 V.
    TestCircuit circuit;
    circuit.conductance(1, 0, 1e-3);
    circuit.conductance(2, 0, 1e-3);
    // Branch column 3 has two candidate partners, rows 1 and 2, each with a mirrored entry of
    // equal magnitude. Exchanging with either one fills diagonal 3.
    circuit.add(1, 3, 1.0);
    circuit.add(2, 3, -1.0);
    circuit.add(3, 1, 1.0);
    circuit.add(3, 2, -1.0);
    std::vector<SparseElement*> elements;
    SparseMatrix* m = test_build(circuit, false, &elements);
    test_load(m, circuit, elements);
    sparse_mna_preorder(m);
    EXPECT_TRUE(m->DiagElems[1] && m->DiagElems[2] && m->DiagElems[3]);
    EXPECT_TRUE(test_invariants_hold(m));
    ASSERT_EQ(sparse_pivot_factor(m, 0.0, -1.0), ERR_OK);
    double x[4] = {0.0, 0.0, 0.0, 5.0};
    sparse_solve(m, x, x, nullptr, nullptr);
    EXPECT_NEAR(x[1], 2.5, 1e-12);
    EXPECT_NEAR(x[2], -2.5, 1e-12);
    // Row 1 reads 1e-3 * 2.5 + i = 0, which gives i = -2.5 mA; row 2 gives the same current.
    EXPECT_NEAR(x[3], -2.5e-3, 1e-15);
    sparse_destroy(m);
}

TEST(SparseUtils, MultiplyMatchesTheDenseProductRealAndComplex)
{
    for (bool complex : {false, true}) {
        std::mt19937 random(complex ? 8 : 9);
        DenseSystem a = test_dense_random(25, 0.2, complex, random);
        // Shuffled insertion makes internal numbers differ from external ones, so the product is
        // right only if both vectors are translated.
        SparseMatrix* m = test_sparse_from_dense(a, complex, &random);
        std::uniform_real_distribution<double> value(-1.0, 1.0);
        // 26 entries serve indices 1 to 25; slot 0 is unused.
        std::vector<double> xr(26, 0.0);
        std::vector<double> xi(26, 0.0);
        for (int i = 1; i <= 25; i++) {
            xr[i] = value(random);
            xi[i] = complex ? value(random) : 0.0;
        }
        std::vector<double> er;
        std::vector<double> ei;
        test_dense_multiply(a, xr, xi, &er, &ei);
        std::vector<double> yr(26, 0.0);
        std::vector<double> yi(26, 0.0);
        sparse_multiply(m, xr.data(), yr.data(), xi.data(), yi.data());
        for (int i = 1; i <= 25; i++) {
            EXPECT_NEAR(yr[i], er[i], 1e-13);
            EXPECT_NEAR(yi[i], ei[i], 1e-13);
        }
        // No factorization has run here, so it is the multiplication that built the row lists.
        EXPECT_TRUE(m->RowListsBuilt);
        sparse_destroy(m);
    }
}

// The expected determinant is mantissa * 10^exponent, with the sign carried by the mantissa: -24
// is held as -2.4 and 1.
struct DeterminantCase {
    const char* what;
    std::vector<double> diagonal;
    double mantissa;
    int exponent;
};

class SparseDeterminantDiagonal : public ::testing::TestWithParam<DeterminantCase> {};

TEST_P(SparseDeterminantDiagonal, MantissaInOneToTenAndPowerOfTen)
{
    const DeterminantCase& c = GetParam();
    SparseMatrix* m = fresh();
    for (size_t i = 0; i < c.diagonal.size(); i++)
        sparse_element_at(m, static_cast<int>(i) + 1, static_cast<int>(i) + 1)->Re = c.diagonal[i];
    ASSERT_EQ(sparse_pivot_factor(m, 0.0, -1.0), ERR_OK);
    // No case in the table expects -99 or a mantissa of 0, so an output that is left unwritten
    // fails the test.
    int exponent = -99;
    double mantissa = 0.0;
    sparse_determinant(m, &exponent, &mantissa, nullptr);
    EXPECT_NEAR(mantissa, c.mantissa, 1e-12) << c.what;
    EXPECT_EQ(exponent, c.exponent) << c.what;
    sparse_destroy(m);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SparseDeterminantDiagonal,
    ::testing::Values(DeterminantCase{"identity 1", {1.0}, 1.0, 0},
                      DeterminantCase{"identity 7", {1, 1, 1, 1, 1, 1, 1}, 1.0, 0},
                      DeterminantCase{"1e20 * 1e-7 = 1e13", {1e20, 1e-7}, 1.0, 13},
                      DeterminantCase{"2 * 3 * -4 = -24", {2, 3, -4}, -2.4, 1},
                      DeterminantCase{"1e-30 * 5e-30 = 5e-60", {1e-30, 5e-30}, 5.0, -60}));

TEST(SparseUtils, DeterminantChangesSignWithAnOddNumberOfInterchanges)
{
    // [0 2; 3 0]: one row interchange, determinant -6.
    SparseMatrix* m = fresh();
    // Both diagonal positions are empty, so a pivot can only be had by an interchange. The pivots
    // multiply to 6 and the odd interchange makes it -6.
    sparse_element_at(m, 1, 2)->Re = 2.0;
    sparse_element_at(m, 2, 1)->Re = 3.0;
    ASSERT_EQ(sparse_pivot_factor(m, 0.0, -1.0), ERR_OK);
    EXPECT_TRUE(m->OddInterchanges);
    int exponent = 0;
    double mantissa = 0.0;
    sparse_determinant(m, &exponent, &mantissa, nullptr);
    EXPECT_NEAR(mantissa, -6.0, 1e-15);
    EXPECT_EQ(exponent, 0);
    sparse_destroy(m);
}

TEST(SparseUtils, ComplexDeterminantOfAGeneralMatrix)
{
    // det [1+i 2; 1 3i] = (1+i)(3i) - 2 = -5 + 3i.
    SparseMatrix* m = fresh(true);
    SparseElement* a = sparse_element_at(m, 1, 1);
    a->Re = 1.0;
    sparse_im(a) = 1.0;
    sparse_element_at(m, 1, 2)->Re = 2.0;
    sparse_element_at(m, 2, 1)->Re = 1.0;
    // Only the imaginary part is set; the expected value relies on a new element starting with a
    // real part of 0.
    sparse_im(sparse_element_at(m, 2, 2)) = 3.0;
    ASSERT_EQ(sparse_pivot_factor(m, 0.0, -1.0), ERR_OK);
    int exponent = 9;
    double re = 0.0;
    double im = 0.0;
    sparse_determinant(m, &exponent, &re, &im);
    // Both parts share one exponent. Here -5 and 3 need no scaling, so it must go from 9 to 0.
    EXPECT_EQ(exponent, 0);
    EXPECT_NEAR(re, -5.0, 1e-14);
    EXPECT_NEAR(im, 3.0, 1e-14);
    sparse_destroy(m);
}

}  // namespace
