// Element access, numbering, growth, clearing and the lists' invariants.
#include "maths/sparse/sparse_internal.h"
#include "sparse_test_matrices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace {

SparseMatrix* fresh(bool complex = false)
{
    ErrorCode error = -1;
    SparseMatrix* matrix = sparse_create(0, complex, &error);
    EXPECT_EQ(error, ERR_OK);
    return matrix;
}

TEST(SparseBuild, GroundRowOrColumnGivesTheTrashElementWhichNeverReachesTheSolution)
{
    SparseMatrix* m = fresh();
    SparseElement* trash = sparse_element_at(m, 0, 3);
    EXPECT_EQ(trash, &m->TrashElement);
    EXPECT_EQ(sparse_element_at(m, 2, 0), trash);
    EXPECT_EQ(sparse_element_at(m, 0, 0), trash);
    EXPECT_EQ(sparse_find_element(m, 0, 1), trash);
    EXPECT_EQ(m->ElementCount, 0);

    // 2 x = 4 with stamps into ground on the side.
    sparse_element_at(m, 1, 1)->Re = 2.0;
    trash->Re += 1e6;
    sparse_element_at(m, 1, 0)->Re += 7.0;
    ASSERT_EQ(sparse_pivot_factor(m, 0.0, -1.0), ERR_OK);
    double x[2] = {0.0, 4.0};
    sparse_solve(m, x, x, nullptr, nullptr);
    EXPECT_EQ(x[1], 2.0);
    EXPECT_EQ(x[0], 0.0);  // entry 0 is never written
    sparse_destroy(m);
}

TEST(SparseBuild, InternalNumbersFollowFirstAppearanceRowBeforeColumn)
{
    SparseMatrix* m = fresh();
    SparseElement* first = sparse_element_at(m, 3, 7);
    EXPECT_EQ(m->RowExtToInt[3], 1);
    EXPECT_EQ(m->ColExtToInt[3], 1);
    EXPECT_EQ(m->RowExtToInt[7], 2);
    EXPECT_EQ(m->ColExtToInt[7], 2);
    EXPECT_EQ(m->RowIntToExt[1], 3);
    EXPECT_EQ(m->ColIntToExt[2], 7);
    ASSERT_NE(test_node_of(m, first), nullptr);
    EXPECT_EQ(test_node_of(m, first)->Row, 1);
    EXPECT_EQ(test_node_of(m, first)->Col, 2);

    SparseElement* mirrored = sparse_element_at(m, 7, 3);
    EXPECT_NE(mirrored, first);
    ASSERT_NE(test_node_of(m, mirrored), nullptr);
    EXPECT_EQ(test_node_of(m, mirrored)->Row, 2);
    EXPECT_EQ(test_node_of(m, mirrored)->Col, 1);
    EXPECT_EQ(sparse_element_at(m, 3, 7), first);
    EXPECT_EQ(sparse_element_count(m), 2);
    EXPECT_EQ(m->ExternalSize, 7);
    EXPECT_EQ(m->ActiveSize, 2);
    sparse_destroy(m);
}

TEST(SparseBuild, FindElementNeverCreatesButNumbersWhatItSees)
{
    SparseMatrix* m = fresh();
    SparseElement* e = sparse_element_at(m, 1, 2);
    EXPECT_EQ(sparse_find_element(m, 1, 2), e);
    EXPECT_EQ(sparse_find_element(m, 2, 1), nullptr);
    EXPECT_EQ(sparse_find_element(m, 5, 5), nullptr);
    EXPECT_EQ(m->RowExtToInt[5], 3);  // 5 got the next internal number
    EXPECT_EQ(sparse_element_count(m), 1);
    sparse_destroy(m);
}

TEST(SparseBuild, GrowthByFirstNumberAndByHalfSteps)
{
    SparseMatrix* m = fresh();
    EXPECT_EQ(m->AllocSize, 6);
    EXPECT_EQ(m->AllocExtSize, 6);
    sparse_element_at(m, 10, 10);
    EXPECT_GE(m->AllocExtSize, 10);
    EXPECT_EQ(m->ExternalSize, 10);
    EXPECT_EQ(m->RowExtToInt[9], -1);
    EXPECT_EQ(m->AllocSize, 6);  // one internal number so far
    for (int i = 1; i <= 7; i++)
        sparse_element_at(m, i, i);
    // 8 internal numbers: 6 -> max(7, 9) = 9.
    EXPECT_EQ(m->ActiveSize, 8);
    EXPECT_EQ(m->Size, 8);
    EXPECT_EQ(m->AllocSize, 9);
    EXPECT_TRUE(test_invariants_hold(m));
    sparse_destroy(m);
}

TEST(SparseBuild, ElementReferencesStayValidAcrossGrowthAndFactorisation)
{
    std::mt19937 random(17);
    // Banded stamps in random order: rows and columns appear out of order,
    // yet the fill stays small.
    std::uniform_int_distribution<int> node(1, 3000);
    std::uniform_int_distribution<int> offset(-12, 12);
    SparseMatrix* m = fresh();
    std::map<std::pair<int, int>, SparseElement*> seen;
    for (int i = 0; i < 20000; i++) {
        int r = node(random);
        int c = i % 3 == 0 ? r : std::clamp(r + offset(random), 1, 3000);
        SparseElement* e = sparse_element_at(m, r, c);
        auto [it, inserted] = seen.insert({{r, c}, e});
        if (inserted)
            e->Re = r * 10000.0 + c;  // a value that names the position
        ASSERT_EQ(it->second, e);
    }
    for (int i = 1; i <= 3000; i++)
        sparse_element_at(m, i, i)->Re += 1e9;
    for (const auto& [position, e] : seen) {
        ASSERT_EQ(sparse_element_at(m, position.first, position.second), e);
        double named = position.first * 10000.0 + position.second + (position.first == position.second ? 1e9 : 0);
        ASSERT_EQ(e->Re, named);
    }
    EXPECT_TRUE(test_invariants_hold(m));
    ASSERT_EQ(sparse_pivot_factor(m, 0.0, -1.0), ERR_OK);
    EXPECT_TRUE(test_invariants_hold(m));
    for (const auto& [position, e] : seen)
        ASSERT_EQ(sparse_find_element(m, position.first, position.second), e);
    sparse_destroy(m);
}

TEST(SparseBuild, RowsAskedOutOfOrderEndInSortedColumns)
{
    // A rail: node 1 tied to many others, asked from the far end first.
    SparseMatrix* m = fresh();
    for (int i = 400; i >= 2; i--) {
        sparse_element_at(m, i, i)->Re += 2.0;  // 1 S to node 1, 1 S to ground
        sparse_element_at(m, 1, i)->Re -= 1.0;
        sparse_element_at(m, i, 1)->Re -= 1.0;
        sparse_element_at(m, 1, 1)->Re += 1.0;
    }
    sparse_element_at(m, 1, 1)->Re += 1.0;
    sparse_build_row_lists(m);
    EXPECT_TRUE(test_invariants_hold(m));
    ASSERT_EQ(sparse_pivot_factor(m, 0.0, -1.0), ERR_OK);
    EXPECT_TRUE(test_invariants_hold(m));
    // Node 1, the centre, with 1 S to ground and 399 leaves that halve
    // its voltage: 1 V there takes 1 + 399 / 2 A.
    std::vector<double> b(401, 0.0);
    b[1] = 200.5;
    sparse_solve(m, b.data(), b.data(), nullptr, nullptr);
    EXPECT_NEAR(b[1], 1.0, 1e-12);
    EXPECT_NEAR(b[200], 0.5, 1e-12);
    sparse_destroy(m);
}

TEST(SparseBuild, AColumnOutOfRowOrderStillFindsItsElements)
{
    // Rows 1..4 numbered first; column 1 then gets rows 4 and 2 (out of
    // order), then 3 and 4 again: the last must be the first element.
    SparseMatrix* m = fresh();
    for (int i = 1; i <= 4; i++)
        sparse_element_at(m, i, i);
    SparseElement* four = sparse_element_at(m, 4, 1);
    SparseElement* two = sparse_element_at(m, 2, 1);
    SparseElement* three = sparse_element_at(m, 3, 1);
    EXPECT_NE(three, four);
    EXPECT_EQ(sparse_element_at(m, 4, 1), four);
    EXPECT_EQ(sparse_element_at(m, 2, 1), two);
    EXPECT_EQ(sparse_element_count(m), 7);
    sparse_build_row_lists(m);
    EXPECT_TRUE(test_invariants_hold(m));
    sparse_destroy(m);
}

TEST(SparseBuild, ColumnsShortAndLongFindEveryElementAgainOutOfOrder)
{
    // Column 1 gets its rows in a scrambled order (i * 7 modulo a prime),
    // then every one of them again in another order: each second request
    // must give the first one's element and make none; rows never asked
    // stay absent. Lengths on both sides of the point where a column stops
    // being walked and goes to the index.
    for (int length : { 3, 15, 16, 17, 18, 60 }) {
        SparseMatrix* m = fresh();
        const int prime = 61;
        std::map<int, SparseElement*> made;
        for (int i = 1; static_cast<int>(made.size()) < length; i++) {
            int row = 1 + (i * 7) % prime;
            made[row] = sparse_element_at(m, row, 1);
        }
        const int count = sparse_element_count(m);
        EXPECT_EQ(count, length) << length;
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            EXPECT_EQ(sparse_element_at(m, it->first, 1), it->second) << length << " row " << it->first;
        for (int row = 1; row <= prime; row++) {
            if (!made.count(row)) {
                EXPECT_EQ(sparse_find_element(m, row, 1), nullptr) << length << " row " << row;
            }
        }
        EXPECT_EQ(sparse_element_count(m), count) << length;
        sparse_build_row_lists(m);
        EXPECT_TRUE(test_invariants_hold(m)) << length;
        for (const auto& [row, element] : made)
            EXPECT_EQ(sparse_element_at(m, row, 1), element) << length << " row " << row;
        sparse_destroy(m);
    }
}

TEST(SparseBuild, ClearZeroesImaginaryPartsOnceAfterLeavingComplexMode)
{
    SparseMatrix* m = fresh(true);
    SparseElement* e = sparse_element_at(m, 1, 1);
    e->Re = 1.0;
    sparse_im(e) = 2.0;
    sparse_clear(m);
    EXPECT_EQ(e->Re, 0.0);
    EXPECT_EQ(sparse_im(e), 0.0);

    sparse_im(e) = 3.0;
    sparse_mode_real(m);
    sparse_clear(m);  // was complex when last cleared
    EXPECT_EQ(sparse_im(e), 0.0);
    e->Re = 4.0;
    sparse_im(e) = 5.0;
    sparse_clear(m);  // real now
    EXPECT_EQ(e->Re, 0.0);
    EXPECT_EQ(sparse_im(e), 5.0);
    EXPECT_EQ(sparse_im(&m->TrashElement), 0.0);
    sparse_destroy(m);
}

TEST(SparseBuild, ClearResetsStateButKeepsStructureAndOrder)
{
    std::mt19937 random(3);
    TestCircuit circuit = test_mesh(5, 0.0, random, true);
    std::vector<SparseElement*> elements;
    SparseMatrix* m = test_build(circuit, false, &elements);
    test_load(m, circuit, elements);
    ASSERT_EQ(sparse_pivot_factor(m, 0.0, -1.0), ERR_OK);
    std::vector<int> order(m->RowIntToExt + 1, m->RowIntToExt + m->Size + 1);
    int count = sparse_element_count(m);
    int fillins = sparse_fillin_count(m);
    EXPECT_GT(fillins, 0);
    sparse_clear(m);
    EXPECT_FALSE(m->Factored);
    EXPECT_EQ(m->ErrorState, ERR_OK);
    EXPECT_FALSE(m->OrderingNeeded);
    EXPECT_EQ(sparse_element_count(m), count);
    EXPECT_EQ(std::vector<int>(m->RowIntToExt + 1, m->RowIntToExt + m->Size + 1), order);
    for (SparseElement* e : elements)
        EXPECT_EQ(e->Re, 0.0);
    // The fill-ins held factors; they live in blocks of their own, which
    // the clear must reach as well.
    int seen = 0;
    for (int col = 1; col <= m->Size; col++)
        for (const SparseNode* e = m->ColHeads[col]; e; e = e->ColNext, seen++)
            EXPECT_EQ(e->Val->Re, 0.0) << "row " << e->Row << ", column " << col;
    EXPECT_EQ(seen, count);
    sparse_destroy(m);
}

TEST(SparseBuild, NewElementAfterFactorisationMakesTheNextOneReorderFromTheStart)
{
    std::mt19937 random(5);
    TestCircuit circuit = test_mesh(4, 0.0, random, false);
    std::vector<SparseElement*> elements;
    SparseMatrix* m = test_build(circuit, false, &elements);
    test_load(m, circuit, elements);
    ASSERT_EQ(sparse_pivot_factor(m, 0.0, -1.0), ERR_OK);
    EXPECT_FALSE(m->OrderingNeeded);

    // An existing position (even a fill-in) changes nothing.
    sparse_element_at(m, 1, 1);
    EXPECT_FALSE(m->OrderingNeeded);
    circuit.conductance(1, 16, 2.0);  // new structure
    elements.clear();
    for (const TestStamp& s : circuit.stamps)
        elements.push_back(sparse_element_at(m, s.row, s.col));
    EXPECT_TRUE(m->OrderingNeeded);
    EXPECT_TRUE(test_invariants_hold(m));

    test_load(m, circuit, elements);
    // A refactorisation now orders: step 1 onwards, as a fresh ordering of
    // the present internal order would.
    ErrorCode code = sparse_refactor(m);
    ASSERT_EQ(code, ERR_OK);
    EXPECT_FALSE(m->OrderingNeeded);
    std::vector<double> b(17, 0.0), x(17, 0.0);
    b[1] = 1.0;
    sparse_solve(m, b.data(), x.data(), nullptr, nullptr);
    // Residual check against the stamps.
    std::vector<double> y(17, 0.0);
    for (const TestStamp& s : circuit.stamps)
        y[s.row] += s.re * x[s.col];
    for (int i = 1; i <= 16; i++)
        EXPECT_NEAR(y[i], b[i], 1e-12);
    sparse_destroy(m);
}

TEST(SparseBuild, ScaleAllMultipliesBothParts)
{
    SparseMatrix* m = fresh(true);
    SparseElement* a = sparse_element_at(m, 1, 2);
    SparseElement* b = sparse_element_at(m, 2, 2);
    a->Re = 1.5;
    sparse_im(a) = -2.0;
    b->Re = 3.0;
    sparse_scale_all(m, -2.0);
    EXPECT_EQ(a->Re, -3.0);
    EXPECT_EQ(sparse_im(a), 4.0);
    EXPECT_EQ(b->Re, -6.0);
    sparse_destroy(m);
}

}  // namespace
