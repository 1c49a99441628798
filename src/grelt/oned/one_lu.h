// The refactorisations and solves of a one-dimensional device's systems
// with a fixed elimination list.
//
// A one-dimensional device's matrices have a handful of entries a column,
// where the sparse package's general refactorisation spends more on finding
// its way than on arithmetic. Once the matrix is ordered, the device lists,
// step by step in the pivot order, the entries every product of the step's
// multipliers and U values goes to; each refactorisation then takes the
// values into an array laid out as the matrix's own column traversal and
// runs down the list. Every entry receives the same products and
// differences in the same order as in the package's factorisation (the
// steps in pivot order, U values scaled by the reciprocal pivot), and the
// solves repeat the package's substitutions on these factors: the results
// are the same to the bit.
//
// The list, with the traversal it walks, depends on the matrix's structure
// and pivot order alone: the devices of one mesh, whose matrices take one
// order, share one (counted) copy of it, which stays in cache from device
// to device. It is built once per structure, found through the device's
// order peer, and nothing is allocated afterwards. A matrix in complex mode
// or reordered since, a zero pivot or a value that is not finite leave the
// work to the sparse package.
#pragma once

#include "circuit/util/errors.h"

struct OneDimDevice;
struct SparseMatrix;

// The traversal of an ordered matrix (its column lists with their rows and
// diagonals, its rows' U entries, its numbering) and the elimination list
// on it, shared by every matrix with that traversal.
struct OneDimLUShape {
    int users;
    int size;
    int entries;  // traversal entries
    int uppers;   // U entries
    const int* colStart;    // 1 .. size + 1
    const int* diagAt;      // 1 .. size
    const int* rows;        // by traversal entry
    const int* upperAt;     // by U entry: its traversal entry
    const int* upperCols;   // by U entry
    const int* upperStart;  // 1 .. size + 1
    const int* rowIntToExt;  // 1 .. size
    const int* colIntToExt;  // 1 .. size
    // For the U entry j, the entries targets[targetStart[j] ..] that its
    // product with each multiplier of its row's step goes to, in the
    // multipliers' order.
    const int* targets;
    const int* targetStart;  // 0 .. uppers
    int* block;  // the one allocation every array above lies in
};

struct OneDimLU {
    const SparseMatrix* matrix;  // the matrix it was built for
    const int* traversalRows;    // the matrix's traversal when built
    int entries;                 // traversal entries then
    int size;
    OneDimLUShape* shape;
    double* values;  // by traversal entry: the values, then the factors
    double* work;    // 1 .. size
    bool current;    // holds the factors of the matrix's present values
};

// Builds the device's list for its present (ordered, real, factored)
// matrix, on the order peer's shape of the system when that describes the
// matrix; false when the matrix does not suit one.
bool ONEluSetup(OneDimDevice* device);
void ONEluRelease(OneDimDevice* device);
// Drops the device's hold on the shapes it keeps for its peers.
void ONEluShapesRelease(OneDimDevice* device);
// The refactorisation of the device's present matrix: down the list when it
// has one for the matrix, else (or when the list declines) sparse_refactor.
ErrorCode ONErefactor(OneDimDevice* device);
// The first factorisation of the device's present (never ordered) matrix
// in the pivot order of `ordered`, an ordered matrix of the same structure
// (sparse_factor_in_order_by): down a list built for the matrix, with the
// package's pivot test of that factorisation; a matrix the list does not
// suit is factored by the package, and one whose pivot fails the test
// orders itself.
ErrorCode ONEluFirstFactor(OneDimDevice* device, const SparseMatrix* ordered);
// The device's present matrix (ordered, its elements zero) takes the
// factors `values` of another device's list on that shape: false, and no
// list, when its own list would not have the shape.
bool ONEluTakeFactors(OneDimDevice* device, const OneDimLUShape* shape, const double* values);
// True when the list's factors are those of the matrix's present values.
bool ONEluFactored(const OneDimDevice* device);
// Solves with the present factors (the list's or the matrix's), real mode.
void ONEsolve(OneDimDevice* device, const double* rhs, double* solution);
// Marks the list's factors stale (the matrix is being loaded again).
inline void ONEluStale(OneDimLU* lu)
{
    if (lu)
        lu->current = false;
}
