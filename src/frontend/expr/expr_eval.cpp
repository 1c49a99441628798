// Evaluating parse trees: leaves, function calls, the element-wise binary
// operators, the conditional, and the math-error check around kernels.
//
// The math-error check does not jump: the floating-point exception flags
// are saved and cleared before a kernel runs, and an invalid operation
// raised inside it (0 * inf, inf - inf, sin(inf), ...) discards the result
// with "Error: argument out of range for math function". The flags are then
// put back as they were. Kernels check their own domains first, with their
// own messages.
#include "frontend/expr/expr.h"

#include "frontend/cmdlang/words.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vec_types.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/memory.h"
#include "circuit/util/text.h"

#include <algorithm>
#include <cfenv>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A non-null vr_link makes a vector the head of a list, which the operators below treat as a
// wildcard match. Null tests false, and so does the last member of a list.
bool expr_is_chain(const vec_record* v)
{
    return v && v->vr_link;
}

// VF_REAL alone decides the kind: a vector with neither kind flag counts as complex. The pointer
// must not be null.
bool expr_is_complex(const vec_record* v)
{
    return !(v->vr_flags & VF_REAL);
}

// The pointer loses its element type here, so callers pass it on together with an EXPR_REAL or
// EXPR_COMPLEX kind taken from the same vector.
void* expr_data(vec_record* v)
{
    return expr_is_complex(v) ? static_cast<void*>(v->vr_complex) : static_cast<void*>(v->vr_real);
}

// A computed operand (its node holds no value of its own) is freed once
// the operator has used it; leaf vectors stay with their nodes.
void expr_free_computed(expr_node* node, vec_record* value)
{
    // All the tests are needed: a null value comes from a failed operand, en_value marks a leaf
    // whose vector is still in use by its node, and VF_PERMANENT marks a vector that must outlive
    // the expression.
    if (value && node && !node->en_value && !(value->vr_flags & VF_PERMANENT))
        vec_free(value);
}

// Data of `length` points: the vector's own, or an extended copy whose
// extra points repeat its last point (zero for an empty vector).
void* expr_extended(vec_record* v, int length, void** owned)
{
    *owned = nullptr;
    // When no copy is needed the vector's own array is returned and *owned stays null. The caller
    // releases *owned only, so it never frees the data of an operand.
    if (v->vr_length >= length)
        return expr_data(v);
    size_t n = static_cast<size_t>(length);
    if (expr_is_complex(v)) {
        auto* out = mem_alloc_array<ComplexValue>(n);
        ComplexValue last { 0.0, 0.0 };
        // With the points {1, 2} and a length of 4 the copy is {1, 2, 2, 2}; a one-point vector
        // therefore acts as a constant against a longer one.
        for (int i = 0; i < length; i++) {
            if (i < v->vr_length)
                last = v->vr_complex[i];
            out[i] = last;
        }
        *owned = out;
    } else {
        auto* out = mem_alloc_array<double>(n);
        double last = 0.0;
        for (int i = 0; i < length; i++) {
            if (i < v->vr_length)
                last = v->vr_real[i];
            out[i] = last;
        }
        *owned = out;
    }
    return *owned;
}

// The type follows the units of the operands: voltage by current is power, voltage over current is
// impedance. Sums, comparisons and pairs not listed here end as SV_NOTYPE.
int expr_result_type(char opChar, int left, int right)
{
    if (opChar == '*') {
        if (left == SV_VOLTAGE && right == SV_VOLTAGE)
            return SV_VOLTAGE;
        if ((left == SV_VOLTAGE && right == SV_CURRENT) || (left == SV_CURRENT && right == SV_VOLTAGE))
            return SV_POWER;
        if (left == SV_CURRENT && right == SV_CURRENT)
            return SV_CURRENT;
    } else if (opChar == '/') {
        if (left == SV_VOLTAGE && right == SV_CURRENT)
            return SV_IMPEDANCE;
        if (left == SV_CURRENT && right == SV_VOLTAGE)
            return SV_ADMITTANCE;
    }
    return SV_NOTYPE;
}

// Which operators give a complex result from complex operands.
bool expr_result_complex(char opChar, bool leftComplex, bool rightComplex)
{
    // The answer must agree with the array the kernel allocated, because expr_apply_binary casts
    // the kernel's data by it. Comparisons and logic fall to the default and are real even for
    // complex operands.
    switch (opChar) {
    case '+': case '-': case '*': case '%': case '/': case '^': return leftComplex || rightComplex;
    case ',': return true;
    default: return false;
    }
}

// Ends a trapped call. The test has to come before the saved flags are restored; otherwise an
// invalid flag left over from earlier work would be blamed on this kernel.
bool expr_fp_invalid_after(const fexcept_t& saved)
{
    bool invalid = std::fetestexcept(FE_INVALID) != 0;
    std::fesetexceptflag(&saved, FE_ALL_EXCEPT);
    if (invalid)
        std::fputs("Error: argument out of range for math function\n", cp_cur_err);
    return invalid;
}

} // namespace

// Saves the flags, clears them so that only this kernel can set them, and runs it. The result is
// null both after an invalid operation and when the kernel itself returned null, so the caller
// needs just one check.
void* expr_call_trapped(expr_binary_kernel kernel, void* left, void* right, int leftKind, int rightKind,
                        int length)
{
    fexcept_t saved;
    std::fegetexceptflag(&saved, FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);
    void* result = kernel(left, right, leftKind, rightKind, length);
    if (expr_fp_invalid_after(saved)) {
        // The array may already be filled when the invalid operation shows, so it is released
        // here; the caller gets no pointer to it.
        mem_release(result);
        return nullptr;
    }
    return result;
}

// The same guard as expr_call_trapped, for the element routines. After a null result newLength and
// newKind may already have been written and must not be used.
void* expr_call_function_trapped(expr_element_routine routine, void* data, int kind, int length, int* newLength,
                                 int* newKind, plot_record* argumentPlot, plot_record* currentPlot, int groupSize)
{
    fexcept_t saved;
    std::fegetexceptflag(&saved, FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);
    void* result = routine(data, kind, length, newLength, newKind, argumentPlot, currentPlot, groupSize);
    if (expr_fp_invalid_after(saved)) {
        mem_release(result);
        return nullptr;
    }
    return result;
}

// Both operands are put in parentheses, so names nest without regard to precedence: a+b times c
// becomes ((a)+(b))*(c). The caller owns the cloned string.
char* expr_result_name(char opChar, const char* left, const char* right)
{
    std::string name = std::string("(") + left + ")" + opChar + "(" + right + ")";
    return txt_clone(name.c_str());
}

// The result is either a leaf's own vector or a newly computed one, and the caller tells them
// apart by en_value of the same node. That is why callers pass node and value together to
// expr_free_computed. Null means failure, and an empty tree also gives null.
vec_record* ft_evaluate(expr_node* tree)
{
    if (!tree)
        return nullptr;
    vec_record* value = nullptr;
    // The order of the tests matters: a node with a value is a leaf and is returned as it is,
    // before any function or operator is looked at.
    if (tree->en_value) {
        value = tree->en_value;
    } else if (tree->en_function) {
        value = expr_apply_function(tree->en_function, tree->en_left);
    } else if (tree->en_operator) {
        const expr_operator* op = tree->en_operator;
        // A unary handler has the same signature as a binary one and gets null as its second
        // operand. The conditional is handled apart because it needs the whole node and must not
        // evaluate both branches.
        if (op->eo_arity == 1)
            value = op->eo_handler(tree->en_left, nullptr);
        else if (op->eo_number == EXPR_OP_TERNARY)
            value = ft_ternary(tree);
        else
            value = op->eo_handler(tree->en_left, tree->en_right);
    }
    if (!value)
        return nullptr;
    // A node with its own name passes it to the result in place of the built one. The old name is
    // released first, since the vector owns it. Lists are skipped, as one name cannot serve
    // several vectors, and ft_debug_eval keeps the built names visible.
    if (tree->en_name && !ft_debug_eval && !expr_is_chain(value)) {
        mem_release(value->vr_name);
        value->vr_name = txt_clone(tree->en_name);
    }
    // An empty vector counts as missing, so the operators get at least one point in the vector
    // returned here. The message uses the name, so it must be printed before the vector is freed.
    if (value->vr_length == 0) {
        std::fprintf(cp_cur_err, "Error: no such vector %s\n", value->vr_name);
        expr_free_computed(tree, value);
        return nullptr;
    }
    return value;
}

// Evaluates both operands, brings them to one length, runs the kernel under the flag check and
// wraps its array in a new vector. Each return goes through done, which frees computed operands.
vec_record* expr_apply_binary(char opChar, expr_binary_kernel kernel, expr_node* leftTree, expr_node* rightTree)
{
    vec_record* left = ft_evaluate(leftTree);
    // The right side is evaluated even when the left has failed, so errors from both sides are
    // printed in one go.
    vec_record* right = ft_evaluate(rightTree);
    // The captures are by reference, and freeing ends the life of the operands. Nothing may read
    // left or right after done, and the result must not share memory with them.
    auto done = [&](vec_record* result) {
        expr_free_computed(leftTree, left);
        expr_free_computed(rightTree, right);
        return result;
    };
    if (!left || !right)
        return done(nullptr);
    if (expr_is_chain(left) || expr_is_chain(right)) {
        std::fputs("Warning: no operations on wildcards yet.\n", cp_cur_err);
        if (expr_is_chain(left) && expr_is_chain(right))
            std::fputs("\t(You couldn't do that one anyway)\n", cp_cur_err);
        return done(nullptr);
    }
    // The first dimension is left out of the comparison: 3 by 10 and 5 by 10 pass, 3 by 10 and 3
    // by 8 do not. A one-dimensional operand goes with any shape.
    if (left->vr_numdims > 1 && right->vr_numdims > 1) {
        bool fits = left->vr_numdims == right->vr_numdims;
        for (int d = 1; fits && d < left->vr_numdims; d++)
            fits = left->vr_dims[d] == right->vr_dims[d];
        if (!fits) {
            std::fprintf(cp_cur_err, "Warning: operands %s and %s have incompatible shapes.\n", left->vr_name,
                         right->vr_name);
            return done(nullptr);
        }
    }
    int length = std::max(left->vr_length, right->vr_length);
    void* leftOwned = nullptr;
    void* rightOwned = nullptr;
    void* leftData = expr_extended(left, length, &leftOwned);
    void* rightData = expr_extended(right, length, &rightOwned);
    int leftKind = expr_is_complex(left) ? EXPR_COMPLEX : EXPR_REAL;
    int rightKind = expr_is_complex(right) ? EXPR_COMPLEX : EXPR_REAL;
    void* data = expr_call_trapped(kernel, leftData, rightData, leftKind, rightKind, length);
    // The extended copies are needed only while the kernel runs. They are released before the null
    // check so that a failed kernel does not leak them.
    mem_release(leftOwned);
    mem_release(rightOwned);
    if (!data)
        return done(nullptr);

    bool complex = expr_result_complex(opChar, leftKind == EXPR_COMPLEX, rightKind == EXPR_COMPLEX);
    auto* result = static_cast<vec_record*>(mem_alloc(sizeof(vec_record)));
    result->vr_name = expr_result_name(opChar, left->vr_name, right->vr_name);
    result->vr_type = expr_result_type(opChar, left->vr_type, right->vr_type);
    // The result takes the flags of both operands except the kind, which is set anew below, and
    // VF_PERMANENT. If that flag were inherited, expr_free_computed would refuse to free an
    // intermediate result.
    uint16_t flags = static_cast<uint16_t>((left->vr_flags | right->vr_flags) & ~(VF_REAL | VF_COMPLEX | VF_PERMANENT));
    result->vr_flags = static_cast<uint16_t>(flags | (complex ? VF_COMPLEX : VF_REAL));
    if (complex)
        result->vr_complex = static_cast<ComplexValue*>(data);
    else
        result->vr_real = static_cast<double*>(data);
    result->vr_length = length;
    result->vr_capacity = length;
    if (left->vr_scale == right->vr_scale) {
        result->vr_scale = left->vr_scale;
    } else {
        std::fprintf(cp_cur_err, "Warning: scales of %s and %s are different.\n", left->vr_name, right->vr_name);
    }
    result->vr_gridtype = left->vr_gridtype;
    result->vr_plottype = left->vr_plottype;
    result->vr_color = left->vr_color;
    // The operand with more dimensions gives the shape: one point times a 3 by 10 vector has 30
    // points and stays 3 by 10.
    const vec_record* shape = left->vr_numdims > right->vr_numdims ? left : right;
    if (shape->vr_numdims > 1) {
        result->vr_numdims = shape->vr_numdims;
        std::memcpy(result->vr_dims, shape->vr_dims, sizeof result->vr_dims);
    } else {
        // A one-dimensional result has its own length as its size.
        result->vr_numdims = 1;
        result->vr_dims[0] = length;
    }
    vec_new(result);
    return done(result);
}

// The left child is the condition; the right child is a node that only carries the two branches
// and is not evaluated itself. Just the chosen branch is evaluated, so errors in the other one do
// not show.
vec_record* ft_ternary(expr_node* node)
{
    expr_node* conditionTree = node->en_left;
    expr_node* branches = node->en_right;
    vec_record* condition = ft_evaluate(conditionTree);
    if (!condition)
        return nullptr;
    auto fail = [&]() -> vec_record* {
        expr_free_computed(conditionTree, condition);
        return nullptr;
    };
    if (expr_is_chain(condition)) {
        std::fputs("Error: ft_ternary(), whats that ?\n", cp_cur_err);
        return fail();
    }
    if (condition->vr_numdims != 1) {
        std::fprintf(cp_cur_err, "Error: ft_ternary(), condition must be scalar, but numdims=%d\n",
                     condition->vr_numdims);
        return fail();
    }
    if (condition->vr_length != 1) {
        std::fprintf(cp_cur_err, "Error: ft_ternary(), condition must be scalar, but length=%d\n",
                     condition->vr_length);
        return fail();
    }
    // A complex condition is true when either part is nonzero, so 0+2j counts as true. The truth
    // is taken now because the condition may be freed next.
    bool truth = expr_is_complex(condition)
        ? (condition->vr_complex[0].real != 0.0 || condition->vr_complex[0].imag != 0.0)
        : condition->vr_real[0] != 0.0;
    expr_free_computed(conditionTree, condition);
    if (!branches)
        return nullptr;
    expr_node* chosen = truth ? branches->en_left : branches->en_right;
    vec_record* value = ft_evaluate(chosen);
    if (!value)
        return nullptr;
    // The chosen value may be a leaf's own vector, while this node has no en_value and its result
    // is freed as computed. Returning a copy keeps the leaf's vector out of that. The link is cut,
    // so a list yields its first member.
    vec_record* copy = vec_copy(value);
    copy->vr_link = nullptr;
    vec_new(copy);
    expr_free_computed(chosen, value);
    return copy;
}

// ---- Binary operator handlers -------------------------------------------

vec_record* op_plus(expr_node* l, expr_node* r) { return expr_apply_binary('+', cx_plus, l, r); }
vec_record* op_minus(expr_node* l, expr_node* r) { return expr_apply_binary('-', cx_minus, l, r); }
vec_record* op_times(expr_node* l, expr_node* r) { return expr_apply_binary('*', cx_times, l, r); }
vec_record* op_mod(expr_node* l, expr_node* r) { return expr_apply_binary('%', cx_mod, l, r); }
vec_record* op_divide(expr_node* l, expr_node* r) { return expr_apply_binary('/', cx_divide, l, r); }
vec_record* op_comma(expr_node* l, expr_node* r) { return expr_apply_binary(',', cx_comma, l, r); }
vec_record* op_power(expr_node* l, expr_node* r) { return expr_apply_binary('^', cx_power, l, r); }
// For the comparisons and logic the character serves the naming and the kind and type lookups;
// none of them is listed there, so the results are real and have no type.
vec_record* op_eq(expr_node* l, expr_node* r) { return expr_apply_binary('=', cx_eq, l, r); }
vec_record* op_gt(expr_node* l, expr_node* r) { return expr_apply_binary('>', cx_gt, l, r); }
vec_record* op_lt(expr_node* l, expr_node* r) { return expr_apply_binary('<', cx_lt, l, r); }
// The operators of two characters are passed as one letter, which also shows in the result's name:
// a>=b is named (a)G(b).
vec_record* op_ge(expr_node* l, expr_node* r) { return expr_apply_binary('G', cx_ge, l, r); }
vec_record* op_le(expr_node* l, expr_node* r) { return expr_apply_binary('L', cx_le, l, r); }
vec_record* op_ne(expr_node* l, expr_node* r) { return expr_apply_binary('N', cx_ne, l, r); }
vec_record* op_and(expr_node* l, expr_node* r) { return expr_apply_binary('&', cx_and, l, r); }
vec_record* op_or(expr_node* l, expr_node* r) { return expr_apply_binary('|', cx_or, l, r); }

// The unary operators go through the function path, so unlike the binary ones they work on each
// member of a list.
vec_record* op_uminus(expr_node* operand, expr_node*) { return expr_apply_function(expr_function_minus, operand); }
vec_record* op_not(expr_node* operand, expr_node*) { return expr_apply_function(expr_function_not, operand); }

// ---- Functions ------------------------------------------------------------

vec_record* expr_apply_function(const expr_function* row, expr_node* argument)
{
    // A row without a handler is v(), which is a lookup and not a calculation. The argument must
    // be a leaf, because only its name is used: an argument named 5 looks for a vector called v(5)
    // in the current plot.
    if (!row->ef_handler) {
        if (!argument || !argument->en_value) {
            std::fputs("Error: bad v() syntax\n", cp_cur_err);
            return nullptr;
        }
        std::string name = std::string("v(") + argument->en_value->vr_name + ")";
        vec_record* found = vec_find_in_plot(plot_cur, name.c_str());
        if (!found) {
            std::fprintf(cp_cur_err, "Error: no such vector %s\n", name.c_str());
            return nullptr;
        }
        // A copy is returned because ft_evaluate may rename the result and the operators may free
        // it; neither may happen to the plot's own vector.
        vec_record* copy = vec_copy(found);
        copy->vr_link = nullptr;
        vec_new(copy);
        return copy;
    }
    vec_record* value = ft_evaluate(argument);
    if (!value)
        return nullptr;
    vec_record* head = nullptr;
    vec_record* tail = nullptr;
    // A list gives a list: each member is worked out by itself and its result is linked in the
    // same order. A single vector is a list of one.
    for (vec_record* v = value; v; v = v->vr_link) {
        int newLength = 0;
        int newKind = EXPR_REAL;
        int kind = expr_is_complex(v) ? EXPR_COMPLEX : EXPR_REAL;
        // The group size is the first dimension if it is set, else the whole vector counts as one
        // group.
        int groupSize = v->vr_dims[0] > 0 ? v->vr_dims[0] : v->vr_length;
        void* data = expr_call_function_trapped(row->ef_handler, expr_data(v), kind, v->vr_length, &newLength,
                                                &newKind, v->vr_plot, plot_cur, groupSize);
        if (!data) {
            // Results made so far are temporaries; vec_gc collects them.
            return nullptr;
        }
        auto* result = static_cast<vec_record*>(mem_alloc(sizeof(vec_record)));
        std::string name;
        // The rows of minus and not are recognised by address and get operator-like names, -(x)
        // and ~(x); the others use the function's name, as in mag(x).
        if (row == expr_function_minus)
            name = std::string("-(") + v->vr_name + ")";
        else if (row == expr_function_not)
            name = std::string("~(") + v->vr_name + ")";
        else
            name = std::string(row->ef_name) + "(" + v->vr_name + ")";
        result->vr_name = txt_clone(name.c_str());
        result->vr_type = v->vr_type;
        // The given minimum and maximum are dropped along with the kind, since they were set for
        // the argument and not for the function's values.
        uint16_t flags = static_cast<uint16_t>(
            v->vr_flags & ~(VF_REAL | VF_COMPLEX | VF_PERMANENT | VF_MINGIVEN | VF_MAXGIVEN));
        result->vr_flags = static_cast<uint16_t>(flags | (newKind == EXPR_COMPLEX ? VF_COMPLEX : VF_REAL));
        if (newKind == EXPR_COMPLEX)
            result->vr_complex = static_cast<ComplexValue*>(data);
        else
            result->vr_real = static_cast<double*>(data);
        result->vr_length = newLength;
        result->vr_capacity = newLength;
        result->vr_scale = v->vr_scale;
        result->vr_color = v->vr_color;
        result->vr_gridtype = v->vr_gridtype;
        result->vr_plottype = v->vr_plottype;
        // The shape is kept only while the number of points is unchanged. A 3 by 10 argument keeps
        // its shape under a point-by-point function, but its mean is one point with a single
        // dimension of 1.
        if (newLength == v->vr_length && v->vr_numdims > 1) {
            result->vr_numdims = v->vr_numdims;
            std::memcpy(result->vr_dims, v->vr_dims, sizeof result->vr_dims);
        } else {
            // A result of another length gets the one shape that describes it.
            result->vr_numdims = 1;
            result->vr_dims[0] = newLength;
        }
        vec_new(result);
        if (tail)
            tail->vr_link = result;
        else
            head = result;
        tail = result;
    }
    return head;
}
