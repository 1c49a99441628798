// Vector types, plot kinds and the textual forms of vector shapes.
//
// A vector's vr_type is a row of the vector-type table (name and unit
// abbreviation; 19 built-in rows, deftype appends up to 131). A plot's
// identifier is its kind from the plot-kind table (the first row whose
// pattern occurs in the lower-cased plot name) followed by a number.
#pragma once

struct WordListNode;
struct vec_record;

// The built-in rows of the vector-type table.
enum : int {
    SV_NOTYPE = 0,
    SV_TIME = 1,
    SV_FREQUENCY = 2,
    SV_VOLTAGE = 3,
    SV_CURRENT = 4,
    SV_OUTPUT_N_DENS = 5,
    SV_OUTPUT_NOISE = 6,
    SV_INPUT_N_DENS = 7,
    SV_INPUT_NOISE = 8,
    SV_POLE = 9,
    SV_ZERO = 10,
    SV_SPARAM = 11,
    SV_TEMP = 12,
    SV_RES = 13,
    SV_IMPEDANCE = 14,
    SV_ADMITTANCE = 15,
    SV_POWER = 16,
    SV_PHASE = 17,
    SV_DB = 18,
};

enum : int {
    VEC_TYPE_ROWS = 132,
    VEC_TYPE_MAX_USED = 131,
    PLOT_KIND_ROWS = 512,
    PLOT_KIND_MAX_USED = 511,
};

struct vec_unit_type {
    char* name;
    char* abbrev;  // null when the type has none
};

struct plot_kind_pattern {
    char* kind;
    char* pattern;
};

int vec_type_by_name(const char* name);
// The type name of a row, or null past the rows in use.
const char* vec_type_name(int index);
const char* vec_type_abbrev(int index);
const char* plot_kind_of(const char* plotName);

// "2,3" from the sizes; "[1][0]" from the indices.
char* dims_to_text(const int* sizes, int count);
char* index_to_text(const int* indices, int count);
// 0 when the text is a valid dimension text (count and sizes filled), 1
// when not (count 0).
int dims_parse(const char* text, int* sizes, int* count);

void vec_describe(const vec_record* vector);

void com_deftype(WordListNode* words);
void com_settype(WordListNode* words);

// Back to the built-in rows (for tests).
void vec_types_reset();
