// The simple lossy transmission line (Y cards, TransLine kind).
//
// One conductor between end 1 and end 2, each referred to ground, with
// r, l, g, c per length and a length. Each end current is a branch unknown.
//   DC:        the series resistance r*length between the ends.
//   Transient: i1 = Y0 v1 + (admittance tail * v1)
//                   - [K3 v2 + K2 i2 + product and propagation tails](t - delay)
//              and symmetrically for end 2. The tails are sums of
//              exponentials (three admittance terms, three propagation
//              terms, six product terms) convolved recursively; the delay
//              is exact, read back from a history of end voltages and
//              currents kept in integer picoseconds.
// A line with small losses (r/l below 5e5 and g below 0.01) is an ideal
// lossless line: Y0 = sqrt(c/l), K2 = 1 and no tails.
//
// Order of the phases: TXLprepare (model checks, branch unknowns, matrix
// elements, TXLcharacterise: delay, Y0 and the Pade fits of the
// characteristic admittance and the propagation function), TXLload (DC
// stamps, or the transient stamps with the acceptance of the previous
// step: history entry, end-node slopes, convolution updates).
// Small-signal analyses are refused by TXLloadAc: the line has no
// frequency-domain model.
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_param.h"

#include <array>
#include <type_traits>

struct SparseElement;
struct TxlNameEntry;

// The voltage and slope at the last accepted time point of one end-node
// name, shared by every line whose end has that name.
struct TxlEndNode {
    TxlNameEntry* owner;
    double voltage;
    double slope;  // volts per picosecond
};

// One entry of the end-node name tree. The name is kept whole.
struct TxlNameEntry {
    char* name;
    TxlNameEntry* children[2];  // [0] names that sort after, [1] names that sort before
    TxlEndNode* endNode;
};

// The end values at one accepted time point.
struct TxlHistoryEntry {
    TxlHistoryEntry* next;      // the next newer entry
    TxlHistoryEntry* nextFree;  // link of the free list
    double time;                // picoseconds
    double v1;
    double v2;
    double i1;
    double i2;
};

// One exponential term: coefficient c and pole q of c/(s - q), and its
// convolution values at end 1 and end 2. For a complex pair the first
// slot holds the real parts, the second the imaginary parts (of the pole
// with positive imaginary part).
struct TxlTerm {
    double coeff;
    double pole;
    double conv1;
    double conv2;
};

enum : int {
    TXL_ADMITTANCE_TERMS = 3,
    TXL_PROPAGATION_TERMS = 3,
    TXL_PRODUCT_TERMS = 6,
};

struct TxlLineState {
    int lossless;
    int inStep;
    double ratio;
    double delay;  // picoseconds
    double y0;
    double k2;
    double k3;
    double s1;
    double s2;
    double s3;
    double factors[TXL_ADMITTANCE_TERMS];  // e^(q h) of the admittance terms
    int complexPair;                       // propagation 2, 3 and product 5, 6 are pairs
    TxlEndNode* end1;
    TxlEndNode* end2;
    TxlTerm admittance[TXL_ADMITTANCE_TERMS];
    TxlTerm propagation[TXL_PROPAGATION_TERMS];
    TxlTerm product[TXL_PRODUCT_TERMS];
    TxlHistoryEntry* oldest;
    TxlHistoryEntry* newest;
    double initialV1;
    double initialV2;
};

struct TxlModel {
    ModelHeader header;
    double r;
    double l;
    double g;
    double c;
    double length;
    unsigned given[1];
};

struct TxlInstance {
    InstanceHeader header;  // terminals end 1, end 2
    double length;
    int br1;
    int br2;
    TxlLineState accepted;
    TxlLineState tentative;
    const char* end1Name;
    const char* end2Name;
    SparseElement* n1n1;
    SparseElement* n1n2;
    SparseElement* n2n1;
    SparseElement* n2n2;
    SparseElement* b1n1;
    SparseElement* b2n2;
    SparseElement* n1b1;
    SparseElement* n2b2;
    SparseElement* b1b1;
    SparseElement* b2b2;
    SparseElement* b1n2;
    SparseElement* b2n1;
    SparseElement* b1b2;
    SparseElement* b2b1;
    int flags;
    int lengthGiven;
};

static_assert(std::is_trivial_v<TxlModel> && std::is_trivial_v<TxlInstance> && std::is_trivial_v<TxlLineState> &&
              std::is_trivial_v<TxlHistoryEntry> && std::is_trivial_v<TxlEndNode> &&
              std::is_trivial_v<TxlNameEntry>);

// Instance flag bits.
enum : int {
    TXL_INITIALISED = 0x4,
};

// Bits of the model's given words.
enum : int {
    TXL_R_GIVEN = 0,
    TXL_L_GIVEN = 1,
    TXL_G_GIVEN = 2,
    TXL_C_GIVEN = 3,
    TXL_LENGTH_MODEL_GIVEN = 4,
};

// Parameter ids.
enum : int {
    TXL_POS_NODE = 1,
    TXL_NEG_NODE = 2,
    TXL_LENGTH = 3,
    TXL_MOD_R = 101,
    TXL_MOD_C = 102,
    TXL_MOD_G = 103,
    TXL_MOD_L = 104,
    TXL_MOD_LENGTH = 105,
    TXL_MOD_TXL = 106,
};

enum : int { TXL_PARAM_COUNT = 3, TXL_MODEL_PARAM_COUNT = 6 };

extern DeviceDescriptor TXLdescriptor;
// The tables of the device kit, and the descriptor rows made from them.
extern const DevParamTable<TxlInstance> TXLtable;
extern const DevParamTable<TxlModel> TXLmodelTable;
extern const DevTableView TXLview;
extern const DevTableView TXLmodelView;
extern const std::array<ParamDescriptor, TXL_PARAM_COUNT> TXLinstanceParams;
extern const std::array<ParamDescriptor, TXL_MODEL_PARAM_COUNT> TXLmodelParams;
extern const int TXLinstanceParamCount;
extern const int TXLmodelParamCount;

ErrorCode TXLsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode TXLsetModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode TXLprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode TXLunprepare(ModelHeader* head, CircuitRecord* circuit);
ErrorCode TXLload(ModelHeader* head, CircuitRecord* circuit);
ErrorCode TXLloadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode TXLask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode TXLmodelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);
ErrorCode TXLfreeAll(ModelHeader** head);

// The entry of the name, inserted zeroed (with a copy of the name) when
// absent. Each lossy-line kind keeps its own root.
TxlNameEntry* TXLnameTreeFind(TxlNameEntry** root, const char* name);
// Releases a tree with its names and end-node records.
void TXLnameTreeRelease(TxlNameEntry** root);
// The root of the TransLine kind's end-node names, shared by the lines of
// every circuit of the program.
extern TxlNameEntry* TXLtransLineNames;
// The count of instances whose states refer to the tree's end-node
// records: a characterisation that links an instance for the first time
// adds 1, the release of a linked instance takes 1 away.
void TXLcountLinkedLines(int change);
// Once no instance refers to them, the tree (with its end-node records)
// and the free list of history entries are released, so that the next
// deck of the program starts from none; the release of a circuit's lines
// calls it.
void TXLhistoryReset();

// Fills the state from the line's values: delay, Y0, K2, K3 and, for a
// lossy line, the scaled terms of the fits. Prints the text of a failure
// (zero length, no pivot, complex admittance poles, a fit that is not
// finite) and gives ERR_BAD_VALUE; the name is the one the texts carry.
ErrorCode TXLcharacteriseLine(const char* name, double r, double l, double g, double c, double length,
                              TxlLineState* state);
// Characterises an instance of the model: fills the accepted state, links
// both states to their end-node records.
ErrorCode TXLcharacterise(TxlInstance* here, const TxlModel* model);

// The roots of s^3 + c s^2 + d s + r: roots[0] the first real root;
// roots[1], roots[2] the other two, or the real and the positive
// imaginary part of a complex pair (result 1). `scale` forms the square
// root of the quadratic's discriminant as sqrt(D * scale) / sqrt(scale).
int TXLcubicRoots(double c, double d, double r, double scale, double roots[3]);
// Solves the 3 x 3 system of the augmented matrix by Gauss-Jordan
// elimination with row pivoting; false when a pivot magnitude is below
// the limit.
bool TXLsolve3(double matrix[3][4], double limit, double x[3]);

// History entries: taken from the program-wide free list, or allocated.
TxlHistoryEntry* TXLtakeEntry();
// Returns a chain of entries (linked by `next`) to the free list.
void TXLreleaseEntries(TxlHistoryEntry* first);
