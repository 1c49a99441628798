// Printing user-defined functions: "name (a, b) = body", with the body
// written fully parenthesised.
#include "frontend/expr/udf.h"

#include "frontend/expr/expr.h"

#include "frontend/cmdlang/words.h"
#include "frontend/vectors/vectors.h"

#include <cstdio>
#include <cstring>
#include <string>

// Turns definitions from udf_list back into text: udf_print_named selects them, udf_print writes
// the name and formals, and expr_tree_print recurses over the body. A node is tested for a vector,
// then a function, then an operator, and a null tree prints nothing. Each operand gets its own
// brackets, so a*b+c comes out as ((a)*(b))+(c).
void expr_tree_print(const expr_node* tree, FILE* stream)
{
    if (!tree)
        return;
    if (tree->en_value) {
        std::fputs(tree->en_value->vr_name, stream);
        return;
    }
    if (tree->en_function) {
        std::fprintf(stream, "%s (", tree->en_function->ef_name);
        expr_tree_print(tree->en_left, stream);
        std::fputc(')', stream);
        return;
    }
    if (!tree->en_operator)
        return;
    if (tree->en_operator->eo_arity == 1) {
        std::fprintf(stream, "%s(", tree->en_operator->eo_symbol);
        expr_tree_print(tree->en_left, stream);
        std::fputc(')', stream);
        return;
    }
    std::fputc('(', stream);
    expr_tree_print(tree->en_left, stream);
    std::fprintf(stream, ")%s(", tree->en_operator->eo_symbol);
    expr_tree_print(tree->en_right, stream);
    std::fputc(')', stream);
}

void udf_print(const udf_record* definition)
{
    std::fprintf(cp_cur_out, "%s (", definition->udf_name);
    // Steps over the name and its NUL to the first formal; udf_arity, not the empty name at the
    // end, stops the loop.
    const char* formal = definition->udf_name + std::strlen(definition->udf_name) + 1;
    for (int k = 0; k < definition->udf_arity; k++) {
        std::fprintf(cp_cur_out, k ? ", %s" : "%s", formal);
        formal += std::strlen(formal) + 1;
    }
    std::fputs(") = ", cp_cur_out);
    expr_tree_print(definition->udf_tree, cp_cur_out);
    std::fputc('\n', cp_cur_out);
}

void udf_print_named(const char* text)
{
    std::string name = text ? text : "";
    // Without a bracket, find gives npos and the whole text is kept; f(a,b) becomes f, which
    // prints f of every arity.
    name = name.substr(0, name.find('('));
    for (const udf_record* d = udf_list; d; d = d->udf_next) {
        if (name.empty() || name == d->udf_name)
            udf_print(d);
    }
}
