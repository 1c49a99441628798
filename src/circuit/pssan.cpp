// The periodic-steady-state run: the transient's start and steps (tranan.h)
// with the phase rules of the shooting method, the shooting cycles and the
// output period with its harmonics.
#include "circuit/pssan.h"

#include "circuit/codemodel.h"

#include "circuit/analysis_jobs.h"
#include "circuit/breakpoints.h"
#include "circuit/frontend_interface.h"
#include "circuit/run.h"
#include "circuit/tranan.h"
#include "circuit/util/memory.h"
#include "circuit/util/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The end of a cycle is its time within this many units in the last place.
constexpr int64_t PSS_CYCLE_ULPS = 10;
// The accepted points numbered 10 to 8201 of the stabilisation go into slots 0 to 8191; the ones
// before and after are not recorded.
constexpr int PSS_RECORDED_TIMES = 8192;
constexpr int PSS_FIRST_RECORDED = 10;
// Marks an error minimum not yet found and starts the swing extremes. PSSendCycle compares with it
// for equality, so the resets must use this same constant.
constexpr double PSS_LARGE = 1e30;

// The phases run in this order without going back: PSSendStabilisation enters shooting,
// PSSendCycle enters output, and the run finishes at the end of the output period.
enum class PssPhase { stabilisation, shooting, output };

// The transient's steps with the texts this run prints on the way.
constexpr TranStepRules PSS_STEP_RULES { true, true };

// The state of one PSSrun call. The arrays of unknowns have unknowns + 1 entries so that the
// equation number is the index; entry 0 is spare, except in the rows of store, where it holds the
// time.
struct PssRun {
    PssJob* job = nullptr;
    TranSteps steps {};
    PssPhase phase = PssPhase::stabilisation;
    int unknowns = 0;  // equations 1 to unknowns

    long accepted = 0;  // K
    std::vector<double> recordedTimes;
    double cycleStart = 0;  // P
    // The solution at the start of the current cycle; the error of a point is its distance from
    // this one.
    std::vector<double> x0;
    std::vector<double> largest;
    std::vector<double> smallest;
    // Carried over from one cycle to the next for the slope, unlike cyclePreviousError, which is
    // reset at the end of a cycle.
    double previousError = 0;
    double cyclePreviousError = PSS_LARGE;
    double cycleSmallestError = PSS_LARGE;
    double smallestErrorTime = 0;
    double slope = 0;
    int cycle = 0;  // n
    // Entry k of errors belongs to the k-th cycle, counted from 1, but entry k of frequencies is
    // the one set at that cycle's end. The k-th cycle therefore ran with frequencies[k - 1], and
    // the code that picks a final frequency depends on this shift.
    std::vector<double> errors;       // E
    std::vector<double> frequencies;  // F
    double referenceSum = 0;
    int dynamicCount = 0;
    double lastReferenceSum = 0;
    int lastDynamicCount = 0;
    double lastReference = 0;
    bool haveLastReference = false;
    // The step in force before the shooting phase began to impose its own, given back at the next
    // point with breakFlag set.
    double rememberedStep = 0;
    bool stepRemembered = false;

    std::vector<double> store;  // pssPoints rows of (time, unknowns)
    int storedRows = 0;
};

// Summed steps may land a rounding error short of the end, which the tolerance accepts; the second
// test catches a point beyond it.
inline bool PSSatCycleEnd(double time, double end)
{
    return double_close_ulps(PSS_CYCLE_ULPS, time, end) || time > end;
}

// Computed afresh at each call because the shooting changes pssFrequency between cycles.
double PSSperiod(const CircuitRecord* circuit)
{
    return 1.0 / circuit->pssFrequency;
}

// --- the start ---

// The transient's start with the period's first step, an accepted-time
// array of one period and the time-domain plot.
ErrorCode PSSstart(CircuitRecord* circuit, PssRun* run)
{
    const double period = PSSperiod(circuit);
    const double firstStep = std::min(period / 100, circuit->outputStep);
    const double span = std::max(circuit->maxStep, circuit->outputStep);
    TRANbeginRun(circuit, period / span + 0.5);
    PssJob* job = run->job;
    // Cleared before opening, so that after a failure PSSrun can tell from this pointer whether
    // there is a plot to end.
    job->timePlot = nullptr;
    if (ErrorCode error = TRANopenPlot(circuit, &job->header, "Time Domain Periodic Steady State", &job->timePlot))
        return error;
    return TRANsolveInitialPoint(circuit, &run->steps, firstStep);
}

// --- the step ---

// The step the truncation chose, changed by the phase.
void PSSphaseStep(CircuitRecord* circuit, PssRun* run)
{
    const double period = PSSperiod(circuit);
    switch (run->phase) {
    case PssPhase::stabilisation:
        break;
    case PssPhase::output:
        // The period's first sample is the point that ended the last shooting cycle, so pssPoints
        // samples need one step fewer: 101 points over 1 ms make steps of 10 us.
        circuit->stepSize = period / (circuit->pssPoints - 1);
        break;
    case PssPhase::shooting:
        if (!circuit->breakFlag) {
            if (!run->stepRemembered) {
                run->rememberedStep = circuit->stepSize;
                run->stepRemembered = true;
            }
            // Before the first cycle has ended there is no reference to
            // compare with: the coarser of the two steps.
            bool fine
                = run->haveLastReference && 100 * run->lastReference > run->errors[static_cast<size_t>(run->cycle)];
            // The finer step is for cycles that start near convergence. With a last reference of
            // 1e-4, a last error below 1e-2 changes 10000 steps per period into 100000.
            circuit->stepSize = fine ? period / 1e5 : period / 1e4;
        } else if (run->stepRemembered) {
            circuit->stepSize = run->rememberedStep;
            run->stepRemembered = false;
        }
        break;
    }
}

// --- the phases ---

void PSSkeepSolution(CircuitRecord* circuit, PssRun* run)
{
    for (int i = 1; i <= run->unknowns; i++)
        run->x0[static_cast<size_t>(i)] = circuit->rhsOld[i];
}

// The extremes start crossed over, so the first point of a cycle sets both of them.
void PSSresetSwings(PssRun* run)
{
    std::fill(run->largest.begin(), run->largest.end(), -PSS_LARGE);
    std::fill(run->smallest.begin(), run->smallest.end(), PSS_LARGE);
}

// Runs at the point that reaches stabTime. It settles the frequency guess, then makes this point
// the start of the first shooting cycle: its time, its solution, the breakpoint that ends it and
// empty swings.
ErrorCode PSSendStabilisation(CircuitRecord* circuit, PssRun* run)
{
    double sum = 0;
    const long K = run->accepted;
    if (K < PSS_RECORDED_TIMES) {
        // Point K went into slot K - 10, so K - 9 slots are filled. With ten points or fewer there
        // is no interval to add, the sum stays 0 and the frequency guess is left as given.
        long recorded = std::max(0L, std::min<long>(K - PSS_FIRST_RECORDED + 1, PSS_RECORDED_TIMES));
        for (long i = 1; i < recorded; i++) {
            if (run->recordedTimes[static_cast<size_t>(i)] > 0)
                sum += run->recordedTimes[static_cast<size_t>(i)] - run->recordedTimes[static_cast<size_t>(i - 1)];
        }
        sum /= static_cast<double>(K);
    } else {
        for (double t : run->recordedTimes)
            sum += t;
        sum *= 1.0 / PSS_RECORDED_TIMES;
    }
    const double meanStep = sum;
    // A reference, so an assignment to f changes the circuit's frequency at once, and with it the
    // period that PSSperiod and PSSphaseStep work from.
    double& f = circuit->pssFrequency;
    // A period is taken as ten times meanStep. With 1e-5 that suggests 10000 Hz: a guess between
    // 9000 and 11000 Hz is kept, and one outside is replaced.
    if (meanStep > 0 && (f > 1.1 / (10 * meanStep) || f < 0.9 / (10 * meanStep))) {
        f = 1 / (10 * meanStep);
        std::printf("Frequency initial guess changed to %g from stabilization transient analysis.\n", f);
    }
    run->frequencies[0] = f;
    run->cycleStart = circuit->currentTime;
    // The run has just reached the old finalTime, so it has to move on before PSSaccept asks
    // TRANendOfPoint whether to stop. Two periods put it beyond the breakpoint that closes the
    // cycle.
    circuit->finalTime = run->cycleStart + 2 / f;
    if (ErrorCode error = CKTaddBreakpoint(circuit, run->cycleStart + 1 / f))
        return error;
    std::printf("Exiting from stabilization.\n");
    std::printf("Time of first shooting evaluation will be %1.10g.\n", run->cycleStart + 1 / f);
    run->phase = PssPhase::shooting;
    PSSkeepSolution(circuit, run);
    std::printf("RHS on exiting from stabilization: ");
    for (int i = 1; i <= run->unknowns; i++)
        std::printf("%-15g ", run->x0[static_cast<size_t>(i)]);
    std::printf("\n");
    PSSresetSwings(run);
    return ERR_OK;
}

// 0 to go on; ERR_UNSUPPORTED when the shooting cannot go on (the texts
// are printed), or another failure.
ErrorCode PSSendCycle(CircuitRecord* circuit, PssRun* run, double err)
{
    if (run->cycle == 0)
        std::printf("In shooting...\n");
    std::printf("\n----------------\n");
    std::printf("Shooting cycle iteration number: %3d ||", run->cycle);
    for (NodeRecord* node = circuit->nodeList ? circuit->nodeList->next : nullptr; node; node = node->next) {
        // Nodes whose equation lies outside the arrays of extremes are passed over.
        if (node->equation < 1 || node->equation > run->unknowns)
            continue;
        size_t i = static_cast<size_t>(node->equation);
        double swing = run->largest[i] - run->smallest[i];
        // A name containing '#' is taken as a branch current, which gets a floor and a threshold a
        // thousand times smaller than a voltage.
        bool branch = node->name && std::strchr(node->name, '#');
        double floor = branch ? 1e-9 : 1e-6;
        double threshold = branch ? 1e-8 : 1e-5;
        // An unknown that hardly moves still adds its floor to the sum, though it is not counted
        // as dynamic below. A voltage that swings by 1 adds 0.001001 * 7 = 0.007007 times the
        // steady coefficient.
        run->referenceSum += (0.001 * swing + floor) * 7 * circuit->pssSteadyCoeff;
        if (std::fabs(swing) > threshold)
            run->dynamicCount++;
    }
    // Besides ending a run in which nothing oscillates, this keeps the division by dynamicCount
    // below from dividing by zero.
    if (run->dynamicCount == 0) {
        std::printf("No detectable dynamic on voltages nodes or currents branches. PSS analysis aborted.\n");
        return ERR_UNSUPPORTED;
    }
    // smallestErrorTime is not reset between cycles. If this cycle found no minimum, the time is
    // that of an earlier cycle, or 0, and a time before cycleStart shows up as a negative period.
    double period = run->smallestErrorTime - run->cycleStart;
    if (period < 0) {
        std::printf("Cannot find a minimum for error vector in estimated period. Try to adjust tstab! PSS analysis "
                    "aborted.\n");
        return ERR_UNSUPPORTED;
    }
    const double reference = run->referenceSum / run->dynamicCount;
    std::printf("Global Convergence Error reference: %g.\n", reference);
    double& f = circuit->pssFrequency;
    // An error still smallest at the cycle's end may fall further beyond it, so the frequency is
    // only nudged: a falling error has a negative slope, which lengthens the next period.
    // Otherwise the minimum marks the period: a cycle from 1 ms with its minimum at 1.98 ms gives
    // 1 / 0.98 ms, about 1020 Hz.
    if (run->cycleSmallestError == err || run->cycleSmallestError == PSS_LARGE)
        f = f + run->slope;
    else
        f = 1 / period;
    // Moved only now, because the period above is measured from the old start.
    run->cycleStart = circuit->currentTime;
    // Counted up before storing, so the entries written next are the error of the cycle just ended
    // and the frequency proposed for the following one.
    run->cycle++;
    run->errors[static_cast<size_t>(run->cycle)] = err;
    run->frequencies[static_cast<size_t>(run->cycle)] = f;
    std::printf("Updated guessed frequency: %1.10lg .\n", f);
    std::printf("Next shooting evaluation time is %1.10g and current time is %1.10g.\n", run->cycleStart + 1 / f,
        circuit->currentTime);

    const int limit = circuit->pssIterations;
    // Convergence means an error strictly below the reference. The limit is tested after counting,
    // so with pssIterations = 3 a fourth cycle can still run, and its end stops the shooting.
    bool goOn = run->cycle <= limit && reference <= err;
    if (!goOn) {
        if (run->cycle <= limit) {
            // The cycle that just ended converged: it ran with the frequency
            // set at the end of the cycle before it. The update made from
            // this cycle's error (a slope step when the error was still
            // falling at its end) would move the result away from the
            // period that converged, and the output period runs with it.
            f = run->frequencies[static_cast<size_t>(run->cycle - 1)];
            std::printf("\nConvergence reached. Final circuit time is %1.10g s and predicted fundamental frequency "
                        "is %g Hz.\n",
                circuit->currentTime, f);
        } else {
            int best = run->cycle;
            // An earlier cycle only when strictly better; the first of equals.
            for (int k = 1; k < run->cycle; k++) {
                if (run->errors[static_cast<size_t>(k)] < run->errors[static_cast<size_t>(best)])
                    best = k;
            }
            // The shift by one again: if the third cycle had the smallest error, the frequency it
            // ran with is entry 2.
            f = run->frequencies[static_cast<size_t>(best - 1)];
            std::printf("\nConvergence not reached. However the most near convergence iteration has predicted "
                        "(iteration %d) a fundamental frequency of %g Hz.\n",
                best - 1, f);
        }
        run->store.assign(static_cast<size_t>(circuit->pssPoints) * static_cast<size_t>(run->unknowns + 1), 0.0);
        run->phase = PssPhase::output;
        // The period starts at this point: it supplies the first sample.
        run->store[0] = circuit->currentTime;
        for (int i = 1; i <= run->unknowns; i++)
            run->store[static_cast<size_t>(i)] = circuit->rhsOld[i];
        run->storedRows = 1;
    }
    // The next period, shooting or output, ends at a breakpoint one period
    // on; it is set once the frequency it runs with is known, so that no
    // breakpoint of another period length cuts a step of it.
    circuit->finalTime = run->cycleStart + 2 / f;
    if (ErrorCode error = CKTaddBreakpoint(circuit, run->cycleStart + 1 / f))
        return error;
    // Kept before the sums are cleared for the next cycle; PSSphaseStep uses lastReference to
    // choose between its two steps.
    run->lastReferenceSum = run->referenceSum;
    run->lastDynamicCount = run->dynamicCount;
    run->lastReference = reference;
    run->haveLastReference = true;
    run->referenceSum = 0;
    run->dynamicCount = 0;
    run->cycleSmallestError = PSS_LARGE;
    run->cyclePreviousError = PSS_LARGE;
    PSSkeepSolution(circuit, run);
    if (goOn)
        PSSresetSwings(run);
    std::printf("----------------\n\n");
    return ERR_OK;
}

ErrorCode PSSshootingPoint(CircuitRecord* circuit, PssRun* run)
{
    double sum = 0;
    for (int i = 1; i <= run->unknowns; i++) {
        size_t k = static_cast<size_t>(i);
        double value = circuit->rhsOld[i];
        double d = value - run->x0[k];
        sum += d * d;
        run->largest[k] = std::max(run->largest[k], value);
        run->smallest[k] = std::min(run->smallest[k], value);
    }
    const double err = std::sqrt(sum);
    const double f = circuit->pssFrequency;
    // Must come before previousError is overwritten. PSSendCycle adds this value to the frequency
    // when the error has not yet turned.
    run->slope = (err - run->previousError) * f;
    run->previousError = err;
    // Minima count only from the middle of the guessed period on. Just after the start the
    // solution is still close to x0, and its small error would pass for a completed period. For a
    // cycle from 2 ms at 1000 Hz the search begins at 2.5 ms.
    if (err < run->cyclePreviousError && circuit->currentTime >= run->cycleStart + 0.5 / f
        && err < run->cycleSmallestError) {
        run->cycleSmallestError = err;
        run->smallestErrorTime = circuit->currentTime;
    }
    run->cyclePreviousError = err;
    const double end = run->cycleStart + 1 / f;
    if (PSSatCycleEnd(circuit->currentTime, end))
        return PSSendCycle(circuit, run, err);
    return ERR_OK;
}

// Transforms the stored period one unknown at a time, then writes the result one harmonic at a
// time, which is why the magnitudes are held in a table between the two loops. PSSrun has already
// checked that newUid and plotBegin exist.
ErrorCode PSSwriteHarmonics(CircuitRecord* circuit, PssRun* run)
{
    PssJob* job = run->job;
    const int m = circuit->pssPoints;
    // A negative count is treated as 0, which leaves the vectors empty and writes no points to the
    // plot.
    const int n = std::max(circuit->pssHarmonics, 0);
    const double f = circuit->pssFrequency;
    int count = 0;
    char** names = nullptr;
    if (ErrorCode error = CKTnodeNameList(circuit, &count, &names))
        return error;
    char* frequencyName = nullptr;
    ErrorCode error = activeFrontEnd->newUid(circuit, &frequencyName, nullptr, "frequency", UID_OTHER, nullptr);
    if (!error)
        error = activeFrontEnd->plotBegin(circuit, &job->header, "Frequency Domain Periodic Steady State",
            frequencyName, IF_REAL, count, names, IF_REAL, &job->frequencyPlot);
    // The array of names is released whether or not the plot could be begun.
    mem_release(names);
    if (error)
        return error;

    const size_t width = static_cast<size_t>(run->unknowns + 1);
    std::vector<double> samples(static_cast<size_t>(m));
    std::vector<double> magnitudes(static_cast<size_t>(n) * width, 0.0);
    std::vector<double> frequencies(static_cast<size_t>(n)), phases(static_cast<size_t>(n));
    std::vector<double> normalised(static_cast<size_t>(n)), normalisedPhases(static_cast<size_t>(n));
    std::vector<double> column(static_cast<size_t>(n));
    for (int i = 1; i <= run->unknowns; i++) {
        for (int r = 0; r < m; r++)
            samples[static_cast<size_t>(r)] = run->store[static_cast<size_t>(r) * width + static_cast<size_t>(i)];
        double distortion = 0;
        dftHarmonics(m, n, &distortion, samples.data(), frequencies.data(), column.data(), phases.data(),
            normalised.data(), normalisedPhases.data(), f);
        for (int j = 0; j < n; j++)
            magnitudes[static_cast<size_t>(j) * width + static_cast<size_t>(i)] = column[static_cast<size_t>(j)];
    }
    for (int j = 0; j < n && !error; j++) {
        // CKTwritePoint takes its values from rhsOld, so the harmonics pass through there and
        // overwrite the solution. This must wait until the stored samples are complete and no
        // further step is to be solved.
        for (int i = 1; i <= run->unknowns; i++)
            circuit->rhsOld[i] = magnitudes[static_cast<size_t>(j) * width + static_cast<size_t>(i)];
        error = CKTwritePoint(circuit, job->frequencyPlot, j == 0 ? 0.0 : j * f);
    }
    // Reached after a failed write too, so a plot that was begun is ended before the error is
    // returned.
    if (activeFrontEnd->plotEnd)
        activeFrontEnd->plotEnd(job->frequencyPlot);
    return error;
}

// The end of a run: the accounting completed, the time-domain plot ended
// unless the run pauses.
ErrorCode PSSfinish(CircuitRecord* circuit, PssRun* run, ErrorCode result)
{
    TRANcompleteAccounting(circuit, run->steps.accounting);
    // A pause leaves the plot open with timePlot still set. In the other cases the pointer is
    // cleared after the end, so the same plot is not ended twice.
    if (result != ERR_PAUSE && run->job->timePlot) {
        if (activeFrontEnd && activeFrontEnd->plotEnd)
            activeFrontEnd->plotEnd(run->job->timePlot);
        run->job->timePlot = nullptr;
    }
    return result;
}

// Accepts the point at currentTime. True when the run ends here.
bool PSSaccept(CircuitRecord* circuit, PssRun* run, ErrorCode* result)
{
    // Returns true only after PSSfinish has run and *result holds its code; on false *result is
    // untouched and the stepping goes on.
    ErrorCode error = TRANacceptDevices(circuit);
    if (error) {
        *result = PSSfinish(circuit, run, error);
        return true;
    }

    switch (run->phase) {
    case PssPhase::stabilisation:
        run->accepted++;
        if (run->accepted >= PSS_FIRST_RECORDED && run->accepted < PSS_FIRST_RECORDED + PSS_RECORDED_TIMES)
            run->recordedTimes[static_cast<size_t>(run->accepted - PSS_FIRST_RECORDED)] = circuit->currentTime;
        if (TRANsameTime(circuit->currentTime, circuit->stabTime))
            error = PSSendStabilisation(circuit, run);
        break;
    case PssPhase::shooting:
        error = PSSshootingPoint(circuit, run);
        break;
    case PssPhase::output: {
        // Points are plotted in this phase alone, so the time-domain plot shows the output period
        // without the stabilisation and the shooting cycles.
        if (circuit->currentTime >= circuit->initTime)
            error = CKTwritePoint(circuit, run->job->timePlot, circuit->currentTime);
        // Row 0 was filled by PSSendCycle, so with 100 points rows 1 to 99 are filled here.
        // Further points are plotted but not stored, and rows that get no point keep their zeros.
        if (!error && run->storedRows < circuit->pssPoints) {
            size_t row = static_cast<size_t>(run->storedRows++) * static_cast<size_t>(run->unknowns + 1);
            run->store[row] = circuit->currentTime;
            for (int i = 1; i <= run->unknowns; i++)
                run->store[row + static_cast<size_t>(i)] = circuit->rhsOld[i];
        }
        const double end = run->cycleStart + 1 / circuit->pssFrequency;
        if (!error && PSSatCycleEnd(circuit->currentTime, end)) {
            if (activeFrontEnd->plotEnd)
                activeFrontEnd->plotEnd(run->job->timePlot);
            // Cleared before the harmonics are written, so that PSSfinish does not end this plot
            // again.
            run->job->timePlot = nullptr;
            error = PSSwriteHarmonics(circuit, run);
            circuit->currentAnalysis = 0;
            *result = PSSfinish(circuit, run, error);
            return true;
        }
        break;
    }
    }
    if (error) {
        *result = PSSfinish(circuit, run, error);
        return true;
    }
    // Asked after the phase rules, because they may have moved finalTime past the present point.
    switch (TRANendOfPoint(circuit)) {
    case TranPointEnd::goOn: return false;
    case TranPointEnd::ends: *result = PSSfinish(circuit, run, ERR_OK); return true;
    case TranPointEnd::pauses: *result = PSSfinish(circuit, run, ERR_PAUSE); return true;
    }
    return false;
}

} // namespace

ErrorCode PSSrun(CircuitRecord* circuit, int)
{
    circuit->truncationEpoch++;
    auto* job = reinterpret_cast<PssJob*>(circuit->currentJob);
    if (!job)
        return ERR_NO_ANALYSIS;
    // Written as a negation so that a NaN guess is refused as well.
    if (job->points < 2 || !(job->fguess > 0)) {
        set_pending_error("PSS needs a guessed frequency above 0 and at least 2 points per period", nullptr);
        return ERR_BAD_VALUE;
    }
    // Both routines are called later without a test, so they are required here; plotEnd is
    // optional and tested where it is used.
    if (!activeFrontEnd || !activeFrontEnd->newUid || !activeFrontEnd->plotBegin)
        return ERR_UNSUPPORTED;

    std::printf("Periodic Steady State analysis started.\n");
    std::printf("PSS guessed frequency %g.\n", circuit->pssFrequency);
    std::printf("PSS points %ld.\n", static_cast<long>(circuit->pssPoints));
    std::printf("PSS harmonics number %d.\n", circuit->pssHarmonics);
    std::printf("PSS steady coefficient %g.\n", circuit->pssSteadyCoeff);

    PssRun run;
    run.job = job;
    run.steps.rules = &PSS_STEP_RULES;
    run.steps.uic = job->mode & useInitialConditions;
    // solutionSize counts entry 0 as well: a size of 5 means equations 1 to 4.
    run.unknowns = circuit->solutionSize - 1;
    const size_t width = static_cast<size_t>(run.unknowns + 1);
    run.recordedTimes.assign(PSS_RECORDED_TIMES, 0.0);
    run.x0.assign(width, 0.0);
    run.largest.assign(width, -PSS_LARGE);
    run.smallest.assign(width, PSS_LARGE);
    // The cycle count starts at 0 and can reach the limit plus one, so a limit of 3 uses entries 0
    // to 4.
    const size_t history = static_cast<size_t>(std::max(circuit->pssIterations, 0)) + 2;
    run.errors.assign(history, 0.0);
    run.frequencies.assign(history, 0.0);

    circuit->currentTime = circuit->initTime;
    // The first stretch runs to stabTime; the later phases set their own finalTime.
    circuit->finalTime = circuit->stabTime;
    if (ErrorCode error = PSSstart(circuit, &run)) {
        if (job->timePlot && activeFrontEnd->plotEnd)
            activeFrontEnd->plotEnd(job->timePlot);
        job->timePlot = nullptr;
        return error;
    }
    ErrorCode result = ERR_OK;
    // The initial point is accepted like the others, and counts as the first one of the
    // stabilisation.
    if (PSSaccept(circuit, &run, &result))
        return result;
    for (;;) {
        // The order within a pass matters: events are committed only after the step has been
        // solved, and PSSphaseStep runs before PSSaccept. The step size set at a point where the
        // phase changes therefore still follows the old phase.
        if (ErrorCode error = TRANnextStep(circuit, &run.steps))
            return PSSfinish(circuit, &run, error);
        if (ErrorCode error = CKTeventsBeforeStep(circuit))
            return PSSfinish(circuit, &run, error);
        if (ErrorCode error = TRANsolveStep(circuit, &run.steps))
            return PSSfinish(circuit, &run, error);
        CKTeventsCommit(circuit, circuit->currentTime);
        // The phase changes the step the truncation chose for the next one.
        PSSphaseStep(circuit, &run);
        run.steps.firstStep = false;
        if (PSSaccept(circuit, &run, &result))
            return result;
    }
}
