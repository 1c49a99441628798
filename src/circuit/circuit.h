// The circuit record and its unknowns.
//
// CircuitRecord is the simulator's whole view of one circuit: the models of
// every device kind, the unknowns (voltage nodes and branch currents) with
// their equation numbers, the state vectors, the time and step history, the
// integration settings, the matrix and solution vectors, the mode of the
// step in progress, the tolerances copied from the task's options, the
// breakpoints, the statistics and the convergence aids.
//
// Life of a circuit: CKTinit makes it with defaults; the netlist passes add
// nodes, models and instances; doAnalyses sets it up and tears it down
// around runs; CKTfree releases it with everything it owns.
//
// Unknowns are numbered from 1 in creation order (0 is ground). The node
// list begins with the ground node and stays sorted by equation number, and
// a new unknown always receives a number above every number in use.
#pragma once

#include "circuit/device.h"
#include "circuit/param.h"
#include "circuit/sensitivity.h"
#include "circuit/util/errors.h"

#include <type_traits>

struct SparseMatrix;
struct SparseElement;
struct JobHeader;
struct CKTinstanceIndex;

// CircuitMode bits of the mode word.
enum : int {
    modeTransient = 0x1,
    modeSmallSignal = 0x2,
    modeDcOp = 0x10,
    modeTransientOp = 0x20,
    modeDcSweep = 0x40,
    modeAnyDc = 0x70,
    initFloating = 0x100,
    initJunction = 0x200,
    initFixed = 0x400,
    initSmallSignal = 0x800,
    initTransient = 0x1000,
    initPredictor = 0x2000,
    initStateMask = 0x3f00,
    useInitialConditions = 0x10000,
};
using CircuitMode = int;

// solverFlags bits.
enum : int {
    SOLVER_REORDER = 0x1,
    SOLVER_NO_VECTORS = 0x4,
    SOLVER_REORDER_COMPLEX = 0x10,
    SOLVER_PREORDERED = 0x100,
    SOLVER_VECTORS_MADE = 0x200,
};

// circuitFlags bits.
enum : int {
    CIRCUIT_NODESETS = 0x1,
    CIRCUIT_OLDLIMIT = 0x2,
    CIRCUIT_NOOPITER = 0x4,
    CIRCUIT_SET_UP = 0x8,
    CIRCUIT_CODE_MODELS = 0x10,
};

// optionFlags bits.
enum : int {
    OPTION_TRYTOCOMPACT = 0x1,
    OPTION_BADMOS3 = 0x2,
    OPTION_KEEPOPINFO = 0x4,
    OPTION_COPYNODESETS = 0x8,
    OPTION_NODEDAMPING = 0x10,
};

// Node kinds and the given bits of a node.
enum : int {
    NODE_VOLTAGE = 3,
    NODE_CURRENT = 4,
    NODE_IC_GIVEN = 0x1,
    NODE_NODESET_GIVEN = 0x2,
};

// Node parameter ids of CKTnodeParamSet/Get.
enum : int {
    NODE_PARAM_NODESET = 1,
    NODE_PARAM_IC = 2,
    NODE_PARAM_TYPE = 3,
};

// One unknown. `previous` links the list backwards so that an unknown is
// unlinked without a walk.
struct NodeRecord {
    char* name;
    int kind;
    int equation;
    double icValue;
    double nodesetValue;
    SparseElement* diagonal;
    NodeRecord* next;
    int given;
    NodeRecord* previous;
};

// Counters of one device kind; `instances` counts its instances.
struct DeviceKindCounts {
    int counters[2];
    int instances;
};

struct CircuitStatistics {
    int totalIterations;
    int transientIterations;
    int iterationsAtPointStart;
    int timePointCount;
    int acceptedPoints;
    int rejectedPoints;
    int instanceCount;
    double analysisTime;
    double loadTime;
    double factorTime;
    double solveTime;
    double reorderTime;
    double combineTime;
    double syncTime;
    double tranTime;
    double tranFactorTime;
    double tranSolveTime;
    double tranLoadTime;
    double tranTruncTime;
    double tranCombineTime;
    double tranSyncTime;
    double acTime;
    double acFactorTime;
    double acSolveTime;
    double acLoadTime;
    double acCombineTime;
    double acSyncTime;
    DeviceKindCounts* perKind;  // one entry per model-head entry of the circuit
};

struct ConvergenceAids {
    double reserved1;  // two values kept at 1e30 from creation on; no
    double reserved2;  // operation of the core reads them
    double rampTime;
    int lastAttempt;
    int convLimit;
    double convAbsStep;
    double convStep;
    int shuntEnabled;
    double shuntConductance;
    int shuntCount;
    SparseElement** shuntDiagonals;
};

// The event-driven state of a circuit as the core reads it. The first word
// is non-zero when the circuit has event-driven instances; the event-driven
// layer keeps the rest of its data behind `layerData`.
struct EventState {
    int instanceCount;
    int hybridCount;
    int* hybridIndices;
    int opAlternate;
    int maxEventIterations;
    int maxOpAlternations;
    int nodeChanged;
    int backupCount;
    void* layerData;
};

enum : int { STATE_VECTOR_COUNT = 8, PAST_STEP_COUNT = 7, INTEG_COEFF_COUNT = 7 };

// The bits of currentAnalysis, the analysis in progress: set while a
// transient or periodic-steady-state run computes its points (and left set
// when it stops inside them), and while an AC analysis runs; 0 otherwise.
// The current and power asks of the device kinds read them.
enum : int { RUNNING_AC = 0x4, RUNNING_TRANSIENT = 0x8 };

// The state slots of the charges one device kind's truncation reads, in
// the order it meets them (integrate.h).
struct CKTtruncationSlots {
    int* slots;
    int count;
    int capacity;
    int epoch;  // the circuit's truncationEpoch they were gathered in
    int gathered;  // 1 once gathered
    // 1 when every four of slots lies as s, s + 2, s + 4, s + 6 (charges
    // one after the other with their currents), set as they are gathered.
    int sideBySide;
    // The differences of each four of charges at the last estimate, with
    // the states and steps they came from (integrate.cpp): keptQuads fours.
    double* kept;
    int keptQuads;
};

struct CircuitRecord {
    ModelHeader** modelHeads;
    CircuitStatistics* statistics;
    double* stateVectors[STATE_VECTOR_COUNT];
    double currentTime;
    double stepSize;
    double pastSteps[PAST_STEP_COUNT];
    double temp;
    double tnom;
    double thermalVoltage;
    double integCoeffs[INTEG_COEFF_COUNT];
    int integOrder;
    int maxord;
    int integMethod;
    SparseMatrix* matrix;
    int solverFlags;
    double* rhs;
    double* rhsOld;
    double* rhsSpare;
    double* irhs;
    double* irhsOld;
    double* irhsSpare;
    int nextEquation;
    int currentAnalysis;  // RUNNING_AC, RUNNING_TRANSIENT or 0
    NodeRecord* nodeList;
    NodeRecord* nodeListTail;
    int numStates;
    int mode;
    int bypass;
    int itl1;
    int itl2;
    int itl4;
    int breakpointCount;
    int breakFlag;
    double savedDelta;
    double minbreak;
    double* breakpoints;
    double abstol;
    double pivtol;
    double pivrel;
    double reltol;
    double chgtol;
    double vntol;
    double gmin;
    double gshunt;
    double delmin;
    double trtol;
    double finalTime;
    double outputStep;
    double maxStep;
    double initTime;
    double omega;
    double srcFact;
    double diagGmin;
    int srcsteps;
    int gminsteps;
    double gminfactor;
    int nonConverged;
    double defm;
    double defl;
    double defw;
    double defad;
    double defas;
    int circuitFlags;
    JobHeader* currentJob;
    double* timePoints;
    int timePointCapacity;
    int timePointLast;
    int timePointGrowth;
    int optionFlags;
    double absdv;
    double reldv;
    int troubleNode;
    InstanceHeader* troubleInstance;
    int varHertz;
    EventState* eventState;
    ConvergenceAids* convergenceAids;
    double stabTime;
    double pssFrequency;
    int pssHarmonics;
    int pssPoints;
    double pssSteadyCoeff;
    int pssIterations;

    // Bookkeeping of this implementation.
    int modelHeadCount;         // entries of modelHeads and statistics->perKind
    int unknownCount;           // unknowns after ground in the node list
    int solutionSize;           // entries of each solution vector
    // The kind of the unknown of each equation (CKT_EQUATION_...),
    // solutionSize entries made with the solution vectors: the convergence
    // test reads it instead of the node records.
    unsigned char* equationKinds;
    NodeRecord** nodeByEquation;  // the unknown holding each equation number
    int nodeIndexCapacity;
    double* outputValues;       // the point buffers of CKTwritePoint and
    ComplexValue* outputComplex;  // CKTacOutputPoint
    int outputCapacity;
    int outputComplexCapacity;
    CKTinstanceIndex* instanceIndex;  // (model, name) to instance; models.cpp
    unsigned char* rowMarks;  // per equation: the rows a load pins (assemble.cpp)
    // The nodes holding their diagonal element for a nodeset or an initial
    // condition (setup.cpp): while 0 no row is pinned and the DC loads skip
    // the walk over the node list.
    int pinnableNodes;
    int rowMarkCapacity;
    SensitivityRecord* sensitivityInfo;  // null unless a sensitivity run provides one (sensitivity.h)
    double* rhsOperatingPoint;  // the operating point a sensitivity run keeps for its small-signal part; null otherwise
    // The charge slots of each kind's truncation (one entry per model
    // type, made at the first use), gathered at a run's first pass and kept while
    // their epoch is truncationEpoch, which every start or resumption of a
    // transient run raises.
    CKTtruncationSlots* truncationSlots;
    int truncationSlotKinds;  // entries of truncationSlots
    // Whether an accepted point asks the measurements if the run may stop,
    // found at the first point of the run whose truncationEpoch is
    // autostopEpoch (autostopKnown 1 once found).
    int autostopWanted;
    int autostopEpoch;
    int autostopKnown;
    int truncationEpoch;
};

static_assert(std::is_trivial_v<CircuitRecord> && std::is_trivial_v<NodeRecord>);

// Set when a device setup fails inside doAnalyses; the line protocol's
// error check reports it.
extern int CKTsetupErrorFlag;

ErrorCode CKTinit(CircuitRecord** circuit);
ErrorCode CKTfree(CircuitRecord* circuit);

// The number of type numbers a dispatch over the kinds walks.
inline int CKTdispatchCount(const CircuitRecord* circuit)
{
    return circuit->modelHeadCount < deviceKindCount ? circuit->modelHeadCount : deviceKindCount;
}

// The first model of a kind in the circuit, or null.
ModelHeader* CKTmodelHead(CircuitRecord* circuit, int type);
// Makes room in modelHeads (and the per-kind statistics) for a type number.
void CKTgrowModelHeads(CircuitRecord* circuit, int type);

// Nodes and unknowns.
ErrorCode CKTaddNode(CircuitRecord* circuit, NodeRecord** node, char* name);
ErrorCode CKTmakeGround(CircuitRecord* circuit, NodeRecord** node, char* name);
ErrorCode CKTappendNode(CircuitRecord* circuit, NodeRecord* node);
ErrorCode CKTaddNodeUnknown(CircuitRecord* circuit, NodeRecord** node, char* baseName, const char* suffix);
ErrorCode CKTaddBranchUnknown(CircuitRecord* circuit, NodeRecord** node, char* baseName, const char* suffix);
ErrorCode CKTlookupNode(CircuitRecord* circuit, NodeRecord** node, char* name);
NodeRecord* CKTnodeOfNumber(CircuitRecord* circuit, int equation);
enum : unsigned char { CKT_EQUATION_NONE = 0, CKT_EQUATION_VOLTAGE = 1, CKT_EQUATION_OTHER = 2 };
inline unsigned char CKTequationKind(const NodeRecord* node)
{
    if (!node)
        return CKT_EQUATION_NONE;
    return node->kind == NODE_VOLTAGE ? CKT_EQUATION_VOLTAGE : CKT_EQUATION_OTHER;
}
// Brings equationKinds[equation] in step with the unknown now holding the
// equation (or none); nothing when the entry is beyond solutionSize.
void CKTnoteEquationKind(CircuitRecord* circuit, int equation);

// Visits every unknown after ground, in the order of the node list, as
// visit(equation, node). The list is sorted by equation, so the walk goes
// through the equation index, a plain array, instead of chasing the list.
template <typename Visit>
inline void CKTforEachUnknown(const CircuitRecord* circuit, Visit&& visit)
{
    NodeRecord* const* byEquation = circuit->nodeByEquation;
    int end = circuit->nextEquation < circuit->nodeIndexCapacity ? circuit->nextEquation : circuit->nodeIndexCapacity;
    for (int equation = 1; byEquation && equation < end; equation++) {
        if (NodeRecord* node = byEquation[equation])
            visit(equation, node);
    }
}
const char* CKTnameOfNode(CircuitRecord* circuit, int equation);
ErrorCode CKTconnectTerminal(CircuitRecord* circuit, InstanceHeader* instance, int terminal, NodeRecord* node);
ErrorCode CKTterminalNode(CircuitRecord* circuit, InstanceHeader* instance, int terminal, NodeRecord** node,
                          char** name);
ErrorCode CKTnodeParamSet(CircuitRecord* circuit, NodeRecord* node, int id, ParamValue* value);
ErrorCode CKTnodeParamGet(CircuitRecord* circuit, NodeRecord* node, int id, ParamValue* value);
ErrorCode CKTremoveNode(CircuitRecord* circuit, NodeRecord* node);
ErrorCode CKTremoveNodeNum(CircuitRecord* circuit, int equation);

// The names of all unknowns after ground in list order, in a new array the
// caller releases with mem_release (the names stay the front end's); 8 when
// there are no unknowns.
ErrorCode CKTnodeNameList(CircuitRecord* circuit, int* count, char*** names);

// The table of the last two solution vectors, printed after a failed
// operating point.
void CKTprintLastVoltages(CircuitRecord* circuit);
