// The deck's output lines after a batch run: the printed report.
//
// Each output line is split into words by the command lexer; its first word
// selects what it does. .save, .op, .tf and .meas lines did their work
// before the run (as save requests). .print lines and the transfer-function
// results are printed by the print command; the model and device listings
// and the resource report are the commands showmod all, show all and
// rusage, run through their rows of the command table.
//
// .plot lines are drawn by the plot driver (through the graphics hooks):
// until it exists such a line prints "command is not implemented" after
// its own checks and makes the result 1. .four lines run the Fourier
// report on the first transient plot.
#include "frontend/runs/cktcoms.h"
#include "frontend/runs/runs.h"

#include "frontend/cmdlang/control.h"
#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/words.h"
#include "frontend/deck/inp_source.h"
#include "frontend/expr/expr_commands.h"
#include "frontend/simif/circuits.h"
#include "frontend/spectrum/spectrum.h"
#include "frontend/startup/startup.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/plot_hooks.h"
#include "frontend/vectors/vec_types.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/errors.h"
#include "circuit/util/memory.h"
#include "circuit/util/numbers.h"
#include "circuit/util/text.h"
#include "circuit/util/wordlist.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace {

bool ft_cktcoms_prefix(const char* text, const char* prefix)
{
    return strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

WordListNode* ft_cktcoms_words(const std::vector<std::string>& words)
{
    std::vector<const char*> array;
    for (const std::string& w : words)
        array.push_back(w.c_str());
    array.push_back(nullptr);
    return wordlist_from_argv(array.data());
}

// Runs the command of that row of the command table with the words; a row
// without a handler prints the command loop's not-implemented line.
void ft_cktcoms_command(const char* name, const std::vector<std::string>& words)
{
    const command_entry* row = cp_find_command(name);
    if (!row || !row->handler) {
        std::fprintf(cp_cur_err, "%s: command is not implemented\n", name);
        return;
    }
    WordListNode* list = ft_cktcoms_words(words);
    row->handler(list);
    wordlist_free(list);
    vec_gc();
}

// print with the words; its temporary vectors go, as after every command.
// 0, or 1 when an expression gave no vector.
int ft_cktcoms_print_command(const std::vector<std::string>& words)
{
    WordListNode* list = ft_cktcoms_words(words);
    int failed = ft_print_words(list);
    wordlist_free(list);
    vec_gc();
    return failed;
}

// An output line reported as an error: the batch run ends with status 1.
void ft_cktcoms_line_error(const char* line)
{
    std::fprintf(cp_cur_out, "Error: bad line %s\n", line);
    card_error_count();
}

// .width out=N: the variable width; a line without an out word does
// nothing.
void ft_cktcoms_width(const WordListNode* words, const char* line)
{
    for (const WordListNode* w = words->next; w; w = w->next) {
        if (!w->word || strncasecmp(w->word, "out", 3) != 0)
            continue;
        const char* equals = std::strchr(w->word, '=');
        if (!equals || !equals[1]) {
            ft_cktcoms_line_error(line);
            return;
        }
        char* end = nullptr;
        errno = 0;
        long value = std::strtol(equals + 1, &end, 10);
        if (end == equals + 1 || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
            ft_cktcoms_line_error(line);
            return;
        }
        int width = static_cast<int>(value);
        cp_vset(&width, "width", CP_INT);
        return;
    }
}

// The plots whose identifiers begin with the analysis name, in list order.
std::vector<plot_record*> ft_cktcoms_plots_of(const char* analysis)
{
    std::vector<plot_record*> plots;
    size_t n = std::strlen(analysis);
    for (plot_record* p = plot_first; p; p = p->pl_link) {
        if (p->pl_id && strncasecmp(p->pl_id, analysis, n) == 0)
            plots.push_back(p);
    }
    return plots;
}

// The plots a .print line's names fit: an analysis that keeps its values
// in several plots (the noise analysis: spectra, then integrated noise)
// prints the line on those that hold what it names. A plot that lacks a
// name which another plot holds is left out; a name that no plot holds
// leaves them all in, so that print reports it on each.
std::vector<plot_record*> ft_cktcoms_plots_holding(std::vector<plot_record*> plots,
                                                   const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        std::vector<plot_record*> holding;
        for (plot_record* plot : plots) {
            if (vec_find_in_plot(plot, name.c_str()))
                holding.push_back(plot);
        }
        if (!holding.empty())
            plots.swap(holding);
    }
    return plots;
}

// .print ANALYSIS var ...: print in column form on every plot of that
// analysis that holds the line's values.
void ft_cktcoms_print(const WordListNode* words, const char* line)
{
    const WordListNode* analysis = words->next;
    if (!analysis || !analysis->word) {
        ft_cktcoms_line_error(line);
        return;
    }
    std::vector<std::string> arguments { "col" };
    for (const WordListNode* w = analysis->next; w; w = w->next) {
        char* expression = ft_dotprint_expr(w->word ? w->word : "");
        arguments.emplace_back(expression);
        mem_release(expression);
    }
    std::vector<plot_record*> plots = ft_cktcoms_plots_of(analysis->word);
    if (plots.empty()) {
        std::fprintf(cp_cur_out, "Error: .print: no %s analysis found.\n", analysis->word);
        card_error_count();
        return;
    }
    plots = ft_cktcoms_plots_holding(plots, { arguments.begin() + 1, arguments.end() });
    for (plot_record* plot : plots) {
        plot_cur = plot;
        // A name the plot lacks is reported by print; the line failed.
        if (ft_cktcoms_print_command(arguments))
            card_error_count();
        std::fputs("\n", cp_cur_out);
    }
}

// .plot ANALYSIS var ... [(x1,x2)]: an ASCII plot of every plot of that
// analysis that holds the line's values. False when the plot driver is not
// there.
bool ft_cktcoms_plot(const WordListNode* words, const char* line)
{
    const WordListNode* analysis = words->next;
    if (!analysis || !analysis->word) {
        ft_cktcoms_line_error(line);
        return plotHooks.plotit != nullptr;
    }
    WordListNode* variables = ft_dotplot_limits(wordlist_copy(analysis->next));
    std::vector<plot_record*> plots = ft_cktcoms_plots_of(analysis->word);
    if (plots.empty()) {
        std::fprintf(cp_cur_out, "Error: .plot: no %s analysis found.\n", analysis->word);
        card_error_count();
    }
    std::vector<std::string> names;
    for (const WordListNode* w = variables; w; w = w->next)
        names.emplace_back(w->word ? w->word : "");
    plots = ft_cktcoms_plots_holding(plots, names);
    for (plot_record* plot : plots) {
        if (!plotHooks.plotit)
            break;
        plot_cur = plot;
        plotHooks.plotit(variables, nullptr, "lpr");
        vec_gc();
        std::fputs("\n", cp_cur_out);
    }
    wordlist_free(variables);
    if (plotHooks.plotit)
        return true;
    std::fputs(".plot: command is not implemented\n", cp_cur_err);
    return false;
}

// .four FREQ var ...: the Fourier report of the first transient plot;
// without transient data, or when the report stops, it says so.
void ft_cktcoms_four(const WordListNode* words)
{
    plot_record* tran = plot_find_by_type("tran");
    if (tran) {
        plot_cur = tran;
        if (ft_fourier_report(words->next) == 0) {
            std::fputs("\n\n", cp_cur_out);
            return;
        }
    }
    std::fputs("No transient data available for fourier analysis", cp_cur_err);
}

// Option list: the deck listing.
void ft_cktcoms_listing(int rawfileWritten)
{
    if (!opt_list)
        return;
    if (rawfileWritten)
        std::fputs(".options: no listing, rawfile was generated.\n", cp_cur_err);
    else
        inp_list(cp_cur_out, current_circ->ci_expanded, current_circ->ci_option_cards, LIST_DECK);
}

void ft_cktcoms_operating_point(int rawfileWritten)
{
    plot_record* op = plot_find_by_type("op");
    if (!op)
        return;
    plot_cur = op;
    if (!op->pl_dvecs || !(op->pl_dvecs->vr_flags & VF_REAL))
        return;
    if (rawfileWritten) {
        std::fputs("OP information in rawfile.\n", cp_cur_out);
        return;
    }
    ft_print_op_tables(op);
    std::fputs("\n", cp_cur_out);
    if (!opt_nomod)
        ft_cktcoms_command("showmod", { "all" });
    ft_cktcoms_command("show", { "all" });
}

void ft_cktcoms_transfer_functions(int rawfileWritten)
{
    for (plot_record* p = plot_first; p; p = p->pl_link) {
        if (!p->pl_id || strncasecmp(p->pl_id, "tf", 2) != 0)
            continue;
        if (rawfileWritten) {
            std::fputs("TF information in rawfile.\n", cp_cur_out);
            return;
        }
        plot_cur = p;
        std::fputs("Transfer function information:\n", cp_cur_out);
        ft_cktcoms_print_command({ "all" });
        std::fputs("\n", cp_cur_out);
    }
}

// The output lines in order. -1 when the report must end (a line that is
// not understood), else 1 when a line could not do its work, else 0.
int ft_cktcoms_lines(int rawfileWritten)
{
    int result = 0;
    for (const WordListNode* line = current_circ->ci_output_lines; line; line = line->next) {
        const char* text = line->word ? line->word : "";
        WordListNode* words = cp_lex_line(text);
        if (!words || !words->word) {
            wordlist_free(words);
            std::fputs("Internal Error: ft_cktcoms: bad commands\n", cp_cur_err);
            return -1;
        }
        const char* first = words->word;
        if (std::strcmp(first, ".width") == 0) {
            ft_cktcoms_width(words, text);
        } else if (std::strcmp(first, ".print") == 0) {
            if (rawfileWritten)
                std::fputs(".print line ignored since rawfile was produced.\n", cp_cur_out);
            else
                ft_cktcoms_print(words, text);
        } else if (std::strcmp(first, ".plot") == 0) {
            if (rawfileWritten) {
                std::fputs(".plot line ignored since rawfile was produced.\n", cp_cur_out);
            } else {
                if (!ft_cktcoms_plot(words, text))
                    result = 1;
            }
        } else if (ft_cktcoms_prefix(first, ".four")) {
            if (rawfileWritten)
                std::fputs(".fourier line ignored since rawfile was produced.\n", cp_cur_out);
            else
                ft_cktcoms_four(words);
        } else if (std::strcmp(first, ".save") != 0 && std::strcmp(first, ".op") != 0 &&
                   std::strcmp(first, ".tf") != 0 && !ft_cktcoms_prefix(first, ".meas")) {
            // .meas lines print their results once measurements exist.
            wordlist_free(words);
            std::fputs("Internal Error: ft_cktcoms: bad commands\n", cp_cur_err);
            return -1;
        }
        wordlist_free(words);
    }
    return result;
}

// The two nodes of a two-node form: the text after the "(" up to the comma,
// and after the comma up to ")".
void ft_dotprint_nodes(const char* word, std::string* first, std::string* second)
{
    const char* open = std::strchr(word, '(');
    const char* comma = std::strchr(open, ',');
    first->assign(open + 1, comma);
    const char* close = std::strchr(comma + 1, ')');
    if (close)
        second->assign(comma + 1, close);
    else
        second->assign(comma + 1);
}

struct DotPrintForm {
    const char* prefix;
    const char* secondGround;  // second node "0"
    const char* firstGround;   // first node "0"
    const char* both;
};

// Columns: prefix, second node "0", first node "0", otherwise.
const DotPrintForm dotPrintForms[] = {
    { "v(", "v(%s)", "-v(%s)", "v(%s)-v(%s)" },
    { "vm(", "mag(v(%s))", "mag(-v(%s))", "mag(v(%s)-v(%s))" },
    { "vp(", "ph(v(%s))", "ph(-v(%s))", "ph(v(%s)-v(%s))" },
    { "vi(", "imag(v(%s))", "imag(-v(%s))", "imag(v(%s)-v(%s))" },
    { "vr(", "real(v(%s))", "real(-v(%s))", "real(v(%s)-v(%s))" },
    { "vdb(", "db(v(%s))", "db(-v(%s))", "db(v(%s)-v(%s))" },
};
static_assert(sizeof dotPrintForms / sizeof dotPrintForms[0] == 6);

std::string ft_dotprint_fill(const char* format, const std::string& a, const std::string& b = "")
{
    std::string out;
    bool firstUsed = false;
    for (const char* p = format; *p; p++) {
        if (p[0] == '%' && p[1] == 's') {
            out += firstUsed ? b : a;
            firstUsed = true;
            p++;
        } else {
            out += *p;
        }
    }
    return out;
}

} // namespace

char* ft_dotprint_expr(const char* word)
{
    if (!word)
        return txt_clone("");
    if (std::strchr(word, ',')) {
        for (const DotPrintForm& form : dotPrintForms) {
            if (!ft_cktcoms_prefix(word, form.prefix))
                continue;
            std::string a, b;
            ft_dotprint_nodes(word, &a, &b);
            if (b == "0")
                return txt_clone(ft_dotprint_fill(form.secondGround, a).c_str());
            if (a == "0")
                return txt_clone(ft_dotprint_fill(form.firstGround, b).c_str());
            return txt_clone(ft_dotprint_fill(form.both, a, b).c_str());
        }
    }
    if (ft_cktcoms_prefix(word, "i(")) {
        const char* inside = word + 2;
        const char* close = std::strchr(inside, ')');
        std::string node = close ? std::string(inside, close) : std::string(inside);
        return txt_clone((node + "#branch").c_str());
    }
    return txt_clone(word);
}

WordListNode* ft_dotplot_limits(WordListNode* words)
{
    WordListNode* last = nullptr;
    for (WordListNode* w = words; w; w = w->next) {
        char* expression = ft_dotprint_expr(w->word);
        mem_release(w->word);
        w->word = expression;
        last = w;
    }
    if (!last || last->word[0] != '(')
        return words;
    const char* cursor = last->word + 1;
    const double* parsed = numparse(&cursor);
    double low = parsed ? *parsed : 0.0;
    bool good = parsed && *cursor == ',';
    if (good) {
        cursor++;
        parsed = numparse(&cursor);
        good = parsed && cursor[0] == ')' && cursor[1] == '\0';
    }
    if (!good) {
        std::fprintf(cp_cur_out, "Error: bad limits \"%s\"\n", last->word);
        card_error_count();
        return words;
    }
    double high = *parsed;
    char lowText[64];
    char highText[64];
    format_number(lowText, low);
    format_number(highText, high);
    const char* const limits[] = { "xlimit", lowText, highText, nullptr };
    WordListNode* replacement = wordlist_from_argv(limits);
    bool alone = last == words;
    wordlist_splice(replacement, last);
    return alone ? replacement : words;
}

void ft_print_op_tables(const plot_record* plot)
{
    // The plot keeps its vectors newest first; the tables list them in the
    // order the run made them, which is the simulator's node order.
    std::vector<const vec_record*> vectors;
    for (const vec_record* v = plot->pl_dvecs; v; v = v->vr_next)
        vectors.push_back(v);
    std::fprintf(cp_cur_out, "\t%-30s%15s\n", "Node", "Voltage");
    std::fprintf(cp_cur_out, "\t%-30s%15s\n", "----", "-------");
    std::fputs("\t----\t-------\n", cp_cur_out);
    char value[64];
    for (auto at = vectors.rbegin(); at != vectors.rend(); ++at) {
        const vec_record* v = *at;
        if (!(v->vr_flags & VF_REAL)) {
            std::fprintf(cp_cur_err, "Internal error: op vector %s not real\n", v->vr_name);
            continue;
        }
        if (v->vr_type != SV_VOLTAGE || v->vr_name[0] == '@' || v->vr_length < 1)
            continue;
        format_number(value, v->vr_real[0]);
        std::fprintf(cp_cur_out, "\t%-30s%15s\n", v->vr_name, value);
    }
    std::fputs("\n\tSource\tCurrent\n", cp_cur_out);
    std::fputs("\t------\t-------\n\n", cp_cur_out);
    for (auto at = vectors.rbegin(); at != vectors.rend(); ++at) {
        const vec_record* v = *at;
        if (!(v->vr_flags & VF_REAL) || v->vr_type != SV_CURRENT || v->vr_length < 1)
            continue;
        format_number(value, v->vr_real[0]);
        std::fprintf(cp_cur_out, "\t%-30s%15s\n", v->vr_name, value);
    }
}

int ft_cktcoms(int rawfileWritten)
{
    if (!current_circ)
        return 1;
    int result = 0;
    if (current_circ->ci_output_lines || plot_find_by_type("op")) {
        // The report is not paged.
        cp_interactive_input = 0;
        ft_cktcoms_listing(rawfileWritten);
        ft_cktcoms_operating_point(rawfileWritten);
        ft_cktcoms_transfer_functions(rawfileWritten);
        result = ft_cktcoms_lines(rawfileWritten);
        if (result < 0)
            return 1;
    }
    if (opt_opts) {
        std::fputs("Options:\n\n", cp_cur_out);
        cp_list_vars();
        std::fputs("\n", cp_cur_out);
    }
    if (opt_acct)
        ft_cktcoms_command("rusage", { "everything" });
    else if (!opt_noacct)
        ft_cktcoms_command("rusage", {});
    std::fputs("\n", cp_cur_out);
    return result;
}
