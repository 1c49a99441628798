// The refactorisations and solves of a one-dimensional device's systems
// with a fixed elimination list (one_lu.h).
#include "grelt/oned/one_lu.h"

#include "grelt/oned/one_dim.h"

#include "circuit/util/memory.h"
#include "maths/sparse/sparse.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace {

// Whether the list still describes the matrix: the same ordering and
// traversal, in real mode.
bool listFits(const OneDimLU* lu, const SparseMatrix* m)
{
    return lu && lu->matrix == m && !m->OrderingNeeded && !m->Complex && m->TraversalReady &&
           m->ColElemRows == lu->traversalRows && m->ColStart[m->Size + 1] == lu->entries;
}

// The matrix's values into the list's array: false when one is not finite.
bool gather(OneDimLU* lu, const SparseMatrix* m)
{
    SparseElement* const* elems = m->ColElems;
    double* x = lu->values;
    // The exponent bits of an infinity or NaN are all set; testing them
    // keeps the loop free of a chain of floating-point additions.
    constexpr uint64_t EXPONENT = 0x7ff0000000000000u;
    uint64_t nonFinite = 0;
    for (int i = 0, count = lu->entries; i < count; i++) {
        const double v = elems[i]->Re;
        x[i] = v;
        nonFinite |= (std::bit_cast<uint64_t>(v) & EXPONENT) == EXPONENT;
    }
    return !nonFinite;
}

// The elimination, step by step in pivot order: false at a zero pivot,
// and with Checked at a pivot that is not above tolerance times the
// largest entry below it (the test of a first factorisation in a taken
// order).
template <bool Checked = false>
bool eliminate(OneDimLU* lu, double tolerance = 0.0)
{
    const OneDimLUShape* shape = lu->shape;
    double* x = lu->values;
    const int* start = shape->colStart;
    const int* diagAt = shape->diagAt;
    const int* upperAt = shape->upperAt;
    const int* upperStart = shape->upperStart;
    const int* targets = shape->targets;
    const int* targetStart = shape->targetStart;
    for (int k = 1, n = shape->size; k <= n; k++) {
        const int d = diagAt[k];
        if (x[d] == 0.0)
            return false;
        const double* l = x + d + 1;
        const int below = start[k + 1] - d - 1;
        if constexpr (Checked) {
            double largest = 0.0;
            for (int b = 0; b < below; b++)
                largest = std::max(largest, std::fabs(l[b]));
            if (!(tolerance * largest < std::fabs(x[d])))
                return false;
        }
        const double reciprocal = 1.0 / x[d];
        x[d] = reciprocal;
        for (int j = upperStart[k], stop = upperStart[k + 1]; j < stop; j++) {
            const double u = x[upperAt[j]] * reciprocal;
            x[upperAt[j]] = u;
            const int* to = targets + targetStart[j];
            for (int b = 0; b < below; b++)
                x[to[b]] -= u * l[b];
        }
    }
    return true;
}

// Whether the shape describes the matrix's traversal and numbering.
bool shapeFits(const OneDimLUShape* shape, const SparseMatrix* m)
{
    const int n = m->Size;
    if (!shape || shape->size != n || shape->entries != m->ColStart[n + 1] || shape->uppers != m->RowUpperStart[n + 1])
        return false;
    auto same = [](const int* a, const int* b, int from, int to) { return std::equal(a + from, a + to, b + from); };
    return same(shape->colStart, m->ColStart, 1, n + 2) && same(shape->diagAt, m->ColDiagAt, 1, n + 1) &&
           same(shape->rows, m->ColElemRows, 0, shape->entries) &&
           same(shape->upperAt, m->RowUpperIndex, 0, shape->uppers) &&
           same(shape->upperCols, m->RowUpperCols, 0, shape->uppers) &&
           same(shape->upperStart, m->RowUpperStart, 1, n + 2) && same(shape->rowIntToExt, m->RowIntToExt, 1, n + 1) &&
           same(shape->colIntToExt, m->ColIntToExt, 1, n + 1);
}

// The matrix's traversal and numbering copied, and the elimination list
// on them; null when the list would not be complete (an update with no
// entry to go to). No device holds it yet.
OneDimLUShape* buildShape(const SparseMatrix* m)
{
    const int n = m->Size;
    const int* start = m->ColStart;
    const int* diagAt = m->ColDiagAt;
    const int* rows = m->ColElemRows;
    const int* upperStart = m->RowUpperStart;
    const int entries = start[n + 1];
    const int uppers = upperStart[n + 1];
    int total = 0;
    for (int k = 1; k <= n; k++)
        total += (upperStart[k + 1] - upperStart[k]) * (start[k + 1] - diagAt[k] - 1);
    const size_t sizes[] = { static_cast<size_t>(n + 2), static_cast<size_t>(n + 2), static_cast<size_t>(entries),
                             static_cast<size_t>(uppers), static_cast<size_t>(uppers), static_cast<size_t>(n + 2),
                             static_cast<size_t>(n + 2), static_cast<size_t>(n + 2), static_cast<size_t>(uppers + 1),
                             static_cast<size_t>(total + 1) };
    size_t count = 0;
    for (size_t size : sizes)
        count += size;
    int* block = mem_alloc_array<int>(count);
    int* parts[std::size(sizes)];
    for (size_t i = 0, at = 0; i < std::size(sizes); at += sizes[i], i++)
        parts[i] = block + at;
    int* colStart = parts[0];
    int* diag = parts[1];
    int* upperStarts = parts[5];
    int* rowIntToExt = parts[6];
    int* colIntToExt = parts[7];
    int* targetStart = parts[8];
    int* targets = parts[9];
    std::copy(start + 1, start + n + 2, colStart + 1);
    std::copy(diagAt + 1, diagAt + n + 1, diag + 1);
    std::copy(rows, rows + entries, parts[2]);
    std::copy(m->RowUpperIndex, m->RowUpperIndex + uppers, parts[3]);
    std::copy(m->RowUpperCols, m->RowUpperCols + uppers, parts[4]);
    std::copy(upperStart + 1, upperStart + n + 2, upperStarts + 1);
    std::copy(m->RowIntToExt + 1, m->RowIntToExt + n + 1, rowIntToExt + 1);
    std::copy(m->ColIntToExt + 1, m->ColIntToExt + n + 1, colIntToExt + 1);
    total = 0;
    for (int k = 1; k <= n; k++) {
        for (int j = upperStart[k]; j < upperStart[k + 1]; j++) {
            targetStart[j] = total;
            total += start[k + 1] - diagAt[k] - 1;
        }
    }
    targetStart[uppers] = total;
    // Column by column: where each row's entry of the column is, and for
    // each U entry of the column (row k) the entries its products with
    // step k's multipliers go to.
    int* place = mem_alloc_array<int>(static_cast<size_t>(n + 1));
    int* placedIn = mem_alloc_array<int>(static_cast<size_t>(n + 1));
    int* rowSlot = mem_alloc_array<int>(static_cast<size_t>(entries + 1));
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
        mem_release(block);
        return nullptr;
    }
    OneDimLUShape* shape = mem_alloc_array<OneDimLUShape>(1);
    *shape = { 0, n, entries, uppers, colStart, diag, parts[2], parts[3], parts[4], upperStarts, rowIntToExt,
               colIntToExt, targets, targetStart, block };
    return shape;
}

void dropShape(OneDimLUShape* shape)
{
    if (!shape || --shape->users > 0)
        return;
    mem_release(shape->block);
    mem_release(shape);
}

} // namespace

bool ONEluSetup(OneDimDevice* device)
{
    ONEluRelease(device);
    const SparseMatrix* m = device->matrix;
    if (!m || m->OrderingNeeded || m->Complex || !m->TraversalReady || m->Size < 1)
        return false;
    const int system = device->poissonOnly ? 0 : 1;
    OneDimLUShape* shape = nullptr;
    const OneDimDevice* peer = device->orderPeer;
    if (peer && shapeFits(peer->luShapes[system], m))
        shape = peer->luShapes[system];
    else if (shapeFits(device->luShapes[system], m))
        shape = device->luShapes[system];
    else if (!(shape = buildShape(m)))
        return false;
    if (device->luShapes[system] != shape) {
        shape->users++;
        dropShape(device->luShapes[system]);
        device->luShapes[system] = shape;
    }
    shape->users++;
    // The record, its values and its work vector in one zeroed block.
    constexpr size_t head = (sizeof(OneDimLU) + alignof(double) - 1) / alignof(double) * alignof(double);
    const size_t values = static_cast<size_t>(shape->entries);
    const size_t work = static_cast<size_t>(shape->size) + 2;
    auto* block = static_cast<unsigned char*>(mem_alloc(head + sizeof(double) * (values + work)));
    auto* lu = reinterpret_cast<OneDimLU*>(block);
    lu->matrix = m;
    lu->traversalRows = m->ColElemRows;
    lu->entries = shape->entries;
    lu->size = shape->size;
    lu->shape = shape;
    lu->values = reinterpret_cast<double*>(block + head);
    lu->work = lu->values + values;
    device->lu = lu;
    return true;
}

void ONEluRelease(OneDimDevice* device)
{
    OneDimLU* lu = device->lu;
    if (!lu)
        return;
    dropShape(lu->shape);
    mem_release(lu);
    device->lu = nullptr;
}

void ONEluShapesRelease(OneDimDevice* device)
{
    for (OneDimLUShape*& shape : device->luShapes) {
        dropShape(shape);
        shape = nullptr;
    }
}

namespace {

// The list's factors are the matrix's: the elements are cleared for the
// next load while they are at hand, as the package's refactorisation
// leaves them.
void factored(OneDimLU* lu, SparseMatrix* m)
{
    lu->current = true;
    if (!m->PrevComplex) {
        SparseElement* const* elems = m->ColElems;
        for (int i = 0, count = lu->entries; i < count; i++)
            elems[i]->Re = 0.0;
        m->ElementsCleared = 1;
    }
}

// ONEluFirstFactor as the package's ordered-factor step.
int firstFactorDown(SparseMatrix* m, void* context)
{
    auto* device = static_cast<OneDimDevice*>(context);
    if (m != device->matrix || m->PrevComplex)
        return -1;
    // An imaginary part enters the package's pivot test: its own then.
    SparseElement* const* elems = m->ColElems;
    for (int i = 0, count = m->ColStart[m->Size + 1]; i < count; i++) {
        if (sparse_im(elems[i]) != 0.0)
            return -1;
    }
    if (!ONEluSetup(device))
        return -1;
    OneDimLU* lu = device->lu;
    // The package's test fails a value that is not finite.
    if (!gather(lu, m) || !eliminate<true>(lu, m->RelPivotTol)) {
        ONEluRelease(device);
        return 0;
    }
    factored(lu, m);
    return 1;
}

} // namespace

ErrorCode ONErefactor(OneDimDevice* device)
{
    OneDimLU* lu = device->lu;
    SparseMatrix* m = device->matrix;
    if (listFits(lu, m) && !m->Factored && gather(lu, m) && eliminate(lu)) {
        factored(lu, m);
        return ERR_OK;
    }
    ONEluStale(lu);
    return sparse_refactor(m);
}

bool ONEluTakeFactors(OneDimDevice* device, const OneDimLUShape* shape, const double* values)
{
    SparseMatrix* m = device->matrix;
    if (!m || !ONEluSetup(device) || device->lu->shape != shape) {
        ONEluRelease(device);
        return false;
    }
    OneDimLU* lu = device->lu;
    std::copy(values, values + lu->entries, lu->values);
    factored(lu, m);
    return true;
}

ErrorCode ONEluFirstFactor(OneDimDevice* device, const SparseMatrix* ordered)
{
    ONEluRelease(device);
    return sparse_factor_in_order_by(device->matrix, ordered, firstFactorDown, device, nullptr);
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
    const OneDimLUShape* shape = lu->shape;
    const int n = lu->size;
    const double* f = lu->values;
    const int* rows = shape->rows;
    const int* start = shape->colStart;
    const int* diagAt = shape->diagAt;
    const int* upperAt = shape->upperAt;
    const int* upperCols = shape->upperCols;
    const int* upperStart = shape->upperStart;
    const int* rowIntToExt = shape->rowIntToExt;
    const int* colIntToExt = shape->colIntToExt;
    double* x = lu->work;
    for (int k = 1; k <= n; k++)
        x[k] = rhs[rowIntToExt[k]];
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
        solution[colIntToExt[k]] = x[k];
}
