// Source-expression trees as the devices see them: the tree record that an
// arbitrary source keeps, its evaluation, and the routines of the six
// operators and the 33 built-in functions.
//
// The deck reader builds a ParseTree from the text of an expression (the
// parser lives with the deck reader, src/input/inp_ptree.h): the root
// expression, the list of the node voltages and branch currents that it
// names, and one derivative tree per variable. A device then, at every
// load:
//   1. reads the present value of each variable into an array, in the
//      tree's variable order;
//   2. calls the tree's evalRoutine (pt_eval_all), which gives the value
//      of the root and of every derivative tree;
//   3. stamps the Newton linearisation from the value and the partials.
// Evaluation walks the nodes recursively, never allocates, and prints a
// message only when a routine signals a value out of range.
#pragma once

#include "circuit/param.h"
#include "circuit/util/errors.h"

#include <type_traits>

// Node kinds.
enum : int {
    PT_NAME = 0, // bare name; legal only inside v() and i()
    PT_PLUS = 1,
    PT_MINUS = 2,
    PT_TIMES = 3,
    PT_DIVIDE = 4,
    PT_POWER = 5,
    PT_FUNCTION = 6, // function applied to left (a comma for two arguments)
    PT_CONSTANT = 7,
    PT_VARIABLE = 8,
    PT_COMMA = 10, // argument list: left the earlier arguments, right the last
    PT_TERNARY = 11, // condition in left, right a comma of (then, else)
    PT_TIME = 12,
    PT_TEMPER = 13,
    PT_HERTZ = 14,
};

// Function ids, as the function table gives them.
enum : int {
    PTF_ACOS = 0,
    PTF_ACOSH = 1,
    PTF_ASIN = 2,
    PTF_ASINH = 3,
    PTF_ATAN = 4,
    PTF_ATANH = 5,
    PTF_COS = 6,
    PTF_COSH = 7,
    PTF_EXP = 8,
    PTF_LN = 9,
    PTF_LOG = 10,
    PTF_SIN = 11,
    PTF_SINH = 12,
    PTF_SQRT = 13,
    PTF_TAN = 14,
    PTF_TANH = 15,
    PTF_UMINUS = 16,
    PTF_ABS = 17,
    PTF_SGN = 18,
    PTF_USTEP = 19,
    PTF_URAMP = 20,
    PTF_USTEP2 = 21,
    PTF_PWL = 22,
    PTF_PWL_DERIVATIVE = 23,
    PTF_EQ0 = 24,
    PTF_NE0 = 25,
    PTF_GT0 = 26,
    PTF_LT0 = 27,
    PTF_GE0 = 28,
    PTF_LE0 = 29,
    PTF_POW = 30,
    PTF_MIN = 31,
    PTF_MAX = 32,
    PT_FUNCTION_COUNT = 33,
};

// The point table of a pwl call: count values x0, y0, x1, y1, ...
struct PwlPoints {
    int count;
    double* values;
};

using PtOperatorRoutine = double (*)(double left, double right);
using PtFunctionRoutine = double (*)(double argument, const PwlPoints* points);

// The routine a node calls: `binary` for the operators and for pow, min
// and max, `unary` for every other function.
union PtRoutine {
    PtOperatorRoutine binary;
    PtFunctionRoutine unary;
};

struct ParseNode {
    int kind;
    ParseNode* left;
    ParseNode* right;
    double constant; // PT_CONSTANT
    int variableIndex; // PT_VARIABLE
    char* name; // PT_NAME: the name as written (owned); else the operator's or function's name
    int functionId; // PT_FUNCTION
    PtRoutine operation;
    void* data; // PwlPoints of pwl and pwl_derivative; the circuit of time, temper, hertz
    ParseNode* chain; // the next node made for the same tree (release list)
};

struct ParseTree;
using PtEvalRoutine
    = ErrorCode (*)(ParseTree* tree, double gmin, double* value, const double* values, double* derivatives);

struct ParseTree {
    int variableCount;
    int* variableKinds; // PARM_NODE or PARM_INSTANCE per variable
    ParamValue* variables; // the node (nValue) or the interned instance name (uValue)
    PtEvalRoutine evalRoutine;
    ParseNode* root;
    ParseNode** derivatives; // partial derivative of root by each variable
    ParseNode* nodes; // every node made for the tree, linked through `chain`
};

static_assert(std::is_trivial_v<ParseNode> && std::is_trivial_v<ParseTree> && std::is_trivial_v<PwlPoints>);

// One row of the function table.
struct PtFunctionRow {
    const char* name;
    int id;
    PtRoutine routine;
};

// One row of the operator table; the comma has no routine.
struct PtOperatorRow {
    int kind;
    const char* name;
    PtOperatorRoutine routine;
};

// The row of an exact function name, or null.
const PtFunctionRow* pt_function_named(const char* name);
// The row of a function id, or null.
const PtFunctionRow* pt_function_row(int id);
// The row of an operator kind (PT_COMMA, PT_PLUS ... PT_POWER), or null.
const PtOperatorRow* pt_operator_row(int kind);
// True for the two-argument functions pow, min and max.
bool pt_function_takes_two(int id);

// The small conductance that the division and atanh read; every
// evaluation call sets it for its whole walk.
void pt_set_gmin(double gmin);

// The value of the tree's root into *value, then of each derivative tree
// into derivatives[i], in order, with `values` the variables in the
// tree's order. Stops at the first evaluation that fails and gives its
// code (11 out of range, 1 a node that cannot be evaluated); 0 when all
// succeed.
ErrorCode pt_eval_all(ParseTree* tree, double gmin, double* value, const double* values, double* derivatives);

// The value of one node; 0, 11 or 1 as above.
ErrorCode pt_eval(const ParseNode* node, double* result, const double* values, double gmin);

// Releases a tree with all its nodes, point tables and arrays (not the
// nodes and names its variables refer to, which belong to the circuit).
void pt_free_tree(ParseTree* tree);
// Releases a chain of nodes linked through `chain`.
void pt_free_nodes(ParseNode* first);
