// The print command: the values of expressions, one expression per line
// ("name = value", or "name = ( values )") or as a table of columns, one
// row per point index, cut into groups that fit the line width and into
// pages of the page height. Everything goes through paged output.
#include "frontend/expr/expr.h"
#include "frontend/expr/expr_commands.h"

#include "frontend/cmdlang/more.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/errors.h"
#include "circuit/util/memory.h"
#include "circuit/util/wordlist.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct print_settings {
    int digits;
    int width;
    int height;
    bool noBreak;
    bool noPrintScale;
};

int print_int_setting(const char* name, int fallback, int least)
{
    int value = 0;
    if (!cp_getvar(name, CP_INT, &value))
        value = fallback;
    return value < least ? least : value;
}

bool print_flag(const char* name)
{
    return cp_getvar(name, CP_BOOL, nullptr);
}

print_settings print_read_settings(bool table)
{
    print_settings s {};
    s.digits = ft_numdgt < 2 ? 6 : ft_numdgt;
    if (table) {
        s.width = print_int_setting("width", 80, 40);
        s.height = print_int_setting("height", 60, 20);
    }
    s.noBreak = print_flag("nobreak") || opt_nopage || print_flag("nopage");
    s.noPrintScale = print_flag("noprintscale");
    return s;
}

// "%.*e", one digit less for a negative value so that both take the same
// width.
std::string print_number(double value, int digits)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", value < 0.0 ? digits - 1 : digits, value);
    return buffer;
}

bool print_is_complex(const vec_record* v)
{
    return !(v->vr_flags & VF_REAL);
}

std::string print_value(const vec_record* v, int i, int digits)
{
    if (!print_is_complex(v))
        return print_number(v->vr_real[i], digits);
    return print_number(v->vr_complex[i].real, digits) + "," + print_number(v->vr_complex[i].imag, digits);
}

std::string print_trimmed(std::string text)
{
    size_t last = text.find_last_not_of(" \t\n\r\f\v");
    text.erase(last == std::string::npos ? 0 : last + 1);
    return text;
}

void print_line_form(const std::vector<vec_record*>& vectors, bool qualify, const print_settings& s)
{
    for (const vec_record* v : vectors) {
        char* base = vec_short_name(v);
        std::string name = base;
        mem_release(base);
        if (qualify && v->vr_plot && v->vr_plot->pl_id)
            name = std::string(v->vr_plot->pl_id) + "." + name;
        name = print_trimmed(name);
        if (v->vr_listed)
            continue;
        if (v->vr_length == 1) {
            cp_more_printf("%s = %s\n", name.c_str(), print_value(v, 0, s.digits).c_str());
            continue;
        }
        cp_more_printf("%s = (  ", name.c_str());
        int column = 10;
        for (int i = 0; i < v->vr_length; i++) {
            std::string value = print_value(v, i, s.digits);
            column = ((column + static_cast<int>(value.size()) + 7) / 8) * 8 + 1;
            const char* separator = "\t";
            if (column > 60) {
                separator = "\n\t";
                column = 9;
            }
            cp_more_puts(value.c_str());
            cp_more_puts(separator);
        }
        cp_more_puts(")\n");
    }
}

// A complex vector named "frequency" whose imaginary parts are 0 prints
// like a real one.
bool print_frequency_point_real(const vec_record* v, int i)
{
    return std::strcmp(v->vr_name, "frequency") == 0 && v->vr_complex[i].imag == 0.0;
}

void print_header(const std::vector<vec_record*>& group, const std::string& dashes)
{
    std::string header = "Index   ";
    char cell[64];
    for (const vec_record* v : group) {
        bool narrow = !print_is_complex(v) || (v->vr_length > 0 && print_frequency_point_real(v, 0));
        std::snprintf(cell, sizeof cell, narrow ? "%-16.15s" : "%-32.31s", v->vr_name);
        header += cell;
    }
    cp_more_puts(header.c_str());
    cp_more_puts("\n");
    cp_more_puts(dashes.c_str());
    cp_more_puts("\n");
}

// The plot's scale leads a group that starts with `first` unless the
// settings or the plot say otherwise, or `first` is that scale; a vector
// with a scale of its own (an event node's steps) is led by that.
vec_record* print_group_scale(const vec_record* first, const print_settings& s)
{
    plot_record* plot = first->vr_plot;
    if (s.noPrintScale || !plot || !plot->pl_printscale)
        return nullptr;
    if (first->vr_scale && first->vr_scale != first && first->vr_scale != plot->pl_scalevec)
        return first->vr_scale;
    if (!plot->pl_scalevec || vec_eq(first, plot->pl_scalevec))
        return nullptr;
    return plot->pl_scalevec;
}

void print_group(const std::vector<vec_record*>& group, const print_settings& s)
{
    plot_record* plot = group.front()->vr_plot;
    std::string dashes(static_cast<size_t>(s.width), '-');
    const char* title = plot && plot->pl_caption ? plot->pl_caption : "";
    int pad = (s.width - static_cast<int>(std::strlen(title))) / 2;
    std::string blanks(static_cast<size_t>(pad > 0 ? pad : 0), ' ');
    cp_more_printf("%s%s\n", blanks.c_str(), title);
    cp_more_printf("%s%s  %s\n", blanks.c_str(), plot && plot->pl_label ? plot->pl_label : "",
                   plot && plot->pl_timestamp ? plot->pl_timestamp : "");
    cp_more_puts(dashes.c_str());
    cp_more_puts("\n");
    print_header(group, dashes);

    int rows = 0;
    for (const vec_record* v : group)
        rows = v->vr_length > rows ? v->vr_length : rows;
    int lines = 5;
    std::string row;
    for (int i = 0; i < rows; i++) {
        if (lines >= s.height) {
            if (s.noBreak) {
                lines = 0;
            } else {
                cp_more_puts("\f\n");
                print_header(group, dashes);
                lines = 2;
            }
        }
        char index[32];
        std::snprintf(index, sizeof index, "%d\t", i);
        row = index;
        for (const vec_record* v : group) {
            if (i >= v->vr_length) {
                row += print_is_complex(v) ? "\t\t\t\t" : "\t\t";
            } else if (!print_is_complex(v) || print_frequency_point_real(v, i)) {
                row += print_number(print_is_complex(v) ? v->vr_complex[i].real : v->vr_real[i], s.digits) + "\t";
            } else {
                row += print_number(v->vr_complex[i].real, s.digits) + ",\t"
                    + print_number(v->vr_complex[i].imag, s.digits) + "\t";
            }
        }
        row += "\n";
        cp_more_puts(row.c_str());
        lines++;
    }
}

int print_column_width(const vec_record* v)
{
    return print_is_complex(v) ? 32 : 16;
}

// Cuts the vectors into groups that fit the width (a group starts at 8
// columns; its first two members always stay). A group whose plot prints
// its scale gets a copy of the scale as its first member, which counts
// like any other.
void print_table_form(const std::vector<vec_record*>& vectors, const print_settings& s)
{
    size_t next = 0;
    bool firstGroup = true;
    while (next < vectors.size()) {
        std::vector<vec_record*> group;
        int count = 8;
        if (const vec_record* scale = print_group_scale(vectors[next], s)) {
            vec_record* copy = vec_copy(scale);
            vec_new(copy);
            group.push_back(copy);
            count += print_column_width(copy);
        }
        while (next < vectors.size()) {
            int add = print_column_width(vectors[next]);
            if (count + add > s.width && group.size() >= 2)
                break;
            group.push_back(vectors[next++]);
            count += add;
        }
        if (!firstGroup)
            cp_more_puts("\f\n");
        firstGroup = false;
        print_group(group, s);
    }
}

} // namespace

void com_print(WordListNode* words)
{
    // An expression that gave no vector fails the command, and a batch
    // run with it.
    if (ft_print_words(words))
        run_error_count();
}

int ft_print_words(WordListNode* words)
{
    bool forceTable = false;
    bool forceLine = false;
    if (words && words->word && std::strcmp(words->word, "col") == 0) {
        forceTable = true;
        words = words->next;
    } else if (words && words->word && std::strcmp(words->word, "line") == 0) {
        forceLine = true;
        words = words->next;
    }
    expr_node* chain = ft_parse_wordlist(words, 0);
    if (!chain)
        return 1;
    std::vector<vec_record*> vectors;
    int failed = 0;
    for (expr_node* tree = chain; tree; tree = tree->en_next) {
        vec_record* value = ft_evaluate(tree);
        if (!value)
            failed = 1;
        for (vec_record* v = value; v; v = v->vr_link)
            vectors.push_back(v);
    }
    if (vectors.empty()) {
        expr_node_free(chain);
        return 1;
    }
    bool qualify = false;
    for (const vec_record* v : vectors)
        qualify = qualify || v->vr_plot != vectors.front()->vr_plot;

    bool table = forceTable;
    if (!forceTable && !forceLine) {
        for (const vec_record* v : vectors) {
            if (v->vr_length > 1) {
                table = true;
                const vec_record* scale = v->vr_plot ? v->vr_plot->pl_scalevec : nullptr;
                if (v->vr_name[0] == '@' && (!scale || scale->vr_length != v->vr_length))
                    table = false;
                break;
            }
        }
    }
    print_settings settings = print_read_settings(table);
    cp_more_init();
    if (table)
        print_table_form(vectors, settings);
    else
        print_line_form(vectors, qualify, settings);
    expr_node_free(chain);
    return failed;
}
