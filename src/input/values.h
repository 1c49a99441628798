// Reading card texts: tokens, numbers with scale letters, typed parameter
// values, the keyword list of element cards, and the texts that errors
// leave on cards.
//
// Every reader works on a cursor (the address of a pointer into the card
// text), advances it past what it consumed and never changes the text.
// Tokens are new texts owned by the caller; at the end of the text a
// reader gives an empty token.
#pragma once

#include "circuit/param.h"
#include "circuit/util/errors.h"

struct CircuitRecord;
struct InstanceHeader;
struct JobHeader;
struct inp_symtab;

// The general token reader: separators blank, tab, CR, "=", "(", ")", ",";
// a token also ends at "*", "/", "^" and at a sign that cannot belong to a
// number (so 1e-5 stays whole and a-b gives a). With gobble, "=" and ","
// behind the token are skipped as well. Gives 0.
int inp_next_token(const char** cursor, char** token, int gobble);
// Node names: as above, but "(" belongs to the name and CR is no separator.
int inp_net_token(const char** cursor, char** token, int gobble);
// Text values: one pair of single or double quotes around the token is
// dropped.
int inp_quoted_token(const char** cursor, char** token);
// The token that inp_parse_number reads in whole-token mode.
int inp_number_token(const char** cursor, char** token);

// A number with an optional exponent and scale letter (t g meg k m mil u n
// p f, any case; anything after the letter ignored). *error is 0 when a
// number was read, 1 when not (the cursor then stays where it was). With
// gobble the whole next token is read and consumed; without, the cursor
// stops at the first character not used (a scale letter is not consumed).
double inp_parse_number(const char** cursor, int* error, int gobble);

// A number that is a value of a card: inp_parse_number with gobble, but a
// number that is not finite (1e999) is no value: *error 0 for a finite
// number, 1 when no number is there (the cursor stays), 2 for a number
// that is not finite (the cursor is behind it; the value is 0).
double inp_parse_finite(const char** cursor, int* error);

// One value of the given ParamType read from the cursor, in a static record
// overwritten by the next call; null for a kind it cannot read and for a
// number that is not finite. Texts and
// arrays in it belong to the reader and stay valid until the next call: a
// set operation copies what it keeps.
ParamValue* inp_parse_value(int type, const char** cursor, inp_symtab* table, CircuitRecord* circuit);

// Releases what the last inp_parse_value kept (tests and program end).
void inp_parse_value_release();

// The keyword list that ends an element card, set on the instance: first an
// optional leading number (*leading, *leadingGiven), then keyword and value
// pairs. Gives null, or the text for the card when a keyword is unknown or
// a value is refused (the pairs before it stay set); a leading number that
// is not finite is refused at once.
char* inp_dev_params(const char** cursor, CircuitRecord* circuit, int type, InstanceHeader* instance,
                     double* leading, int* leadingGiven, inp_symtab* table);

// inp_error_text (circuit/util/errors.h) turns a code into the text for a
// card.

// The two texts joined by a newline, or the one that is there, or null;
// both are consumed.
char* inp_error_join(char* first, char* second);

// Joins a copy of the text to the card's error text.
struct card_record;
void inp_card_error(card_record* card, const char* text);
// Joins the text (consumed) to the card's error text.
void inp_card_error_take(card_record* card, char* text);

// Asks an instance parameter by keyword (first PARM_OUT row of that
// keyword); gives the ask's code, 7 without such a row.
ErrorCode inp_ask_inst_param(char* instanceName, const char* keyword, ParamValue* value, CircuitRecord* circuit,
                             int* type, InstanceHeader** instance, int* paramType, ParamValue* select);

// Sets one analysis parameter by keyword on a job; 7 for an empty keyword,
// an unknown analysis or an unknown keyword.
ErrorCode inp_set_job_param(int analysisType, CircuitRecord* circuit, JobHeader* job, const char* keyword,
                            ParamValue* value);

// Sets an instance parameter by keyword (first row of that keyword in the
// kind's instance table, exact case); 7 when no row has it.
ErrorCode inp_set_param_by_name(const char* keyword, ParamValue* value, CircuitRecord* circuit, int type,
                                InstanceHeader* instance);
