// Symbolic differentiation of source expressions with the simplifying
// constructors it builds through, so that constants fold and factors of
// 0 and 1 vanish: the derivative of 2 * v(1) is the constant 2.
#include "input/inp_ptree.h"

#include <cmath>

namespace {

// Accepts null, so callers can test a derivative before knowing whether it could be built.
bool pt_is_constant(const ParseNode* node)
{
    return node && node->kind == PT_CONSTANT;
}

// The comparison is exact: only a true 0 or 1 is simplified away, a tiny value is kept, -0 counts
// as 0 and NaN matches nothing.
bool pt_is_value(const ParseNode* node, double value)
{
    return pt_is_constant(node) && node->constant == value;
}

// Goes through the grammar's constructor because pt_make_binary has no case for PT_COMMA and would
// give null.
ParseNode* pt_comma(PtBuilder& b, ParseNode* left, ParseNode* right)
{
    return pt_make_operator(b, ",", left, right);
}

ParseNode* pt_square(PtBuilder& b, ParseNode* u)
{
    return pt_make_binary(b, PT_POWER, u, pt_make_constant(b, 2));
}

ParseNode* pt_reciprocal(PtBuilder& b, ParseNode* denominator)
{
    return pt_make_binary(b, PT_DIVIDE, pt_make_constant(b, 1), denominator);
}

// a ^ c with c constant: (c * (a ^ (c - 1))) * da; otherwise
// exp(b * ln(a)) * ((b * (da / a)) + (db * ln(a))).
ParseNode* pt_power_derivative(PtBuilder& b, ParseNode* a, ParseNode* exponent, int index)
{
    ParseNode* da = pt_differentiate(b, a, index);
    if (pt_is_constant(exponent)) {
        // Needed because constants fold before zeros are dropped: for 0 ^ 0.5 the factor would
        // become infinite, and multiplying it by 0 would give NaN instead of 0.
        if (pt_is_value(da, 0))
            return pt_make_constant(b, 0);
        // With exponent 3 this gives (3 * (a ^ 2)) * da. With exponent 2 the lowered exponent is
        // 1, the power folds to a itself and 2 * a remains.
        ParseNode* lowered = pt_make_binary(b, PT_MINUS, exponent, pt_make_constant(b, 1));
        ParseNode* factor = pt_make_binary(b, PT_TIMES, exponent, pt_make_binary(b, PT_POWER, a, lowered));
        return pt_make_binary(b, PT_TIMES, factor, da);
    }
    ParseNode* db = pt_differentiate(b, exponent, index);
    // Both parts may be free of the variable while the exponent is no constant. For 0 ^ time the
    // code below would fold da / a as 0 / 0 and carry a NaN into the tree.
    if (pt_is_value(da, 0) && pt_is_value(db, 0))
        return pt_make_constant(b, 0);
    ParseNode* power
        = pt_make_function(b, PTF_EXP, pt_make_binary(b, PT_TIMES, exponent, pt_make_function(b, PTF_LN, a)));
    // For 2 ^ v(1) by v(1), da is 0 and db is 1: the first product vanishes and the second folds
    // to ln(2) = 0.693, giving exp(v(1) * 0.693) * 0.693.
    ParseNode* inner
        = pt_make_binary(b, PT_PLUS, pt_make_binary(b, PT_TIMES, exponent, pt_make_binary(b, PT_DIVIDE, da, a)),
            pt_make_binary(b, PT_TIMES, db, pt_make_function(b, PTF_LN, a)));
    return pt_make_binary(b, PT_TIMES, power, inner);
}

// f'(u) of the one-argument functions; null for those whose derivative
// is 0.
ParseNode* pt_outer_derivative(PtBuilder& b, const ParseNode* call)
{
    // The argument is linked into the result, not copied, so the original and its derivatives
    // share nodes. That is sound because nodes are released through the builder's list, not by
    // walking trees, but a shared node must not be changed.
    ParseNode* u = call->left;
    switch (call->functionId) {
    case PTF_ACOS:
        return pt_make_binary(b, PT_DIVIDE, pt_make_constant(b, -1),
            pt_make_function(b, PTF_SQRT, pt_make_binary(b, PT_MINUS, pt_make_constant(b, 1), pt_square(b, u))));
    case PTF_ACOSH:
        return pt_reciprocal(
            b, pt_make_function(b, PTF_SQRT, pt_make_binary(b, PT_MINUS, pt_square(b, u), pt_make_constant(b, 1))));
    case PTF_ASIN:
        return pt_reciprocal(
            b, pt_make_function(b, PTF_SQRT, pt_make_binary(b, PT_MINUS, pt_make_constant(b, 1), pt_square(b, u))));
    case PTF_ASINH:
        return pt_reciprocal(
            b, pt_make_function(b, PTF_SQRT, pt_make_binary(b, PT_PLUS, pt_square(b, u), pt_make_constant(b, 1))));
    case PTF_ATAN: return pt_reciprocal(b, pt_make_binary(b, PT_PLUS, pt_square(b, u), pt_make_constant(b, 1)));
    case PTF_ATANH: return pt_reciprocal(b, pt_make_binary(b, PT_MINUS, pt_make_constant(b, 1), pt_square(b, u)));
    case PTF_COS: return pt_make_function(b, PTF_UMINUS, pt_make_function(b, PTF_SIN, u));
    case PTF_COSH: return pt_make_function(b, PTF_SINH, u);
    case PTF_EXP: return pt_make_function(b, PTF_EXP, u);
    case PTF_LN: return pt_reciprocal(b, u);
    // The factor is log10(e), so this rule treats log as the base-ten logarithm.
    case PTF_LOG: return pt_make_binary(b, PT_DIVIDE, pt_make_constant(b, 0.4342944819032518), u);
    case PTF_SIN: return pt_make_function(b, PTF_COS, u);
    case PTF_SINH: return pt_make_function(b, PTF_COSH, u);
    case PTF_SQRT:
        return pt_reciprocal(b, pt_make_binary(b, PT_TIMES, pt_make_constant(b, 2), pt_make_function(b, PTF_SQRT, u)));
    case PTF_TAN: return pt_reciprocal(b, pt_square(b, pt_make_function(b, PTF_COS, u)));
    case PTF_TANH: return pt_reciprocal(b, pt_square(b, pt_make_function(b, PTF_COSH, u)));
    case PTF_UMINUS: return pt_make_constant(b, -1);
    case PTF_ABS: return pt_make_function(b, PTF_SGN, u);
    case PTF_URAMP: return pt_make_function(b, PTF_USTEP, u);
    // The difference of two steps is the slope of a ramp clipped at 0 and 1: at u = 0.5 it is 1 -
    // 0 = 1, at u = 3 it is 1 - 1 = 0.
    case PTF_USTEP2:
        return pt_make_binary(b, PT_MINUS, pt_make_function(b, PTF_USTEP, u),
            pt_make_function(b, PTF_USTEP, pt_make_binary(b, PT_MINUS, u, pt_make_constant(b, 1))));
    // The derivative call uses the same point table as the pwl node; the pointer is passed on, not
    // the points.
    case PTF_PWL: return pt_make_function(b, PTF_PWL_DERIVATIVE, u, call->data);
    // This null means a zero slope, not a failure; pt_function_derivative turns it into the
    // constant 0.
    default: return nullptr;
    }
}

ParseNode* pt_function_derivative(PtBuilder& b, const ParseNode* call, int index)
{
    ParseNode* argument = call->left;
    switch (call->functionId) {
    case PTF_POW: return pt_power_derivative(b, argument->left, argument->right, index);
    case PTF_MIN:
    case PTF_MAX: {
        // The argument is a comma node here: pt_make_call admits min, max and pow only with
        // exactly one comma, and pt_check has seen both operands.
        ParseNode* a = argument->left;
        ParseNode* c = argument->right;
        ParseNode* da = pt_differentiate(b, a, index);
        ParseNode* dc = pt_differentiate(b, c, index);
        // The sign of a - c selects the branch. min(v(1), 3) by v(1) becomes lt0(v(1) - 3) ? 1 :
        // 0, so 1 at v(1) = 2 and 0 at v(1) = 5. When both derivatives are the same constant, the
        // ternary folds to it.
        int test = call->functionId == PTF_MIN ? PTF_LT0 : PTF_GT0;
        ParseNode* condition = pt_make_function(b, test, pt_make_binary(b, PT_MINUS, a, c));
        return pt_make_binary(b, PT_TERNARY, condition, pt_comma(b, da, dc));
    }
    default: break;
    }
    // A constant inner derivative makes the whole derivative 0, without
    // folding f'(u) at a point where it may not exist.
    ParseNode* du = pt_differentiate(b, argument, index);
    if (pt_is_value(du, 0))
        return pt_make_constant(b, 0);
    // The chain rule f'(u) * du; with du = 1, as in sin(v(1)), the product folds to the outer part
    // alone.
    ParseNode* outer = pt_outer_derivative(b, call);
    if (!outer)
        return pt_make_constant(b, 0);
    return pt_make_binary(b, PT_TIMES, outer, du);
}

} // namespace

ParseNode* pt_make_binary(PtBuilder& b, int kind, ParseNode* left, ParseNode* right)
{
    // A null operand gives a null result, so a failure deep in a derivative reaches inp_parse_tree
    // without a check at each step.
    if (!left || !right)
        return nullptr;
    // Two constants are computed at once, before the rules for 0 and 1 below; those therefore meet
    // at most one constant. The ternary is left out because its right operand is a comma node
    // holding the branches.
    if (kind != PT_TERNARY && pt_is_constant(left) && pt_is_constant(right)) {
        double l = left->constant, r = right->constant;
        switch (kind) {
        case PT_PLUS: return pt_make_constant(b, l + r);
        case PT_MINUS: return pt_make_constant(b, l - r);
        case PT_TIMES: return pt_make_constant(b, l * r);
        case PT_DIVIDE: return pt_make_constant(b, l / r);
        case PT_POWER: return pt_make_constant(b, std::pow(l, r));
        default: break;
        }
    }
    switch (kind) {
    // Where an operand is the answer, the existing node itself is returned, not a copy, so a
    // result may also be part of another tree.
    case PT_PLUS:
        if (pt_is_value(left, 0))
            return right;
        if (pt_is_value(right, 0))
            return left;
        break;
    case PT_MINUS:
        if (pt_is_value(right, 0))
            return left;
        // 0 - x has no operand to return and becomes a uminus call, which folds constants in its
        // own constructor.
        if (pt_is_value(left, 0))
            return pt_make_function(b, PTF_UMINUS, right);
        break;
    case PT_TIMES:
        // The zero node serves as the result and the other factor drops out of the tree
        // unevaluated.
        if (pt_is_value(left, 0))
            return left;
        if (pt_is_value(right, 0))
            return right;
        if (pt_is_value(left, 1))
            return right;
        if (pt_is_value(right, 1))
            return left;
        break;
    case PT_DIVIDE:
        if (pt_is_value(left, 0))
            return left;
        if (pt_is_value(right, 1))
            return left;
        break;
    case PT_POWER:
        // Agrees with std::pow, which gives 1 for exponent 0 whatever the base. A base of 0 or 1
        // is not simplified, since the exponent is not constant here.
        if (pt_is_value(right, 0))
            return pt_make_constant(b, 1);
        if (pt_is_value(right, 1))
            return left;
        break;
    case PT_TERNARY: {
        if (right->kind != PT_COMMA)
            return nullptr;
        // A constant condition picks its branch now: 0 takes the else part (right->right), any
        // other value the then part (right->left).
        if (pt_is_constant(left))
            return left->constant == 0 ? right->right : right->left;
        // Branches with equal constants make the condition irrelevant: the derivative of c ? 2 *
        // v(1) : 2 * v(1) + 5 by v(1) is plainly 2.
        if (pt_is_constant(right->left) && pt_is_constant(right->right)
            && right->left->constant == right->right->constant)
            return right->left;
        // Built apart from the other operators, with neither name nor routine set on the node.
        ParseNode* node = pt_new_node(b, PT_TERNARY);
        node->left = left;
        node->right = right;
        return node;
    }
    default: return nullptr;
    }
    const PtOperatorRow* row = pt_operator_row(kind);
    ParseNode* node = pt_new_node(b, kind);
    node->name = const_cast<char*>(row->name);
    node->operation.binary = row->routine;
    node->left = left;
    node->right = right;
    return node;
}

ParseNode* pt_make_function(PtBuilder& b, int id, ParseNode* argument, void* data)
{
    if (!argument)
        return nullptr;
    const PtFunctionRow* row = pt_function_row(id);
    // A constant argument is evaluated right away, with the point table passed along so that a
    // pwl_derivative call folds too. The second test keeps `routine.unary` from being used for
    // functions of two arguments.
    if (pt_is_constant(argument) && !pt_function_takes_two(id))
        return pt_make_constant(b, row->routine.unary(argument->constant, static_cast<const PwlPoints*>(data)));
    ParseNode* node = pt_new_node(b, PT_FUNCTION);
    node->functionId = id;
    node->name = const_cast<char*>(row->name);
    node->operation = row->routine;
    node->left = argument;
    node->data = data;
    return node;
}

// Builds the derivative bottom up through the simplifying constructors, linking unchanged parts of
// the original tree into it. The recursion is as deep as the tree, hence the depth test before it.
// A bare name, a lone comma or an unknown kind gives null.
ParseNode* pt_differentiate(PtBuilder& b, const ParseNode* node, int index)
{
    if (!node)
        return nullptr;
    switch (node->kind) {
    case PT_CONSTANT:
    // Time, temperature and frequency are not controlling variables, so they are held constant
    // even though their values change between evaluations.
    case PT_TIME:
    case PT_TEMPER:
    case PT_HERTZ: return pt_make_constant(b, 0);
    case PT_VARIABLE: return pt_make_constant(b, node->variableIndex == index ? 1 : 0);
    case PT_PLUS:
    case PT_MINUS:
        // The order in which the two nested calls run is unspecified, which is harmless: it
        // changes only the order of nodes on the release list.
        return pt_make_binary(
            b, node->kind, pt_differentiate(b, node->left, index), pt_differentiate(b, node->right, index));
    case PT_TIMES: {
        ParseNode* da = pt_differentiate(b, node->left, index);
        ParseNode* db = pt_differentiate(b, node->right, index);
        if (pt_is_value(da, 0) && pt_is_value(db, 0))
            return pt_make_constant(b, 0);
        // For v(1) * v(2) by v(1), da is 1 and db is 0: the first product folds to v(2), the
        // second to 0, and their sum to v(2) alone.
        return pt_make_binary(
            b, PT_PLUS, pt_make_binary(b, PT_TIMES, da, node->right), pt_make_binary(b, PT_TIMES, node->left, db));
    }
    case PT_DIVIDE: {
        ParseNode* da = pt_differentiate(b, node->left, index);
        ParseNode* db = pt_differentiate(b, node->right, index);
        // Without this test the constant quotient 1 / 0 would fold to 0 / 0 below and yield NaN
        // rather than 0.
        if (pt_is_value(da, 0) && pt_is_value(db, 0))
            return pt_make_constant(b, 0);
        // For 1 / v(1) by v(1), da is 0 and db is 1: the numerator folds to 0 - 1 = -1, giving -1
        // / (v(1) ^ 2).
        ParseNode* numerator = pt_make_binary(
            b, PT_MINUS, pt_make_binary(b, PT_TIMES, da, node->right), pt_make_binary(b, PT_TIMES, node->left, db));
        return pt_make_binary(b, PT_DIVIDE, numerator, pt_square(b, node->right));
    }
    case PT_POWER: return pt_power_derivative(b, node->left, node->right, index);
    case PT_TERNARY: {
        // The condition is not differentiated but reused to choose between the two branch
        // derivatives. pt_check has made sure that `branches` and both its children exist.
        const ParseNode* branches = node->right;
        ParseNode* dThen = pt_differentiate(b, branches->left, index);
        ParseNode* dElse = pt_differentiate(b, branches->right, index);
        return pt_make_binary(b, PT_TERNARY, node->left, pt_comma(b, dThen, dElse));
    }
    case PT_FUNCTION: return pt_function_derivative(b, node, index);
    default: return nullptr;
    }
}
