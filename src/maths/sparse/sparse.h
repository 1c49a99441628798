// General sparse matrix package for the circuit equations.
//
// A matrix holds real or complex values in linked row and column lists of
// elements that never move, so callers keep element pointers and add their
// stamps straight into them. The pointers callers get are the elements'
// values (SparseElement); the lists are made of nodes (SparseNode) that
// point at them, so that a load touches nothing but values, which lie one
// after another in the order the elements were asked for. How it is used:
//
//   1. Create: sparse_create(size, complex, &error) (the simulator's own
//      matrix comes from mat_create, src/circuit/matrix.h).
//   2. Get elements: sparse_element_at(matrix, row, column) for every
//      position a device stamps, once, at setup. Rows and columns are the
//      caller's equation numbers from 1; row or column 0 (ground) gives the
//      trash element. Optionally sparse_mna_preorder once afterwards.
//   3. Load: sparse_clear, then add into the kept elements (Re, and Im in
//      complex analyses).
//   4. Factor: sparse_pivot_factor to choose the pivot order (Markowitz
//      with magnitude thresholds) and factor; later sparse_refactor, which
//      reuses the order and never searches or allocates.
//   5. Solve: sparse_solve (or sparse_solve_transposed) on vectors indexed
//      by equation number; right-hand side and solution may be one array.
//   Then repeat from 3; sparse_destroy releases everything at once.
//
// Inside, external numbers are translated to internal ones in order of
// first appearance; factorisation permutes the internal rows and columns.
// The factors replace the values: L with the reciprocal pivots on its
// diagonal, U strictly above it with an implicit unit diagonal.
#pragma once

#include "circuit/util/errors.h"

constexpr unsigned SPARSE_ID = 0x772773;

// How many elements' values lie together in a chunk of memory: the real
// parts of SPARSE_VALUE_CHUNK elements one after the other, then their
// imaginary parts in the same order. An element's imaginary part is then
// a fixed distance behind its real part, and the real passes (the loads,
// clears and refactorisations of DC and transient analyses) read dense
// real parts, 8 bytes a position instead of 16. Each half is a 4 KB page
// (the matrix's chunks begin at a multiple of their size): the machine's
// prefetchers, which stay within a page, then never fetch the imaginary
// parts that a real pass walks past.
constexpr int SPARSE_VALUE_CHUNK = 512;

// The value of one stored position: what device loads add into (Re, and
// the imaginary part sparse_im in complex analyses). Values lie in arrays
// of their own, apart from the structure, so that a load and the
// refactorisation that takes the values touch the values alone.
struct SparseElement {
    double Re;
};

// The imaginary part of an element's value.
inline double& sparse_im(SparseElement* e)
{
    return reinterpret_cast<double*>(e)[SPARSE_VALUE_CHUNK];
}
inline double sparse_im(const SparseElement* e)
{
    return reinterpret_cast<const double*>(e)[SPARSE_VALUE_CHUNK];
}

// One chunk of values: SPARSE_VALUE_CHUNK real parts and their imaginary
// parts.
struct SparseValueChunk {
    SparseElement values[SPARSE_VALUE_CHUNK];
    double imaginary[SPARSE_VALUE_CHUNK];
};

// Values kept outside a matrix (a device's own stand-ins for elements) in
// the matrix's layout, so that sparse_im finds their imaginary parts;
// zero when value-initialised.
template <int Count> struct SparseValues {
    SparseValueChunk chunks[(Count + SPARSE_VALUE_CHUNK - 1) / SPARSE_VALUE_CHUNK];
    SparseElement* at(int i) { return &chunks[i / SPARSE_VALUE_CHUNK].values[i % SPARSE_VALUE_CHUNK]; }
    const SparseElement* at(int i) const { return &chunks[i / SPARSE_VALUE_CHUNK].values[i % SPARSE_VALUE_CHUNK]; }
};

// The structure of one stored position: its value and its place in the
// row and column lists.
struct SparseNode {
    SparseElement* Val;
    int Row;              // internal row
    int Col;              // internal column
    SparseNode* RowNext;  // next in the row, increasing column
    SparseNode* ColNext;  // next in the column, increasing row
};

struct SparseActive;

// A slot of the building phase's index: the external position and its
// element (null for an empty slot).
struct SparseLookupSlot {
    int row;
    int col;
    SparseNode* element;
};

// The building phase's flags of a column.
constexpr unsigned char SPARSE_COLUMN_OUT_OF_ORDER = 1;  // rows were appended out of order
constexpr unsigned char SPARSE_COLUMN_INDEXED = 2;       // its elements are in the hash index

// A block of elements and how many of them are in use; fill-ins have
// blocks of their own.
struct SparseElementBlock {
    SparseNode* start;
    SparseElement* values;  // fill-ins: the values of start[0 ..], in the same order
    int used;
    int size;
    bool fillins;
};

// A block of the values of elements that are not fill-ins, in the order
// they were handed out, and how many of them are in use.
struct SparseValueBlock {
    SparseElement* start;
    int used;
};

// Where the next value of one kind of element comes from: the block being
// handed out (its entry of ValueBlocks), its next value and how many are
// left in it, and how many were handed out of the kind so far.
struct SparseValueStream {
    SparseElement* next;
    int remaining;
    int block;
    int handed;
};

// One entry of the list of blocks owned by a matrix.
struct SparseAllocRecord {
    void* block;
    SparseAllocRecord* previous;
};

// Entries from..to-1 of LoadAt whose elements lie one after the other in
// memory, from first on.
struct SparseLoadRun {
    SparseElement* first;
    int from;
    int to;
};

// At most this many runs are kept; a matrix whose loads lie in more
// places reaches them through LoadAt and ColElems.
constexpr int SPARSE_LOAD_RUNS = 64;

struct SparseMatrix {
    double AbsPivotTol;
    int AllocSize;
    int AllocExtSize;
    bool Complex;
    int ActiveSize;
    SparseNode** DiagElems;  // 1..AllocSize
    bool* ComplexDirect;        // 1..Size
    bool* RealDirect;           // 1..Size
    int ElementCount;
    ErrorCode ErrorState;
    int ExternalSize;
    int* ColExtToInt;  // 0..AllocExtSize
    int* RowExtToInt;  // 0..AllocExtSize
    bool Factored;
    int FillinCount;
    SparseNode** ColHeads;  // 1..AllocSize
    SparseNode** RowHeads;  // 1..AllocSize
    unsigned ID;
    double* WorkVector;  // two doubles per internal row, plus two
    bool WorkVectorsReady;
    // The one block the work vectors of sparse_make_work_vectors lie in.
    void* WorkBlock;
    int* ColIntToExt;  // 1..AllocSize
    int* RowIntToExt;  // 1..AllocSize
    int* MarkowitzRowCount;
    int* MarkowitzColCount;
    int* MarkowitzProduct;  // 0..Size+1
    bool OrderingNeeded;
    bool OddInterchanges;
    bool PartitionDone;
    bool PrevComplex;
    double RelPivotTol;
    bool RowListsBuilt;
    int SingularAtCol;
    int SingularAtRow;
    int SingletonCount;
    int Size;
    // The trash element, with the room behind it where its imaginary part
    // lies (sparse_im).
    SparseElement TrashElement;
    double TrashRest[SPARSE_VALUE_CHUNK];

    // Allocation state: the newest allocation record and the records left
    // in its block; the element and fill-in blocks being handed out.
    SparseAllocRecord* TopOfAllocList;
    int RecordsRemaining;
    SparseNode* NextElement;
    int ElementsRemaining;
    // The values of the elements (not fill-ins) come one after the other
    // from blocks of their own, which grow with the matrix, so that the
    // values of a large circuit lie nearly all in one run of memory.
    // The diagonal elements' values (stream 1) come from blocks apart from
    // the others' (stream 0): a load that adds into the diagonals alone (a
    // capacitor to ground) walks them densely.
    SparseValueStream ValueStreams[2];
    SparseValueBlock* ValueBlocks;
    int ValueBlockCount;
    int ValueBlockCapacity;
    SparseNode* NextFillin;
    SparseElement* NextFillinValue;
    int FillinsRemaining;

    // Building phase (until the row lists are built): a hash index from
    // external (row, column) to element, and the last element of every
    // column, so that a new element is appended without walking its column.
    // Columns appended out of row order are sorted once, before anything
    // walks them. A short column is searched by walking it; the index holds
    // the elements of the columns that grew long.
    SparseLookupSlot* LookupSlots;
    unsigned LookupMask;
    int LookupCount;
    SparseNode** ColTails;      // 1..AllocSize
    unsigned char* ColFlags;    // 1..AllocSize: SPARSE_COLUMN_* bits
    bool ColumnsUnsorted;

    // Ordering: a minimum tree over MarkowitzProduct[1..Size] that finds the
    // next position below a given one with a product under a bound, and the
    // active submatrix kept as compact per-position arrays while an
    // ordering runs (see sparse_internal.h). The lists are rebuilt, sorted,
    // when the ordering ends.
    int* ProductTree;
    int TreeLeaves;
    SparseActive* Active;
    SparseNode** Scratch;  // 0..AllocSize+1: row cursors, column pointers

    // Every block of elements with the count handed out from it, so that
    // whole-matrix passes can run in memory order.
    SparseElementBlock* ElemBlocks;
    int ElemBlockCount;
    int ElemBlockCapacity;
    int CurrentElementBlock;
    int FillinBlock;
    // A fill-in was handed to a caller as an element of its own (an
    // element asked for after an ordering, where a fill-in stood): the
    // fill-ins are never stripped then.
    bool FillinsHandedOut;
    // Pivots that neither the singleton search nor the quick diagonal
    // search gave (the diagonal of the smallest product failed the
    // thresholds) since the last ordering from the first step: the order
    // followed the values rather than the structure.
    int ValuePivots;
    // The ordering takes the diagonals in the matrix's own order while they
    // pass the thresholds (sparse_follow_order).
    bool FollowOrder;

    // Factor and solve traversal, made after every ordering: the elements
    // of each column in row order (with their rows and the place of the
    // diagonal), and per row the entries right of the diagonal (their
    // places in the column order and their columns). The factor values are
    // worked on in LUValues, in that column order (two doubles per entry in
    // complex mode), and copied back into the elements after each
    // factorisation; the back substitution reads U's rows from LUValues
    // through RowUpperIndex.
    SparseElement** ColElems;  // the values of the entries
    int* ColElemRows;
    int* ColStart;   // 1..Size+1
    int* ColDiagAt;  // 1..Size
    int* RowUpperIndex;  // entry of ColElems of each element right of a diagonal
    int* RowUpperCols;
    int* RowUpperStart;  // 1..Size+1
    double* LUValues;
    int* RowSlot;  // per row: the entry of the column being factored
    // Runs of successive columns whose parts below the diagonal nest (each
    // column's rows are the next one's plus the next diagonal's row), found
    // with the partition: RunFirst of a column is the first column of its
    // run, RunWidth of a first column the run's length. A refactorisation
    // applies a run to a later column in one pass over the rows below it.
    int* RunFirst;  // 1..Size
    int* RunWidth;  // 1..Size
    // Pairs of neighbouring direct columns that a real refactorisation
    // brings up to date side by side, found with the partition: RealPair
    // of a column says that it and the next one go together (each value
    // of an earlier column both take is then read once for the two). The
    // second column's U values wait in PairU until the first column's
    // pivot stands.
    unsigned char* RealPair;  // 1..Size
    double* PairU;
    // RealPair 2 (3) instead says that the column and the next three
    // (seven), all of one run, go together as a group of four (eight); the
    // group's work vectors past the first two are QuadWork's, made when a
    // partition first finds a group.
    double* QuadWork;
    // The entries of the traversal whose elements are not fill-ins, found
    // with the partition: LoadAt[0 .. LoadCount - 1], in the elements'
    // memory order; the fill-ins' entries follow them, in column order.
    // FillinsZero says that every fill-in's real part is zero now (a clear
    // or a refactorisation zeroed them, and nothing wrote them since), and
    // FillinsSeen that a caller was given a fill-in's value (a lookup or a
    // visit), which it may write at any time. While FillinsZero holds and
    // no caller has a fill-in, a real refactorisation takes zeros for the
    // fill-ins without reading their elements.
    int* LoadAt;
    // Per entry of the traversal, the place of its loaded value in
    // KeptLoads: LoadCount for a fill-in, where KeptLoads holds a zero. A
    // refactorisation down the elimination list takes each column's values
    // from there as it comes to the column.
    int* LoadOf;
    int LoadCount;
    int LoadCapacity;
    // The loads' elements as a few stretches of memory (the value blocks
    // they were handed out from), when LoadRunCount is not 0: a take then
    // reads them as streams instead of through LoadAt and ColElems.
    SparseLoadRun LoadRuns[SPARSE_LOAD_RUNS];
    int LoadRunCount;
    // The loaded values (LoadAt's order) and the added diagonal that the
    // factors in LUValues were last made from by a real refactorisation,
    // while LoadsKept holds: a load that gives the same values bit for bit
    // keeps those factors instead of making them again (a linear circuit's
    // matrix between Newton iterations and time steps of one size).
    double* KeptLoads;
    double KeptDiagonal;
    bool LoadsKept;
    bool FillinsZero;
    bool FillinsSeen;
    long TraversalCapacity;
    bool TraversalReady;
    bool LUComplex;  // LUValues hold complex pairs
    // A refactorisation leaves its factors in LUValues alone and the
    // elements cleared (their values are the loads' to add into next):
    // FactorsInLUOnly says the elements do not hold the factors (whatever
    // reads them there asks sparse_factors_to_elements first), and
    // ElementsCleared that the values the next clear would zero are zero
    // already (1 the real parts, 2 both parts), so the clear skips them.
    bool FactorsInLUOnly;
    unsigned char ElementsCleared;
    // The real refactorisation's elimination list, made with the partition
    // (sparse_flat.cpp): for every entry above a diagonal, in column order,
    // the entry of its row's pivot, the end of that pivot's column and the
    // entries of its column that its products with the multipliers of its
    // row's pivot column go to. FlatReady says that it describes the
    // present traversal; FlatDeclined keeps the column loops (a test
    // compares the two ways).
    int* FlatTargets;
    long FlatCapacity;
    bool FlatReady;
    bool FlatDeclined;
    // Where the columns fall apart into independent chains, the order of
    // the columns by their depth in the elimination (each after the columns
    // it reads) and each column's first list entry, Size entries each:
    // columns of one depth do not wait for each other. FlatInterleaved says
    // that they are made for the present list.
    int* FlatOrder;
    int* FlatColumnTargets;
    int FlatOrderCapacity;
    bool FlatInterleaved;
    // The same for the back substitution, made with the rows of U: the rows
    // by their depth from the last (each after the rows it reads), when
    // BackInterleaved.
    int* BackOrder;
    int BackOrderCapacity;
    bool BackInterleaved;
    // And for the forward substitution, each row taking what the columns
    // before it leave in it: the entries left of each diagonal by row
    // (LowerStart 1..Size+1; LowerIndex the entry of ColElems, LowerCols its
    // column, in column order within a row), the rows by depth, and whether
    // each row's value went on to the rows below (ForwardPassed, Size + 1).
    int* LowerIndex;
    int* LowerCols;
    int* LowerStart;
    int* ForwardOrder;
    unsigned char* ForwardPassed;
    long LowerCapacity;
    bool ForwardInterleaved;
};

// --- creation, destruction, queries (spalloc) ---
SparseMatrix* sparse_create(int size, bool complex, ErrorCode* error);
void sparse_destroy(SparseMatrix* matrix);
ErrorCode sparse_error(const SparseMatrix* matrix);
void sparse_singular_position(const SparseMatrix* matrix, int* row, int* column);
int sparse_element_count(const SparseMatrix* matrix);
int sparse_fillin_count(const SparseMatrix* matrix);
void sparse_mode_real(SparseMatrix* matrix);
void sparse_mode_complex(SparseMatrix* matrix);

// --- element access, clearing, scaling (spbuild) ---
SparseElement* sparse_element_at(SparseMatrix* matrix, int row, int column);
SparseElement* sparse_find_element(SparseMatrix* matrix, int row, int column);
// Whether external number `index` has its internal row and column yet (a
// lookup that names it, even one that creates nothing, gives it them).
bool sparse_is_numbered(const SparseMatrix* matrix, int index);
// Calls visit(context, element, row, column) for every stored element
// (fill-ins too) with its external row and column, column by column.
using SparseVisitor = void (*)(void* context, SparseElement* element, int row, int column);
void sparse_visit_elements(SparseMatrix* matrix, SparseVisitor visit, void* context);
void sparse_clear(SparseMatrix* matrix);
void sparse_scale_all(SparseMatrix* matrix, double factor);

// The factors of the last factorisation into the elements as well, where
// a refactorisation left them in the traversal arrays only (the
// determinant and a solve in the other mode read them there).
void sparse_factors_to_elements(SparseMatrix* matrix);

// --- ordering and factorisation (spfactor) ---
// Thresholds outside (0, 1] (relative) or below 0 (absolute) keep the
// stored ones. Return the error state: 0, 102 singular or 8 memory.
ErrorCode sparse_pivot_factor(SparseMatrix* matrix, double relThreshold, double absThreshold);
ErrorCode sparse_refactor(SparseMatrix* matrix);
ErrorCode sparse_refactor_complex(SparseMatrix* matrix);
// A real refactorisation as if `diagonal` had been added to the real part
// of every diagonal element after the load (the sum is the same); in the
// kept order it is added to the values as they are taken, so no pass over
// the diagonal elements is made. With an ordering needed the elements
// receive it and sparse_pivot_factor orders.
ErrorCode sparse_refactor_diagonal(SparseMatrix* matrix, double diagonal);
void sparse_partition(SparseMatrix* matrix);
// With `follow` set, an ordering keeps the matrix's own order of the
// equations (the order in which they were first named, rows and columns
// alike): each step takes its own diagonal when that passes the
// thresholds, else the first of the next three diagonals that does (the
// other equations of a mesh node), and searches by the Markowitz rule only
// when none passes. For callers that name their equations in a
// fill-reducing order known from their structure (a mesh numbered by
// nested dissection).
void sparse_follow_order(SparseMatrix* matrix, bool follow);
// Takes every fill-in out of the structure (values and the row and column
// lists), so that the next factorisation orders the matrix afresh from its
// own elements, as if it had never been ordered; the element pointers
// callers hold stay valid. Nothing happens (result 0) before the first
// ordering, without fill-ins, or once a fill-in has been handed out as an
// element; else the result is the count taken out. The matrix must not be
// factored.
int sparse_strip_fillins(SparseMatrix* matrix);
// The first factorisation of a real-mode matrix that was never ordered,
// in the pivot order of `ordered`, an ordered matrix of the same
// structure (the same elements asked for in the same order, as the
// devices of one mesh ask for them) whose order the structure chose (no
// pivot taken for its values): the matrix takes its numbering and a
// fill-in wherever it has one, and is factored in that order when every
// pivot passes the relative threshold (*adopted set, when given). Else,
// or when the structures differ, the matrix is left as it was built and
// orders itself (sparse_pivot_factor). The error state comes back.
ErrorCode sparse_factor_in_order_of(SparseMatrix* matrix, const SparseMatrix* ordered, bool* adopted);
// The same with the factorisation in the taken order done by `factor`
// (null: the package's), which keeps the matrix's element values as they
// are and returns 1 when it factored the matrix with every pivot passing
// the relative threshold (RelPivotTol times the largest entry below it in
// its column), 0 when one failed (the matrix then orders itself) and -1
// when it leaves the factorisation to the package.
using SparseOrderedFactor = int (*)(SparseMatrix* matrix, void* context);
ErrorCode sparse_factor_in_order_by(SparseMatrix* matrix, const SparseMatrix* ordered, SparseOrderedFactor factor,
                                    void* context, bool* adopted);
// Only the order: the never-ordered matrix takes the numbering and
// fill-ins of `ordered` (as above) and its traversal, unfactored, for
// factors that come from elsewhere; false, the matrix as it was, when the
// order may not be lent or the structures differ. For a run of matrices
// of one structure taking one order: the first take is recorded in *copy
// (made when null), and a later matrix of the structure becomes what that
// one became by copying it, without building its lists and traversal
// again. The copy is the caller's (sparse_order_copy_release).
struct SparseOrderCopy;
bool sparse_take_order_copying(SparseMatrix* matrix, const SparseMatrix* ordered, SparseOrderCopy** copy);
void sparse_order_copy_release(SparseOrderCopy* copy);

// --- substitution (spsolve) ---
// Vectors are indexed by external number; entry 0 is never touched. The
// imaginary arrays are used only in complex mode (they may be null else).
void sparse_solve(SparseMatrix* matrix, const double* rhs, double* solution, const double* irhs,
                  double* isolution);
void sparse_solve_complex(SparseMatrix* matrix, const double* rhs, double* solution, const double* irhs,
                          double* isolution);
// A real solve that also tells the first unknown that moved, for a
// Newton iteration's convergence test: the unknown of external number i
// (1 <= i < end) whose class classes[i] is not 0 moved when it differs
// from before[i] by more than reltol times the larger magnitude plus
// absolute[classes[i]] (a NaN moves). Returns the smallest such number, 0
// when none moved, and -1 when it only solved (a complex matrix, end other
// than Size + 1, or before the solution array): the test is the caller's.
// reltol must not be negative nor the absolute tolerances infinite.
struct SparseMoveTest {
    const double* before;
    const unsigned char* classes;
    double absolute[3];
    double reltol;
    int end;
};
int sparse_solve_watching(SparseMatrix* matrix, const double* rhs, double* solution, const SparseMoveTest* test);
void sparse_solve_transposed(SparseMatrix* matrix, const double* rhs, double* solution, const double* irhs,
                             double* isolution);
void sparse_solve_transposed_complex(SparseMatrix* matrix, const double* rhs, double* solution,
                                     const double* irhs, double* isolution);

// --- preordering, multiplication, determinant (sputils) ---
void sparse_mna_preorder(SparseMatrix* matrix);
void sparse_multiply(SparseMatrix* matrix, const double* vector, double* result, const double* ivector,
                     double* iresult);
void sparse_multiply_complex(SparseMatrix* matrix, const double* vector, double* result,
                             const double* ivector, double* iresult);
// determinant = mantissa * 10^exponent (complex mantissa in complex mode;
// imantissa may be null in real mode).
void sparse_determinant(SparseMatrix* matrix, int* exponent, double* mantissa, double* imantissa);
