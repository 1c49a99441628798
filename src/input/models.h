// Model cards and the models made from them.
//
// The first pass of a build reads every ".model" card: the card's type word
// (with its level and version for the families that have them) chooses the
// device kind, and name, kind and card go into the model list. The model
// itself is made in the circuit only when an element card first names it,
// with the parameters of its card; unused models cost nothing and their
// parameter errors appear only when they matter.
#pragma once

#include <cstddef>

struct CircuitRecord;
struct ModelHeader;
struct card_record;
struct inp_symtab;

struct inp_model {
    char* name;        // interned in the symbol table
    int deviceType;    // -1 when the kind is not available
    inp_model* next;
    int used;          // 1 once the model is made in the circuit
    card_record* card;  // the ".model" card, read again when the model is made
    ModelHeader* model;
    // The size range of a binned model, read from its card once, at the
    // first bin search that meets the entry (binState 0 until then; 1 when
    // the kind bins and the card holds all four limits, else -1).
    int binState;
    double binLimits[4];  // lmin, lmax, wmin, wmax
};

// The model list of the build in progress, in deck order.
extern inp_model* inp_model_list;

// The entry of exactly that name, or null; found through an index of the
// list, so a build with many models looks each name up in constant time.
inp_model* inp_model_find(const char* name);

// One entry of the list with its position in it (0 for the first).
struct inp_model_ref {
    inp_model* entry;
    size_t position;
};

// The entries whose names begin with the prefix, as the range [*first,
// *last) of an index sorted by name (valid until the list changes).
void inp_model_prefix_range(const char* prefix, const inp_model_ref** first, const inp_model_ref** last);

// Reads one ".model" card into the model list; gives the text for the
// card's errorText, or null.
char* inp_model_card(inp_symtab* table, card_record* card);

// Appends an entry unless one of that name exists (the first card wins).
void inp_model_register(char* name, int deviceType, card_record* card);
// 1 when an entry of exactly that name exists.
int inp_model_known(const char* name);
// Releases the entries (not their names, cards or models) and empties the
// list (and forgets the keyword index of the model tables).
void inp_free_models();
// Forgets the keyword index that inp_model_create keeps of the kinds'
// model tables.
void inp_model_rows_reset();

// The "level" value in the rest of a model card (1 when none); gives a
// message for an illegal level, or null.
const char* inp_model_level(const char* text, int* level);
// The "version" word in the rest of a model card ("default", with a warning
// on the standard output, when none), cut to fit the buffer.
void inp_model_version(const char* text, char* version, size_t size);

// Finds the model of that name, making it in the circuit when first used.
// On success *entry is set and the result is null; otherwise the result is
// the text for the card (and *entry is null when the name is unknown or its
// kind unavailable, unchanged when making the model failed).
char* inp_model_get(inp_model** entry, const char* name, CircuitRecord* circuit, inp_symtab* table);

// Makes the entry's model and sets the parameters of its card.
int inp_model_create(inp_model* entry, CircuitRecord* circuit, inp_symtab* table);

// Chooses, among the binned BSIM3 and BSIM4 models whose names begin with
// the given name, the one whose length and width ranges hold the "l" and
// "w" of the instance text (scaled by the variable "scale"). Gives 0.
int inp_model_bin(const char* name, CircuitRecord* circuit, inp_model** entry, inp_symtab* table,
                  const char* instanceText);

// True for the kinds whose models take part in binning: the BSIM3 (3.3),
// BSIM3v32, BSIM4 (4.7), BSIM4v4 and BSIM4v5 kinds (and BSIM4v2, BSIM4v3).
bool inp_model_kind_bins(const char* kindName);

// The name of the BSIM3 or BSIM4 kind that a MOSFET ".model" card's text
// selects by its level and version, when that kind is available; null for
// any other card. Prints nothing (inp_model_card warns of a missing
// version when it reads the card).
const char* inp_model_card_bsim_kind(const char* text);

// Reads the values that follow the keys in the text; 1 when every key was found.
int inp_line_values(const char* text, const char* const* keys, int count, double* values, int* found);

// 1 when x lies within 1e-15 of either end or strictly between them.
int inp_in_bin_range(double x, double low, double high);
