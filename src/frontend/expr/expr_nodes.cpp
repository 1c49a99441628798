// Parse-tree nodes: the operator and function tables, the node
// constructors, the validity check and the release of trees.
#include "frontend/expr/expr.h"
#include "frontend/expr/expr_functions.h"
#include "frontend/expr/udf.h"

#include "frontend/cmdlang/words.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/memory.h"
#include "circuit/util/text.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

// Columns: number, symbol, arity, handler.
const expr_operator expr_binary_ops[] = {
    { EXPR_OP_PLUS, "+", 2, op_plus },
    { EXPR_OP_MINUS, "-", 2, op_minus },
    { EXPR_OP_TIMES, "*", 2, op_times },
    { EXPR_OP_MOD, "%", 2, op_mod },
    { EXPR_OP_DIVIDE, "/", 2, op_divide },
    { EXPR_OP_COMMA, ",", 2, op_comma },
    { EXPR_OP_POWER, "^", 2, op_power },
    { EXPR_OP_EQ, "=", 2, op_eq },
    { EXPR_OP_GT, ">", 2, op_gt },
    { EXPR_OP_LT, "<", 2, op_lt },
    { EXPR_OP_GE, ">=", 2, op_ge },
    { EXPR_OP_LE, "<=", 2, op_le },
    { EXPR_OP_NE, "<>", 2, op_ne },
    { EXPR_OP_AND, "&", 2, op_and },
    { EXPR_OP_OR, "|", 2, op_or },
    { EXPR_OP_INDEX, "[", 2, op_ind },
    { EXPR_OP_RANGE, "[[", 2, op_range },
    { EXPR_OP_TERNARY, "?:", 2, nullptr },
    { 0, nullptr, 0, nullptr },
};
static_assert(sizeof expr_binary_ops / sizeof expr_binary_ops[0] == 19);

const expr_operator expr_unary_ops[] = {
    { EXPR_OP_UMINUS, "-", 1, op_uminus },
    { EXPR_OP_NOT, "~", 1, op_not },
    { 0, nullptr, 0, nullptr },
};
static_assert(sizeof expr_unary_ops / sizeof expr_unary_ops[0] == 3);

// Columns: name, element routine. The callable rows end at the row of
// zeros; "minus" and "not" after it serve the prefix operators only.
const expr_function expr_functions[] = {
    { "mag", cx_mag },
    { "magnitude", cx_mag },
    { "cph", cx_cph },
    { "cphase", cx_cph },
    { "ph", cx_ph },
    { "phase", cx_ph },
    { "j", cx_j },
    { "real", cx_real },
    { "re", cx_real },
    { "imag", cx_imag },
    { "im", cx_imag },
    { "db", cx_db },
    { "log", cx_log },
    { "log10", cx_log },
    { "ln", cx_ln },
    { "exp", cx_exp },
    { "abs", cx_mag },
    { "sqrt", cx_sqrt },
    { "sin", cx_sin },
    { "cos", cx_cos },
    { "tan", cx_tan },
    { "sinh", cx_sinh },
    { "cosh", cx_cosh },
    { "tanh", cx_tanh },
    { "atan", cx_atan },
    { "norm", cx_norm },
    { "rnd", cx_rnd },
    { "sunif", cx_sunif },
    { "poisson", cx_poisson },
    { "exponential", cx_exponential },
    { "sgauss", cx_sgauss },
    { "pos", cx_pos },
    { "mean", cx_mean },
    { "avg", cx_avg },
    { "group_delay", cx_group_delay },
    { "vector", cx_vector },
    { "unitvec", cx_unitvec },
    { "length", cx_length },
    { "vecmin", cx_vecmin },
    { "vecmax", cx_vecmax },
    { "vecd", cx_vecd },
    { "interpolate", cx_interpolate },
    { "deriv", cx_deriv },
    { "v", nullptr },
    { nullptr, nullptr },
    { "minus", cx_uminus },
    { "not", cx_not },
};
// The row of zeros has the index EXPR_FUNCTION_ROWS, with "minus" and "not" right behind it. The
// two pointers below depend on that layout, so a new function needs a higher EXPR_FUNCTION_ROWS
// and a place before the zeros.
static_assert(sizeof expr_functions / sizeof expr_functions[0] == EXPR_FUNCTION_ROWS + 3);

const expr_function* const expr_function_minus = &expr_functions[EXPR_FUNCTION_ROWS + 1];
const expr_function* const expr_function_not = &expr_functions[EXPR_FUNCTION_ROWS + 2];

expr_node* (*expr_user_function_hook)(const char* name, expr_node* argument, bool* failed) = udf_expand_call;

namespace {

// The constructors set just the fields they need and take en_uses as 0 and the other pointers as
// null, so they rely on mem_alloc returning cleared memory.
expr_node* expr_new_node()
{
    return static_cast<expr_node*>(mem_alloc(sizeof(expr_node)));
}

// Row number 0 ends the table, so 0 can't be used as an operator number.
const expr_operator* expr_find_operator(const expr_operator* table, int number)
{
    for (; table->eo_number; table++) {
        if (table->eo_number == number)
            return table;
    }
    return nullptr;
}

// Ignores case, so "DB" finds "db". The search stops at the row of zeros, so the two rows after it
// can't be called by name.
const expr_function* expr_find_function(const char* name)
{
    std::string lower = name;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const expr_function* row = expr_functions; row->ef_name; row++) {
        if (lower == row->ef_name)
            return row;
    }
    return nullptr;
}

bool expr_is_leaf(const expr_node* node)
{
    return node && node->en_value;
}

} // namespace

// Makes a leaf that holds one real point. Its name is a label cut to an integer: 3.7 is named "3"
// while the data keeps 3.7. Values outside the int range, where the cast would be undefined, are
// written with %G, so 3e10 is named "3E+10".
expr_node* mknumnode(double number)
{
    char name[64];
    if (number < 2147483647.0 && number > -2147483648.0)
        std::snprintf(name, sizeof name, "%d", static_cast<int>(number));
    else
        std::snprintf(name, sizeof name, "%G", number);
    vec_record* v = vec_alloc(name, 0, false);
    vec_append_real(v, number);
    vec_new(v);
    expr_node* node = expr_new_node();
    node->en_value = v;
    return node;
}

// Makes a leaf from copies, so the tree can release its vectors without touching those it found. A
// name that stands for several vectors gives one leaf, with the copies linked by vr_link in the
// same order. An unknown name gives a placeholder of length 0, which checkvalid reports later.
expr_node* mknamenode(const char* text)
{
    expr_node* node = expr_new_node();
    // In a definition body, v(f) and i(f) of a formal argument f stay names
    // for the call to fill in.
    vec_record* found = udf_formal_reference(text) ? nullptr : vec_get(text);
    if (!found) {
        // A placeholder: the name only, no data, in no plot.
        vec_record* placeholder = vec_alloc(text, 0, false);
        placeholder->vr_numdims = 0;
        node->en_value = placeholder;
        return node;
    }
    vec_record* head = nullptr;
    vec_record* tail = nullptr;
    for (vec_record* v = found; v; v = v->vr_link) {
        vec_record* copy = vec_copy(v);
        vec_new(copy);
        if (tail)
            tail->vr_link = copy;
        else
            head = copy;
        tail = copy;
    }
    node->en_value = head;
    return node;
}

// Raises en_uses of both operands, since a node may hang under several parents. The new node
// itself stays at 0 until something takes it.
expr_node* mkbnode(int number, expr_node* left, expr_node* right)
{
    expr_node* node = expr_new_node();
    node->en_operator = expr_find_operator(expr_binary_ops, number);
    node->en_left = left;
    node->en_right = right;
    if (left)
        left->en_uses++;
    if (right)
        right->en_uses++;
    return node;
}

expr_node* mkunode(expr_node* operand, int number)
{
    expr_node* node = expr_new_node();
    node->en_operator = expr_find_operator(expr_unary_ops, number);
    node->en_left = operand;
    if (operand)
        operand->en_uses++;
    return node;
}

// Looks among the built-in functions first, then asks the user-function hook, then tries a vector
// whose name is the whole call, so a built-in function hides a user definition of the same name.
// The call takes over argument, and the caller must not touch it afterwards, even when the result
// is null.
expr_node* mkfuncnode(const char* name, expr_node* argument)
{
    const expr_function* row = expr_find_function(name);
    if (!row) {
        if (expr_user_function_hook) {
            bool failed = false;
            // A tree means that the call was expanded, and failed means stop without a message
            // from here. With neither, the search goes on below.
            if (expr_node* expanded = expr_user_function_hook(name, argument, &failed))
                return expanded;
            if (failed)
                return nullptr;
        }
        if (expr_is_leaf(argument)) {
            std::string joined = std::string(name) + "(" + argument->en_value->vr_name + ")";
            if (vec_get(joined.c_str())) {
                expr_node_free(argument);
                return mknamenode(joined.c_str());
            }
            std::fprintf(cp_cur_err, "Error: no such function as %s.\n", name);
        } else {
            std::fprintf(cp_cur_err, "Error: no function as %s with that arity.\n", name);
        }
        expr_node_free(argument);
        return nullptr;
    }
    // The row of "v" is the one callable row with a null handler, which is how it is recognised
    // here.
    if (!row->ef_handler && argument && argument->en_operator
        && argument->en_operator->eo_number == EXPR_OP_COMMA) {
        // v(a, b) is v(a) - v(b); the comma node itself goes.
        expr_node* left = argument->en_left;
        expr_node* right = argument->en_right;
        // The comma node stops counting as a parent. Without this, each operand would reach a
        // count of 2 under its new function node, and a single release of the tree would leave it
        // behind.
        left->en_uses--;
        right->en_uses--;
        mem_release(argument);
        expr_node* first = mkfuncnode("v", left);
        if (!first) {
            expr_node_free(right);
            return nullptr;
        }
        expr_node* second = mkfuncnode("v", right);
        if (!second) {
            expr_node_free(first);
            return nullptr;
        }
        return mkbnode(EXPR_OP_MINUS, first, second);
    }
    expr_node* node = expr_new_node();
    node->en_function = row;
    node->en_left = argument;
    if (argument)
        argument->en_uses++;
    return node;
}

namespace {

// Walks left before right and stops at the first bad leaf, so a check gives one message at most. A
// missing child is valid, which lets prefix operators and calls pass with their null en_right.
int checkvalid_tree(const expr_node* node)
{
    if (!node)
        return 1;
    if (node->en_value) {
        const vec_record* v = node->en_value;
        if (v->vr_length > 0 || std::strcmp(v->vr_name, "list") == 0)
            return 1;
        if (std::strcmp(v->vr_name, "all") == 0)
            std::fprintf(cp_cur_err, "Error: %s: no matching vectors.\n", v->vr_name);
        else
            std::fprintf(cp_cur_err, "Error(parse--checkvalid): %s: no such vector.\n", v->vr_name);
        return 0;
    }
    return checkvalid_tree(node->en_left) && checkvalid_tree(node->en_right);
}

} // namespace

int checkvalid(const expr_node* chain)
{
    for (const expr_node* tree = chain; tree; tree = tree->en_next) {
        if (!checkvalid_tree(tree))
            return 0;
    }
    return 1;
}

// Gives up one hold on the tree. A node with a count of 2 drops to 1 and stays, together with its
// children and the chain behind it; the next release frees it. A root that nothing has taken has 0
// and is freed at once. Permanent vectors are left alone, as they outlive the tree.
void expr_node_free(expr_node* tree)
{
    // The en_next chain is walked in a loop: a command may hold many trees.
    while (tree) {
        if (tree->en_uses > 1) {
            tree->en_uses--;
            return;
        }
        expr_node* next = tree->en_next;
        expr_node_free(tree->en_left);
        expr_node_free(tree->en_right);
        mem_release(tree->en_name);
        if (tree->en_value && !(tree->en_value->vr_flags & VF_PERMANENT))
            vec_free(tree->en_value);
        mem_release(tree);
        tree = next;
    }
}

// Releases all but en_value, which the caller must have fetched beforehand and then looks after.
// It ignores en_uses, so the node must not be shared. The trees chained behind it are released
// too.
void expr_node_free_keep_value(expr_node* tree)
{
    if (!tree)
        return;
    expr_node_free(tree->en_left);
    expr_node_free(tree->en_right);
    expr_node_free(tree->en_next);
    // The value vector carries its own copy of the name.
    mem_release(tree->en_name);
    mem_release(tree);
}
