// Preordering for modified nodal analysis, matrix-vector products and the
// determinant.
//
// The preordering gives the zero diagonals of voltage-defined branches the
// symmetric unit entries that the branch equations carry: a column J
// without a diagonal and an entry of magnitude 1 at row R, whose column R
// holds a magnitude-1 entry at row J, swaps with column R.
#include "maths/sparse/sparse_internal.h"

#include <cmath>
#include <utility>

// --- preordering ---

static int sparse_count_twins(SparseMatrix* matrix, int col, SparseNode** twin1, SparseNode** twin2)
{
    // The caller passes a column without a diagonal element. The count stops at two, since the
    // callers only need to tell none, one and several apart; twin1 and twin2 then still hold the
    // first pair found.
    int twins = 0;
    for (SparseNode* p1 = matrix->ColHeads[col]; p1; p1 = p1->ColNext) {
        if (sparse_magnitude(p1) != 1.0)
            continue;
        int row = p1->Row;
        for (SparseNode* p2 = matrix->ColHeads[row]; p2; p2 = p2->ColNext) {
            // The columns are sorted by row, so the first element at row col or beyond settles
            // whether a partner exists. For col 3, a column with rows 1, 2 and 5 is left at 5
            // without a twin.
            if (p2->Row < col)
                continue;
            if (p2->Row == col && sparse_magnitude(p2) == 1.0) {
                if (++twins >= 2)
                    return twins;
                *twin1 = p1;
                *twin2 = p2;
            }
            break;
        }
    }
    return twins;
}

// Swapping the list heads moves whole columns without touching a value. For twins at row 7 of
// column 3 and row 3 of column 7, the second lands at (3, 3) and the first at (7, 7), so both
// columns end up with a diagonal of magnitude 1.
static void sparse_swap_twins(SparseMatrix* matrix, SparseNode* twin1, SparseNode* twin2)
{
    int col1 = twin2->Row;  // twin1 lies in column col1 at row col2
    int col2 = twin1->Row;
    std::swap(matrix->ColHeads[col1], matrix->ColHeads[col2]);
    if (matrix->ColTails) {
        std::swap(matrix->ColTails[col1], matrix->ColTails[col2]);
        std::swap(matrix->ColFlags[col1], matrix->ColFlags[col2]);
    }
    // The external numbers travel with their columns, and the reverse map is rewritten from the
    // swapped entries. Otherwise vectors would be matched to the wrong unknowns.
    std::swap(matrix->ColIntToExt[col1], matrix->ColIntToExt[col2]);
    matrix->ColExtToInt[matrix->ColIntToExt[col1]] = col1;
    matrix->ColExtToInt[matrix->ColIntToExt[col2]] = col2;
    for (SparseNode* e = matrix->ColHeads[col1]; e; e = e->ColNext)
        e->Col = col1;
    for (SparseNode* e = matrix->ColHeads[col2]; e; e = e->ColNext)
        e->Col = col2;
    matrix->DiagElems[col1] = twin2;
    matrix->DiagElems[col2] = twin1;
    // Exchanging two columns flips the sign of the determinant; sparse_determinant applies this
    // parity at its end.
    matrix->OddInterchanges = !matrix->OddInterchanges;
}

void sparse_mna_preorder(SparseMatrix* matrix)
{
    SPARSE_CHECK_MATRIX("sputils", matrix);
    SPARSE_CHECK("sputils", matrix->ErrorState >= 0 && matrix->ErrorState <= 100, "IS_VALID( Matrix )");
    SPARSE_CHECK("sputils", !matrix->Factored, "NOT Matrix->Factored");
    // The swaps update the column lists only, so row lists that already exist would no longer
    // match them.
    if (matrix->RowListsBuilt)
        return;
    sparse_sort_columns(matrix);
    const int size = matrix->Size;
    int start = 1;
    bool anotherPass;
    do {
        anotherPass = false;
        bool swapped = false;
        // Columns with a single candidate pair are swapped at once, as they leave no choice. The
        // first column with several is kept in start for the next pass, because swaps made
        // meanwhile may have settled it.
        for (int col = start; col <= size; col++) {
            if (matrix->DiagElems[col])
                continue;
            SparseNode* twin1 = nullptr;
            SparseNode* twin2 = nullptr;
            int twins = sparse_count_twins(matrix, col, &twin1, &twin2);
            if (twins == 1) {
                sparse_swap_twins(matrix, twin1, twin2);
                swapped = true;
            } else if (twins > 1 && !anotherPass) {
                anotherPass = true;
                start = col;
            }
        }
        // Without a swap, another pass would find the same choices again, so the first ambiguous
        // column takes its first pair. Each repeated pass thus follows a swap that gave a diagonal
        // to a column without one, which is why the loop ends.
        if (anotherPass && !swapped) {
            for (int col = start; col <= size; col++) {
                if (matrix->DiagElems[col])
                    continue;
                SparseNode* twin1 = nullptr;
                SparseNode* twin2 = nullptr;
                if (sparse_count_twins(matrix, col, &twin1, &twin2) > 0)
                    sparse_swap_twins(matrix, twin1, twin2);
                break;
            }
        }
    } while (anotherPass);
}

// --- multiplication ---

static void sparse_prepare_multiply(SparseMatrix* matrix)
{
    SPARSE_CHECK_MATRIX("sputils", matrix);
    SPARSE_CHECK("sputils", !matrix->Factored, "NOT Matrix->Factored");
    sparse_build_row_lists(matrix);
    sparse_make_work_vectors(matrix);
}

void sparse_multiply(SparseMatrix* matrix, const double* vector, double* result, const double* ivector,
                     double* iresult)
{
    sparse_prepare_multiply(matrix);
    if (matrix->Complex) {
        sparse_multiply_complex(matrix, vector, result, ivector, iresult);
        return;
    }
    double* work = matrix->WorkVector;
    const int n = matrix->Size;
    // The whole vector is gathered in internal column order before any result is written, so
    // vector and result may be the same array.
    for (int k = 1; k <= n; k++)
        work[k] = vector[matrix->ColIntToExt[k]];
    for (int k = n; k >= 1; k--) {
        double sum = 0.0;
        for (SparseNode* e = matrix->RowHeads[k]; e; e = e->RowNext)
            sum += e->Val->Re * work[e->Col];
        result[matrix->RowIntToExt[k]] = sum;
    }
}

// The work vector holds pairs, the real part at 2k and the imaginary part at 2k + 1, so unknown 1
// sits in slots 2 and 3. Both imaginary arrays are needed here, while the real product leaves them
// alone.
void sparse_multiply_complex(SparseMatrix* matrix, const double* vector, double* result, const double* ivector,
                             double* iresult)
{
    sparse_prepare_multiply(matrix);
    double* work = matrix->WorkVector;
    const int n = matrix->Size;
    for (int k = 1; k <= n; k++) {
        int e = matrix->ColIntToExt[k];
        work[2 * k] = vector[e];
        work[2 * k + 1] = ivector[e];
    }
    for (int k = n; k >= 1; k--) {
        double re = 0.0;
        double im = 0.0;
        for (SparseNode* e = matrix->RowHeads[k]; e; e = e->RowNext) {
            double vr = work[2 * e->Col];
            double vi = work[2 * e->Col + 1];
            re += vr * e->Val->Re - vi * sparse_im(e->Val);
            im += vr * sparse_im(e->Val) + e->Val->Re * vi;
        }
        int e = matrix->RowIntToExt[k];
        result[e] = re;
        iresult[e] = im;
    }
}

// --- determinant ---

void sparse_determinant(SparseMatrix* matrix, int* exponent, double* mantissa, double* imantissa)
{
    SPARSE_CHECK_MATRIX("sputils", matrix);
    *exponent = 0;
    // Answered before the check for finished factors, so a singular matrix gives 0 with exponent
    // 0.
    if (matrix->ErrorState == ERR_SINGULAR) {
        *mantissa = 0.0;
        if (imantissa)
            *imantissa = 0.0;
        return;
    }
    SPARSE_CHECK("sputils", matrix->Factored && !matrix->OrderingNeeded, "IS_FACTORED( Matrix )");
    // The pivots are read from the diagonal elements below, so the current factors have to be
    // there first.
    sparse_factors_to_elements(matrix);
    const int n = matrix->Size;
    if (!matrix->Complex) {
        double det = 1.0;
        int exp10 = 0;
        for (int k = 1; k <= n; k++) {
            // The diagonal holds reciprocals of the pivots, so dividing multiplies the pivot in: a
            // pivot of 4 is stored as 0.25, and 1 / 0.25 gives 4.
            det /= matrix->DiagElems[k]->Val->Re;
            // Zero has to stay out of the scaling, as multiplying it by 1e12 would never end the
            // second loop.
            if (det != 0.0) {
                while (std::fabs(det) >= 1e12) {
                    det *= 1e-12;
                    exp10 += 12;
                }
                while (std::fabs(det) < 1e-12) {
                    det *= 1e12;
                    exp10 -= 12;
                }
            }
        }
        if (det != 0.0) {
            // The mantissa is brought to a magnitude from 1 up to 10. A product of 3e13 was scaled
            // to 30 with exponent 12, and becomes 3 with exponent 13 here.
            while (std::fabs(det) >= 10.0) {
                det *= 0.1;
                exp10++;
            }
            while (std::fabs(det) < 1.0) {
                det *= 10.0;
                exp10--;
            }
        }
        if (matrix->OddInterchanges)
            det = -det;
        *exponent = exp10;
        *mantissa = det;
        if (imantissa)
            *imantissa = 0.0;
        return;
    }

    double re = 1.0;
    double im = 0.0;
    int exp10 = 0;
    // The larger component serves as the size, without a square root. The final mantissa may
    // therefore have a modulus above 10, as 9 + 9i does.
    auto size_of = [&]() { return std::fmax(std::fabs(re), std::fabs(im)); };
    for (int k = 1; k <= n; k++) {
        double pr;
        double pi;
        sparse_complex_reciprocal(matrix->DiagElems[k]->Val->Re, sparse_im(matrix->DiagElems[k]->Val), &pr, &pi);
        // The new real part waits in r because the imaginary part still needs the old one.
        double r = re * pr - im * pi;
        im = re * pi + im * pr;
        re = r;
        if (re != 0.0 || im != 0.0) {
            while (size_of() >= 1e12) {
                re *= 1e-12;
                im *= 1e-12;
                exp10 += 12;
            }
            while (size_of() < 1e-12) {
                re *= 1e12;
                im *= 1e12;
                exp10 -= 12;
            }
        }
    }
    if (re != 0.0 || im != 0.0) {
        while (size_of() >= 10.0) {
            re *= 0.1;
            im *= 0.1;
            exp10++;
        }
        while (size_of() < 1.0) {
            re *= 10.0;
            im *= 10.0;
            exp10--;
        }
    }
    if (matrix->OddInterchanges) {
        re = -re;
        im = -im;
    }
    *exponent = exp10;
    *mantissa = re;
    if (imantissa)
        *imantissa = im;
}
