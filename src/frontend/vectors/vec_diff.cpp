// The diff command: compares two plots vector by vector and point by point,
// for regression checks between runs. Vectors pair up by name (i(x) is
// x#branch and 1 is v(1)), kind (real or complex) and unit type; a point
// differs when |a - b| > max(|a|, |b|) * diff_reltol + the absolute
// tolerance (diff_vntol for voltages, diff_abstol for the rest).
// Differences go to the command output, notes and errors to the error
// stream.
#include "frontend/vectors/vec_commands.h"

#include "frontend/cmdlang/words.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vec_types.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/numbers.h"
#include "circuit/util/text.h"
#include "circuit/util/wordlist.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t DIFF_NAME_LIMIT = 511;

struct diff_pair {
    vec_record* first;
    vec_record* second;
};

double diff_tolerance(const char* name, double fallback)
{
    double value = 0.0;
    return cp_getvar(name, CP_DOUBLE, &value) ? value : fallback;
}

plot_record* diff_plot_named(const char* id)
{
    for (plot_record* p = plot_first; p; p = p->pl_link) {
        if (p->pl_id && std::strcmp(p->pl_id, id) == 0)
            return p;
    }
    return nullptr;
}

// i(x) becomes x#branch, a name that begins with a digit v(name).
std::string diff_normal_name(const char* name)
{
    std::string text = name;
    if (text.size() >= 2 && (text[0] == 'i' || text[0] == 'I') && text[1] == '(') {
        size_t close = text.find(')', 2);
        text = text.substr(2, close == std::string::npos ? std::string::npos : close - 2) + "#branch";
    } else if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) {
        text = "v(" + text + ")";
    }
    if (text.size() > DIFF_NAME_LIMIT)
        text.resize(DIFF_NAME_LIMIT);
    return text;
}

bool diff_names_equal(const char* a, const char* b)
{
    if (std::strcmp(a, b) == 0)
        return true;
    return txt_equal_nocase(diff_normal_name(a).c_str(), diff_normal_name(b).c_str());
}

bool diff_is_real(const vec_record* v)
{
    return (v->vr_flags & VF_REAL) != 0;
}

// 1. The two plots: named by the first two words, or the only two plots of
// the list. False after a message; *selection gets the words that follow.
bool diff_choose_plots(const WordListNode* words, plot_record** first, plot_record** second,
                       const WordListNode** selection)
{
    *selection = nullptr;
    if (words && words->next) {
        *first = diff_plot_named(words->word);
        if (!*first) {
            std::fprintf(cp_cur_err, "Error: no such plot %s\n", words->word);
            return false;
        }
        *second = diff_plot_named(words->next->word);
        if (!*second) {
            std::fprintf(cp_cur_err, "Error: no such plot %s\n", words->next->word);
            return false;
        }
        *selection = words->next->next;
        return true;
    }
    if (!plot_first || !plot_first->pl_link || plot_first->pl_link->pl_link) {
        std::fputs("Error: plot names not given.\n", cp_cur_err);
        return false;
    }
    *first = plot_first;
    *second = plot_first->pl_link;
    if (words && std::strcmp(words->word, (*first)->pl_id) != 0 && std::strcmp(words->word, (*second)->pl_id) != 0) {
        std::fprintf(cp_cur_err, "Error: no such plot \"%s\"\n", words->word);
        return false;
    }
    std::fprintf(cp_cur_err, "Plots are \"%s\" and \"%s\"\n", (*first)->pl_id, (*second)->pl_id);
    return true;
}

// 3-4. Pairs every vector of the first plot with the first unpaired one of
// the second of equal name, kind and type (vr_link marks the pairing); the
// vectors left alone are listed.
std::vector<diff_pair> diff_pair_vectors(plot_record* first, plot_record* second)
{
    for (plot_record* p : { first, second }) {
        for (vec_record* v = p->pl_dvecs; v; v = v->vr_next)
            v->vr_link = nullptr;
    }
    std::vector<diff_pair> pairs;
    for (vec_record* a = first->pl_dvecs; a; a = a->vr_next) {
        for (vec_record* b = second->pl_dvecs; b; b = b->vr_next) {
            if (b->vr_link || diff_is_real(a) != diff_is_real(b) || a->vr_type != b->vr_type
                || !diff_names_equal(a->vr_name, b->vr_name))
                continue;
            a->vr_link = b;
            b->vr_link = a;
            pairs.push_back(diff_pair { a, b });
            break;
        }
    }
    for (plot_record* p : { second, first }) {
        plot_record* other = p == first ? second : first;
        for (const vec_record* v = p->pl_dvecs; v; v = v->vr_next) {
            if (!v->vr_link)
                std::fprintf(cp_cur_err, ">>> %s vector %s in %s not in %s, or of wrong type\n",
                             diff_is_real(v) ? "real" : "complex", v->vr_name, p->pl_id, other->pl_id);
        }
    }
    return pairs;
}

std::string diff_number(double x)
{
    char buffer[64];
    format_number(buffer, x);
    return buffer;
}

// 6-7. The points of one pair that differ.
void diff_compare(const diff_pair& pair, double abstol, double reltol)
{
    const vec_record* a = pair.first;
    const vec_record* b = pair.second;
    const char* idA = a->vr_plot->pl_id;
    const char* idB = b->vr_plot->pl_id;
    for (int i = 0; i < a->vr_length; i++) {
        if (i >= b->vr_length) {
            std::fprintf(cp_cur_err, ">>> %s is %d long in %s and %d long in %s\n", b->vr_name, b->vr_length, idB,
                         a->vr_length, idA);
            return;
        }
        if (diff_is_real(a)) {
            double x = a->vr_real[i];
            double y = b->vr_real[i];
            if (std::fabs(x - y) <= std::max(std::fabs(x), std::fabs(y)) * reltol + abstol)
                continue;
            std::fprintf(cp_cur_out, "%s.%s[%d] = %-15s ", idA, a->vr_name, i, diff_number(x).c_str());
            std::fprintf(cp_cur_out, "%s.%s[%d] = %s\n", idB, b->vr_name, i, diff_number(y).c_str());
            continue;
        }
        ComplexValue x = a->vr_complex[i];
        ComplexValue y = b->vr_complex[i];
        double difference = std::hypot(x.real - y.real, x.imag - y.imag);
        double larger = std::max(std::hypot(x.real, x.imag), std::hypot(y.real, y.imag));
        if (difference <= larger * reltol + abstol)
            continue;
        std::fprintf(cp_cur_out, "%s.%s[%d] = %-10s, %-10s %s.%s[%d] = %-10s, %s\n", idA, a->vr_name, i,
                     diff_number(x.real).c_str(), diff_number(x.imag).c_str(), idB, b->vr_name, i,
                     diff_number(y.real).c_str(), diff_number(y.imag).c_str());
    }
}

bool diff_selected(const diff_pair& pair, const WordListNode* selection)
{
    if (!selection || std::strcmp(selection->word, "all") == 0)
        return true;
    for (const WordListNode* w = selection; w; w = w->next) {
        if (diff_names_equal(pair.first->vr_name, w->word))
            return true;
    }
    return false;
}

} // namespace

void com_diff(WordListNode* words)
{
    plot_record* first = nullptr;
    plot_record* second = nullptr;
    const WordListNode* selection = nullptr;
    if (!diff_choose_plots(words, &first, &second, &selection))
        return;
    // 2. Different kinds or circuits are worth a note, not a stop.
    auto differ = [](const char* x, const char* y) { return std::strcmp(x ? x : "", y ? y : "") != 0; };
    if (differ(first->pl_label, second->pl_label))
        std::fprintf(cp_cur_err, "Warning: plots %s and %s seem to be of different types\n", first->pl_id,
                     second->pl_id);
    if (differ(first->pl_caption, second->pl_caption))
        std::fprintf(cp_cur_err, "Warning: plots %s and %s seem to be from different circuits\n", first->pl_id,
                     second->pl_id);
    std::vector<diff_pair> pairs = diff_pair_vectors(first, second);
    double vntol = diff_tolerance("diff_vntol", 1e-6);
    double abstol = diff_tolerance("diff_abstol", 1e-12);
    double reltol = diff_tolerance("diff_reltol", 1e-3);
    for (const diff_pair& pair : pairs) {
        if (diff_selected(pair, selection))
            diff_compare(pair, pair.first->vr_type == SV_VOLTAGE ? vntol : abstol, reltol);
    }
}
