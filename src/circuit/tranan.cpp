// The time-step loop of the transient analysis: the choice of the next
// step, the solve with its retries and truncation-error control, and the
// acceptance of a point.
#include "circuit/tranan.h"

#include "circuit/analysis_jobs.h"
#include "circuit/breakpoints.h"
#include "circuit/codemodel.h"
#include "circuit/frontend_interface.h"
#include "circuit/integrate.h"
#include "circuit/newton.h"
#include "circuit/run.h"
#include "circuit/util/hooks.h"
#include "circuit/util/memory.h"
#include "circuit/util/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Appends the accepted time to the array the lossy lines read, growing it
// by the points the rest of the run is expected to need.
void TRANrecordTimePoint(CircuitRecord* circuit)
{
    if (!circuit->timePoints)
        return;
    circuit->timePointLast++;
    if (circuit->timePointLast >= circuit->timePointCapacity) {
        double span = std::max(circuit->maxStep, circuit->outputStep);
        double remaining = span > 0 ? std::ceil((circuit->finalTime - circuit->currentTime) / span) : 0.0;
        int more = std::max(static_cast<int>(std::clamp(remaining, 0.0, 1e6)), circuit->timePointGrowth);
        circuit->timePointCapacity += more;
        circuit->timePointGrowth = static_cast<int>(std::ceil(circuit->timePointGrowth * 1.4));
        circuit->timePoints = static_cast<double*>(
            mem_realloc(circuit->timePoints, static_cast<size_t>(circuit->timePointCapacity) * sizeof(double)));
    }
    circuit->timePoints[circuit->timePointLast] = circuit->currentTime;
}

// The breakpoints at or within minbreak of the present time are reached.
// The final time is never dropped: the run must land on it.
ErrorCode TRANdropReachedBreakpoints(CircuitRecord* circuit, const TranStepRules* rules)
{
    for (;;) {
        double first = circuit->breakpoints[0];
        bool reached = TRANsameTime(circuit->currentTime, first) || first - circuit->currentTime <= circuit->minbreak;
        if (!reached || first >= circuit->finalTime || TRANsameTime(first, circuit->finalTime))
            return ERR_OK;
        // A step-control note, like the convergence aids' progress: on the
        // standard error, so that the standard output keeps the reports.
        if (rules->reportDroppedBreakpoints && first <= circuit->currentTime + circuit->minbreak) {
            std::fprintf(stderr, "throwing out permanent breakpoint times <= current time (brk pt: %g)\n", first);
            std::fprintf(stderr, "ckt_time: %g    ckt_min_break: %g\n", circuit->currentTime, circuit->minbreak);
        }
        if (ErrorCode error = CKTdropBreakpoint(circuit))
            return error;
    }
}

// Vector k + 1 takes the former vector k, from maxord down to 0, and
// vector 0 reuses the former last one.
void TRANrotateStates(CircuitRecord* circuit)
{
    if (circuit->numStates <= 0)
        return;
    int last = std::min(circuit->maxord + 1, STATE_VECTOR_COUNT - 1);
    double* oldest = circuit->stateVectors[last];
    for (int k = last; k > 0; k--)
        circuit->stateVectors[k] = circuit->stateVectors[k - 1];
    circuit->stateVectors[0] = oldest;
}

ErrorCode TRANtimestepTooSmall(CircuitRecord* circuit)
{
    circuit->currentAnalysis = RUNNING_TRANSIENT;
    char* text = CKTnonconvergenceText(circuit, "Timestep too small");
    set_pending_error(text, nullptr);
    mem_release(text);
    return ERR_TIMESTEP_TOO_SMALL;
}

void TRANcopyState(CircuitRecord* circuit, int to, int from)
{
    if (circuit->numStates > 0 && circuit->stateVectors[to] && circuit->stateVectors[from])
        std::memcpy(circuit->stateVectors[to], circuit->stateVectors[from],
            static_cast<size_t>(circuit->numStates) * sizeof(double));
}

// The end of a run that will not be resumed: only a paused run keeps its
// plot for the next doAnalyses.
ErrorCode TRANfinish(CircuitRecord* circuit, TranRunState* run, ErrorCode result)
{
    TRANcompleteAccounting(circuit, run->steps.accounting);
    if (result != ERR_PAUSE)
        run->job->plot = nullptr;
    return result;
}

// Accepts the point at currentTime and writes it. True when the run ends
// here, with its result in *result.
bool TRANacceptPoint(CircuitRecord* circuit, TranRunState* run, ErrorCode* result)
{
    if (ErrorCode error = TRANacceptDevices(circuit)) {
        *result = TRANfinish(circuit, run, error);
        return true;
    }
    if (circuit->currentTime >= circuit->initTime) {
        if (ErrorCode written = CKTwritePoint(circuit, run->job->plot, circuit->currentTime)) {
            *result = TRANfinish(circuit, run, written);
            return true;
        }
    }
    switch (TRANendOfPoint(circuit)) {
    case TranPointEnd::goOn: return false;
    case TranPointEnd::ends:
        if (activeFrontEnd && activeFrontEnd->plotEnd)
            activeFrontEnd->plotEnd(run->job->plot);
        *result = TRANfinish(circuit, run, ERR_OK);
        return true;
    case TranPointEnd::pauses: *result = TRANfinish(circuit, run, ERR_PAUSE); return true;
    }
    return false;
}

} // namespace

// Chooses the step from the present time: the step limit, order 1 and a
// short step just after a breakpoint, the code-model request, the next
// breakpoint; then the step history and the state vectors move on.
ErrorCode TRANnextStep(CircuitRecord* circuit, const TranSteps* steps)
{
    circuit->stepSize = std::min(circuit->stepSize, circuit->maxStep);
    const double now = circuit->currentTime;
    if (TRANsameTime(now, mif_call_context.lastBreakpoint))
        circuit->integOrder = 1;

    const double* breaks = circuit->breakpoints;
    if (TRANsameTime(now, breaks[0]) || breaks[0] - now <= circuit->delmin) {
        circuit->integOrder = 1;
        double gap = breaks[1] - breaks[0];
        double limit = gap > 0 ? std::min(circuit->savedDelta, gap) : circuit->savedDelta;
        circuit->stepSize = std::min(circuit->stepSize, 0.1 * limit);
        if (steps->firstStep)
            circuit->stepSize /= 10;
    }

    double request = mif_call_context.temporaryBreakpoint;
    if (request <= now + circuit->stepSize) {
        circuit->savedDelta = circuit->stepSize;
        circuit->stepSize = request - now;
        mif_call_context.lastBreakpoint = request;
    } else {
        mif_call_context.lastBreakpoint = TRAN_NO_BREAKPOINT;
    }

    if (ErrorCode error = TRANdropReachedBreakpoints(circuit, steps->rules))
        return error;
    // A step that reaches the next breakpoint, or would end within minbreak
    // short of it (where it would be dropped unreached), lands on it.
    double next = circuit->breakpoints[0];
    if (now + circuit->stepSize >= next - circuit->minbreak) {
        circuit->breakFlag = 1;
        circuit->savedDelta = circuit->stepSize;
        circuit->stepSize = next - now;
    }

    for (int i = PAST_STEP_COUNT - 1; i > 0; i--)
        circuit->pastSteps[i] = circuit->pastSteps[i - 1];
    circuit->pastSteps[0] = circuit->stepSize;
    TRANrotateStates(circuit);
    return ERR_OK;
}

// Solves the step until it is accepted (0) or the run fails (its code).
ErrorCode TRANsolveStep(CircuitRecord* circuit, const TranSteps* steps)
{
    const double start = circuit->currentTime;
    const int uic = steps->uic;
    for (;;) {
        const double tried = circuit->stepSize;
        if (!(tried > 0))
            return TRANtimestepTooSmall(circuit);
        circuit->currentAnalysis = RUNNING_TRANSIENT;
        circuit->currentTime = start + tried;
        circuit->pastSteps[0] = tried;
        if (ErrorCode error = CKTintegrationCoeffs(circuit)) {
            circuit->currentTime = start;
            return error;
        }
        mif_call_context.temporaryBreakpoint = TRAN_NO_BREAKPOINT;
        circuit->convergenceAids->lastAttempt = circuit->delmin >= tried;

        ErrorCode solved = CKTnewtonSolve(circuit, circuit->itl4);
        circuit->statistics->timePointCount++;
        circuit->mode = modeTransient | initPredictor | uic;
        if (steps->firstStep) {
            TRANcopyState(circuit, 2, 1);
            TRANcopyState(circuit, 3, 1);
        }
        if (solved == ERR_SKIP_REST)
            return ERR_SKIP_REST;
        // A device that refuses the evaluation (its load's ERR_UNSUPPORTED,
        // its text pending) stops the run with that code: a shorter step
        // would meet the same refusal, and it is no convergence failure.
        if (solved == ERR_UNSUPPORTED) {
            circuit->currentTime = start;
            return solved;
        }
        if (!solved)
            CKTeventsAfterSolve(circuit);

        double request = mif_call_context.temporaryBreakpoint;
        if (solved) {
            circuit->currentTime = start;
            circuit->statistics->rejectedPoints++;
            circuit->stepSize *= 0.125;
            if (steps->firstStep)
                circuit->mode = modeTransient | initTransient | uic;
            circuit->integOrder = 1;
            CKTeventsRewind(circuit, start + circuit->stepSize);
        } else if (request < circuit->currentTime) {
            // A code model wants a breakpoint inside the step: go back and
            // land on it.
            circuit->savedDelta = circuit->stepSize;
            circuit->currentTime = start;
            circuit->stepSize = request - start;
            mif_call_context.lastBreakpoint = request;
            if (steps->firstStep)
                circuit->mode = modeTransient | initTransient | uic;
            circuit->integOrder = 1;
            CKTeventsRewind(circuit, start + circuit->stepSize);
            continue;
        } else if (steps->firstStep) {
            return ERR_OK;
        } else {
            double proposal = tried;
            if (ErrorCode error = CKTdevicesTruncate(circuit, &proposal))
                return error;
            if (proposal > 0.9 * tried) {
                if (circuit->integOrder == 1 && circuit->maxord > 1) {
                    circuit->integOrder = 2;
                    proposal = tried;
                    if (ErrorCode error = CKTdevicesTruncate(circuit, &proposal))
                        return error;
                    if (proposal <= 1.05 * tried)
                        circuit->integOrder = 1;
                }
                circuit->stepSize = proposal;
                return ERR_OK;
            }
            circuit->currentTime = start;
            circuit->statistics->rejectedPoints++;
            circuit->stepSize = proposal;
            CKTeventsRewind(circuit, start + circuit->stepSize);
        }

        if (circuit->stepSize <= circuit->delmin) {
            if (tried > circuit->delmin) {
                if (steps->rules->reportDelminRetry)
                    std::printf("delta at delmin\n");
                circuit->stepSize = circuit->delmin;
            } else {
                return TRANtimestepTooSmall(circuit);
            }
        }
    }
}

// The accepted-time array, the devices' accept and the breakpoint passed.
ErrorCode TRANacceptDevices(CircuitRecord* circuit)
{
    TRANrecordTimePoint(circuit);
    ErrorCode error = CKTdevicesAccept(circuit);
    // A breakpoint that this point landed on stays until the next step has
    // seen it (the landing time may round to just past it); one left
    // behind farther than that is dropped.
    double first = circuit->breakpoints[0];
    if (!error && first < circuit->currentTime && !TRANsameTime(first, circuit->currentTime))
        error = CKTdropBreakpoint(circuit);
    circuit->statistics->acceptedPoints++;
    circuit->breakFlag = 0;
    return error;
}

TranPointEnd TRANendOfPoint(CircuitRecord* circuit)
{
    circuit->statistics->iterationsAtPointStart = circuit->statistics->totalIterations;
    if (!circuit->autostopKnown || circuit->autostopEpoch != circuit->truncationEpoch) {
        circuit->autostopWanted = !utilHooks.measAutostopWanted || utilHooks.measAutostopWanted();
        circuit->autostopEpoch = circuit->truncationEpoch;
        circuit->autostopKnown = 1;
    }
    bool autostop = circuit->autostopWanted && utilHooks.measAutostopDone && utilHooks.measAutostopDone();
    if (autostop || std::fabs(circuit->currentTime - circuit->finalTime) < circuit->minbreak
        || TRANsameTime(circuit->currentTime, circuit->finalTime)) {
        circuit->currentAnalysis = 0;
        return TranPointEnd::ends;
    }
    if (activeFrontEnd && activeFrontEnd->stopRequested && activeFrontEnd->stopRequested()) {
        circuit->currentAnalysis = RUNNING_TRANSIENT;
        return TranPointEnd::pauses;
    }
    return TranPointEnd::goOn;
}

ErrorCode TRANrun(CircuitRecord* circuit, int restart)
{
    auto* job = reinterpret_cast<TranJob*>(circuit->currentJob);
    if (!job)
        return ERR_NO_ANALYSIS;
    static const TranStepRules rules { false, false };
    circuit->truncationEpoch++;
    TranRunState run {};
    run.job = job;
    run.steps.rules = &rules;
    run.steps.uic = job->mode & useInitialConditions;
    ErrorCode result = ERR_OK;

    // Only a paused run keeps its plot; any other run starts again.
    if (!restart && circuit->currentTime != 0 && job->plot) {
        if (ErrorCode error = TRANresumeRun(circuit, &run))
            return TRANfinish(circuit, &run, error);
    } else {
        if (ErrorCode error = TRANstartRun(circuit, &run)) {
            job->plot = nullptr;
            return error;
        }
        if (TRANacceptPoint(circuit, &run, &result))
            return result;
    }

    for (;;) {
        if (ErrorCode error = TRANnextStep(circuit, &run.steps))
            return TRANfinish(circuit, &run, error);
        if (ErrorCode error = CKTeventsBeforeStep(circuit))
            return TRANfinish(circuit, &run, error);
        if (ErrorCode error = TRANsolveStep(circuit, &run.steps))
            return TRANfinish(circuit, &run, error);
        CKTeventsCommit(circuit, circuit->currentTime);
        run.steps.firstStep = false;
        if (TRANacceptPoint(circuit, &run, &result))
            return result;
    }
}
