// The run operations of the DC transfer curve, the AC small-signal
// analysis and the DC transfer function.
//
// DCtrCurv sweeps one or two quantities (the DC value of an independent
// voltage or current source, the resistance of a resistor, the circuit
// temperature) and solves an operating point at every combination; the
// first level is the inner loop and gives the scale of the plot.
//   1. check that every step leads from its start to its stop;
//   2. find the swept elements, remember their values, set the starts;
//   3. per point: rotate the state vectors, Newton from the previous point
//      (a full operating point when that fails), write the point, advance
//      the inner level; a level past its stop sets the lower levels back to
//      their starts and advances the next one;
//   4. after the last point every swept value is restored.
//
// ACrun solves the operating point, lets the devices store their
// small-signal parameters, then solves the complex system at each
// frequency of a decade, octave or linear sweep.
//
// TFrun solves the operating point and reuses its factors with unit
// excitations: one at the input source gives the transfer function and the
// input resistance, one at the output gives the output resistance.
//
// DCtrCurv and ACrun poll the front end's stopRequested once per point and
// end with ERR_PAUSE (-1) when it answers yes; run again without the reset
// flag, they re-open their plot and go on from the point where they
// stopped.
#pragma once

#include "circuit/circuit.h"

ErrorCode DCtrCurv(CircuitRecord* circuit, int restart);
ErrorCode ACrun(CircuitRecord* circuit, int restart);
ErrorCode TFrun(CircuitRecord* circuit, int restart);

// Forgets the plots that paused DC and AC runs keep for their resumption
// (tests that run several sweeps in one process).
void DCresetPausedRun();
void ACresetPausedRun();
