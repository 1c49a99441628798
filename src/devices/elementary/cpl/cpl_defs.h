// Coupled multiconductor lines (P cards, CPL models).
//
// N lossy lines referred to ground, each with an input end and an output
// end, described by symmetric N x N matrices R, L, G, C per unit length and
// one length. Every end current is a branch unknown. In DC each line is a
// resistor r_jj * length from its input to its output node. In a transient
// run the input-end branch row j reads
//
//   sum_k [Yc_jk * v_in_k](t) - i_in_j
//       = sum_m sum_k [Vc_jkm * v_out_k + Ic_jkm * i_out_k](t - tau_m)
//
// and symmetrically at the output end, where Yc is the characteristic
// admittance and Vc, Ic the voltage- and current-propagation functions of
// mode m with its delay tau_m. Each function is a term set: a constant
// plus three first-order terms (real poles, or one real pole and a complex
// pair), whose convolutions advance recursively at every step; the delayed
// values come from a history of end voltages and currents.
//
// Order of the phases: CPLprepare (checks, branches, node binding,
// elements, CPLcharacterise), CPLload (DC resistors; transient acceptance
// processing, stamps and the delayed right-hand side), CPLunprepare.
// CPLloadAc refuses small-signal analyses.
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_param.h"

#include <array>
#include <cstdint>
#include <type_traits>

struct SparseElement;

// Lines a history entry and a line state hold.
constexpr int CPL_MAX_LINES = 8;
// The delays of a state without lines, in picoseconds.
constexpr double CPL_NO_DELAY = 123456789.0;

// One first-order term: coefficient, pole, and the convolution values fed
// by the input end and by the output end. For a complex pair the second
// term holds the real parts, the third the imaginary parts.
struct CplTerm {
    double coefficient;
    double pole;
    double inputValue;
    double outputValue;
};

struct CplTermSet {
    int complexPair;
    double constant;
    CplTerm terms[3];
    // e^(pole h) of the present step: real terms 0 .. 2, or term 0 real and
    // slots 1, 2 the real and imaginary part of the pair's factor.
    double factor[3];
    // The coefficients' sum: three real ones, or the real one plus twice
    // the pair's real part.
    double coefficientSum;
};

// One accepted time point: the end voltages and branch currents.
struct CplHistoryEntry {
    CplHistoryEntry* next;
    CplHistoryEntry* nextFree;
    std::int64_t time;  // picoseconds
    double inputVoltage[CPL_MAX_LINES];
    double outputVoltage[CPL_MAX_LINES];
    double inputCurrent[CPL_MAX_LINES];
    double outputCurrent[CPL_MAX_LINES];
};

// The voltage of an end node at the last accepted point and its slope per
// picosecond, shared by every coupled line with an end of that name.
struct CplEndNode {
    double voltage;
    double slope;
};

struct CplLineState {
    int dimension;
    int inStep;
    double ratio[CPL_MAX_LINES];
    double delay[CPL_MAX_LINES];  // picoseconds
    CplTermSet* admittance[CPL_MAX_LINES][CPL_MAX_LINES];
    CplTermSet* currentPropagation[CPL_MAX_LINES][CPL_MAX_LINES][CPL_MAX_LINES];
    CplTermSet* voltagePropagation[CPL_MAX_LINES][CPL_MAX_LINES][CPL_MAX_LINES];
    CplEndNode* inputNode[CPL_MAX_LINES];
    CplEndNode* outputNode[CPL_MAX_LINES];
    CplHistoryEntry* oldestNeeded;
    double initialInput[CPL_MAX_LINES];
    double initialOutput[CPL_MAX_LINES];
};

// A model vector: the upper triangle of a symmetric matrix, row by row.
struct CplVector {
    int count;
    double* values;
};

struct CplModel {
    ModelHeader header;
    CplVector r;
    CplVector g;
    CplVector l;
    CplVector c;
    double length;
    unsigned given[1];
};

// Element pointers per line j, in this order.
enum : int {
    CPL_B1_B1,
    CPL_B2_B2,
    CPL_IN_B1,
    CPL_OUT_B2,
    CPL_IN_IN,
    CPL_OUT_OUT,
    CPL_IN_OUT,
    CPL_OUT_IN,
    CPL_LINE_ELEMENTS,
};
// Element pointers per pair (j, k), in this order.
enum : int {
    CPL_B1_INK,
    CPL_B2_OUTK,
    CPL_B1_OUTK,
    CPL_B2_INK,
    CPL_B1_B2K,
    CPL_B2_B1K,
    CPL_PAIR_ELEMENTS,
};

struct CplInstance {
    InstanceHeader header;
    int* inputNodes;
    int* outputNodes;
    int dimension;
    double length;
    int* inputBranches;
    int* outputBranches;
    CplLineState* accepted;
    CplLineState* tentative;
    char** inputNames;
    int inputNameCount;
    char** outputNames;
    int outputNameCount;
    SparseElement** lineElements;  // CPL_LINE_ELEMENTS per line
    SparseElement** pairElements;  // CPL_PAIR_ELEMENTS per (j, k), row-major
    CplHistoryEntry* historyFirst;
    CplHistoryEntry* historyLast;
    int flags;
    int lengthGiven;
};

static_assert(std::is_trivial_v<CplInstance> && std::is_trivial_v<CplModel> && std::is_trivial_v<CplLineState> &&
              std::is_trivial_v<CplTermSet> && std::is_trivial_v<CplHistoryEntry> && std::is_trivial_v<CplEndNode>);

// Instance flag bits.
enum : int {
    CPL_INPUT_BRANCHES = 0x1,
    CPL_OUTPUT_BRANCHES = 0x2,
    CPL_TRANSIENT_READY = 0x4,
    CPL_HISTORY_FAULT = 0x10,  // the history search failed in this run
};

// Bits of the model's given words.
enum : int {
    CPL_R_GIVEN = 0,
    CPL_L_GIVEN = 1,
    CPL_G_GIVEN = 2,
    CPL_C_GIVEN = 3,
    CPL_LENGTH_MODEL_GIVEN = 4,
};

// Parameter ids.
enum : int {
    CPL_POS_NODES = 1,
    CPL_NEG_NODES = 2,
    CPL_DIMENSION = 3,
    CPL_LENGTH = 4,
    CPL_MOD_R = 101,
    CPL_MOD_C = 102,
    CPL_MOD_G = 103,
    CPL_MOD_L = 104,
    CPL_MOD_LENGTH = 105,
    CPL_MOD_CPL = 106,
};

enum : int { CPL_PARAM_COUNT = 4, CPL_MODEL_PARAM_COUNT = 6 };

extern DeviceDescriptor CPLdescriptor;
// The tables of the device kit, and the descriptor rows made from them.
extern const DevParamTable<CplInstance> CPLtable;
extern const DevParamTable<CplModel> CPLmodelTable;
extern const DevTableView CPLview;
extern const DevTableView CPLmodelView;
extern const std::array<ParamDescriptor, CPL_PARAM_COUNT> CPLinstanceParams;
extern const std::array<ParamDescriptor, CPL_MODEL_PARAM_COUNT> CPLmodelParams;
extern const int CPLinstanceParamCount;
extern const int CPLmodelParamCount;

ErrorCode CPLsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode CPLsetModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode CPLprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode CPLunprepare(ModelHeader* head, CircuitRecord* circuit);
ErrorCode CPLload(ModelHeader* head, CircuitRecord* circuit);
ErrorCode CPLloadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode CPLask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode CPLmodelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);
ErrorCode CPLfreeAll(ModelHeader** head);
// Release the texts and vectors an instance or a model owns.
ErrorCode CPLfreeNames(CplInstance* here);
void CPLfreeVectors(CplModel* model);

// Fills the instance's accepted state from the model matrices (and makes
// the tentative state). Gives 0, or a failing code after printing the
// failure's text on the standard error stream (also left as the pending
// error message).
ErrorCode CPLcharacterise(CplInstance* here, CplModel* model, CircuitRecord* circuit);
// Releases both states and their term sets.
void CPLreleaseStates(CplInstance* here);
// Copies every term set value, ratio, delay and flag of one state into
// another with the same sets.
void CPLcopyState(CplLineState* to, const CplLineState* from);

// The end-node record of a node name, made on first use and shared by the
// lines of every circuit of the program.
CplEndNode* CPLendNode(const char* name);
// The count of accepted states that refer to end-node records: a new
// state adds 1, its release takes 1 away.
void CPLcountLinkedStates(int change);
// Once no state refers to them, the end-node records with their names and
// the free list of history entries are released, so that the next deck of
// the program starts from none; the release of a circuit's lines calls it.
void CPLhistoryReset();

// History entries: a new or recycled entry, and the recycling.
CplHistoryEntry* CPLhistoryEntry();
void CPLhistoryRecycle(CplHistoryEntry* entry);
// Recycles every entry of an instance's history.
void CPLhistoryClear(CplInstance* here);

// The 4N end quantities of the history at time `time` (picoseconds), by
// linear interpolation between the first entry at or after it and its
// predecessor, into `sample` (input voltages, output voltages, input
// currents, output currents, N each). *before is that predecessor (or the
// entry itself when it is the first). Gives 0, or ERR_TIMESTEP_TOO_SMALL
// when the time lies beyond the newest entry (after printing the two
// texts of that case on the standard error stream).
ErrorCode CPLhistorySample(const CplHistoryEntry* first, int dimension, double time, double* sample,
                           const CplHistoryEntry** before);
