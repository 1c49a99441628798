// What the core shares with the code-model and event-driven layer.
//
// The layer itself lives above the core. The core keeps the call-context
// record that device code of code-model kinds reads (the circuit and
// instance of the call in progress, the load flags, the analysis kind, the
// breakpoint request, ...) and calls the layer's per-job services through
// a record of function pointers that the layer fills when it is linked in.
// Until then every service is empty and, since no circuit has event-driven
// instances, none is ever called.
#pragma once

#include "circuit/util/errors.h"

struct CircuitRecord;

// Analysis kinds of the call context.
enum : int {
    MIF_ANALYSIS_DC = 0,
    MIF_ANALYSIS_AC = 1,
    MIF_ANALYSIS_TRANSIENT = 2,
};

struct MifCallContext {
    int firstCall;        // set by circuit creation, cleared after every assembly
    int analysisInit;     // set when an analysis starts, cleared after every assembly
    int analysisKind;
    int callKind;         // 0 load, 1 event call
    double currentTime;   // event-driven time of the evaluation in progress
    void* currentInstance;
    CircuitRecord* circuit;
    const char* errorText;  // the last support-function error; "" before each call
    double temporaryBreakpoint;  // 1e30: none
    double lastBreakpoint;       // time of the last code-model breakpoint
    int automaticPartials;       // option autopartial
    int partialsRequested;
};

extern MifCallContext mif_call_context;

// The event-driven layer's services: the per-job preparations, run by
// doAnalyses before each job of a circuit with event-driven instances,
// and the steps the analyses call for such a circuit. A null entry means
// the layer is not present: such a circuit cannot be run.
struct EventDrivenServices {
    ErrorCode (*resetQueues)(CircuitRecord* circuit);
    ErrorCode (*allocData)(CircuitRecord* circuit);
    ErrorCode (*addJob)(CircuitRecord* circuit);
    ErrorCode (*bindPortPointers)(CircuitRecord* circuit);
    // The operating point alternating between the analog solution and
    // event-driven settling; 103 when either does not settle.
    ErrorCode (*dcConverge)(CircuitRecord* circuit, int firstMode, int continueMode, int limit, int callAll);
    void (*storeOpPoint)(CircuitRecord* circuit, int stepFlag, double time);
    double (*earliestEvent)(CircuitRecord* circuit);  // 1e30 when none
    void (*popOutputEvents)(CircuitRecord* circuit, double time);
    void (*popInstEvents)(CircuitRecord* circuit, double time);
    ErrorCode (*settle)(CircuitRecord* circuit);
    void (*callInstance)(CircuitRecord* circuit, int instance);
    void (*commitTime)(CircuitRecord* circuit, double time);
    void (*rewindNodes)(CircuitRecord* circuit, double time);
    void (*rewindStates)(CircuitRecord* circuit, double time);
    void (*rewindMessages)(CircuitRecord* circuit, double time);
    void (*rewindInstQueue)(CircuitRecord* circuit, double time);
    void (*rewindOutputQueue)(CircuitRecord* circuit, double time);
    // Frees the layer's data of a circuit being destroyed.
    void (*release)(CircuitRecord* circuit);
};

extern EventDrivenServices eventDrivenServices;

// Clears the call context and the services (tests).
void mif_context_reset();

// The steps the analyses take for a circuit with event-driven instances;
// each does nothing for a circuit without them.
bool CKThasEvents(const CircuitRecord* circuit);
// The operating point: the analog solver alone, or the alternation with
// the event-driven part followed by the storing of the event-node values
// (step flag, time 0).
ErrorCode CKTmixedOperatingPoint(CircuitRecord* circuit, int limit, int firstMode, int continueMode, int stepFlag);
// A DC sweep point at the sweep value: the alternation at the first point;
// at later points a Newton solve and the hybrid calls, with the
// alternation only when they disagree.
ErrorCode CKTmixedSweepPoint(CircuitRecord* circuit, int newtonLimit, int opLimit, int firstMode, int continueMode,
                             bool firstPoint, double sweepValue);
// Transient, before the step from the present time: every event due up
// to the step's end is taken and settled, and the step shortened to land
// on the code models' breakpoint or the next breakpoint inside it.
ErrorCode CKTeventsBeforeStep(CircuitRecord* circuit);
// Transient, after a Newton solve at the new time: the hybrid calls.
void CKTeventsAfterSolve(CircuitRecord* circuit);
// Transient, a rejected point: back to the time the new step reaches.
void CKTeventsRewind(CircuitRecord* circuit, double time);
// Transient, an accepted point.
void CKTeventsCommit(CircuitRecord* circuit, double time);
