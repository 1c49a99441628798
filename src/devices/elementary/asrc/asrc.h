// The arbitrary (B) source: a voltage or current source whose value f is
// an expression (a ParseTree, circuit/parse_tree.h) of node voltages,
// branch currents, time, temperature and frequency.
//
// Every load evaluates f and its partials d(i) at the last solution x(i)
// and stamps the Newton linearisation
//     f + sum d(i) * (x_new(i) - x(i)),
// the partials into the matrix and c = f - sum d(i) * x(i) into the
// right-hand side:
//   voltage type, branch unknown b:
//     row src+: +x(b)   row src-: -x(b)
//     row b:    v(src+) - v(src-) - sum d(i) * x_new(i) = c
//   current type (the current flows from src+ through the source to src-):
//     row src+: +sum d(i) * x_new(i) = -c     row src-: the negation.
//
// Phases: ASRCprepare makes the branch (voltage type), finds the equation
// of every variable (a controlling branch through CKTlookupBranch) and
// obtains the matrix elements; ASRCload stamps and, in the small-signal
// initialisation, keeps the partials for ASRCloadAc; ASRCloadPz stamps
// fresh partials; ASRCconvCheck compares f with the last load's value;
// ELTunprepareBranches removes the branch.
//
// A current-type source has no branch of its own: its branch lookup
// answers 0, so an element that names it as a controlling current is told
// "unknown controlling source" instead of getting a branch that nothing
// stamps.
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_param.h"
#include "devices/elementary/common/elt_branch.h"

#include <array>

#include <cstddef>
#include <type_traits>

struct ParseTree;
struct SparseElement;

enum : int {
    ASRC_VOLTAGE_SOURCE = 1,
    ASRC_CURRENT_SOURCE = 2,
};

// Instance parameter ids.
enum : int {
    ASRC_VOLTAGE = 1, // "v": the expression of a voltage source
    ASRC_CURRENT = 2, // "i": the expression of a current source
    ASRC_POS_NODE = 3,
    ASRC_NEG_NODE = 4,
    ASRC_OUTPUT_VOLTAGE = 6, // "v" asked: v(src+) - v(src-)
    ASRC_OUTPUT_CURRENT = 7, // "i" asked: the source current
};

struct AsrcInstance {
    InstanceHeader header; // terminal 1 is src+, terminal 2 is src-
    int branch; // branch current of a voltage source, 0 when none
    int sourceType; // ASRC_VOLTAGE_SOURCE or ASRC_CURRENT_SOURCE, 0 before an expression
    ParseTree* tree; // the expression; the instance owns it
    SparseElement** elements; // made by the setup, layout below
    int* equations; // e(i) of every variable, found by the setup
    double lastValue; // f at the last load
    double* smallSignalValues; // the partials at the operating point, then c
    int smallSignalKept; // set when a small-signal initialisation load filled smallSignalValues
};

static_assert(std::is_trivial_v<AsrcInstance>);
static_assert(offsetof(AsrcInstance, branch) == offsetof(BranchInstanceHead, branch),
    "ELTunprepareBranches reads the branch right after the header");

// Layout of `elements`, n variables, e(i) the equation of variable i:
//   voltage type: (src+, b), (src-, b), (b, src-), (b, src+), then (b, e(i));
//   current type: (src+, e(i)), (src-, e(i)) for each i.
enum : int {
    ASRC_POS_BRANCH = 0,
    ASRC_NEG_BRANCH = 1,
    ASRC_BRANCH_NEG = 2,
    ASRC_BRANCH_POS = 3,
    ASRC_BRANCH_ELEMENTS = 4
};

enum : int { ASRC_PARAM_COUNT = 6 };

extern DeviceDescriptor ASRCdescriptor;
// The table of the device kit, and the descriptor rows made from it.
extern const DevParamTable<AsrcInstance> ASRCtable;
extern const DevTableView ASRCview;
extern const std::array<ParamDescriptor, ASRC_PARAM_COUNT> ASRCparams;
extern const int ASRCparamCount;

ErrorCode ASRCsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode ASRCprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
int ASRCvoltageBranchLookup(CircuitRecord* circuit, ModelHeader* head, char* name);
ErrorCode ASRCload(ModelHeader* head, CircuitRecord* circuit);
ErrorCode ASRCloadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode ASRCloadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
ErrorCode ASRCconvCheck(ModelHeader* head, CircuitRecord* circuit);
ErrorCode ASRCask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);

// Shared by the loads and the convergence test: the variables of the
// instance read from rhsOld into the module's scratch array, and the tree
// evaluated at them. Gives 7 when the evaluation fails; *values and
// *derivatives point at the scratch arrays.
ErrorCode ASRCevaluate(
    AsrcInstance* here, CircuitRecord* circuit, double* value, const double** values, const double** derivatives);

// Makes the module's scratch arrays hold at least `count` variables (the
// setup calls it, so no load allocates).
void ASRCreserveScratch(int count);

// The matrix stamps of the partials (and the fixed branch entries of a
// voltage source), without a right-hand side.
void ASRCstampPartials(AsrcInstance* here, const double* derivatives);
