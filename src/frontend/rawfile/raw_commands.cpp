// The commands write, load and wrs2p, and the two-port S-parameter file.
//
// write and wrs2p evaluate expressions whose values may come from several
// plots; the values are cut into one section per plot: copies of the
// plot's values under their base names, with the plot's scale (and any
// vector's own scale) put first.
#include "frontend/rawfile/rawfile.h"

#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/words.h"
#include "frontend/expr/expr.h"
#include "frontend/startup/startup.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/errors.h"
#include "circuit/util/memory.h"
#include "circuit/util/text.h"
#include "circuit/util/wordlist.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A vector copy that belongs to a section plot only.
void raw_free_copy(vec_record* v)
{
    mem_release(v->vr_name);
    mem_release(v->vr_real);
    mem_release(v->vr_complex);
    mem_release(v);
}

// A section: the plot's texts borrowed, its vectors owned copies.
struct RawSectionPlot {
    plot_record record {};
    plot_record* source = nullptr;
    RawSectionPlot() = default;
    RawSectionPlot(const RawSectionPlot&) = delete;
    RawSectionPlot& operator=(const RawSectionPlot&) = delete;
    ~RawSectionPlot()
    {
        while (vec_record* v = record.pl_dvecs) {
            record.pl_dvecs = v->vr_next;
            raw_free_copy(v);
        }
    }
};

bool raw_base_names_equal(const vec_record* a, const vec_record* b)
{
    char* x = vec_short_name(a);
    char* y = vec_short_name(b);
    bool same = txt_equal_nocase(x, y);
    mem_release(x);
    mem_release(y);
    return same;
}

// A copy named with its base name.
vec_record* raw_section_copy(const vec_record* v)
{
    vec_record* copy = vec_copy(v);
    char* base = vec_short_name(v);
    mem_release(copy->vr_name);
    copy->vr_name = base;
    return copy;
}

void raw_put_first(plot_record* section, vec_record* v)
{
    v->vr_next = section->pl_dvecs;
    section->pl_dvecs = v;
}

// The section of plot P built from the values that belong to it, in order.
void raw_build_section(RawSectionPlot* out, plot_record* plot, const std::vector<vec_record*>& values)
{
    out->source = plot;
    plot_record& section = out->record;
    section.pl_caption = plot->pl_caption;
    section.pl_timestamp = plot->pl_timestamp;
    section.pl_label = plot->pl_label;
    section.pl_id = plot->pl_id;
    section.pl_commands = plot->pl_commands;
    section.pl_env = plot->pl_env;
    vec_record** tail = &section.pl_dvecs;
    const vec_record* scale = plot->pl_scalevec;
    for (vec_record* v : values) {
        vec_record* copy = raw_section_copy(v);
        *tail = copy;
        tail = &copy->vr_next;
        // The first copy that is the plot's scale by name is the section's.
        if (scale && !section.pl_scalevec && raw_base_names_equal(v, scale))
            section.pl_scalevec = copy;
    }
    if (scale && !section.pl_scalevec) {
        vec_record* copy = raw_section_copy(scale);
        raw_put_first(&section, copy);
        section.pl_scalevec = copy;
    }
    // Own scales that the section does not hold yet come first.
    for (bool added = true; added;) {
        added = false;
        for (vec_record* v = section.pl_dvecs; v && !added; v = v->vr_next) {
            const vec_record* own = v->vr_scale;
            if (!own)
                continue;
            bool present = false;
            for (const vec_record* s = section.pl_dvecs; s && !present; s = s->vr_next)
                present = s->vr_plot == own->vr_plot && raw_base_names_equal(s, own);
            if (!present) {
                raw_put_first(&section, raw_section_copy(own));
                added = true;
            }
        }
    }
}

// The values of the expressions, in order; false when the parse failed or
// any expression gave no value. The chain stays the caller's to free.
bool raw_evaluate(const WordListNode* words, expr_node** chain, std::vector<vec_record*>* values)
{
    *chain = ft_parse_wordlist(words, 1);
    if (!*chain)
        return false;
    for (expr_node* tree = *chain; tree; tree = tree->en_next) {
        vec_record* result = ft_evaluate(tree);
        if (!result)
            return false;
        for (vec_record* v = result; v; v = v->vr_link)
            values->push_back(v);
    }
    return !values->empty();
}

// The values cut into sections, one per plot, in the order the plots first
// appear among the values.
std::vector<std::pair<plot_record*, std::vector<vec_record*>>> raw_group_by_plot(
    const std::vector<vec_record*>& values)
{
    std::vector<std::pair<plot_record*, std::vector<vec_record*>>> groups;
    for (vec_record* v : values) {
        plot_record* plot = v->vr_plot ? v->vr_plot : plot_cur;
        size_t g = 0;
        while (g < groups.size() && groups[g].first != plot)
            g++;
        if (g == groups.size())
            groups.push_back({ plot, {} });
        groups[g].second.push_back(v);
    }
    return groups;
}

// The encoding of write: filetype, else the start-up default.
bool raw_write_binary()
{
    bool binary = ft_ascii_rawfile == 0;
    char type[128];
    if (cp_getvar("filetype", CP_TEXT, type, sizeof type)) {
        if (std::strcmp(type, "ascii") == 0)
            binary = false;
        else if (std::strcmp(type, "binary") == 0)
            binary = true;
        else
            std::fprintf(cp_cur_err, "Warning: strange file type %s\n", type);
    }
    return binary;
}

std::string raw_default_name()
{
    return ft_rawfile_name ? ft_rawfile_name : "rawspice.raw";
}

} // namespace

void com_write(WordListNode* words)
{
    std::string file = words && words->word ? words->word : raw_default_name();
    const WordListNode* expressions = words ? words->next : nullptr;
    WordListNode* all = nullptr;
    if (!expressions) {
        all = static_cast<WordListNode*>(mem_alloc(sizeof(WordListNode)));
        all->word = txt_clone("all");
        expressions = all;
    }
    bool binary = raw_write_binary();
    bool append = cp_getvar("appendwrite", CP_BOOL, nullptr);

    expr_node* chain = nullptr;
    std::vector<vec_record*> values;
    // What could not be evaluated or written fails the command, and a
    // batch run with it.
    bool failed = !raw_evaluate(expressions, &chain, &values);
    if (!failed) {
        for (auto& [plot, members] : raw_group_by_plot(values)) {
            if (!plot)
                continue;
            RawSectionPlot section;
            raw_build_section(&section, plot, members);
            // A plot counts as saved only once its section is in the file.
            if (rawfile_write(file.c_str(), &section.record, append ? 1 : 0, binary ? 1 : 0) == 0)
                plot->pl_written = 1;
            else
                failed = true;
            append = true;
        }
    }
    if (failed)
        run_error_count();
    if (chain)
        expr_node_free(chain);
    wordlist_free(all);
}

bool ft_load_rawfile(const char* name)
{
    std::fprintf(cp_cur_out, "Loading raw data file (\"%s\") . . . ", name);
    plot_record* plots = rawfile_load(name);
    std::fputs(plots ? "done.\n" : "no data read.\n", cp_cur_out);
    // The reader gives the last section first; the plots go in in file
    // order, so that the last one ends up current.
    std::vector<plot_record*> ordered;
    for (plot_record* p = plots; p; p = p->pl_link)
        ordered.insert(ordered.begin(), p);
    for (plot_record* p : ordered) {
        p->pl_link = nullptr;
        p->pl_written = 1;
        plot_add(p);
    }
    plot_id_counter++;
    return plots != nullptr;
}

void com_load(WordListNode* words)
{
    if (!words) {
        if (!ft_load_rawfile(raw_default_name().c_str()))
            run_error_count();
    } else {
        for (const WordListNode* w = words; w; w = w->next) {
            char* name = cp_strip_quotes(w->word ? w->word : "");
            if (!ft_load_rawfile(name))
                run_error_count();
            mem_release(name);
        }
    }
    com_display(nullptr);
}

int s2p_write(const char* name, plot_record* plot, double referenceResistance)
{
    if (!plot || !plot->pl_dvecs) {
        std::fputs("Error writing s2p: plot is empty, nothing written.\n", cp_cur_err);
        return 1;
    }
    const vec_record* first = plot->pl_dvecs;
    for (const vec_record* v = plot->pl_dvecs; v; v = v->vr_next) {
        if (v->vr_length != first->vr_length) {
            std::fprintf(stderr,
                         "Error writing s2p: lentgth of vector %s differs from length of vector 'frequency'\n",
                         v->vr_name);
            return 1;
        }
        if (v->vr_numdims > 1) {
            std::fprintf(stderr, "Error writing s2p: Dimension of vector %s greater than 1\n", v->vr_name);
            return 1;
        }
    }
    FILE* out = std::fopen(name, "w");
    if (!out) {
        std::perror(name);
        return 1;
    }
    // The scale first.
    if (vec_record* scale = plot->pl_scalevec; scale && plot->pl_dvecs != scale) {
        vec_record** link = &plot->pl_dvecs;
        while (*link && *link != scale)
            link = &(*link)->vr_next;
        if (*link) {
            *link = scale->vr_next;
            scale->vr_next = plot->pl_dvecs;
            plot->pl_dvecs = scale;
        }
    }
    int digits = ft_rawfile_precision >= 0 ? ft_rawfile_precision : 6;
    int width = digits + 8;
    std::fprintf(out, "!2-port S-parameter file\n");
    std::fprintf(out, "!Title: %s\n", plot->pl_caption ? plot->pl_caption : "");
    std::fprintf(out, "!Generated by zarnell at %s\n", plot->pl_timestamp ? plot->pl_timestamp : "");
    std::fprintf(out, "# Hz S RI R %g\n", referenceResistance);
    std::fprintf(out, "!%-*.5s  %-*.5s  %-*.5s  %-*.5s  %-*.5s  %-*.5s  %-*.5s  %-*.5s  %-*.5s\n", width, "freq",
                 width, "ReS11", width, "ImS11", width, "ReS21", width, "ImS21", width, "ReS12", width, "ImS12",
                 width, "ReS22", width, "ImS22");
    for (int i = 0; i < first->vr_length; i++) {
        for (const vec_record* v = plot->pl_dvecs; v; v = v->vr_next) {
            bool isReal = (v->vr_flags & VF_REAL) != 0;
            double re = isReal ? v->vr_real[i] : v->vr_complex[i].real;
            double im = isReal ? 0.0 : v->vr_complex[i].imag;
            if (txt_equal_nocase(v->vr_name, "frequency"))
                std::fprintf(out, "% .*e  ", digits, re);
            else
                std::fprintf(out, "% .*e  % .*e  ", digits, re, digits, im);
        }
        std::fputs("\n", out);
    }
    bool failed = std::ferror(out) != 0;
    if (std::fclose(out) != 0 || failed) {
        std::perror(name);
        return 1;
    }
    return 0;
}

void com_wrs2p(WordListNode* words)
{
    std::string file = words && words->word ? words->word : "s_param.s2p";
    const char* const fixed[] = { "frequency", "S11", "S21", "S12", "S22", nullptr };
    WordListNode* expressions = wordlist_from_argv(fixed);
    expr_node* chain = nullptr;
    std::vector<vec_record*> values;
    bool failed = !raw_evaluate(expressions, &chain, &values);
    if (!failed) {
        const vec_record* rbase = vec_get("Rbase");
        if (!rbase || rbase->vr_length < 1) {
            std::fputs("Error: No Rbase vector given\n", stderr);
            failed = true;
        } else {
            double reference = vec_real_at(rbase, 0);
            for (auto& [plot, members] : raw_group_by_plot(values)) {
                if (!plot)
                    continue;
                RawSectionPlot section;
                raw_build_section(&section, plot, members);
                if (s2p_write(file.c_str(), &section.record, reference))
                    failed = true;
            }
        }
    }
    if (failed)
        run_error_count();
    if (chain)
        expr_node_free(chain);
    wordlist_free(expressions);
}
