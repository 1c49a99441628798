// The records of a measurement statement and the parsers that fill them:
// the function keywords, the TRIG/TARG/window sections, the WHEN and FIND
// sections, the parameters, and the part letters of ac and sp vectors.
#include "frontend/measure/measure.h"

#include "frontend/cmdlang/words.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/memory.h"
#include "circuit/util/text.h"
#include "input/values.h"

#include <cmath>
#include <cstring>
#include <strings.h>

namespace {

// One row of the lookup that meas_function_kind scans; several keywords may share a kind, as
// delay, trig and targ do.
struct MeasKeyword {
    const char* name;
    int kind;
};

// Columns: keyword, kind.
const MeasKeyword measKeywords[] = {
    { "delay", AT_DELAY }, { "trig", AT_DELAY },   { "targ", AT_DELAY },     { "find", AT_FIND },
    { "when", AT_WHEN },   { "avg", AT_AVG },      { "min", AT_MIN },        { "max", AT_MAX },
    { "rms", AT_RMS },     { "pp", AT_PP },        { "integ", AT_INTEG },    { "deriv", AT_DERIV },
    { "err", AT_ERR },     { "err1", AT_ERR1 },    { "err2", AT_ERR2 },      { "err3", AT_ERR3 },
    { "min_at", AT_MIN_AT }, { "max_at", AT_MAX_AT },
};
// The count is fixed here, so adding or dropping a row needs this number changed with it.
static_assert(sizeof measKeywords / sizeof measKeywords[0] == 18);

// Decides whether vector names may carry a part letter; a null analysis counts as neither ac nor
// sp.
bool meas_complex_analysis(const char* analysis)
{
    return analysis && (strcasecmp(analysis, "ac") == 0 || strcasecmp(analysis, "sp") == 0);
}

// Compares only as many characters as the prefix has, so both "AT" and "at=3" begin with "at",
// while a text shorter than the prefix does not match.
bool meas_begins_nocase(const std::string& text, const char* prefix)
{
    return strncasecmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}

// One pair of enclosing double quotes dropped.
std::string meas_unquote(const std::string& word)
{
    // The length test keeps a lone quote as it is and guards front() and back() against an empty
    // word.
    if (word.size() >= 2 && word.front() == '"' && word.back() == '"')
        return word.substr(1, word.size() - 2);
    return word;
}

// The record owns its name strings: the old one is released and a clone takes its place. The place
// must therefore hold null or a string from the same allocator.
void meas_set_name(char** place, const std::string& name)
{
    mem_release(*place);
    *place = txt_clone(name.c_str());
}

// The values the section parsers start from.
void meas_reset(measure_record* record)
{
    record->mr_rise = record->mr_fall = record->mr_cross = MEAS_COUNT_NONE;
    record->mr_delay = record->mr_from = record->mr_to = 0.0;
    record->mr_at = MEAS_NOT_GIVEN;
    record->mr_from_given = record->mr_to_given = false;
    // The pointers are cleared right after the release, since meas_set_name releases whatever the
    // field still holds. mr_value is not touched here; the WHEN and FIND parsers set it
    // themselves.
    mem_release(record->mr_vector);
    mem_release(record->mr_vector2);
    record->mr_vector = record->mr_vector2 = nullptr;
    record->mr_part = record->mr_part2 = 0;
}

// vdb(out) -> v(out) with the part letter d: a name of the form x?(...)
// whose second character is not "(" (the first name must also begin with
// "v").
void meas_split_name(char** name, char* part, bool mustBeVoltage)
{
    const char* text = *name;
    // Names without a parenthesis, and plain ones such as v(out), leave both the name and the part
    // letter unchanged.
    if (!text || !std::strchr(text, '(') || text[0] == '\0' || text[1] == '(')
        return;
    if (mustBeVoltage && text[0] != 'v' && text[0] != 'V')
        return;
    *part = text[1];
    // Built in full before meas_set_name runs, because text points into the string that call
    // releases. Everything between the first character and the parenthesis is dropped: vdb(out)
    // gives "v" + "(out)".
    std::string rewritten = std::string(1, text[0]) + std::strchr(text, '(');
    meas_set_name(name, rewritten);
}

// Works on the names already stored in the record, so both must be set before the call. In other
// analyses a name such as vm(out) is looked up exactly as written.
void meas_split_part_letter(measure_record* record)
{
    if (!meas_complex_analysis(record->mr_analysis))
        return;
    meas_split_name(&record->mr_vector, &record->mr_part, true);
    meas_split_name(&record->mr_vector2, &record->mr_part2, false);
}

bool meas_vector_exists(const char* name)
{
    return name && vec_get(name) != nullptr;
}

// A count written as a number, truncated toward zero and kept inside the
// range of the counters.
int32_t meas_count_value(double value)
{
    // Every comparison with NaN is false, so it would slip past both range tests below and reach
    // the cast.
    if (std::isnan(value))
        return MEAS_COUNT_NONE;
    double truncated = std::trunc(value);
    // Clamped before the cast, since converting an out-of-range double to int32_t is undefined. In
    // range, 2.9 becomes 2 and -0.5 becomes 0.
    if (truncated > 2147483647.0)
        return 2147483647;
    if (truncated < -2147483647.0)
        return -2147483647;
    return static_cast<int32_t>(truncated);
}

// Keeps at most one of the three counts active, so the last one written wins: "rise=2 fall=1"
// leaves only fall=1. own must point at one of the record's three counts, which is why clearing
// comes before the assignment.
void meas_set_count(measure_record* record, int32_t* own, int32_t value)
{
    record->mr_rise = record->mr_fall = record->mr_cross = MEAS_COUNT_NONE;
    *own = value;
}

// One NAME=value parameter; false with the message for a bad one.
bool meas_parse_param(measure_record* record, const std::string& word, std::string* message)
{
    size_t equals = word.find('=');
    // A word without an equals sign is accepted only as LAST, which asks for the last crossing in
    // either direction.
    if (equals == std::string::npos) {
        if (strcasecmp(word.c_str(), "last") != 0) {
            *message = "bad syntax of ??\n";
            return false;
        }
        meas_set_count(record, &record->mr_cross, MEAS_COUNT_LAST);
        return true;
    }
    std::string name = word.substr(0, equals);
    std::string valueText = word.substr(equals + 1);
    double value = 0.0;
    bool last = strcasecmp(valueText.c_str(), "last") == 0;
    if (last) {
        value = MEAS_COUNT_LAST;
    } else {
        const char* cursor = valueText.c_str();
        const double* parsed = numparse(&cursor);
        if (!parsed) {
            *message = "bad syntax of ??\n";
            return false;
        }
        // The parsed number is copied out at once, so nothing later depends on the storage
        // numparse points to.
        value = *parsed;
    }
    // The integer form is prepared for every parameter but used only by rise, fall and cross; the
    // others store the double.
    int32_t count = last ? MEAS_COUNT_LAST : meas_count_value(value);
    const char* n = name.c_str();
    if (strcasecmp(n, "rise") == 0) {
        meas_set_count(record, &record->mr_rise, count);
    } else if (strcasecmp(n, "fall") == 0) {
        meas_set_count(record, &record->mr_fall, count);
    } else if (strcasecmp(n, "cross") == 0) {
        meas_set_count(record, &record->mr_cross, count);
    } else if (strcasecmp(n, "val") == 0) {
        record->mr_value = value;
    } else if (strcasecmp(n, "td") == 0) {
        record->mr_delay = value;
    } else if (strcasecmp(n, "from") == 0) {
        // The flag records that a bound was written, since the default of 0.0 is also a valid
        // bound.
        record->mr_from = value;
        record->mr_from_given = true;
    } else if (strcasecmp(n, "to") == 0) {
        record->mr_to = value;
        record->mr_to_given = true;
    } else if (strcasecmp(n, "at") == 0) {
        record->mr_at = value;
    } else {
        *message = "no such parameter as '" + name + "'\n";
        return false;
    }
    return true;
}

} // namespace

// Matches the whole keyword without regard to case, so "min" and "min_at" stay distinct whatever
// the row order. Null and unlisted words give AT_UNKNOWN.
int meas_function_kind(const char* keyword)
{
    if (!keyword)
        return AT_UNKNOWN;
    for (const MeasKeyword& row : measKeywords) {
        if (strcasecmp(row.name, keyword) == 0)
            return row.kind;
    }
    return AT_UNKNOWN;
}

// The analysis name is kept as a pointer, not copied, so the caller's string must outlive the
// record.
measure_record* meas_record_new(const char* analysis)
{
    auto* record = static_cast<measure_record*>(mem_alloc(sizeof(measure_record)));
    record->mr_analysis = analysis;
    return record;
}

// Releases the two names the record owns, then the record; mr_analysis is borrowed and left alone.
// Null is accepted.
void meas_record_free(measure_record* record)
{
    if (!record)
        return;
    mem_release(record->mr_vector);
    mem_release(record->mr_vector2);
    mem_release(record);
}

// Applies words first up to but not including stop, in order, and ends at the first bad one with
// the earlier values already stored. An empty range is an error, so callers for whom parameters
// are optional test for that before calling.
bool meas_parse_params(measure_record* record, const MeasWords& words, size_t first, size_t stop,
                       std::string* message)
{
    if (first >= stop) {
        *message = "bad syntax of ??\n";
        return false;
    }
    for (size_t i = first; i < stop; i++) {
        if (!meas_parse_param(record, words[i], message))
            return false;
    }
    // The vector names are looked up only after every parameter has parsed, so a bad parameter is
    // reported ahead of a missing vector. Unset names are skipped.
    for (const char* name : { record->mr_vector, record->mr_vector2 }) {
        if (name && !meas_vector_exists(name)) {
            *message = std::string("no such vector as '") + name + "'\n";
            return false;
        }
    }
    // A falling DC sweep: the window bounds are given high to low.
    bool dc = record->mr_analysis && strcasecmp(record->mr_analysis, "dc") == 0;
    // from=5 to=1 becomes from=1 to=5. Both flags are needed: with only from=5 written, mr_to is
    // still the default 0.0 and would be swapped in as the lower bound.
    if (dc && record->mr_from_given && record->mr_to_given && record->mr_from > record->mr_to)
        std::swap(record->mr_from, record->mr_to);
    return true;
}

bool meas_parse_section(measure_record* record, const MeasWords& words, size_t first, size_t stop,
                        const char* label, std::string* message)
{
    meas_reset(record);
    if (first >= stop) {
        *message = std::string("bad syntax of '") + label + "'\n";
        return false;
    }
    size_t params = first;
    // A section may open with AT= instead of a vector; params then stays on this word so that it
    // is parsed as a parameter.
    if (!meas_begins_nocase(words[first], "at")) {
        meas_set_name(&record->mr_vector, meas_unquote(words[first]));
        meas_split_part_letter(record);
        params = first + 1;
    }
    if (params < stop && !meas_parse_params(record, words, params, stop, message))
        return false;
    // Needed for a section that is only a vector name, where meas_parse_params and its lookup are
    // not run.
    if (record->mr_vector && !meas_vector_exists(record->mr_vector)) {
        *message = std::string("no such vector as '") + record->mr_vector + "'\n";
        return false;
    }
    return true;
}

// Reads "v(out)=0.5 rise=2" as vector v(out), level 0.5 and a rise count of 2. With a second
// vector on the right, mr_value stays MEAS_NOT_GIVEN and meas_when takes the level from that
// vector point by point.
bool meas_parse_when(measure_record* record, const MeasWords& words, size_t first, std::string* message)
{
    meas_reset(record);
    record->mr_value = MEAS_NOT_GIVEN;
    if (first >= words.size()) {
        *message = "bad syntax\n";
        return false;
    }
    const std::string& condition = words[first];
    size_t equals = condition.find('=');
    if (equals == std::string::npos || equals + 1 >= condition.size()) {
        *message = "bad syntax\n";
        return false;
    }
    meas_set_name(&record->mr_vector, condition.substr(0, equals));
    std::string right = condition.substr(equals + 1);
    // The right side is a second vector when one of that name exists (its
    // part letter taken off first in ac and sp), else a number.
    meas_set_name(&record->mr_vector2, right);
    meas_split_part_letter(record);
    if (!meas_vector_exists(record->mr_vector2)) {
        // The name was stored only for the lookup. It must be null again, because meas_when treats
        // any mr_vector2 as a second vector; the part letter taken from it goes too.
        mem_release(record->mr_vector2);
        record->mr_vector2 = nullptr;
        record->mr_part2 = 0;
        // Parses the untouched right side, as the stored copy may have been rewritten and is now
        // released.
        const char* cursor = right.c_str();
        int error = 0;
        double value = inp_parse_number(&cursor, &error, 1);
        record->mr_value = error ? 0.0 : value;
    }
    if (first + 1 < words.size())
        return meas_parse_params(record, words, first + 1, words.size(), message);
    return true;
}

bool meas_parse_find(measure_record* record, const MeasWords& words, size_t first, size_t stop,
                     std::string* message)
{
    meas_reset(record);
    record->mr_value = MEAS_NOT_GIVEN;
    if (first >= stop) {
        *message = "bad syntax of WHEN\n";
        return false;
    }
    meas_set_name(&record->mr_vector, meas_unquote(words[first]));
    meas_split_part_letter(record);
    // A vector alone is accepted, and mr_at then stays MEAS_NOT_GIVEN.
    if (first + 1 >= stop)
        return true;
    const std::string& at = words[first + 1];
    size_t equals = at.find('=');
    const double* parsed = nullptr;
    // An equals sign at index 2 together with the prefix means the name is exactly AT, so the
    // number starts at index 3: "at=2m" is parsed from "2m".
    if (equals == 2 && meas_begins_nocase(at, "at")) {
        const char* cursor = at.c_str() + 3;
        parsed = numparse(&cursor);
    }
    if (!parsed) {
        *message = "bad syntax of WHEN\n";
        return false;
    }
    record->mr_at = *parsed;
    // Words after AT= are parameters up to the end of the statement.
    if (first + 2 < words.size())
        return meas_parse_params(record, words, first + 2, words.size(), message);
    return true;
}
