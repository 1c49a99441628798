// Creation, the queries and the checks that stop the program on misuse.
#include "maths/sparse/sparse_internal.h"
#include "sparse_test_matrices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

TEST(SparseAlloc, NegativeSizeGivesNoMatrixAndBadMatrix)
{
    ErrorCode error = 0;
    EXPECT_EQ(sparse_create(-1, false, &error), nullptr);
    EXPECT_EQ(error, ERR_BAD_MATRIX);
}

struct CreateCase {
    int size;
    int allocSize;
};

class SparseCreate : public ::testing::TestWithParam<CreateCase> {};

TEST_P(SparseCreate, StartsEmptyWithDefaultsAndPreallocatedBlocks)
{
    const CreateCase& c = GetParam();
    ErrorCode error = -1;
    SparseMatrix* m = sparse_create(c.size, true, &error);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(error, ERR_OK);
    EXPECT_EQ(m->ID, SPARSE_ID);
    EXPECT_EQ(m->AllocSize, c.allocSize);
    EXPECT_EQ(m->AllocExtSize, c.allocSize);
    EXPECT_EQ(m->Size, c.size);
    EXPECT_EQ(m->ExternalSize, c.size);
    EXPECT_EQ(m->ActiveSize, 0);
    EXPECT_TRUE(m->Complex);
    EXPECT_TRUE(m->PrevComplex);
    EXPECT_EQ(m->RelPivotTol, 0.001);
    EXPECT_EQ(m->AbsPivotTol, 0.0);
    EXPECT_TRUE(m->OrderingNeeded);
    EXPECT_FALSE(m->Factored);
    EXPECT_EQ(m->ElementsRemaining, 6 * c.allocSize);
    EXPECT_EQ(m->FillinsRemaining, 4 * c.allocSize);
    EXPECT_EQ(m->RowExtToInt[0], 0);
    EXPECT_EQ(m->ColExtToInt[c.allocSize], -1);
    EXPECT_EQ(m->RowIntToExt[c.allocSize], c.allocSize);
    EXPECT_EQ(sparse_error(m), ERR_OK);
    sparse_destroy(m);
}

// Size 0 and small sizes get room for 6; larger ones their own size.
INSTANTIATE_TEST_SUITE_P(Sizes, SparseCreate, ::testing::Values(CreateCase{0, 6}, CreateCase{4, 6}, CreateCase{40, 40}));

TEST(SparseAlloc, ElementsComeFromBlocksOfThirtyOneOnceTheFirstIsUsed)
{
    ErrorCode error = 0;
    SparseMatrix* m = sparse_create(0, false, &error);
    // 36 elements fit the first block (6 rows x 6).
    for (int i = 1; i <= 36; i++)
        sparse_element_at(m, 1, i);
    EXPECT_EQ(m->ElementsRemaining, 0);
    SparseAllocRecord* top = m->TopOfAllocList;
    sparse_element_at(m, 2, 1);
    EXPECT_EQ(m->ElementsRemaining, 30);
    EXPECT_NE(m->TopOfAllocList, top);  // the new block was recorded
    EXPECT_EQ(sparse_element_count(m), 37);
    sparse_destroy(m);
}

TEST(SparseAlloc, FillinBlocksGrowWithTheFillinsMade)
{
    // A 20 x 20 mesh makes thousands of fill-ins: the fill-in blocks double
    // (a few dozen at most, not one per 31), and every element made is in a
    // registered block, where whole-matrix passes find it.
    std::mt19937 random(5);
    std::vector<SparseElement*> elements;
    TestCircuit circuit = test_mesh(20, 1.0, random, false);
    SparseMatrix* m = test_build(circuit, false, &elements);
    test_load(m, circuit, elements);
    const int blocksBefore = m->ElemBlockCount;
    ASSERT_EQ(sparse_pivot_factor(m, 0.001, 0.0), ERR_OK);
    const int fillins = sparse_fillin_count(m);
    ASSERT_GT(fillins, 5000);
    EXPECT_LE(m->ElemBlockCount - blocksBefore, 2 + static_cast<int>(std::log2(fillins)));
    long used = 0;
    for (int b = 0; b < m->ElemBlockCount; b++) {
        EXPECT_LE(m->ElemBlocks[b].used, m->ElemBlocks[b].size);
        used += m->ElemBlocks[b].used;
    }
    EXPECT_EQ(used, sparse_element_count(m));
    sparse_destroy(m);
}

TEST(SparseAlloc, ValuesLieInFewRunsApartFromTheStructureAndAClearZeroesThemAll)
{
    // A 20 x 20 mesh: the values of its elements come one after another in
    // a few growing blocks (a load that walks the devices walks memory in
    // order), each value is its element's alone, and after a factorisation
    // (fill-ins with values of their own) a clear leaves every value zero.
    std::mt19937 random(7);
    std::vector<SparseElement*> elements;
    TestCircuit circuit = test_mesh(20, 1.0, random, false);
    SparseMatrix* m = test_build(circuit, false, &elements);
    std::vector<SparseElement*> distinct;
    for (SparseElement* e : elements)
        if (e != &m->TrashElement && std::find(distinct.begin(), distinct.end(), e) == distinct.end())
            distinct.push_back(e);
    ASSERT_EQ(static_cast<int>(distinct.size()), sparse_element_count(m));
    // The diagonals' values come one after another apart from the others'.
    int breaks = 0;
    std::vector<SparseElement*> diagonals;
    for (int k = 1; k <= m->Size; k++)
        if (m->DiagElems[k])
            diagonals.push_back(m->DiagElems[k]->Val);
    SparseElement* last[2] = {nullptr, nullptr};
    for (SparseElement* e : distinct) {
        const int kind = std::find(diagonals.begin(), diagonals.end(), e) != diagonals.end() ? 1 : 0;
        breaks += last[kind] && e != sparse_next_value(last[kind]);
        last[kind] = e;
    }
    ASSERT_EQ(static_cast<int>(diagonals.size()), m->Size);
    EXPECT_LE(m->ValueBlockCount, 4 + static_cast<int>(std::log2(distinct.size())));
    EXPECT_LE(breaks, m->ValueBlockCount - 2);
    // The real parts lie one after another, the imaginary parts apart from
    // every real part: writing all of them leaves each where it was written.
    for (size_t i = 0; i < distinct.size(); i++) {
        distinct[i]->Re = static_cast<double>(i);
        sparse_im(distinct[i]) = -static_cast<double>(i) - 1.0;
    }
    int overwritten = 0;
    for (size_t i = 0; i < distinct.size(); i++)
        overwritten += distinct[i]->Re != static_cast<double>(i) || sparse_im(distinct[i]) != -static_cast<double>(i) - 1.0;
    EXPECT_EQ(overwritten, 0);
    for (SparseElement* e : distinct) {
        e->Re = 0.0;
        sparse_im(e) = 0.0;
    }
    EXPECT_GT(distinct.size(), static_cast<size_t>(2 * SPARSE_VALUE_CHUNK));
    for (int c = 1; c <= m->Size; c++)
        for (const SparseNode* e = m->ColHeads[c]; e; e = e->ColNext)
            EXPECT_TRUE(std::find(distinct.begin(), distinct.end(), e->Val) != distinct.end());

    test_load(m, circuit, elements);
    ASSERT_EQ(sparse_pivot_factor(m, 0.001, 0.0), ERR_OK);
    ASSERT_GT(sparse_fillin_count(m), 0);
    sparse_clear(m);
    int nonzero = 0;
    for (int c = 1; c <= m->Size; c++)
        for (const SparseNode* e = m->ColHeads[c]; e; e = e->ColNext)
            nonzero += e->Val->Re != 0.0 || sparse_im(e->Val) != 0.0;
    EXPECT_EQ(nonzero, 0);
    sparse_destroy(m);
}

TEST(SparseAlloc, QueriesOfCountsModesAndErrors)
{
    EXPECT_EQ(sparse_error(nullptr), ERR_NO_MEMORY);
    ErrorCode error = 0;
    SparseMatrix* m = sparse_create(2, false, &error);
    sparse_mode_complex(m);
    EXPECT_TRUE(m->Complex);
    sparse_mode_real(m);
    EXPECT_FALSE(m->Complex);
    int row = -1;
    int col = -1;
    sparse_singular_position(m, &row, &col);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 0);
    EXPECT_EQ(sparse_fillin_count(m), 0);
    sparse_destroy(m);
}

using SparseAllocDeathTest = ::testing::Test;

TEST_F(SparseAllocDeathTest, MisuseStopsTheProgramNamingTheCheck)
{
    EXPECT_DEATH(sparse_clear(nullptr), "IS_SPARSE\\( Matrix \\)");
    SparseMatrix fake{};
    EXPECT_DEATH(sparse_element_count(&fake), "IS_SPARSE\\( Matrix \\)");
    ErrorCode error = 0;
    SparseMatrix* m = sparse_create(0, false, &error);
    sparse_element_at(m, 1, 1)->Re = 1.0;
    EXPECT_DEATH(sparse_element_at(m, -1, 1), "Row >= 0");
    double x[2] = {0.0, 1.0};
    EXPECT_DEATH(sparse_solve(m, x, x, nullptr, nullptr), "IS_FACTORED");
    ASSERT_EQ(sparse_pivot_factor(m, 0.0, -1.0), ERR_OK);
    EXPECT_DEATH(sparse_refactor(m), "NOT Matrix->Factored");
    EXPECT_DEATH(sparse_multiply(m, x, x, nullptr, nullptr), "NOT Matrix->Factored");
    sparse_destroy(m);
}

}  // namespace
