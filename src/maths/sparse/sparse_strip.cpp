// Taking the fill-ins out of the structure, so that a later ordering
// starts from the matrix's own elements (sparse_strip_fillins).
//
// Fill-ins live in blocks of their own (sparse_alloc.cpp), so an element
// is a fill-in when it lies in one of those blocks. The columns are
// relinked without them, the row lists made again from the columns, and
// the fill-in blocks handed out again from the first one on.
#include "maths/sparse/sparse_internal.h"

#include <utility>
#include <vector>

namespace {

// The address ranges of the fill-ins handed out, one per fill-in block
// (a few: each new block is as large as the fill-ins made before it).
std::vector<std::pair<const SparseNode*, const SparseNode*>> sparse_fillin_ranges(const SparseMatrix* matrix)
{
    std::vector<std::pair<const SparseNode*, const SparseNode*>> ranges;
    for (int b = 0; b < matrix->ElemBlockCount; b++) {
        const SparseElementBlock& block = matrix->ElemBlocks[b];
        if (block.fillins && block.used > 0)
            ranges.emplace_back(block.start, block.start + block.used);
    }
    return ranges;
}

bool sparse_in_ranges(const std::vector<std::pair<const SparseNode*, const SparseNode*>>& ranges,
                      const SparseNode* e)
{
    for (const auto& [start, end] : ranges) {
        if (e >= start && e < end)
            return true;
    }
    return false;
}

} // namespace

bool sparse_is_fillin(const SparseMatrix* matrix, const SparseNode* e)
{
    return matrix->FillinCount > 0 && sparse_in_ranges(sparse_fillin_ranges(matrix), e);
}

int sparse_strip_fillins(SparseMatrix* matrix)
{
    SPARSE_CHECK_MATRIX("spfactor", matrix);
    SPARSE_CHECK("spfactor", !matrix->Factored, "NOT Matrix->Factored");
    if (!matrix->RowListsBuilt || matrix->FillinCount == 0 || matrix->FillinsHandedOut)
        return 0;
    const auto ranges = sparse_fillin_ranges(matrix);
    for (int col = 1; col <= matrix->Size; col++) {
        SparseNode** link = &matrix->ColHeads[col];
        while (SparseNode* e = *link) {
            if (!sparse_in_ranges(ranges, e)) {
                link = &e->ColNext;
                continue;
            }
            *link = e->ColNext;
            if (matrix->DiagElems[e->Row] == e)
                matrix->DiagElems[e->Row] = nullptr;
        }
    }
    matrix->RowListsBuilt = false;
    sparse_build_row_lists(matrix);

    int first = -1;
    for (int b = matrix->ElemBlockCount - 1; b >= 0; b--) {
        SparseElementBlock& block = matrix->ElemBlocks[b];
        if (block.fillins) {
            block.used = 0;
            first = b;
        }
    }
    matrix->FillinBlock = first;
    matrix->NextFillin = matrix->ElemBlocks[first].start;
    matrix->NextFillinValue = matrix->ElemBlocks[first].values;
    matrix->FillinsRemaining = matrix->ElemBlocks[first].size;

    const int removed = matrix->FillinCount;
    matrix->ElementCount -= removed;
    matrix->FillinCount = 0;
    matrix->OrderingNeeded = true;
    sparse_drop_traversal(matrix);
    return removed;
}
