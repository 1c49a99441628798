// The start and the resumption of a transient run, the initial solution
// table and the transient statistics.
#include "circuit/tranan.h"

#include "circuit/analysis_jobs.h"
#include "circuit/breakpoints.h"
#include "circuit/codemodel.h"
#include "circuit/frontend_interface.h"
#include "circuit/models.h"
#include "circuit/opsolve.h"
#include "circuit/run.h"
#include "circuit/util/memory.h"
#include "frontend/vars/variables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// The stop-when kind of a db_list entry.
constexpr char TRAN_DB_STOP_WHEN = 4;

// The accepted-time array that the lossy transmission line reads: made
// only when the circuit has models of that kind.
void TRANresetTimePoints(CircuitRecord* circuit, double capacity)
{
    // This runs at the start of every fresh run, so the array of an earlier run is dropped first.
    // The pointer goes to null at once because the allocation below may not happen.
    mem_release(circuit->timePoints);
    circuit->timePoints = nullptr;
    circuit->timePointGrowth = 10;
    circuit->timePointLast = -1;
    // The array grows as points are accepted; a first size beyond a
    // million entries is not reserved up front.
    circuit->timePointCapacity = std::max(1, static_cast<int>(std::min(capacity, 1e6)));
    // A negative index or an empty model list leaves timePoints null although timePointCapacity is
    // already set, so a reader must test the pointer and not the capacity.
    int ltra = CKTdeviceTypeIndex("LTRA");
    if (ltra >= 0 && CKTmodelHead(circuit, ltra))
        circuit->timePoints = mem_alloc_array<double>(static_cast<size_t>(circuit->timePointCapacity));
}

// Rebuilds the table in ascending order with just the start and the end of the run, so finalTime
// must be set before the call. A minbreak that is already nonzero is kept; with delmin at 1e-15 a
// zero one becomes 1e-14.
void TRANresetBreakpoints(CircuitRecord* circuit)
{
    mem_release(circuit->breakpoints);
    circuit->breakpoints = mem_alloc_array<double>(2);
    circuit->breakpoints[0] = 0;
    circuit->breakpoints[1] = circuit->finalTime;
    circuit->breakpointCount = 2;
    if (circuit->minbreak == 0)
        circuit->minbreak = 10 * circuit->delmin;
}

// The node voltages and branch currents of the operating point; internal
// unknowns (a "#" other than "#branch" in the name) are left out.
void TRANprintInitialSolution(CircuitRecord* circuit)
{
    std::printf("\nInitial Transient Solution\n");
    std::printf("--------------------------\n\n");
    std::printf("%-30s %15s\n", "Node", "Voltage");
    std::printf("%-30s %15s\n", "----", "-------");
    // The first record of the list is skipped, and an empty list prints only the heading.
    for (NodeRecord* node = circuit->nodeList ? circuit->nodeList->next : nullptr; node; node = node->next) {
        const char* name = node->name ? node->name : "";
        // For example "out" and "v1#branch" are printed, while "q1#base" is not.
        if (std::strstr(name, "#branch") || !std::strchr(name, '#')) {
            // An equation number outside the solution vector prints as 0 instead of reading past
            // the end of rhsOld.
            double value = node->equation < circuit->solutionSize ? circuit->rhsOld[node->equation] : 0.0;
            std::printf("%-30s %15g\n", name, value);
        }
    }
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

// The front end's "stop when time = value" requests, and the supply ramp,
// become breakpoints.
ErrorCode TRANaddRequestedBreakpoints(CircuitRecord* circuit)
{
    // Other kinds of entry, and stops on something other than time, are passed over; the name
    // matches in either case, so "TIME" counts too.
    for (db_record* entry = db_list; entry; entry = entry->dr_next) {
        if (entry->dr_kind != TRAN_DB_STOP_WHEN || !entry->dr_node || strcasecmp(entry->dr_node, "time") != 0)
            continue;
        // "when time = t": the time is the second operand, a number.
        if (entry->dr_node2 || entry->dr_value2 <= 0)
            continue;
        // A failure ends the walk, and the breakpoints added before it stay in the table.
        if (ErrorCode error = CKTaddBreakpoint(circuit, entry->dr_value2))
            return error;
        if (zndebug_flag)
            std::printf("breakpoint set to time = %g\n", entry->dr_value2);
    }
    // Without a convergence-aids record there is no ramp, which is treated like a ramp time of 0.
    double ramp = circuit->convergenceAids ? circuit->convergenceAids->rampTime : 0;
    if (ramp > 0)
        return CKTaddBreakpoint(circuit, ramp);
    return ERR_OK;
}

// Pairs with TRANcompleteAccounting: the running totals are copied here and subtracted there, so
// the two must cover the same fields.
void TRANtakeSnapshot(CircuitRecord* circuit, TranAccounting* accounting)
{
    const CircuitStatistics* statistics = circuit->statistics;
    accounting->clock = CKTclock();
    accounting->totalIterations = statistics->totalIterations;
    accounting->factorTime = statistics->factorTime;
    accounting->solveTime = statistics->solveTime;
    accounting->loadTime = statistics->loadTime;
    accounting->combineTime = statistics->combineTime;
    accounting->syncTime = statistics->syncTime;
}

// Adds differences to the transient totals, so the parts of a paused and resumed run sum up: 120
// iterations at the snapshot and 500 now add 380. Calling it twice for one snapshot would count
// that stretch twice.
void TRANcompleteAccounting(CircuitRecord* circuit, const TranAccounting& accounting)
{
    CircuitStatistics* statistics = circuit->statistics;
    statistics->tranTime += CKTclock() - accounting.clock;
    statistics->transientIterations += statistics->totalIterations - accounting.totalIterations;
    statistics->tranFactorTime += statistics->factorTime - accounting.factorTime;
    statistics->tranSolveTime += statistics->solveTime - accounting.solveTime;
    statistics->tranLoadTime += statistics->loadTime - accounting.loadTime;
    statistics->tranCombineTime += statistics->combineTime - accounting.combineTime;
    statistics->tranSyncTime += statistics->syncTime - accounting.syncTime;
}

// The code-model layer is told DC here because the operating point is solved first;
// TRANsolveInitialPoint switches it to transient once that solution exists.
void TRANbeginRun(CircuitRecord* circuit, double timePointCapacity)
{
    TRANresetTimePoints(circuit, timePointCapacity);
    TRANresetBreakpoints(circuit);
    mif_call_context.analysisKind = MIF_ANALYSIS_DC;
    mif_call_context.analysisInit = 1;
}

ErrorCode TRANopenPlot(CircuitRecord* circuit, JobHeader* job, const char* plotName, void** plot)
{
    int count = 0;
    char** names = nullptr;
    if (ErrorCode error = CKTnodeNameList(circuit, &count, &names))
        return error;
    char* timeName = nullptr;
    // This result stands when no front end, or one without newUid, is active. Success below
    // therefore implies that activeFrontEnd is not null, which the next block relies on.
    ErrorCode error = ERR_UNSUPPORTED;
    if (activeFrontEnd && activeFrontEnd->newUid)
        error = activeFrontEnd->newUid(circuit, &timeName, nullptr, "time", UID_OTHER, nullptr);
    if (!error) {
        if (activeFrontEnd->plotBegin)
            error = activeFrontEnd->plotBegin(circuit, job, plotName, timeName, IF_REAL, count, names, IF_REAL, plot);
        else
            error = ERR_UNSUPPORTED;
    }
    // The name array is released on success and failure alike; only the array itself is freed
    // here, not the strings it points to.
    mem_release(names);
    return error;
}

ErrorCode TRANsolveInitialPoint(CircuitRecord* circuit, TranSteps* steps, double firstStep)
{
    const int uic = steps->uic;
    // The operating point is solved at time 0 with no step. The requested breakpoints go in after
    // TRANbeginRun has reset the table, or they would be lost.
    circuit->currentTime = 0;
    circuit->stepSize = 0;
    circuit->breakFlag = 1;
    if (ErrorCode error = TRANaddRequestedBreakpoints(circuit))
        return error;

    // The first mode starts from the junction guess and the second continues with floating
    // devices. The uic bit is carried in both, so the devices see it throughout the solution.
    ErrorCode error = CKTmixedOperatingPoint(
        circuit, circuit->itl1, modeTransientOp | initJunction | uic, modeTransientOp | initFloating | uic, 0);
    // This return comes before the snapshot, so steps->accounting is not filled and must not be
    // passed to TRANcompleteAccounting.
    if (error) {
        std::printf("\nTransient solution failed -\n");
        CKTprintLastVoltages(circuit);
        std::printf("\n");
        std::fflush(stdout);
        return error;
    }
    if (!opt_noacct && !opt_noinit)
        TRANprintInitialSolution(circuit);

    // The operating point itself counts as a time point.
    circuit->statistics->timePointCount++;
    mif_call_context.temporaryBreakpoint = TRAN_NO_BREAKPOINT;
    mif_call_context.lastBreakpoint = TRAN_NO_BREAKPOINT;
    circuit->integOrder = 1;
    for (double& past : circuit->pastSteps)
        past = circuit->maxStep;
    // Raised again because the analysis kind changes: the code models now start a transient
    // analysis, not a DC one.
    mif_call_context.analysisInit = 1;
    mif_call_context.analysisKind = MIF_ANALYSIS_TRANSIENT;
    circuit->stepSize = firstStep;
    circuit->mode = modeTransient | initTransient | uic;
    circuit->savedDelta = circuit->finalTime / 50;
    circuit->integCoeffs[0] = 0;
    circuit->integCoeffs[1] = 0;
    // The operating point becomes the previous state as well, so the first step integrates from it
    // and not from old contents.
    if (circuit->numStates > 0 && circuit->stateVectors[0] && circuit->stateVectors[1])
        std::memcpy(circuit->stateVectors[1], circuit->stateVectors[0],
            static_cast<size_t>(circuit->numStates) * sizeof(double));
    // Taken after the operating point, so its iterations and times stay out of the transient
    // share.
    TRANtakeSnapshot(circuit, &steps->accounting);
    steps->firstStep = true;
    return ERR_OK;
}

ErrorCode TRANstartRun(CircuitRecord* circuit, TranRunState* run)
{
    TranJob* job = run->job;
    // With finalTime 1, outputStep 0.125 and maxStep 0.25, the first step is min(0.01, 0.125) / 10
    // = 0.001, and the span of 0.25 gives room for 4 time points.
    const double firstStep = std::min(circuit->finalTime / 100, circuit->outputStep) / 10;
    const double span = std::max(circuit->maxStep, circuit->outputStep);
    // A span of 0 would divide by zero, so one entry is asked for instead.
    TRANbeginRun(circuit, span > 0 ? std::ceil(circuit->finalTime / span) : 1.0);
    // Cleared first, so that a failed opening does not leave the handle of an earlier plot in the
    // job.
    job->plot = nullptr;
    if (ErrorCode error = TRANopenPlot(circuit, &job->header, job->header.name, &job->plot))
        return error;
    return TRANsolveInitialPoint(circuit, &run->steps, firstStep);
}

ErrorCode TRANresumeRun(CircuitRecord* circuit, TranRunState* run)
{
    TranJob* job = run->job;
    // The state history of the paused run is still valid, so the mode asks for the predictor and
    // not for initTransient. Time, breakpoints and states are left untouched.
    circuit->mode = modeTransient | initPredictor | run->steps.uic;
    // A fresh snapshot keeps whatever was counted during the pause out of the transient totals. It
    // precedes the re-opening, so it is filled even when that fails.
    TRANtakeSnapshot(circuit, &run->steps.accounting);
    if (circuit->minbreak == 0)
        circuit->minbreak = 5e-5 * circuit->maxStep;
    ErrorCode error = ERR_UNSUPPORTED;
    // PLOT_REOPEN in place of the data types marks the call as a re-opening; no names are passed,
    // and job->plot still holds the handle from the first opening.
    if (activeFrontEnd && activeFrontEnd->plotBegin)
        error = activeFrontEnd->plotBegin(
            circuit, &job->header, job->header.name, nullptr, IF_REAL, PLOT_REOPEN, nullptr, PLOT_REOPEN, &job->plot);
    if (error) {
        std::fprintf(stderr, "Couldn't relink rawfile\n");
        std::fflush(stderr);
        return error;
    }
    // The step after the operating point belongs to the earlier call, so its special handling must
    // not be repeated.
    run->steps.firstStep = false;
    return ERR_OK;
}
