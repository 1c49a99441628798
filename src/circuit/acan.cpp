// The AC small-signal analysis: the operating point, the devices' small-
// signal parameters, then one complex solve per frequency of a decade,
// octave or linear sweep, with pause and resume.
#include "circuit/analysis_runs.h"

#include "circuit/analysis_jobs.h"
#include "circuit/codemodel.h"
#include "circuit/frontend_interface.h"
#include "circuit/newton.h"
#include "circuit/opsolve.h"
#include "circuit/run.h"
#include "circuit/util/memory.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double TWO_PI = 6.283185307179586;
// The plot of the AC run that paused, kept for its resumption.
void* ACkeptPlot = nullptr;
AcJob* ACpausedJob = nullptr;

// The general times at the start of the sweep; their growth is the AC
// share.
struct AcTimeSnapshot {
    double load;
    double factor;
    double solve;
    double combine;
    double sync;
};

AcTimeSnapshot ACsnapshot(const CircuitStatistics* statistics)
{
    return { statistics->loadTime, statistics->factorTime, statistics->solveTime, statistics->combineTime,
        statistics->syncTime };
}

void ACaccount(CircuitRecord* circuit, double startTime, const AcTimeSnapshot& before)
{
    CircuitStatistics* statistics = circuit->statistics;
    statistics->acTime += CKTclock() - startTime;
    statistics->acLoadTime += statistics->loadTime - before.load;
    statistics->acFactorTime += statistics->factorTime - before.factor;
    statistics->acSolveTime += statistics->solveTime - before.solve;
    statistics->acCombineTime += statistics->combineTime - before.combine;
    statistics->acSyncTime += statistics->syncTime - before.sync;
}

ErrorCode ACoperatingPoint(CircuitRecord* circuit, int uic)
{
    ErrorCode error = CKTmixedOperatingPoint(
        circuit, circuit->itl1, modeDcOp | initJunction | uic, modeDcOp | initFloating | uic, 1);
    if (error) {
        std::printf("\nAC operating point failed -\n");
        CKTprintLastVoltages(circuit);
        std::fflush(stdout);
    }
    return error;
}

// One load in small-signal initialisation: the devices keep the
// conductances and capacitances of the operating point.
ErrorCode ACstoreSmallSignal(CircuitRecord* circuit)
{
    circuit->mode = modeDcOp | initSmallSignal;
    return CKTassemble(circuit);
}

bool ACisLogarithmic(int stepType)
{
    return stepType == STEP_DECADE || stepType == STEP_OCTAVE;
}

// The operating point as a plot of its own (option keepopinfo).
ErrorCode ACwriteOperatingPoint(CircuitRecord* circuit, JobHeader* job, int count, char** names)
{
    void* plot = nullptr;
    ErrorCode error
        = activeFrontEnd->plotBegin(circuit, job, "AC Operating Point", nullptr, IF_REAL, count, names, IF_REAL, &plot);
    if (error)
        return error;
    error = CKTwritePoint(circuit, plot, 0.0);
    if (activeFrontEnd->plotEnd)
        activeFrontEnd->plotEnd(plot);
    return error;
}

// The fresh start of a run: the frequency step, the operating point, the
// small-signal parameters and the plot.
ErrorCode ACstartRun(CircuitRecord* circuit, AcJob* job, int uic)
{
    if (job->numSteps < 1)
        job->numSteps = 1;
    switch (job->stepType) {
    case STEP_DECADE: job->freqDelta = std::exp(std::log(10.0) / job->numSteps); break;
    case STEP_OCTAVE: job->freqDelta = std::exp(std::log(2.0) / job->numSteps); break;
    case STEP_LINEAR:
        // n points from start to stop are n - 1 intervals; a single point
        // has no increment.
        job->freqDelta = job->numSteps >= 2 ? (job->fstop - job->fstart) / (job->numSteps - 1) : 0.0;
        break;
    default: return ERR_NO_PARAM;
    }

    if (ErrorCode error = ACoperatingPoint(circuit, uic))
        return error;
    if (ErrorCode error = ACstoreSmallSignal(circuit))
        return error;

    if (!activeFrontEnd || !activeFrontEnd->plotBegin || !activeFrontEnd->newUid)
        return ERR_UNSUPPORTED;
    int count = 0;
    char** names = nullptr;
    if (ErrorCode error = CKTnodeNameList(circuit, &count, &names))
        return error;
    JobHeader* header = &job->header;
    ErrorCode error = ERR_OK;
    if (circuit->optionFlags & OPTION_KEEPOPINFO)
        error = ACwriteOperatingPoint(circuit, header, count, names);
    char* frequency = nullptr;
    if (!error)
        error = activeFrontEnd->newUid(circuit, &frequency, nullptr, "frequency", UID_OTHER, nullptr);
    if (!error)
        error = activeFrontEnd->plotBegin(
            circuit, header, header->name, frequency, IF_REAL, count, names, IF_COMPLEX, &ACkeptPlot);
    mem_release(names);
    if (error)
        return error;
    if (ACisLogarithmic(job->stepType) && activeFrontEnd->plotAttributes)
        activeFrontEnd->plotAttributes(ACkeptPlot, nullptr, OUT_GRID_LOGARITHMIC, nullptr);
    return ERR_OK;
}

void ACforgetRun(AcJob* job)
{
    job->savedFreq = 0;
    ACpausedJob = nullptr;
    ACkeptPlot = nullptr;
}

} // namespace

ErrorCode ACrun(CircuitRecord* circuit, int restart)
{
    auto* job = reinterpret_cast<AcJob*>(circuit->currentJob);
    mif_call_context.analysisKind = MIF_ANALYSIS_DC;
    mif_call_context.analysisInit = 1;
    const double startTime = CKTclock();
    const int uic = circuit->mode & useInitialConditions;
    double frequency = 0;
    bool resuming = !restart && job->savedFreq != 0 && ACpausedJob == job && ACkeptPlot;
    if (resuming) {
        frequency = job->savedFreq;
        job->savedFreq = 0;
        ACpausedJob = nullptr;
        if (!activeFrontEnd || !activeFrontEnd->plotBegin)
            return ERR_UNSUPPORTED;
        if (ErrorCode error = activeFrontEnd->plotBegin(circuit, &job->header, job->header.name, nullptr, IF_REAL,
                PLOT_REOPEN, nullptr, PLOT_REOPEN, &ACkeptPlot)) {
            ACforgetRun(job);
            return error;
        }
    } else {
        ACforgetRun(job);
        if (ErrorCode error = ACstartRun(circuit, job, uic)) {
            ACkeptPlot = nullptr;
            return error;
        }
        frequency = job->fstart;
    }

    const bool logarithmic = ACisLogarithmic(job->stepType);
    const double tolerance
        = logarithmic ? job->freqDelta * job->fstop * circuit->reltol : job->freqDelta * circuit->reltol;

    mif_call_context.analysisInit = 1;
    mif_call_context.analysisKind = MIF_ANALYSIS_AC;
    const AcTimeSnapshot before = ACsnapshot(circuit->statistics);

    while (frequency <= job->fstop + tolerance) {
        if (activeFrontEnd->stopRequested && activeFrontEnd->stopRequested()) {
            job->savedFreq = frequency;
            ACpausedJob = job;
            return ERR_PAUSE;
        }
        circuit->omega = TWO_PI * frequency;

        // A source whose value depends on the frequency changes the
        // operating point.
        if (circuit->varHertz) {
            ErrorCode error = ACoperatingPoint(circuit, uic);
            if (!error)
                error = ACstoreSmallSignal(circuit);
            if (error) {
                ACaccount(circuit, startTime, before);
                ACforgetRun(job);
                return error;
            }
        }

        circuit->mode = modeSmallSignal | uic;
        ErrorCode error = CKTacSolve(circuit);
        if (!error)
            error = CKTacOutputPoint(circuit, ACkeptPlot, frequency);
        if (error) {
            // Left after a failed point, so that later asks know the solution
            // vectors hold a complex solution.
            circuit->currentAnalysis = RUNNING_AC;
            ACaccount(circuit, startTime, before);
            ACforgetRun(job);
            return error;
        }

        // A multiplier of 1 or an increment of 0 would never leave this
        // frequency: that sweep has one point.
        if (logarithmic) {
            if (job->freqDelta == 1.0)
                break;
            frequency *= job->freqDelta;
        } else if (job->stepType == STEP_LINEAR) {
            if (job->freqDelta == 0.0)
                break;
            frequency += job->freqDelta;
        } else {
            ACforgetRun(job);
            return ERR_IMPOSSIBLE;
        }
    }

    if (activeFrontEnd->plotEnd)
        activeFrontEnd->plotEnd(ACkeptPlot);
    ACforgetRun(job);
    circuit->currentAnalysis = 0;
    ACaccount(circuit, startTime, before);
    return ERR_OK;
}

void ACresetPausedRun()
{
    ACkeptPlot = nullptr;
    ACpausedJob = nullptr;
}
