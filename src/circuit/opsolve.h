// The DC operating point and the "OP" analysis.
//
// CKTsolveOperatingPoint tries, in this order, until one succeeds:
//   1. plain Newton from the first mode (skipped with the option noopiter);
//   2. gmin stepping when gminsteps > 0: a conductance diagGmin on every
//      diagonal, lowered towards gmin step by step (dynamic when gminsteps
//      is 1, classic with gminsteps fixed steps otherwise), then a final
//      solve at gshunt;
//   3. source stepping when srcsteps > 0: every independent source scaled
//      by srcFact, raised from 0 to 1 (dynamic when srcsteps is 1, classic
//      with srcsteps fixed steps otherwise).
// The first mode carries initJunction and the continuation mode
// initFloating, each with the analysis's DC mode bit and the job's
// useInitialConditions bit. Stepping iterations use itl2 as their limit;
// the final solves use the limit given.
//
// Progress goes to the standard error stream ("Trying gmin = ...",
// "Supplies reduced to ...") and through the front end's reportError as
// notes (shown with printinfo) and warnings.
#pragma once

#include "circuit/circuit.h"

ErrorCode CKTsolveOperatingPoint(int iterationLimit, CircuitRecord* circuit, int firstMode, int continuationMode);

ErrorCode CKTgminStepDynamic(int firstMode, CircuitRecord* circuit, int continuationMode, int iterationLimit);
ErrorCode CKTgminStepClassic(int firstMode, int continuationMode, CircuitRecord* circuit, int iterationLimit);
ErrorCode CKTsourceStepDynamic(int firstMode, CircuitRecord* circuit, int continuationMode);
ErrorCode CKTsourceStepClassic(int firstMode, CircuitRecord* circuit, int continuationMode);

// The run operation of "OP": the operating point, one small-signal load,
// and the point to the front end. After a failure "\nDC solution
// failed -\n" and the last-voltages table go to the standard output.
ErrorCode OPrun(CircuitRecord* circuit, int reset);
