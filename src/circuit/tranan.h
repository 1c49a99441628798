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
#include "circuit/util/numbers.h"

#include <cstdint>

// The run operation of the TRAN row of the analysis table.
ErrorCode TRANrun(CircuitRecord* circuit, int restart);

// --- The step helpers ---
// The transient run is made of them, and so is the periodic-steady-state
// run, which steps the same way: what it does beyond them is its own
// (the phase rules of its step, its output), and the few texts it prints
// on the way are the rules of TranStepRules.

// The code-model breakpoint request (and last breakpoint) when there is
// none.
constexpr double TRAN_NO_BREAKPOINT = 1e30;

// Two times within this many units in the last place are the same time.
constexpr int64_t TRAN_TIME_ULPS = 100;

inline bool TRANsameTime(double a, double b)
{
    return double_close_ulps(TRAN_TIME_ULPS, a, b);
}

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

// What a run adds to the transient's steps.
struct TranStepRules {
    // Each breakpoint dropped at or within minbreak of the present time is
    // reported on the standard error: "throwing out permanent breakpoint
    // times <= current time (brk pt: %g)\n" and "ckt_time: %g
    // ckt_min_break: %g\n".
    bool reportDroppedBreakpoints;
    // A failed step retried at delmin says "delta at delmin\n".
    bool reportDelminRetry;
};

// What a run keeps between its steps.
struct TranSteps {
    const TranStepRules* rules;
    int uic;         // the job's useInitialConditions bit
    bool firstStep;  // the step after the operating point is in progress
    TranAccounting accounting;
};

// The start of a run, in three steps:
//   1. TRANbeginRun: the accepted-time array (made only when the circuit
//      has lossy lines, with room for timePointCapacity entries), the
//      breakpoint table {0, finalTime} and the code-model layer's DC start;
//   2. the run opens its plot (TRANopenPlot names it);
//   3. TRANsolveInitialPoint: the requested breakpoints, the operating
//      point and its table, and the settings of the first step, which the
//      operating point's acceptance then begins.
void TRANbeginRun(CircuitRecord* circuit, double timePointCapacity);
// The run's output plot: "time" as its scale, the unknowns as its vectors.
ErrorCode TRANopenPlot(CircuitRecord* circuit, JobHeader* job, const char* plotName, void** plot);
// 0, or the failure to report (the run has not counted any transient
// statistics yet).
ErrorCode TRANsolveInitialPoint(CircuitRecord* circuit, TranSteps* steps, double firstStep);

// The front end's "stop when time = t" requests and the supply ramp become
// breakpoints.
ErrorCode TRANaddRequestedBreakpoints(CircuitRecord* circuit);

// One step from the present time:
//   1. TRANnextStep: the step limit, order 1 and a short step just after a
//      breakpoint, the code-model request, the breakpoints reached dropped,
//      the landing on the next one; the step history and the state
//      vectors move on;
//   2. TRANsolveStep: Newton at the new time until the step is accepted
//      (0, with the next step chosen by the devices' truncation error) or
//      the run fails ("Timestep too small" is 106 with its pending text;
//      a load's refusal, ERR_UNSUPPORTED, ends it with that code);
//   3. TRANacceptDevices: the accepted-time array, the devices' accept,
//      the breakpoint passed; then the run writes its point;
//   4. TRANendOfPoint: whether the run ends or pauses here.
ErrorCode TRANnextStep(CircuitRecord* circuit, const TranSteps* steps);
ErrorCode TRANsolveStep(CircuitRecord* circuit, const TranSteps* steps);
ErrorCode TRANacceptDevices(CircuitRecord* circuit);

enum class TranPointEnd { goOn, ends, pauses };
// After the point's output: the iterations of the next point count from
// here; the run ends at the final time (or on an automatic stop) with
// currentAnalysis 0, or pauses when the front end asks, with
// currentAnalysis RUNNING_TRANSIENT (the periodic-steady-state run too).
TranPointEnd TRANendOfPoint(CircuitRecord* circuit);

// Takes the statistics snapshot of a run.
void TRANtakeSnapshot(CircuitRecord* circuit, TranAccounting* accounting);

// Adds what the run used since the snapshot to the transient statistics.
void TRANcompleteAccounting(CircuitRecord* circuit, const TranAccounting& accounting);

// --- The transient run's own files (tranan.cpp, traninit.cpp) ---

struct TranJob;

// What one call of TRANrun keeps between its steps.
struct TranRunState {
    TranJob* job;
    TranSteps steps;
};

// The start of a run, up to the operating point that becomes the first
// accepted point. 0, or the failure to report.
ErrorCode TRANstartRun(CircuitRecord* circuit, TranRunState* run);

// The resumption of a paused run: the plot re-opened, the statistics
// snapshot taken. A plot that cannot be re-opened prints
// "Couldn't relink rawfile\n" and gives its code.
ErrorCode TRANresumeRun(CircuitRecord* circuit, TranRunState* run);
