// The first factorisation of a matrix in the order of another one of the
// same structure (sparse_factor_in_order_of).
//
// Devices built on one mesh ask for the same elements in the same order,
// so their matrices have the same structure, and an ordering of one of
// them serves the others: the new matrix takes the internal numbering of
// the ordered one and a fill-in wherever that one has one, and is then
// factored in the kept order with the pivot test every kept-order
// factorisation makes. Only an order that the structure chose (no pivot
// taken for its values) is lent: it is the order the new matrix would
// choose itself on values whose pivots pass. When a pivot fails the test
// the matrix is put back as it was built and orders itself.
#include "maths/sparse/sparse_internal.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

// What a matrix became when it took an ordered matrix's order, by element
// (its own ones in the order they were handed out, then its fill-ins in
// the order taken, -1 for none): another matrix of the same structure
// taking the same order becomes the same, and copies it.
struct SparseOrderCopy {
    const SparseMatrix* ordered;
    int size;
    int own;
    int orderedElements;
    int orderedFillins;
    // The external positions of the own elements before the take.
    std::vector<int> extRow, extCol;
    // The ordered matrix's numbering at the take.
    std::vector<int> rowIntToExt, colIntToExt, rowExtToInt, colExtToInt;
    std::vector<int> row, col, rowNext, colNext;
    // 1 .. size: the heads of the rows and columns, the diagonals and the
    // columns' last elements.
    std::vector<int> rowHead, colHead, diag, colTail;
    // The traversal, its values by element.
    std::vector<int> colStart, colDiagAt, colElemRows, colElem, upperIndex, upperCols, upperStart;
    std::vector<SparseNode*> nodes;  // the taking matrix's, while it takes
};

namespace {

// The nodes of the elements (fill-ins or not) in the order they were
// handed out.
std::vector<SparseNode*> sparse_block_nodes(const SparseMatrix* matrix, bool fillins)
{
    std::vector<SparseNode*> nodes;
    nodes.reserve(static_cast<size_t>(fillins ? matrix->FillinCount : matrix->ElementCount - matrix->FillinCount));
    for (int b = 0; b < matrix->ElemBlockCount; b++) {
        const SparseElementBlock& block = matrix->ElemBlocks[b];
        if (block.fillins != fillins)
            continue;
        for (int i = 0; i < block.used; i++)
            nodes.push_back(block.start + i);
    }
    return nodes;
}

// Whether the two matrices have the same size, numbering arrays and
// elements at the same external positions in the same order; `matrix`
// never ordered, `ordered` ordered with its fill-ins all in its fill-in
// blocks.
bool sparse_same_structure(const SparseMatrix* matrix, const SparseMatrix* ordered,
                           const std::vector<SparseNode*>& own, const std::vector<SparseNode*>& theirs)
{
    if (matrix->Size != ordered->Size || matrix->ActiveSize != ordered->ActiveSize ||
        matrix->ExternalSize != ordered->ExternalSize || matrix->AllocSize != ordered->AllocSize ||
        matrix->AllocExtSize != ordered->AllocExtSize || own.size() != theirs.size())
        return false;
    for (size_t i = 0; i < own.size(); i++) {
        const SparseNode* a = own[i];
        const SparseNode* b = theirs[i];
        if (matrix->RowIntToExt[a->Row] != ordered->RowIntToExt[b->Row] ||
            matrix->ColIntToExt[a->Col] != ordered->ColIntToExt[b->Col])
            return false;
    }
    return true;
}

// The row and column lists (sorted) and the diagonal of every row from
// the internal positions the nodes hold: the rows are gathered first, so
// that walking them in order appends each column's elements in row order.
void sparse_relink(SparseMatrix* matrix, const std::vector<SparseNode*>& own,
                   const std::vector<SparseNode*>& fillins)
{
    const int size = matrix->Size;
    for (int i = 1; i <= size; i++) {
        matrix->RowHeads[i] = nullptr;
        matrix->ColHeads[i] = nullptr;
        matrix->DiagElems[i] = nullptr;
    }
    for (const std::vector<SparseNode*>* nodes : { &own, &fillins }) {
        for (SparseNode* e : *nodes) {
            e->RowNext = matrix->RowHeads[e->Row];
            matrix->RowHeads[e->Row] = e;
            if (e->Row == e->Col)
                matrix->DiagElems[e->Row] = e;
        }
    }
    // Scratch holds each column's last element while the columns grow.
    SparseNode** tails = matrix->Scratch;
    for (int i = 1; i <= size; i++)
        tails[i] = nullptr;
    for (int row = 1; row <= size; row++) {
        for (SparseNode* e = matrix->RowHeads[row]; e; e = e->RowNext) {
            e->ColNext = nullptr;
            if (tails[e->Col])
                tails[e->Col]->ColNext = e;
            else
                matrix->ColHeads[e->Col] = e;
            tails[e->Col] = e;
        }
    }
    matrix->ColumnsUnsorted = false;
    matrix->RowListsBuilt = false;
    sparse_build_row_lists(matrix);
}

// What a matrix was before it took another one's order: its numbering,
// its elements' positions and where its fill-ins would come from.
struct SparseBuiltState {
    std::vector<SparseNode*> own;
    std::vector<int> rowIntToExt, colIntToExt, rowExtToInt, colExtToInt;
    std::vector<std::pair<int, int>> positions;
    int fillinBlock;
    SparseNode* nextFillin;
    SparseElement* nextFillinValue;
    int fillinsRemaining;
    int elementCount;
};

// The matrix takes the numbering, positions and fill-ins of `ordered` and
// its traversal is built, unfactored: false (the matrix untouched) when
// the order may not be lent or the structures differ. *built keeps what
// the matrix was.
bool sparse_take_order(SparseMatrix* matrix, const SparseMatrix* ordered, SparseBuiltState* built,
                       std::vector<SparseNode*>* taken = nullptr)
{
    const bool usable = matrix != ordered && matrix->OrderingNeeded && matrix->FillinCount == 0 &&
                        !matrix->Complex && matrix->ErrorState == ERR_OK && !ordered->OrderingNeeded &&
                        ordered->RowListsBuilt && !ordered->FillinsHandedOut && ordered->ValuePivots == 0;
    if (!usable)
        return false;
    built->own = sparse_block_nodes(matrix, false);
    const std::vector<SparseNode*> theirs = sparse_block_nodes(ordered, false);
    if (!sparse_same_structure(matrix, ordered, built->own, theirs))
        return false;
    const std::vector<SparseNode*>& own = built->own;
    const int alloc = matrix->AllocSize;
    const int allocExt = matrix->AllocExtSize;
    built->rowIntToExt.assign(matrix->RowIntToExt, matrix->RowIntToExt + alloc + 1);
    built->colIntToExt.assign(matrix->ColIntToExt, matrix->ColIntToExt + alloc + 1);
    built->rowExtToInt.assign(matrix->RowExtToInt, matrix->RowExtToInt + allocExt + 1);
    built->colExtToInt.assign(matrix->ColExtToInt, matrix->ColExtToInt + allocExt + 1);
    built->positions.reserve(own.size());
    for (const SparseNode* e : own)
        built->positions.emplace_back(e->Row, e->Col);
    built->fillinBlock = matrix->FillinBlock;
    built->nextFillin = matrix->NextFillin;
    built->nextFillinValue = matrix->NextFillinValue;
    built->fillinsRemaining = matrix->FillinsRemaining;
    built->elementCount = matrix->ElementCount;

    // The ordered matrix's numbering, positions and fill-ins.
    sparse_make_work_vectors(matrix);
    std::copy(ordered->RowIntToExt, ordered->RowIntToExt + alloc + 1, matrix->RowIntToExt);
    std::copy(ordered->ColIntToExt, ordered->ColIntToExt + alloc + 1, matrix->ColIntToExt);
    std::copy(ordered->RowExtToInt, ordered->RowExtToInt + allocExt + 1, matrix->RowExtToInt);
    std::copy(ordered->ColExtToInt, ordered->ColExtToInt + allocExt + 1, matrix->ColExtToInt);
    for (size_t i = 0; i < own.size(); i++) {
        own[i]->Row = theirs[i]->Row;
        own[i]->Col = theirs[i]->Col;
    }
    std::vector<SparseNode*> fillins;
    for (const SparseNode* source : sparse_block_nodes(ordered, true)) {
        SparseNode* e = sparse_take_fillin(matrix);
        e->Row = source->Row;
        e->Col = source->Col;
        fillins.push_back(e);
    }
    matrix->FillinCount = static_cast<int>(fillins.size());
    matrix->ElementCount = built->elementCount + matrix->FillinCount;
    sparse_relink(matrix, own, fillins);
    matrix->OrderingNeeded = false;
    sparse_drop_traversal(matrix);
    sparse_build_traversal(matrix);
    if (taken)
        *taken = std::move(fillins);
    return true;
}

// A pivot failed in the taken order: the matrix as it was built (the
// values untouched), to be ordered from its own elements.
void sparse_restore_built(SparseMatrix* matrix, const SparseBuiltState& built)
{
    std::copy(built.rowIntToExt.begin(), built.rowIntToExt.end(), matrix->RowIntToExt);
    std::copy(built.colIntToExt.begin(), built.colIntToExt.end(), matrix->ColIntToExt);
    std::copy(built.rowExtToInt.begin(), built.rowExtToInt.end(), matrix->RowExtToInt);
    std::copy(built.colExtToInt.begin(), built.colExtToInt.end(), matrix->ColExtToInt);
    for (size_t i = 0; i < built.own.size(); i++) {
        built.own[i]->Row = built.positions[i].first;
        built.own[i]->Col = built.positions[i].second;
    }
    for (int b = 0; b < matrix->ElemBlockCount; b++) {
        if (matrix->ElemBlocks[b].fillins)
            matrix->ElemBlocks[b].used = 0;
    }
    matrix->FillinBlock = built.fillinBlock;
    matrix->NextFillin = built.nextFillin;
    matrix->NextFillinValue = built.nextFillinValue;
    matrix->FillinsRemaining = built.fillinsRemaining;
    matrix->FillinCount = 0;
    matrix->ElementCount = built.elementCount;
    sparse_relink(matrix, built.own, {});
    matrix->OrderingNeeded = true;
    matrix->ValuePivots = 0;
    matrix->Factored = false;
    matrix->ErrorState = ERR_OK;
    sparse_drop_traversal(matrix);
}

// *copy from a matrix that has just taken the order of `ordered`: `built`
// what it was, `fillins` its fill-ins in the order taken.
void sparse_record_take(SparseOrderCopy* copy, const SparseMatrix* matrix, const SparseMatrix* ordered,
                        const SparseBuiltState& built, const std::vector<SparseNode*>& fillins)
{
    const int size = matrix->Size;
    const int own = static_cast<int>(built.own.size());
    const int total = own + static_cast<int>(fillins.size());
    copy->ordered = ordered;
    copy->size = size;
    copy->own = own;
    copy->orderedElements = ordered->ElementCount;
    copy->orderedFillins = ordered->FillinCount;
    copy->extRow.resize(own);
    copy->extCol.resize(own);
    for (int i = 0; i < own; i++) {
        copy->extRow[i] = built.rowIntToExt[built.positions[i].first];
        copy->extCol[i] = built.colIntToExt[built.positions[i].second];
    }
    copy->rowIntToExt.assign(ordered->RowIntToExt, ordered->RowIntToExt + matrix->AllocSize + 1);
    copy->colIntToExt.assign(ordered->ColIntToExt, ordered->ColIntToExt + matrix->AllocSize + 1);
    copy->rowExtToInt.assign(ordered->RowExtToInt, ordered->RowExtToInt + matrix->AllocExtSize + 1);
    copy->colExtToInt.assign(ordered->ColExtToInt, ordered->ColExtToInt + matrix->AllocExtSize + 1);
    copy->nodes.assign(built.own.begin(), built.own.end());
    copy->nodes.insert(copy->nodes.end(), fillins.begin(), fillins.end());
    std::unordered_map<const SparseNode*, int> nodeAt;
    std::unordered_map<const SparseElement*, int> valueAt;
    for (int i = 0; i < total; i++) {
        nodeAt[copy->nodes[i]] = i;
        valueAt[copy->nodes[i]->Val] = i;
    }
    auto at = [&](const SparseNode* e) { return e ? nodeAt.at(e) : -1; };
    copy->row.resize(total);
    copy->col.resize(total);
    copy->rowNext.resize(total);
    copy->colNext.resize(total);
    for (int i = 0; i < total; i++) {
        const SparseNode* e = copy->nodes[i];
        copy->row[i] = e->Row;
        copy->col[i] = e->Col;
        copy->rowNext[i] = at(e->RowNext);
        copy->colNext[i] = at(e->ColNext);
    }
    copy->rowHead.assign(size + 1, -1);
    copy->colHead.assign(size + 1, -1);
    copy->diag.assign(size + 1, -1);
    copy->colTail.assign(size + 1, -1);
    for (int i = 1; i <= size; i++) {
        copy->rowHead[i] = at(matrix->RowHeads[i]);
        copy->colHead[i] = at(matrix->ColHeads[i]);
        copy->diag[i] = at(matrix->DiagElems[i]);
        copy->colTail[i] = at(matrix->Scratch[i]);
    }
    const int entries = matrix->ColStart[size + 1];
    const int uppers = matrix->RowUpperStart[size + 1];
    copy->colStart.assign(matrix->ColStart, matrix->ColStart + size + 2);
    copy->colDiagAt.assign(matrix->ColDiagAt, matrix->ColDiagAt + size + 1);
    copy->colElemRows.assign(matrix->ColElemRows, matrix->ColElemRows + entries);
    copy->colElem.resize(entries);
    for (int i = 0; i < entries; i++)
        copy->colElem[i] = valueAt.at(matrix->ColElems[i]);
    copy->upperIndex.assign(matrix->RowUpperIndex, matrix->RowUpperIndex + uppers);
    copy->upperCols.assign(matrix->RowUpperCols, matrix->RowUpperCols + uppers);
    copy->upperStart.assign(matrix->RowUpperStart, matrix->RowUpperStart + size + 2);
}

// Whether the never-ordered matrix may take the order of `ordered` as the
// matrix `copy` was made from did: the order may be lent, it is the one
// that matrix took, and the matrix has that one's elements at the same
// external positions in the same order (its nodes then in copy->nodes).
bool sparse_take_copy_fits(SparseMatrix* matrix, const SparseMatrix* ordered, SparseOrderCopy* copy)
{
    const bool usable = matrix != ordered && matrix->OrderingNeeded && matrix->FillinCount == 0 &&
                        !matrix->Complex && matrix->ErrorState == ERR_OK && !ordered->OrderingNeeded &&
                        ordered->RowListsBuilt && !ordered->FillinsHandedOut && ordered->ValuePivots == 0;
    if (!usable || copy->ordered != ordered || matrix->Size != copy->size || matrix->ElementCount != copy->own ||
        ordered->ElementCount != copy->orderedElements || ordered->FillinCount != copy->orderedFillins ||
        matrix->Size != ordered->Size || matrix->ActiveSize != ordered->ActiveSize ||
        matrix->ExternalSize != ordered->ExternalSize || matrix->AllocSize != ordered->AllocSize ||
        matrix->AllocExtSize != ordered->AllocExtSize)
        return false;
    auto same = [](const std::vector<int>& kept, const int* now) { return std::equal(kept.begin(), kept.end(), now); };
    if (!same(copy->rowIntToExt, ordered->RowIntToExt) || !same(copy->colIntToExt, ordered->ColIntToExt) ||
        !same(copy->rowExtToInt, ordered->RowExtToInt) || !same(copy->colExtToInt, ordered->ColExtToInt))
        return false;
    int i = 0;
    for (int b = 0; b < matrix->ElemBlockCount; b++) {
        const SparseElementBlock& block = matrix->ElemBlocks[b];
        if (block.fillins)
            continue;
        for (SparseNode *e = block.start, *stop = block.start + block.used; e < stop; e++, i++) {
            if (i >= copy->own || matrix->RowIntToExt[e->Row] != copy->extRow[i] ||
                matrix->ColIntToExt[e->Col] != copy->extCol[i])
                return false;
            copy->nodes[i] = e;
        }
    }
    return i == copy->own;
}

// The matrix (sparse_take_copy_fits) becomes what the copy's matrix became.
void sparse_take_copied(SparseMatrix* matrix, const SparseMatrix* ordered, SparseOrderCopy* copy)
{
    const int size = copy->size;
    const int own = copy->own;
    const int total = static_cast<int>(copy->row.size());
    sparse_make_work_vectors(matrix);
    std::copy(ordered->RowIntToExt, ordered->RowIntToExt + matrix->AllocSize + 1, matrix->RowIntToExt);
    std::copy(ordered->ColIntToExt, ordered->ColIntToExt + matrix->AllocSize + 1, matrix->ColIntToExt);
    std::copy(ordered->RowExtToInt, ordered->RowExtToInt + matrix->AllocExtSize + 1, matrix->RowExtToInt);
    std::copy(ordered->ColExtToInt, ordered->ColExtToInt + matrix->AllocExtSize + 1, matrix->ColExtToInt);
    SparseNode** nodes = copy->nodes.data();
    for (int i = own; i < total; i++)
        nodes[i] = sparse_take_fillin(matrix);
    auto node = [nodes](int at) { return at < 0 ? nullptr : nodes[at]; };
    for (int i = 0; i < total; i++) {
        SparseNode* e = nodes[i];
        e->Row = copy->row[i];
        e->Col = copy->col[i];
        e->RowNext = node(copy->rowNext[i]);
        e->ColNext = node(copy->colNext[i]);
    }
    for (int i = 1; i <= size; i++) {
        matrix->RowHeads[i] = node(copy->rowHead[i]);
        matrix->ColHeads[i] = node(copy->colHead[i]);
        matrix->DiagElems[i] = node(copy->diag[i]);
        matrix->Scratch[i] = node(copy->colTail[i]);
    }
    matrix->FillinCount = total - own;
    matrix->ElementCount = total;
    // The row lists built, as sparse_build_row_lists leaves them.
    matrix->ColumnsUnsorted = false;
    matrix->RowListsBuilt = true;
    mem_release(matrix->LookupSlots);
    matrix->LookupSlots = nullptr;
    matrix->LookupMask = 0;
    matrix->LookupCount = 0;
    mem_release(matrix->ColTails);
    matrix->ColTails = nullptr;
    mem_release(matrix->ColFlags);
    matrix->ColFlags = nullptr;
    matrix->OrderingNeeded = false;
    sparse_drop_traversal(matrix);
    // The traversal, as sparse_build_traversal leaves it.
    const int entries = static_cast<int>(copy->colElem.size());
    sparse_traversal_reserve(matrix, entries);
    std::copy(copy->colStart.begin() + 1, copy->colStart.end(), matrix->ColStart + 1);
    std::copy(copy->colDiagAt.begin() + 1, copy->colDiagAt.end(), matrix->ColDiagAt + 1);
    std::copy(copy->colElemRows.begin(), copy->colElemRows.end(), matrix->ColElemRows);
    for (int i = 0; i < entries; i++)
        matrix->ColElems[i] = nodes[copy->colElem[i]]->Val;
    std::copy(copy->upperIndex.begin(), copy->upperIndex.end(), matrix->RowUpperIndex);
    std::copy(copy->upperCols.begin(), copy->upperCols.end(), matrix->RowUpperCols);
    std::copy(copy->upperStart.begin() + 1, copy->upperStart.end(), matrix->RowUpperStart + 1);
    for (int r = 1; r <= size; r++)
        matrix->RowSlot[r] = copy->upperStart[r + 1];
    matrix->TraversalReady = true;
}

} // namespace

ErrorCode sparse_factor_in_order_of(SparseMatrix* matrix, const SparseMatrix* ordered, bool* adopted)
{
    return sparse_factor_in_order_by(matrix, ordered, nullptr, nullptr, adopted);
}

bool sparse_take_order_copying(SparseMatrix* matrix, const SparseMatrix* ordered, SparseOrderCopy** copy)
{
    SPARSE_CHECK_MATRIX("spfactor", matrix);
    SPARSE_CHECK_MATRIX("spfactor", ordered);
    if (matrix->Factored)
        return false;
    if (*copy && sparse_take_copy_fits(matrix, ordered, *copy)) {
        sparse_take_copied(matrix, ordered, *copy);
        return true;
    }
    SparseBuiltState built {};
    std::vector<SparseNode*> fillins;
    if (!sparse_take_order(matrix, ordered, &built, &fillins))
        return false;
    if (!matrix->TraversalReady) {
        sparse_restore_built(matrix, built);
        return false;
    }
    if (!*copy)
        *copy = new SparseOrderCopy {};
    sparse_record_take(*copy, matrix, ordered, built, fillins);
    return true;
}

void sparse_order_copy_release(SparseOrderCopy* copy)
{
    delete copy;
}

ErrorCode sparse_factor_in_order_by(SparseMatrix* matrix, const SparseMatrix* ordered, SparseOrderedFactor factor,
                                    void* context, bool* adopted)
{
    SPARSE_CHECK_MATRIX("spfactor", matrix);
    SPARSE_CHECK_MATRIX("spfactor", ordered);
    SPARSE_CHECK("spfactor", !matrix->Factored, "NOT Matrix->Factored");
    if (adopted)
        *adopted = false;
    SparseBuiltState built {};
    if (!sparse_take_order(matrix, ordered, &built))
        return sparse_pivot_factor(matrix, 0.0, 0.0);
    if (matrix->TraversalReady) {
        const int result = factor ? factor(matrix, context) : -1;
        if (result > 0 || (result < 0 && sparse_refactor_checked_real(matrix))) {
            if (result > 0)
                matrix->ErrorState = ERR_OK;
            if (adopted)
                *adopted = true;
            return matrix->ErrorState;
        }
    }
    sparse_restore_built(matrix, built);
    return sparse_pivot_factor(matrix, 0.0, 0.0);
}
