// Plot records: the list of plots, the current plot, the constant plot,
// unique identifiers, selecting and destroying plots, and the plot scope
// that the variable store searches.
#include "frontend/vectors/vectors.h"

#include "frontend/cmdlang/keywords.h"
#include "frontend/cmdlang/words.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vec_types.h"

#include "circuit/util/memory.h"
#include "circuit/util/paths.h"
#include "circuit/util/text.h"
#include "circuit/util/wordlist.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

// Head of the list linked through pl_link. New plots go in at the head, so searches meet the
// newest first.
plot_record* plot_first = nullptr;
plot_record* plot_cur = nullptr;
// Also a member of the plot_first list. Non-null tells vec_init that the constant plot already
// exists.
plot_record* plot_constants = nullptr;
// The number tried next for an identifier, shared by plots of all kinds.
int plot_id_counter = 1;

namespace {

bool plot_id_taken(const char* id)
{
    for (plot_record* p = plot_first; p; p = p->pl_link) {
        if (p->pl_id && txt_equal_nocase(p->pl_id, id))
            return true;
    }
    return false;
}

// The counter moves only past taken numbers: with unknown1 in the list and the counter at 1, the
// result is unknown2 and the counter stays at 2. The identifier is not reserved until its plot is
// linked into the list. The caller owns the text.
char* plot_unique_id(const char* plotName)
{
    const char* kind = plot_kind_of(plotName);
    if (!kind)
        kind = "unknown";
    for (;;) {
        std::string id = std::string(kind) + std::to_string(plot_id_counter);
        if (!plot_id_taken(id.c_str()))
            return txt_clone(id.c_str());
        plot_id_counter++;
    }
}

void plot_add_word(kw_node** tree, const char* word)
{
    if (kw_node* node = cp_kw_add(tree, word, true))
        node->intermediate = 0;
}


// Nothing here sets next, so a list built from these records relies on mem_alloc returning zeroed
// memory for its end.
var_record* plot_text_var(const char* name, const char* text)
{
    auto* v = static_cast<var_record*>(mem_alloc(sizeof(var_record)));
    v->kind = CP_TEXT;
    v->name = txt_clone(name);
    v->value.text = txt_clone(text ? text : "");
    return v;
}

// The plot scope: five variables made for this lookup, then copies of the
// current plot's own variables; the whole list belongs to the caller.
var_record* plot_scope_hook(bool* owned)
{
    *owned = true;
    // owned is already true here; the caller simply gets an empty list.
    if (!plot_cur)
        return nullptr;
    var_record* head = plot_text_var("curplotdate", plot_cur->pl_timestamp);
    var_record* tail = head;
    tail = tail->next = plot_text_var("curplotname", plot_cur->pl_label);
    tail = tail->next = plot_text_var("curplottitle", plot_cur->pl_caption);
    tail = tail->next = plot_text_var("curplot", plot_cur->pl_id);
    auto* plots = static_cast<var_record*>(mem_alloc(sizeof(var_record)));
    plots->kind = CP_LIST;
    plots->name = txt_clone("plots");
    // The last plot of the list first.
    for (plot_record* p = plot_first; p; p = p->pl_link) {
        auto* element = static_cast<var_record*>(mem_alloc(sizeof(var_record)));
        element->kind = CP_TEXT;
        element->value.text = txt_clone(p->pl_id ? p->pl_id : "");
        // Prepending reverses the newest-first list: tran2, tran1, const becomes const, tran1,
        // tran2.
        element->next = plots->value.list;
        plots->value.list = element;
    }
    tail = tail->next = plots;
    // Copies are needed because the caller frees the whole list, while pl_env stays with the plot.
    for (var_record* v = plot_cur->pl_env; v; v = v->next)
        tail = tail->next = cp_var_copy(v);
    return head;
}

// Only name, title and date can be set. Returns false, changing nothing, for another field, a null
// value or no current plot.
bool plot_set_field_hook(const char* field, const char* value)
{
    if (!plot_cur || !value)
        return false;
    char** place = std::strcmp(field, "name") == 0    ? &plot_cur->pl_label
                   : std::strcmp(field, "title") == 0 ? &plot_cur->pl_caption
                   : std::strcmp(field, "date") == 0  ? &plot_cur->pl_timestamp
                                                      : nullptr;
    if (!place)
        return false;
    mem_release(*place);
    *place = txt_clone(value);
    return true;
}

// A one-point vector becomes a number and any other length a list, so an empty vector gives an
// empty list. The caller owns the result.
var_record* plot_vector_variable_hook(const char* name)
{
    vec_record* found = vec_get(name);
    if (!found)
        return nullptr;
    // A name can designate a chain of vectors; the warning is not fatal and the first one is used.
    if (found->vr_link)
        std::fputs("Warning: only one vector may be accessed with the $& notation.\n", cp_cur_err);
    auto* v = static_cast<var_record*>(mem_alloc(sizeof(var_record)));
    v->name = txt_clone(name);
    if (found->vr_length == 1) {
        v->kind = CP_DOUBLE;
        v->value.real = vec_real_at(found, 0);
        return v;
    }
    v->kind = CP_LIST;
    // tail points at the link to fill next, which keeps the elements in point order without a
    // special case for the first.
    var_record** tail = &v->value.list;
    for (int i = 0; i < found->vr_length; i++) {
        auto* element = static_cast<var_record*>(mem_alloc(sizeof(var_record)));
        element->kind = CP_DOUBLE;
        element->value.real = vec_real_at(found, i);
        *tail = element;
        tail = &element->next;
    }
    return v;
}

} // namespace

// Leaves plot_first and plot_cur alone, so the caller must unlink the plot and move the current
// one first.
void plot_free_record(plot_record* plot)
{
    // The loop ends because vec_free takes the vector off its plot's list.
    while (plot->pl_dvecs)
        vec_free(plot->pl_dvecs);
    mem_release(plot->pl_caption);
    mem_release(plot->pl_label);
    mem_release(plot->pl_id);
    mem_release(plot->pl_timestamp);
    wordlist_free(plot->pl_commands);
    cp_kw_free_tree(plot->pl_ccom);
    cp_free_vars(plot->pl_env);
    mem_release(plot);
}

// The plot is returned unlinked, without title, name or date; the caller fills these in and links
// it.
plot_record* plot_create(const char* kindName)
{
    auto* plot = static_cast<plot_record*>(mem_alloc(sizeof(plot_record)));
    plot->pl_id = plot_unique_id(kindName);
    plot_add_word(&plot->pl_ccom, "all");
    cp_kw_add_class_word(CC_PLOT, plot->pl_id);
    return plot;
}

void plot_add(plot_record* plot)
{
    std::fprintf(cp_cur_out, "Title:  %s\nName: %s\nDate: %s\n\n", plot->pl_caption ? plot->pl_caption : "",
                 plot->pl_label ? plot->pl_label : "", plot->pl_timestamp ? plot->pl_timestamp : "");
    // The current plot keeps the present vector-name words; the new plot's
    // words become the present ones while its names are added.
    if (plot_cur) {
        cp_kw_free_tree(plot_cur->pl_ccom);
        plot_cur->pl_ccom = cp_kw_classes[CC_VECTOR];
    } else {
        cp_kw_free_tree(cp_kw_classes[CC_VECTOR]);
    }
    cp_kw_classes[CC_VECTOR] = plot->pl_ccom;
    // The tree now hangs on the class table alone; two holders would lead to its being freed
    // twice.
    plot->pl_ccom = nullptr;
    for (vec_record* v = plot->pl_dvecs; v; v = v->vr_next)
        plot_add_word(&cp_kw_classes[CC_VECTOR], v->vr_name);
    plot_add_word(&cp_kw_classes[CC_VECTOR], "all");
    // The identifier from plot_create gives way to one built from the plot's name. The plot is not
    // linked yet, so its old identifier cannot count as taken.
    mem_release(plot->pl_id);
    plot->pl_id = plot_unique_id(plot->pl_label);
    plot->pl_link = plot_first;
    plot_first = plot;
    cp_kw_add_class_word(CC_PLOT, plot->pl_id);
    plot->pl_ccom = cp_kw_classes[CC_VECTOR];
    cp_kw_classes[CC_VECTOR] = nullptr;
    // At the head of the list, the new plot is the first one its own identifier can match.
    plot_select(plot->pl_id);
}

// An unknown name prints an error and leaves the current plot as it was; a null name is ignored.
void plot_select(const char* name)
{
    if (!name)
        return;
    if (txt_equal_nocase(name, "new")) {
        plot_record* plot = plot_create("unknown");
        plot->pl_caption = txt_clone("Anonymous");
        plot->pl_label = txt_clone("unknown");
        plot->pl_timestamp = txt_clone(current_date_text());
        plot->pl_link = plot_first;
        plot_first = plot;
        plot_cur = plot;
        return;
    }
    // The first match wins: with tran2 ahead of tran1, "tran" selects tran2.
    for (plot_record* p = plot_first; p; p = p->pl_link) {
        if (p->pl_id && plot_id_matches(p->pl_id, name)) {
            plot_cur = p;
            return;
        }
    }
    std::fprintf(cp_cur_err, "Error: no such plot named %s\n", name);
}

// A prefix matches unless it ends in a digit, when it must be the whole identifier: "tran" matches
// tran12, but "tran1" does not. Case counts, and an empty or null text matches everything.
bool plot_id_matches(const char* identifier, const char* text)
{
    if (!text || !*text)
        return true;
    size_t n = std::strlen(text);
    if (std::strncmp(identifier, text, n) != 0)
        return false;
    bool whole = identifier[n] == '\0';
    bool lastIsDigit = text[n - 1] >= '0' && text[n - 1] <= '9';
    return whole || !lastIsDigit;
}

bool plot_unlink(plot_record* plot)
{
    // Walking the links themselves lets the head be removed like any other plot. The removed plot
    // keeps its own pl_link, which killplot still reads.
    plot_record** link = &plot_first;
    while (*link && *link != plot)
        link = &(*link)->pl_link;
    if (!*link)
        return false;
    *link = plot->pl_link;
    return true;
}

void killplot(plot_record* plot)
{
    if (!plot)
        return;
    if (plot->pl_id && std::strcmp(plot->pl_id, "const") == 0) {
        std::fputs("Error: can't destroy the constant plot\n", cp_cur_err);
        return;
    }
    // A plot whose scale setscale took from this one falls back to its
    // first vector, as when its own scale is freed.
    for (plot_record* p = plot_first; p; p = p->pl_link) {
        // Must come before the vectors are freed, since it reads the owner through pl_scalevec.
        if (p != plot && p->pl_scalevec && p->pl_scalevec->vr_plot == plot)
            p->pl_scalevec = p->pl_dvecs;
    }
    while (plot->pl_dvecs)
        vec_free(plot->pl_dvecs);
    // The neighbour has to be found while the plot is still linked.
    plot_record* previous = nullptr;
    for (plot_record* p = plot_first; p && p != plot; p = p->pl_link)
        previous = p;
    if (!plot_unlink(plot)) {
        std::fputs("Internal Error: kill plot -- not in list\n", cp_cur_err);
        return;
    }
    // With tran3, tran2, tran1 in the list, killing tran2 makes tran3 current; killing tran3, the
    // head, makes tran2 current.
    if (plot_cur == plot)
        plot_cur = previous ? previous : plot->pl_link;
    // The word is removed before the record goes, because the record owns the identifier text.
    if (plot->pl_id)
        cp_kw_remove(CC_PLOT, plot->pl_id);
    plot_free_record(plot);
}

// A looser match than plot_id_matches: case is ignored and a final digit is no limit, so "TRAN1"
// returns tran12 if that comes before tran1.
plot_record* plot_find_by_type(const char* word)
{
    size_t n = word ? std::strlen(word) : 0;
    for (plot_record* p = plot_first; p; p = p->pl_link) {
        if (p->pl_id && std::strlen(p->pl_id) >= n && strncasecmp(p->pl_id, word, n) == 0)
            return p;
    }
    return nullptr;
}

// Can be called repeatedly: the hooks are set each time, the constant plot is made once.
void vec_init()
{
    varScopeHooks.plotScope = plot_scope_hook;
    varScopeHooks.plotSelect = plot_select;
    varScopeHooks.plotSetField = plot_set_field_hook;
    varScopeHooks.vectorVariable = plot_vector_variable_hook;
    if (plot_constants)
        return;
    // Built by hand, not by plot_create, because the identifier must be exactly "const" without a
    // number; killplot recognises the plot by it.
    auto* plot = static_cast<plot_record*>(mem_alloc(sizeof(plot_record)));
    plot->pl_caption = txt_clone("Constant values");
    plot->pl_timestamp = txt_clone(__DATE__ " " __TIME__);
    plot->pl_label = txt_clone("constants");
    plot->pl_id = txt_clone("const");
    plot->pl_written = 1;
    plot_add_word(&plot->pl_ccom, "all");
    cp_kw_add_class_word(CC_PLOT, plot->pl_id);
    plot->pl_link = plot_first;
    plot_first = plot;
    plot_constants = plot;
    plot_cur = plot;
}

// Frees the constant plot too, which killplot refuses to do.
void vec_reset()
{
    while (plot_first) {
        plot_record* plot = plot_first;
        // The link is read before the record that holds it is freed.
        plot_first = plot->pl_link;
        plot_free_record(plot);
    }
    // Cleared so that a later vec_init builds the constant plot again.
    plot_constants = nullptr;
    plot_cur = nullptr;
    plot_id_counter = 1;
}
