// The active submatrix of an ordering: its compact per-position arrays,
// interchanges, elimination with fill-ins, the Markowitz updates, and the
// rebuilding of the sorted lists and the traversal arrays at the end.
//
// Walks of linked lists chase one pointer per element; the ordering walks
// active rows and columns many times, so it keeps them as arrays of
// (element, identity) entries instead and touches an element only to read
// or change its value.
#include "maths/sparse/sparse_internal.h"

#include <algorithm>
#include <utility>

// Calls visit(element) for every element of the matrix, in memory order.
template <typename Visit>
static void sparse_each_element(SparseMatrix* matrix, Visit visit)
{
    for (int b = 0; b < matrix->ElemBlockCount; b++) {
        SparseElementBlock& block = matrix->ElemBlocks[b];
        for (int i = 0; i < block.used; i++)
            visit(block.start + i);
    }
}

void sparse_active_begin(SparseMatrix* matrix, int step)
{
    if (!matrix->Active)
        matrix->Active = new SparseActive;
    SparseActive* active = matrix->Active;
    const int n = matrix->Size;
    active->cols.assign(n + 2, {});
    active->rows.assign(n + 2, {});
    active->rowIdAt.resize(n + 2);
    active->rowPosOf.resize(n + 2);
    active->colIdAt.resize(n + 2);
    active->colPosOf.resize(n + 2);
    for (int i = 0; i <= n + 1; i++)
        active->rowIdAt[i] = active->rowPosOf[i] = active->colIdAt[i] = active->colPosOf[i] = i;
    active->rowState.assign(n + 2, 0);
    active->colState.assign(n + 2, 0);
    for (int i = 0; i < step; i++)
        active->rowState[i] = active->colState[i] = -1;
    active->matched.assign(n + 2, 0);
    active->pass = 0;
    // The identities start as the present positions.
    sparse_each_element(matrix, [&](SparseElement* e) {
        if (e->Row >= step && e->Col >= step) {
            std::vector<SparseColEntry>& column = active->cols[e->Col];
            column.push_back({e, e->Row, e->Re, e->Im});
            e->Re = static_cast<double>(column.size() - 1);
            active->rows[e->Row].push_back({e, e->Col});
        }
    });
}

void sparse_active_end(SparseMatrix* matrix)
{
    SparseActive* active = matrix->Active;
    const int n = matrix->Size;
    const long total = matrix->ElementCount;

    // Values and positions back into the elements, and the rows' sizes.
    for (std::vector<SparseColEntry>& column : active->cols) {
        for (SparseColEntry& entry : column) {
            entry.element->Re = entry.re;
            entry.element->Im = entry.im;
        }
    }
    std::vector<int> rowStart(n + 2, 0);
    sparse_each_element(matrix, [&](SparseElement* e) {
        e->Row = active->rowPosOf[e->Row];
        e->Col = active->colPosOf[e->Col];
        rowStart[e->Row + 1]++;
    });
    delete active;
    matrix->Active = nullptr;
    for (int r = 1; r <= n; r++)
        rowStart[r + 1] += rowStart[r];

    // Bucket by row, then by column in increasing row order: columns come
    // out sorted by row.
    std::vector<SparseRowEntry> byRow(static_cast<size_t>(total));
    std::vector<int> fill(n + 2, 0);
    std::vector<int> colSize(n + 2, 0);
    sparse_each_element(matrix, [&](SparseElement* e) {
        byRow[rowStart[e->Row] + fill[e->Row]++] = {e, e->Col};
        colSize[e->Col]++;
    });
    sparse_traversal_reserve(matrix, total);
    int* colStart = matrix->ColStart;
    colStart[1] = 0;
    for (int c = 1; c <= n; c++) {
        colStart[c + 1] = colStart[c] + colSize[c];
        matrix->ColDiagAt[c] = -1;
        fill[c] = 0;
    }
    bool diagonalsComplete = true;
    for (int r = 1; r <= n; r++) {
        for (int i = rowStart[r]; i < rowStart[r + 1]; i++) {
            int c = byRow[i].id;
            int at = colStart[c] + fill[c]++;
            matrix->ColElems[at] = byRow[i].element;
            matrix->ColElemRows[at] = r;
            if (r == c)
                matrix->ColDiagAt[c] = at;
        }
    }
    for (int c = 1; c <= n; c++) {
        SparseElement* next = nullptr;
        for (int at = colStart[c + 1] - 1; at >= colStart[c]; at--) {
            matrix->ColElems[at]->ColNext = next;
            next = matrix->ColElems[at];
        }
        matrix->ColHeads[c] = next;
        diagonalsComplete = diagonalsComplete && matrix->ColDiagAt[c] >= 0;
    }

    // Rows from the sorted columns, in increasing column order.
    for (int r = 1; r <= n; r++)
        fill[r] = 0;
    for (int c = 1; c <= n; c++) {
        for (int at = colStart[c]; at < colStart[c + 1]; at++) {
            int r = matrix->ColElemRows[at];
            byRow[rowStart[r] + fill[r]++] = {matrix->ColElems[at], c};
        }
    }
    for (int r = 1; r <= n; r++) {
        SparseElement* next = nullptr;
        for (int i = rowStart[r + 1] - 1; i >= rowStart[r]; i--) {
            byRow[i].element->RowNext = next;
            next = byRow[i].element;
        }
        matrix->RowHeads[r] = next;
    }
    if (diagonalsComplete)
        sparse_traversal_rows(matrix);
    matrix->TraversalReady = diagonalsComplete;
    matrix->PartitionDone = false;
}

// --- interchanges ---

static void sparse_exchange_rows(SparseMatrix* matrix, int a, int b)
{
    SparseActive* active = matrix->Active;
    std::swap(active->rows[a], active->rows[b]);
    std::swap(active->rowIdAt[a], active->rowIdAt[b]);
    active->rowPosOf[active->rowIdAt[a]] = a;
    active->rowPosOf[active->rowIdAt[b]] = b;
    std::swap(matrix->RowIntToExt[a], matrix->RowIntToExt[b]);
    matrix->RowExtToInt[matrix->RowIntToExt[a]] = a;
    matrix->RowExtToInt[matrix->RowIntToExt[b]] = b;
    std::swap(matrix->MarkowitzRowCount[a], matrix->MarkowitzRowCount[b]);
}

static void sparse_exchange_cols(SparseMatrix* matrix, int a, int b)
{
    SparseActive* active = matrix->Active;
    std::swap(active->cols[a], active->cols[b]);
    std::swap(active->colIdAt[a], active->colIdAt[b]);
    active->colPosOf[active->colIdAt[a]] = a;
    active->colPosOf[active->colIdAt[b]] = b;
    std::swap(matrix->ColIntToExt[a], matrix->ColIntToExt[b]);
    matrix->ColExtToInt[matrix->ColIntToExt[a]] = a;
    matrix->ColExtToInt[matrix->ColIntToExt[b]] = b;
    std::swap(matrix->MarkowitzColCount[a], matrix->MarkowitzColCount[b]);
}

static SparseElement* sparse_find_diagonal(SparseMatrix* matrix, int position, int step)
{
    SparseElement* found = nullptr;
    sparse_each_in_col(matrix, position, step, [&](SparseColEntry& entry, int row) {
        if (row == position)
            found = entry.element;
    });
    return found;
}

// Forms the product of a position again and corrects the singleton count
// when its being 0 changed.
static void sparse_reform_product(SparseMatrix* matrix, int position, int oldProduct)
{
    int product = sparse_form_product(matrix->MarkowitzRowCount[position], matrix->MarkowitzColCount[position]);
    sparse_set_product(matrix, position, product);
    if ((product == 0) != (oldProduct == 0)) {
        if (oldProduct == 0)
            matrix->SingletonCount--;
        else
            matrix->SingletonCount++;
    }
}

void sparse_exchange(SparseMatrix* matrix, SparseElement* pivot, int step)
{
    int row = sparse_row_of(matrix, pivot);
    int col = sparse_col_of(matrix, pivot);
    if (row == step && col == step)
        return;
    int* product = matrix->MarkowitzProduct;
    if (row == col) {
        sparse_exchange_rows(matrix, step, row);
        sparse_exchange_cols(matrix, step, col);
        int stepProduct = product[step];
        sparse_set_product(matrix, step, product[row]);
        sparse_set_product(matrix, row, stepProduct);
        std::swap(matrix->DiagElems[step], matrix->DiagElems[row]);
        return;
    }
    int oldStep = product[step];
    int oldRow = product[row];
    int oldCol = product[col];
    if (row != step) {
        sparse_exchange_rows(matrix, step, row);
        matrix->OddInterchanges = !matrix->OddInterchanges;
        sparse_reform_product(matrix, row, oldRow);
    }
    if (col != step) {
        sparse_exchange_cols(matrix, step, col);
        matrix->OddInterchanges = !matrix->OddInterchanges;
        sparse_reform_product(matrix, col, oldCol);
        matrix->DiagElems[col] = sparse_find_diagonal(matrix, col, step);
    }
    if (row != step)
        matrix->DiagElems[row] = sparse_find_diagonal(matrix, row, step);
    matrix->DiagElems[step] = sparse_find_diagonal(matrix, step, step);
    sparse_reform_product(matrix, step, oldStep);
}

// --- elimination ---

// target -= u * l, with u and l as (re, im) pairs.
static inline void sparse_update_entry(SparseColEntry& target, const double* u, const double* l, bool complex)
{
    if (complex) {
        target.re -= u[0] * l[0] - u[1] * l[1];
        target.im -= u[0] * l[1] + u[1] * l[0];
    } else {
        target.re -= u[0] * l[0];
    }
}

// The Markowitz numbers after a fill-in at (row, col).
static void sparse_count_fillin(SparseMatrix* matrix, int row, int col)
{
    int* rowCount = matrix->MarkowitzRowCount;
    int* colCount = matrix->MarkowitzColCount;
    rowCount[row]++;
    sparse_set_product(matrix, row, sparse_form_product(rowCount[row], colCount[row]));
    if (rowCount[row] == 1 && colCount[row] != 0)
        matrix->SingletonCount--;
    colCount[col]++;
    sparse_set_product(matrix, col, sparse_form_product(rowCount[col], colCount[col]));
    if (rowCount[col] != 0 && colCount[col] == 1)
        matrix->SingletonCount--;
}

// A new element, zero, at (row, col) in the active arrays.
static SparseColEntry& sparse_active_fillin(SparseMatrix* matrix, int row, int col)
{
    SparseActive* active = matrix->Active;
    SparseElement* e = sparse_take_fillin(matrix);
    matrix->FillinCount++;
    matrix->ElementCount++;
    sparse_drop_traversal(matrix);
    e->Row = active->rowIdAt[row];
    e->Col = active->colIdAt[col];
    std::vector<SparseColEntry>& column = active->cols[col];
    column.push_back({e, e->Row, 0.0, 0.0});
    e->Re = static_cast<double>(column.size() - 1);
    active->rows[row].push_back({e, e->Col});
    if (row == col)
        matrix->DiagElems[row] = e;
    sparse_count_fillin(matrix, row, col);
    return column.back();
}

// Every pair of an element right of the pivot (u) and one below it (l)
// updates the element at (row of l, column of u), made as a fill-in when
// absent. Each target is met once, so the order of the pairs changes no
// value, and the fill-in rules give the same counts in any order. The
// targets are found by walking, per u, its column, or per l, its row,
// whichever is shorter; a target on the diagonal needs no walk.
void sparse_active_eliminate(SparseMatrix* matrix, int step)
{
    SparseActive* active = matrix->Active;
    std::vector<SparseElement*>& uppers = active->uppers;
    std::vector<int>& upperCols = active->upperCols;
    std::vector<double>& upperValues = active->upperValues;
    std::vector<int>& lowerRows = active->lowerRows;
    std::vector<double>& lowerValues = active->lowerValues;
    uppers.clear();
    upperCols.clear();
    upperValues.clear();
    lowerRows.clear();
    lowerValues.clear();
    long upperCost = 0;
    long lowerCost = 0;
    SparseColEntry* pivotEntry = nullptr;
    sparse_each_in_col(matrix, step, step, [&](SparseColEntry& entry, int row) {
        if (row > step) {
            lowerRows.push_back(row);
            lowerValues.push_back(entry.re);
            lowerValues.push_back(entry.im);
            lowerCost += matrix->MarkowitzRowCount[row] + 1;
        } else {
            pivotEntry = &entry;
        }
    });
    sparse_each_in_row(matrix, step, step, [&](SparseRowEntry& entry, int col) {
        if (col > step) {
            uppers.push_back(entry.element);
            upperCols.push_back(col);
            upperCost += matrix->MarkowitzColCount[col] + 1;
        }
    });
    if (sparse_entry_magnitude(*pivotEntry) == 0.0) {
        matrix->SingularAtRow = matrix->RowIntToExt[step];
        matrix->SingularAtCol = matrix->ColIntToExt[step];
        matrix->ErrorState = ERR_SINGULAR;
        return;
    }
    const bool complex = matrix->Complex;
    if (complex)
        sparse_complex_reciprocal(pivotEntry->re, pivotEntry->im, &pivotEntry->re, &pivotEntry->im);
    else
        pivotEntry->re = 1.0 / pivotEntry->re;
    const double pr = pivotEntry->re;
    const double pi = pivotEntry->im;
    const size_t nu = uppers.size();
    const size_t nl = lowerRows.size();
    for (size_t i = 0; i < nu; i++) {
        SparseColEntry& u = active->cols[upperCols[i]][sparse_entry_index(uppers[i])];
        if (complex) {
            double re = u.re * pr - u.im * pi;
            u.im = u.re * pi + u.im * pr;
            u.re = re;
        } else {
            u.re *= pr;
        }
        upperValues.push_back(u.re);
        upperValues.push_back(u.im);
    }

    int* rowState = active->rowState.data();
    int* colState = active->colState.data();
    int* matched = active->matched.data();
    if (nu > 0 && nl > 0 && upperCost <= lowerCost) {
        for (size_t k = 0; k < nl; k++)
            rowState[active->rowIdAt[lowerRows[k]]] = static_cast<int>(k) + 1;
        for (size_t i = 0; i < nu; i++) {
            int col = upperCols[i];
            const double* u = &upperValues[2 * i];
            if (nl == 1 && lowerRows[0] == col && matrix->DiagElems[col]) {
                sparse_update_entry(sparse_entry_of(matrix, matrix->DiagElems[col]), u, &lowerValues[0], complex);
                continue;
            }
            int pass = ++active->pass;
            std::vector<SparseColEntry>& entries = active->cols[col];
            for (size_t j = 0; j < entries.size();) {
                int state = rowState[entries[j].id];
                if (state < 0) {
                    SparseColEntry& gone = entries[j];
                    gone.element->Re = gone.re;
                    gone.element->Im = gone.im;
                    if (j + 1 < entries.size()) {
                        gone = entries.back();
                        gone.element->Re = static_cast<double>(j);
                    }
                    entries.pop_back();
                    continue;
                }
                if (state > 0) {
                    sparse_update_entry(entries[j], u, &lowerValues[2 * (state - 1)], complex);
                    matched[state - 1] = pass;
                }
                j++;
            }
            for (size_t k = 0; k < nl; k++) {
                if (matched[k] != pass)
                    sparse_update_entry(sparse_active_fillin(matrix, lowerRows[k], col), u, &lowerValues[2 * k],
                                        complex);
            }
        }
        for (size_t k = 0; k < nl; k++)
            rowState[active->rowIdAt[lowerRows[k]]] = 0;
    } else if (nu > 0 && nl > 0) {
        for (size_t i = 0; i < nu; i++)
            colState[active->colIdAt[upperCols[i]]] = static_cast<int>(i) + 1;
        for (size_t k = 0; k < nl; k++) {
            int row = lowerRows[k];
            const double* l = &lowerValues[2 * k];
            if (nu == 1 && upperCols[0] == row && matrix->DiagElems[row]) {
                sparse_update_entry(sparse_entry_of(matrix, matrix->DiagElems[row]), &upperValues[0], l, complex);
                continue;
            }
            int pass = ++active->pass;
            std::vector<SparseRowEntry>& entries = active->rows[row];
            for (size_t j = 0; j < entries.size();) {
                int state = colState[entries[j].id];
                if (state < 0) {
                    entries[j] = entries.back();
                    entries.pop_back();
                    continue;
                }
                if (state > 0) {
                    SparseColEntry& target = active->cols[upperCols[state - 1]][sparse_entry_index(entries[j].element)];
                    sparse_update_entry(target, &upperValues[2 * (state - 1)], l, complex);
                    matched[state - 1] = pass;
                }
                j++;
            }
            for (size_t i = 0; i < nu; i++) {
                if (matched[i] != pass)
                    sparse_update_entry(sparse_active_fillin(matrix, row, upperCols[i]), &upperValues[2 * i], l,
                                        complex);
            }
        }
        for (size_t i = 0; i < nu; i++)
            colState[active->colIdAt[upperCols[i]]] = 0;
    }

    // The Markowitz update: the rows below and the columns right of the
    // pivot lose one active element each.
    int* rowCount = matrix->MarkowitzRowCount;
    int* colCount = matrix->MarkowitzColCount;
    for (int row : lowerRows) {
        rowCount[row]--;
        sparse_set_product(matrix, row, sparse_form_product(rowCount[row], colCount[row]));
        if (rowCount[row] == 0)
            matrix->SingletonCount++;
    }
    for (int col : upperCols) {
        colCount[col]--;
        sparse_set_product(matrix, col, sparse_form_product(rowCount[col], colCount[col]));
        if (colCount[col] == 0 && rowCount[col] != 0)
            matrix->SingletonCount++;
    }
    // The step's own row and column are finished: their values are final.
    for (SparseColEntry& entry : active->cols[step]) {
        entry.element->Re = entry.re;
        entry.element->Im = entry.im;
    }
    std::vector<SparseRowEntry>().swap(active->rows[step]);
    std::vector<SparseColEntry>().swap(active->cols[step]);
    active->rowState[active->rowIdAt[step]] = -1;
    active->colState[active->colIdAt[step]] = -1;
}
