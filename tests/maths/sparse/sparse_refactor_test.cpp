// Refactorisation in the kept order of matrices that a mesh numbered by
// nested dissection gives: long runs of columns, columns inside them,
// neighbouring direct columns taken in pairs and fill-ins that hold zeros.
// Every way through must give the factors of the ordering bit for bit
// (the same products and differences in the same order).
#include "maths/sparse/sparse_internal.h"
#include "sparse_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

struct Entry {
    int row;
    int col;
    double re;
    double im;
};

// A grid of nx x ny nodes, three unknowns per node, numbered by nested
// dissection (the longer side cut in the middle, the halves first, then
// the cutting line), every unknown coupled to the node's other two and to
// the three of each neighbour. Diagonals 16 against fourteen couplings
// under 1 in magnitude: dominant, so the kept order passes every test.
struct Grid {
    int n = 0;
    std::vector<Entry> entries;
};

void dissect(int x0, int x1, int y0, int y1, std::vector<int>& rank, int nx, int* next)
{
    if (x1 < x0 || y1 < y0)
        return;
    if (x1 - x0 < 2 && y1 - y0 < 2) {
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++)
                rank[y * nx + x] = (*next)++;
        return;
    }
    if (x1 - x0 >= y1 - y0) {
        const int cut = (x0 + x1) / 2;
        dissect(x0, cut - 1, y0, y1, rank, nx, next);
        dissect(cut + 1, x1, y0, y1, rank, nx, next);
        dissect(cut, cut, y0, y1, rank, nx, next);
    } else {
        const int cut = (y0 + y1) / 2;
        dissect(x0, x1, y0, cut - 1, rank, nx, next);
        dissect(x0, x1, cut + 1, y1, rank, nx, next);
        dissect(x0, x1, cut, cut, rank, nx, next);
    }
}

Grid dissected_grid(int nx, int ny, bool complex, unsigned seed)
{
    std::vector<int> rank(nx * ny, 0);
    int next = 0;
    dissect(0, nx - 1, 0, ny - 1, rank, nx, &next);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coupling(-1.0, -0.05);
    Grid grid;
    grid.n = 3 * nx * ny;
    // Diagonals first, in equation order: the matrix's own order is then
    // the dissection's.
    for (int e = 1; e <= grid.n; e++)
        grid.entries.push_back({e, e, 16.0, complex ? 2.0 + 0.01 * (e % 7) : 0.0});
    auto couple = [&](int a, int b) {
        for (int i = 1; i <= 3; i++) {
            for (int j = 1; j <= 3; j++) {
                const int row = 3 * rank[a] + i;
                const int col = 3 * rank[b] + j;
                if (row != col)
                    grid.entries.push_back({row, col, coupling(random), complex ? 0.1 * coupling(random) : 0.0});
            }
        }
    };
    for (int y = 0; y < ny; y++) {
        for (int x = 0; x < nx; x++) {
            const int node = y * nx + x;
            couple(node, node);
            if (x + 1 < nx) {
                couple(node, node + 1);
                couple(node + 1, node);
            }
            if (y + 1 < ny) {
                couple(node, node + nx);
                couple(node + nx, node);
            }
        }
    }
    return grid;
}

struct Built {
    SparseMatrix* matrix = nullptr;
    std::vector<SparseElement*> elements;
};

Built build(const Grid& grid, bool complex)
{
    ErrorCode error = 0;
    Built b;
    b.matrix = sparse_create(0, complex, &error);
    for (const Entry& e : grid.entries)
        b.elements.push_back(sparse_element_at(b.matrix, e.row, e.col));
    sparse_follow_order(b.matrix, true);
    return b;
}

void load(Built& b, const Grid& grid)
{
    sparse_clear(b.matrix);
    for (size_t i = 0; i < grid.entries.size(); i++) {
        b.elements[i]->Re += grid.entries[i].re;
        sparse_im(b.elements[i]) += grid.entries[i].im;
    }
}

// Whether a column of some run takes two or more of the run's columns
// before it (a part of the run inside it).
bool has_column_inside_a_long_run(const SparseMatrix* m)
{
    for (int c = 1; c <= m->Size; c++)
        if (m->RunWidth[m->RunFirst[c]] >= 4 && c - m->RunFirst[c] >= 2)
            return true;
    return false;
}

// The groups of four and eight columns (RealPair 2 and 3) by size, and
// whether some group has an earlier row that only some of its columns
// take (those are applied to the columns one at a time).
struct Groups {
    int four = 0;
    int eight = 0;
    bool unshared = false;
};

Groups groups_of(const SparseMatrix* m)
{
    Groups groups;
    for (int c = 1; c <= m->Size; c++) {
        if (m->RealPair[c] < 2)
            continue;
        const int size = m->RealPair[c] == 3 ? 8 : 4;
        (size == 8 ? groups.eight : groups.four)++;
        std::set<int> rowsOfFirst;
        for (int i = m->ColStart[c]; i < m->ColDiagAt[c]; i++)
            rowsOfFirst.insert(m->ColElemRows[i]);
        for (int j = 1; j < size; j++) {
            std::set<int> rows;
            for (int i = m->ColStart[c + j]; i < m->ColDiagAt[c + j] && m->ColElemRows[i] < c; i++)
                rows.insert(m->ColElemRows[i]);
            groups.unshared = groups.unshared || rows != rowsOfFirst;
        }
    }
    return groups;
}

// Real and complex: the ordering's factors, then two refactorisations
// (the first after an ordering reads every element, the later ones only
// the loaded ones) that must give them bit for bit, and a solve of
// A x = b for a known x.
TEST(SparseRefactor, DissectedGridRefactorsToTheOrderingsFactorsBitForBit)
{
    for (bool complex : {false, true}) {
        SCOPED_TRACE(complex ? "complex" : "real");
        const Grid grid = dissected_grid(14, 11, complex, complex ? 5u : 4u);
        Built b = build(grid, complex);
        load(b, grid);
        ASSERT_EQ(sparse_pivot_factor(b.matrix, 0.001, 0.0), ERR_OK);
        SparseMatrix* m = b.matrix;
        // The kept order is the dissection's.
        for (int k = 1; k <= grid.n; k++) {
            ASSERT_EQ(m->RowIntToExt[k], k);
            ASSERT_EQ(m->ColIntToExt[k], k);
        }
        const DenseView ordered = dense_view(m);
        for (int pass = 0; pass < 3; pass++) {
            SCOPED_TRACE(pass);
            load(b, grid);
            if (pass > 0) {
                // The fill-ins hold zeros that need not be read.
                EXPECT_TRUE(m->FillinsZero);
            }
            ASSERT_EQ(sparse_refactor(m), ERR_OK);
            if (pass == 0) {
                // What the structure gives: parts of runs inside their own
                // columns, pairs of direct columns, fill-ins left out of
                // the loaded entries.
                EXPECT_TRUE(has_column_inside_a_long_run(m));
                // Groups of four and eight along the cutting lines, not
                // all of whose columns take the same earlier rows.
                int pairs = 0;
                for (int c = 1; c <= m->Size; c++)
                    pairs += m->RealPair[c] == 1;
                EXPECT_GT(pairs, grid.n / 16);
                const Groups groups = groups_of(m);
                EXPECT_GT(groups.four, 0);
                EXPECT_GT(groups.eight, 0);
                EXPECT_TRUE(groups.unshared);
                EXPECT_GT(sparse_fillin_count(m), 0);
                EXPECT_EQ(m->LoadCount, m->ColStart[m->Size + 1] - sparse_fillin_count(m));
            }
            std::vector<double> xr(grid.n + 1, 0.0), xi(grid.n + 1, 0.0);
            std::vector<double> br(grid.n + 1, 0.0), bi(grid.n + 1, 0.0);
            for (int k = 1; k <= grid.n; k++) {
                xr[k] = 1.0 + 0.001 * k;
                xi[k] = complex ? -0.5 + 0.002 * k : 0.0;
            }
            for (const Entry& e : grid.entries) {
                br[e.row] += e.re * xr[e.col] - e.im * xi[e.col];
                bi[e.row] += e.re * xi[e.col] + e.im * xr[e.col];
            }
            std::vector<double> sr(grid.n + 1, 0.0), si(grid.n + 1, 0.0);
            sparse_solve(m, br.data(), sr.data(), bi.data(), si.data());
            for (int k = 1; k <= grid.n; k++) {
                ASSERT_NEAR(sr[k], xr[k], 1e-12) << "unknown " << k;
                ASSERT_NEAR(si[k], xi[k], 1e-12) << "unknown " << k;
            }
            const DenseView again = dense_view(m);
            ASSERT_EQ(again.re, ordered.re);
            ASSERT_EQ(again.im, ordered.im);
        }
        sparse_destroy(m);
    }
}

// A pivot that turns exactly zero in the first column of a pair or of a
// group of four or eight: the refactorisation stops there with the
// singular position, and the elements hold what they hold when the
// columns go one at a time (the later columns of the pair or group not
// half worked on). A dense 10 x 10 matrix, diagonals 4 and the rest 1 but
// a22 = 1/4: the second pivot is 1/4 - 1 * (1/4) * 1 = 0.
TEST(SparseRefactor, ZeroPivotInAPairsOrGroupsFirstColumnLeavesTheElementsAsSingleColumnsDo)
{
    const int n = 10;
    std::vector<std::vector<double>> values;
    // RealPair of column 2: none, a pair, a group of four, of eight.
    for (unsigned char together : {0, 1, 2, 3}) {
        SCOPED_TRACE(static_cast<int>(together));
        ErrorCode error = 0;
        SparseMatrix* m = sparse_create(0, false, &error);
        for (int i = 1; i <= n; i++)
            sparse_element_at(m, i, i);
        for (int r = 1; r <= n; r++)
            for (int c = 1; c <= n; c++)
                sparse_element_at(m, r, c);
        sparse_follow_order(m, true);
        auto fill = [&](double a22) {
            sparse_clear(m);
            for (int r = 1; r <= n; r++)
                for (int c = 1; c <= n; c++)
                    sparse_find_element(m, r, c)->Re = r == c ? (r == 2 ? a22 : 4.0) : 1.0;
        };
        fill(4.0);
        ASSERT_EQ(sparse_pivot_factor(m, 0.0, -1.0), ERR_OK);
        fill(4.0);
        ASSERT_EQ(sparse_refactor(m), ERR_OK);
        // Every column direct; columns from 2 on together as asked.
        for (int c = 1; c <= n; c++) {
            m->RealDirect[c] = true;
            m->RealPair[c] = 0;
        }
        ASSERT_NE(m->QuadWork, nullptr);  // the dense matrix has groups
        m->RealPair[2] = together;
        fill(0.25);
        EXPECT_EQ(sparse_refactor(m), ERR_SINGULAR);
        int row = 0;
        int col = 0;
        sparse_singular_position(m, &row, &col);
        EXPECT_EQ(row, 2);
        EXPECT_EQ(col, 2);
        std::vector<double> now;
        for (int r = 1; r <= n; r++)
            for (int c = 1; c <= n; c++)
                now.push_back(sparse_find_element(m, r, c)->Re);
        values.push_back(now);
        sparse_destroy(m);
    }
    ASSERT_EQ(values.size(), 4u);
    for (size_t i = 1; i < values.size(); i++)
        EXPECT_EQ(values[i], values[0]) << i;
}

// A caller that holds a fill-in's value (through a lookup, or a visit of
// every element) may add into it: the refactorisation must then read it.
// The reference is the checked factorisation in the kept order, which
// reads every element; and the write does change the factors.
TEST(SparseRefactor, FillinValuesACallerWroteAreTaken)
{
    enum Reach { LOOKUP, VISIT };
    for (Reach reach : {LOOKUP, VISIT}) {
        SCOPED_TRACE(reach == LOOKUP ? "lookup" : "visit");
        const Grid grid = dissected_grid(8, 7, false, 9u);
        Built b = build(grid, false);
        SparseMatrix* m = b.matrix;
        load(b, grid);
        ASSERT_EQ(sparse_pivot_factor(m, 0.001, 0.0), ERR_OK);
        // Two refactorisations: the second reads the loaded entries only.
        load(b, grid);
        ASSERT_EQ(sparse_refactor(m), ERR_OK);
        load(b, grid);
        ASSERT_EQ(sparse_refactor(m), ERR_OK);
        const DenseView plain = dense_view(m);

        // A fill-in: a stored position no entry of the grid names.
        std::set<std::pair<int, int>> named;
        for (const Entry& e : grid.entries)
            named.insert({e.row, e.col});
        int fillRow = 0;
        int fillCol = 0;
        for (int c = 1; c <= m->Size && !fillRow; c++)
            for (const SparseNode* e = m->ColHeads[c]; e && !fillRow; e = e->ColNext)
                if (!named.count({m->RowIntToExt[e->Row], m->ColIntToExt[c]})) {
                    fillRow = m->RowIntToExt[e->Row];
                    fillCol = m->ColIntToExt[c];
                }
        ASSERT_GT(fillRow, 0);

        SparseElement* held = nullptr;
        if (reach == LOOKUP) {
            held = sparse_find_element(m, fillRow, fillCol);
        } else {
            struct Find {
                int row, col;
                SparseElement* found;
            } find{fillRow, fillCol, nullptr};
            sparse_visit_elements(
                m,
                [](void* context, SparseElement* element, int row, int col) {
                    auto* f = static_cast<Find*>(context);
                    if (row == f->row && col == f->col)
                        f->found = element;
                },
                &find);
            held = find.found;
        }
        ASSERT_NE(held, nullptr);
        auto loadWithFillin = [&]() {
            load(b, grid);
            held->Re += -0.5;
        };
        loadWithFillin();
        ASSERT_EQ(sparse_pivot_factor(m, 0.001, 0.0), ERR_OK);  // the checked pass in the kept order
        const DenseView reference = dense_view(m);
        EXPECT_NE(reference.re, plain.re);
        for (int pass = 0; pass < 2; pass++) {
            loadWithFillin();
            ASSERT_EQ(sparse_refactor(m), ERR_OK);
            EXPECT_EQ(dense_view(m).re, reference.re) << "refactorisation " << pass;
        }
        sparse_destroy(m);
    }
}

// A refactorisation whose loads are bit for bit those of the last one may
// keep its factors; any other load must give the factors of its own
// values. Each case is loaded between two plain loads, so stale factors
// (the plain ones kept for a changed load, or the case's kept for the
// plain load after it) show as a difference from the checked
// factorisation of the same values.
TEST(SparseRefactor, OnlyABitForBitEqualReloadKeepsTheFactors)
{
    const Grid grid = dissected_grid(8, 7, false, 11u);
    Built b = build(grid, false);
    SparseMatrix* m = b.matrix;
    size_t coupling = 0;
    size_t diagonal = 0;
    while (grid.entries[coupling].row == grid.entries[coupling].col)
        coupling++;
    while (grid.entries[diagonal].row != grid.entries[diagonal].col || grid.entries[diagonal].row < grid.n / 2)
        diagonal++;
    struct Case {
        const char* name;
        size_t entry;   // the entry changed (with a non-zero change)
        double change;
        double gmin;    // added to every diagonal by the refactorisation
    };
    const Case cases[] = {
        { "same values", 0, 0.0, 0.0 },
        { "one coupling", coupling, 0.125, 0.0 },
        { "one coupling by its last bit", coupling, std::ldexp(grid.entries[coupling].re, -52), 0.0 },
        { "one later diagonal", diagonal, -1.5, 0.0 },
        { "every diagonal through gmin", 0, 0.0, 1e-3 },
        { "gmin and a coupling", coupling, 0.125, 1e-3 },
    };
    auto loadCase = [&](const Case& c, bool withGmin) {
        load(b, grid);
        if (c.change != 0.0)
            b.elements[c.entry]->Re += c.change;
        if (withGmin && c.gmin != 0.0)
            for (int k = 1; k <= m->Size; k++)
                m->DiagElems[k]->Val->Re += c.gmin;
    };
    // The references: the checked factorisation in the kept order reads
    // every element, with the gmin loaded onto the diagonals.
    load(b, grid);
    ASSERT_EQ(sparse_pivot_factor(m, 0.001, 0.0), ERR_OK);
    const DenseView plain = dense_view(m);
    std::vector<DenseView> references;
    for (const Case& c : cases) {
        loadCase(c, true);
        ASSERT_EQ(sparse_pivot_factor(m, 0.001, 0.0), ERR_OK);
        references.push_back(dense_view(m));
        if (c.change != 0.0 || c.gmin != 0.0) {
            EXPECT_NE(references.back().re, plain.re) << c.name;
        }
    }
    load(b, grid);
    ASSERT_EQ(sparse_refactor(m), ERR_OK);
    // The loads' elements lie in a few blocks of memory, read as streams;
    // without those the take reaches them through the entries' index.
    ASSERT_GT(m->LoadRunCount, 1);
    const int runs = m->LoadRunCount;
    for (bool streams : {true, false}) {
        SCOPED_TRACE(streams ? "streams" : "through the index");
        m->LoadRunCount = streams ? runs : 0;
        for (size_t i = 0; i < std::size(cases); i++) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.name);
            for (int repeat = 0; repeat < 2; repeat++) {
                loadCase(c, false);
                ASSERT_EQ(sparse_refactor_diagonal(m, c.gmin), ERR_OK);
                EXPECT_EQ(dense_view(m).re, references[i].re) << "load " << repeat;
            }
            load(b, grid);
            ASSERT_EQ(sparse_refactor(m), ERR_OK);
            EXPECT_EQ(dense_view(m).re, plain.re) << "the plain load after";
        }
    }
    sparse_destroy(m);
}

}  // namespace
