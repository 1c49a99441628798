// Ordering and factorisation: the pivot choices of small matrices worked
// out by hand, thresholds, singularity and partial reordering.
#include "maths/sparse/sparse_internal.h"
#include "sparse_reference.h"
#include "sparse_test_matrices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

SparseMatrix* fresh(bool complex = false)
{
    ErrorCode error = 0;
    return sparse_create(0, complex, &error);
}

void set(SparseMatrix* m, int r, int c, double v)
{
    sparse_element_at(m, r, c)->Re = v;
}

TEST(SparseFactor, DiagonalMatrixFactorsWithoutInterchanges)
{
    SparseMatrix* m = fresh();
    const int order[] = {4, 1, 5, 2, 3};
    for (int e : order)
        set(m, e, e, e * 1.5);
    ASSERT_EQ(sparse_pivot_factor(m, 0.0, -1.0), ERR_OK);
    for (int k = 1; k <= 5; k++) {
        EXPECT_EQ(m->RowIntToExt[k], order[k - 1]);
        EXPECT_EQ(m->ColIntToExt[k], order[k - 1]);
    }
    EXPECT_FALSE(m->OddInterchanges);
    EXPECT_EQ(sparse_fillin_count(m), 0);
    // The diagonal holds the reciprocal pivots.
    EXPECT_EQ(sparse_find_element(m, 2, 2)->Re, 1.0 / 3.0);
    sparse_destroy(m);
}

TEST(SparseFactor, ZeroDiagonalSourcePatternIsTakenAsSingletonWithOneRowInterchange)
{
    // [0 1; 1 0]: a voltage source's branch and node rows.
    SparseMatrix* m = fresh();
    set(m, 1, 2, 1.0);
    set(m, 2, 1, 1.0);
    EXPECT_EQ(m->SingletonCount, 0);
    ASSERT_EQ(sparse_pivot_factor(m, 0.0, -1.0), ERR_OK);
    // Step 1: the element of column 1 at row 2 came up by a row exchange.
    EXPECT_EQ(m->RowIntToExt[1], 2);
    EXPECT_EQ(m->ColIntToExt[1], 1);
    EXPECT_EQ(m->RowIntToExt[2], 1);
    EXPECT_EQ(m->ColIntToExt[2], 2);
    EXPECT_TRUE(m->OddInterchanges);
    double x[3] = {0.0, 3.0, 4.0};
    sparse_solve(m, x, x, nullptr, nullptr);
    EXPECT_EQ(x[1], 4.0);
    EXPECT_EQ(x[2], 3.0);
    sparse_destroy(m);
}

struct ThresholdCase {
    double rel;
    double abs;
    double expectRel;
    double expectAbs;
};

class SparseThresholds : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(SparseThresholds, OutOfRangeValuesKeepTheStoredOnes)
{
    const ThresholdCase& c = GetParam();
    SparseMatrix* m = fresh();
    set(m, 1, 1, 1.0);
    m->AbsPivotTol = 0.25;  // as left by an earlier ordering
    ASSERT_EQ(sparse_pivot_factor(m, c.rel, c.abs), ERR_OK);
    EXPECT_EQ(m->RelPivotTol, c.expectRel);
    EXPECT_EQ(m->AbsPivotTol, c.expectAbs);
    sparse_destroy(m);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SparseThresholds,
    ::testing::Values(ThresholdCase{2.0, -1.0, 0.001, 0.25},   // rel above 1 kept, abs -1 kept
                      ThresholdCase{0.0, 0.0, 0.001, 0.0},     // rel 0 kept, abs 0 set
                      ThresholdCase{-0.5, 1e-9, 0.001, 1e-9},  // negative rel kept
                      ThresholdCase{1.0, 0.5, 1.0, 0.5},       // 1 is in range
                      ThresholdCase{0.01, -2.0, 0.01, 0.25}));

TEST(SparseFactor, EqualSmallestProductsAreBrokenByTheSmallestRatio)
{
    // Every product is 2 x 2 = 4. The step's diagonal fails the relative
    // test (1 <= 0.5 * 3), so the quick search yields nothing and the careful
    // search compares 3 (ratio 1/2, seen first) with 2 (ratio 1/4).
    SparseMatrix* m = fresh();
    for (int i = 1; i <= 3; i++)
        sparse_element_at(m, i, i);
    const double a[3][3] = {{1, 1, 1}, {3, 4, 1}, {1, 1, 2}};
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            set(m, r + 1, c + 1, a[r][c]);
    ASSERT_EQ(sparse_pivot_factor(m, 0.5, 0.0), ERR_OK);
    EXPECT_EQ(m->RowIntToExt[1], 2);
    EXPECT_EQ(m->ColIntToExt[1], 2);
    sparse_destroy(m);
}

TEST(SparseFactor, CarefulSearchReturnsItsBestAfterFiveTimesProductTies)
{
    // Eight 2 x 2 blocks: every product is 1. The first diagonal fails the
    // relative test; the others pass, their ratio falling with the
    // position. Visiting 16, 15, ..., the fifth tie comes at 11, which is
    // returned although 3 and 2 have smaller ratios.
    SparseMatrix* m = fresh();
    for (int i = 1; i <= 16; i++)
        sparse_element_at(m, i, i);
    for (int b = 0; b < 8; b++) {
        int p = 2 * b + 1;
        int q = p + 1;
        set(m, p, q, 1.0);
        set(m, q, p, 1.0);
        set(m, p, p, p == 1 ? 1e-4 : 100.0 - p);
        set(m, q, q, 100.0 - q);
    }
    ASSERT_EQ(sparse_pivot_factor(m, 0.001, 0.0), ERR_OK);
    EXPECT_EQ(m->RowIntToExt[1], 11);
    EXPECT_EQ(m->ColIntToExt[1], 11);
    sparse_destroy(m);
}

struct NearSingularCase {
    const char* what;
    double a11, a12, a21, a22;
};

class SparseNearSingular : public ::testing::TestWithParam<NearSingularCase> {};

TEST_P(SparseNearSingular, FactorsBecauseOnlyExactZerosAreSingular)
{
    const NearSingularCase& c = GetParam();
    SparseMatrix* m = fresh();
    set(m, 1, 1, c.a11);
    if (c.a12 != 0.0)
        set(m, 1, 2, c.a12);
    if (c.a21 != 0.0)
        set(m, 2, 1, c.a21);
    set(m, 2, 2, c.a22);
    EXPECT_EQ(sparse_pivot_factor(m, 0.0, -1.0), ERR_OK) << c.what;
    EXPECT_EQ(sparse_error(m), ERR_OK);
    sparse_destroy(m);
}

INSTANTIATE_TEST_SUITE_P(Table, SparseNearSingular,
                         ::testing::Values(NearSingularCase{"determinant 1e-15", 1.0, 1.0, 1.0, 1.0 + 1e-15},
                                           NearSingularCase{"diag(1, 1e-200)", 1.0, 0.0, 0.0, 1e-200}));

TEST(SparseFactor, ActiveSubmatrixTurningZeroIsSingularAtThatStep)
{
    // Rows of external 5 and 9 are equal: after step 1 the rest is 0.
    SparseMatrix* m = fresh();
    set(m, 9, 9, 2.0);
    set(m, 9, 5, 1.0);
    set(m, 5, 9, 2.0);
    set(m, 5, 5, 1.0);
    set(m, 3, 3, 1.0);
    ASSERT_EQ(sparse_pivot_factor(m, 0.0, -1.0), ERR_SINGULAR);
    EXPECT_EQ(sparse_error(m), ERR_SINGULAR);
    EXPECT_FALSE(m->Factored);
    int row = 0;
    int col = 0;
    sparse_singular_position(m, &row, &col);
    // Step 1 takes 3, the singleton. At step 2 the quick search keeps 5,5
    // (product 1, not dominant: 1 < 2, yet above 0.001 of its column). The
    // rest is 2 - 1 * 2 / 1 = 0: step 3, at row 9 and column 9.
    EXPECT_EQ(row, 9);
    EXPECT_EQ(col, 9);
    EXPECT_EQ(m->RowIntToExt[3], 9);
    int determinantExponent = -1;
    double mantissa = -1.0;
    sparse_determinant(m, &determinantExponent, &mantissa, nullptr);
    EXPECT_EQ(mantissa, 0.0);
    EXPECT_EQ(determinantExponent, 0);
    // The order was left half made: the next factorisation starts over.
    EXPECT_TRUE(m->OrderingNeeded);
    sparse_clear(m);
    sparse_singular_position(m, &row, &col);
    EXPECT_EQ(row, 0);
    sparse_destroy(m);
}

TEST(SparseFactor, SuccessLeavesNoSingularPosition)
{
    SparseMatrix* m = fresh();
    set(m, 1, 1, 1.0);
    set(m, 2, 2, 1.0);
    ASSERT_EQ(sparse_pivot_factor(m, 0.0, -1.0), ERR_OK);
    int row = -1;
    int col = -1;
    sparse_singular_position(m, &row, &col);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 0);
    sparse_destroy(m);
}

TEST(SparseFactor, ZeroKeptPivotFailsTheRefactorisationAndTheNextOrderingStartsThere)
{
    // Tridiagonal, diagonal 4 and off-diagonals 1. Products 1, 4, 4, 1:
    // the quick search takes every diagonal in turn (product 1, symmetric
    // and dominant), so the order is 1, 2, 3, 4.
    SparseMatrix* m = fresh();
    for (int i = 1; i <= 4; i++)
        sparse_element_at(m, i, i);
    for (int i = 1; i < 4; i++) {
        sparse_element_at(m, i, i + 1);
        sparse_element_at(m, i + 1, i);
    }
    double a[5][5] = {};
    for (int i = 1; i <= 4; i++) {
        a[i][i] = 4.0;
        if (i < 4)
            a[i][i + 1] = a[i + 1][i] = 1.0;
    }
    auto load = [&]() {
        sparse_clear(m);
        for (int r = 1; r <= 4; r++)
            for (int c = 1; c <= 4; c++)
                if (a[r][c] != 0.0)
                    sparse_find_element(m, r, c)->Re = a[r][c];
    };
    load();
    ASSERT_EQ(sparse_pivot_factor(m, 0.0, -1.0), ERR_OK);
    for (int k = 1; k <= 4; k++)
        ASSERT_EQ(m->RowIntToExt[k], k);

    // With a22 = 1/4 the second pivot is 1/4 - (1 * 1/4) * 1 = 0 exactly.
    a[2][2] = 0.25;
    load();
    EXPECT_EQ(sparse_refactor(m), ERR_SINGULAR);
    int row = 0;
    int col = 0;
    sparse_singular_position(m, &row, &col);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 2);
    EXPECT_FALSE(m->OrderingNeeded);
    for (int k = 1; k <= 4; k++)
        EXPECT_EQ(m->RowIntToExt[k], k);  // not reordered

    // Reloaded, the ordering keeps step 1 and searches from step 2, where
    // the diagonal is 0: the quick search takes position 4 (product 1, its
    // one neighbour 3 symmetric and smaller).
    load();
    ReferenceOrdering ref = ReferenceOrdering::snapshot(m);
    ASSERT_EQ(sparse_pivot_factor(m, 0.0, -1.0), ERR_OK);
    ref.factor(true);
    EXPECT_EQ(ref.reorderedFrom, 2);
    EXPECT_EQ(m->RowIntToExt[1], 1);
    EXPECT_EQ(m->RowIntToExt[2], 4);
    EXPECT_EQ(m->ColIntToExt[2], 4);
    for (int k = 1; k <= 4; k++) {
        EXPECT_EQ(m->RowIntToExt[k], ref.rowExt[k]);
        EXPECT_EQ(m->ColIntToExt[k], ref.colExt[k]);
    }
    // It solves A x = b for x = (1, 2, 3, 4).
    double b[5] = {};
    for (int r = 1; r <= 4; r++)
        for (int c = 1; c <= 4; c++)
            b[r] += a[r][c] * c;
    sparse_solve(m, b, b, nullptr, nullptr);
    for (int i = 1; i <= 4; i++)
        EXPECT_NEAR(b[i], i, 1e-12);
    sparse_destroy(m);
}

TEST(SparseFactor, RefactorisationReusesTheOrderAndMatchesAFreshOrdering)
{
    std::mt19937 random(21);
    TestCircuit circuit = test_mesh(8, 0.0, random, true);
    std::vector<SparseElement*> elements;
    SparseMatrix* m = test_build(circuit, false, &elements);
    test_load(m, circuit, elements);
    ASSERT_EQ(sparse_pivot_factor(m, 0.0, -1.0), ERR_OK);
    int fillins = sparse_fillin_count(m);
    std::vector<double> first = dense_view(m).re[5];

    test_load(m, circuit, elements);
    ASSERT_EQ(sparse_refactor(m), ERR_OK);
    EXPECT_EQ(sparse_fillin_count(m), fillins);
    std::vector<double> again = dense_view(m).re[5];
    for (size_t i = 0; i < first.size(); i++)
        EXPECT_NEAR(again[i], first[i], 1e-14 * (1.0 + std::fabs(first[i])));
    sparse_destroy(m);
}

// A refactorisation that adds to the diagonal as it takes the values must
// give the factors of adding into the diagonal elements after the load and
// refactoring, bit for bit: when it orders (the first time) and in the
// kept order, for nothing added, a gmin and an addition that moves pivots.
TEST(SparseFactor, DiagonalAddedAsTheValuesAreTakenGivesTheFactorsOfAddingItIntoTheElements)
{
    for (double diagonal : {0.0, 1e-12, 0.25}) {
        SCOPED_TRACE(diagonal);
        std::mt19937 random(33);
        const TestCircuit circuit = test_mesh(8, 0.5, random, true);
        std::vector<SparseElement*> elementsA;
        std::vector<SparseElement*> elementsB;
        SparseMatrix* a = test_build(circuit, false, &elementsA);
        SparseMatrix* b = test_build(circuit, false, &elementsB);
        auto addIntoElements = [diagonal](SparseMatrix* m) {
            for (int i = 1; i <= m->Size; i++)
                if (m->DiagElems[i] && diagonal != 0.0)
                    m->DiagElems[i]->Val->Re += diagonal;
        };
        for (int pass = 0; pass < 3; pass++) {
            SCOPED_TRACE(pass);
            sparse_clear(a);
            sparse_clear(b);
            test_load(a, circuit, elementsA);
            test_load(b, circuit, elementsB);
            addIntoElements(a);
            ASSERT_EQ(pass == 0 ? sparse_pivot_factor(a, 0.0, 0.0) : sparse_refactor(a), ERR_OK);
            ASSERT_EQ(sparse_refactor_diagonal(b, diagonal), ERR_OK);
            const DenseView fa = dense_view(a);
            const DenseView fb = dense_view(b);
            for (int r = 1; r <= a->Size; r++)
                for (int c = 1; c <= a->Size; c++)
                    ASSERT_EQ(fa.re[r][c], fb.re[r][c]) << "position " << r << ", " << c;
        }
        sparse_destroy(a);
        sparse_destroy(b);
    }
}

// A chain's refactorisation carries each pivot to the next column in
// registers: its factors must be those of the ordering's elimination (the
// same operations in the same order) bit for bit, for shunts that vary
// along the chain so that no two columns are alike, and the substitution
// (which carries each unknown to the next row likewise) must match a plain
// dense substitution over those factors bit for bit too; real and complex
// (the shunts then carry susceptances).
TEST(SparseFactor, ChainRefactorisationAndSolveMatchThePlainOperationsBitForBit)
{
    const int n = 300;
    for (bool complex : {false, true}) {
        SCOPED_TRACE(complex ? "complex" : "real");
        TestCircuit circuit = test_ladder(n, 1.0, 1.0);
        for (size_t i = 0; i < circuit.stamps.size(); i++) {
            TestStamp& stamp = circuit.stamps[i];
            if (stamp.row == stamp.col) {
                stamp.re += 1.0 / static_cast<double>(3 + i % 7);
                stamp.im = complex ? 1.0 / static_cast<double>(2 + i % 5) : 0.0;
            }
        }
        std::vector<SparseElement*> elements;
        SparseMatrix* m = test_build(circuit, complex, &elements);
        test_load(m, circuit, elements);
        ASSERT_EQ(sparse_pivot_factor(m, 0.0, -1.0), ERR_OK);
        const DenseView ordered = dense_view(m);

        test_load(m, circuit, elements);
        ASSERT_EQ(sparse_refactor(m), ERR_OK);
        const DenseView f = dense_view(m);
        for (int r = 1; r <= n; r++) {
            for (int c = 1; c <= n; c++) {
                ASSERT_EQ(f.re[r][c], ordered.re[r][c]) << "position " << r << ", " << c;
                ASSERT_EQ(f.im[r][c], ordered.im[r][c]) << "position " << r << ", " << c;
            }
        }

        // Plain substitution in internal order: L holds the reciprocal
        // pivots on its diagonal, U has a unit diagonal; rows and columns
        // in increasing order, as the package takes them, and the complex
        // products formed as it forms them. The right-hand side starts
        // with zeros, so the first rows are passed over.
        std::vector<double> rhs(n + 1, 0.0);
        std::vector<double> irhs(n + 1, 0.0);
        for (int i = n / 3; i <= n; i++) {
            rhs[i] = 1.0 / static_cast<double>(i);
            irhs[i] = complex ? 1.0 / static_cast<double>(i + 1) : 0.0;
        }
        std::vector<double> wr(n + 1, 0.0);
        std::vector<double> wi(n + 1, 0.0);
        for (int k = 1; k <= n; k++) {
            wr[k] = rhs[m->RowIntToExt[k]];
            wi[k] = irhs[m->RowIntToExt[k]];
        }
        for (int k = 1; k <= n; k++) {
            if (wr[k] == 0.0 && wi[k] == 0.0)
                continue;
            const double tr = wr[k];
            const double ti = wi[k];
            wr[k] = complex ? tr * f.re[k][k] - ti * f.im[k][k] : tr * f.re[k][k];
            wi[k] = complex ? tr * f.im[k][k] + ti * f.re[k][k] : ti;
            for (int r = k + 1; r <= n; r++) {
                if (!f.present[r][k])
                    continue;
                if (complex) {
                    wr[r] -= wr[k] * f.re[r][k] - wi[k] * f.im[r][k];
                    wi[r] -= wr[k] * f.im[r][k] + wi[k] * f.re[r][k];
                } else {
                    wr[r] -= wr[k] * f.re[r][k];
                }
            }
        }
        for (int k = n; k >= 1; k--) {
            for (int c = k + 1; c <= n; c++) {
                if (!f.present[k][c])
                    continue;
                if (complex) {
                    wr[k] -= f.re[k][c] * wr[c] - f.im[k][c] * wi[c];
                    wi[k] -= f.re[k][c] * wi[c] + f.im[k][c] * wr[c];
                } else {
                    wr[k] -= f.re[k][c] * wr[c];
                }
            }
        }
        std::vector<double> x(n + 1, 0.0);
        std::vector<double> xi(n + 1, 0.0);
        sparse_solve(m, rhs.data(), x.data(), irhs.data(), xi.data());
        for (int k = 1; k <= n; k++) {
            ASSERT_EQ(x[m->ColIntToExt[k]], wr[k]) << "unknown " << k;
            if (complex) {
                ASSERT_EQ(xi[m->ColIntToExt[k]], wi[k]) << "unknown " << k;
            }
        }
        sparse_destroy(m);
    }
}

TEST(SparseFactor, DirectAndIndirectColumnsGiveTheSameFactors)
{
    for (bool complex : {false, true}) {
        std::mt19937 random(complex ? 31 : 30);
        DenseSystem a = test_dense_random(40, 0.15, complex, random);
        SparseMatrix* m = test_sparse_from_dense(a, complex);
        ASSERT_EQ(sparse_pivot_factor(m, 0.0, -1.0), ERR_OK);
        sparse_clear(m);
        auto reload = [&]() {
            sparse_clear(m);
            for (int r = 1; r <= a.n; r++) {
                for (int c = 1; c <= a.n; c++) {
                    if (a.re[r][c] != 0.0 || a.im[r][c] != 0.0) {
                        SparseElement* e = sparse_find_element(m, r, c);
                        e->Re = a.re[r][c];
                        sparse_im(e) = a.im[r][c];
                    }
                }
            }
        };
        reload();
        ASSERT_EQ(sparse_refactor(m), ERR_OK);
        ASSERT_TRUE(m->PartitionDone);
        DenseView mixed = dense_view(m);
        for (bool direct : {false, true}) {
            for (int c = 1; c <= m->Size; c++)
                m->RealDirect[c] = m->ComplexDirect[c] = direct;
            reload();
            ASSERT_EQ(sparse_refactor(m), ERR_OK);
            DenseView forced = dense_view(m);
            EXPECT_EQ(forced.re, mixed.re) << (direct ? "direct" : "indirect");
            EXPECT_EQ(forced.im, mixed.im) << (direct ? "direct" : "indirect");
        }
        sparse_destroy(m);
    }
}

// A mesh orders into long runs of columns whose parts below the diagonal
// nest; a refactorisation takes a run into a later column in one pass. It
// must still give the ordering's factors bit for bit (both do the same
// operations in the same order), real and complex, with the columns
// partitioned as the cost rule says and with every column direct.
TEST(SparseFactor, RefactorisationThroughRunsOfColumnsGivesTheOrderingsFactors)
{
    for (bool complex : {false, true}) {
        std::mt19937 random(complex ? 41 : 40);
        TestCircuit mesh = test_mesh(24, 0.0, random, true);
        if (complex) {
            // Imaginary parts in varying ratios to the real ones, so that
            // both parts of every factor count.
            for (size_t i = 0; i < mesh.stamps.size(); i++)
                mesh.stamps[i].im = (0.1 + 0.05 * static_cast<double>(i % 7)) * mesh.stamps[i].re;
        }
        std::vector<SparseElement*> elements;
        SparseMatrix* m = test_build(mesh, complex, &elements);
        test_load(m, mesh, elements);
        ASSERT_EQ(sparse_pivot_factor(m, 0.001, 0.0), ERR_OK);
        DenseView ordered = dense_view(m);
        for (bool allDirect : {false, true}) {
            test_load(m, mesh, elements);
            if (allDirect) {
                for (int c = 1; c <= m->Size; c++)
                    m->RealDirect[c] = m->ComplexDirect[c] = true;
            }
            ASSERT_EQ(sparse_refactor(m), ERR_OK);
            DenseView again = dense_view(m);
            EXPECT_EQ(again.re, ordered.re) << (allDirect ? "every column direct" : "partitioned");
            EXPECT_EQ(again.im, ordered.im) << (allDirect ? "every column direct" : "partitioned");
        }
        // The mesh does give runs worth taking whole.
        int longest = 0;
        for (int c = 1; c <= m->Size; c++)
            longest = std::max(longest, m->RunWidth[c]);
        EXPECT_GE(longest, 8);
        sparse_destroy(m);
    }
}

TEST(SparseFactor, ComplexRefactorisationNeedsComplexMode)
{
    SparseMatrix* m = fresh(false);
    set(m, 1, 1, 2.0);
    ASSERT_EQ(sparse_pivot_factor(m, 0.0, -1.0), ERR_OK);
    sparse_clear(m);
    set(m, 1, 1, 2.0);
    EXPECT_DEATH(sparse_refactor_complex(m), "IS_COMPLEX");
    sparse_destroy(m);
}

// The kept order's pivot test in real mode counts an element's imaginary
// part: [[p + i*im, 1], [1, 4]] with p = 2^-12 passes the relative
// threshold 1e-3 against the 1 below it only when im = 1 (|p| + 1 > 1e-3);
// with im = 0 it fails (2^-12 < 1e-3) and the matrix is ordered afresh,
// which takes the dominant (2, 2) first.
TEST(SparseFactor, KeptPivotTestInRealModeCountsTheImaginaryPart)
{
    const double p = std::ldexp(1.0, -12);
    for (double im : {1.0, 0.0}) {
        SCOPED_TRACE(im);
        SparseMatrix* m = fresh();
        auto load = [&](double diagonal, double imaginary) {
            sparse_clear(m);
            set(m, 1, 1, diagonal);
            sparse_im(sparse_element_at(m, 1, 1)) = imaginary;
            set(m, 1, 2, 1.0);
            set(m, 2, 1, 1.0);
            set(m, 2, 2, 4.0);
        };
        load(4.0, 0.0);
        ASSERT_EQ(sparse_pivot_factor(m, 1e-3, -1.0), ERR_OK);
        ASSERT_EQ(m->RowIntToExt[1], 1);
        ASSERT_EQ(m->ColIntToExt[1], 1);
        load(p, im);
        ASSERT_EQ(sparse_pivot_factor(m, 1e-3, -1.0), ERR_OK);
        const bool kept = m->RowIntToExt[1] == 1 && m->ColIntToExt[1] == 1;
        EXPECT_EQ(kept, im != 0.0);
        if (kept) {
            EXPECT_EQ(sparse_find_element(m, 1, 1)->Re, 4096.0);  // 1 / 2^-12
        }
        sparse_destroy(m);
    }
}

}  // namespace

TEST(SparseFactor, OrderingCutShortBySingularityGivesItsArraysBack)
{
    // A dense 40 x 40 block whose last 20 rows hold zeros: the ordering
    // stops at step 21 with 20 columns of 20 entries unfinished, arrays
    // large enough to come from the allocator (the leak checker of the
    // sanitizer build sees any that is not given back).
    SparseMatrix* m = fresh();
    for (int r = 1; r <= 40; r++)
        for (int c = 1; c <= 40; c++)
            set(m, r, c, r > 20 ? 0.0 : (r == c ? 50.0 : 1.0 + 0.01 * r * c));
    EXPECT_EQ(sparse_pivot_factor(m, 0.0, -1.0), ERR_SINGULAR);
    EXPECT_EQ(sparse_error(m), ERR_SINGULAR);
    sparse_destroy(m);
}

// A refactorisation takes the loaded values and leaves every element
// cleared for the next load, its factors in the traversal arrays: the
// clear before the next load then has nothing to do, the next
// refactorisation gives the same factors, and the factors reach the
// elements when asked for, equal to the ordering's. Real and complex.
TEST(SparseFactor, ARefactorisationLeavesTheElementsClearedAndItsFactorsInTheArrays)
{
    for (bool complex : { false, true }) {
        std::mt19937 random(7);
        TestCircuit circuit = test_mesh(6, 0.0, random, true);
        if (complex) {
            for (TestStamp& s : circuit.stamps)
                s.im = 0.25 * s.re;
        }
        std::vector<SparseElement*> elements;
        SparseMatrix* m = test_build(circuit, complex, &elements);
        test_load(m, circuit, elements);
        ASSERT_EQ(sparse_pivot_factor(m, 0.0, -1.0), ERR_OK);
        const DenseView ordered = dense_view(m);

        for (int round = 0; round < 2; round++) {
            test_load(m, circuit, elements);
            ASSERT_EQ(sparse_refactor(m), ERR_OK);
            for (SparseElement* e : elements) {
                EXPECT_EQ(e->Re, 0.0) << complex;
                if (complex) {
                    EXPECT_EQ(sparse_im(e), 0.0);
                }
            }
            // The solve reads the arrays: x = 1 .. n solves b = A x.
            std::vector<double> b(circuit.size + 1, 0.0), bi(circuit.size + 1, 0.0);
            for (const TestStamp& s : circuit.stamps) {
                b[s.row] += s.re * s.col;
                bi[s.row] += s.im * s.col;
            }
            sparse_solve(m, b.data(), b.data(), bi.data(), bi.data());
            for (int i = 1; i <= circuit.size; i++) {
                EXPECT_NEAR(b[i], i, 1e-9 * i) << complex;
                if (complex) {
                    EXPECT_NEAR(bi[i], 0.0, 1e-9 * i);
                }
            }
        }
        const DenseView refactored = dense_view(m);
        for (size_t r = 0; r < ordered.re.size(); r++) {
            for (size_t c = 0; c < ordered.re[r].size(); c++) {
                EXPECT_NEAR(refactored.re[r][c], ordered.re[r][c], 1e-12 * (1.0 + std::fabs(ordered.re[r][c])));
                if (complex) {
                    EXPECT_NEAR(refactored.im[r][c], ordered.im[r][c], 1e-12 * (1.0 + std::fabs(ordered.im[r][c])));
                }
            }
        }
        // A clear after the factors went to the elements zeroes them again.
        sparse_clear(m);
        for (SparseElement* e : elements)
            EXPECT_EQ(e->Re, 0.0);
        sparse_destroy(m);
    }
}
