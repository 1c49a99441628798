// Substitution against known solutions: dense random systems of several
// sizes, real and complex, transposed against the explicit transpose, in
// place against a separate array, and a divider worked out by hand.
#include "maths/sparse/sparse_internal.h"
#include "sparse_test_matrices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

struct SolveCase {
    int n;
    double density;
    bool complex;
    unsigned seed;
};

class SparseSolveKnown : public ::testing::TestWithParam<SolveCase> {};

std::vector<double> random_vector(int n, std::mt19937& random)
{
    std::uniform_real_distribution<double> value(-10.0, 10.0);
    std::vector<double> v(n + 1, 0.0);
    for (int i = 1; i <= n; i++)
        v[i] = value(random);
    return v;
}

TEST_P(SparseSolveKnown, RecoversTheSolutionThatMadeTheRightHandSide)
{
    const SolveCase& c = GetParam();
    std::mt19937 random(c.seed);
    DenseSystem a = test_dense_random(c.n, c.density, c.complex, random);
    SparseMatrix* m = test_sparse_from_dense(a, c.complex, &random);
    std::vector<double> xr = random_vector(c.n, random);
    std::vector<double> xi = c.complex ? random_vector(c.n, random) : std::vector<double>(c.n + 1, 0.0);
    std::vector<double> br;
    std::vector<double> bi;
    test_dense_multiply(a, xr, xi, &br, &bi);

    ASSERT_EQ(sparse_pivot_factor(m, 0.0, -1.0), ERR_OK);
    std::vector<double> sr(c.n + 1, 0.0);
    std::vector<double> si(c.n + 1, 0.0);
    sparse_solve(m, br.data(), sr.data(), bi.data(), si.data());
    for (int i = 1; i <= c.n; i++) {
        EXPECT_NEAR(sr[i], xr[i], 1e-9);
        EXPECT_NEAR(si[i], xi[i], 1e-9);
    }

    // In place gives the very same numbers.
    std::vector<double> pr = br;
    std::vector<double> pi = bi;
    sparse_solve(m, pr.data(), pr.data(), pi.data(), pi.data());
    EXPECT_EQ(pr, sr);
    if (c.complex) {
        EXPECT_EQ(pi, si);
    }

    // Aᵀ y = b equals the solve of the explicitly transposed matrix.
    DenseSystem t(c.n);
    for (int r = 1; r <= c.n; r++) {
        for (int col = 1; col <= c.n; col++) {
            t.re[r][col] = a.re[col][r];
            t.im[r][col] = a.im[col][r];
        }
    }
    SparseMatrix* mt = test_sparse_from_dense(t, c.complex);
    ASSERT_EQ(sparse_pivot_factor(mt, 0.0, -1.0), ERR_OK);
    std::vector<double> tr(c.n + 1, 0.0);
    std::vector<double> ti(c.n + 1, 0.0);
    std::vector<double> yr(c.n + 1, 0.0);
    std::vector<double> yi(c.n + 1, 0.0);
    sparse_solve_transposed(m, br.data(), tr.data(), bi.data(), ti.data());
    sparse_solve(mt, br.data(), yr.data(), bi.data(), yi.data());
    for (int i = 1; i <= c.n; i++) {
        EXPECT_NEAR(tr[i], yr[i], 1e-11 * (1.0 + std::fabs(yr[i])));
        EXPECT_NEAR(ti[i], yi[i], 1e-11 * (1.0 + std::fabs(yi[i])));
    }
    // ... and in place too.
    std::vector<double> qr = br;
    std::vector<double> qi = bi;
    sparse_solve_transposed(m, qr.data(), qr.data(), qi.data(), qi.data());
    EXPECT_EQ(qr, tr);
    sparse_destroy(mt);
    sparse_destroy(m);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SparseSolveKnown,
                         ::testing::Values(SolveCase{1, 1.0, false, 1}, SolveCase{5, 1.0, false, 2},
                                           SolveCase{30, 0.3, false, 3}, SolveCase{120, 0.05, false, 4},
                                           SolveCase{5, 1.0, true, 5}, SolveCase{30, 0.3, true, 6},
                                           SolveCase{120, 0.05, true, 7}));

TEST(SparseSolve, RealSolveOfAComplexModeMatrixUsesTheImaginaryArrays)
{
    // (1 + i) x = 2i gives x = 1 + i.
    ErrorCode error = 0;
    SparseMatrix* m = sparse_create(0, true, &error);
    SparseElement* e = sparse_element_at(m, 1, 1);
    e->Re = 1.0;
    sparse_im(e) = 1.0;
    ASSERT_EQ(sparse_pivot_factor(m, 0.0, -1.0), ERR_OK);
    double re[2] = {0.0, 0.0};
    double im[2] = {0.0, 2.0};
    sparse_solve(m, re, re, im, im);
    EXPECT_NEAR(re[1], 1.0, 1e-15);
    EXPECT_NEAR(im[1], 1.0, 1e-15);
    sparse_destroy(m);
}

TEST(SparseSolve, DividerThroughAVoltageSource)
{
    // 10 V source at node 1 (branch 3), 3k from 1 to 2, 1k from 2 to
    // ground: node 2 sits at 10 * 1k / 4k = 2.5 V, the source carries
    // -10 V / 4k = -2.5 mA.
    TestCircuit circuit;
    circuit.conductance(1, 2, 1.0 / 3000.0);
    circuit.conductance(2, 0, 1.0 / 1000.0);
    circuit.voltage_source(1, 3);
    std::vector<SparseElement*> elements;
    SparseMatrix* m = test_build(circuit, false, &elements);
    test_load(m, circuit, elements);
    sparse_mna_preorder(m);
    ASSERT_EQ(sparse_pivot_factor(m, 0.0, -1.0), ERR_OK);
    double rhs[4] = {0.0, 0.0, 0.0, 10.0};
    sparse_solve(m, rhs, rhs, nullptr, nullptr);
    EXPECT_NEAR(rhs[1], 10.0, 1e-12);
    EXPECT_NEAR(rhs[2], 2.5, 1e-12);
    EXPECT_NEAR(rhs[3], -2.5e-3, 1e-15);
    sparse_destroy(m);
}

TEST(SparseSolve, RefactoredLadderFollowsNewValues)
{
    // A ladder of 1 S series and 1 S shunt elements driven by 1 A at node
    // 1, refactored after the shunts change to 0.5 S: each solve against
    // its own matrix, residual checked.
    TestCircuit circuit = test_ladder(50, 1.0, 1.0);
    std::vector<SparseElement*> elements;
    SparseMatrix* m = test_build(circuit, false, &elements);
    test_load(m, circuit, elements);
    ASSERT_EQ(sparse_pivot_factor(m, 0.0, -1.0), ERR_OK);
    for (TestStamp& s : circuit.stamps)
        if (s.row == s.col)
            s.re -= 0.25;
    test_load(m, circuit, elements);
    ASSERT_EQ(sparse_refactor(m), ERR_OK);
    std::vector<double> x(51, 0.0);
    x[1] = 1.0;
    sparse_solve(m, x.data(), x.data(), nullptr, nullptr);
    std::vector<double> y(51, 0.0);
    for (const TestStamp& s : circuit.stamps)
        y[s.row] += s.re * x[s.col];
    for (int i = 1; i <= 50; i++)
        EXPECT_NEAR(y[i], i == 1 ? 1.0 : 0.0, 1e-14);
    sparse_destroy(m);
}

struct WatchCase {
    const char* what;
    double before[4];
    unsigned char classes[4];
    int end;
    int moved;
};

TEST(SparseSolve, WatchingSolveNamesTheFirstUnknownThatMoved)
{
    // The divider through a voltage source (10 V, 2.5 V, -2.5 mA), each
    // unknown against a value before: node voltages with 1 uV, the branch
    // current with 1 pA, and 1e-3 of the larger magnitude on top.
    const double nan = std::nan("");
    const WatchCase cases[] = {
        { "all where they were", { 0, 10.0, 2.5, -2.5e-3 }, { 0, 1, 1, 2 }, 4, 0 },
        { "within the relative part", { 0, 10.0, 2.5 + 2e-3, -2.5e-3 - 2e-6 }, { 0, 1, 1, 2 }, 4, 0 },
        { "node 2 moved", { 0, 10.0, 2.0, -2.5e-3 }, { 0, 1, 1, 2 }, 4, 2 },
        { "the smaller of two", { 0, 9.0, 2.5, -3e-3 }, { 0, 1, 1, 2 }, 4, 1 },
        { "a current by more than its part", { 0, 10.0, 2.5, -2.6e-3 }, { 0, 1, 1, 2 }, 4, 3 },
        { "3 uV on a current: its own part", { 0, 10.0, 2.5, -2.5e-3 + 3e-6 }, { 0, 1, 1, 2 }, 4, 3 },
        { "3 uV on a voltage: within", { 0, 10.0, 2.5, -2.5e-3 + 3e-6 }, { 0, 1, 1, 1 }, 4, 0 },
        { "an untested unknown", { 0, 10.0, 0.0, -2.5e-3 }, { 0, 1, 0, 2 }, 4, 0 },
        { "a NaN before", { 0, 10.0, nan, -2.5e-3 }, { 0, 1, 1, 2 }, 4, 2 },
        { "not every unknown: only solved", { 0, 0.0, 0.0, 0.0 }, { 0, 1, 1, 2 }, 3, -1 },
    };
    TestCircuit circuit;
    circuit.conductance(1, 2, 1.0 / 3000.0);
    circuit.conductance(2, 0, 1.0 / 1000.0);
    circuit.voltage_source(1, 3);
    std::vector<SparseElement*> elements;
    SparseMatrix* m = test_build(circuit, false, &elements);
    test_load(m, circuit, elements);
    sparse_mna_preorder(m);
    ASSERT_EQ(sparse_pivot_factor(m, 0.0, -1.0), ERR_OK);
    double plain[4] = { 0.0, 0.0, 0.0, 10.0 };
    sparse_solve(m, plain, plain, nullptr, nullptr);
    for (const WatchCase& c : cases) {
        SCOPED_TRACE(c.what);
        double rhs[4] = { 0.0, 0.0, 0.0, 10.0 };
        SparseMoveTest test { c.before, c.classes, { 0.0, 1e-6, 1e-12 }, 1e-3, c.end };
        EXPECT_EQ(sparse_solve_watching(m, rhs, rhs, &test), c.moved);
        for (int i = 1; i <= 3; i++)
            EXPECT_EQ(rhs[i], plain[i]);
    }
    sparse_destroy(m);
}

TEST(SparseSolve, WatchingSolveOfALadderAsThePlainOne)
{
    // 1 A into a ladder of 1 S elements: the same numbers as the plain
    // solve, and of the unknowns set apart from them the lowest numbered.
    TestCircuit circuit = test_ladder(50, 1.0, 1.0);
    std::vector<SparseElement*> elements;
    SparseMatrix* m = test_build(circuit, false, &elements);
    test_load(m, circuit, elements);
    ASSERT_EQ(sparse_pivot_factor(m, 0.0, -1.0), ERR_OK);
    std::vector<double> plain(51, 0.0);
    plain[1] = 1.0;
    sparse_solve(m, plain.data(), plain.data(), nullptr, nullptr);
    std::vector<unsigned char> classes(51, 1);
    for (int moved : { 0, 1, 17, 50 }) {
        SCOPED_TRACE(moved);
        std::vector<double> before = plain;
        if (moved) {
            before[moved] += 1e-3;
            if (moved + 20 <= 50)
                before[moved + 20] -= 1e-3;
        }
        std::vector<double> x(51, 0.0);
        x[1] = 1.0;
        SparseMoveTest test { before.data(), classes.data(), { 0.0, 1e-6, 1e-12 }, 1e-3, 51 };
        EXPECT_EQ(sparse_solve_watching(m, x.data(), x.data(), &test), moved);
        EXPECT_EQ(x, plain);
    }
    sparse_destroy(m);
}

}  // namespace
