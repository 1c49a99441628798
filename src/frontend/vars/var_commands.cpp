// The commands set, unset, shift and strcmp, and the listing of set.
#include "frontend/vars/variables.h"

#include "circuit/util/memory.h"
#include "circuit/util/text.h"
#include "circuit/util/wordlist.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Carries out the variable commands on the list cp_global_vars and prints the listing. com_set has
// cp_parse_setform build temporary records, passes their values to cp_vset and frees them; without
// arguments it calls cp_list_vars instead. com_unset goes through cp_remvar, while com_shift cuts
// elements straight out of the stored list. cp_list_vars merges the global, plot and circuit
// variables into one sorted listing, written through the paging hooks when they are installed.
std::string vars_unquoted(const char* text)
{
    std::string s = text ? text : "";
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
        s = s.substr(1, s.size() - 2);
    return s;
}

void vars_paged_puts(const std::string& text)
{
    // Without a hook the text goes straight to standard output, so the listing works without a
    // pager.
    if (varScopeHooks.pagedPuts)
        varScopeHooks.pagedPuts(text.c_str());
    else
        std::fputs(text.c_str(), stdout);
}

} // namespace

void com_set(WordListNode* words)
{
    if (!words) {
        cp_list_vars();
        return;
    }
    var_record* list = cp_parse_setform(words);
    while (list) {
        var_record* v = list;
        // The successor is saved first, since the record is unlinked and freed at the end of this
        // pass.
        list = list->next;
        switch (v->kind) {
        case CP_BOOL:
        case CP_INT: cp_vset(&v->value.integer, v->name, v->kind); break;
        case CP_DOUBLE: cp_vset(&v->value.real, v->name, v->kind); break;
        case CP_TEXT: cp_vset(v->value.text, v->name, v->kind); break;
        case CP_LIST:
            cp_vset(v->value.list, v->name, v->kind);
            // The variable now owns the elements; without this, cp_free_vars below would free them
            // under it.
            v->value.list = nullptr;  // handed over
            break;
        default: break;
        }
        // Unlinked so that cp_free_vars releases this record and not the rest of the list, which
        // is still to be set.
        v->next = nullptr;
        cp_free_vars(v);
    }
}

void com_unset(WordListNode* words)
{
    if (words && words->word && std::strcmp(words->word, "*") == 0) {
        while (cp_global_vars) {
            // The name is copied because cp_remvar may free the record that holds it.
            std::string name = cp_global_vars->name;
            var_record* before = cp_global_vars;
            cp_remvar(name.c_str());
            // A variable the hook refuses to remove is dropped from the list
            // all the same, so that the loop ends.
            if (cp_global_vars == before) {
                cp_global_vars = before->next;
                before->next = nullptr;
                cp_free_vars(before);
            }
        }
        // Names after the "*" are still handled by the loop below.
        words = words->next;
    }
    for (; words; words = words->next) {
        if (words->word)
            cp_remvar(words->word);
    }
}

void com_shift(WordListNode* words)
{
    // Without arguments one element is dropped from argv. With argv = ( a b c ), "shift argv 2"
    // leaves ( c ).
    const char* name = "argv";
    int count = 1;
    if (words) {
        name = words->word;
        if (words->next)
            count = txt_leading_int(words->next->word);
    }
    var_record* v = nullptr;
    for (var_record* g = cp_global_vars; g; g = g->next) {
        if (g->name && std::strcmp(g->name, name) == 0) {
            v = g;
            break;
        }
    }
    if (!v) {
        std::fprintf(stderr, "Error: %s: no such variable\n", name);
        return;
    }
    if (v->kind != CP_LIST) {
        std::fprintf(stderr, "Error: %s not of type list\n", name);
        return;
    }
    int length = 0;
    for (var_record* e = v->value.list; e; e = e->next)
        length++;
    // The length is checked before anything is removed, so a failed shift leaves the list
    // unchanged. A count equal to the length is allowed and empties it.
    if (count < 0 || length < count) {
        std::fprintf(stderr, "Error: variable %s not long enough\n", name);
        return;
    }
    for (int i = 0; i < count; i++) {
        var_record* first = v->value.list;
        v->value.list = first->next;
        // Cut off from its successors, so that cp_free_vars frees this one element.
        first->next = nullptr;
        cp_free_vars(first);
    }
}

void com_strcmp(WordListNode* words)
{
    // Three words are read without a test: the result variable and the two texts. The caller must
    // guarantee them.
    const char* name = words->word;
    std::string a = vars_unquoted(words->next->word);
    std::string b = vars_unquoted(words->next->next->word);
    int c = std::strcmp(a.c_str(), b.c_str());
    // strcmp promises just the sign of its result, so it is reduced to -1, 0 or 1 for scripts to
    // compare with. Surrounding quotes do not count: "abc" in quotes and plain abc give 0.
    int32_t result = c < 0 ? -1 : (c > 0 ? 1 : 0);
    cp_vset(&result, name, CP_INT);
}

void cp_list_vars()
{
    struct Entry {
        const var_record* variable;
        char mark;
    };
    std::vector<Entry> entries;
    var_record* circuitVars = nullptr;
    var_record* plotVars = nullptr;
    cp_scoped_vars(&circuitVars, &plotVars);
    for (const var_record* v = cp_global_vars; v; v = v->next)
        entries.push_back({ v, ' ' });
    for (const var_record* v = plotVars; v; v = v->next)
        entries.push_back({ v, '*' });
    for (const var_record* v = circuitVars; v; v = v->next)
        entries.push_back({ v, '+' });
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
        int c = std::strcmp(x.variable->name ? x.variable->name : "", y.variable->name ? y.variable->name : "");
        // For equal names the mark decides, and in ASCII ' ' comes before '*' and '*' before '+'.
        // The global variable therefore comes first, then the plot's, then the circuit's.
        return c != 0 ? c < 0 : x.mark < y.mark;
    });

    if (varScopeHooks.pagedBegin)
        varScopeHooks.pagedBegin();
    const char* previous = nullptr;
    for (const Entry& e : entries) {
        const char* name = e.variable->name ? e.variable->name : "";
        // Shows the first entry of a name and skips the ones it hides. The null start value lets
        // an empty name through once.
        if (previous && std::strcmp(previous, name) == 0)
            continue;
        previous = name;
        // A global list argv of a and b prints as two blanks, argv, a tab and "( a b )"; a boolean
        // prints its name alone.
        std::string line(1, e.mark);
        line += ' ';
        line += name;
        if (e.variable->kind == CP_BOOL) {
            line += '\n';
        } else {
            WordListNode* value = cp_varwl(e.variable);
            char* joined = wordlist_join(value);
            line += '\t';
            if (e.variable->kind == CP_LIST)
                line += std::string("( ") + joined + " )\n";
            else
                line += std::string(joined) + "\n";
            mem_release(joined);
            wordlist_free(value);
        }
        vars_paged_puts(line);
    }
    // Freed after the loop, because the entries and previous point into these records.
    cp_free_vars(plotVars);
}
