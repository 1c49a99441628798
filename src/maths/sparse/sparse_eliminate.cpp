// One step of the ordering's elimination, with the pivot at (step, step).
//
// The pivot column is brought up to date and finished: its pivot becomes
// the reciprocal, its entries below the pivot (final values of L) go into
// the multiplier store, and the columns of the pivot row take the step
// when they are next refreshed. What is done at once is the structure:
// every pair of a row below the pivot and a column right of it must hold
// an element, made as a fill-in when absent, and the Markowitz numbers
// follow.
//
// Finding the missing pairs walks, per column right of the pivot, its rows
// (or per row below, its columns, whichever costs less), skipping those
// that already hold every pair: a column that received the rows of a
// pivot column whose rows contain this step's (the rows of successive
// pivot columns are often nested) needs no walk.
#include "maths/sparse/sparse_internal.h"

#include <cstdint>
#include <utility>

// The Markowitz counts after a fill-in at (row, col). The products of
// both positions are formed again by the update at the end of the step (the
// row is below the pivot, the column right of it), so they are not formed
// here.
static void sparse_count_fillin(SparseMatrix* matrix, int row, int col)
{
    int* rowCount = matrix->MarkowitzRowCount;
    int* colCount = matrix->MarkowitzColCount;
    rowCount[row]++;
    if (rowCount[row] == 1 && colCount[row] != 0)
        matrix->SingletonCount--;
    colCount[col]++;
    if (rowCount[col] != 0 && colCount[col] == 1)
        matrix->SingletonCount--;
}

// A new element, zero, at (row, col) positions in the active arrays. (The
// ordering dropped the traversal when it began; its end makes it again.)
static void sparse_active_fillin(SparseMatrix* matrix, int row, int col)
{
    SparseActive* active = matrix->Active;
    SparseNode* e = sparse_take_fillin(matrix);
    matrix->FillinCount++;
    matrix->ElementCount++;
    e->Row = active->rowIdAt[row];
    e->Col = active->colIdAt[col];
    active->rowTotal[e->Row]++;
    active->colTotal[e->Col]++;
    SparseActiveCol& column = active->cols[col];
    column.ids.push_back(active->pool, e->Row);
    column.entries.push_back(active->pool, {e, 0.0, 0.0});
    sparse_active_set_entry(e, column.ids.size() - 1);
    SparseArray<SparseRowEntry>& rowEntries = active->rows[row];
    rowEntries.push_back(active->pool, {e->Col, e});
    if (row == col)
        matrix->DiagElems[row] = e;
    sparse_count_fillin(matrix, row, col);
    // A row keeps the entries of finished columns until a walk drops them;
    // one that grows to twice its active size is walked now, so rows stay
    // within twice their active size.
    if (rowEntries.size() > 2 * static_cast<size_t>(matrix->MarkowitzRowCount[row]) + 16)
        sparse_each_in_row(matrix, row, active->nextStep, [](const SparseRowEntry&, int) {});
}

// Fill-ins by columns: each column of walkCols marks its rows in a bit
// set (small enough to stay in the nearest cache), the rows of walkRows not
// marked get a fill-in, and the column's words of the set are cleared.
static void sparse_fill_by_columns(SparseMatrix* matrix)
{
    SparseActive* active = matrix->Active;
    const std::vector<int>& walkRows = active->walkRows;
    const size_t nl = walkRows.size();
    std::vector<int>& walkRowIds = active->walkRowIds;
    walkRowIds.resize(nl);
    for (size_t k = 0; k < nl; k++)
        walkRowIds[k] = active->rowIdAt[walkRows[k]];
    uint64_t* bits = active->rowBits.data();
    const std::vector<int>& walkCols = active->walkCols;
    for (size_t w = 0; w < walkCols.size(); w++) {
        const int col = walkCols[w];
        // The columns lie far apart in memory: the next one's rows start
        // coming in while this one is worked on.
        if (w + 1 < walkCols.size()) {
            const int* next = active->cols[walkCols[w + 1]].ids.items;
            __builtin_prefetch(next);
            __builtin_prefetch(next + 16);
            __builtin_prefetch(next + 32);
            __builtin_prefetch(next + 48);
        }
        const SparseArray<int>& ids = active->cols[col].ids;
        const size_t count = ids.size();
        for (size_t j = 0; j < count; j++)
            bits[ids[j] >> 6] |= uint64_t(1) << (ids[j] & 63);
        for (size_t k = 0; k < nl; k++) {
            const int id = walkRowIds[k];
            if (!((bits[id >> 6] >> (id & 63)) & 1))
                sparse_active_fillin(matrix, walkRows[k], col);
        }
        // The fill-ins were appended after the first `count` ids; those
        // rows were never marked.
        for (size_t j = 0; j < count; j++)
            bits[ids[j] >> 6] = 0;
    }
}

// Fill-ins by rows: the same with the roles of rows and columns exchanged.
static void sparse_fill_by_rows(SparseMatrix* matrix)
{
    SparseActive* active = matrix->Active;
    const std::vector<int>& walkCols = active->walkCols;
    const size_t nu = walkCols.size();
    int* colState = active->colState.data();
    int* matched = active->matched.data();
    for (size_t i = 0; i < nu; i++)
        colState[active->colIdAt[walkCols[i]]] = static_cast<int>(i) + 1;
    for (int row : active->walkRows) {
        const int pass = ++active->pass;
        SparseArray<SparseRowEntry>& entries = active->rows[row];
        size_t found = 0;
        for (size_t j = 0; j < entries.size();) {
            const int state = colState[entries[j].id];
            if (state < 0) {
                entries[j] = entries.back();
                entries.pop_back();
                continue;
            }
            if (state > 0) {
                matched[state - 1] = pass;
                found++;
            }
            j++;
        }
        if (found == nu)
            continue;
        for (size_t i = 0; i < nu; i++)
            if (matched[i] != pass)
                sparse_active_fillin(matrix, row, walkCols[i]);
    }
    for (size_t i = 0; i < nu; i++)
        colState[active->colIdAt[walkCols[i]]] = 0;
}

// Every pair of a row below the pivot and a column right of it gets its
// element. The rows and columns that need a walk are chosen first (see the
// covers in sparse_internal.h); the cheaper side is walked.
static void sparse_make_fillins(SparseMatrix* matrix, int step)
{
    SparseActive* active = matrix->Active;
    const std::vector<int>& lowerRows = active->lowerRows;
    const std::vector<int>& upperCols = active->upperCols;
    std::vector<int>& walkRows = active->walkRows;
    std::vector<int>& walkCols = active->walkCols;
    int* rowCover = active->rowCover.data();
    int* colCover = active->colCover.data();

    // Are this step's rows (columns) within the previous step's?
    bool rowsNested = step > active->firstStep;
    for (int row : lowerRows)
        rowsNested = rowsNested && rowCover[active->rowIdAt[row]] == step - 1;
    bool colsNested = step > active->firstStep;
    for (int col : upperCols)
        colsNested = colsNested && colCover[active->colIdAt[col]] == step - 1;
    if (!rowsNested)
        active->lowerChain = step;
    if (!colsNested)
        active->upperChain = step;

    walkRows.clear();
    walkCols.clear();
    if (!lowerRows.empty() && !upperCols.empty()) {
        long colCost = 0;
        long rowCost = 0;
        for (int col : upperCols) {
            if (colCover[active->colIdAt[col]] < active->lowerChain) {
                walkCols.push_back(col);
                colCost += matrix->MarkowitzColCount[col] + 1;
            }
        }
        for (int row : lowerRows) {
            if (rowCover[active->rowIdAt[row]] < active->upperChain) {
                walkRows.push_back(row);
                rowCost += matrix->MarkowitzRowCount[row] + 1;
            }
        }
        // Only pairs of a walked row and a walked column can be missing.
        // A single pair on the diagonal that exists needs no walk either.
        bool diagonalOnly = walkRows.size() == 1 && walkCols.size() == 1 && walkRows[0] == walkCols[0] &&
                            matrix->DiagElems[walkRows[0]];
        if (!walkRows.empty() && !walkCols.empty() && !diagonalOnly) {
            if (colCost <= rowCost)
                sparse_fill_by_columns(matrix);
            else
                sparse_fill_by_rows(matrix);
        }
    }
    for (int row : lowerRows)
        rowCover[active->rowIdAt[row]] = step;
    for (int col : upperCols)
        colCover[active->colIdAt[col]] = step;
}

// Supernodes: does this step carry on the run of the step before (the
// rows below its pivot, with its pivot row, are exactly the previous
// step's, and the run is not at its longest)? When not, the run before has
// ended and is packed, and its single steps leave the multiplier store.
// Called before the step's multipliers are stored; rowCover still says
// which rows the previous step's pivot column held.
static void sparse_follow_supernode(SparseMatrix* matrix, int step, const SparseActiveCol& pivotCol, size_t pivotAt)
{
    constexpr int SPARSE_SHORTEST_PACKED_RUN = 4;
    // Longer runs are cut: a run is packed only once it has ended, and
    // until then its steps are taken one at a time.
    constexpr int SPARSE_LONGEST_RUN = 32;
    SparseActive* active = matrix->Active;
    std::vector<size_t>& lowerStart = active->lowerStart;
    const int* rowCover = active->rowCover.data();
    const size_t below = pivotCol.ids.size() - 1;
    bool carriesOn = step > active->firstStep &&
                     lowerStart[step] - lowerStart[step - 1] == below + 1 &&
                     rowCover[active->rowIdAt[step]] == step - 1;
    for (size_t j = 0; j <= below && carriesOn; j++)
        carriesOn = j == pivotAt || rowCover[pivotCol.ids[j]] == step - 1;
    if (carriesOn && step - active->snodeFirst[step - 1] < SPARSE_LONGEST_RUN) {
        active->snodeFirst[step] = active->snodeFirst[step - 1];
        return;
    }
    active->snodeFirst[step] = step;
    if (step == active->firstStep)
        return;
    const int first = active->snodeFirst[step - 1];
    if (step - first >= SPARSE_SHORTEST_PACKED_RUN &&
        sparse_active_pack_supernode(active, first, step - first, matrix->Complex)) {
        const size_t keep = lowerStart[first];
        active->lowerIds.resize(keep);
        active->lowerValues.resize(keep * (matrix->Complex ? 2 : 1));
        for (int k = first + 1; k <= step; k++)
            lowerStart[k] = keep;
    }
}

void sparse_active_eliminate(SparseMatrix* matrix, int step)
{
    SparseActive* active = matrix->Active;
    std::vector<int>& lowerRows = active->lowerRows;
    std::vector<int>& upperCols = active->upperCols;
    lowerRows.clear();
    upperCols.clear();

    sparse_active_refresh(matrix, step, step);
    SparseActiveCol& pivotCol = active->cols[step];
    const size_t pivotAt = sparse_active_entry(matrix->DiagElems[step]);
    SparseColEntry& pivotEntry = pivotCol.entries[pivotAt];
    if (sparse_entry_magnitude(pivotEntry) == 0.0) {
        matrix->SingularAtRow = matrix->RowIntToExt[step];
        matrix->SingularAtCol = matrix->ColIntToExt[step];
        matrix->ErrorState = ERR_SINGULAR;
        return;
    }

    // The pivot and the multipliers below it are final.
    const bool complex = matrix->Complex;
    double* reciprocal = &active->reciprocal[2 * static_cast<size_t>(step)];
    if (complex) {
        sparse_complex_reciprocal(pivotEntry.re, pivotEntry.im, &reciprocal[0], &reciprocal[1]);
        pivotEntry.im = reciprocal[1];
    } else {
        reciprocal[0] = 1.0 / pivotEntry.re;
        reciprocal[1] = 0.0;
    }
    pivotEntry.re = reciprocal[0];
    sparse_follow_supernode(matrix, step, pivotCol, pivotAt);
    const int* rowPosOf = active->rowPosOf.data();
    for (size_t j = 0, count = pivotCol.ids.size(); j < count; j++) {
        const SparseColEntry& entry = pivotCol.entries[j];
        entry.element->Val->Re = entry.re;
        sparse_im(entry.element->Val) = entry.im;
        if (j == pivotAt)
            continue;
        active->lowerIds.push_back(pivotCol.ids[j]);
        active->lowerValues.push_back(entry.re);
        if (complex)
            active->lowerValues.push_back(entry.im);
        lowerRows.push_back(rowPosOf[pivotCol.ids[j]]);
    }
    active->lowerStart[step + 1] = active->lowerIds.size();

    // The pivot row: its columns take the step when next refreshed.
    int* firstPending = active->firstPending.data();
    sparse_each_in_row(matrix, step, step, [&](const SparseRowEntry& entry, int col) {
        if (col > step) {
            upperCols.push_back(col);
            if (!firstPending[entry.id])
                firstPending[entry.id] = step;
        }
    });

    sparse_make_fillins(matrix, step);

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
    // The step's own row and column are finished.
    active->rows[step].release(active->pool);
    pivotCol.ids.release(active->pool);
    pivotCol.entries.release(active->pool);
    active->colState[active->colIdAt[step]] = -1;
    active->nextStep = step + 1;
}
