// The pivot searches against the plain linear walks of the reference: the
// same pivot (external row and column) at every step, the same fill-ins,
// the same factored values bit for bit, on meshes, ladders and random
// patterns with many equal products, for first orderings and for partial
// reorderings.
#include "sparse_reference.h"
#include "sparse_test_matrices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// Factors the matrix and the reference copy of it and compares them.
void expect_same_factorisation(SparseMatrix* matrix, ReferenceOrdering& ref, bool keepOrder, double rel,
                               double abs)
{
    ErrorCode code = sparse_pivot_factor(matrix, rel, abs);
    ref.relTol = matrix->RelPivotTol;
    ref.absTol = matrix->AbsPivotTol;
    ref.factor(keepOrder);
    EXPECT_FALSE(ref.countsDrifted);
    if (ref.singular) {
        ASSERT_EQ(code, ERR_SINGULAR);
        int row = -1;
        int col = -1;
        sparse_singular_position(matrix, &row, &col);
        EXPECT_EQ(row, ref.singularRow);
        EXPECT_EQ(col, ref.singularCol);
        return;
    }
    ASSERT_EQ(code, ERR_OK);
    int n = matrix->Size;
    for (int k = 1; k <= n; k++) {
        ASSERT_EQ(matrix->RowIntToExt[k], ref.rowExt[k]) << "pivot row at step " << k;
        ASSERT_EQ(matrix->ColIntToExt[k], ref.colExt[k]) << "pivot column at step " << k;
    }
    EXPECT_EQ(matrix->OddInterchanges, ref.oddInterchanges);
    DenseView view = dense_view(matrix);
    for (int r = 1; r <= n; r++) {
        for (int c = 1; c <= n; c++) {
            ASSERT_EQ(view.present[r][c], ref.present[r][c]) << "structure at " << r << "," << c;
            // Both sides do the same operations in the same order.
            ASSERT_EQ(view.re[r][c], ref.re[r][c]) << "value at " << r << "," << c;
            ASSERT_EQ(view.im[r][c], ref.im[r][c]) << "value at " << r << "," << c;
        }
    }
}

struct OrderCase {
    std::string name;
    int kind;  // 0 mesh, 1 mesh with sources, 2 ladder, 3 chain, 4 pattern, 5 singular pattern, 6 star
    int size;
    double value;  // mesh conductance (0: random), pattern density
    double rel;
    bool complex;
    unsigned seed;
};

TestCircuit make_circuit(const OrderCase& c, std::mt19937& random)
{
    switch (c.kind) {
    case 0: {
        TestCircuit circuit = test_mesh(c.size, c.value, random, c.seed % 2 == 1);
        // Complex cases: imaginary parts in varying ratios to the real ones.
        if (c.complex)
            for (size_t i = 0; i < circuit.stamps.size(); i++)
                circuit.stamps[i].im = (0.1 + 0.05 * static_cast<double>(i % 7)) * circuit.stamps[i].re;
        return circuit;
    }
    case 1: {
        TestCircuit circuit = test_mesh(c.size, c.value, random, true);
        int nodes = c.size * c.size;
        // Sources at a few nodes, branch unknowns numbered after the nodes.
        for (int i = 0; i < 4; i++)
            circuit.voltage_source(1 + (i * 7919) % nodes, nodes + 1 + i);
        return circuit;
    }
    case 2:
        return test_ladder(c.size, 1.0, 0.5);
    case 3: {
        // A chain grounded at one end: end diagonals as large as their
        // one neighbour.
        TestCircuit circuit = test_ladder(c.size, 1.0, 0.0);
        circuit.conductance(1, 0, 1.0);
        return circuit;
    }
    case 4:
        return test_random_pattern(c.size, c.value, 0.6, random, c.complex, true);
    case 5:
        return test_random_pattern(c.size, c.value, 0.6, random, c.complex, false);
    default: {
        // A hub tied to every leaf, each leaf grounded, and every 7th leaf
        // also tied to the next: most leaves are eliminated with the hub's
        // column read but never reached by a step, a few are reached.
        TestCircuit circuit;
        std::uniform_int_distribution<int> pick(1, 4);
        circuit.conductance(1, 0, 1.0, c.complex ? 0.5 : 0.0);
        for (int i = 2; i <= c.size + 1; i++) {
            circuit.conductance(1, i, 1e-3 * pick(random), c.complex ? 1e-4 * pick(random) : 0.0);
            circuit.conductance(i, 0, 1e-4 * pick(random));
            if (i % 7 == 0 && i < c.size + 1)
                circuit.conductance(i, i + 1, 1e-3);
        }
        return circuit;
    }
    }
}

class SparseOrderEquivalence : public ::testing::TestWithParam<OrderCase> {};

TEST_P(SparseOrderEquivalence, SamePivotsAsTheLinearWalks)
{
    const OrderCase& c = GetParam();
    std::mt19937 random(c.seed);
    TestCircuit circuit = make_circuit(c, random);
    std::vector<SparseElement*> elements;
    SparseMatrix* matrix = test_build(circuit, c.complex, &elements);
    test_load(matrix, circuit, elements);
    if (c.kind == 1)
        sparse_mna_preorder(matrix);

    ReferenceOrdering first = ReferenceOrdering::snapshot(matrix);
    expect_same_factorisation(matrix, first, false, c.rel, 0.0);
    if (first.singular || HasFatalFailure()) {
        sparse_destroy(matrix);
        return;
    }

    // The same values again: every kept pivot passes, so the kept order is
    // refactored over the contiguous arrays; the values must be those of
    // the step-by-step elimination.
    test_load(matrix, circuit, elements);
    ReferenceOrdering kept = ReferenceOrdering::snapshot(matrix);
    expect_same_factorisation(matrix, kept, true, 0.0, -1.0);
    if (HasFatalFailure()) {
        sparse_destroy(matrix);
        return;
    }

    // Reload with new values, one diagonal weak enough to fail the
    // relative test part-way, and compare the partial reordering.
    std::uniform_int_distribution<int> pick(1, 4);
    for (TestStamp& s : circuit.stamps) {
        s.re *= pick(random);
        if (c.complex)
            s.im *= pick(random);
    }
    int weak = matrix->ColIntToExt[matrix->Size / 2 + 1];
    for (TestStamp& s : circuit.stamps)
        if (s.row == weak && s.col == weak)
            s.re *= 1e-9;
    test_load(matrix, circuit, elements);
    ReferenceOrdering again = ReferenceOrdering::snapshot(matrix);
    expect_same_factorisation(matrix, again, true, 0.0, -1.0);
    sparse_destroy(matrix);
}

std::vector<OrderCase> order_cases()
{
    std::vector<OrderCase> cases = {
        // Equal conductances: equal products and equal ratios everywhere.
        {"mesh_equal_6", 0, 6, 1.0, 0.001, false, 2},
        {"mesh_equal_shuffled_9", 0, 9, 1.0, 0.001, false, 3},
        {"mesh_equal_strict_8", 0, 8, 1.0, 0.9, false, 5},
        {"mesh_random_10", 0, 10, 0.0, 0.001, false, 7},
        {"mesh_random_strict_10", 0, 10, 0.0, 1.0, false, 9},
        {"mesh_sources_7", 1, 7, 1.0, 0.001, false, 11},
        {"mesh_sources_strict_7", 1, 7, 0.0, 0.5, false, 13},
        {"ladder_150", 2, 150, 0.0, 0.001, false, 1},
        {"ladder_strict_150", 2, 150, 0.0, 1.0, false, 1},
        {"mesh_complex_6", 0, 6, 0.0, 0.001, true, 15},
        {"chain_40", 3, 40, 0.0, 0.001, false, 1},
        {"chain_strict_40", 3, 40, 0.0, 1.0, false, 1},
        // Larger meshes: long runs of steps whose pivot columns nest, so
        // most fill-in walks are skipped and columns take many steps per
        // refresh.
        {"mesh_equal_16", 0, 16, 1.0, 0.001, false, 18},
        {"mesh_random_shuffled_15", 0, 15, 0.0, 0.001, false, 19},
        {"mesh_complex_12", 0, 12, 0.0, 0.001, true, 21},
        {"mesh_sources_12", 1, 12, 0.0, 0.001, false, 23},
        // Wide fronts: runs of more than 32 nested steps, cut and applied to
        // later columns as blocks, also from partway into a run.
        {"mesh_random_26", 0, 26, 0.0, 0.001, false, 29},
        {"mesh_sources_strict_20", 1, 20, 0.0, 0.5, false, 31},
        {"mesh_complex_22", 0, 22, 0.0, 0.001, true, 33},
        // A hub column read for its single elements at every step.
        {"star_200", 6, 200, 0.0, 0.001, false, 25},
        {"star_complex_strict_120", 6, 120, 0.0, 0.5, true, 27},
    };
    // Random patterns: small integer values give many equal products and
    // ratios; strict thresholds push the searches past the diagonals.
    // Unsymmetric patterns make some fill-in passes walk rows rather than
    // columns.
    const double rels[] = {0.001, 0.3, 1.0};
    for (unsigned seed = 1; seed <= 16; seed++) {
        int n = 30 + static_cast<int>(seed * 7) % 60;
        double density = 0.03 + 0.01 * (seed % 6);
        double rel = rels[seed % 3];
        bool complex = seed % 4 == 0;
        cases.push_back({"pattern_" + std::to_string(seed), 4, n, density, rel, complex, 100 + seed});
    }
    // Without a guaranteed transversal: singular at some step.
    for (unsigned seed = 1; seed <= 3; seed++)
        cases.push_back({"singular_pattern_" + std::to_string(seed), 5, 40, 0.04, 0.001, false, 200 + seed});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Matrices, SparseOrderEquivalence, ::testing::ValuesIn(order_cases()),
                         [](const ::testing::TestParamInfo<OrderCase>& info) { return info.param.name; });


// A followed order: the steps take the diagonals in the order the equations
// were first named while they pass the thresholds.
struct FollowEntry {
    int row;
    int col;
    double value;
};

struct FollowResult {
    int fillins;
    std::vector<int> pivotRows;  // external row of each step
    double largestError;         // of the solution against x = 1, 2, 3, ...
};

// Names the diagonals in `naming` order first, then every entry; factors
// and solves A x = b for x = 1..n, with b formed from the entries.
FollowResult follow_factor(int n, const std::vector<int>& naming, const std::vector<FollowEntry>& entries, bool follow)
{
    ErrorCode error = ERR_OK;
    SparseMatrix* matrix = sparse_create(n, false, &error);
    for (int eqn : naming)
        sparse_element_at(matrix, eqn, eqn);
    std::vector<double> b(n + 1, 0.0);
    for (const FollowEntry& e : entries) {
        sparse_element_at(matrix, e.row, e.col)->Re += e.value;
        b[e.row] += e.value * e.col;
    }
    sparse_follow_order(matrix, follow);
    FollowResult result{};
    EXPECT_EQ(sparse_pivot_factor(matrix, 0.001, 0.0), ERR_OK);
    result.fillins = sparse_fillin_count(matrix);
    for (int k = 1; k <= n; k++)
        result.pivotRows.push_back(matrix->RowIntToExt[k]);
    std::vector<double> x(n + 1, 0.0);
    sparse_solve(matrix, b.data(), x.data(), nullptr, nullptr);
    for (int i = 1; i <= n; i++)
        result.largestError = std::max(result.largestError, std::fabs(x[i] - i) / i);
    sparse_destroy(matrix);
    return result;
}

// A hub (equation 1) tied to n - 1 leaves, each leaf also to ground.
std::vector<FollowEntry> star_entries(int n)
{
    std::vector<FollowEntry> entries{{1, 1, 1.0 * n}};
    for (int leaf = 2; leaf <= n; leaf++) {
        entries.push_back({leaf, leaf, 2.0});
        entries.push_back({1, leaf, -1.0});
        entries.push_back({leaf, 1, -1.0});
    }
    return entries;
}

TEST(SparseFollowOrder, TheNamedOrderDecidesTheFill)
{
    // Eliminating the hub first joins every pair of leaves: (n-1)(n-2)
    // fill-ins; the leaves first make none. The Markowitz search finds the
    // leaves first whatever the naming.
    const int n = 12;
    std::vector<int> hubFirst, hubLast;
    for (int i = 1; i <= n; i++)
        hubFirst.push_back(i);
    for (int i = 2; i <= n; i++)
        hubLast.push_back(i);
    hubLast.push_back(1);
    struct Case {
        const char* name;
        const std::vector<int>* naming;
        bool follow;
        int fillins;
        int firstPivot;
    } cases[] = {
        {"hub first, followed", &hubFirst, true, (n - 1) * (n - 2), 1},
        {"hub last, followed", &hubLast, true, 0, 2},
        {"hub first, searched", &hubFirst, false, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FollowResult r = follow_factor(n, *c.naming, star_entries(n), c.follow);
        EXPECT_EQ(r.fillins, c.fillins);
        if (c.firstPivot > 0) {
            EXPECT_EQ(r.pivotRows.front(), c.firstPivot);
            // A followed order is kept step by step.
            for (int k = 0; k < n; k++)
                EXPECT_EQ(r.pivotRows[k], (*c.naming)[k]);
        } else {
            EXPECT_EQ(r.pivotRows.back(), 1);
        }
        EXPECT_LT(r.largestError, 1e-13);
    }
}

TEST(SparseFollowOrder, AFailingDiagonalGivesWayToTheNextOrTheSearch)
{
    // Equation 1's diagonal is far below its column (fails the relative
    // threshold 1e-3): step 1 takes equation 2, the next in the order, and
    // equation 1 follows once equation 2's elimination has built its
    // diagonal up.
    const std::vector<FollowEntry> small = {
        {1, 1, 1e-6}, {1, 2, 1.0}, {2, 1, 1.0}, {2, 2, 1.0}, {2, 3, 0.5}, {3, 2, 0.5}, {3, 3, 2.0},
    };
    FollowResult r = follow_factor(3, {1, 2, 3}, small, true);
    EXPECT_EQ(r.pivotRows, (std::vector<int>{2, 1, 3}));
    EXPECT_LT(r.largestError, 1e-9);

    // Equations 1-4 pair off with no diagonals (1-2 and 3-4 swap): no
    // diagonal within reach of steps 1 and 2 passes, so the search picks
    // them, and the solution stands.
    const std::vector<FollowEntry> swaps = {
        {1, 2, 1.0}, {2, 1, 1.0}, {3, 4, 2.0}, {4, 3, 2.0}, {5, 5, 4.0}, {5, 1, 1.0}, {1, 5, 1.0},
    };
    r = follow_factor(5, {1, 2, 3, 4, 5}, swaps, true);
    EXPECT_EQ(r.fillins, 0);
    EXPECT_LT(r.largestError, 1e-13);
}

}  // namespace
