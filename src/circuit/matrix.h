// The simulator's matrix layer over the sparse package: the circuit's
// matrix, the diagonal gmin added before every real factorisation, the
// choice of real or complex arithmetic per factorisation, the column sum
// of the pole-zero analysis and the determinant as a power of two.
//
// A real Newton iteration reorders with mat_pivot_gmin (the first time,
// and after a refactorisation reported a singular matrix) and otherwise
// refactors with mat_factor_gmin; the AC iteration uses mat_pivot_complex
// and sparse_refactor in complex mode. Everything else (clear, elements,
// solves, preordering, counts) is the sparse package called directly.
#pragma once

#include "circuit/param.h"
#include "circuit/util/errors.h"
#include "maths/sparse/sparse.h"

// A new empty complex-capable matrix that grows as elements are asked
// for. 0, or 8 with no matrix.
ErrorCode mat_create(SparseMatrix** matrix);

// Real refactorisation with gmin on the diagonal: 0, 102 when a kept pivot
// is exactly zero, or the result of a full ordering when one is needed.
ErrorCode mat_factor_gmin(SparseMatrix* matrix, double gmin);

// Before the reordering at the start of a transient run: when the order
// chosen so far followed the values (some pivot was not the diagonal of
// the smallest Markowitz product, which failed the thresholds, as in the
// nearly singular first iterations of an operating point) and made
// fill-ins, they are taken out, so that the reordering orders afresh
// on the values now loaded, where the capacitances' companion
// conductances make the diagonals pass. True when it took them out.
bool mat_strip_value_order(SparseMatrix* matrix);

// Real ordering and factorisation with gmin on the diagonal: 0, 102 or 8.
ErrorCode mat_pivot_gmin(SparseMatrix* matrix, double absTolerance, double relTolerance, double gmin);

// Complex ordering and factorisation (no gmin); *interchanges is set to 1.
ErrorCode mat_pivot_complex(SparseMatrix* matrix, double absTolerance, double relTolerance, int* interchanges);

// The largest equation number in use.
int mat_size(const SparseMatrix* matrix);

// Adds gmin to the real part of every existing diagonal element (nothing
// when gmin is 0).
void mat_add_gmin(SparseMatrix* matrix, double gmin);

// Adds the column of external number addedColumn into accumulatingColumn,
// creating the elements it lacks. Returns the matrix's error state.
ErrorCode mat_add_column(SparseMatrix* matrix, int accumulatingColumn, int addedColumn);

// The determinant as mantissa * 2^exponent; 8 for a null matrix, else the
// matrix's error state.
ErrorCode mat_determinant_complex(SparseMatrix* matrix, ComplexValue* mantissa, int* exponent);
