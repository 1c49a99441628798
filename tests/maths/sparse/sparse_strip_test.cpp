// Taking the fill-ins out of an ordered matrix: exactly the fill-ins leave
// (the elements callers hold stay, with their positions), the next
// factorisation orders afresh and solves right, the fill-in blocks serve
// again, and a fill-in once handed out as an element is never taken out.
//
// The matrix is a hub and its leaves, as a supply node and the stages it
// feeds make it: leaf k couples to the hub (row and column 1) with 1 and
// has a shunt s on its own diagonal. With s tiny every leaf's diagonal
// fails the relative threshold against its coupling, the order follows
// the values (the hub's diagonal goes first), which fills every leaf's row; with s large (a capacitance's
// companion conductance) the leaves go first and nothing fills.
#include "maths/sparse/sparse_internal.h"
#include "sparse_test_matrices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

namespace {

constexpr int NODES = 24;

TestCircuit hub(double shunt)
{
    TestCircuit circuit;
    circuit.add(1, 1, 1.0);
    for (int k = 2; k <= NODES; k++) {
        circuit.add(1, k, 1.0);
        circuit.add(k, 1, 1.0);
        circuit.add(k, k, shunt);
    }
    return circuit;
}

std::set<std::pair<int, int>> positions(SparseMatrix* m)
{
    std::set<std::pair<int, int>> all;
    sparse_visit_elements(
        m,
        [](void* context, SparseElement*, int row, int column) {
            static_cast<std::set<std::pair<int, int>>*>(context)->insert({ row, column });
        },
        &all);
    return all;
}

// Orders (or refactors) the loaded circuit, solves it for b = A (1, 2,
// ...) and checks the residual of the solution, row by row, against the
// sizes of the row's terms.
void expectSolves(SparseMatrix* m, const TestCircuit& circuit, const std::vector<SparseElement*>& elements)
{
    test_load(m, circuit, elements);
    std::vector<double> b(NODES + 1, 0.0);
    for (const TestStamp& s : circuit.stamps)
        b[s.row] += s.re * s.col;
    std::vector<double> x = b;
    ASSERT_EQ(sparse_pivot_factor(m, 0.0, -1.0), ERR_OK);
    sparse_solve(m, x.data(), x.data(), nullptr, nullptr);
    std::vector<double> residual = b;
    std::vector<double> scale(NODES + 1, 0.0);
    for (const TestStamp& s : circuit.stamps) {
        residual[s.row] -= s.re * x[s.col];
        scale[s.row] += std::fabs(s.re * x[s.col]);
    }
    for (int k = 1; k <= NODES; k++)
        EXPECT_LE(std::fabs(residual[k]), 1e-12 * scale[k]) << k;
}

TEST(SparseStrip, ExactlyTheFillinsLeaveAndTheNextOrderingStartsAfresh)
{
    const TestCircuit nearlySingular = hub(1e-9);
    const TestCircuit wellConditioned = hub(10.0);
    std::vector<SparseElement*> elements;
    SparseMatrix* m = test_build(nearlySingular, false, &elements);
    const auto own = positions(m);
    const int ownCount = sparse_element_count(m);
    expectSolves(m, nearlySingular, elements);
    const int valueFillins = sparse_fillin_count(m);
    ASSERT_GT(m->ValuePivots, 0);
    ASSERT_GT(valueFillins, 0);

    test_load(m, wellConditioned, elements);
    EXPECT_EQ(sparse_strip_fillins(m), valueFillins);
    EXPECT_EQ(sparse_fillin_count(m), 0);
    EXPECT_EQ(sparse_element_count(m), ownCount);
    EXPECT_EQ(positions(m), own);
    for (size_t i = 0; i < elements.size(); i++) {
        const TestStamp& s = nearlySingular.stamps[i];
        EXPECT_EQ(sparse_find_element(m, s.row, s.col), elements[i]) << s.row << "," << s.col;
    }
    // The diagonal of each internal position is the element of its column
    // at that row, or none.
    for (int i = 1; i <= m->Size; i++) {
        SparseNode* diagonal = nullptr;
        for (SparseNode* e = m->ColHeads[i]; e; e = e->ColNext)
            diagonal = e->Row == i ? e : diagonal;
        EXPECT_EQ(m->DiagElems[i], diagonal) << i;
    }

    // Ordered afresh on the dominant diagonals: every pivot the diagonal of
    // the smallest product, the leaves first, no fill-in.
    expectSolves(m, wellConditioned, elements);
    EXPECT_EQ(m->ValuePivots, 0);
    EXPECT_EQ(sparse_fillin_count(m), 0);
    sparse_destroy(m);
}

// Ordered on bad values, stripped, again and again: the fill-ins come
// from the blocks of the first round (zeroed), so the matrix gets no new
// block, and every round solves.
TEST(SparseStrip, TheFillinBlocksServeAgain)
{
    const TestCircuit nearlySingular = hub(1e-9);
    std::vector<SparseElement*> elements;
    SparseMatrix* m = test_build(nearlySingular, false, &elements);
    expectSolves(m, nearlySingular, elements);
    const int fillins = sparse_fillin_count(m);
    const int blocks = m->ElemBlockCount;
    for (int round = 0; round < 4; round++) {
        test_load(m, nearlySingular, elements);
        ASSERT_EQ(sparse_strip_fillins(m), fillins) << round;
        expectSolves(m, nearlySingular, elements);
        EXPECT_EQ(sparse_fillin_count(m), fillins) << round;
        EXPECT_EQ(m->ElemBlockCount, blocks) << round;
    }
    sparse_destroy(m);
}

// An element asked for after the ordering where a fill-in stands is that
// fill-in, now the caller's: nothing is taken out from then on. Before any
// ordering and without fill-ins there is nothing to take out either.
TEST(SparseStrip, NothingLeavesOnceAFillinIsHandedOutOrWhenThereIsNone)
{
    const TestCircuit nearlySingular = hub(1e-9);
    std::vector<SparseElement*> elements;
    SparseMatrix* m = test_build(nearlySingular, false, &elements);
    EXPECT_EQ(sparse_strip_fillins(m), 0) << "never ordered";
    expectSolves(m, nearlySingular, elements);
    const auto before = positions(m);
    const auto own = [&] {
        std::set<std::pair<int, int>> set;
        for (const TestStamp& s : nearlySingular.stamps)
            set.insert({ s.row, s.col });
        return set;
    }();
    std::pair<int, int> fillin { 0, 0 };
    for (const auto& p : before) {
        if (!own.count(p))
            fillin = p;
    }
    ASSERT_NE(fillin.first, 0);
    SparseElement* kept = sparse_element_at(m, fillin.first, fillin.second);
    test_load(m, nearlySingular, elements);
    EXPECT_EQ(sparse_strip_fillins(m), 0);
    EXPECT_EQ(positions(m), before);
    EXPECT_EQ(sparse_find_element(m, fillin.first, fillin.second), kept);
    sparse_destroy(m);

    const TestCircuit chain = test_ladder(NODES, 1.0, 0.1);
    std::vector<SparseElement*> chainElements;
    SparseMatrix* c = test_build(chain, false, &chainElements);
    test_load(c, chain, chainElements);
    ASSERT_EQ(sparse_pivot_factor(c, 0.0, -1.0), ERR_OK);
    ASSERT_EQ(sparse_fillin_count(c), 0);
    test_load(c, chain, chainElements);
    EXPECT_EQ(sparse_strip_fillins(c), 0) << "a chain has no fill-ins";
    sparse_destroy(c);
}

} // namespace
