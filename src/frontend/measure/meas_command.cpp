// The meas command and the save requests of a deck's .meas lines.
#include "frontend/measure/measure.h"

#include "frontend/cmdlang/words.h"
#include "frontend/breaks/breakpoints.h"
#include "frontend/expr/expr_commands.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/memory.h"
#include "circuit/util/text.h"
#include "circuit/util/wordlist.h"
#include "input/values.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// A value word that names a vector of one element becomes that element's
// value written with "%e"; numbers and LAST stay as they are.
bool meas_vector_value(const std::string& value, std::string* number)
{
    if (value.empty() || strcasecmp(value.c_str(), "last") == 0)
        return false;
    const char* cursor = value.c_str();
    int error = 0;
    inp_parse_number(&cursor, &error, 1);
    if (!error)
        return false;
    const vec_record* v = vec_get(value.c_str());
    if (!v || v->vr_length != 1 || v->vr_numdims > 1)
        return false;
    char text[64];
    std::snprintf(text, sizeof text, "%e", vec_real_at(v, 0));
    *number = text;
    return true;
}

// The argument words with the values of one-element vectors put in.
std::vector<std::string> meas_substitute_values(const WordListNode* words)
{
    std::vector<std::string> out;
    for (const WordListNode* w = words; w; w = w->next)
        out.emplace_back(w->word ? w->word : "");
    std::string number;
    for (size_t i = 0; i < out.size(); i++) {
        std::string& word = out[i];
        size_t equals = word.find('=');
        if (equals == std::string::npos)
            continue;
        if (equals + 1 == word.size()) {
            // NAME= followed by its value word.
            if (i + 1 < out.size() && meas_vector_value(out[i + 1], &number))
                out[i + 1] = number;
            i++;
            continue;
        }
        if (meas_vector_value(word.substr(equals + 1), &number))
            word = word.substr(0, equals + 1) + number;
    }
    return out;
}

// Reads one output variable at the cursor into the list of words. In an ac
// or sp line a form with a part letter, vdb(out), saves the node's voltage
// v(out) that the measurement reads.
bool meas_read_outvar(const char** cursor, bool complexAnalysis, std::vector<std::string>* found)
{
    const char* p = *cursor;
    while (*p == ' ' || *p == '\t' || *p == '=')
        p++;
    std::string text = p;
    size_t dropped = 0;
    size_t open = text.find_first_of("( \t=");
    if (complexAnalysis && open != std::string::npos && open > 1 && text[open] == '(' &&
        (text[0] == 'v' || text[0] == 'V')) {
        dropped = open - 1;
        text.erase(1, dropped);
    }
    const char* from = text.c_str();
    char* variable = tok_read_outvar(&from);
    if (!variable)
        return false;
    found->emplace_back(variable);
    mem_release(variable);
    *cursor = p + dropped + static_cast<size_t>(from - text.c_str());
    return true;
}

// Many lines measure the same node: one request of the analysis is enough
// (each request would keep a vector of its own).
bool meas_already_saved(const char* node, const char* analysis)
{
    for (const db_record* d = db_list; d; d = d->dr_next) {
        if (d->dr_kind == DB_SAVE && d->dr_node && node && std::strcmp(d->dr_node, node) == 0 &&
            d->dr_analysis && txt_equal_nocase(d->dr_analysis, analysis))
            return true;
    }
    return false;
}

} // namespace

void com_meas(WordListNode* words)
{
    std::vector<std::string> substituted = meas_substitute_values(words);
    WordListNode* list = meas_word_list(substituted);
    double result = 0.0;
    if (get_measure2(list, &result, nullptr, false) != 0) {
        std::string joined;
        for (const std::string& w : substituted)
            joined += (joined.empty() ? "" : " ") + w;
        std::printf("meas %s failed!\n", joined.c_str());
        wordlist_free(list);
        return;
    }
    char assignment[600];
    std::snprintf(assignment, sizeof assignment, "%s = %e", substituted.size() > 1 ? substituted[1].c_str() : "",
                  result);
    wordlist_free(list);
    const char* const one[] = { assignment, nullptr };
    WordListNode* let = wordlist_from_argv(one);
    com_let(let);
    wordlist_free(let);
}

int meas_add_saves(const char* line)
{
    std::vector<std::string> found;
    const char* cursor = line;
    char* token = tok_read_balanced(&cursor);
    mem_release(token);
    token = tok_read_balanced(&cursor);
    if (!token)
        return 1;
    std::string analysis = token;
    mem_release(token);
    bool complexAnalysis = strcasecmp(analysis.c_str(), "ac") == 0 || strcasecmp(analysis.c_str(), "sp") == 0;
    if (strcasecmp(analysis.c_str(), "dc") != 0 && strcasecmp(analysis.c_str(), "ac") != 0 &&
        strcasecmp(analysis.c_str(), "tran") != 0)
        analysis = "TRAN";
    while ((token = tok_read_balanced(&cursor))) {
        bool keyword = meas_function_kind(token) != AT_UNKNOWN;
        mem_release(token);
        if (!keyword)
            continue;
        const char* at = cursor;
        if (meas_read_outvar(&at, complexAnalysis, &found) && *at == '=') {
            at++;
            meas_read_outvar(&at, complexAnalysis, &found);
        }
    }
    bool added = false;
    const char* analysisText = db_analysis_text(analysis.c_str());
    for (const std::string& word : found) {
        WordListNode* nodes = ft_parse_save_nodes(word.c_str());
        for (WordListNode* node = nodes; node; node = node->next) {
            if (!meas_already_saved(node->word, analysisText)) {
                const char* const one[] = { node->word, nullptr };
                WordListNode* request = wordlist_from_argv(one);
                db_append_entries(request, analysisText, DB_SAVE);
                wordlist_free(request);
            }
            added = true;
        }
        wordlist_free(nodes);
    }
    return added ? 0 : 1;
}
