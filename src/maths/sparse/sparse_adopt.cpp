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
#include <utility>
#include <vector>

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
bool sparse_take_order(SparseMatrix* matrix, const SparseMatrix* ordered, SparseBuiltState* built)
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

} // namespace

ErrorCode sparse_factor_in_order_of(SparseMatrix* matrix, const SparseMatrix* ordered, bool* adopted)
{
    return sparse_factor_in_order_by(matrix, ordered, nullptr, nullptr, adopted);
}

bool sparse_take_order_of(SparseMatrix* matrix, const SparseMatrix* ordered)
{
    SPARSE_CHECK_MATRIX("spfactor", matrix);
    SPARSE_CHECK_MATRIX("spfactor", ordered);
    SparseBuiltState built {};
    if (matrix->Factored || !sparse_take_order(matrix, ordered, &built))
        return false;
    if (matrix->TraversalReady)
        return true;
    sparse_restore_built(matrix, built);
    return false;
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
