// The grammar's node constructors: constants, operators, bare names and
// calls (v() and i() bind their variables here), the preparation of pwl
// point tables, the check of a finished tree and the tree record itself.
#include "input/inp_ptree.h"

#include "input/inp_limits.h"
#include "input/symtab.h"

#include "circuit/circuit.h"
#include "circuit/util/errors.h"
#include "circuit/util/memory.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Works on a copy, so the caller's spelling survives: pt_make_symbol matches keywords on the
// folded text but stores the name as written.
std::string pt_lower(const char* text)
{
    std::string lower(text);
    // The detour through unsigned char is needed because std::tolower is undefined for negative
    // values, which a plain char can hold for bytes above 127.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

void pt_message(const char* text)
{
    std::fputs(text, zn_error_stream());
}

// The node or instance name that the argument of v() or i() gives: the
// text of a bare name, or the integer part of a constant in decimal.
bool pt_argument_name(const ParseNode* argument, std::string* name)
{
    // A null argument is what a failed inner constructor leaves behind; refusing it here makes the
    // failure climb to the caller.
    if (!argument)
        return false;
    if (argument->kind == PT_NAME) {
        *name = argument->name;
        return true;
    }
    if (argument->kind == PT_CONSTANT) {
        // Large enough for every finite double: the largest has 309 digits before the point, and a
        // sign and the terminator still fit.
        char text[400];
        // Truncation comes first because "%.0f" rounds: v(2.7) names node "2", not "3".
        std::snprintf(text, sizeof text, "%.0f", std::trunc(argument->constant));
        *name = text;
        return true;
    }
    return false;
}

// The index of the variable of that kind and binding, appended when new.
int pt_variable_index(PtBuilder& b, int kind, ParamValue value)
{
    // The kind is compared first since it tells which member of the value is in use. Both bindings
    // are compared as pointers, so an instance name must already have been interned, or equal
    // texts would count as two variables.
    for (size_t i = 0; i < b.kinds.size(); i++) {
        if (b.kinds[i] != kind)
            continue;
        if (kind == PARM_NODE && b.variables[i].nValue == value.nValue)
            return static_cast<int>(i);
        if (kind == PARM_INSTANCE && b.variables[i].uValue == value.uValue)
            return static_cast<int>(i);
    }
    // Both vectors grow together and share one index. That index is stored in the nodes, so
    // entries must not be removed or reordered: bindings met as a, b, a give 0, 1, 0.
    b.kinds.push_back(kind);
    b.variables.push_back(value);
    return static_cast<int>(b.kinds.size() - 1);
}

// Each occurrence gets a node of its own, while occurrences with the same binding share the
// variable index and so one derivative tree.
ParseNode* pt_make_variable(PtBuilder& b, int kind, ParamValue value)
{
    ParseNode* node = pt_new_node(b, PT_VARIABLE);
    node->variableIndex = pt_variable_index(b, kind, value);
    return node;
}

// v(name), v(number) and v(a, b) = v(a) - v(b), the right part first.
ParseNode* pt_make_voltage(PtBuilder& b, ParseNode* argument)
{
    if (argument && argument->kind == PT_COMMA) {
        // Two separate statements fix the numbering; as arguments of one call their order would be
        // unspecified. With both nodes new, v(a, b) gives b index 0 and a index 1. A null from
        // either side stays in the difference as a missing operand.
        ParseNode* second = pt_make_voltage(b, argument->right);
        ParseNode* first = pt_make_voltage(b, argument->left);
        return pt_make_operator(b, "-", first, second);
    }
    std::string name;
    if (!pt_argument_name(argument, &name)) {
        pt_message("Error: badly formed node voltage\n");
        return nullptr;
    }
    char* text = txt_clone(name.c_str());
    NodeRecord* node = nullptr;
    int code = inp_node_insert(&text, b.circuit, b.table, &node);
    // ERR_EXISTS counts as success: the expression may name a node that the circuit already has,
    // and `node` is used in both cases. For other codes the copied name is released here.
    if (code != ERR_OK && code != ERR_EXISTS) {
        mem_release(text);
        return nullptr;
    }
    ParamValue value {};
    value.nValue = node;
    return pt_make_variable(b, PARM_NODE, value);
}

// Binds the named instance as a PARM_INSTANCE variable. A comma chain is no name, so i(a, b) ends
// in the error message, unlike v(a, b).
ParseNode* pt_make_current(PtBuilder& b, ParseNode* argument)
{
    std::string name;
    if (!pt_argument_name(argument, &name)) {
        pt_message("Error: badly formed branch current\n");
        return nullptr;
    }
    // The binding is read from `text` after the insertion, which receives its address and can
    // point it at the interned name; pt_variable_index depends on that pointer.
    char* text = txt_clone(name.c_str());
    inp_name_insert(&text, b.table);
    ParamValue value {};
    value.uValue = text;
    return pt_make_variable(b, PARM_INSTANCE, value);
}

// c ? t : e arrives as ternary_fcn(comma(comma(c, t), e)).
ParseNode* pt_make_ternary(PtBuilder& b, ParseNode* argument)
{
    if (!argument || argument->kind != PT_COMMA || !argument->left || argument->left->kind != PT_COMMA) {
        pt_message("Error: bogus ternary_fcn form\n");
        return nullptr;
    }
    ParseNode* node = pt_new_node(b, PT_TERNARY);
    // The condition goes left and a comma node holding both branches goes right. pt_check and
    // pt_differentiate read the branches as right->left (then) and right->right (else), so this
    // layout must stay.
    node->left = argument->left->left;
    node->right = pt_make_operator(b, ",", argument->left->right, argument->right);
    return node;
}

// The number of commas down the left side of an argument chain.
int pt_comma_depth(const ParseNode* argument)
{
    int depth = 0;
    // For a chain such as comma(comma(a, b), c) the result is 2, one less than the number of
    // arguments; a single or null argument gives 0.
    while (argument && argument->kind == PT_COMMA) {
        depth++;
        argument = argument->left;
    }
    return depth;
}

const char* const pwlCountText = "Error: PWL(expr, points...) needs an even and >=2 number of constant args\n";

// pwl(expr, x0, y0, x1, y1, ...): the literal points go into a table on the
// node, whose argument becomes expr itself.
ParseNode* prepare_PTF_PWL(ParseNode* node)
{
    ParseNode* argument = node->left;
    // The commas equal the values behind expr: pwl(v(1), 0, 0, 1, 5) has four commas, hence four
    // values forming two points.
    int count = pt_comma_depth(argument);
    if (!argument || argument->kind != PT_COMMA || count % 2 != 0 || count < 2) {
        pt_message(pwlCountText);
        return nullptr;
    }
    // The table belongs to this function until it is attached to the node at the end, so each
    // failing exit below must release both blocks.
    auto* points = static_cast<PwlPoints*>(mem_alloc(sizeof(PwlPoints)));
    points->count = count;
    points->values = mem_alloc_array<double>(static_cast<size_t>(count));
    const ParseNode* link = argument;
    // The outermost comma holds the last argument, so the table is filled from its end. For
    // pwl(v(1), 0, 0, 1, 5) values[3] = 5 comes first and values[0] = 0 last, after which `link`
    // rests on v(1).
    for (int k = count - 1; k >= 0; k--) {
        const ParseNode* value = link->right;
        if (value && value->kind == PT_CONSTANT) {
            points->values[k] = value->constant;
        } else if (value && value->kind == PT_FUNCTION && value->functionId == PTF_UMINUS && value->left
            && value->left->kind == PT_CONSTANT) {
            // The grammar does not fold, so -3 is still a uminus call on the constant 3. One sign
            // is accepted; -(-3) or 1+2 is refused as not literal.
            points->values[k] = -value->left->constant;
        } else {
            std::fprintf(zn_error_stream(), "PWL-ERROR: %s, not a constant\n", "prepare_PTF_PWL");
            std::fprintf(zn_error_stream(), "   type = %d\n", value ? value->kind : -1);
            pt_message("Error: PWL(expr, points...) only *literal* points are supported\n");
            mem_release(points->values);
            mem_release(points);
            return nullptr;
        }
        link = link->left;
    }
    // Abscissas sit at even positions: six values compare entry 2 with 0 and entry 4 with 2. A
    // single point passes without a comparison. The negated test refuses equal abscissas and also
    // NaN.
    for (int k = 1; k < count / 2; k++) {
        if (!(points->values[2 * k] > points->values[2 * (k - 1)])) {
            pt_message("Error: PWL(expr, points...) the abscissa of points must be ascending\n");
            mem_release(points->values);
            mem_release(points);
            return nullptr;
        }
    }
    // The commas and literals drop out of the tree here but stay on the builder's release list, so
    // they are still released with the other nodes.
    node->left = const_cast<ParseNode*>(link);
    node->data = points;
    return node;
}

// Two arguments for pow, min and max, one for every other function but
// pwl, which checks its own.
bool pt_argument_count_fits(int id, const ParseNode* argument)
{
    if (id == PTF_PWL)
        return true;
    // A null argument also has depth 0 and passes for a one-argument function; the call node then
    // keeps a null child, which pt_check rejects.
    int depth = pt_comma_depth(argument);
    return pt_function_takes_two(id) ? depth == 1 : depth == 0;
}

} // namespace

ParseNode* pt_new_node(PtBuilder& b, int kind)
{
    // Constructors set only the fields their kind needs and count on zeros elsewhere; pt_depth,
    // for one, follows left and right of every kind.
    auto* node = static_cast<ParseNode*>(mem_alloc(sizeof(ParseNode)));
    node->kind = kind;
    // Nodes are pushed at the head of the list as they are made, so even one that never ends up in
    // a tree is released.
    node->chain = b.nodes;
    b.nodes = node;
    return node;
}

ParseNode* pt_make_constant(PtBuilder& b, double value)
{
    ParseNode* node = pt_new_node(b, PT_CONSTANT);
    node->constant = value;
    return node;
}

ParseNode* pt_make_operator(PtBuilder& b, const char* name, ParseNode* left, ParseNode* right)
{
    // The operator is found by its text among these six kinds. The ternary is not one of them,
    // since pt_make_ternary and pt_make_binary build it themselves.
    for (int kind : { PT_COMMA, PT_PLUS, PT_MINUS, PT_TIMES, PT_DIVIDE, PT_POWER }) {
        const PtOperatorRow* row = pt_operator_row(kind);
        if (std::strcmp(row->name, name) != 0)
            continue;
        ParseNode* node = pt_new_node(b, kind);
        // The name points into the operator table and is not a copy, unlike that of a PT_NAME
        // node, which is a clone.
        node->name = const_cast<char*>(row->name);
        node->operation.binary = row->routine;
        node->left = left;
        node->right = right;
        return node;
    }
    return nullptr;
}

ParseNode* pt_make_symbol(PtBuilder& b, const char* name)
{
    std::string lower = pt_lower(name);
    int kind = lower == "time" ? PT_TIME : lower == "temper" ? PT_TEMPER : lower == "hertz" ? PT_HERTZ : -1;
    if (kind >= 0) {
        ParseNode* node = pt_new_node(b, kind);
        // The node holds no value of its own; it carries the circuit instead.
        node->data = b.circuit;
        return node;
    }
    // As plain constants e and pi have derivative 0 and take part in folding.
    if (lower == "e")
        return pt_make_constant(b, 2.718281828459045);
    if (lower == "pi")
        return pt_make_constant(b, 3.141592653589793);
    // A bare name is legitimate only as the argument of v() or i(), which read its text and leave
    // the node out of the tree. One that stays in the tree makes pt_check fail.
    ParseNode* node = pt_new_node(b, PT_NAME);
    node->name = txt_clone(name);
    return node;
}

ParseNode* pt_make_call(PtBuilder& b, const char* name, ParseNode* argument)
{
    std::string lower = pt_lower(name);
    // These three names are handled before the function table because their arguments are bindings
    // or branches, not one value to compute. They also skip the argument count check and test the
    // shape themselves.
    if (lower == "v")
        return pt_make_voltage(b, argument);
    if (lower == "i")
        return pt_make_current(b, argument);
    if (lower == "ternary_fcn")
        return pt_make_ternary(b, argument);
    const PtFunctionRow* row = pt_function_named(lower.c_str());
    if (!row) {
        std::fprintf(zn_error_stream(), "Error: no such function '%s'\n", lower.c_str());
        return nullptr;
    }
    if (!pt_argument_count_fits(row->id, argument)) {
        std::fprintf(zn_error_stream(), "Error: wrong number of arguments for '%s'\n", row->name);
        return nullptr;
    }
    ParseNode* node = pt_new_node(b, PT_FUNCTION);
    // The id selects the rule in differentiation, while `operation` holds the routine that
    // computes the value.
    node->functionId = row->id;
    node->name = const_cast<char*>(row->name);
    node->operation = row->routine;
    node->left = argument;
    // When the points are refused this gives null, yet nothing leaks: the node is already on the
    // release list.
    if (row->id == PTF_PWL)
        return prepare_PTF_PWL(node);
    return node;
}

int pt_depth(const ParseNode* root)
{
    int deepest = 0;
    std::vector<std::pair<const ParseNode*, int>> pending;
    if (root)
        pending.push_back({ root, 1 });
    // Derivatives share subtrees between parents, and a shared node is visited once for each path
    // that leads to it. For 2 * v(1) the root counts 1 and its operands 2, so the result is 2.
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        for (const ParseNode* child : { node->left, node->right })
            if (child)
                pending.push_back({ child, depth + 1 });
    }
    return deepest;
}

bool pt_check(const ParseNode* node)
{
    if (!node)
        return false;
    switch (node->kind) {
    case PT_NAME: return false;
    case PT_PLUS:
    case PT_MINUS:
    case PT_TIMES:
    case PT_DIVIDE:
    case PT_POWER:
    case PT_COMMA: return pt_check(node->left) && pt_check(node->right);
    // One child is enough: a function of two arguments has a comma node there, whose case checks
    // both sides.
    case PT_FUNCTION: return pt_check(node->left);
    case PT_TERNARY:
        return pt_check(node->left) && node->right && pt_check(node->right->left) && pt_check(node->right->right);
    case PT_CONSTANT:
    case PT_VARIABLE:
    case PT_TIME:
    case PT_TEMPER:
    case PT_HERTZ: return true;
    default: std::fprintf(zn_error_stream(), "Internal error: bad node type %d\n", node->kind); return false;
    }
}

ParseTree* inp_parse_tree(CircuitRecord* circuit, inp_symtab* table, const char** cursor)
{
    // The builder owns every node until the end of this function, so each early return releases
    // the whole parse, derivatives included.
    PtBuilder b(circuit, table);
    ParseNode* root = PTgrammar(b, cursor);
    // The depth is measured before any recursive walk runs, and again on
    // every derivative, which the evaluation walks as well.
    auto tooDeep = [](const ParseNode* tree) {
        if (pt_depth(tree) <= INP_TREE_DEPTH_LIMIT)
            return false;
        set_pending_error(INP_TOO_DEEP_TEXT, nullptr);
        return true;
    };
    if (!root || tooDeep(root) || !pt_check(root))
        return nullptr;

    // The count is final here, because differentiation reuses variable nodes and never binds new
    // ones.
    int count = static_cast<int>(b.kinds.size());
    std::vector<ParseNode*> derivatives;
    for (int i = 0; i < count; i++) {
        ParseNode* derivative = pt_differentiate(b, root, i);
        if (!derivative || tooDeep(derivative))
            return nullptr;
        derivatives.push_back(derivative);
    }

    // The record is allocated only once all derivatives exist, so no failing return has to take it
    // apart. An expression without variables, such as 2 * time, gets null arrays and a count of 0.
    auto* tree = static_cast<ParseTree*>(mem_alloc(sizeof(ParseTree)));
    tree->variableCount = count;
    tree->variableKinds = count ? mem_alloc_array<int>(static_cast<size_t>(count)) : nullptr;
    tree->variables = count ? mem_alloc_array<ParamValue>(static_cast<size_t>(count)) : nullptr;
    tree->derivatives = count ? mem_alloc_array<ParseNode*>(static_cast<size_t>(count)) : nullptr;
    for (int i = 0; i < count; i++) {
        tree->variableKinds[i] = b.kinds[static_cast<size_t>(i)];
        tree->variables[i] = b.variables[static_cast<size_t>(i)];
        tree->derivatives[i] = derivatives[static_cast<size_t>(i)];
    }
    tree->evalRoutine = pt_eval_all;
    tree->root = root;
    // Ownership of the nodes passes to the tree. Without the reset below, the builder's destructor
    // would release nodes the tree still uses.
    tree->nodes = b.nodes;
    b.nodes = nullptr;
    return tree;
}
