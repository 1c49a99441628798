// Sub-cards of the numerical-device models (NUMD, NUMD2, NBJT, NBJT2, NUMOS).
//
// These models are not described by keyword pairs on the ".model" line but
// by a small card language on its continuation lines: each line names a
// sub-card (mesh, doping, material, contact, ...) followed by that sub-card's
// parameters. When such a model is made, inp_numdev_cards reads the lines:
//   1. a line "+ + ..." continues the sub-card of the line before it;
//   2. an empty line or one beginning "#", "$" or "*" is a comment and ends
//      the current sub-card;
//   3. any other line names a sub-card kind (any unambiguous prefix of its
//      name, case ignored); a new, empty sub-card of that kind is added to
//      the model through the kind's add operation, and each parameter of
//      the line ("^" in front of a flag clears it) is set through the kind's
//      set operation. "title" and "comment" lines are skipped, "end" stops.
// Problems become texts for the ".model" card; a failing add or set
// operation ends the reading with its code.
#pragma once

#include "circuit/numdev_card.h"

struct CircuitRecord;
struct inp_model;
struct inp_symtab;

// The numerical-device component's table of NUMDEV_CARD_KINDS kinds, set at
// start-up by the program that links that component; null when none is
// built, and then no numerical model can be made.
extern const NumdevCardKind* inp_numdev_card_table;

// Reads the continuation lines of the entry's ".model" card into sub-cards
// of its (already made) model. *texts receives the collected problems (or
// null) for the ".model" card. Gives the first non-zero code of an add or
// set operation, ERR_UNSUPPORTED when there is no card table, else 0.
ErrorCode inp_numdev_cards(CircuitRecord* circuit, inp_model* entry, inp_symtab* table, char** texts);

// The index of the sub-card kind that the word names (a prefix of its
// name, case ignored); -1 when none, -2 when several kinds fit.
int inp_numdev_card_kind(const char* word);

// The row of the word among the rows: a keyword equal to it (case ignored)
// at once, else the first row of which it is a prefix; -1 when none, -2
// when rows of different ids both fit (rows of one id are aliases).
int inp_numdev_param_index(const char* word, const ParamDescriptor* rows, int count);
