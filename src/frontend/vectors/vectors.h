// Vectors and plots: every result of a run, every constant and every value
// a command computes is a vec_record, and vectors live in plots.
//
// A plot holds the vectors of one run (or raw-file section, or scratch
// area), newest first through vr_next, with a default scale. The list of
// plots starts at plot_first (newest first); plot_cur is the current plot.
// The constant plot ("const") exists from the start and is never destroyed.
//
// Lifetime: a vector linked into a plot belongs to the plot. A permanent
// vector (VF_PERMANENT) lives until it is freed explicitly; every other one
// is temporary and vec_gc frees it after the command that made it. vr_link
// is scratch space for the result chains of one command (vec_get) and is
// cleared by vec_gc.
//
// Name lookup: vec_get (name) -> plot prefix and wildcards -> vec_find_in_plot
// (as given, lower case, upper case, x(...) forms) -> vec_lookup (one plot)
// -> the constant plot -> "@device[param]" through the parameter query.
#pragma once

#include "circuit/param.h"

#include <cstdint>

struct WordListNode;
struct var_record;
struct kw_node;
struct plot_record;

// vr_flags bits.
enum : uint16_t {
    VF_REAL = 0x1,
    VF_COMPLEX = 0x2,
    VF_ACCUM = 0x8,
    VF_PLOT = 0x10,
    VF_MINGIVEN = 0x20,
    VF_MAXGIVEN = 0x40,
    VF_PERMANENT = 0x80,
};

// vr_gridtype and vr_plottype values.
enum : int {
    GRID_NONE = 0,
    GRID_LIN = 1,
    GRID_LOGLOG = 2,
    GRID_XLOG = 3,
    GRID_YLOG = 4,
    GRID_POLAR = 5,
    GRID_SMITH = 6,
    GRID_SMITHGRID = 7,
    PLOT_LIN = 0,
    PLOT_COMB = 1,
    PLOT_POINT = 2,
};

enum : int { VEC_MAXDIMS = 8 };

struct vec_record {
    char* vr_name;
    int vr_type;
    uint16_t vr_flags;
    double* vr_real;
    ComplexValue* vr_complex;
    double vr_min;
    double vr_max;
    int vr_gridtype;
    int vr_plottype;
    int vr_length;
    int vr_listed;
    int vr_linestyle;
    int vr_colorindex;
    const char* vr_color;
    int vr_numdims;
    int vr_dims[VEC_MAXDIMS];
    plot_record* vr_plot;
    vec_record* vr_next;
    vec_record* vr_link;
    vec_record* vr_scale;
    // Points the data arrays have room for (at least vr_length); they grow
    // by doubling while a run appends.
    int vr_capacity;
};

struct plot_record {
    char* pl_caption;
    char* pl_timestamp;
    char* pl_label;
    char* pl_id;
    vec_record* pl_dvecs;
    vec_record* pl_scalevec;
    plot_record* pl_link;
    WordListNode* pl_commands;
    var_record* pl_env;
    kw_node* pl_ccom;
    int pl_written;
    int pl_printscale;
};

extern plot_record* plot_first;
extern plot_record* plot_cur;
// The constant plot (identifier "const").
extern plot_record* plot_constants;
// The number the next plot identifier is formed with; starts at 1.
extern int plot_id_counter;

// A new vector record, not linked anywhere: a copy of the name, the type,
// real or complex (empty) data, one dimension of length 0.
vec_record* vec_alloc(const char* name, int type, bool complex);

// Links a vector into its plot (the current plot when vr_plot is unset),
// at the head of the list.
void vec_new(vec_record* vector);
vec_record* vec_copy(const vec_record* vector);
void vec_free(vec_record* vector);
// Frees every temporary vector of every plot and clears every vr_link.
void vec_gc();
vec_record* vec_get(const char* name);
vec_record* vec_find_in_plot(plot_record* plot, const char* name);
vec_record* vec_lookup(plot_record* plot, const char* name);
// The vector of an event node of the current circuit, made for a name that
// no vector of the plot matches (the caller owns it and its scale); null
// for no such node. Filled by the event-driven layer.
extern vec_record* (*vec_event_node_vector)(const char* name);
vec_record* vec_sort(vec_record* chain);
char* vec_short_name(const vec_record* vector);
bool vec_eq(const vec_record* a, const vec_record* b);
void vec_transpose(vec_record* vector);
vec_record* vec_split_family(vec_record* vector);
void vec_remove(const char* name);
int natural_compare(const char* a, const char* b);

// Appends one point (the growth is amortised: no allocation on most calls);
// a real value given to a complex vector gets imaginary part 0, a complex
// value given to a real vector keeps its real part. The first dimension
// follows the length.
void vec_append_real(vec_record* vector, double value);
void vec_append_complex(vec_record* vector, double real, double imag);
// The real part of point i.
double vec_real_at(const vec_record* vector, int i);

plot_record* plot_create(const char* kindName);
void plot_add(plot_record* plot);
void plot_select(const char* name);
bool plot_id_matches(const char* identifier, const char* text);
void killplot(plot_record* plot);
// The first plot whose identifier begins with the word, ignoring case.
plot_record* plot_find_by_type(const char* word);
// Takes a plot out of the list without freeing it; false when it was not
// in the list.
bool plot_unlink(plot_record* plot);
// Frees a plot that is in no list, with its vectors.
void plot_free_record(plot_record* plot);

// Makes the constant plot when it does not exist yet and installs the
// variable store's plot hooks. Start-up and tests call it.
void vec_init();
// Frees every plot, the constant plot included (vec_init makes it again),
// and resets the identifier counter (for tests).
void vec_reset();
