// The simulator's matrix layer: creation, gmin, real and complex
// factorisations, the column sum and the determinant as a power of two.
#include "circuit/matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

SparseMatrix* created()
{
    SparseMatrix* m = nullptr;
    EXPECT_EQ(mat_create(&m), ERR_OK);
    return m;
}

// Resistive mesh stamps of a 3 x 3 grid with 1 S links and 0.1 S to
// ground, plus a voltage source branch at node 5 (unknown 10).
struct Grid {
    std::vector<SparseElement*> elements;
    std::vector<double> values;
    void stamp(SparseMatrix* m, int r, int c, double v)
    {
        SparseElement* e = sparse_element_at(m, r, c);
        elements.push_back(e);
        values.push_back(v);
    }
    void conductance(SparseMatrix* m, int a, int b, double g)
    {
        stamp(m, a, a, g);
        stamp(m, b, b, g);
        stamp(m, a, b, -g);
        stamp(m, b, a, -g);
    }
    bool withSource = true;
    void build(SparseMatrix* m)
    {
        for (int i = 0; i < 3; i++) {
            for (int j = 0; j < 3; j++) {
                int n = 3 * i + j + 1;
                if (j < 2)
                    conductance(m, n, n + 1, 1.0);
                if (i < 2)
                    conductance(m, n, n + 3, 1.0);
                conductance(m, n, 0, 0.1);
            }
        }
        if (withSource) {
            stamp(m, 5, 10, 1.0);
            stamp(m, 10, 5, 1.0);
        }
    }
    void load(SparseMatrix* m) const
    {
        sparse_clear(m);
        for (size_t i = 0; i < elements.size(); i++)
            elements[i]->Re += values[i];
    }
};

TEST(MatrixLayer, CreateGivesAnEmptyComplexMatrixWithRoomForSixRows)
{
    SparseMatrix* m = created();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->Complex);
    EXPECT_EQ(m->Size, 0);
    EXPECT_EQ(m->AllocSize, 6);
    EXPECT_EQ(m->ElementsRemaining, 36);
    EXPECT_EQ(m->FillinsRemaining, 24);
    EXPECT_EQ(mat_size(m), 0);
    sparse_element_at(m, 4, 9);
    EXPECT_EQ(mat_size(m), 9);
    sparse_destroy(m);
}

TEST(MatrixLayer, GminZeroLeavesTheMatrixBitForBitAndOtherwiseOnlyTheDiagonals)
{
    SparseMatrix* m = created();
    Grid grid;
    grid.build(m);
    grid.load(m);
    // A diagonal that was stamped, the branch diagonal that was not.
    std::vector<std::pair<double, double>> before;
    for (SparseElement* e : grid.elements)
        before.emplace_back(e->Re, sparse_im(e));
    mat_add_gmin(m, 0.0);
    for (size_t i = 0; i < grid.elements.size(); i++)
        EXPECT_EQ(std::make_pair(grid.elements[i]->Re, sparse_im(grid.elements[i])), before[i]);

    mat_add_gmin(m, 1e-12);
    int changed = 0;
    for (size_t i = 0; i < grid.elements.size(); i++) {
        SparseElement* e = grid.elements[i];
        bool diagonal = false;
        for (int k = 1; k <= m->Size; k++)
            diagonal = diagonal || (m->DiagElems[k] && m->DiagElems[k]->Val == e);
        if (diagonal) {
            EXPECT_EQ(e->Re, before[i].first + 1e-12);
            changed += e->Re != before[i].first;
        } else {
            EXPECT_EQ(e->Re, before[i].first);
        }
        EXPECT_EQ(sparse_im(e), before[i].second);
    }
    EXPECT_GT(changed, 0);
    EXPECT_EQ(m->DiagElems[m->RowExtToInt[10]], nullptr);  // still none at the branch
    sparse_destroy(m);
}

TEST(MatrixLayer, GminMakesAFloatingNodeSolvable)
{
    // A node with no conductance at all: 0 x = 1e-12 A. With gmin 1e-12
    // on the diagonal, the node sits at 1 V.
    SparseMatrix* m = created();
    SparseElement* d = sparse_element_at(m, 1, 1);
    d->Re = 0.0;
    EXPECT_EQ(mat_pivot_gmin(m, 0.0, 0.001, 0.0), ERR_SINGULAR);
    sparse_clear(m);
    ASSERT_EQ(mat_pivot_gmin(m, 0.0, 0.001, 1e-12), ERR_OK);
    EXPECT_FALSE(m->Complex);
    double x[2] = {0.0, 1e-12};
    sparse_solve(m, x, x, nullptr, nullptr);
    EXPECT_NEAR(x[1], 1.0, 1e-12);
    // The refactorisation adds it again after the next assembly.
    sparse_clear(m);
    ASSERT_EQ(mat_factor_gmin(m, 1e-12), ERR_OK);
    x[1] = 2e-12;
    sparse_solve(m, x, x, nullptr, nullptr);
    EXPECT_NEAR(x[1], 2.0, 1e-12);
    sparse_destroy(m);
}

TEST(MatrixLayer, PivotToleranceArgumentsReachTheOrdering)
{
    SparseMatrix* m = created();
    sparse_element_at(m, 1, 1)->Re = 1.0;
    ASSERT_EQ(mat_pivot_gmin(m, 1e-13, 0.25, 0.0), ERR_OK);
    EXPECT_EQ(m->AbsPivotTol, 1e-13);
    EXPECT_EQ(m->RelPivotTol, 0.25);
    sparse_clear(m);
    sparse_im(sparse_element_at(m, 1, 1)) = 1.0;
    int interchanges = 0;
    ASSERT_EQ(mat_pivot_complex(m, 0.0, 0.5, &interchanges), ERR_OK);
    EXPECT_EQ(interchanges, 1);
    EXPECT_TRUE(m->Complex);
    EXPECT_EQ(m->RelPivotTol, 0.5);
    sparse_destroy(m);
}

TEST(MatrixLayer, ZeroPivotInARefactorisationRecoversByReordering)
{
    // The Newton pattern: order once, then refactor; a refactorisation
    // that meets an exact zero pivot is followed by a reordering on
    // reloaded values, and the solution equals that of a fresh ordering.
    // The grid without its source: step 1 is corner node 1 (product 4).
    SparseMatrix* m = created();
    Grid grid;
    grid.withSource = false;
    grid.build(m);
    grid.load(m);
    ASSERT_EQ(mat_pivot_gmin(m, 0.0, 0.001, 0.0), ERR_OK);
    ASSERT_EQ(m->RowIntToExt[1], 1);
    ASSERT_EQ(m->ColIntToExt[1], 1);

    // Node 1 loses its own conductance (its neighbours keep theirs).
    SparseElement* first = m->DiagElems[1]->Val;
    for (size_t i = 0; i < grid.elements.size(); i++)
        if (grid.elements[i] == first)
            grid.values[i] = 0.0;
    grid.load(m);
    ASSERT_EQ(mat_factor_gmin(m, 0.0), ERR_SINGULAR);
    grid.load(m);
    ASSERT_EQ(mat_pivot_gmin(m, 0.0, 0.001, 0.0), ERR_OK);
    std::vector<double> x(10, 0.0);
    x[5] = 1.0;  // 1 A into the centre
    sparse_solve(m, x.data(), x.data(), nullptr, nullptr);

    SparseMatrix* reference = created();
    Grid again;
    again.withSource = false;
    again.build(reference);
    again.values = grid.values;
    again.load(reference);
    ASSERT_EQ(mat_pivot_gmin(reference, 0.0, 0.001, 0.0), ERR_OK);
    std::vector<double> y(10, 0.0);
    y[5] = 1.0;
    sparse_solve(reference, y.data(), y.data(), nullptr, nullptr);
    for (int i = 1; i <= 9; i++)
        EXPECT_NEAR(x[i], y[i], 1e-13);
    // Row 1 is left with -v2 - v4 = 0.
    EXPECT_NEAR(x[2] + x[4], 0.0, 1e-13);
    sparse_destroy(reference);
    sparse_destroy(m);
}

TEST(MatrixLayer, AddColumnSumsIntoTheAccumulatingColumnCreatingWhatIsMissing)
{
    SparseMatrix* m = created();
    // Column 1: rows 1 and 2; column 3: rows 2 and 3.
    sparse_element_at(m, 1, 1)->Re = 1.0;
    sparse_element_at(m, 2, 1)->Re = 2.0;
    SparseElement* e23 = sparse_element_at(m, 2, 3);
    e23->Re = 3.0;
    sparse_im(e23) = 0.5;
    sparse_element_at(m, 3, 3)->Re = 4.0;
    sparse_element_at(m, 2, 2)->Re = 1.0;
    ASSERT_EQ(sparse_pivot_factor(m, 0.0, -1.0), ERR_OK);
    sparse_clear(m);
    sparse_find_element(m, 1, 1)->Re = 1.0;
    sparse_find_element(m, 2, 1)->Re = 2.0;
    e23->Re = 3.0;
    sparse_im(e23) = 0.5;
    sparse_find_element(m, 3, 3)->Re = 4.0;
    sparse_find_element(m, 2, 2)->Re = 1.0;
    EXPECT_FALSE(m->OrderingNeeded);

    EXPECT_EQ(mat_add_column(m, 1, 3), ERR_OK);
    EXPECT_EQ(sparse_find_element(m, 1, 1)->Re, 1.0);
    EXPECT_EQ(sparse_find_element(m, 2, 1)->Re, 5.0);
    EXPECT_EQ(sparse_im(sparse_find_element(m, 2, 1)), 0.5);
    ASSERT_NE(sparse_find_element(m, 3, 1), nullptr);  // created
    EXPECT_EQ(sparse_find_element(m, 3, 1)->Re, 4.0);
    EXPECT_TRUE(m->OrderingNeeded);  // a new ordinary element
    EXPECT_EQ(sparse_find_element(m, 3, 3)->Re, 4.0);
    sparse_destroy(m);
}

struct DeterminantCase {
    const char* what;
    double diagonal[3];
    double mantissaRe;
    double mantissaIm;
    int exponent;
};

class MatrixDeterminant : public ::testing::TestWithParam<DeterminantCase> {};

TEST_P(MatrixDeterminant, PowerOfTwoForm)
{
    const DeterminantCase& c = GetParam();
    SparseMatrix* m = created();
    for (int i = 0; i < 3; i++)
        sparse_element_at(m, i + 1, i + 1)->Re = c.diagonal[i];
    int interchanges = 0;
    ASSERT_EQ(mat_pivot_complex(m, 0.0, 0.001, &interchanges), ERR_OK);
    ComplexValue mantissa{-1.0, -1.0};
    int exponent = -99;
    EXPECT_EQ(mat_determinant_complex(m, &mantissa, &exponent), ERR_OK);
    EXPECT_NEAR(mantissa.real, c.mantissaRe, 1e-12) << c.what;
    EXPECT_NEAR(mantissa.imag, c.mantissaIm, 1e-12) << c.what;
    EXPECT_EQ(exponent, c.exponent) << c.what;
    sparse_destroy(m);
}

// 8 = 1 * 2^3. 0.1 = 1e-1: y = -3.3219, x = -3, 2^-0.3219 = 0.8, and a zero
// imaginary part counts as exponent 0, so 0.8 stays: 0.8 * 2^-3.
// 12 = 1.2e1: y = 3.3219, 1.2 * 2^0.3219 = 1.5, logb 0: 1.5 * 2^3.
INSTANTIATE_TEST_SUITE_P(Table, MatrixDeterminant,
                         ::testing::Values(DeterminantCase{"8", {2, 2, 2}, 1.0, 0.0, 3},
                                           DeterminantCase{"0.1", {0.5, 0.2, 1}, 0.8, 0.0, -3},
                                           DeterminantCase{"12", {2, 3, 2}, 1.5, 0.0, 3}));

TEST(MatrixLayer, DeterminantOfNoMatrixIsOutOfMemory)
{
    ComplexValue mantissa{};
    int exponent = 0;
    EXPECT_EQ(mat_determinant_complex(nullptr, &mantissa, &exponent), ERR_NO_MEMORY);
}

}  // namespace

// The fresh ordering of a transient's start is for orders the values
// chose: the 3 x 3 grid orders by its structure (every pivot the diagonal
// of the smallest product) and keeps its order and fill-ins; with node 1's
// diagonal at 3e-6 against links of 1 in its column, that diagonal fails
// the relative threshold, the values choose, and the fill-ins go.
TEST(MatrixLayer, OnlyAnOrderTheValuesChoseIsStrippedBeforeATransientOrdersAgain)
{
    for (bool valueOrdered : { false, true }) {
        SparseMatrix* m = created();
        Grid grid;
        grid.withSource = false;
        grid.build(m);
        SparseElement* first = sparse_find_element(m, 1, 1);
        for (size_t i = 0; valueOrdered && i < grid.values.size(); i++) {
            if (grid.elements[i] == first)
                grid.values[i] = 1e-6;
        }
        grid.load(m);
        ASSERT_EQ(mat_pivot_gmin(m, 0.0, 0.001, 0.0), ERR_OK);
        const int fillins = sparse_fillin_count(m);
        ASSERT_GT(fillins, 0);
        grid.load(m);
        EXPECT_EQ(mat_strip_value_order(m), valueOrdered) << valueOrdered;
        EXPECT_EQ(sparse_fillin_count(m), valueOrdered ? 0 : fillins);
        sparse_destroy(m);
    }
}
