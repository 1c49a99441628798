// Circuit-like test matrices for the sparse package's tests: the stamps a
// set of devices would make, applied through sparse_element_at so that
// internal numbers follow the order of first appearance.
#pragma once

#include "maths/sparse/sparse.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

struct TestStamp {
    int row;
    int col;
    double re;
    double im;
};

struct TestCircuit {
    int size = 0;  // largest external number
    std::vector<TestStamp> stamps;

    void conductance(int a, int b, double g, double gi = 0.0)
    {
        add(a, a, g, gi);
        add(b, b, g, gi);
        add(a, b, -g, -gi);
        add(b, a, -g, -gi);
    }
    // A voltage source between node a and ground with branch unknown b.
    void voltage_source(int a, int b)
    {
        add(a, b, 1.0, 0.0);
        add(b, a, 1.0, 0.0);
    }
    void add(int r, int c, double v, double vi = 0.0)
    {
        if (r == 0 || c == 0)
            return;
        stamps.push_back({r, c, v, vi});
        size = std::max(size, std::max(r, c));
    }
};

// Builds the matrix of a circuit and returns the element of every stamp.
inline SparseMatrix* test_build(const TestCircuit& circuit, bool complex, std::vector<SparseElement*>* elements)
{
    ErrorCode error = 0;
    SparseMatrix* matrix = sparse_create(0, complex, &error);
    for (const TestStamp& s : circuit.stamps) {
        SparseElement* e = sparse_element_at(matrix, s.row, s.col);
        if (elements)
            elements->push_back(e);
    }
    return matrix;
}

inline void test_load(SparseMatrix* matrix, const TestCircuit& circuit, const std::vector<SparseElement*>& elements)
{
    sparse_clear(matrix);
    for (size_t i = 0; i < circuit.stamps.size(); i++) {
        elements[i]->Re += circuit.stamps[i].re;
        sparse_im(elements[i]) += circuit.stamps[i].im;
    }
}

// A k x k resistor mesh, node (i, j) numbered through `order` (a
// permutation of 1..k*k), every conductance `g` (or drawn from 1..5 when
// g is 0), a conductance to ground at every node.
inline TestCircuit test_mesh(int k, double g, std::mt19937& random, bool shuffle)
{
    std::vector<int> number(k * k);
    for (int i = 0; i < k * k; i++)
        number[i] = i + 1;
    if (shuffle)
        std::shuffle(number.begin(), number.end(), random);
    std::uniform_int_distribution<int> pick(1, 5);
    auto value = [&]() { return g != 0.0 ? g : static_cast<double>(pick(random)); };
    TestCircuit circuit;
    for (int i = 0; i < k; i++) {
        for (int j = 0; j < k; j++) {
            int node = number[i * k + j];
            if (j + 1 < k)
                circuit.conductance(node, number[i * k + j + 1], value());
            if (i + 1 < k)
                circuit.conductance(node, number[(i + 1) * k + j], value());
            circuit.conductance(node, 0, g != 0.0 ? 0.01 * g : 0.01 * value());
        }
    }
    return circuit;
}

// An RC ladder: series conductances g, shunt admittances c at every node.
inline TestCircuit test_ladder(int n, double g, double c)
{
    TestCircuit circuit;
    for (int i = 1; i <= n; i++) {
        circuit.conductance(i, 0, c);
        if (i < n)
            circuit.conductance(i, i + 1, g);
    }
    return circuit;
}

// A random pattern: every off-diagonal position present with probability
// `density`, diagonals with probability `diagonal`; values small integers
// (many equal magnitudes), some stored as exact zeros.
inline TestCircuit test_random_pattern(int n, double density, double diagonal, std::mt19937& random, bool complex,
                                       bool withTransversal)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> pick(-3, 3);
    // A random transversal keeps the pattern structurally nonsingular.
    std::vector<int> transversal(n + 1);
    for (int i = 0; i <= n; i++)
        transversal[i] = i;
    std::shuffle(transversal.begin() + 1, transversal.end(), random);
    TestCircuit circuit;
    for (int r = 1; r <= n; r++) {
        for (int c = 1; c <= n; c++) {
            double p = r == c ? diagonal : density;
            bool forced = withTransversal && c == transversal[r];
            if (!forced && unit(random) >= p)
                continue;
            double v = pick(random);
            double vi = complex ? pick(random) : 0.0;
            if ((r == c || forced) && v == 0.0)
                v = 4.0;
            circuit.add(r, c, v, vi);
        }
    }
    circuit.size = n;
    return circuit;
}

// A dense matrix (1-based, n x n) stamped element by element; zeros are
// not stored. Row-major visiting, so internal numbers follow 1..n when
// the first row is full, and a shuffled order otherwise.
struct DenseSystem {
    int n = 0;
    std::vector<std::vector<double>> re;
    std::vector<std::vector<double>> im;

    explicit DenseSystem(int size)
        : n(size), re(size + 1, std::vector<double>(size + 1, 0.0)), im(size + 1, std::vector<double>(size + 1, 0.0))
    {
    }
};

// Well conditioned: random entries in [-1, 1] at the given density and a
// dominant diagonal.
inline DenseSystem test_dense_random(int n, double density, bool complex, std::mt19937& random)
{
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    DenseSystem a(n);
    for (int r = 1; r <= n; r++) {
        for (int c = 1; c <= n; c++) {
            if (r != c && unit(random) >= density)
                continue;
            a.re[r][c] = value(random);
            if (complex)
                a.im[r][c] = value(random);
        }
        a.re[r][r] += (r % 2 ? 1.0 : -1.0) * (n * density + 2.0);
    }
    return a;
}

inline SparseMatrix* test_sparse_from_dense(const DenseSystem& a, bool complex, std::mt19937* shuffle = nullptr)
{
    ErrorCode error = 0;
    SparseMatrix* matrix = sparse_create(0, complex, &error);
    std::vector<std::pair<int, int>> positions;
    for (int r = 1; r <= a.n; r++)
        for (int c = 1; c <= a.n; c++)
            if (a.re[r][c] != 0.0 || a.im[r][c] != 0.0)
                positions.push_back({r, c});
    if (shuffle)
        std::shuffle(positions.begin(), positions.end(), *shuffle);
    for (auto [r, c] : positions) {
        SparseElement* e = sparse_element_at(matrix, r, c);
        e->Re += a.re[r][c];
        sparse_im(e) += a.im[r][c];
    }
    return matrix;
}

// y = A x in complex arithmetic (x and y 1-based, imaginary parts apart).
inline void test_dense_multiply(const DenseSystem& a, const std::vector<double>& xr, const std::vector<double>& xi,
                                std::vector<double>* yr, std::vector<double>* yi)
{
    yr->assign(a.n + 1, 0.0);
    yi->assign(a.n + 1, 0.0);
    for (int r = 1; r <= a.n; r++) {
        for (int c = 1; c <= a.n; c++) {
            (*yr)[r] += a.re[r][c] * xr[c] - a.im[r][c] * xi[c];
            (*yi)[r] += a.re[r][c] * xi[c] + a.im[r][c] * xr[c];
        }
    }
}

// The node that holds a value, or null.
inline const SparseNode* test_node_of(const SparseMatrix* m, const SparseElement* value)
{
    for (int c = 1; c <= m->Size; c++)
        for (const SparseNode* e = m->ColHeads[c]; e; e = e->ColNext)
            if (e->Val == value)
                return e;
    return nullptr;
}

// The structural invariants: sorted lists, diagonal entries, inverse maps,
// every element in exactly one row and one column list.
inline bool test_invariants_hold(const SparseMatrix* m)
{
    // While building, columns may hold rows out of order until they are
    // sorted before the first walk; the flag says so.
    bool sorted = m->RowListsBuilt || !m->ColumnsUnsorted;
    long inColumns = 0;
    for (int c = 1; c <= m->Size; c++) {
        int last = 0;
        for (const SparseNode* e = m->ColHeads[c]; e; e = e->ColNext) {
            if ((sorted && e->Row <= last) || e->Row == last || e->Row < 1 || e->Row > m->Size)
                return false;
            if (m->RowListsBuilt && e->Col != c)
                return false;
            if (e->Row == c && m->DiagElems[c] != e)
                return false;
            last = e->Row;
            inColumns++;
        }
        const SparseNode* d = m->DiagElems[c];
        if (d && d->Row != c)
            return false;
    }
    if (inColumns != m->ElementCount)
        return false;
    if (m->RowListsBuilt) {
        long inRows = 0;
        for (int r = 1; r <= m->Size; r++) {
            int last = 0;
            for (const SparseNode* e = m->RowHeads[r]; e; e = e->RowNext) {
                if (e->Col <= last || e->Row != r)
                    return false;
                last = e->Col;
                inRows++;
            }
        }
        if (inRows != m->ElementCount)
            return false;
    }
    for (int e = 1; e <= m->ExternalSize; e++) {
        if (m->RowExtToInt[e] != -1 && m->RowIntToExt[m->RowExtToInt[e]] != e)
            return false;
        if (m->ColExtToInt[e] != -1 && m->ColIntToExt[m->ColExtToInt[e]] != e)
            return false;
    }
    return true;
}
