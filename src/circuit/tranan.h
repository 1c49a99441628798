// The transient analysis ("TRAN"): the circuit's response from time 0 to
// the final time, with every accepted point sent to the front end.
//
// A run, from its start:
//   1. the first step, the accepted-time array (lossy lines read it), the
//      breakpoint table {0, finalTime} and the output plot ("time" as its
//      scale);
//   2. the operating point in modeTransientOp (or, with uic, one load that
//      lets the devices take their initial conditions) and the table
//      "Initial Transient Solution";
//   3. the operating point is the first accepted point, at time 0;
//   4. per step: limit the step (maxStep, the next breakpoint, order 1 and
//      a short step just after a breakpoint), rotate the state vectors,
//      solve with Newton; a failed solve retries at 1/8 of the step, a
//      converged one is judged by the devices' truncation error, which
//      also chooses the next step and whether order 2 may be used;
//   5. accept: the devices see the point (sources add their next corners
//      as breakpoints), the point goes to the front end, and the run ends
//      at the final time, on an automatic stop, or pauses when the front
//      end asks.
// A paused run keeps its time, breakpoints, states and plot; the next
// doAnalyses without reset resumes it with the next step.
//
// Results: 0 at the final time (or an automatic stop), -1 (ERR_PAUSE) when
// the front end asked to stop, 106 (ERR_TIMESTEP_TOO_SMALL) with the
// non-convergence text as the pending error message, or the failure of a
// step (operating point, integration, device truncation or accept,
// output).
#pragma once

#include "circuit/circuit.h"

// The run operation of the TRAN row of the analysis table.
ErrorCode TRANrun(CircuitRecord* circuit, int restart);

// --- Shared by the run's own files (tranan.cpp, traninit.cpp) ---

struct TranJob;

// The code-model breakpoint request (and last breakpoint) when there is
// none.
constexpr double TRAN_NO_BREAKPOINT = 1e30;

// The statistics at the start (or resumption) of a run, against which the
// transient share of the totals is counted when the run returns.
struct TranAccounting {
    double clock;
    int totalIterations;
    double factorTime;
    double solveTime;
    double loadTime;
    double combineTime;
    double syncTime;
};

// What one call of TRANrun keeps between its steps.
struct TranRunState {
    TranJob* job;
    int uic; // the job's useInitialConditions bit
    bool firstStep; // the step after the operating point is in progress
    TranAccounting accounting;
};

// The start of a run, up to the operating point that becomes the first
// accepted point. 0, or the failure to report (the run has not counted
// any transient statistics yet).
ErrorCode TRANstartRun(CircuitRecord* circuit, TranRunState* run);

// The resumption of a paused run: the plot re-opened, the statistics
// snapshot taken. A plot that cannot be re-opened prints
// "Couldn't relink rawfile\n" and gives its code.
ErrorCode TRANresumeRun(CircuitRecord* circuit, TranRunState* run);

// The front end's "stop when time = t" requests and the supply ramp become
// breakpoints (the periodic-steady-state run places them too).
ErrorCode TRANaddRequestedBreakpoints(CircuitRecord* circuit);

// Takes the statistics snapshot of a run.
void TRANtakeSnapshot(CircuitRecord* circuit, TranAccounting* accounting);

// Adds what the run used since the snapshot to the transient statistics.
void TRANcompleteAccounting(CircuitRecord* circuit, const TranAccounting& accounting);
