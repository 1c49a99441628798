// Load assembly, the Newton-Raphson iteration and the complex solution
// steps.
//
// One real Newton iteration:
//   1. CKTassemble: clear the matrix and rhs, call every kind's load, add
//      the shunt conductances, pin nodesets and initial conditions in the
//      first DC iterations;
//   2. preorder the matrix once, then reorder (mat_pivot_gmin) in the first
//      iterations or after a singular refactorisation, else refactor in
//      place (mat_factor_gmin), both with diagGmin on the diagonal;
//   3. solve into rhs; test convergence against rhsOld (CKTnewtonConverged);
//   4. move the initialisation state on (initJunction -> initFixed ->
//      initFloating, initTransient / initPredictor / initSmallSignal ->
//      initFloating), return once initFloating converges;
//   5. exchange rhs and rhsOld, so rhsOld always holds the newest solution
//      that the devices read.
// The small-signal analyses assemble with CKTacAssemble and solve once per
// frequency with CKTacSolve; the distortion analysis solves its own
// right-hand sides with CKTdistoSolve and the noise analysis solves the
// adjoint system with CKTnoiseAdjointSolve.
#pragma once

#include "circuit/circuit.h"

// The real load of every device kind for the circuit's mode. 0, or the
// first non-zero result of a device load.
ErrorCode CKTassemble(CircuitRecord* circuit);
// CKTassemble that also hands back, in *end, the clock read that closed
// the load time (set when it returns 0), for the next timing to start from.
ErrorCode CKTassembleTimed(CircuitRecord* circuit, double* end);

// Sets to 0 the existing elements of matrix row `equation` that lie in a
// voltage-node column. 1 when the row has an element in a branch-current
// column (those are left), else 0.
int CKTclearNodeRow(NodeRecord* nodeList, SparseMatrix* matrix, int equation);

// The complex (small-signal) load of every device kind at the circuit's
// omega.
ErrorCode CKTacAssemble(CircuitRecord* circuit);

// The Newton-Raphson iteration from the circuit's mode, with at least 100
// iterations allowed whatever the limit. 0 on convergence, 102 for a
// singular matrix (after the "singular matrix" warning), 103 for too many
// iterations, 1 for an initialisation state it cannot continue from, or a
// device or matrix failure.
ErrorCode CKTnewtonSolve(CircuitRecord* circuit, int iterationLimit);

// 1 when an unknown moved beyond tolerance between rhsOld and rhs (its
// equation goes to troubleNode), else the devices' convergence tests.
int CKTnewtonConverged(CircuitRecord* circuit);
// The test with the unknowns' part done: moved is the first unknown that
// moved (0 when none did); the devices' own checks follow.
int CKTnewtonConvergedAfter(CircuitRecord* circuit, int moved);
// The iteration's solve into rhs that also finds the first unknown that
// moved from rhsOld, as CKTnewtonConverged would (-1 when it only solved).
int CKTsolveTesting(CircuitRecord* circuit);

// Every kind's convCheck in type order, stopping (with 0) at the first kind
// after which nonConverged is set; a non-zero device result is returned.
ErrorCode CKTdevicesConverged(CircuitRecord* circuit);

// One complex solve at the circuit's omega; the solution ends in rhsOld
// (real parts) and irhsOld (imaginary parts).
ErrorCode CKTacSolve(CircuitRecord* circuit);

// As CKTacSolve, for right-hand sides that the distortion analysis has
// loaded itself: no assembly (except to reload the matrix after a singular
// refactorisation) and no timing.
ErrorCode CKTdistoSolve(CircuitRecord* circuit);

// Solves the transposed system for a unit current into the positive and
// out of the negative output equation; returns rhs (imaginary parts in
// irhs).
double* CKTnoiseAdjointSolve(CircuitRecord* circuit, int positiveEquation, int negativeEquation);
