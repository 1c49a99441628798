// The real refactorisation down the elimination list against the column
// loops: each matrix is built twice, once with the list declined, and both
// must give the same factors and solutions to the bit; where the list
// cannot serve (too many products, a structure change, complex mode) the
// column loops must take over, and a zero pivot must leave the elements as
// the column loops leave them.
#include "maths/sparse/sparse_internal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct Stamp {
    int row;
    int col;
    double value;
};

struct Circuit {
    int size = 0;
    std::vector<Stamp> stamps;
    void add(int r, int c, double v)
    {
        if (r > 0 && c > 0)
            stamps.push_back({r, c, v});
        size = std::max(size, std::max(r, c));
    }
    void conductance(int a, int b, double g)
    {
        add(a, a, g);
        add(b, b, g);
        add(a, b, -g);
        add(b, a, -g);
    }
};

// n series resistors of 1 ohm from node 1 to node n + 1, node n + 1 to
// ground through 1 ohm.
Circuit ladder(int n)
{
    Circuit c;
    for (int k = 1; k <= n; k++)
        c.conductance(k, k + 1, 1.0);
    c.conductance(n + 1, 0, 1.0);
    return c;
}

// n nodes in a ring of 1 kohm resistors, each node to ground through
// 1 Mohm: the elimination around the ring fills in the row and column of
// the node it closes on.
Circuit ring(int n)
{
    Circuit c;
    for (int k = 1; k <= n; k++) {
        c.conductance(k, k % n + 1, 1e-3);
        c.conductance(k, 0, 1e-6);
    }
    return c;
}

// The ring with a voltage source holding node 1, as a supply holds its
// node: the elimination opens the ring there into a chain.
Circuit held_ring(int n)
{
    Circuit c = ring(n);
    c.add(1, n + 1, 1.0);
    c.add(n + 1, 1, 1.0);
    return c;
}

// A ladder whose every tenth node is tied to a bus node named first: the
// bus is eliminated last, its row and column filled in.
Circuit bused_ladder(int n)
{
    Circuit c;
    for (int k = 2; k <= n; k++)
        c.conductance(k, k + 1, 1.0);
    for (int k = 10; k <= n; k += 10)
        c.conductance(1, k, 0.5);
    c.conductance(n + 1, 0, 1.0);
    c.conductance(1, 0, 0.25);
    return c;
}

// count ladders of length 1-ohm resistors hung from one supply node that
// a voltage source holds, each ladder's end to ground through 1 ohm: the
// ladders are eliminated as independent chains, side by side.
Circuit supplied_ladders(int count, int length)
{
    Circuit c;
    const int branch = count * length + 2;
    c.add(1, branch, 1.0);
    c.add(branch, 1, 1.0);
    for (int m = 0; m < count; m++) {
        const int first = 2 + m * length;
        c.conductance(1, first, 1.0);
        for (int k = first; k < first + length - 1; k++)
            c.conductance(k, k + 1, 1.0 + 0.125 * m);
        c.conductance(first + length - 1, 0, 1.0);
    }
    return c;
}

// Every node tied to every other: far more products per entry than the
// list is made for.
Circuit dense(int n)
{
    Circuit c;
    for (int a = 1; a <= n; a++) {
        c.conductance(a, 0, 0.1 * a);
        for (int b = a + 1; b <= n; b++)
            c.conductance(a, b, 1.0 / (a + b));
    }
    return c;
}

struct Built {
    SparseMatrix* matrix = nullptr;
    std::vector<SparseElement*> elements;
};

Built build(const Circuit& c, bool declined)
{
    ErrorCode error = 0;
    Built b;
    b.matrix = sparse_create(0, false, &error);
    b.matrix->FlatDeclined = declined;
    for (const Stamp& s : c.stamps)
        b.elements.push_back(sparse_element_at(b.matrix, s.row, s.col));
    sparse_mna_preorder(b.matrix);
    return b;
}

void load(Built& b, const Circuit& c, double scale = 1.0)
{
    sparse_clear(b.matrix);
    for (size_t i = 0; i < c.stamps.size(); i++)
        b.elements[i]->Re += scale * c.stamps[i].value;
}

bool same_bits(const double* a, const double* b, size_t count)
{
    return std::memcmp(a, b, sizeof(double) * count) == 0;
}

// The two matrices' factors, then their solutions of one right-hand side.
void expect_same_factors_and_solution(const Built& flat, const Built& loops, const std::vector<double>& rhs)
{
    const SparseMatrix* f = flat.matrix;
    const SparseMatrix* l = loops.matrix;
    ASSERT_EQ(f->ColStart[f->Size + 1], l->ColStart[l->Size + 1]);
    EXPECT_TRUE(same_bits(f->LUValues, l->LUValues, static_cast<size_t>(f->ColStart[f->Size + 1])));
    std::vector<double> xf(rhs.size()), xl(rhs.size());
    sparse_solve(flat.matrix, rhs.data(), xf.data(), nullptr, nullptr);
    sparse_solve(loops.matrix, rhs.data(), xl.data(), nullptr, nullptr);
    EXPECT_TRUE(same_bits(xf.data() + 1, xl.data() + 1, rhs.size() - 1));
}

TEST(SparseFlat, RefactorAndSolveEqualTheColumnLoopsBitForBit)
{
    struct Case {
        const char* name;
        Circuit circuit;
        bool fillins;
        bool interleaved;  // the columns taken by depth
    };
    const Case cases[] = {
        { "ladder", ladder(400), false, false },
        { "ring", ring(101), true, false },
        { "held ring", held_ring(101), false, false },
        { "bused ladder", bused_ladder(300), true, true },
        { "supplied ladders", supplied_ladders(12, 40), false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Built flat = build(c.circuit, false);
        Built loops = build(c.circuit, true);
        for (Built* b : { &flat, &loops }) {
            load(*b, c.circuit);
            ASSERT_EQ(sparse_pivot_factor(b->matrix, 0.001, 0.0), ERR_OK);
        }
        EXPECT_EQ(sparse_fillin_count(flat.matrix) > 0, c.fillins);
        std::vector<double> rhs(c.circuit.size + 1, 0.0);
        rhs[1] = 1.0;
        // Loads of other values, one repeated (kept factors), and one
        // through an added diagonal.
        for (double scale : { 2.0, 2.0, 0.75, 3.0 }) {
            SCOPED_TRACE(scale);
            for (Built* b : { &flat, &loops }) {
                load(*b, c.circuit, scale);
                ASSERT_EQ(scale == 3.0 ? sparse_refactor_diagonal(b->matrix, 1e-9) : sparse_refactor(b->matrix),
                          ERR_OK);
            }
            EXPECT_TRUE(flat.matrix->FlatReady);
            EXPECT_FALSE(loops.matrix->FlatReady);
            EXPECT_EQ(flat.matrix->FlatInterleaved, c.interleaved);
            expect_same_factors_and_solution(flat, loops, rhs);
        }
        sparse_destroy(flat.matrix);
        sparse_destroy(loops.matrix);
    }
}

// Ordered and factored from one load, refactored from the next.
bool order_and_refactor(Built& b, const Circuit& c)
{
    load(b, c);
    if (sparse_pivot_factor(b.matrix, 0.001, 0.0) != ERR_OK)
        return false;
    load(b, c);
    return sparse_refactor(b.matrix) == ERR_OK;
}

// 1 A into the ladder's first node: node k sits at (n + 2 - k) V, every
// resistor carrying the ampere, the sums exact in floating point.
TEST(SparseFlat, LadderSolvesToItsNodeVoltages)
{
    const int n = 400;
    const Circuit c = ladder(n);
    Built b = build(c, false);
    ASSERT_TRUE(order_and_refactor(b, c));
    ASSERT_TRUE(b.matrix->FlatReady);
    std::vector<double> rhs(n + 2, 0.0), x(n + 2, 0.0);
    rhs[1] = 1.0;
    sparse_solve(b.matrix, rhs.data(), x.data(), nullptr, nullptr);
    for (int k = 1; k <= n + 1; k++)
        ASSERT_NEAR(x[k], n + 2 - k, 1e-9 * n) << "node " << k;
    sparse_destroy(b.matrix);
}

// 1 V on the supply: ladder m carries 1 / R_m through R_m = 2 + (length -
// 1) / g_m, g_m = 1 + m / 8, and its node i sits at 1 - (1 + i / g_m) / R_m.
// The rows and columns go by depth, and the substitutions in row order give
// the same bits.
TEST(SparseFlat, SuppliedLaddersSolveToTheirNodeVoltages)
{
    const int count = 12;
    const int length = 40;
    const Circuit c = supplied_ladders(count, length);
    Built b = build(c, false);
    ASSERT_TRUE(order_and_refactor(b, c));
    ASSERT_TRUE(b.matrix->FlatInterleaved);
    ASSERT_TRUE(b.matrix->BackInterleaved);
    ASSERT_TRUE(b.matrix->ForwardInterleaved);
    std::vector<double> rhs(c.size + 1, 0.0), x(c.size + 1, 0.0), inOrder(c.size + 1, 0.0);
    rhs[c.size] = 1.0;
    sparse_solve(b.matrix, rhs.data(), x.data(), nullptr, nullptr);
    for (int m = 0; m < count; m++) {
        const double g = 1.0 + 0.125 * m;
        const double r = 2.0 + (length - 1) / g;
        for (int i = 0; i < length; i++)
            ASSERT_NEAR(x[2 + m * length + i], 1.0 - (1.0 + i / g) / r, 1e-12) << "ladder " << m << " node " << i;
    }
    b.matrix->BackInterleaved = false;
    b.matrix->ForwardInterleaved = false;
    sparse_solve(b.matrix, rhs.data(), inOrder.data(), nullptr, nullptr);
    EXPECT_TRUE(same_bits(x.data() + 1, inOrder.data() + 1, x.size() - 1));
    sparse_destroy(b.matrix);
}

// Where the list gives way to the column loops, and a pivot that turns
// exactly zero: a chain with diagonals 2 and couplings -1 but a22 = 1/2,
// whose second pivot is 1/2 - (-1) (1/2) (-1) = 0.
TEST(SparseFlat, FallbacksGiveTheColumnLoopsResults)
{
    enum Turn { ZERO_PIVOT, ZERO_PIVOT_SIDE_BY_SIDE, MANY_PRODUCTS, NEW_ELEMENT, COMPLEX_BETWEEN };
    struct Case {
        const char* name;
        Turn turn;
        bool listUsed;  // for the refactorisation checked
    };
    const Case cases[] = {
        { "zero pivot", ZERO_PIVOT, true },
        { "zero pivot in the first of eight chains", ZERO_PIVOT_SIDE_BY_SIDE, true },
        { "many products", MANY_PRODUCTS, false },
        { "element added after the ordering", NEW_ELEMENT, true },
        { "a complex refactorisation between", COMPLEX_BETWEEN, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Circuit circuit;
        if (c.turn == MANY_PRODUCTS) {
            circuit = dense(24);
        } else {
            const int chains = c.turn == ZERO_PIVOT_SIDE_BY_SIDE ? 8 : 1;
            for (int k = 1; k <= 8 * chains; k++) {
                circuit.add(k, k, 2.0);
                if (k % 8 != 0) {
                    circuit.add(k, k + 1, -1.0);
                    circuit.add(k + 1, k, -1.0);
                }
            }
        }
        Built flat = build(circuit, false);
        Built loops = build(circuit, true);
        std::vector<double> rhs(circuit.size + 1, 0.0);
        rhs[2] = 1.0;
        for (Built* b : { &flat, &loops }) {
            SparseMatrix* m = b->matrix;
            load(*b, circuit);
            ASSERT_EQ(sparse_pivot_factor(m, 0.001, 0.0), ERR_OK);
            if (c.turn == NEW_ELEMENT) {
                // A coupling from the first node to the last: the order
                // and the traversal are made again.
                b->elements.push_back(sparse_element_at(m, 1, 8));
                circuit.stamps.push_back({ 1, 8, -0.5 });
                load(*b, circuit);
                ASSERT_EQ(sparse_refactor(m), ERR_OK);
                circuit.stamps.pop_back();
                b->elements.pop_back();
            }
            if (c.turn == COMPLEX_BETWEEN) {
                sparse_mode_complex(m);
                load(*b, circuit);
                ASSERT_EQ(sparse_refactor(m), ERR_OK);
                std::vector<double> xi(rhs.size());
                std::vector<double> x(rhs.size());
                sparse_solve(m, rhs.data(), x.data(), rhs.data(), xi.data());
                sparse_mode_real(m);
            }
            if (c.turn == ZERO_PIVOT_SIDE_BY_SIDE) {
                // The loads are kept from a refactorisation on.
                load(*b, circuit);
                ASSERT_EQ(sparse_refactor(m), ERR_OK);
            }
            load(*b, circuit);
            const bool zeroPivot = c.turn == ZERO_PIVOT || c.turn == ZERO_PIVOT_SIDE_BY_SIDE;
            if (zeroPivot)
                sparse_find_element(m, 2, 2)->Re = 0.5;
            const ErrorCode code = sparse_refactor(m);
            ASSERT_EQ(code, zeroPivot ? ERR_SINGULAR : ERR_OK);
        }
        EXPECT_EQ(flat.matrix->FlatReady, c.listUsed);
        EXPECT_EQ(flat.matrix->FlatInterleaved, c.turn == ZERO_PIVOT_SIDE_BY_SIDE);
        if (c.turn == ZERO_PIVOT || c.turn == ZERO_PIVOT_SIDE_BY_SIDE) {
            int row = 0;
            int col = 0;
            sparse_singular_position(flat.matrix, &row, &col);
            EXPECT_EQ(row, 2);
            EXPECT_EQ(col, 2);
            for (size_t i = 0; i < flat.elements.size(); i++)
                EXPECT_TRUE(same_bits(&flat.elements[i]->Re, &loops.elements[i]->Re, 1)) << i;
        } else {
            expect_same_factors_and_solution(flat, loops, rhs);
        }
        sparse_destroy(flat.matrix);
        sparse_destroy(loops.matrix);
    }
}

}  // namespace
