// Running a task and the per-point services that the analyses share.
//
// doAnalyses (task.h) runs a task:
//   1. copy the task's options into the circuit and print the temperatures;
//   2. with the reset flag: CKTteardownDevices, CKTsetupDevices (device
//      preparations, matrix, state and solution vectors), CKTtemperatureAll;
//   3. every job in analysis-type order, newest first within a type: its
//      prepare operation, CKTapplyInitialConditions when the analysis wants
//      them, then its run operation.
// The analyses send points with CKTwritePoint / CKTacOutputPoint and let
// the devices see accepted time points through CKTdevicesAccept.
#pragma once

#include "circuit/circuit.h"
#include "circuit/task.h"

// The front end's clock (the elapsed-seconds slot), in seconds.
double CKTclock();

ErrorCode CKTsetupDevices(CircuitRecord* circuit);
ErrorCode CKTteardownDevices(CircuitRecord* circuit);
ErrorCode CKTtemperatureAll(CircuitRecord* circuit);
ErrorCode CKTapplyInitialConditions(CircuitRecord* circuit);

// Makes the six solution vectors for the present matrix (8 when one cannot
// be made) and asks for a real and a complex reordering.
ErrorCode CKTsolverVectorsInit(CircuitRecord* circuit);
// Destroys the matrix and frees the solution vectors.
void CKTsolverFree(CircuitRecord* circuit);

ErrorCode CKTdevicesAccept(CircuitRecord* circuit);

// One real point to the front end: the value of every unknown after ground
// in node-list order, read from rhsOld at the unknown's own equation; then
// every kind's stateDump.
ErrorCode CKTwritePoint(CircuitRecord* circuit, void* plot, double reference);

// One complex point (rhsOld, irhsOld), the same unknowns in the same order.
ErrorCode CKTacOutputPoint(CircuitRecord* circuit, void* plot, double frequency);

// Every kind's statsPrint on the front end's output stream, when set up.
void CKTdeviceStatistics(CircuitRecord* circuit);
