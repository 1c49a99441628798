// The pole-zero analysis ("PZ") and its root search.
//
// The run, for the circuit's current PZ job:
//   1. pre-checks (transmission lines, shorted input or output, unit
//      transfer function);
//   2. the operating point, then one small-signal load so that the devices
//      keep their linearised values;
//   3. for poles, then for zeros: the pole-zero matrix M(s) is made from the
//      devices' pzPrepare operations, its solution column is replaced by
//      the drive vector (after adding it into the balance column), and the
//      root search finds the s where det M(s) vanishes;
//   4. the roots are written as one complex plot, "pole(i)" then "zero(i)";
//   5. the circuit is set up on its ordinary matrix again, so that later
//      jobs of the task load through valid element references.
//
// The root search works on det M(s) as a complex mantissa with a power of
// two exponent, deflated by the roots already found. It walks the real
// axis outward from 0 with tenfold guesses, closes in on sign changes of
// the deflated determinant with parabola fits, and from a minimum of its
// magnitude that stays away from zero searches the upper half plane with
// Muller's method.
#pragma once

#include "circuit/circuit.h"

// One evaluation of the determinant at a complex frequency.
struct PzTrialPoint {
    ComplexValue s;
    ComplexValue detRaw;
    ComplexValue detDeflated;
    PzTrialPoint* next;
    PzTrialPoint* prev;
    int expRaw;
    int expDeflated;
    int multiplicity;
    int flags;
    int seq;
    int repeatCount;
};

static_assert(std::is_trivial_v<PzTrialPoint>);

enum : int {
    PZ_TRIAL_ROOT = 0x2,
    PZ_TRIAL_MINIMUM = 0x10,
};

// The run operation of the PZ row of the analysis table.
ErrorCode PZrun(CircuitRecord* circuit, int restart);

ErrorCode PZcheckCircuit(CircuitRecord* circuit);
ErrorCode CKTpzMatrixSetup(CircuitRecord* circuit, int rootKind);
ErrorCode CKTpzMatrixLoad(CircuitRecord* circuit, ComplexValue* s);
ErrorCode PZwriteResults(CircuitRecord* circuit);

// Finds the roots of det M(s); the roots, in ascending order of real and
// then imaginary part, become *list, their count (a complex root counting
// two, a repeated root again) *count.
ErrorCode CKTpzRootSearch(CircuitRecord* circuit, PzTrialPoint** list, int* count);

// Releases a root list.
void CKTpzFreeRoots(PzTrialPoint* list);

// a * 2^ea + b * 2^eb for real mantissas, normalised.
void pzScaledAdd(double a, int ea, double b, int eb, double* mantissa, int* exponent);
