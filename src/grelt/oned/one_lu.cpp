// The refactorisations and solves of a one-dimensional device's systems
// with a fixed elimination list (one_lu.h).
#include "grelt/oned/one_lu.h"

#include "grelt/oned/one_dim.h"

#include "circuit/util/memory.h"
#include "maths/sparse/sparse.h"

#include <bit>
#include <cstdint>

namespace {

// Whether the list still describes the matrix: the same ordering and
// traversal, in real mode.
bool listFits(const OneDimLU* lu, const SparseMatrix* m)
{
    return lu && lu->matrix == m && !m->OrderingNeeded && !m->Complex && m->TraversalReady &&
           m->ColElemRows == lu->traversalRows && m->ColStart[m->Size + 1] == lu->entries;
}

// The exponent bits of an infinity or NaN are all set; testing them
// keeps the gathers free of a chain of floating-point additions.
constexpr uint64_t EXPONENT = 0x7ff0000000000000u;

// The matrix's values into the list's array: false when one is not finite.
bool gather(OneDimLU* lu, const SparseMatrix* m)
{
    SparseElement* const* elems = m->ColElems;
    double* x = lu->values;
    uint64_t nonFinite = 0;
    for (int i = 0, count = lu->entries; i < count; i++) {
        const double v = elems[i]->Re;
        x[i] = v;
        nonFinite |= (std::bit_cast<uint64_t>(v) & EXPONENT) == EXPONENT;
    }
    return !nonFinite;
}

// gather, clearing each element for the next load as its value is taken
// (one pass over the elements instead of two); the values are kept in
// saved as well, for restore.
bool gatherClearing(OneDimLU* lu, const SparseMatrix* m)
{
    SparseElement* const* elems = m->ColElems;
    double* x = lu->values;
    double* saved = lu->saved;
    uint64_t nonFinite = 0;
    for (int i = 0, count = lu->entries; i < count; i++) {
        SparseElement* e = elems[i];
        const double v = e->Re;
        e->Re = 0.0;
        x[i] = v;
        saved[i] = v;
        nonFinite |= (std::bit_cast<uint64_t>(v) & EXPONENT) == EXPONENT;
    }
    return !nonFinite;
}

// The values gatherClearing took back into the elements.
void restore(const OneDimLU* lu, const SparseMatrix* m)
{
    SparseElement* const* elems = m->ColElems;
    const double* saved = lu->saved;
    for (int i = 0, count = lu->entries; i < count; i++)
        elems[i]->Re = saved[i];
}

// The elimination, step by step in pivot order: false at a zero pivot.
bool eliminate(OneDimLU* lu, const SparseMatrix* m)
{
    double* x = lu->values;
    const int* start = m->ColStart;
    const int* diagAt = m->ColDiagAt;
    const int* upperAt = m->RowUpperIndex;
    const int* upperStart = m->RowUpperStart;
    const int* targets = lu->targets;
    for (int k = 1, n = lu->size; k <= n; k++) {
        const int d = diagAt[k];
        if (x[d] == 0.0)
            return false;
        const double reciprocal = 1.0 / x[d];
        x[d] = reciprocal;
        const double* l = x + d + 1;
        const int below = start[k + 1] - d - 1;
        for (int j = upperStart[k], stop = upperStart[k + 1]; j < stop; j++) {
            const double u = x[upperAt[j]] * reciprocal;
            x[upperAt[j]] = u;
            const int* to = targets + lu->targetStart[j];
            for (int b = 0; b < below; b++)
                x[to[b]] -= u * l[b];
        }
    }
    return true;
}

} // namespace

bool ONEluSetup(OneDimDevice* device)
{
    ONEluRelease(device);
    const SparseMatrix* m = device->matrix;
    if (!m || m->OrderingNeeded || m->Complex || !m->TraversalReady || m->Size < 1)
        return false;
    const int n = m->Size;
    const int* start = m->ColStart;
    const int* diagAt = m->ColDiagAt;
    const int* rows = m->ColElemRows;
    const int* upperStart = m->RowUpperStart;
    const int uppers = upperStart[n + 1];
    int* targetStart = mem_alloc_array<int>(static_cast<size_t>(uppers + 1));
    int total = 0;
    for (int k = 1; k <= n; k++) {
        for (int j = upperStart[k]; j < upperStart[k + 1]; j++) {
            targetStart[j] = total;
            total += start[k + 1] - diagAt[k] - 1;
        }
    }
    targetStart[uppers] = total;
    int* targets = mem_alloc_array<int>(static_cast<size_t>(total + 1));
    // Column by column: where each row's entry of the column is, and for
    // each U entry of the column (row k) the entries its products with
    // step k's multipliers go to.
    int* place = mem_alloc_array<int>(static_cast<size_t>(n + 1));
    int* placedIn = mem_alloc_array<int>(static_cast<size_t>(n + 1));
    int* rowSlot = mem_alloc_array<int>(static_cast<size_t>(start[n + 1] + 1));
    for (int j = 0; j < uppers; j++)
        rowSlot[m->RowUpperIndex[j]] = j;
    bool complete = true;
    for (int c = 1; c <= n && complete; c++) {
        for (int i = start[c]; i < start[c + 1]; i++) {
            place[rows[i]] = i;
            placedIn[rows[i]] = c;
        }
        for (int i = start[c]; i < diagAt[c] && complete; i++) {
            const int k = rows[i];
            int* to = targets + targetStart[rowSlot[i]];
            for (int b = diagAt[k] + 1; b < start[k + 1]; b++) {
                complete = complete && placedIn[rows[b]] == c;
                *to++ = place[rows[b]];
            }
        }
    }
    mem_release(place);
    mem_release(placedIn);
    mem_release(rowSlot);
    if (!complete) {
        mem_release(targets);
        mem_release(targetStart);
        return false;
    }
    OneDimLU* lu = mem_alloc_array<OneDimLU>(1);
    lu->matrix = m;
    lu->traversalRows = rows;
    lu->entries = start[n + 1];
    lu->size = n;
    lu->targets = targets;
    lu->targetStart = targetStart;
    lu->values = mem_alloc_array<double>(static_cast<size_t>(lu->entries));
    lu->saved = mem_alloc_array<double>(static_cast<size_t>(lu->entries));
    lu->work = mem_alloc_array<double>(static_cast<size_t>(n + 2));
    device->lu = lu;
    return true;
}

void ONEluRelease(OneDimDevice* device)
{
    OneDimLU* lu = device->lu;
    if (!lu)
        return;
    mem_release(lu->targets);
    mem_release(lu->targetStart);
    mem_release(lu->values);
    mem_release(lu->saved);
    mem_release(lu->work);
    mem_release(lu);
    device->lu = nullptr;
}

ErrorCode ONErefactor(OneDimDevice* device)
{
    OneDimLU* lu = device->lu;
    SparseMatrix* m = device->matrix;
    if (listFits(lu, m) && !m->Factored) {
        // The elements are cleared for the next load while they are at
        // hand, as the package's refactorisation leaves them; when the
        // list declines they get their values back for the package.
        if (m->PrevComplex) {
            if (gather(lu, m) && eliminate(lu, m)) {
                lu->current = true;
                return ERR_OK;
            }
        } else {
            if (gatherClearing(lu, m) && eliminate(lu, m)) {
                lu->current = true;
                m->ElementsCleared = 1;
                return ERR_OK;
            }
            restore(lu, m);
        }
    }
    ONEluStale(lu);
    return sparse_refactor(m);
}

bool ONEluFactored(const OneDimDevice* device)
{
    const OneDimLU* lu = device->lu;
    return lu && lu->current && listFits(lu, device->matrix) && !device->matrix->Factored;
}

void ONEsolve(OneDimDevice* device, const double* rhs, double* solution)
{
    if (!ONEluFactored(device)) {
        sparse_solve(device->matrix, rhs, solution, nullptr, nullptr);
        return;
    }
    const OneDimLU* lu = device->lu;
    const SparseMatrix* m = device->matrix;
    const int n = lu->size;
    const double* f = lu->values;
    const int* rows = m->ColElemRows;
    const int* start = m->ColStart;
    const int* diagAt = m->ColDiagAt;
    const int* upperAt = m->RowUpperIndex;
    const int* upperCols = m->RowUpperCols;
    const int* upperStart = m->RowUpperStart;
    double* x = lu->work;
    for (int k = 1; k <= n; k++)
        x[k] = rhs[m->RowIntToExt[k]];
    // Forward: L with its reciprocal pivots, column by column; a zero
    // value takes no step. Each unknown mostly waits for the one before:
    // the value just formed for the next row stays in a register.
    double next = x[1];
    for (int k = 1; k <= n; k++) {
        double t = next;
        next = x[k + 1];
        if (t == 0.0)
            continue;
        const int d = diagAt[k];
        t *= f[d];
        x[k] = t;
        for (int j = d + 1, stop = start[k + 1]; j < stop; j++) {
            const int row = rows[j];
            const double value = x[row] - t * f[j];
            x[row] = value;
            if (row == k + 1)
                next = value;
        }
    }
    // Backward: U's rows, their columns in increasing order.
    double previous = 0.0;
    for (int k = n; k >= 1; k--) {
        double t = x[k];
        for (int j = upperStart[k], stop = upperStart[k + 1]; j < stop; j++) {
            const int col = upperCols[j];
            t -= f[upperAt[j]] * (col == k + 1 ? previous : x[col]);
        }
        x[k] = t;
        previous = t;
    }
    for (int k = 1; k <= n; k++)
        solution[m->ColIntToExt[k]] = x[k];
}
