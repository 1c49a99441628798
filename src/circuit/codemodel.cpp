/*
 * Connects the analog solver to the event-driven layer through a table of function pointers and
 * one call context shared by the whole process. Operating points and transient step hooks first
 * ask whether the circuit has event instances, and without them fall back to the plain analog
 * solver or do nothing. The sweep point makes no such test, so its caller must have made it. The
 * context's currentTime is set before the layer is called to solve or settle, and carries the
 * sweep value during a DC sweep.
 */
#include "circuit/codemodel.h"

#include "circuit/circuit.h"
#include "circuit/newton.h"
#include "circuit/opsolve.h"

namespace {

MifCallContext MIFcontextAtStart()
{
    MifCallContext context {};
    // 1e30 stands for no request: it lies beyond any step end, so it never shortens a step.
    context.temporaryBreakpoint = 1e30;
    return context;
}

} // namespace

MifCallContext mif_call_context = MIFcontextAtStart();
EventDrivenServices eventDrivenServices = {};

void mif_context_reset()
{
    mif_call_context = MIFcontextAtStart();
    // Emptying the table makes CKThasEvents false for every circuit until services are installed
    // again.
    eventDrivenServices = EventDrivenServices {};
}

bool CKThasEvents(const CircuitRecord* circuit)
{
    // Only dcConverge is tested, yet the other services are called unchecked, so a table that sets
    // it must fill in the rest too.
    return circuit->eventState && circuit->eventState->instanceCount && eventDrivenServices.dcConverge;
}

ErrorCode CKTmixedOperatingPoint(CircuitRecord* circuit, int limit, int firstMode, int continueMode, int stepFlag)
{
    if (!CKThasEvents(circuit))
        return CKTsolveOperatingPoint(limit, circuit, firstMode, continueMode);
    mif_call_context.currentTime = 0;
    if (ErrorCode error = eventDrivenServices.dcConverge(circuit, firstMode, continueMode, limit, 1))
        return error;
    eventDrivenServices.storeOpPoint(circuit, stepFlag, 0.0);
    return ERR_OK;
}

namespace {

// The hybrid instances' calls after an analog solution.
void CKTcallHybrids(CircuitRecord* circuit)
{
    const EventState* state = circuit->eventState;
    for (int h = 0; h < state->hybridCount; h++)
        eventDrivenServices.callInstance(circuit, state->hybridIndices[h]);
}

} // namespace

ErrorCode CKTmixedSweepPoint(CircuitRecord* circuit, int newtonLimit, int opLimit, int firstMode, int continueMode,
                             bool firstPoint, double sweepValue)
{
    mif_call_context.currentTime = sweepValue;
    if (!firstPoint) {
        circuit->mode = continueMode;
        ErrorCode solved = CKTnewtonSolve(circuit, newtonLimit);
        // Cleared after Newton and before the hybrid calls, so that a set flag means these calls
        // changed an event node. A failed Newton solve or a changed node leads to the full
        // alternation below instead of an error.
        circuit->eventState->nodeChanged = 0;
        CKTcallHybrids(circuit);
        if (!solved && !circuit->eventState->nodeChanged)
            return ERR_OK;
    }
    if (ErrorCode error = eventDrivenServices.dcConverge(circuit, firstMode, continueMode, opLimit, firstPoint ? 1 : 0))
        return error;
    eventDrivenServices.storeOpPoint(circuit, 0, sweepValue);
    return ERR_OK;
}

ErrorCode CKTeventsBeforeStep(CircuitRecord* circuit)
{
    if (!CKThasEvents(circuit))
        return ERR_OK;
    const EventDrivenServices& events = eventDrivenServices;
    const double start = circuit->currentTime;
    if (start == 0 && !circuit->eventState->opAlternate) {
        if (ErrorCode error = events.settle(circuit))
            return error;
    }
    for (;;) {
        const double t = events.earliestEvent(circuit);
        // Recomputed in each pass because the step may have shrunk. From start 1 with step 4, an
        // event at 2 that requests a breakpoint at 3 cuts the step to 2; the next event at 6 then
        // lies past the end, 3, and the loop stops.
        const double end = start + circuit->stepSize;
        mif_call_context.currentTime = t;
        if (t > end)
            break;
        mif_call_context.temporaryBreakpoint = 1e30;
        events.popOutputEvents(circuit, t);
        events.popInstEvents(circuit, t);
        if (ErrorCode error = events.settle(circuit))
            return error;
        // The step lands on a breakpoint that falls inside it.
        double landing = end;
        // A candidate must lie more than minbreak after the start, or the step would all but
        // vanish, and not before t, whose events are already processed.
        for (double candidate : { mif_call_context.temporaryBreakpoint, circuit->breakpoints[0] }) {
            if (candidate > start + circuit->minbreak && candidate < landing && candidate >= t)
                landing = candidate;
        }
        circuit->stepSize = landing - start;
    }
    // The loop leaves the time of an event beyond the step in the context, so the start time is
    // put back.
    mif_call_context.currentTime = start;
    return ERR_OK;
}

void CKTeventsAfterSolve(CircuitRecord* circuit)
{
    if (!CKThasEvents(circuit))
        return;
    mif_call_context.currentTime = circuit->currentTime;
    CKTcallHybrids(circuit);
}

void CKTeventsRewind(CircuitRecord* circuit, double time)
{
    if (!CKThasEvents(circuit))
        return;
    const EventDrivenServices& events = eventDrivenServices;
    events.rewindNodes(circuit, time);
    events.rewindStates(circuit, time);
    events.rewindMessages(circuit, time);
    events.rewindInstQueue(circuit, time);
    events.rewindOutputQueue(circuit, time);
    circuit->eventState->backupCount++;
}

void CKTeventsCommit(CircuitRecord* circuit, double time)
{
    if (CKThasEvents(circuit))
        eventDrivenServices.commitTime(circuit, time);
}
