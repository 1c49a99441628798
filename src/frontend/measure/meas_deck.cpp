// The deck's .meas lines after a run, and the autostop test of the
// transient analysis.
//
// meas_run_deck (analysis, check):
//   1. refuses a batch run whose results went to a raw file;
//   2. first pass: every line of the analysis but the param/expr lines is
//      evaluated; a result becomes a numeric parameter, its line is kept;
//      after a run of the deck, a line of another analysis gets a note;
//   3. second pass: the param/expr lines are evaluated in deck order (they
//      may use the results of the first pass) and every line's result is
//      printed in deck order.
// A check run (autostop) does only the first pass, silently.
#include "frontend/measure/measure.h"

#include "frontend/cmdlang/words.h"
#include "frontend/output/output.h"
#include "frontend/simif/circuits.h"
#include "frontend/startup/startup.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/errors.h"
#include "circuit/util/memory.h"
#include "circuit/util/text.h"
#include "circuit/util/wordlist.h"
#include "input/deck.h"
#include "input/nupa.h"
#include "input/values.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

bool meas_check_only = false;
bool meas_all_passed = true;

namespace {

// More evaluated lines than a pass may hold.
constexpr int MEAS_LINE_LIMIT = 20000;

// The first words of a card as the deck runner reads them.
struct MeasCardWords {
    std::string analysis;
    std::string name;
    std::string fourth;
};

MeasCardWords meas_card_words(const char* text)
{
    MeasCardWords words;
    const char* cursor = text;
    std::string* places[] = { nullptr, &words.analysis, &words.name, &words.fourth };
    for (std::string* place : places) {
        char* token = tok_read_balanced(&cursor);
        if (!token)
            break;
        if (place)
            *place = token;
        mem_release(token);
    }
    return words;
}

bool meas_valid_analysis(const std::string& word)
{
    return word == "tran" || word == "ac" || word == "dc" || word == "sp";
}

bool meas_is_param_line(const MeasCardWords& words)
{
    return strncasecmp(words.fourth.c_str(), "param", 5) == 0 || strncasecmp(words.fourth.c_str(), "expr", 4) == 0;
}

void meas_bad_analysis(const card_record* card, const MeasCardWords& words)
{
    std::fprintf(cp_cur_err,
                 "Error: unrecognized analysis type '%s' for the following .meas statement on line %d:\n",
                 words.analysis.c_str(), card->lineNumber);
    std::fprintf(cp_cur_err, "       %s\n", card->text);
    card_error_count();
}

// The fatal rule at too many measurements: a batch run ends, a session
// returns to its prompt. A check run only gives up its early stop.
void meas_too_many(bool checkOnly)
{
    if (checkOnly) {
        meas_all_passed = false;
        return;
    }
    std::fputs("ERROR: number of measurements exceeds 20,000!\nAborting...\n", stderr);
    if (ft_batch_mode)
        fatal_exit(1);
    throw FatalError("");
}

// Step 3: the ordinary lines of the analysis; their result texts in deck
// order. False when the pass stopped at the line limit.
bool meas_first_pass(const std::string& analysis, bool checkOnly, bool noteSkipped, std::vector<std::string>* kept)
{
    bool headerPrinted = false;
    bool sawValid = false;
    int evaluated = 0;
    for (const card_record* card = current_circ->ci_meas_cards; card; card = card->next) {
        MeasCardWords words = meas_card_words(card->text);
        if (!meas_valid_analysis(words.analysis)) {
            if (!checkOnly)
                meas_bad_analysis(card, words);
            continue;
        }
        if (!sawValid) {
            sawValid = true;
            if (!checkOnly && words.analysis == "tran" && !headerPrinted) {
                std::fputs("             Transient Analysis\n\n", stdout);
                headerPrinted = true;
            }
        }
        if (words.analysis != analysis) {
            // Only the last analysis of a run is measured.
            if (noteSkipped && !checkOnly)
                std::fprintf(cp_cur_err, "Note: measurement %s skipped: it is not of the last analysis\n",
                             words.name.c_str());
            continue;
        }
        if (meas_is_param_line(words))
            continue;
        if (++evaluated >= MEAS_LINE_LIMIT) {
            meas_too_many(checkOnly);
            return false;
        }
        std::string line;
        MeasWords statement = meas_parse_line(card->text);
        bool passed = false;
        if (!statement.empty()) {
            WordListNode* list = meas_word_list(statement);
            double result = 0.0;
            passed = get_measure2(list, &result, &line, checkOnly) == 0;
            wordlist_free(list);
            if (passed && !checkOnly)
                nupa_define_param(words.name.c_str(), result);
        }
        if (!passed) {
            // A line that finds no result is an error on its card: a batch
            // run then ends with status 1.
            meas_all_passed = false;
            if (!checkOnly)
                card_error_count();
            line.clear();
        }
        kept->push_back(line);
    }
    return true;
}

// The value of a param/expr line once its braces hold numbers: the word
// that begins with the fourth word, and the number after its "=".
bool meas_read_param_value(const char* text, const std::string& fourth, double* value)
{
    const char* place = std::strstr(text, fourth.c_str());
    const char* cursor = place ? place : text + std::strlen(text);
    char* word = tok_read_balanced(&cursor);
    std::string current = word ? word : "";
    mem_release(word);
    if (current.compare(0, fourth.size(), fourth) != 0) {
        std::fprintf(cp_cur_err, "Error: syntax error for measure statement; expecting next field to be '%s'.\n",
                     fourth.c_str());
        return false;
    }
    size_t equals = current.find('=');
    if (equals == std::string::npos) {
        std::fputs("Error: syntax error for measure statement; missing '='!\n", cp_cur_err);
        return false;
    }
    std::string valueText = current.substr(equals + 1);
    if (valueText.empty()) {
        char* next = tok_read_balanced(&cursor);
        valueText = next ? next : "";
        mem_release(next);
    }
    const char* number = valueText.c_str();
    int error = 0;
    double parsed = inp_parse_number(&number, &error, 1);
    if (error) {
        std::fputs("Error: Bad value.\n", cp_cur_err);
        return false;
    }
    *value = parsed;
    return true;
}

// One param/expr line: its braces are evaluated into a copy of the card's
// text (the card keeps its placeholders for the next run).
void meas_param_line(const card_record* card, const MeasCardWords& words, int precision)
{
    std::printf("%-20s=", words.name.c_str());
    char* text = txt_clone(card->text);
    double value = 0.0;
    bool good = nupa_eval_line(text, card->lineNumber, card->fileLineNumber) != 0 &&
                meas_read_param_value(text, words.fourth, &value);
    mem_release(text);
    if (!good) {
        std::printf("   failed\n");
        card_error_count();
        return;
    }
    std::printf("  %.*e\n", precision, value);
    nupa_define_param(words.name.c_str(), value);
}

// Step 4: every line's result in deck order.
void meas_second_pass(const std::string& analysis, int precision, const std::vector<std::string>& kept)
{
    size_t next = 0;
    for (const card_record* card = current_circ->ci_meas_cards; card; card = card->next) {
        MeasCardWords words = meas_card_words(card->text);
        if (!meas_valid_analysis(words.analysis)) {
            meas_bad_analysis(card, words);
            continue;
        }
        if (words.analysis != analysis)
            continue;
        if (meas_is_param_line(words)) {
            meas_param_line(card, words, precision);
        } else if (next < kept.size()) {
            std::fputs(kept[next++].c_str(), stdout);
        }
    }
}

// The variable autostop as a flag: the global list, then the current
// plot's variables, then the current circuit's options; the first one of
// that name decides.
bool meas_autostop_variable()
{
    for (const var_record* list : { static_cast<const var_record*>(cp_global_vars),
                                    static_cast<const var_record*>(plot_cur ? plot_cur->pl_env : nullptr),
                                    static_cast<const var_record*>(current_circ ? current_circ->ci_option_vars
                                                                                : nullptr) }) {
        for (const var_record* v = list; v; v = v->next) {
            if (v->name && std::strcmp(v->name, "autostop") == 0)
                return v->kind == CP_BOOL;
        }
    }
    return false;
}

// Whether an early stop can be decided from the points so far: there is a
// transient line, and each is of a kind whose result, once found, stays (a
// crossing, a value, a delay). A window's extremum or mean is known only
// at the end.
bool meas_autostop_possible()
{
    if (!current_circ)
        return false;
    bool any = false;
    for (const card_record* card = current_circ->ci_meas_cards; card; card = card->next) {
        MeasCardWords words = meas_card_words(card->text);
        if (words.analysis != "tran" || meas_is_param_line(words))
            continue;
        int kind = meas_function_kind(words.fourth.c_str());
        if (kind != AT_DELAY && kind != AT_FIND && kind != AT_WHEN)
            return false;
        any = true;
    }
    return any;
}

} // namespace

MeasWords meas_parse_line(const char* text)
{
    MeasWords words;
    const char* cursor = text;
    char* token = tok_read_balanced(&cursor);
    if (!token)
        return words;
    mem_release(token);
    while ((token = tok_read_balanced(&cursor))) {
        std::string word = token;
        mem_release(token);
        if (!word.empty() && word.back() == '=') {
            char* value = tok_read_balanced(&cursor);
            if (!value)
                break;  // a last word "NAME=" with nothing after it
            word += value;
            mem_release(value);
        }
        words.push_back(word);
    }
    return words;
}

WordListNode* meas_word_list(const MeasWords& words)
{
    std::vector<const char*> array;
    for (const std::string& w : words)
        array.push_back(w.c_str());
    array.push_back(nullptr);
    return wordlist_from_argv(array.data());
}

void meas_run_deck(const char* analysis, bool checkOnly, bool noteSkipped)
{
    int precision = meas_precision();
    meas_check_only = checkOnly;
    std::string name = analysis ? analysis : "";
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ft_batch_mode && ft_rawfile_requested) {
        std::fputs("\nNo .measure possible in batch mode (-b) with -r rawfile set!\n", cp_cur_err);
        std::fputs("Remove rawfile and use .print or .plot or\n", cp_cur_err);
        std::fputs("select interactive mode (optionally with .control section) instead.\n\n", cp_cur_err);
        return;
    }
    if (!current_circ)
        return;
    std::vector<std::string> kept;
    if (!meas_first_pass(name, checkOnly, noteSkipped, &kept) || checkOnly)
        return;
    meas_second_pass(name, precision, kept);
    std::fputs("\n", stdout);
    std::fflush(stdout);
}

int meas_autostop_wanted()
{
    if (!meas_autostop_variable())
        return 0;
    // Results that go to a raw file leave nothing in memory to measure.
    if (ft_raw_file || (ft_batch_mode && ft_rawfile_requested))
        return 0;
    return meas_autostop_possible() ? 1 : 0;
}

int meas_autostop_done()
{
    meas_all_passed = true;
    if (!meas_autostop_wanted())
        return 0;
    meas_run_deck("tran", true);
    return meas_all_passed ? 1 : 0;
}
