// The plot keywords: taking them and their values out of the words, and the
// settings they give, kept from one plot command to the next.
#include "frontend/plotting/plot_driver.h"
#include "frontend/plotting/plot_internal.h"

#include "frontend/cmdlang/words.h"
#include "frontend/vars/variables.h"

#include "circuit/util/memory.h"
#include "circuit/util/text.h"
#include "circuit/util/wordlist.h"

#include <cstdio>
#include <cstring>
#include <string>

// Takes the plot keywords and their values out of a word list and turns them into plot_settings,
// the state that outlives a call. plot_read_keywords drives this: it takes samep first, then hands
// the list to one helper per kind of setting, and the words left over are later parsed as vector
// expressions. Searching and unlinking rely on the empty head word from plot_with_head.
// plot_command_text uses the same take functions on a copy, so it changes neither the caller's
// words nor the settings. The initializer is positional and must follow the field order of
// PlotSettings.
PlotSettings plot_settings = { false, { 0, 0 }, false, { 0, 0 }, false, 0, false, { 0, 0 }, false, 0, false, 0,
                               nullptr, nullptr, nullptr, 0, 1, 0 };

namespace {

// The search starts after the head, so a word it finds has a predecessor, which plot_unlink
// dereferences without a test.
WordListNode* plot_find(WordListNode* list, const char* keyword)
{
    for (WordListNode* w = list ? list->next : nullptr; w; w = w->next) {
        if (w->word && std::strcmp(w->word, keyword) == 0)
            return w;
    }
    return nullptr;
}

// Unlinks and releases n + 1 words starting at the given one.
void plot_unlink(WordListNode* first, int count)
{
    WordListNode* before = first->prev;
    WordListNode* w = first;
    // The walk also stops at the end of the list. Whatever follows the removed words is then
    // joined to the word before them.
    for (int i = 0; i < count && w; i++) {
        WordListNode* next = w->next;
        mem_release(w->word);
        mem_release(w);
        w = next;
    }
    before->next = w;
    if (w)
        w->prev = before;
}

} // namespace

// Words are unlinked only after all n numbers have been read. On failure they stay in the list,
// while values may already hold the numbers read so far, so a caller must go by the result.
bool plot_take_numbers(WordListNode* list, const char* keyword, int n, double* values, bool quiet)
{
    WordListNode* at = plot_find(list, keyword);
    if (!at)
        return false;
    WordListNode* w = at->next;
    for (int i = 0; i < n; i++, w = w->next) {
        if (!w || !w->word) {
            if (!quiet)
                std::fprintf(cp_cur_err, "Syntax error: not enough parameters for \"%s\".\n", keyword);
            return false;
        }
        const char* cursor = w->word;
        const double* number = numparse(&cursor);
        if (!number) {
            if (!quiet)
                std::fprintf(cp_cur_err, "Syntax error: bad parameters for \"%s\".\n", keyword);
            return false;
        }
        values[i] = *number;
    }
    // The keyword goes together with its values: for "xl 0 5", n is 2 and three words are removed.
    plot_unlink(at, n + 1);
    return true;
}

bool plot_take_flag(WordListNode* list, const char* keyword)
{
    WordListNode* at = plot_find(list, keyword);
    if (!at)
        return false;
    plot_unlink(at, 1);
    return true;
}

char* plot_take_word(WordListNode* list, const char* keyword, bool quiet)
{
    WordListNode* at = plot_find(list, keyword);
    if (!at)
        return nullptr;
    if (!at->next) {
        if (!quiet)
            std::fprintf(cp_cur_err, "Syntax error: looking for plot keyword at \"%s\".\n", keyword);
        return nullptr;
    }
    // Copied before the unlink, which releases the word's own text. The caller owns the copy.
    char* value = txt_clone(at->next->word ? at->next->word : "");
    plot_unlink(at, 2);
    return value;
}

// Drops the limits and moves the labels, quoted, to the end: "v(1) xl 0 5 title gain" gives "plot
// v(1) title 'gain'". It takes the keywords quietly because plot_read_keywords reports the same
// syntax errors.
std::string plot_command_text(const WordListNode* words)
{
    WordListNode* copy = wordlist_copy(words);
    WordListNode* head = plot_with_head(copy);
    double values[2];
    for (const char* keyword : { "xl", "xlimit", "yl", "ylimit" })
        plot_take_numbers(head, keyword, 2, values, true);
    char* xlabel = plot_take_word(head, "xlabel", true);
    char* ylabel = plot_take_word(head, "ylabel", true);
    char* title = plot_take_word(head, "title", true);
    char* rest = wordlist_join(head->next);
    std::string text = std::string("plot ") + rest;
    mem_release(rest);
    const struct {
        const char* keyword;
        char* value;
    } labels[] = { { "xlabel", xlabel }, { "ylabel", ylabel }, { "title", title } };
    for (const auto& label : labels) {
        if (!label.value)
            continue;
        text += std::string(" ") + label.keyword + " '" + label.value + "'";
        mem_release(label.value);
    }
    wordlist_free(head);
    return text;
}

WordListNode* plot_with_head(WordListNode* words)
{
    auto* head = static_cast<WordListNode*>(mem_alloc(sizeof(WordListNode)));
    head->word = txt_clone("");
    head->next = words;
    if (words)
        words->prev = head;
    return head;
}

namespace {

// One value setting under two keyword forms (step 4).
void plot_value_setting(WordListNode* head, const char* first, const char* second, int n, bool samep, bool* has,
                        double* setting)
{
    double a[2];
    double b[2];
    bool gotA = plot_take_numbers(head, first, n, a, false);
    // Under samep a value already set wins over a new one. If none is set yet, the words are used
    // as without samep.
    bool kept = samep && *has;
    bool gotB = false;
    // When the old value is kept, both forms are still taken, so that they do not stay behind and
    // get parsed as expressions.
    if (!gotA || kept)
        gotB = plot_take_numbers(head, second, n, b, false);
    if (kept)
        return;
    *has = gotA || gotB;
    // When neither form was read, the flag is now false and the numbers become 0, so old limits do
    // not carry over into a plot without samep.
    for (int i = 0; i < n; i++)
        setting[i] = gotA ? a[i] : gotB ? b[i] : 0;
}

// Step 5: the grid kind.
bool plot_grid_setting(WordListNode* head, bool samep)
{
    // Rows are tried in table order, not in the order of the words: "polar loglog" gives kind 2
    // and a warning, because loglog stands first here.
    static const struct {
        const char* keyword;
        int kind;
    } gridKeywords[] = { { "lingrid", 1 }, { "loglog", 2 }, { "nogrid", 0 },    { "linear", 1 },   { "xlog", 3 },
                         { "ylog", 4 },    { "polar", 5 },  { "smith", 6 },     { "smithgrid", 7 } };
    bool given = false;
    for (const auto& row : gridKeywords) {
        if (!plot_take_flag(head, row.keyword))
            continue;
        // A surplus keyword has already left the list at this point; only its effect is dropped.
        if (given) {
            std::fputs("Warning: too many grid types given\n", cp_cur_err);
        } else {
            plot_settings.gridtype = row.kind;
            given = true;
        }
    }
    if (given || samep)
        return given;
    static const struct {
        const char* name;
        int kind;
    } gridNames[] = { { "lingrid", 1 }, { "loglog", 2 }, { "xlog", 3 },   { "ylog", 4 },
                      { "smith", 6 },   { "smithgrid", 7 }, { "polar", 5 }, { "nogrid", 0 } };
    char text[512];
    // Returning false lets plot_prepare_vectors take the grid from the vectors. A gridstyle
    // variable counts as given, even with an unknown name, and so rules that out.
    if (!cp_getvar("gridstyle", CP_TEXT, text, sizeof text)) {
        plot_settings.gridtype = 1;
        return false;
    }
    for (const auto& row : gridNames) {
        if (std::strcmp(text, row.name) == 0) {
            plot_settings.gridtype = row.kind;
            return true;
        }
    }
    std::fprintf(cp_cur_err, "Warning: strange grid type %s\n", text);
    plot_settings.gridtype = 1;
    return true;
}

// Step 6: the plot style.
bool plot_style_setting(WordListNode* head, bool samep)
{
    static const char* const styles[] = { "linplot", "combplot", "pointplot" };
    bool given = false;
    // The index into styles is the stored plottype, so the order of the names matters: combplot
    // gives 1.
    for (int i = 0; i < 3; i++) {
        if (!plot_take_flag(head, styles[i]))
            continue;
        if (given) {
            std::fputs("Warning: too many plot types given\n", cp_cur_err);
        } else {
            plot_settings.plottype = i;
            given = true;
        }
    }
    if (given || samep)
        return given;
    char text[512];
    if (!cp_getvar("plotstyle", CP_TEXT, text, sizeof text)) {
        plot_settings.plottype = 0;
        return false;
    }
    for (int i = 0; i < 3; i++) {
        if (std::strcmp(text, styles[i]) == 0) {
            plot_settings.plottype = i;
            return true;
        }
    }
    std::fprintf(cp_cur_err, "Warning: strange plot type %s\n", text);
    plot_settings.plottype = 0;
    return true;
}

// Step 7: a label with the samep rule.
void plot_label_setting(WordListNode* head, const char* keyword, bool samep, char** setting)
{
    char* value = plot_take_word(head, keyword, false);
    // The new label has left the words by now; it is discarded because samep found an old one to
    // keep.
    if (samep && *setting) {
        mem_release(value);
        return;
    }
    // The old text is released and replaced, by null when the keyword is absent, so an earlier
    // label disappears unless samep keeps it.
    mem_release(*setting);
    *setting = value;
}

} // namespace

PlotKeywordResult plot_read_keywords(WordListNode* head)
{
    PlotKeywordResult result {};
    PlotSettings& s = plot_settings;
    // Taken before the rest, because the settings below need to know whether old values are kept.
    result.samep = plot_take_flag(head, "samep");
    const bool samep = result.samep;
    plot_value_setting(head, "xl", "xlimit", 2, samep, &s.hasXlimits, s.xlimits);
    plot_value_setting(head, "yl", "ylimit", 2, samep, &s.hasYlimits, s.ylimits);
    plot_value_setting(head, "xcompress", "xcomp", 1, samep, &s.hasCompress, &s.compress);
    plot_value_setting(head, "xindices", "xind", 2, samep, &s.hasIndices, s.indices);
    plot_value_setting(head, "xdelta", "xdel", 1, samep, &s.hasXdelta, &s.xdelta);
    plot_value_setting(head, "ydelta", "ydel", 1, samep, &s.hasYdelta, &s.ydelta);
    result.gridGiven = plot_grid_setting(head, samep);
    result.styleGiven = plot_style_setting(head, samep);
    plot_label_setting(head, "xlabel", samep, &s.xlabel);
    plot_label_setting(head, "ylabel", samep, &s.ylabel);
    plot_label_setting(head, "title", samep, &s.title);
    bool nointerp = plot_take_flag(head, "nointerp");
    // Under samep the keyword can switch nointerp on but its absence does not switch it off.
    if (!samep)
        s.nointerp = nointerp ? 1 : 0;
    else if (nointerp)
        s.nointerp = 1;
    return result;
}

void plot_settings_reset()
{
    // The settings own their labels, so these are released before the assignment overwrites the
    // pointers.
    mem_release(plot_settings.xlabel);
    mem_release(plot_settings.ylabel);
    mem_release(plot_settings.title);
    plot_settings = PlotSettings { false, { 0, 0 }, false, { 0, 0 }, false, 0, false, { 0, 0 }, false, 0, false, 0,
                                   nullptr, nullptr, nullptr, 0, 1, 0 };
}
