// get_measure2: one measurement statement from its words to its result
// line, by function kind.
//
// A section that fails prints the error report
//   "\tmeasure '%s'  failed\n" "Error: measure  %s  %s(%s) :\n" "\t%s\n"
// (result name, function keyword as written, section label, message)
// unless the statement runs in check mode, and the statement fails. A
// kernel that finds nothing (no such crossing, no interval holding the
// value, an empty window, a missing vector) is "out of interval".
#include "frontend/measure/measure.h"

#include "frontend/cmdlang/words.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/wordlist.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// What every kind needs: the words, the names and the report's place.
struct MeasStatement {
    // Word 0 is the analysis, word 1 the result name, word 2 the function keyword; the arguments
    // start at word 3.
    MeasWords words;
    std::string analysis;
    std::string name;
    std::string keyword;
    int kind = AT_UNKNOWN;
    size_t targWord = 0;  // 0: none (the arguments begin at word 3)
    // Uses 0 for none as well, which cannot clash with a real place because the scan starts at
    // word 3.
    size_t whenWord = 0;
    bool check = false;
    int precision = 5;
    double result = 0.0;
    // The finished result text with its newline; like result, it is filled by the evaluator that
    // succeeds and read by get_measure2 afterwards.
    std::string line;
};

// The attribute lets the compiler check the arguments of each call against its format.
std::string meas_format(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string meas_format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    char stack[512];
    va_list copy;
    // The first vsnprintf consumes the copy, so args is still unread if a second, larger
    // formatting is needed.
    va_copy(copy, args);
    int n = std::vsnprintf(stack, sizeof stack, format, copy);
    va_end(copy);
    std::string out;
    if (n < static_cast<int>(sizeof stack)) {
        out = stack;
    } else {
        // The extra character is room for the NUL that vsnprintf writes, and the last resize drops
        // it again: a text of 600 characters is formatted into 601 and ends with size 600. A text
        // of 511 still fits the stack buffer.
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), format, args);
        out.resize(static_cast<size_t>(n));
    }
    va_end(args);
    return out;
}

std::string meas_unquoted(const std::string& word)
{
    // Strips one pair of quotes. The size test keeps a lone quote character, which is both front
    // and back, from being cut.
    if (word.size() >= 2 && word.front() == '"' && word.back() == '"')
        return word.substr(1, word.size() - 2);
    return word;
}

// The error report of a failed section; nothing in check mode.
bool meas_section_error(const MeasStatement& m, const char* label, const std::string& message)
{
    if (!m.check) {
        std::printf("\tmeasure '%s'  failed\n", m.name.c_str());
        std::printf("Error: measure  %s  %s(%s) :\n", m.name.c_str(), m.keyword.c_str(), label);
        std::printf("\t%s", message.c_str());
    }
    // The result is false in both modes, so an evaluator can report and fail in one return
    // statement. The message has to bring its own newline.
    return false;
}

// The report of a statement that names no section.
void meas_statement_error(const MeasStatement& m, const std::string& message)
{
    std::printf("\tmeasure '%s'  failed\n", m.name.c_str());
    std::printf("Error: measure  %s  :\n", m.name.c_str());
    std::printf("\t%s", message.c_str());
}

bool meas_has_count(const measure_record* r)
{
    // A trigger or target section needs one of these to fix its time: a counted rise, fall or
    // cross selects a crossing to search for, and AT gives the time outright.
    return r->mr_rise != MEAS_COUNT_NONE || r->mr_fall != MEAS_COUNT_NONE || r->mr_cross != MEAS_COUNT_NONE ||
           r->mr_at != MEAS_NOT_GIVEN;
}

bool meas_is_transient(const MeasStatement& m)
{
    const char* a = m.analysis.c_str();
    // Whatever is not ac, sp or dc counts as a transient, in any letter case; meas_eval_avg
    // chooses its kind of mean by this.
    return strcasecmp(a, "ac") != 0 && strcasecmp(a, "sp") != 0 && strcasecmp(a, "dc") != 0;
}

// Owns the records of one evaluation.
struct MeasRecords {
    measure_record* first;
    measure_record* second;
    // Both records are created even for kinds that use just the first, so the destructor can free
    // the pair without tracking which were needed.
    explicit MeasRecords(const char* analysis) : first(meas_record_new(analysis)), second(meas_record_new(analysis))
    {
    }
    ~MeasRecords()
    {
        meas_record_free(first);
        meas_record_free(second);
    }
    // A copy would hold the same two pointers and free them a second time.
    MeasRecords(const MeasRecords&) = delete;
    MeasRecords& operator=(const MeasRecords&) = delete;
};

// The window section of AVG, MIN, MAX, PP, RMS and INTEG: all the
// arguments, reported as TRIG.
bool meas_parse_window(const MeasStatement& m, measure_record* window)
{
    std::string message;
    if (!meas_parse_section(window, m.words, 3, m.words.size(), "trig", &message))
        return meas_section_error(m, "TRIG", message);
    return true;
}

// Kind 1: target time minus trigger time. AT= gives a section its time.
bool meas_eval_delay(MeasStatement* m)
{
    MeasRecords records(m->analysis.c_str());
    measure_record* trig = records.first;
    measure_record* targ = records.second;
    std::string message;
    // The word "targ" splits the arguments: with targWord 6 the trigger reads words 3 to 5 and the
    // target starts at word 7. Without it the trigger takes all the arguments and the target's
    // range is empty.
    size_t trigEnd = m->targWord ? m->targWord : m->words.size();
    if (!meas_parse_section(trig, m->words, 3, trigEnd, "trig", &message))
        return meas_section_error(*m, "TRIG", message);
    if (!meas_has_count(trig))
        return meas_section_error(*m, "TRIG", "at, rise, fall or cross must be given\n");
    size_t targStart = m->targWord ? m->targWord + 1 : m->words.size();
    if (!meas_parse_section(targ, m->words, targStart, m->words.size(), "targ", &message))
        return meas_section_error(*m, "TARG", message);
    if (!meas_has_count(targ))
        return meas_section_error(*m, "TARG", "at, rise, fall or cross must be given\n");

    // A time given with AT is used as it stands and no crossing is searched; otherwise meas_when
    // must find one. The target below is treated in the same way.
    double trigTime = trig->mr_at;
    if (trig->mr_at == MEAS_NOT_GIVEN) {
        meas_when(trig);
        if (!trig->mr_found)
            return meas_section_error(*m, "TRIG", "out of interval\n");
        trigTime = trig->mr_result;
    }
    double targTime = targ->mr_at;
    if (targ->mr_at == MEAS_NOT_GIVEN) {
        meas_when(targ);
        if (!targ->mr_found)
            return meas_section_error(*m, "TARG", "out of interval\n");
        targTime = targ->mr_result;
    }
    // The sign is kept: a trigger at 1e-9 and a target at 3.5e-9 give 2.5e-9, and a target that
    // comes before the trigger gives a negative delay.
    m->result = targTime - trigTime;
    m->line = meas_format("%-20s=  %e targ=  %e trig=  %e\n", m->name.c_str(), m->result, targTime, trigTime);
    return true;
}

// Kind 3: the value at AT, or at the time of a WHEN condition.
bool meas_eval_find(MeasStatement* m)
{
    MeasRecords records(m->analysis.c_str());
    measure_record* find = records.first;
    std::string message;
    // FIND's own arguments stop before the word "when"; what follows that word is parsed into the
    // second record, and only if FIND has no AT.
    size_t findEnd = m->whenWord ? m->whenWord : m->words.size();
    if (!meas_parse_find(find, m->words, 3, findEnd, &message))
        return meas_section_error(*m, "FIND", message);
    if (find->mr_at != MEAS_NOT_GIVEN) {
        meas_find_at(find, find->mr_at);
    } else {
        measure_record* when = records.second;
        size_t whenStart = m->whenWord ? m->whenWord + 1 : m->words.size();
        if (!meas_parse_when(when, m->words, whenStart, &message))
            return meas_section_error(*m, "WHEN", message);
        meas_when(when);
        if (!when->mr_found)
            return meas_section_error(*m, "WHEN", "out of interval\n");
        // The WHEN search has to come first, since the time it finds is the place where the FIND
        // variable is read.
        meas_find_at(find, when->mr_result);
        find->mr_at = when->mr_result;
    }
    if (!find->mr_found)
        return meas_section_error(*m, "WHEN", "out of interval\n");
    m->result = find->mr_result;
    m->line = meas_format("%-20s=  %e\n", m->name.c_str(), m->result);
    return true;
}

// Kind 4: the time of a crossing.
bool meas_eval_when(MeasStatement* m, bool toBuffer)
{
    MeasRecords records(m->analysis.c_str());
    measure_record* when = records.first;
    std::string message;
    if (!meas_parse_when(when, m->words, 3, &message))
        return meas_section_error(*m, "WHEN", message);
    meas_when(when);
    if (!when->mr_found)
        return meas_section_error(*m, "WHEN", "out of interval\n");
    m->result = when->mr_result;
    // Text for a caller's buffer follows the configured precision, while text for the console has
    // the six digits of a plain %e. With precision 5, 1.2345678e-9 becomes 1.23457e-09 in the
    // buffer and 1.234568e-09 on the console.
    m->line = toBuffer ? meas_format("%-20s=   %.*e\n", m->name.c_str(), m->precision, m->result)
                       : meas_format("%-20s=  %e\n", m->name.c_str(), m->result);
    return true;
}

// Kind 5: in a transient the time-weighted mean (the integral over the
// window divided by its width); in a sweep the mean of the samples.
bool meas_eval_avg(MeasStatement* m)
{
    MeasRecords records(m->analysis.c_str());
    measure_record* window = records.first;
    if (!meas_parse_window(*m, window))
        return false;
    if (meas_is_transient(*m)) {
        meas_integral(window, AT_AVG);
        if (!window->mr_found)
            return meas_section_error(*m, "TRIG", "out of interval\n");
        m->result = window->mr_result;
        m->line = meas_format("%-20s=  %e from=  %e to=  %e\n", m->name.c_str(), m->result, window->mr_from,
                              window->mr_to);
        return true;
    }
    // The sweep mean comes from the kernel that also finds extrema, and its printed limits are
    // taken from mr_at and mr_result_at instead of mr_from and mr_to.
    meas_min_max_avg(window, AT_AVG);
    if (!window->mr_found)
        return meas_section_error(*m, "TRIG", "out of interval\n");
    // Keeps the marker value for "not given" out of the printed line by putting the start of the
    // window in its place.
    if (window->mr_at == MEAS_NOT_GIVEN)
        window->mr_at = window->mr_from;
    m->result = window->mr_result;
    m->line = meas_format("%-20s=  %e from=  %e to=  %e\n", m->name.c_str(), m->result, window->mr_at,
                          window->mr_result_at);
    return true;
}

// Kinds 6, 7, 16, 17: the extremum, or where it lies.
bool meas_eval_extremum(MeasStatement* m)
{
    MeasRecords records(m->analysis.c_str());
    measure_record* window = records.first;
    if (!meas_parse_window(*m, window))
        return false;
    // Both kinds of a pair run the same search; they differ below in which of the two numbers is
    // the result. For a minimum of 0.2 at 3e-9, AT_MIN returns 0.2 and prints the place after
    // "at=", while AT_MIN_AT returns 3e-9 and prints the value after "with=".
    bool minimum = m->kind == AT_MIN || m->kind == AT_MIN_AT;
    meas_min_max_avg(window, minimum ? AT_MIN : AT_MAX);
    if (!window->mr_found)
        return meas_section_error(*m, "TRIG", "out of interval\n");
    if (m->kind == AT_MIN || m->kind == AT_MAX) {
        m->result = window->mr_result;
        m->line = meas_format("%-20s=  %e at=  %e\n", m->name.c_str(), m->result, window->mr_result_at);
    } else {
        m->result = window->mr_result_at;
        m->line = meas_format("%-20s=  %e with=  %e\n", m->name.c_str(), m->result, window->mr_result);
    }
    return true;
}

// Kind 9: maximum minus minimum.
bool meas_eval_pp(MeasStatement* m)
{
    MeasRecords records(m->analysis.c_str());
    measure_record* window = records.first;
    if (!meas_parse_window(*m, window))
        return false;
    meas_min_max_avg(window, AT_MIN);
    if (!window->mr_found)
        return meas_section_error(*m, "TRIG", "out of interval\n");
    // Has to be saved here, because the search for the maximum reuses the same record and puts its
    // own value in mr_result. A minimum of -0.2 and a maximum of 1.0 give 1.2.
    double minimum = window->mr_result;
    meas_min_max_avg(window, AT_MAX);
    if (!window->mr_found)
        return meas_section_error(*m, "TRIG", "out of interval\n");
    m->result = window->mr_result - minimum;
    m->line = meas_format("%-20s=  %e from=  %e to=  %e\n", m->name.c_str(), m->result, window->mr_from,
                          window->mr_to);
    return true;
}

// Kinds 8 and 10: the RMS value and the integral.
bool meas_eval_integral(MeasStatement* m, bool toBuffer)
{
    MeasRecords records(m->analysis.c_str());
    measure_record* window = records.first;
    if (!meas_parse_window(*m, window))
        return false;
    // The kind is passed on, so the kernel decides between RMS and plain integral.
    meas_integral(window, m->kind);
    if (!window->mr_found)
        return meas_section_error(*m, "TRIG", "out of interval\n");
    m->result = window->mr_result;
    int p = m->precision;
    // Both formats use the configured precision, unlike those of meas_eval_when; the buffer form
    // differs only by one more space after the equals sign.
    m->line = meas_format(toBuffer ? "%-20s=   %.*e from=  %.*e to=  %.*e\n" : "%-20s=  %.*e from=  %.*e to=  %.*e\n",
                          m->name.c_str(), p, m->result, p, window->mr_from, p, window->mr_to);
    return true;
}

// Step 2: a plot of a measurable analysis with vectors and a scale.
bool meas_plot_ready()
{
    if (!plot_cur || !plot_cur->pl_dvecs || !plot_cur->pl_scalevec) {
        std::fputs("Error: no vectors available\n", cp_cur_err);
        return false;
    }
    const char* id = plot_cur->pl_id ? plot_cur->pl_id : "";
    for (const char* kind : { "tran", "ac", "dc", "sp" }) {
        // Compares just the leading letters, ignoring case, so a plot id such as tran2 is accepted
        // as tran. A plot without an id matches none of the four and is refused.
        if (strncasecmp(id, kind, std::strlen(kind)) == 0)
            return true;
    }
    std::fputs("Error: measure limited to tran, dc, sp, or ac analysis\n", cp_cur_err);
    return false;
}

// Step 4: the names, the kind and the places of "targ" and "when".
bool meas_scan_words(MeasStatement* m)
{
    // Word 0 exists because get_measure2 turns away an empty list. The name is set before the
    // count is tested, since the error report prints it.
    m->analysis = meas_unquoted(m->words[0]);
    m->name = m->words.size() > 1 ? meas_unquoted(m->words[1]) : "";
    if (m->words.size() < 3) {
        meas_statement_error(*m, "invalid num params\n");
        return false;
    }
    m->keyword = m->words[2];
    m->kind = meas_function_kind(m->keyword.c_str());
    if (m->kind == AT_UNKNOWN) {
        if (!m->check)
            meas_statement_error(*m, "no such function as '" + m->keyword + "'\n");
        return false;
    }
    // The scan does not stop at a match, so if "targ" or "when" occurs more than once, the last
    // place is the one kept.
    for (size_t i = 3; i < m->words.size(); i++) {
        if (strcasecmp(m->words[i].c_str(), "targ") == 0)
            m->targWord = i;
        else if (strcasecmp(m->words[i].c_str(), "when") == 0)
            m->whenWord = i;
    }
    return true;
}

bool meas_evaluate(MeasStatement* m, bool toBuffer)
{
    switch (m->kind) {
    case AT_DELAY: return meas_eval_delay(m);
    case AT_FIND: return meas_eval_find(m);
    case AT_WHEN: return meas_eval_when(m, toBuffer);
    case AT_AVG: return meas_eval_avg(m);
    case AT_MIN:
    case AT_MAX:
    case AT_MIN_AT:
    case AT_MAX_AT: return meas_eval_extremum(m);
    case AT_PP: return meas_eval_pp(m);
    case AT_RMS:
    case AT_INTEG: return meas_eval_integral(m, toBuffer);
    // Reached by a kind that meas_function_kind recognises but that has no evaluator here; unknown
    // keywords have already been refused by meas_scan_words.
    default:
        meas_statement_error(*m, "function '" + m->keyword + "' currently not supported\n");
        return false;
    }
}

} // namespace

int meas_precision()
{
    const char* text = std::getenv("ZARNELL_MEAS_PRECISION");
    // Text that does not start with a number makes atoi return 0, which prints no digits after the
    // point; 5 applies only when the variable is not set.
    return text ? std::atoi(text) : 5;
}

// Returns 0 on success and 1 on failure. After a failure *result is 0 and *line is left as the
// caller had it, so a caller that reuses a string must clear it, as meas_first_pass does.
int get_measure2(const WordListNode* words, double* result, std::string* line, bool check)
{
    *result = 0.0;
    if (!words) {
        std::printf("usage: measure .....\n");
        return 1;
    }
    if (!meas_plot_ready())
        return 1;
    MeasStatement m;
    m.precision = meas_precision();
    m.check = check;
    for (const WordListNode* w = words; w; w = w->next)
        m.words.emplace_back(w->word ? w->word : "");
    // The order matters: the scan sets the kind and the word places that the evaluators rely on. A
    // non-null line is what selects the buffer formats.
    if (!meas_scan_words(&m) || !meas_evaluate(&m, line != nullptr))
        return 1;
    *result = m.result;
    // With a buffer nothing is printed here, which lets the deck runner hold back its results and
    // write them later in deck order.
    if (line)
        *line = m.line;
    else
        std::fputs(m.line.c_str(), stdout);
    return 0;
}
