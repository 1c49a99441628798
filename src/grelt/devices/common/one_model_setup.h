// What the prepare, temp and load operations of the one-dimensional kinds
// (NUMD, NBJT) do for a whole model: the missing cards and their defaults,
// the card setups in their order, and the solver settings of the model.
#pragma once

#include "circuit/util/errors.h"
#include "grelt/input/global_cards.h"

struct NumericalModel;
struct MeshLineRec;
struct DomainBoxRec;

// Makes the missing integration record and method, models, options and
// output cards, writes the kind's defaults (dreltol from reltol) and runs
// the card setups up to the doping profiles; *lines and *domains are the
// temporary mesh-line and domain lists (the caller frees them). The first
// failing step's code.
ErrorCode oneModelCards(NumericalModel* model, NumericalKind kind, double reltol, MeshLineRec** lines, int* lineCount,
                        DomainBoxRec** domains);

// The models card's settings (bgn, conctau, tmpmob, conmob) into the
// solver settings, as the temperature pass needs them.
void oneModelTempSettings(const NumericalModel* model);

// Every setting a load or small-signal solve of the model reads.
void oneModelLoadSettings(const NumericalModel* model);
