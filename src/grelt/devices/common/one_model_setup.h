// What the prepare, temp and load operations of the one-dimensional kinds
// (NUMD, NBJT) do for a whole model: the missing cards and their defaults,
// the card setups in their order, and the solver settings of the model.
#pragma once

#include "circuit/util/errors.h"
#include "grelt/input/global_cards.h"

struct NumericalModel;
struct CircuitRecord;
struct InstanceHeader;
struct OneDimDevice;
struct SparseMatrix;
struct MeshLineRec;
struct DomainBoxRec;
struct OptionsCardRec;

// The first steps of every kind's card setup: the missing integration
// record and one-per-model cards, the kind's defaults, the models card
// (its temperature settings copied) and the output card checked.
ErrorCode oneModelCommonCards(NumericalModel* model, NumericalKind kind, double reltol);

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

// The instance's initial-condition file at prepare: its own when given,
// else the options card's ("%s.%s" with the instance name when the card
// sets unique; that name is owned through *derived, which a later call or
// oneInstanceIcFileFree releases); none without either.
void oneInstanceIcFile(char** icFile, char** derived, bool given, const OptionsCardRec* options,
                       const char* instanceName);
void oneInstanceIcFileFree(char** derived);

// The model's integration record for this step: the circuit's method and
// order, the history normalised by the time norm, the integration
// coefficients and, with predictor, the predictor coefficients.
void oneModelIntegration(NumericalModel* model, const CircuitRecord* circuit, bool predictor);

// The same history and order with the truncation-error constant, before
// the devices propose their steps.
void oneModelTruncation(NumericalModel* model, const CircuitRecord* circuit);

// The step back of a load whose device solve failed, the bias already
// set back: the node values into the solution, the Jacobian there and its
// refactorisation. A failing one prints its LU message, marks the instance
// as the circuit's trouble and gives ERR_BAD_MATRIX (the run fails, the
// process lives).
ErrorCode oneStepBack(OneDimDevice* device, CircuitRecord* circuit, InstanceHeader* instance);

// The refactorisation oneStepBack calls (sparse_refactor; a test may put
// a failing one here).
extern ErrorCode (*oneStepBackRefactor)(SparseMatrix* matrix);

// Every setting a load or small-signal solve of the model reads.
void oneModelLoadSettings(const NumericalModel* model);
