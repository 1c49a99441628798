// The active submatrix of an ordering: its compact per-position arrays,
// the lazy refresh of a column's values, interchanges, and the rebuilding
// of the sorted lists and the traversal arrays at the end.
//
// Walks of linked lists chase one pointer per element; the ordering walks
// active rows and columns many times, so it keeps them as arrays of
// identities (and, in columns, elements and values) instead and touches an
// element only to read its value at the start or write its final value.
#include "maths/sparse/sparse_internal.h"

#include <algorithm>
#include <memory>
#include <utility>

void sparse_active_begin(SparseMatrix* matrix, int step)
{
    delete matrix->Active;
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
    active->firstStep = step;
    active->nextStep = step;
    active->lowerStart.assign(n + 2, 0);
    // The multiplier store starts with room for as many entries as there
    // are elements (a first guess that spares most of its growth).
    active->lowerIds.clear();
    active->lowerValues.clear();
    active->lowerIds.reserve(static_cast<size_t>(matrix->ElementCount));
    active->lowerValues.reserve(static_cast<size_t>(matrix->ElementCount) * (matrix->Complex ? 2 : 1));
    active->reciprocal.assign(2 * static_cast<size_t>(n + 2), 0.0);
    active->work.assign(2 * static_cast<size_t>(n + 2), 0.0);
    active->firstPending.assign(n + 2, 0);
    active->snodeFirst.assign(n + 2, 0);
    active->snodeOf.assign(n + 2, -1);
    active->snodeSlot.assign(n + 2, -1);
    active->colState.assign(n + 2, 0);
    for (int i = 0; i < step; i++)
        active->colState[i] = -1;
    active->matched.assign(n + 2, 0);
    active->rowBits.assign(static_cast<size_t>(n + 2) / 64 + 1, 0);
    active->pass = 0;
    active->rowCover.assign(n + 2, 0);
    active->colCover.assign(n + 2, 0);
    active->lowerChain = step;
    active->upperChain = step;
    // The identities start as the present positions; the arrays get their
    // room at once, so that loading them moves nothing.
    std::vector<int> colSize(n + 2, 0);
    std::vector<int> rowSize(n + 2, 0);
    active->rowTotal.assign(n + 2, 0);
    active->colTotal.assign(n + 2, 0);
    sparse_each_element(matrix, [&](SparseNode* e) {
        active->rowTotal[e->Row]++;
        active->colTotal[e->Col]++;
        if (e->Row >= step && e->Col >= step) {
            colSize[e->Col]++;
            rowSize[e->Row]++;
        }
    });
    size_t pooled = 0;
    for (int i = step; i <= n; i++)
        pooled += SparseBlockPool::pooled_bytes(sizeof(int) * colSize[i]) +
                  SparseBlockPool::pooled_bytes(sizeof(SparseColEntry) * colSize[i]) +
                  SparseBlockPool::pooled_bytes(sizeof(SparseRowEntry) * rowSize[i]);
    active->pool.expect(pooled);
    for (int i = step; i <= n; i++) {
        active->cols[i].ids.reserve(active->pool, colSize[i]);
        active->cols[i].entries.reserve(active->pool, colSize[i]);
        active->rows[i].reserve(active->pool, rowSize[i]);
    }
    sparse_each_element(matrix, [&](SparseNode* e) {
        if (e->Row >= step && e->Col >= step) {
            SparseActiveCol& column = active->cols[e->Col];
            column.ids.push_back(active->pool, e->Row);
            column.entries.push_back(active->pool, {e, e->Val->Re, sparse_im(e->Val)});
            sparse_active_set_entry(e, column.ids.size() - 1);
            active->rows[e->Row].push_back(active->pool, {e->Col, e});
        }
    });
}

SparseNode* sparse_active_element_at(SparseMatrix* matrix, int row, int col)
{
    const int id = matrix->Active->rowIdAt[row];
    const SparseActiveCol& column = matrix->Active->cols[col];
    for (size_t j = 0, count = column.ids.size(); j < count; j++)
        if (column.ids[j] == id)
            return column.entries[j].element;
    return nullptr;
}

// The steps of a refresh applied to the work vector that holds the
// column's values by row identity. Per step k, the entry in k's pivot row
// (row identity id) becomes u = value * reciprocal pivot, and every stored
// multiplier l of k takes u * l off its row: the operations of a
// right-looking step, on the same operands.
// Step t's values at the later pivot rows of a packed run of that width.
static size_t sparse_supernode_tri_offset(int width, int t)
{
    return static_cast<size_t>(t) * (width - 1) - static_cast<size_t>(t) * (t - 1) / 2;
}

// Steps first + t0 .. first + width - 1 of a packed run, in order: the
// run's own pivot rows are gathered and take their steps one after the
// other as single steps would; then each shared row is read once, takes
// the whole run's multiples in step order and is written back. Each value
// receives the same products and differences, in the same order, as from
// the steps one at a time.
static void sparse_apply_supernode_real(SparseActive* active, const SparseSupernode& node, int t0)
{
    double* work = active->work.data();
    const int* rowIds = active->rowIdAt.data() + node.first;
    const double* reciprocal = active->reciprocal.data() + 2 * static_cast<size_t>(node.first);
    const int width = node.width;
    double* u = active->snodeU.data();
    for (int t = t0; t < width; t++)
        u[t] = work[rowIds[t]];
    const double* tri = active->snodeTri.data() + node.triAt;
    for (int t = t0; t < width; t++) {
        const double ut = u[t] * reciprocal[2 * t];
        u[t] = ut;
        const double* l = tri + sparse_supernode_tri_offset(width, t) - (t + 1);
        for (int s = t + 1; s < width; s++)
            u[s] -= ut * l[s];
    }
    for (int t = t0; t < width; t++)
        work[rowIds[t]] = u[t];
    const int* ids = active->snodeIds.data() + node.idsAt;
    const double* rect = active->snodeRect.data() + node.rectAt;
    // Eight shared rows at a time, in four pairs held in registers.
    for (int g = 0; g < node.rows; g += 8) {
        const int lanes = node.rows - g < 8 ? node.rows - g : 8;
        double in[8];
        for (int l = 0; l < 8; l++)
            in[l] = l < lanes ? work[ids[g + l]] : 0.0;
        const double* block = rect + static_cast<size_t>(g) * width;
        sparse_subtract_eight(in, u, t0, width, [block](int t) { return block + 8 * static_cast<size_t>(t); });
        for (int l = 0; l < lanes; l++)
            work[ids[g + l]] = in[l];
    }
}

// When a refresh's step steps[i] lies in a packed run, the run, which the
// column takes whole from there (it takes the rest of it, and that is
// checked), with the place of the run's last step among the steps;
// otherwise null.
static const SparseSupernode* sparse_packed_run_at(const SparseActive* active, size_t i, size_t* lastAt)
{
    const std::vector<int>& steps = active->stepsToApply;
    const int k = steps[i];
    const int first = active->snodeFirst[k];
    const int packed = active->snodeOf[first];
    if (packed < 0)
        return nullptr;
    const SparseSupernode& node = active->snodes[packed];
    *lastAt = i + static_cast<size_t>(first + node.width - 1 - k);
    SPARSE_CHECK("spfactor", *lastAt < steps.size() && steps[*lastAt] == first + node.width - 1,
                 "a column takes the rest of a packed run");
    return &node;
}

static void sparse_apply_steps_real(SparseActive* active)
{
    double* work = active->work.data();
    const int* rowIdAt = active->rowIdAt.data();
    const size_t* lowerStart = active->lowerStart.data();
    const int* lowerIds = active->lowerIds.data();
    const double* lowerValues = active->lowerValues.data();
    const double* reciprocal = active->reciprocal.data();
    const std::vector<int>& steps = active->stepsToApply;
    for (size_t i = 0; i < steps.size(); i++) {
        const int k = steps[i];
        size_t lastAt = 0;
        if (const SparseSupernode* node = sparse_packed_run_at(active, i, &lastAt)) {
            sparse_apply_supernode_real(active, *node, k - node->first);
            i = lastAt;
            continue;
        }
        const int id = rowIdAt[k];
        const double u = work[id] * reciprocal[2 * k];
        work[id] = u;
        for (size_t j = lowerStart[k], stop = lowerStart[k + 1]; j < stop; j++)
            work[lowerIds[j]] -= u * lowerValues[j];
    }
}

bool sparse_active_pack_supernode(SparseActive* active, int first, int width, bool complex)
{
    const int last = first + width - 1;
    const size_t* lowerStart = active->lowerStart.data();
    const int* lowerIds = active->lowerIds.data();
    const double* lowerValues = active->lowerValues.data();
    const size_t rows = lowerStart[last + 1] - lowerStart[last];
    // Eight doubles per group and step: eight real rows or four complex.
    const size_t perValue = complex ? 2 : 1;
    const size_t perGroup = 8 / perValue;
    const size_t groups = (rows + perGroup - 1) / perGroup;
    SparseSupernode node{first, width, static_cast<int>(rows), active->snodeIds.size(), active->snodeRect.size(),
                         active->snodeTri.size()};
    int* slot = active->snodeSlot.data();
    for (size_t i = 0; i < rows; i++) {
        const int id = lowerIds[lowerStart[last] + i];
        slot[id] = static_cast<int>(i);
        active->snodeIds.push_back(id);
    }
    active->snodeIds.resize(node.idsAt + perGroup * groups, 0);
    for (int t = 1; t < width; t++)
        slot[active->rowIdAt[first + t]] = static_cast<int>(rows) + t;
    active->snodeRect.resize(node.rectAt + 8 * groups * width, 0.0);
    active->snodeTri.resize(node.triAt + perValue * sparse_supernode_tri_offset(width, width), 0.0);
    double* rect = active->snodeRect.data() + node.rectAt;
    double* tri = active->snodeTri.data() + node.triAt;
    bool packed = true;
    for (int t = 0; t < width && packed; t++) {
        const size_t begin = lowerStart[first + t];
        const size_t stop = lowerStart[first + t + 1];
        packed = stop - begin == rows + static_cast<size_t>(width - 1 - t);
        double* triStep = tri + perValue * (sparse_supernode_tri_offset(width, t) - (t + 1));
        for (size_t j = begin; j < stop && packed; j++) {
            const int at = slot[lowerIds[j]];
            double* to = nullptr;
            if (at >= 0 && static_cast<size_t>(at) < rows)
                to = rect + (static_cast<size_t>(at) / perGroup) * 8 * width + 8 * static_cast<size_t>(t) +
                     perValue * (static_cast<size_t>(at) % perGroup);
            else if (at > static_cast<int>(rows) + t)
                to = triStep + perValue * static_cast<size_t>(at - static_cast<int>(rows));
            else
                packed = false;
            if (to) {
                to[0] = lowerValues[perValue * j];
                if (complex)
                    to[1] = lowerValues[2 * j + 1];
            }
        }
    }
    for (size_t i = 0; i < rows; i++)
        slot[lowerIds[lowerStart[last] + i]] = -1;
    for (int t = 1; t < width; t++)
        slot[active->rowIdAt[first + t]] = -1;
    if (!packed) {
        active->snodeIds.resize(node.idsAt);
        active->snodeRect.resize(node.rectAt);
        active->snodeTri.resize(node.triAt);
        return false;
    }
    if (active->snodeU.size() < perValue * width)
        active->snodeU.resize(perValue * width);
    active->snodeOf[first] = static_cast<int>(active->snodes.size());
    active->snodes.push_back(node);
    return true;
}

// The same in complex mode: values are (real, imaginary) pairs, four
// shared rows to a group, their parts held in registers across the run.
static void sparse_apply_supernode_complex(SparseActive* active, const SparseSupernode& node, int t0)
{
    double* work = active->work.data();
    const int* rowIds = active->rowIdAt.data() + node.first;
    const double* reciprocal = active->reciprocal.data() + 2 * static_cast<size_t>(node.first);
    const int width = node.width;
    double* u = active->snodeU.data();
    for (int t = t0; t < width; t++) {
        u[2 * t] = work[2 * rowIds[t]];
        u[2 * t + 1] = work[2 * rowIds[t] + 1];
    }
    const double* tri = active->snodeTri.data() + node.triAt;
    for (int t = t0; t < width; t++) {
        const double pr = reciprocal[2 * t];
        const double pi = reciprocal[2 * t + 1];
        const double ur = u[2 * t] * pr - u[2 * t + 1] * pi;
        const double ui = u[2 * t] * pi + u[2 * t + 1] * pr;
        u[2 * t] = ur;
        u[2 * t + 1] = ui;
        const double* l = tri + 2 * (sparse_supernode_tri_offset(width, t) - (t + 1));
        for (int s = t + 1; s < width; s++) {
            u[2 * s] -= ur * l[2 * s] - ui * l[2 * s + 1];
            u[2 * s + 1] -= ur * l[2 * s + 1] + ui * l[2 * s];
        }
    }
    for (int t = t0; t < width; t++) {
        work[2 * rowIds[t]] = u[2 * t];
        work[2 * rowIds[t] + 1] = u[2 * t + 1];
    }
    const int* ids = active->snodeIds.data() + node.idsAt;
    const double* rect = active->snodeRect.data() + node.rectAt;
    for (int g = 0; g < node.rows; g += 4) {
        const int lanes = node.rows - g < 4 ? node.rows - g : 4;
        double xr[4] = {0.0, 0.0, 0.0, 0.0};
        double xi[4] = {0.0, 0.0, 0.0, 0.0};
        for (int q = 0; q < lanes; q++) {
            xr[q] = work[2 * ids[g + q]];
            xi[q] = work[2 * ids[g + q] + 1];
        }
        const double* block = rect + static_cast<size_t>(g) * 2 * width;
        sparse_subtract_four_complex(xr, xi, lanes, u, t0, width,
                                     [block](int t) { return block + 8 * static_cast<size_t>(t); });
        for (int q = 0; q < lanes; q++) {
            work[2 * ids[g + q]] = xr[q];
            work[2 * ids[g + q] + 1] = xi[q];
        }
    }
}

static void sparse_apply_steps_complex(SparseActive* active)
{
    double* work = active->work.data();
    const int* rowIdAt = active->rowIdAt.data();
    const size_t* lowerStart = active->lowerStart.data();
    const int* lowerIds = active->lowerIds.data();
    const double* lowerValues = active->lowerValues.data();
    const double* reciprocal = active->reciprocal.data();
    const std::vector<int>& steps = active->stepsToApply;
    for (size_t i = 0; i < steps.size(); i++) {
        const int k = steps[i];
        size_t lastAt = 0;
        if (const SparseSupernode* node = sparse_packed_run_at(active, i, &lastAt)) {
            sparse_apply_supernode_complex(active, *node, k - node->first);
            i = lastAt;
            continue;
        }
        double* w = work + 2 * rowIdAt[k];
        const double pr = reciprocal[2 * k];
        const double pi = reciprocal[2 * k + 1];
        const double ur = w[0] * pr - w[1] * pi;
        const double ui = w[0] * pi + w[1] * pr;
        w[0] = ur;
        w[1] = ui;
        for (size_t j = lowerStart[k], stop = lowerStart[k + 1]; j < stop; j++) {
            const double* l = lowerValues + 2 * j;
            double* target = work + 2 * lowerIds[j];
            target[0] -= ur * l[0] - ui * l[1];
            target[1] -= ur * l[1] + ui * l[0];
        }
    }
}

void sparse_active_refresh(SparseMatrix* matrix, int col, int step)
{
    SparseActive* active = matrix->Active;
    int& firstPending = active->firstPending[active->colIdAt[col]];
    if (!firstPending)
        return;
    SparseActiveCol& column = active->cols[col];
    const bool complex = matrix->Complex;
    double* work = active->work.data();
    const int* posOf = active->rowPosOf.data();
    SparseArray<int>& ids = column.ids;
    SparseArray<SparseColEntry>& entries = column.entries;
    // Scatter (the structure holds every row a step reaches); the finished
    // rows are the steps to apply, in increasing order.
    std::vector<int>& steps = active->stepsToApply;
    steps.clear();
    for (size_t j = 0, count = ids.size(); j < count; j++) {
        const int id = ids[j];
        if (complex) {
            work[2 * id] = entries[j].re;
            work[2 * id + 1] = entries[j].im;
        } else {
            work[id] = entries[j].re;
        }
        if (posOf[id] < step)
            steps.push_back(posOf[id]);
    }
    std::sort(steps.begin(), steps.end());
    if (complex)
        sparse_apply_steps_complex(active);
    else
        sparse_apply_steps_real(active);
    // Gather; entries of finished rows leave with their final values.
    for (size_t j = 0; j < ids.size();) {
        const int id = ids[j];
        SparseColEntry& entry = entries[j];
        if (complex) {
            entry.re = work[2 * id];
            entry.im = work[2 * id + 1];
        } else {
            entry.re = work[id];
        }
        if (posOf[id] < step) {
            entry.element->Val->Re = entry.re;
            sparse_im(entry.element->Val) = entry.im;
            if (j + 1 < ids.size()) {
                ids[j] = ids.back();
                entry = entries.back();
                sparse_active_set_entry(entry.element, j);
            }
            ids.pop_back();
            entries.pop_back();
            continue;
        }
        j++;
    }
    firstPending = 0;
}

double sparse_active_current_magnitude(SparseMatrix* matrix, const SparseNode* e, int step)
{
    SparseActive* active = matrix->Active;
    const int col = active->colPosOf[e->Col];
    // Steps before the row's last one below a pivot cannot reach it.
    const int firstPending = active->firstPending[e->Col];
    if (firstPending && active->rowCover[e->Row] >= firstPending)
        sparse_active_refresh(matrix, col, step);
    return sparse_entry_magnitude(active->cols[col].entries[sparse_active_entry(e)]);
}

void sparse_active_end(SparseMatrix* matrix)
{
    SparseActive* active = matrix->Active;
    const int n = matrix->Size;
    const long total = matrix->ElementCount;

    // After a complete ordering every value is final already; after one cut
    // short the columns left take the steps made, as a right-looking
    // elimination would have left them.
    for (int c = active->nextStep; c <= n; c++) {
        sparse_active_refresh(matrix, c, active->nextStep);
        for (SparseColEntry& entry : active->cols[c].entries) {
            entry.element->Val->Re = entry.re;
            sparse_im(entry.element->Val) = entry.im;
        }
    }
    // The elements bucketed by row position, read in memory order (with
    // the column position, so that the next pass reads no element); then
    // into the column arrays walking the rows downward, so that columns come
    // out sorted by row; last one walk of the column arrays gives every
    // element its positions and links it into its column and, walking the
    // columns downward, in front of its row's list. Elements lie in memory
    // in the order they were made, so each element is read once in memory
    // order and written once.
    std::vector<int> rowStart(n + 2, 0);
    std::vector<int> colSize(n + 2, 0);
    for (int i = 1; i <= n; i++) {
        rowStart[i + 1] = rowStart[i] + active->rowTotal[active->rowIdAt[i]];
        colSize[i] = active->colTotal[active->colIdAt[i]];
    }
    // An ordering cut short (a singular matrix) leaves arrays of rows and
    // columns that were never finished: large ones are the allocator's,
    // not the pool's, and go back one by one.
    for (SparseActiveCol& col : active->cols) {
        col.ids.release(active->pool);
        col.entries.release(active->pool);
    }
    for (SparseArray<SparseRowEntry>& row : active->rows)
        row.release(active->pool);
    // The active arrays go before the large buckets are made.
    const std::vector<int> rowPosOf = std::move(active->rowPosOf);
    const std::vector<int> colPosOf = std::move(active->colPosOf);
    delete active;
    matrix->Active = nullptr;
    sparse_return_free_memory(matrix);
    struct Placed {
        SparseNode* element;
        int col;
    };
    std::unique_ptr<Placed[]> byRow(new Placed[static_cast<size_t>(total)]);
    std::vector<int> fill(n + 2, 0);
    sparse_each_element(matrix, [&](SparseNode* e) {
        const int row = rowPosOf[e->Row];
        byRow[rowStart[row] + fill[row]++] = {e, colPosOf[e->Col]};
    });
    sparse_traversal_reserve(matrix, total);
    int* colStart = matrix->ColStart;
    // The elements in the traversal's order, for the linking walk (the
    // traversal itself keeps their values).
    std::unique_ptr<SparseNode*[]> colElems(new SparseNode*[static_cast<size_t>(total > 0 ? total : 1)]);
    SparseElement** colValues = matrix->ColElems;
    int* colElemRows = matrix->ColElemRows;
    SparseNode** heads = matrix->ColHeads;
    colStart[1] = 0;
    for (int c = 1; c <= n; c++) {
        colStart[c + 1] = colStart[c] + colSize[c];
        matrix->ColDiagAt[c] = -1;
        fill[c] = colStart[c + 1];
    }
    for (int r = n; r >= 1; r--) {
        for (int i = rowStart[r]; i < rowStart[r + 1]; i++) {
            const int c = byRow[i].col;
            const int at = --fill[c];
            colElems[at] = byRow[i].element;
            colElemRows[at] = r;
            if (r == c)
                matrix->ColDiagAt[c] = at;
        }
    }
    byRow.reset();
    bool diagonalsComplete = true;
    for (int c = 1; c <= n; c++)
        diagonalsComplete = diagonalsComplete && matrix->ColDiagAt[c] >= 0;

    // The walk that links the elements also takes their values into the
    // traversal's value array, so that the factorisation needs no pass of
    // its own to gather them.
    SparseNode** rowHeads = matrix->RowHeads;
    for (int r = 1; r <= n; r++)
        rowHeads[r] = nullptr;
    double* lu = matrix->LUValues;
    const bool complex = matrix->Complex;
    for (int c = n; c >= 1; c--) {
        const int first = colStart[c];
        const int stop = colStart[c + 1];
        heads[c] = first < stop ? colElems[first] : nullptr;
        for (int at = first; at < stop; at++) {
            SparseNode* e = colElems[at];
            const int r = colElemRows[at];
            e->Row = r;
            e->Col = c;
            e->ColNext = at + 1 < stop ? colElems[at + 1] : nullptr;
            e->RowNext = rowHeads[r];
            rowHeads[r] = e;
            colValues[at] = e->Val;
            if (complex) {
                lu[2 * at] = e->Val->Re;
                lu[2 * at + 1] = sparse_im(e->Val);
            } else {
                lu[at] = e->Val->Re;
            }
        }
    }
    matrix->LUComplex = complex;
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

static SparseNode* sparse_find_diagonal(SparseMatrix* matrix, int position, int)
{
    return sparse_active_element_at(matrix, position, position);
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

void sparse_exchange(SparseMatrix* matrix, SparseNode* pivot, int step)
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

