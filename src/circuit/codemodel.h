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

// The event-driven layer's per-job preparations, run by doAnalyses before
// each job of a circuit with event-driven instances. A null entry means the
// layer is not present: such a circuit cannot be run.
struct EventDrivenServices {
    ErrorCode (*resetQueues)(CircuitRecord* circuit);
    ErrorCode (*allocData)(CircuitRecord* circuit);
    ErrorCode (*addJob)(CircuitRecord* circuit);
    ErrorCode (*bindPortPointers)(CircuitRecord* circuit);
};

extern EventDrivenServices eventDrivenServices;

// Clears the call context and the services (tests).
void mif_context_reset();
