// The vector expression language: text such as "v(out) * 2 + db(i(vsrc))"
// or "x[[10u,20u]]" becomes a chain of parse trees, and each tree is
// evaluated into a vector.
//
// Phases of one use:
//   1. ft_parse_wordlist (words, check) or PPparse_expr (text): the lexer
//      cuts the text into tokens, the parser builds one expr_node tree per
//      top-level expression, chained through en_next. Names become leaves
//      holding temporary copies of the vectors they designate (or an empty
//      placeholder for a name that designates nothing).
//   2. checkvalid (chain): optional; fails when a leaf designates nothing.
//   3. ft_evaluate (tree): the tree's value, a vector linked into the
//      current plot (temporary: vec_gc frees it after the command unless the
//      command makes it permanent). A leaf's value belongs to the leaf.
//   4. expr_node_free (chain): releases the trees and their leaf vectors.
//
// Precedence, loosest first: ?: (right), |, &, comparisons, prefix ~,
// "," (right), + -, * / %, ^ (right), prefix -, postfix [ ] and [[ ]].
#pragma once

#include "circuit/param.h"

struct WordListNode;
struct vec_record;
struct plot_record;
struct expr_node;

// Data kinds passed to kernels and element routines.
enum : int {
    EXPR_REAL = 1,
    EXPR_COMPLEX = 2,
};

// Operator numbers (eo_number).
enum : int {
    EXPR_OP_PLUS = 1,
    EXPR_OP_MINUS = 2,
    EXPR_OP_TIMES = 3,
    EXPR_OP_MOD = 4,
    EXPR_OP_DIVIDE = 5,
    EXPR_OP_POWER = 6,
    EXPR_OP_UMINUS = 7,
    EXPR_OP_COMMA = 10,
    EXPR_OP_EQ = 12,
    EXPR_OP_GT = 13,
    EXPR_OP_LT = 14,
    EXPR_OP_GE = 15,
    EXPR_OP_LE = 16,
    EXPR_OP_NE = 17,
    EXPR_OP_AND = 18,
    EXPR_OP_OR = 19,
    EXPR_OP_NOT = 20,
    EXPR_OP_INDEX = 21,
    EXPR_OP_RANGE = 22,
    EXPR_OP_TERNARY = 23,
};

// An operator handler gets its operand trees (right is null for a unary
// operator) and returns a new vector or null after a message.
using expr_op_handler = vec_record* (*)(expr_node* left, expr_node* right);

struct expr_operator {
    int eo_number;
    const char* eo_symbol;
    int eo_arity;
    expr_op_handler eo_handler;
};

// An element routine of a built-in function: takes the data of one vector
// (double* for EXPR_REAL, ComplexValue* for EXPR_COMPLEX) and returns a new
// array from mem_alloc with its length and kind, or null after a message.
// The last three arguments are used by interpolate, deriv and group_delay:
// the argument vector's plot, the current plot and the group size (the
// argument's first dimension size, or its length when that is 0).
using expr_element_routine = void* (*)(void* data, int kind, int length, int* newLength, int* newKind,
                                       plot_record* argumentPlot, plot_record* currentPlot, int groupSize);

struct expr_function {
    const char* ef_name;
    expr_element_routine ef_handler;
};

struct expr_node {
    char* en_name;                      // source text of a top-level tree; null inside
    vec_record* en_value;               // leaf: the vector (or vr_link chain)
    const expr_function* en_function;   // call node
    const expr_operator* en_operator;   // operator node
    expr_node* en_left;                 // first operand, or the call's argument
    expr_node* en_right;                // second operand
    expr_node* en_next;                 // next top-level tree
    int en_uses;                        // parents holding this node
};

// The operator tables, each ended by a row of zeros.
extern const expr_operator expr_binary_ops[];
extern const expr_operator expr_unary_ops[];
// The function table: 44 callable rows, a row of zeros, then the rows
// "minus" and "not" that only the prefix operators use.
extern const expr_function expr_functions[];
enum : int { EXPR_FUNCTION_ROWS = 44 };
// The rows the prefix operators apply.
extern const expr_function* const expr_function_minus;
extern const expr_function* const expr_function_not;

// ---- Parsing ------------------------------------------------------------

// Token codes beyond the single characters.
enum : int {
    TOK_END = 0,
    TOK_NUM = 258,
    TOK_STR,
    TOK_LE,
    TOK_GE,
    TOK_NE,
    TOK_LRANGE,
    TOK_RRANGE,
};

struct expr_token_value {
    double num;
    char* str;  // TOK_STR: a new text the caller owns
};

struct expr_location {
    const char* start;  // first character of the token
    const char* stop;   // just past its last character
};

// The next token of the text at the cursor; advances the cursor.
int lexer(expr_token_value* value, expr_location* location, const char** cursor);

// Parses the whole text at the cursor. 0: the chain (null for a text with
// no tokens) is stored in *result; 1: syntax error; 2: nesting too deep.
int PPparse_expr(const char** cursor, expr_node** result);

// Joins the words with blanks and parses them; with a non-zero check flag
// also runs checkvalid. Null on any failure (after a message).
expr_node* ft_parse_wordlist(const WordListNode* words, int check);

// 1 when every leaf of every tree designates at least one vector, else 0.
int checkvalid(const expr_node* chain);

// Node constructors.
expr_node* mknumnode(double number);
expr_node* mknamenode(const char* text);
expr_node* mkfuncnode(const char* name, expr_node* argument);
expr_node* mkbnode(int number, expr_node* left, expr_node* right);
expr_node* mkunode(expr_node* operand, int number);

// Releases a tree and its en_next chain.
void expr_node_free(expr_node* tree);
// Releases a root's operands, its en_next chain and the node itself, but
// leaves the root's value vector and name alive.
void expr_node_free_keep_value(expr_node* tree);

// The hook by which the function-node constructor asks the user-defined
// functions for a call (name as typed, argument tree): udf_expand_call. A
// null result with *failed set ends the parse (the argument is released).
extern expr_node* (*expr_user_function_hook)(const char* name, expr_node* argument, bool* failed);

// ---- Evaluation ---------------------------------------------------------

// The tree's value, or null (a message has been written). Null for null.
vec_record* ft_evaluate(expr_node* tree);
vec_record* ft_ternary(expr_node* node);

vec_record* expr_apply_function(const expr_function* row, expr_node* argument);

// The binary kernel: both data arrays with their kinds and the common
// length; returns a new array (real or complex as the operator gives) or
// null after a message.
using expr_binary_kernel = void* (*)(void* left, void* right, int leftKind, int rightKind, int length);
vec_record* expr_apply_binary(char opChar, expr_binary_kernel kernel, expr_node* left, expr_node* right);

// Kernel calls with the math-error check armed: the floating-point
// exception flags are cleared before the call; an invalid operation raised
// inside it discards the result with "Error: argument out of range for
// math function".
void* expr_call_trapped(expr_binary_kernel kernel, void* left, void* right, int leftKind, int rightKind,
                        int length);
void* expr_call_function_trapped(expr_element_routine routine, void* data, int kind, int length, int* newLength,
                                 int* newKind, plot_record* argumentPlot, plot_record* currentPlot, int groupSize);

// "(%s)%c(%s)".
char* expr_result_name(char opChar, const char* left, const char* right);

// Operator handlers.
vec_record* op_plus(expr_node* left, expr_node* right);
vec_record* op_minus(expr_node* left, expr_node* right);
vec_record* op_times(expr_node* left, expr_node* right);
vec_record* op_mod(expr_node* left, expr_node* right);
vec_record* op_divide(expr_node* left, expr_node* right);
vec_record* op_comma(expr_node* left, expr_node* right);
vec_record* op_power(expr_node* left, expr_node* right);
vec_record* op_eq(expr_node* left, expr_node* right);
vec_record* op_gt(expr_node* left, expr_node* right);
vec_record* op_lt(expr_node* left, expr_node* right);
vec_record* op_ge(expr_node* left, expr_node* right);
vec_record* op_le(expr_node* left, expr_node* right);
vec_record* op_ne(expr_node* left, expr_node* right);
vec_record* op_and(expr_node* left, expr_node* right);
vec_record* op_or(expr_node* left, expr_node* right);
vec_record* op_ind(expr_node* left, expr_node* right);
vec_record* op_range(expr_node* left, expr_node* right);
vec_record* op_uminus(expr_node* operand, expr_node* unused);
vec_record* op_not(expr_node* operand, expr_node* unused);

// Binary kernels.
void* cx_plus(void* left, void* right, int leftKind, int rightKind, int length);
void* cx_minus(void* left, void* right, int leftKind, int rightKind, int length);
void* cx_times(void* left, void* right, int leftKind, int rightKind, int length);
void* cx_mod(void* left, void* right, int leftKind, int rightKind, int length);
void* cx_divide(void* left, void* right, int leftKind, int rightKind, int length);
void* cx_power(void* left, void* right, int leftKind, int rightKind, int length);
void* cx_comma(void* left, void* right, int leftKind, int rightKind, int length);
void* cx_eq(void* left, void* right, int leftKind, int rightKind, int length);
void* cx_gt(void* left, void* right, int leftKind, int rightKind, int length);
void* cx_lt(void* left, void* right, int leftKind, int rightKind, int length);
void* cx_ge(void* left, void* right, int leftKind, int rightKind, int length);
void* cx_le(void* left, void* right, int leftKind, int rightKind, int length);
void* cx_ne(void* left, void* right, int leftKind, int rightKind, int length);
void* cx_and(void* left, void* right, int leftKind, int rightKind, int length);
void* cx_or(void* left, void* right, int leftKind, int rightKind, int length);

// ---- Interpolation and polynomial fit -----------------------------------

// The polynomial of degree d through the d + 1 points; scratch holds
// (d + 1) * (d + 2) doubles. 1 on success (accuracy check passed), else 0.
int ft_polyfit(double* scratch, const double* x, const double* y, double* coefficients, int degree);
// Horner's scheme; 0 without coefficients.
double poly_eval(int degree, const double* coefficients, double x);
// Replaces the coefficients by those of the derivative (degree d - 1).
void poly_derivative(int degree, double* coefficients);
// Resamples the old data from the old scale onto the new scale with
// piecewise polynomials of the degree: new points before the old scale's
// start are extrapolated from the first window, new points past its end
// hold the last old value. 1 on success, 0 after a message.
int ft_interpolate(int degree, const double* oldData, double* newData, const double* oldScale, int oldLength,
                   const double* newScale, int newLength);
int interp_fill_interval(int newLength, double* newData, int lastFilled, const double* coefficients, int degree,
                         const double* newScale, int direction, double limit);
// A resampled permanent copy of a real vector onto the new scale (degree
// 1), linked into the current plot; null after a warning or error.
vec_record* vec_interpolate_linear(const vec_record* vector, const double* newScale, int newLength,
                                   const vec_record* oldScale);
