// Evaluation of source-expression trees and their release.
#include "circuit/parse_tree.h"

#include "circuit/circuit.h"
#include "circuit/util/memory.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double ptPi = 3.141592653589793;

// Only +infinity counts as a failure, because the operator and function routines return it as
// their signal. A true overflow is caught the same way: exp(1000) gives +infinity and is reported,
// while ln(0) gives -infinity and passes.
bool pt_out_of_range(double x)
{
    return std::isinf(x) && x > 0;
}

ErrorCode pt_range_error2(double a, double b, const char* name)
{
    std::fprintf(zn_error_stream(), "Error: %g, %g out of range for %s\n", a, b, name ? name : "");
    return ERR_BAD_VALUE;
}

// Evaluates children first, then applies the node's routine. The first error ends the walk and its
// code goes up unchanged, so one message is printed; *result may already hold the infinity by
// then.
ErrorCode pt_walk(const ParseNode* node, double* result, const double* values)
{
    if (!node) {
        std::fprintf(zn_error_stream(), "Internal Error: bad node type %d\n", -1);
        return ERR_IMPOSSIBLE;
    }
    switch (node->kind) {
    case PT_PLUS:
    case PT_MINUS:
    case PT_TIMES:
    case PT_DIVIDE:
    case PT_POWER: {
        double a = 0, b = 0;
        if (ErrorCode error = pt_walk(node->left, &a, values))
            return error;
        if (ErrorCode error = pt_walk(node->right, &b, values))
            return error;
        *result = node->operation.binary(a, b);
        if (pt_out_of_range(*result))
            return pt_range_error2(a, b, node->name);
        return ERR_OK;
    }
    case PT_FUNCTION: {
        // A two-argument function has a single child, a PT_COMMA node that carries both arguments;
        // it is unpacked here and never evaluated itself.
        if (pt_function_takes_two(node->functionId)) {
            const ParseNode* arguments = node->left;
            if (!arguments || arguments->kind != PT_COMMA) {
                std::fprintf(zn_error_stream(), "Internal Error: bad node type %d\n", arguments ? arguments->kind : -1);
                return ERR_IMPOSSIBLE;
            }
            double a = 0, b = 0;
            if (ErrorCode error = pt_walk(arguments->left, &a, values))
                return error;
            if (ErrorCode error = pt_walk(arguments->right, &b, values))
                return error;
            *result = node->operation.binary(a, b);
            if (pt_out_of_range(*result))
                return pt_range_error2(a, b, node->name);
            return ERR_OK;
        }
        double x = 0;
        if (ErrorCode error = pt_walk(node->left, &x, values))
            return error;
        *result = node->operation.unary(x, static_cast<const PwlPoints*>(node->data));
        if (pt_out_of_range(*result)) {
            std::fprintf(zn_error_stream(), "Error: %g out of range for %s\n", x, node->name ? node->name : "");
            return ERR_BAD_VALUE;
        }
        return ERR_OK;
    }
    case PT_CONSTANT: *result = node->constant; return ERR_OK;
    case PT_VARIABLE: *result = values[node->variableIndex]; return ERR_OK;
    case PT_TERNARY: {
        double condition = 0;
        if (ErrorCode error = pt_walk(node->left, &condition, values))
            return error;
        // Only the chosen branch is walked, so an out-of-range value in the other one raises no
        // error. A NaN condition does not equal 0 and therefore takes the left branch.
        const ParseNode* branches = node->right;
        if (!branches || branches->kind != PT_COMMA) {
            std::fprintf(zn_error_stream(), "Internal Error: bad node type %d\n", branches ? branches->kind : -1);
            return ERR_IMPOSSIBLE;
        }
        return pt_walk(condition == 0 ? branches->right : branches->left, result, values);
    }
    // For the three circuit quantities data points to the circuit record and is read at each
    // evaluation, so the circuit must outlive the tree.
    case PT_TIME: *result = static_cast<const CircuitRecord*>(node->data)->currentTime; return ERR_OK;
    case PT_TEMPER: *result = static_cast<const CircuitRecord*>(node->data)->temp; return ERR_OK;
    // Angular frequency to hertz: an omega of 6283.185 gives about 1000.
    case PT_HERTZ: *result = static_cast<const CircuitRecord*>(node->data)->omega * 0.5 / ptPi; return ERR_OK;
    default: std::fprintf(zn_error_stream(), "Internal Error: bad node type %d\n", node->kind); return ERR_IMPOSSIBLE;
    }
}

} // namespace

ErrorCode pt_eval(const ParseNode* node, double* result, const double* values, double gmin)
{
    // Division and atanh read gmin from a variable shared by all trees, so it must be set before
    // the walk.
    pt_set_gmin(gmin);
    return pt_walk(node, result, values);
}

// On failure, the value and the derivatives before the failing one stay written.
ErrorCode pt_eval_all(ParseTree* tree, double gmin, double* value, const double* values, double* derivatives)
{
    pt_set_gmin(gmin);
    if (ErrorCode error = pt_walk(tree->root, value, values))
        return error;
    for (int i = 0; i < tree->variableCount; i++) {
        if (ErrorCode error = pt_walk(tree->derivatives[i], &derivatives[i], values))
            return error;
    }
    return ERR_OK;
}

// Follows the allocation chain, not the child links, so a node with several parents is released
// once.
void pt_free_nodes(ParseNode* first)
{
    while (first) {
        ParseNode* next = first->chain;
        if (first->kind == PT_NAME)
            mem_release(first->name);
        // A pwl_derivative node also reads a table through data, but only the PTF_PWL node
        // releases it.
        if (first->kind == PT_FUNCTION && first->functionId == PTF_PWL && first->data) {
            auto* points = static_cast<PwlPoints*>(first->data);
            mem_release(points->values);
            mem_release(points);
        }
        mem_release(first);
        first = next;
    }
}

void pt_free_tree(ParseTree* tree)
{
    if (!tree)
        return;
    // The root and derivative expressions are released only through this chain; the derivatives
    // array below holds just pointers.
    pt_free_nodes(tree->nodes);
    mem_release(tree->variableKinds);
    mem_release(tree->variables);
    mem_release(tree->derivatives);
    mem_release(tree);
}
