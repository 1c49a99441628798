// Measurements: the numbers a designer asks of a run (a delay, the time of
// a crossing, a value at a time, an extremum, an average, an RMS value, an
// integral), from the .meas lines of a deck, from the meas command, and as
// the silent test behind the option autostop.
//
// A statement is a list of words: the analysis word (tran, ac, dc or sp),
// the result name, the function keyword (any case) and its arguments:
// vector names, conditions vector=value or vector=vector, and parameters
// NAME=value (RISE FALL CROSS VAL TD FROM TO AT, and the bare word LAST).
//
// get_measure2 (statement):
//   1. checks the current plot and maps the keyword to its kind;
//   2. parses one or two sections of the arguments into measure_records
//      (meas_parse_section, meas_parse_when, meas_parse_find);
//   3. runs the kernels on the vectors of the current plot (meas_when,
//      meas_find_at, meas_min_max_avg, meas_integral), each of which sets
//      mr_found when it found what it looked for;
//   4. writes the result line, or the error report of the failing section.
//
// The deck runner meas_run_deck evaluates the .meas lines of one analysis
// after a run (first the ordinary lines, then the param/expr lines that use
// their results) and defines each result as a numeric parameter.
#pragma once

#include "circuit/param.h"

#include <cstdint>
#include <string>
#include <vector>

struct WordListNode;
struct vec_record;

// Function kinds: keywords that share one evaluation share a kind.
enum : int {
    AT_UNKNOWN = 0,
    AT_DELAY = 1,  // DELAY, TRIG, TARG
    AT_FIND = 3,
    AT_WHEN = 4,
    AT_AVG = 5,
    AT_MIN = 6,
    AT_MAX = 7,
    AT_RMS = 8,
    AT_PP = 9,
    AT_INTEG = 10,
    AT_DERIV = 11,
    AT_ERR = 12,
    AT_ERR1 = 13,
    AT_ERR2 = 14,
    AT_ERR3 = 15,
    AT_MIN_AT = 16,
    AT_MAX_AT = 17,
};

// The kind of a function keyword (compared ignoring case).
int meas_function_kind(const char* keyword);

// mr_at when no AT was given, and the threshold the WHEN and FIND parsers
// start from.
constexpr double MEAS_NOT_GIVEN = 1e99;

// Counts of RISE, FALL and CROSS: a number, or one of these.
enum : int32_t {
    MEAS_COUNT_NONE = -1,
    MEAS_COUNT_LAST = -2,
};

// One section of a statement (the trigger, the target, the FIND or WHEN
// part, or the window) and what the kernels found for it.
struct measure_record {
    char* mr_vector;          // owned: the measured vector (after the part-letter rewrite)
    char* mr_vector2;         // owned or null: the second vector of WHEN a=b
    const char* mr_analysis;  // the statement's analysis word
    char mr_part;             // part letter of mr_vector for complex data (ac, sp); 0 none
    char mr_part2;            // part letter of mr_vector2
    int32_t mr_rise;
    int32_t mr_fall;
    int32_t mr_cross;
    double mr_value;      // VAL
    double mr_delay;      // TD
    double mr_from;       // FROM; after RMS, INTEG and a transient AVG the start used
    double mr_to;         // TO; likewise the end used
    double mr_at;         // AT; MEAS_NOT_GIVEN when not given
    double mr_result;     // the kernel's result
    double mr_result_at;  // its second result (scale value of an extremum, ...)
    // Set by every kernel when it found its result: 0 is a result like any
    // other number.
    bool mr_found;
    // FROM and TO written in the statement: in a DC sweep only a given
    // bound limits the window.
    bool mr_from_given;
    bool mr_to_given;
};

// A zero-filled record and its release (the two owned names).
measure_record* meas_record_new(const char* analysis);
void meas_record_free(measure_record* record);

// ---- The statement ------------------------------------------------------

using MeasWords = std::vector<std::string>;

// The digits of results printed with a precision: the environment variable
// ZARNELL_MEAS_PRECISION (decimal, read at every call), 5 when unset.
int meas_precision();

// Evaluates one statement on the current plot. *result is 0 on entry and
// the value on success. With a line, the result line is written into it;
// without one it is printed on standard output. check suppresses the
// section error reports (the autostop test). 0 on success, 1 on failure.
int get_measure2(const WordListNode* words, double* result, std::string* line, bool check);

// The section parsers; each fills the record from words[first] up to (not
// including) words[stop], and on failure leaves the message in *message
// and returns false.
//   meas_parse_section: a TRIG, TARG or window section, labelled for its
//     "bad syntax of '%s'" message;
//   meas_parse_when: a WHEN condition (to the end of the words);
//   meas_parse_find: a FIND section: the vector and AT= before the stop
//     word, further parameters to the end of the words.
bool meas_parse_section(measure_record* record, const MeasWords& words, size_t first, size_t stop,
                        const char* label, std::string* message);
bool meas_parse_when(measure_record* record, const MeasWords& words, size_t first, std::string* message);
bool meas_parse_find(measure_record* record, const MeasWords& words, size_t first, size_t stop,
                     std::string* message);
bool meas_parse_params(measure_record* record, const MeasWords& words, size_t first, size_t stop,
                       std::string* message);

// ---- The kernels ----------------------------------------------------------

// The statement's analysis word is the mode (any case); ac and sp read the
// complex parts of their vectors, dc is a sweep, any other word a
// transient.
bool meas_mode_is(const measure_record* record, const char* mode);
bool meas_complex_mode(const measure_record* record);

// The vector of that name for a kernel; null after "Error: no such vector
// as %s.\n".
const vec_record* meas_vector(const char* name);

// The value of point i of a vector, through the part letter for the
// complex data of an ac or sp statement (d dB, i imaginary, m magnitude,
// p phase, anything else the real part); the real part otherwise.
double meas_complex_part(const vec_record* vector, int i, char part, bool complexMode);

// The vector's value at x between points j - 1 and j of the scale, by
// straight-line interpolation; the earlier point's value where the two
// scale values are equal.
double meas_interpolate_at(const vec_record* vector, const vec_record* scale, int j, double x, char part,
                           bool complexMode);

// One part of a complex value by its letter.
double meas_part_value(const ComplexValue& c, char part);

// The reading of meas_complex_part with its choices made once per vector,
// for the kernels' loops over every point.
struct MeasReader {
    const double* real = nullptr;
    const ComplexValue* complex = nullptr;
    char part = 0;
    bool parts = false;  // complex data read through the part letter
    double operator()(int i) const
    {
        if (real)
            return real[i];
        return parts ? meas_part_value(complex[i], part) : complex[i].real;
    }
};
MeasReader meas_reader(const vec_record* vector, char part, bool complexMode);
// meas_interpolate_at through readers of the vector and the scale.
double meas_interpolate(const MeasReader& vector, const MeasReader& scale, int j, double x);

// The scale value of the requested crossing of the threshold (or of the
// second vector).
void meas_when(measure_record* record);
// The first vector's value at scale value x.
void meas_find_at(measure_record* record, double x);
// The extremum (kind AT_MIN or AT_MAX) with its scale value, or the sample
// mean (AT_AVG), over the window.
void meas_min_max_avg(measure_record* record, int kind);
// The integral (AT_INTEG), the RMS value (AT_RMS) or the time-weighted
// average (AT_AVG) over the window; mr_from and mr_to become the bounds
// used.
void meas_integral(measure_record* record, int kind);

// ---- Commands and the deck runner -------------------------------------

// meas ANALYSIS NAME FUNCTION ARGUMENTS: evaluates one statement on the
// current plot and stores the result as the vector NAME of that plot.
void com_meas(WordListNode* words);

// Evaluates the current circuit's .meas lines of the analysis (any case)
// and prints their results; check-only runs are silent and define nothing.
// After a run of the deck's analyses (noteSkipped), each line of another
// analysis says on the error stream that it was not measured.
void meas_run_deck(const char* analysis, bool checkOnly, bool noteSkipped = false);

// The transient analysis asks after every accepted point whether it may
// stop: 1 when the variable autostop is set and every transient
// measurement of the deck can be evaluated already, else 0.
int meas_autostop_done();

// 0 when meas_autostop_done cannot be 1 in the run that starts: the
// variable autostop is unset, the results go to a raw file, or a
// measurement is of a kind only the end decides.
int meas_autostop_wanted();

// Before a batch run: save requests for the vectors one .meas line needs;
// 0 when at least one was added, 1 otherwise.
int meas_add_saves(const char* line);

// The words of a deck line after its first word, a word ending in "="
// joined with the word after it.
MeasWords meas_parse_line(const char* text);
// The words as a new word list.
WordListNode* meas_word_list(const MeasWords& words);

// The mode flags of the deck runner (for tests).
extern bool meas_check_only;
extern bool meas_all_passed;
