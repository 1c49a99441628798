// The display command: one line per vector, for the named vectors or for
// every vector of the current plot (sorted by name unless nosort is set).
// load shows the plot it read this way.
#include "frontend/rawfile/raw_display.h"
#include "frontend/rawfile/rawfile.h"

#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/more.h"
#include "frontend/cmdlang/words.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vec_types.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/memory.h"
#include "circuit/util/wordlist.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

// Prints the current plot's heading and one line per vector through the pager, or describes just
// the vectors a command names. Both routes end in vec_describe; the word list only decides whether
// vectors come from the plot's own list or from a lookup by name.
void raw_display_vectors()
{
    plot_record* plot = plot_cur;
    if (!plot || !plot->pl_dvecs) {
        std::fputs("There are no vectors currently active.\n", cp_cur_out);
        return;
    }
    cp_more_init();
    cp_more_puts("Here are the vectors currently active:\n\n");
    cp_more_printf("Title: %s\n", plot->pl_caption ? plot->pl_caption : "");
    cp_more_printf("Name: %s (%s)\nDate: %s\n\n", plot->pl_id ? plot->pl_id : "", plot->pl_label ? plot->pl_label : "",
                   plot->pl_timestamp ? plot->pl_timestamp : "");
    // Sorting these pointers leaves the plot's vr_next chain in its own order.
    std::vector<const vec_record*> vectors;
    for (const vec_record* v = plot->pl_dvecs; v; v = v->vr_next)
        vectors.push_back(v);
    if (!cp_getvar("nosort", CP_BOOL, nullptr)) {
        // Comparison is by character code, so "V2" precedes "a1" and "v10" precedes "v2"; equal
        // names keep their list order.
        std::stable_sort(vectors.begin(), vectors.end(), [](const vec_record* a, const vec_record* b) {
            return std::strcmp(a->vr_name, b->vr_name) < 0;
        });
    }
    for (const vec_record* v : vectors)
        vec_describe(v);
}

void com_display(WordListNode* words)
{
    cp_more_init();
    if (words) {
        for (const WordListNode* w = words; w; w = w->next) {
            char* name = cp_strip_quotes(w->word ? w->word : "");
            vec_record* found = vec_get(name);
            // An unknown name is reported and the remaining words are still handled, since the
            // loop below does nothing for null.
            if (!found)
                std::fprintf(cp_cur_err, "Error: no such vector as %s.\n", name);
            // One word can yield several vectors, chained by vr_link rather than vr_next.
            for (const vec_record* v = found; v; v = v->vr_link)
                vec_describe(v);
            mem_release(name);
        }
        return;
    }
    raw_display_vectors();
}
