// A plain, dense model of the Markowitz ordering used to check the sparse
// package's pivot choices: every search walks the products linearly, from
// the copy at Size + 1 downward, with the sentinels, tie counts and early
// exits of the ordering rules, on dense arrays where "an element" is a
// position marked present. Slow on purpose; for matrices of a few hundred
// rows.
#pragma once

#include "maths/sparse/sparse.h"

#include <utility>
#include <vector>

struct ReferenceOrdering {
    int n = 0;
    bool complex = false;
    double relTol = 0.001;
    double absTol = 0.0;
    // 1-based dense arrays in the present (permuted) positions.
    std::vector<std::vector<char>> present;
    std::vector<std::vector<double>> re;
    std::vector<std::vector<double>> im;
    std::vector<int> rowExt;
    std::vector<int> colExt;
    std::vector<int> rowCount;
    std::vector<int> colCount;
    std::vector<int> product;  // 0..n+1
    int singletons = 0;
    bool oddInterchanges = false;
    int fillins = 0;
    // Outcome.
    bool singular = false;
    int singularRow = 0;  // external
    int singularCol = 0;
    bool countsDrifted = false;  // incremental counts disagreed with a recount
    int reorderedFrom = 0;       // first step searched (0: none)
    int found[4] = {0, 0, 0, 0};  // pivots by search: singleton, quick, careful, whole

    // A copy of the matrix in its present internal order (before a
    // factorisation; the values as loaded).
    static ReferenceOrdering snapshot(const SparseMatrix* matrix);

    // Orders and factors from step 1 (a matrix never ordered), or first
    // keeps the present order while its pivots pass (partial reordering).
    void factor(bool keepExistingOrder);

private:
    double magnitude(int r, int c) const;
    double largestInColExcept(int r, int c, int step) const;
    bool acceptable(int r, int c, int step) const;
    bool searchSingleton(int step, int* r, int* c);
    bool searchDiagQuick(int step, int* r, int* c);
    bool searchDiag(int step, int* r, int* c);
    bool searchAll(int step, int* r, int* c);
    void countMarkowitz(int step);
    int form(int rowCountValue, int colCountValue) const;
    void swapRows(int a, int b);
    void swapCols(int a, int b);
    void exchange(int r, int c, int step);
    void eliminate(int step, bool updateCounts);
    void updateMarkowitz(int step);
    void checkCounts(int step);
};

// A dense copy of the factored values and structure, internal order, for
// comparing with the reference.
struct DenseView {
    std::vector<std::vector<char>> present;
    std::vector<std::vector<double>> re;
    std::vector<std::vector<double>> im;
};
DenseView dense_view(const SparseMatrix* matrix);
