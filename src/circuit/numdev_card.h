// The sub-card kinds of the numerical-device models (NUMD, NUMD2, NBJT,
// NBJT2, NUMOS), as the deck reader meets them and the numerical-device
// component provides them.
//
// A numerical model is not described by keyword pairs on its ".model" line
// but by sub-cards on the continuation lines: each names its kind (mesh,
// doping, material, ...) and then that kind's parameters. The component
// that owns the records hands the deck reader one table of the kinds; the
// reader only calls the two operations of each row.
#pragma once

#include "circuit/param.h"
#include "circuit/util/errors.h"

struct ModelHeader;

// One sub-card kind. Columns: name, description, parameter rows, the add
// operation (makes a sub-card of the kind on the model, linked in, and
// gives it out; a kind of one card per model gives the existing one) and
// the set operation (stores one parameter, by row id, on such a sub-card).
// A row whose name is null is a kind that is not built.
struct NumdevCardKind {
    const char* name;
    const char* description;
    const int* paramCount;
    const ParamDescriptor* params;
    ErrorCode (*addCard)(void** card, ModelHeader* model);
    ErrorCode (*setParam)(int id, ParamValue* value, void* card);
};

// The card table has these kinds, in this order (the order settles which
// kind a shared prefix names): "contact", "doping", "electrode",
// "boundary", "interface", "x.mesh", "y.mesh", "method", "mobility",
// "models", "physics", "material", "domain", "region", "options",
// "output".
enum : int { NUMDEV_CARD_KINDS = 16 };
