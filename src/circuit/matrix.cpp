/*
 * Sets the arithmetic mode before handing the circuit's matrix to the sparse package for
 * factoring, and passes that package's error codes back. The reordering path adds gmin to the
 * stored diagonals first, while the refactoring path hands gmin down as an argument. Column
 * addition and the determinant carry both real and imaginary parts.
 */
#include "circuit/matrix.h"

#include "circuit/util/numbers.h"

#include <algorithm>
#include <cmath>

ErrorCode mat_create(SparseMatrix** matrix)
{
    ErrorCode error = ERR_OK;
    *matrix = sparse_create(0, true, &error);
    if (error != ERR_OK) {
        *matrix = nullptr;
        return error;
    }
    return ERR_OK;
}

// The sum goes into the stored elements, so a second call without reloading them adds gmin again.
// Rows without a diagonal element are skipped, not given one.
void mat_add_gmin(SparseMatrix* matrix, double gmin)
{
    if (gmin == 0.0)
        return;
    for (int i = matrix->Size; i >= 1; i--) {
        SparseNode* diagonal = matrix->DiagElems[i];
        if (diagonal)
            diagonal->Val->Re += gmin;
    }
}

ErrorCode mat_factor_gmin(SparseMatrix* matrix, double gmin)
{
    sparse_mode_real(matrix);
    return sparse_refactor_diagonal(matrix, gmin);
}

bool mat_strip_value_order(SparseMatrix* matrix)
{
    const int fillins = sparse_fillin_count(matrix);
    if (fillins == 0 || matrix->ValuePivots == 0)
        return false;
    return sparse_strip_fillins(matrix) > 0;
}

ErrorCode mat_pivot_gmin(SparseMatrix* matrix, double absTolerance, double relTolerance, double gmin)
{
    sparse_mode_real(matrix);
    mat_add_gmin(matrix, gmin);
    // The package takes the relative tolerance first, the reverse of this function's parameters.
    return sparse_pivot_factor(matrix, relTolerance, absTolerance);
}

ErrorCode mat_pivot_complex(SparseMatrix* matrix, double absTolerance, double relTolerance, int* interchanges)
{
    *interchanges = 1;
    sparse_mode_complex(matrix);
    return sparse_pivot_factor(matrix, relTolerance, absTolerance);
}

int mat_size(const SparseMatrix* matrix)
{
    return matrix->ExternalSize;
}

ErrorCode mat_add_column(SparseMatrix* matrix, int accumulatingColumn, int addedColumn)
{
    // Column lists are kept by internal number, whereas sparse_element_at is given external ones,
    // hence the translation here and of each row below.
    int from = matrix->ColExtToInt[addedColumn];
    for (SparseNode* added = matrix->ColHeads[from]; added; added = added->ColNext) {
        // The element of the accumulating column in the same internal row,
        // created in its sorted place when absent.
        SparseElement* target = sparse_element_at(matrix, matrix->RowIntToExt[added->Row], accumulatingColumn);
        if (!target)
            break;
        target->Re += added->Val->Re;
        sparse_im(target) += sparse_im(added->Val);
    }
    return sparse_error(matrix);
}

ErrorCode mat_determinant_complex(SparseMatrix* matrix, ComplexValue* mantissa, int* exponent)
{
    if (!matrix)
        return ERR_NO_MEMORY;
    int decimal = 0;
    double re = 0.0;
    double im = 0.0;
    sparse_determinant(matrix, &decimal, &re, &im);

    const double ln10 = 2.302585092994046;
    const double ln2 = 0.6931471805599453;
    // Turns 10^decimal into 2^whole * scale: decimal 3 gives y of about 9.966, whole 9 and scale
    // about 1.953, and 1.953 * 512 is 1000.
    double y = decimal * ln10 / ln2;
    double whole = std::trunc(y);
    double fraction = y - whole;
    double scale = std::pow(2.0, fraction);
    re *= scale;
    im *= scale;

    int e = 0;
    // With one part zero, e never drops below 0: 12 becomes 1.5 with e 3, but 0.25 stays 0.25 with
    // e 0.
    if (re != 0.0)
        e = std::max(static_cast<int>(std::logb(re)), im != 0.0 ? static_cast<int>(std::logb(im)) : 0);
    else if (im != 0.0)
        e = std::max(0, static_cast<int>(std::logb(im)));
    *exponent = static_cast<int>(whole) + e;
    mantissa->real = scale_pow2(re, -e);
    mantissa->imag = scale_pow2(im, -e);
    return matrix->ErrorState;
}
