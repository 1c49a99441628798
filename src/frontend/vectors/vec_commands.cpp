// The plot and vector commands unlet, setplot, setscale, destroy, transpose
// and cross. reshape, compose and diff have files of their own.
#include "frontend/vectors/vec_commands.h"

#include "frontend/cmdlang/keywords.h"
#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/more.h"
#include "frontend/cmdlang/words.h"
#include "frontend/expr/expr.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vec_types.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/memory.h"
#include "circuit/util/text.h"
#include "circuit/util/wordlist.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const char* vec_word(const WordListNode* w)
{
    return w && w->word ? w->word : "";
}

// Runs the action on every vector the unquoted word designates; "Error: no
// such vector as %s." when there is none.
template <typename Action>
void vec_for_each_named(const WordListNode* w, Action action)
{
    char* name = cp_strip_quotes(vec_word(w));
    vec_record* found = vec_get(name);
    if (!found)
        std::fprintf(cp_cur_err, "Error: no such vector as %s.\n", name);
    for (vec_record* v = found; v; v = v->vr_link)
        action(v);
    mem_release(name);
}

void vec_setplot_menu()
{
    std::fputs("\tType the name of the desired plot:\n\n", cp_cur_out);
    std::fputs("\tnew\tNew plot\n", cp_cur_out);
    for (const plot_record* p = plot_first; p; p = p->pl_link)
        std::fprintf(cp_cur_out, "%s%s\t%s (%s)\n", p == plot_cur ? "Current " : "\t", p->pl_id ? p->pl_id : "",
                     p->pl_caption ? p->pl_caption : "", p->pl_label ? p->pl_label : "");
    std::fputs("? ", cp_cur_out);
    std::fflush(cp_cur_out);
    char* line = cp_read_line(cp_cur_in, 512);
    if (!line)
        return;
    const char* cursor = line;
    if (char* word = tok_read_balanced(&cursor)) {
        plot_select(word);
        mem_release(word);
    }
    mem_release(line);
}

// The values of cross: point `index` of each vector of the chain (0 past
// its end), complex when any of them is.
vec_record* vec_cross_vector(const char* name, const std::vector<vec_record*>& chain, int index)
{
    bool complex = false;
    for (const vec_record* v : chain)
        complex = complex || !(v->vr_flags & VF_REAL);
    vec_record* cross = vec_alloc(name, chain.empty() ? SV_NOTYPE : chain.front()->vr_type, complex);
    for (const vec_record* v : chain) {
        if (index >= v->vr_length)
            vec_append_complex(cross, 0.0, 0.0);
        else if (v->vr_flags & VF_REAL)
            vec_append_real(cross, v->vr_real[index]);
        else
            vec_append_complex(cross, v->vr_complex[index].real, v->vr_complex[index].imag);
    }
    return cross;
}

} // namespace

bool vec_values_of(expr_node* trees, std::vector<vec_record*>* values)
{
    for (expr_node* tree = trees; tree; tree = tree->en_next) {
        vec_record* value = ft_evaluate(tree);
        if (!value)
            return false;
        for (vec_record* v = value; v; v = v->vr_link)
            values->push_back(v);
    }
    return true;
}

void com_unlet(WordListNode* words)
{
    for (const WordListNode* w = words; w; w = w->next)
        vec_remove(vec_word(w));
}

void com_setplot(WordListNode* words)
{
    if (words)
        plot_select(vec_word(words));
    else
        vec_setplot_menu();
}

void com_setscale(WordListNode* words)
{
    if (!plot_cur) {
        std::fputs("Error: no current plot.\n", cp_cur_err);
        return;
    }
    if (!words) {
        if (plot_cur->pl_scalevec) {
            // The description goes through paged output, as display's.
            cp_more_init();
            vec_describe(plot_cur->pl_scalevec);
        }
        return;
    }
    bool first = true;
    vec_for_each_named(words, [&](vec_record* v) {
        if (first)
            plot_cur->pl_scalevec = v;
        first = false;
    });
}

void com_destroy(WordListNode* words)
{
    if (!words) {
        killplot(plot_cur);
        return;
    }
    if (std::strcmp(vec_word(words), "all") == 0) {
        for (plot_record* p = plot_first; p;) {
            plot_record* next = p->pl_link;
            if (!p->pl_id || std::strcmp(p->pl_id, "const") != 0)
                killplot(p);
            p = next;
        }
        plot_id_counter = 1;
        return;
    }
    for (const WordListNode* w = words; w; w = w->next) {
        plot_record* found = nullptr;
        for (plot_record* p = plot_first; p && !found; p = p->pl_link) {
            if (p->pl_id && std::strcmp(p->pl_id, vec_word(w)) == 0)
                found = p;
        }
        if (found)
            killplot(found);
        else
            std::fprintf(cp_cur_err, "Error: no such plot %s\n", vec_word(w));
    }
}

void com_transpose(WordListNode* words)
{
    for (const WordListNode* w = words; w; w = w->next)
        vec_for_each_named(w, vec_transpose);
}

void com_cross(WordListNode* words)
{
    if (!words || !words->next)
        return;
    // 1. The name and the index.
    const char* name = vec_word(words);
    const char* indexText = vec_word(words->next);
    const char* cursor = indexText;
    const double* number = numparse(&cursor);
    if (!number) {
        std::fprintf(cp_cur_err, "Error: bad number %s\n", indexText);
        return;
    }
    double truncated = *number;
    if (truncated > 2147483647.0)
        truncated = 2147483647.0;
    if (truncated < -2147483647.0)
        truncated = -2147483647.0;
    int index = static_cast<int>(truncated);
    if (index < 0) {
        std::fprintf(cp_cur_err, "Error: badstrchr %d\n", index);
        return;
    }
    // 2. The values of the expressions, one chain; one that gives no value
    // makes nothing.
    expr_node* trees = words->next->next ? ft_parse_wordlist(words->next->next, 0) : nullptr;
    std::vector<vec_record*> chain;
    if (!vec_values_of(trees, &chain)) {
        expr_node_free(trees);
        return;
    }
    // 3-4. The old vector of the name goes; the new one is made permanent
    // only once linked, so that it never becomes the plot's scale.
    vec_remove(name);
    vec_record* cross = vec_cross_vector(name, chain, index);
    expr_node_free(trees);
    vec_new(cross);
    if (!cross->vr_plot) {
        vec_free(cross);
        return;
    }
    cross->vr_flags |= VF_PERMANENT;
    cp_kw_add_class_word(CC_VECTOR, cross->vr_name);
}
