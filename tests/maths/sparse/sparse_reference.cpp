/*
 * Runs a Markowitz-ordered LU factorisation on dense arrays and records which pivots it chose and
 * how. A snapshot copies a sparse matrix, then factor repeats one cycle per step: find a pivot
 * with the cheapest search that succeeds, exchange it to the diagonal, eliminate, and bring the
 * counts up to date. The searches read row counts, column counts and their products, so these must
 * match the marked positions of the remaining submatrix before each search; a full recount after
 * each step checks that. The dense view copies a matrix in the same layout for comparison.
 */
#include "sparse_reference.h"

#include <algorithm>
#include <cmath>

namespace {

// Caps the products and is also the starting "smallest" of the searches. It lies one below the
// largest 32-bit int.
constexpr int kLargest = 2147483646;

// Smith's method: dividing by the larger component first avoids forming a² + b², which could
// overflow or underflow. For 3 + 4i the second branch runs: r = 0.75, im = -1 / (4 + 2.25) =
// -0.16, re = 0.12. The inputs come by value, so a caller may pass the addresses of the same
// numbers as outputs. They must not both be zero.
void reciprocal(double a, double b, double* re, double* im)
{
    // True when a is the dominant component, written without fabs: the first half takes positive
    // a, the second negative a.
    if ((a >= b && a > -b) || (a < b && a <= -b)) {
        double r = b / a;
        double d = 1.0 / (a + r * b);
        *re = d;
        *im = -r * d;
    } else {
        double r = a / b;
        *im = -1.0 / (b + r * a);
        *re = -r * *im;
    }
}

}  // namespace

ReferenceOrdering ReferenceOrdering::snapshot(const SparseMatrix* matrix)
{
    ReferenceOrdering ref;
    int n = matrix->Size;
    ref.n = n;
    ref.complex = matrix->Complex;
    ref.relTol = matrix->RelPivotTol;
    ref.absTol = matrix->AbsPivotTol;
    ref.oddInterchanges = matrix->OddInterchanges;
    // Two slots more than n: indices run from 1, and the product walks need slot 0 and slot n + 1.
    // Positions not marked present hold 0.0, which lets a later fill-in start from zero without
    // being initialised.
    ref.present.assign(n + 2, std::vector<char>(n + 2, 0));
    ref.re.assign(n + 2, std::vector<double>(n + 2, 0.0));
    ref.im.assign(n + 2, std::vector<double>(n + 2, 0.0));
    ref.rowExt.assign(n + 2, 0);
    ref.colExt.assign(n + 2, 0);
    for (int col = 1; col <= n; col++) {
        for (const SparseNode* e = matrix->ColHeads[col]; e; e = e->ColNext) {
            ref.present[e->Row][col] = 1;
            ref.re[e->Row][col] = e->Val->Re;
            ref.im[e->Row][col] = sparse_im(e->Val);
        }
    }
    for (int i = 1; i <= n; i++) {
        ref.rowExt[i] = matrix->RowIntToExt[i];
        ref.colExt[i] = matrix->ColIntToExt[i];
    }
    ref.rowCount.assign(n + 2, 0);
    ref.colCount.assign(n + 2, 0);
    ref.product.assign(n + 2, 0);
    return ref;
}

// The sum of the absolute parts stands in for the modulus and needs no square root: 3 - 4i counts
// as 7, not 5.
double ReferenceOrdering::magnitude(int r, int c) const
{
    return std::fabs(re[r][c]) + std::fabs(im[r][c]);
}

// Looks only at rows from step on, since earlier rows are finished. Returns 0 when the column has
// no other element.
double ReferenceOrdering::largestInColExcept(int r, int c, int step) const
{
    double largest = 0.0;
    for (int i = step; i <= n; i++)
        if (present[i][c] && i != r)
            largest = std::max(largest, magnitude(i, c));
    return largest;
}

// Both comparisons are strict, so a zero value fails even with absTol 0. With relTol 0.001 and a
// largest other entry of 1, a value of 0.002 passes and 1e-9 does not. An element alone in its
// column has only absTol to pass.
bool ReferenceOrdering::acceptable(int r, int c, int step) const
{
    double mag = magnitude(r, c);
    return mag > absTol && mag > relTol * largestInColExcept(r, c, step);
}

int ReferenceOrdering::form(int rc, int cc) const
{
    // Two counts up to 32766 multiply to at most 1073676289, which fits an int. Beyond that the
    // product goes through double and is capped: 40000 * 3 stays 120000, while 50000 * 50000
    // becomes kLargest.
    if ((rc > 32766 && cc != 0) || (cc > 32766 && rc != 0)) {
        double p = static_cast<double>(rc) * cc;
        return p >= kLargest ? kLargest : static_cast<int>(p);
    }
    return rc * cc;
}

void ReferenceOrdering::countMarkowitz(int step)
{
    for (int i = step; i <= n; i++) {
        // Starting at -1 leaves out the element itself, as the Markowitz product (r - 1)(c - 1)
        // asks. A row of three elements crossing a column of two gives 2 * 1 = 2; an empty row
        // gives -1.
        int rc = -1;
        int cc = -1;
        for (int j = step; j <= n; j++) {
            rc += present[i][j];
            cc += present[j][i];
        }
        rowCount[i] = rc;
        colCount[i] = cc;
    }
    singletons = 0;
    for (int i = step; i <= n; i++) {
        product[i] = form(rowCount[i], colCount[i]);
        // A zero product means that the row or the column at this index holds a single remaining
        // element.
        if (product[i] == 0)
            singletons++;
    }
}

// Recounts from scratch and compares with the incrementally kept counts and products. The flag is
// only ever raised here, so one mismatch at any step stays visible at the end.
void ReferenceOrdering::checkCounts(int step)
{
    for (int i = step; i <= n; i++) {
        int rc = -1;
        int cc = -1;
        for (int j = step; j <= n; j++) {
            rc += present[i][j];
            cc += present[j][i];
        }
        if (rc != rowCount[i] || cc != colCount[i] || product[i] != form(rc, cc))
            countsDrifted = true;
    }
}

// Singletons: walk the products from the copy at n+1 down to the zero
// sentinel at step-1, one attempt per counted singleton.
bool ReferenceOrdering::searchSingleton(int step, int* r, int* c)
{
    product[n + 1] = product[step];
    product[step - 1] = 0;
    // Takes the expected pivot off the count in advance; the failure path at the end puts it back.
    int attempts = singletons--;
    int index = n + 2;
    while (attempts-- > 0) {
        do {
            index--;
        } while (product[index] != 0);
        int I = index;
        if (I < step)
            break;
        // Slot n + 1 is the copy of step's product, so step is tried before n, n - 1 and so on.
        if (I > n)
            I = step;
        if (present[I][I]) {
            if (acceptable(I, I, step)) {
                *r = *c = I;
                return true;
            }
            continue;
        }
        // The column has one element and it is off the diagonal, so the scan finds the only
        // candidate there. If that one is too small and the row is a singleton as well, the row's
        // only element gets its chance.
        if (colCount[I] == 0) {
            int i = step;
            while (i <= n && !present[i][I])
                i++;
            if (i > n)
                break;
            if (acceptable(i, I, step)) {
                *r = i;
                *c = I;
                return true;
            }
            if (rowCount[I] == 0) {
                int j = step;
                while (j <= n && !present[I][j])
                    j++;
                if (j > n)
                    break;
                if (acceptable(I, j, step)) {
                    *r = I;
                    *c = j;
                    return true;
                }
            }
            continue;
        }
        // The column count is not zero, so the zero product comes from the row: its single element
        // is the candidate.
        int j = step;
        while (j <= n && !present[I][j])
            j++;
        if (j > n)
            break;
        if (acceptable(I, j, step)) {
            *r = I;
            *c = j;
            return true;
        }
    }
    singletons++;
    return false;
}

// Walks to ever smaller products among the diagonals and applies the relative threshold only to
// the last one kept. A false result therefore means just that this one candidate failed;
// searchDiag then tests each diagonal it considers.
bool ReferenceOrdering::searchDiagQuick(int step, int* r, int* c)
{
    product[n + 1] = product[step];
    // Below any value smallest can take, so the inner loop stops here at the latest.
    product[step - 1] = -1;
    int smallest = kLargest;
    int chosen = 0;
    int index = n + 2;
    for (;;) {
        do {
            index--;
        } while (product[index] >= smallest);
        int I = index;
        if (I < step)
            break;
        if (I > n)
            I = step;
        if (!present[I][I])
            continue;
        double mag = magnitude(I, I);
        if (mag <= absTol)
            continue;
        // With the diagonal present, a product of 1 means exactly one other element in the row and
        // one in the column. If these mirror each other, at (I, k) and (k, I), elimination touches
        // only (k, k), and the diagonal is taken at once when it is at least as large as both.
        if (product[index] == 1) {
            int inRow = I + 1;
            while (inRow <= n && !present[I][inRow])
                inRow++;
            int inCol = I + 1;
            while (inCol <= n && !present[inCol][I])
                inCol++;
            // Neither was found beyond I, so both may lie before it. If only one was found beyond
            // I, the two cannot mirror each other and the pair is left to fail the test below.
            if (inRow > n && inCol > n) {
                inRow = step;
                while (inRow <= n && (!present[I][inRow] || inRow == I))
                    inRow++;
                inCol = step;
                while (inCol <= n && (!present[inCol][I] || inCol == I))
                    inCol++;
            }
            if (inRow <= n && inCol <= n && inRow == inCol &&
                mag >= std::max(magnitude(I, inRow), magnitude(inCol, I))) {
                *r = *c = I;
                return true;
            }
        }
        // The walk goes on only for strictly smaller products, so among equal ones the first met
        // stays.
        smallest = product[index];
        chosen = I;
    }
    if (chosen && magnitude(chosen, chosen) > relTol * largestInColExcept(chosen, chosen, step)) {
        *r = *c = chosen;
        return true;
    }
    return false;
}

// Applies the thresholds to every diagonal whose product is not above the best so far, and settles
// equal products by the smaller ratio of largest column entry to diagonal.
bool ReferenceOrdering::searchDiag(int step, int* r, int* c)
{
    product[n + 1] = product[step];
    int smallest = kLargest;
    int chosen = 0;
    double smallestRatio = 0.0;
    long long ties = 0;
    // Stops above step, because step was already visited as n + 1.
    for (int index = n + 1; index > step; index--) {
        if (product[index] > smallest)
            continue;
        int I = index > n ? step : index;
        if (!present[I][I])
            continue;
        double mag = magnitude(I, I);
        if (mag <= absTol)
            continue;
        double largest = largestInColExcept(I, I, step);
        if (mag <= relTol * largest)
            continue;
        double ratio = largest / mag;
        if (product[index] < smallest) {
            smallest = product[index];
            chosen = I;
            smallestRatio = ratio;
            ties = 0;
        } else {
            ties++;
            if (ratio < smallestRatio) {
                chosen = I;
                smallestRatio = ratio;
            }
            // Limits the time spent on ties: at product 2 the tenth tie ends the search, at
            // product 0 the first does. The long long factor keeps 5 * smallest from overflowing.
            if (ties >= 5LL * smallest) {
                *r = *c = chosen;
                return true;
            }
        }
    }
    if (chosen) {
        *r = *c = chosen;
        return true;
    }
    return false;
}

// Considers every remaining element, column by column, with the product formed from its own row
// and column counts. It fails only when no remaining element has a magnitude above zero.
bool ReferenceOrdering::searchAll(int step, int* r, int* c)
{
    int smallest = kLargest;
    int chosenRow = 0;
    int chosenCol = 0;
    int largestRow = 0;
    int largestCol = 0;
    double largestSeen = 0.0;
    double smallestRatio = 0.0;
    long long ties = 0;
    for (int col = step; col <= n; col++) {
        double largestInCol = 0.0;
        for (int i = step; i <= n; i++)
            if (present[i][col])
                largestInCol = std::max(largestInCol, magnitude(i, col));
        // A column of zeros can offer no pivot and would give a meaningless ratio.
        if (largestInCol == 0.0)
            continue;
        for (int i = step; i <= n; i++) {
            if (!present[i][col])
                continue;
            double mag = magnitude(i, col);
            // Kept regardless of the thresholds, as the fallback when no element passes them.
            if (mag > largestSeen) {
                largestSeen = mag;
                largestRow = i;
                largestCol = col;
            }
            int p = form(rowCount[i], colCount[col]);
            if (p <= smallest && mag > relTol * largestInCol && mag > absTol) {
                double ratio = largestInCol / mag;
                if (p < smallest) {
                    smallest = p;
                    chosenRow = i;
                    chosenCol = col;
                    smallestRatio = ratio;
                    ties = 0;
                } else {
                    ties++;
                    if (ratio < smallestRatio) {
                        chosenRow = i;
                        chosenCol = col;
                        smallestRatio = ratio;
                    }
                    if (ties >= 5LL * smallest) {
                        *r = chosenRow;
                        *c = chosenCol;
                        return true;
                    }
                }
            }
        }
    }
    if (chosenRow) {
        *r = chosenRow;
        *c = chosenCol;
        return true;
    }
    // Nothing met the thresholds: the largest element is used even so, letting the factorisation
    // go on.
    if (largestRow) {
        *r = largestRow;
        *c = largestCol;
        return true;
    }
    return false;
}

// Exchanges entire rows, including the finished columns, so the factors already computed follow
// the permutation. The products are left to exchange, since they depend on both counts.
void ReferenceOrdering::swapRows(int a, int b)
{
    std::swap(present[a], present[b]);
    std::swap(re[a], re[b]);
    std::swap(im[a], im[b]);
    std::swap(rowExt[a], rowExt[b]);
    std::swap(rowCount[a], rowCount[b]);
}

void ReferenceOrdering::swapCols(int a, int b)
{
    for (int i = 1; i <= n; i++) {
        std::swap(present[i][a], present[i][b]);
        std::swap(re[i][a], re[i][b]);
        std::swap(im[i][a], im[i][b]);
    }
    std::swap(colExt[a], colExt[b]);
    std::swap(colCount[a], colCount[b]);
}

void ReferenceOrdering::exchange(int r, int c, int s)
{
    if (r == s && c == s)
        return;
    // A symmetric exchange moves row and column counts together, so the products just trade places
    // and the singleton count holds. Two interchanges also leave the parity as it was.
    if (r == c) {
        swapRows(s, r);
        swapCols(s, c);
        std::swap(product[s], product[r]);
        return;
    }
    // Recomputes one product and moves the singleton count only when the product enters or leaves
    // zero. It needs the product from before the exchange, hence the saved copies below.
    auto reform = [&](int i, int old) {
        product[i] = form(rowCount[i], colCount[i]);
        if ((product[i] == 0) != (old == 0))
            singletons += old == 0 ? -1 : 1;
    };
    int oldS = product[s];
    int oldR = product[r];
    int oldC = product[c];
    if (r != s) {
        swapRows(s, r);
        oddInterchanges = !oddInterchanges;
        reform(r, oldR);
    }
    if (c != s) {
        swapCols(s, c);
        oddInterchanges = !oddInterchanges;
        reform(c, oldC);
    }
    reform(s, oldS);
}

// Leaves the reciprocal of the pivot on the diagonal, the pivot row multiplied by it, and the
// pivot column unscaled. Each remaining element at (l, u) then loses the product of its column
// factor (l, s) and its scaled row factor (s, u).
void ReferenceOrdering::eliminate(int s, bool updateCounts)
{
    if (complex)
        reciprocal(re[s][s], im[s][s], &re[s][s], &im[s][s]);
    else
        re[s][s] = 1.0 / re[s][s];
    double pr = re[s][s];
    double pi = im[s][s];
    for (int u = s + 1; u <= n; u++) {
        if (!present[s][u])
            continue;
        double ur;
        double ui = 0.0;
        if (complex) {
            ur = re[s][u] * pr - im[s][u] * pi;
            ui = re[s][u] * pi + im[s][u] * pr;
            im[s][u] = ui;
        } else {
            ur = re[s][u] * pr;
        }
        re[s][u] = ur;
        for (int l = s + 1; l <= n; l++) {
            if (!present[l][s])
                continue;
            if (!present[l][u]) {
                present[l][u] = 1;
                fillins++;
                // The counts here still include the pivot's row and column, which updateMarkowitz
                // removes afterwards. A fill-in that lifts a count from 0 to 1 ends a singleton,
                // unless the other count is zero and the product stays zero.
                if (updateCounts) {
                    rowCount[l]++;
                    product[l] = form(rowCount[l], colCount[l]);
                    if (rowCount[l] == 1 && colCount[l] != 0)
                        singletons--;
                    colCount[u]++;
                    product[u] = form(rowCount[u], colCount[u]);
                    if (rowCount[u] != 0 && colCount[u] == 1)
                        singletons--;
                }
            }
            if (complex) {
                re[l][u] -= ur * re[l][s] - ui * im[l][s];
                im[l][u] -= ur * im[l][s] + ui * re[l][s];
            } else {
                re[l][u] -= ur * re[l][s];
            }
        }
    }
}

// Takes the finished pivot column out of the row counts and the pivot row out of the column
// counts. It must follow eliminate, whose fill-ins belong in the same counts.
void ReferenceOrdering::updateMarkowitz(int s)
{
    for (int l = s + 1; l <= n; l++) {
        if (!present[l][s])
            continue;
        rowCount[l]--;
        product[l] = form(rowCount[l], colCount[l]);
        if (rowCount[l] == 0)
            singletons++;
    }
    for (int u = s + 1; u <= n; u++) {
        if (!present[s][u])
            continue;
        colCount[u]--;
        product[u] = form(rowCount[u], colCount[u]);
        // An index whose row count is zero already had a zero product, so it is not counted a
        // second time.
        if (colCount[u] == 0 && rowCount[u] != 0)
            singletons++;
    }
}

// The kept part runs down the diagonal without searching and stops at the first pivot that is
// absent or too small. Searching then starts from that step, on the submatrix as already reduced.
void ReferenceOrdering::factor(bool keepExistingOrder)
{
    int step = 1;
    if (keepExistingOrder) {
        for (; step <= n; step++) {
            if (!present[step][step])
                break;
            double largest = 0.0;
            for (int i = step + 1; i <= n; i++)
                if (present[i][step])
                    largest = std::max(largest, magnitude(i, step));
            // Written as a negated "less than" so that a NaN also stops the kept part. A zero
            // pivot over a zero column stops it too, since 0 < 0 is false.
            if (!(relTol * largest < magnitude(step, step)))
                break;
            // No counts are kept yet; countMarkowitz makes them once, fill-ins included, when the
            // kept part ends early.
            eliminate(step, false);
        }
    }
    if (step > n)
        return;
    reorderedFrom = step;
    countMarkowitz(step);
    for (; step <= n; step++) {
        int r = 0;
        int c = 0;
        int by = 0;
        // Each later search runs only after the cheaper one fails. The value of by indexes found:
        // 0 to 3 name the successful search, and 4 means none.
        if (!(singletons > 0 && searchSingleton(step, &r, &c))) {
            by = 1;
            if (!searchDiagQuick(step, &r, &c)) {
                by = 2;
                if (!searchDiag(step, &r, &c))
                    by = searchAll(step, &r, &c) ? 3 : 4;
            }
        }
        if (by < 4)
            found[by]++;
        if (by == 4) {
            singular = true;
            // The external numbers of whatever row and column now stand at this step, after all
            // earlier exchanges.
            singularRow = rowExt[step];
            singularCol = colExt[step];
            return;
        }
        exchange(r, c, step);
        eliminate(step, true);
        updateMarkowitz(step);
        checkCounts(step + 1);
    }
}

// The arrays have the same 1-based layout as those of ReferenceOrdering, so the two can be
// compared index by index.
DenseView dense_view(const SparseMatrix* matrix)
{
    // A refactorisation keeps its factors in the traversal arrays: the
    // elements receive them for the view.
    sparse_factors_to_elements(const_cast<SparseMatrix*>(matrix));
    int n = matrix->Size;
    DenseView view;
    view.present.assign(n + 2, std::vector<char>(n + 2, 0));
    view.re.assign(n + 2, std::vector<double>(n + 2, 0.0));
    view.im.assign(n + 2, std::vector<double>(n + 2, 0.0));
    for (int col = 1; col <= n; col++) {
        for (const SparseNode* e = matrix->ColHeads[col]; e; e = e->ColNext) {
            view.present[e->Row][col] = 1;
            view.re[e->Row][col] = e->Val->Re;
            view.im[e->Row][col] = sparse_im(e->Val);
        }
    }
    return view;
}
