// Numeric parameters: the expression language inside braces and the two
// passes that apply it to a deck.
//
// The dictionary holds the symbols of a deck by name (upper case): numbers
// ('R'), quoted texts ('S'), subcircuit names ('U') and model names ('O').
// Level 0 is the global table; every subcircuit instance opens a level of
// its own while its body is evaluated, and closing the level exports its
// numbers under "<instance>.<name>".
//
// One deck expansion runs, in this order:
//   1. nupa_init: a fresh dictionary and per-line arrays;
//   2. np_define_subckt for every .subckt and .model card;
//   3. nupa_copy for every card (copy pass): each brace expression becomes a
//      17-character placeholder "numparm__%08lx", the line is classified and
//      its original text kept by line number;
//   4. subcircuit expansion, which copies and renames the working texts;
//   5. nupa_eval_line for every card of the expanded deck (evaluation pass):
//      .param lines define numbers, instance lines open a level with the
//      actual values, brace lines get their values written into their
//      placeholders, .ends lines close the level;
//   6. nupa_copy_inst_params and nupa_done.
//
// The brace language is not the language of arbitrary-source expressions:
//   - "^" raises abs(x) to y and associates to the left: (-2)^3 is 8 and
//     2^3^2 is 64 (pow keeps the sign: pow(-2,3) is -8);
//   - log is the natural logarithm (as ln);
//   - "&" and "|" are the smaller and the larger of their operands;
//   - the scale letters are f p n u m k meg g: there is no tera, 1t is 1;
//   - "%" and mod, "\" and div: remainder and truncated quotient magnitude.
// Errors are counted, never fatal on the spot: the failed value is 1.0 and
// nupa_done decides at the end whether the deck is used.
#pragma once

#include "circuit/util/text.h"

#include <cstdio>
#include <string>

struct DynString;
struct ZnHashTable;
struct WordListNode;

struct NupaEntry {
    char entryKind;    // 'R', 'S', 'U', 'O', or '?' while being made
    char* name;        // upper case
    int level;         // depth at which it was defined
    double value;      // 'R'
    int textPosition;  // 'S': where the text began; 'U', 'O': line number
};

struct NupaDictionary {
    int srcLine;   // internal line number of the line being processed, -1 outside lines
    int origLine;  // its line number in its own file
    int errorCount;
    int depth;
    ZnHashTable* globalTable;
    ZnHashTable** localTables;  // index 1 .. depth; made on first definition
    char** levelNames;          // instance name that opened each level
    int levelCapacity;
    ZnHashTable* instanceTable;  // exported instance numbers; made on first use
    char** lineText;             // original text per deck line number
    char* lineKind;              // category per deck line number ('?' when unset)
    int lineCapacity;
    WordListNode* keywords;   // the 18 reserved words, upper case
    WordListNode* functions;  // the 25 function names, upper case
};

// The dictionary of the last deck expansion (null before the first).
extern NupaDictionary* nupa_dictionary;

// --- the dictionary and the evaluator -------------------------------------

// A new, empty dictionary; np_free_dictionary releases it.
NupaDictionary* np_init_dictionary();
void np_free_dictionary(NupaDictionary* dict);

// The value of an expression; 1.0 after an error, with *error set.
double np_formula(NupaDictionary* dict, const char* text, bool* error);

// Mode 0: the expression's value; mode 1: the text is a symbol name. The
// number goes to output as "% 17.9le" (17 characters). True on error.
bool evaluate(NupaDictionary* dict, std::string* output, const char* text, int mode);

// Defines or redefines a symbol at the current level. Names already used
// for a subcircuit or a model keep that meaning (the definition is
// dropped). True on error.
bool np_define(NupaDictionary* dict, const char* name, char mode, char kind, double value, int textPosition);

// The entry of an upper-case name: the local levels from the innermost out,
// then the global table; null when absent.
NupaEntry* np_lookup(NupaDictionary* dict, const char* name);

// 'u' opens a level for the instance named by instanceName; 'o' closes the
// innermost one, exporting its numbers. True on error.
bool np_scope(NupaDictionary* dict, char direction, const char* instanceName = nullptr);

// Reports an error on the error stream (with the line numbers when a line
// is being processed) and counts it; gives 1.
int np_error(NupaDictionary* dict, const char* format, ...) __attribute__((format(printf, 2, 3)));

// True when the name (upper case) is one of the reserved words; *index its
// position from 0.
bool np_is_keyword(const NupaDictionary* dict, const char* upperName, int* index = nullptr);
// The function number (1 .. 25) of an upper-case name, 0 when none.
int np_function_number(const NupaDictionary* dict, const char* upperName);

// --- text helpers over DynString ----------------------------------------

void np_copy_text(DynString* buffer, const char* text);
void np_copy_dstr(DynString* buffer, const DynString* source);
void np_copy_upper(DynString* buffer, const char* text);
void np_copy_lower(DynString* buffer, const char* text);
// Part of a text: empty when start lies at or beyond its end; a length
// reaching past the end is cut to the end.
void np_substring(DynString* buffer, const char* text, int start, int length);
void np_substring_upper(DynString* buffer, const char* text, int start, int length);
void np_append_int(DynString* buffer, long value);
int np_char_pos(char c, const char* text);
int np_text_pos(const char* needle, const char* text);
long np_trunc(double value);
// One line of standard input with its line end; false at the end of input.
bool np_read_stdin_line(DynString* buffer);

// --- the deck passes -----------------------------------------------------

// A fresh dictionary and per-line arrays; the counters cleared.
void nupa_init();
// Defines the name after the leading dot word of a .subckt (kind 'U') or
// .model (kind 'O') line, with the line number as its position.
void np_define_subckt(const char* text, int lineNumber, char kind);
// The working copy of a card (a new text from mem_alloc), its braces
// replaced by placeholders; the line is classified and its text kept.
char* nupa_copy(const char* text, int lineNumber);
// The same for a card's own text, which it replaces (mem_release) only when
// the working copy differs from it.
void nupa_copy_card(char** text, int lineNumber);
// Processes one line of the expanded deck; 1 when it was a brace line whose
// values were all inserted, else 0. The working text is changed in place.
int nupa_eval_line(char* text, int lineNumber, int origLineNumber);
// Defines the exported instance numbers globally and frees their table.
void nupa_copy_inst_params();
// Ends the pass. When errors were counted it reports the counts and asks
// whether to go on: false when the answer is not y (and, without a
// terminal on standard input, without asking). The counters are cleared.
bool nupa_done();
// Sets the upper-case name to a number at the current level.
void nupa_define_param(const char* name, double value);
void nupa_add_inst_param(const char* name, double value);
// Lists the numbers of every level, innermost first, then the globals.
void nupa_list_params(FILE* stream);

// The category of a deck line number ('?' when none).
char nupa_line_kind(int lineNumber);
// The original text kept for a deck line number by the copy pass, or null.
const char* nupa_line_text(int lineNumber);
// Evaluates the assignments of a text at the current level (mode 'N').
// True on error.
bool np_assignment(NupaDictionary* dict, const char* text, char mode);

// Frees the dictionary and resets the counters (tests, program end).
void nupa_reset();
