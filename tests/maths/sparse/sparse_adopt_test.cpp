// The first factorisation of a matrix in the order of another of the same
// structure: taken when every pivot passes (the factors then equal, bit
// for bit, those of the matrix's own ordering, which chooses the same
// order on such values), refused when a pivot fails or the structures
// differ (the matrix then orders itself, exactly as if it had never been
// offered the order).
//
// The shared structure is that of a one-dimensional device: three
// unknowns a node (potential and two densities), a full 3 x 3 block per
// node and the couplings of neighbouring nodes, whose elimination fills in.
#include "maths/sparse/sparse_internal.h"
#include "sparse_test_matrices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace {

// A chain of `nodes` mesh nodes: node k has unknowns 3k - 2 .. 3k. The
// diagonal dominates by `dominance`; the other values are drawn from the
// generator, so two chains of one seed family differ in their values only.
TestCircuit chain(int nodes, double dominance, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(0.2, 1.0);
    TestCircuit circuit;
    for (int k = 1; k <= nodes; k++) {
        const int base = 3 * k - 3;
        for (int r = 1; r <= 3; r++)
            for (int c = 1; c <= 3; c++)
                circuit.add(base + r, base + c, r == c ? dominance * (4.0 + value(random)) : -value(random));
        if (k == nodes)
            continue;
        for (int r = 1; r <= 3; r++) {
            circuit.add(base + r, base + 3 + r, -value(random));
            circuit.add(base + 3 + r, base + r, -value(random));
            circuit.add(base + r, base + 3 + (r % 3) + 1, -value(random));
        }
    }
    return circuit;
}

struct Built {
    SparseMatrix* matrix = nullptr;
    std::vector<SparseElement*> elements;
};

Built build(const TestCircuit& circuit)
{
    Built built;
    built.matrix = test_build(circuit, false, &built.elements);
    test_load(built.matrix, circuit, built.elements);
    return built;
}

// b = A (1, 2, ...) solved; each row's residual within 1e-12 of the sizes
// of its terms.
std::vector<double> solveAndCheck(SparseMatrix* m, const TestCircuit& circuit)
{
    std::vector<double> b(circuit.size + 1, 0.0);
    for (const TestStamp& s : circuit.stamps)
        b[s.row] += s.re * s.col;
    std::vector<double> x = b;
    sparse_solve(m, x.data(), x.data(), nullptr, nullptr);
    std::vector<double> residual = b;
    std::vector<double> scale(circuit.size + 1, 0.0);
    for (const TestStamp& s : circuit.stamps) {
        residual[s.row] -= s.re * x[s.col];
        scale[s.row] += std::fabs(s.re * x[s.col]);
    }
    for (int k = 1; k <= circuit.size; k++)
        EXPECT_LE(std::fabs(residual[k]), 1e-12 * scale[k]) << k;
    return x;
}

// The reference: the same matrix ordered by itself.
struct Reference {
    std::vector<double> x;
    int fillins;
    int valuePivots;
};

Reference ownOrdering(const TestCircuit& circuit)
{
    Built own = build(circuit);
    EXPECT_EQ(sparse_pivot_factor(own.matrix, 0.0, -1.0), ERR_OK);
    Reference reference { solveAndCheck(own.matrix, circuit), sparse_fillin_count(own.matrix),
                          own.matrix->ValuePivots };
    sparse_destroy(own.matrix);
    return reference;
}

TEST(SparseAdopt, AMatrixOfTheSameStructureFactorsInTheOtherOrder)
{
    const TestCircuit first = chain(40, 1.0, 1);
    Built source = build(first);
    ASSERT_EQ(sparse_pivot_factor(source.matrix, 0.0, -1.0), ERR_OK);
    ASSERT_GT(sparse_fillin_count(source.matrix), 0);
    ASSERT_EQ(source.matrix->ValuePivots, 0);
    solveAndCheck(source.matrix, first);

    for (unsigned seed : { 2u, 3u, 4u }) {
        const TestCircuit second = chain(40, 1.0, seed);
        const Reference reference = ownOrdering(second);
        Built target = build(second);
        bool adopted = false;
        ASSERT_EQ(sparse_factor_in_order_of(target.matrix, source.matrix, &adopted), ERR_OK) << seed;
        EXPECT_TRUE(adopted) << seed;
        EXPECT_EQ(sparse_fillin_count(target.matrix), sparse_fillin_count(source.matrix)) << seed;
        EXPECT_EQ(sparse_element_count(target.matrix), sparse_element_count(source.matrix)) << seed;
        const std::vector<double> x = solveAndCheck(target.matrix, second);
        // The same order as the matrix's own: the same operations, the
        // same bits.
        for (int k = 1; k <= second.size; k++)
            EXPECT_EQ(x[k], reference.x[k]) << seed << " unknown " << k;

        // Later loads refactor in the adopted order and still solve.
        const TestCircuit third = chain(40, 1.0, seed + 10);
        test_load(target.matrix, third, target.elements);
        ASSERT_EQ(sparse_refactor(target.matrix), ERR_OK) << seed;
        solveAndCheck(target.matrix, third);
        // The source is only read: it solves its own system as before.
        solveAndCheck(source.matrix, first);
        sparse_destroy(target.matrix);
    }
    sparse_destroy(source.matrix);
}

// A hub with leaves (leaf k couples to row and column 1 with 1 and has the
// shunt s): with s large the leaves go first and nothing fills; with s
// tiny a leaf's diagonal fails the relative threshold in that order.
TestCircuit hub(double shunt)
{
    TestCircuit circuit;
    circuit.add(1, 1, 1.0);
    for (int k = 2; k <= 24; k++) {
        circuit.add(1, k, 1.0);
        circuit.add(k, 1, 1.0);
        circuit.add(k, k, shunt);
    }
    return circuit;
}

TEST(SparseAdopt, APivotThatFailsSendsTheMatrixToItsOwnOrdering)
{
    const TestCircuit good = hub(10.0);
    const TestCircuit bad = hub(1e-9);
    Built source = build(good);
    ASSERT_EQ(sparse_pivot_factor(source.matrix, 0.0, -1.0), ERR_OK);
    ASSERT_EQ(sparse_fillin_count(source.matrix), 0);

    const Reference reference = ownOrdering(bad);
    ASSERT_GT(reference.fillins, 0);
    ASSERT_GT(reference.valuePivots, 0);
    Built target = build(bad);
    const int ownCount = sparse_element_count(target.matrix);
    bool adopted = true;
    ASSERT_EQ(sparse_factor_in_order_of(target.matrix, source.matrix, &adopted), ERR_OK);
    EXPECT_FALSE(adopted);
    EXPECT_EQ(sparse_fillin_count(target.matrix), reference.fillins);
    EXPECT_EQ(sparse_element_count(target.matrix), ownCount + reference.fillins);
    EXPECT_EQ(target.matrix->ValuePivots, reference.valuePivots);
    const std::vector<double> x = solveAndCheck(target.matrix, bad);
    for (int k = 1; k <= bad.size; k++)
        EXPECT_EQ(x[k], reference.x[k]) << k;
    // Every element the caller holds is still the one at its position.
    for (size_t i = 0; i < target.elements.size(); i++) {
        const TestStamp& s = bad.stamps[i];
        EXPECT_EQ(sparse_find_element(target.matrix, s.row, s.col), target.elements[i]) << s.row << "," << s.col;
    }
    sparse_destroy(target.matrix);
    sparse_destroy(source.matrix);
}

// Orders that cannot be lent: the matrix orders itself as if never offered
// one (the same fill-ins and the same solution, bit for bit). An order that
// followed the values of its own matrix (a hub of tiny shunts) is not lent
// even to a matrix of the same values.
TEST(SparseAdopt, NoOrderIsLentAcrossDifferentStructuresOrFromAnUnorderedOrValueChosenOne)
{
    struct Case {
        const char* name;
        std::function<TestCircuit()> source;
        std::function<TestCircuit()> target;
        bool orderSource;
    };
    const auto base = [] { return chain(12, 1.0, 7); };
    const Case cases[] = {
        { "an element more", base, [] { TestCircuit c = chain(12, 1.0, 8); c.add(1, 36, 0.5); return c; }, true },
        { "the same elements asked for in another order", base,
          [] {
              TestCircuit c = chain(12, 1.0, 8);
              std::swap(c.stamps[0], c.stamps[5]);
              return c;
          },
          true },
        { "a node more", base, [] { return chain(13, 1.0, 8); }, true },
        { "a source never ordered", base, [] { return chain(12, 1.0, 8); }, false },
        { "a source ordered on its values", [] { return hub(1e-9); }, [] { return hub(1e-9); }, true },
    };
    for (const Case& c : cases) {
        const TestCircuit sourceCircuit = c.source();
        Built source = build(sourceCircuit);
        if (c.orderSource) {
            ASSERT_EQ(sparse_pivot_factor(source.matrix, 0.0, -1.0), ERR_OK) << c.name;
        }
        const TestCircuit circuit = c.target();
        const Reference reference = ownOrdering(circuit);
        Built target = build(circuit);
        bool adopted = true;
        ASSERT_EQ(sparse_factor_in_order_of(target.matrix, source.matrix, &adopted), ERR_OK) << c.name;
        EXPECT_FALSE(adopted) << c.name;
        EXPECT_EQ(sparse_fillin_count(target.matrix), reference.fillins) << c.name;
        const std::vector<double> x = solveAndCheck(target.matrix, circuit);
        for (int k = 1; k <= circuit.size; k++)
            EXPECT_EQ(x[k], reference.x[k]) << c.name << " unknown " << k;
        sparse_destroy(target.matrix);
        sparse_destroy(source.matrix);
    }
}

// A run of matrices of one structure taking one order: the first take is
// recorded and the later ones copy it. Each taken matrix factors in the
// order and solves as its own ordering does, bit for bit, and every
// element is where its position says; one of another structure is
// refused, untouched (it orders itself as if never offered the order),
// and the run goes on after it.
TEST(SparseAdopt, MatricesTakingOneOrderInARunSolveAsTheirOwnOrderings)
{
    const TestCircuit first = chain(30, 1.0, 1);
    Built source = build(first);
    ASSERT_EQ(sparse_pivot_factor(source.matrix, 0.0, -1.0), ERR_OK);
    ASSERT_GT(sparse_fillin_count(source.matrix), 0);
    SparseOrderCopy* copy = nullptr;
    struct Case {
        unsigned seed;
        bool extraElement;
    };
    const Case cases[] = { { 2, false }, { 3, false }, { 4, true }, { 5, false }, { 6, false } };
    for (const Case& c : cases) {
        TestCircuit circuit = chain(30, 1.0, c.seed);
        if (c.extraElement)
            circuit.add(1, 90, 0.5);
        const Reference reference = ownOrdering(circuit);
        Built target = build(circuit);
        ASSERT_EQ(sparse_take_order_copying(target.matrix, source.matrix, &copy), !c.extraElement) << c.seed;
        if (c.extraElement) {
            EXPECT_EQ(sparse_fillin_count(target.matrix), 0) << c.seed;
            ASSERT_EQ(sparse_pivot_factor(target.matrix, 0.0, -1.0), ERR_OK) << c.seed;
        } else {
            EXPECT_EQ(sparse_fillin_count(target.matrix), sparse_fillin_count(source.matrix)) << c.seed;
            EXPECT_EQ(sparse_element_count(target.matrix), sparse_element_count(source.matrix)) << c.seed;
            ASSERT_EQ(sparse_refactor(target.matrix), ERR_OK) << c.seed;
        }
        EXPECT_EQ(sparse_fillin_count(target.matrix), reference.fillins) << c.seed;
        const std::vector<double> x = solveAndCheck(target.matrix, circuit);
        for (int k = 1; k <= circuit.size; k++)
            EXPECT_EQ(x[k], reference.x[k]) << c.seed << " unknown " << k;
        for (size_t i = 0; i < target.elements.size(); i++) {
            const TestStamp& s = circuit.stamps[i];
            EXPECT_EQ(sparse_find_element(target.matrix, s.row, s.col), target.elements[i])
                << c.seed << ": " << s.row << "," << s.col;
        }
        // A later load refactors in the taken order and still solves.
        TestCircuit next = chain(30, 1.0, c.seed + 10);
        if (c.extraElement)
            next.add(1, 90, 0.25);
        test_load(target.matrix, next, target.elements);
        ASSERT_EQ(sparse_refactor(target.matrix), ERR_OK) << c.seed;
        solveAndCheck(target.matrix, next);
        sparse_destroy(target.matrix);
    }
    EXPECT_NE(copy, nullptr);
    sparse_order_copy_release(copy);
    solveAndCheck(source.matrix, first);
    sparse_destroy(source.matrix);
}

} // namespace
