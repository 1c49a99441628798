// The noise analysis: the sweep, the per-point solves, the circuit totals
// and the two plots (noise.h).
#include "circuit/noise.h"

#include "circuit/analysis_jobs.h"
#include "circuit/frontend_interface.h"
#include "circuit/models.h"
#include "circuit/newton.h"
#include "circuit/opsolve.h"
#include "circuit/source_inputs.h"
#include "circuit/util/memory.h"

#include <algorithm>
#include <cmath>

// Set by NOISEstart and cleared by NOISEforget. After NOISErun has got past its input check, the
// record outlives the call only when the result is ERR_PAUSE.
NoiseData* activeNoiseData = nullptr;

namespace {

constexpr double TWO_PI = 6.283185307179586;
// Keeps the input-referred figures finite when the output does not respond to the input: a gain of
// 0 gives gainSqInv = 1e20.
constexpr double NOISE_GAIN_FLOOR = 1e-20;

const char* const NOISE_DENSITY_PLOT = "Noise Spectral Density Curves - (V^2 or A^2)/Hz";
const char* const NOISE_INTEGRATED_PLOT = "Integrated Noise - V^2 or A^2";

bool NOISEisLogarithmic(int stepType)
{
    return stepType == STEP_DECADE || stepType == STEP_OCTAVE;
}

void NOISEreleaseData(NoiseData* data)
{
    if (!data)
        return;
    // Only the array of name pointers is released here; the texts belong to the front end.
    mem_release(data->names);
    mem_release(data->outValues);
    mem_release(data);
}

void NOISEforget()
{
    NOISEreleaseData(activeNoiseData);
    // Clearing the pointer makes a second call harmless and makes NOISEsweep start afresh instead
    // of resuming.
    activeNoiseData = nullptr;
}

int NOISEequation(const NodeRecord* node)
{
    // A node that is not given reads entry 0 of the solution vectors, so the output can be given
    // as one node without a reference.
    return node ? node->equation : 0;
}

// The input source must be a voltage or current source with an AC value.
ErrorCode NOISEcheckInput(CircuitRecord* circuit, const NoiseJob* job)
{
    const SourceKinds kinds = CKTsourceKinds();
    // Voltage sources are searched first. The first instance found under the name decides the
    // result: if it has no AC value the check fails without trying the other kind.
    for (int type : { kinds.voltage, kinds.current }) {
        if (type < 0 || !job->inputSource)
            continue;
        InstanceHeader* instance = nullptr;
        int searched = type;
        if (CKTlookupInstance(circuit, &searched, &instance, job->inputSource, nullptr, nullptr) != ERR_OK ||
            !instance)
            continue;
        SourceInputs inputs {};
        if (!CKTsourceInputs(kinds, instance, &inputs) || !inputs.acGiven) {
            set_pending_error("noise input source has no AC value", nullptr);
            return ERR_NO_AC_INPUT;
        }
        return ERR_OK;
    }
    // The message is reported as a warning, but the returned error still ends the run before any
    // solve.
    if (activeFrontEnd && activeFrontEnd->reportError) {
        const char* names[] = { job->inputSource ? job->inputSource : "" };
        activeFrontEnd->reportError(ERR_WARNING, "Noise input source %s not in circuit", names);
    }
    return ERR_NOT_FOUND;
}

// The multiplier (decades, octaves) or increment (linear) of the sweep. A
// count below 1 is raised to 1; a linear sweep of fewer than two points has
// the increment 0 and ends after its first point.
ErrorCode NOISEfrequencyStep(NoiseJob* job)
{
    if (job->numSteps < 1)
        job->numSteps = 1;
    // Ten points per decade give exp(ln 10 / 10), about 1.2589. A linear sweep from 0 to 100 with
    // 5 points gives 100 / 4 = 25, because both ends count as points.
    switch (job->stepType) {
    case STEP_DECADE: job->freqDelta = std::exp(std::log(10.0) / job->numSteps); return ERR_OK;
    case STEP_OCTAVE: job->freqDelta = std::exp(std::log(2.0) / job->numSteps); return ERR_OK;
    case STEP_LINEAR:
        job->freqDelta = job->numSteps >= 2 ? (job->fstop - job->fstart) / (job->numSteps - 1) : 0.0;
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

// The fresh start: operating point, small-signal values, the record, the
// output names and the density plot.
ErrorCode NOISEstart(CircuitRecord* circuit, NoiseJob* job, int uic)
{
    if (ErrorCode error = CKTsolveOperatingPoint(circuit->itl1, circuit, modeDcOp | initJunction | uic,
                                                 modeDcOp | initFloating | uic))
        return error;
    // The devices are evaluated once more at the operating point in small-signal mode, so that
    // their small-signal values are ready before the first CKTacSolve.
    circuit->mode = modeDcOp | initSmallSignal | uic;
    if (ErrorCode error = CKTassemble(circuit))
        return error;

    // Drops the record of an earlier paused run before its pointer is overwritten.
    NOISEforget();
    auto* data = mem_alloc_array<NoiseData>(1);
    data->freq = job->fstart;
    // Must be set before the open operation below, since CKTnoiseAccumulate takes the record from
    // here and returns ERR_IMPOSSIBLE without one. On any later error NOISErun releases it.
    activeNoiseData = data;

    if (!activeFrontEnd || !activeFrontEnd->newUid || !activeFrontEnd->plotBegin)
        return ERR_UNSUPPORTED;
    char* frequency = nullptr;
    // The frequency is the plot's reference, passed separately, so its name is not put in
    // data->names and not counted.
    if (ErrorCode error = activeFrontEnd->newUid(circuit, &frequency, nullptr, "frequency", UID_OTHER, nullptr))
        return error;
    data->nameCount = 0;
    // The open operation has to come before plotBegin, which needs the complete list of names and
    // their count.
    if (ErrorCode error = CKTnoiseAccumulate(circuit, NOISE_DENSITY, NOISE_OPEN))
        return error;
    if (ErrorCode error = activeFrontEnd->plotBegin(circuit, &job->header, NOISE_DENSITY_PLOT, frequency, IF_REAL,
                                                    data->nameCount, data->names, IF_REAL, &data->plot))
        return error;
    if (job->stepType != STEP_LINEAR && activeFrontEnd->plotAttributes)
        activeFrontEnd->plotAttributes(data->plot, nullptr, OUT_GRID_LOGARITHMIC, nullptr);
    return ERR_OK;
}

// The resumption of a paused run at its saved point.
ErrorCode NOISEresume(NoiseJob* job, int* index)
{
    NoiseData* data = activeNoiseData;
    *index = static_cast<int>(job->savedStep);
    // The frequency is rebuilt from the index. At ten points per decade from 1 Hz, index 20 gives
    // exp(20 * ln 1.2589), about 100 Hz. freqDelta is still the one stored in the job by the fresh
    // start.
    if (NOISEisLogarithmic(job->stepType))
        data->freq = job->fstart * std::exp(*index * std::log(job->freqDelta));
    else if (job->stepType == STEP_LINEAR)
        data->freq = job->fstart + *index * job->freqDelta;
    else
        return ERR_NO_PARAM;
    // Cleared so that the next run of this job starts from the beginning unless this one pauses
    // again.
    job->savedStep = 0;
    data->outputNoiseTotal = job->savedOutputNoise;
    data->inputNoiseTotal = job->savedInputNoise;
    if (!activeFrontEnd || !activeFrontEnd->plotBegin)
        return ERR_UNSUPPORTED;
    // PLOT_REOPEN stands in place of the counts, and no names are passed: the plot already held in
    // data->plot is continued.
    return activeFrontEnd->plotBegin(nullptr, nullptr, nullptr, nullptr, IF_REAL, PLOT_REOPEN, nullptr, PLOT_REOPEN,
                                     &data->plot);
}

// One frequency point: the gain, the adjoint solve and the device sources.
ErrorCode NOISEpoint(CircuitRecord* circuit, NoiseJob* job, NoiseData* data, int index, int uic)
{
    circuit->omega = TWO_PI * data->freq;
    circuit->mode = modeSmallSignal | uic;
    if (ErrorCode error = CKTacSolve(circuit))
        return error;

    const int out = NOISEequation(job->outputNode);
    const int ref = NOISEequation(job->outputRefNode);
    // The gain comes from rhsOld and irhsOld, where the AC solution is read; rhs and irhs are what
    // the device sources read after the adjoint solve below.
    const double hRe = circuit->rhsOld[out] - circuit->rhsOld[ref];
    const double hIm = circuit->irhsOld[out] - circuit->irhsOld[ref];
    // For |H| = 10 this is 0.01, so an output density of 1e-16 becomes 1e-18 at the input.
    data->gainSqInv = 1.0 / std::max(hRe * hRe + hIm * hIm, NOISE_GAIN_FLOOR);
    data->lnGainInv = std::log(data->gainSqInv);

    // At the first point of a sweep lastFreq equals freq, so the step is exactly 0, the value
    // noiseUpdateSources tests for.
    data->freqStep = data->freq - data->lastFreq;
    // The floor lets a linear sweep start at 0 Hz: the log becomes about -87.5 instead of minus
    // infinity.
    data->lnFreq = std::log(std::max(data->freq, NOISE_LOG_FLOOR));
    data->lnLastFreq = std::log(std::max(data->lastFreq, NOISE_LOG_FLOOR));
    data->lnFreqStep = data->lnFreq - data->lnLastFreq;
    // With pointsPerSummary 5 the summary points are indices 0, 5, 10 and so on. The test against
    // 0 must come first, as it guards the remainder.
    data->printSummary = job->pointsPerSummary != 0 && index % job->pointsPerSummary == 0;
    // The devices and then the circuit totals append to the same point, so the count is reset once
    // here, before both.
    data->outCount = 0;

    // Must come before the accumulation: the sources take their transfers from the rhs and irhs
    // that this solve fills.
    CKTnoiseAdjointSolve(circuit, out, ref);
    return CKTnoiseAccumulate(circuit, NOISE_DENSITY, NOISE_CALC);
}

// The integrated plot: the band totals of every source and of the circuit.
ErrorCode NOISEintegratedPlot(CircuitRecord* circuit, NoiseJob* job, NoiseData* data)
{
    // The caller must have closed the density plot and set nameCount to 0, so that the new names
    // start at entry 0.
    if (ErrorCode error = CKTnoiseAccumulate(circuit, NOISE_INTEGRATED, NOISE_OPEN))
        return error;
    // This plot has no reference variable, because it holds a single point with the band totals.
    if (ErrorCode error = activeFrontEnd->plotBegin(circuit, &job->header, NOISE_INTEGRATED_PLOT, nullptr, 0,
                                                    data->nameCount, data->names, IF_REAL, &data->plot))
        return error;
    if (ErrorCode error = CKTnoiseAccumulate(circuit, NOISE_INTEGRATED, NOISE_CALC))
        return error;
    return CKTnoiseAccumulate(circuit, NOISE_INTEGRATED, NOISE_CLOSE);
}

// The run proper, after the input check; the caller releases the record
// on every way out but a pause.
ErrorCode NOISEsweep(CircuitRecord* circuit, NoiseJob* job, int restart)
{
    // Taken before the mode is overwritten by the solves; it is the only bit of the old mode that
    // they carry on.
    const int uic = circuit->mode & useInitialConditions;
    int index = 0;
    // A run paused before its first point has savedStep 0 and so starts afresh, operating point
    // included.
    if (job->savedStep == 0 || restart || !activeNoiseData) {
        if (ErrorCode error = NOISEfrequencyStep(job))
            return error;
        if (ErrorCode error = NOISEstart(circuit, job, uic))
            return error;
    } else if (ErrorCode error = NOISEresume(job, &index)) {
        return error;
    }

    NoiseData* data = activeNoiseData;
    const bool logarithmic = NOISEisLogarithmic(job->stepType);
    if (!logarithmic && job->stepType != STEP_LINEAR)
        return ERR_NO_PARAM;
    // Rounding may carry the last point just past fstop. For fstop 1000, a multiplier of 1.2589
    // and reltol 1e-3 the margin is about 1.26, which admits 1000.0001 but not the next point near
    // 1259.
    const double tolerance = logarithmic ? job->fstop * job->freqDelta * circuit->reltol
                                         : job->freqDelta * circuit->reltol;
    // Makes the first step exactly 0, for a fresh start and for a resumption alike.
    data->lastFreq = data->freq;

    while (data->freq <= job->fstop + tolerance) {
        // The front end can be used without a null test, since both the start and the resumption
        // fail when there is none. The question is asked before the point is solved, so the saved
        // index is that of the next point to compute.
        if (activeFrontEnd->stopRequested && activeFrontEnd->stopRequested()) {
            job->savedStep = index;
            job->savedOutputNoise = data->outputNoiseTotal;
            job->savedInputNoise = data->inputNoiseTotal;
            return ERR_PAUSE;
        }
        if (ErrorCode error = NOISEpoint(circuit, job, data, index, uic))
            return error;
        data->lastFreq = data->freq;
        index++;
        // A multiplier of 1 or an increment of 0 would never leave this
        // frequency: such a sweep has one point.
        if (logarithmic) {
            if (job->freqDelta == 1.0)
                break;
            data->freq *= job->freqDelta;
        } else {
            if (job->freqDelta == 0.0)
                break;
            data->freq += job->freqDelta;
        }
    }

    if (ErrorCode error = CKTnoiseAccumulate(circuit, NOISE_DENSITY, NOISE_CLOSE))
        return error;
    // Closing released the name array but left the count. Without this reset the integrated names
    // would be stored after entries that no longer exist.
    data->nameCount = 0;
    data->outCount = 0;
    // A sweep with equal ends covers no band, so it gets no integrated plot.
    if (job->fstart != job->fstop) {
        if (ErrorCode error = NOISEintegratedPlot(circuit, job, data))
            return error;
    }
    return ERR_OK;
}

// The circuit totals of one operation, after the devices.
ErrorCode NOISEcircuitTotals(CircuitRecord* circuit, NoiseData* data, int mode, int operation, double density)
{
    const NoiseJob* job = reinterpret_cast<const NoiseJob*>(circuit->currentJob);
    if (operation == NOISE_OPEN) {
        const char* names[2] = { "onoise_spectrum", "inoise_spectrum" };
        if (mode == NOISE_INTEGRATED) {
            names[0] = "onoise_total";
            names[1] = "inoise_total";
        } else if (mode != NOISE_DENSITY) {
            return ERR_IMPOSSIBLE;
        }
        // These two names follow those of the devices, because the devices are called first; the
        // calculation appends its values in the same order.
        for (const char* name : names) {
            if (ErrorCode error = noiseAddName(circuit, data, name))
                return error;
        }
        mem_release(data->outValues);
        // Allocated only now that the last name is in and nameCount is final.
        data->outValues = mem_alloc_array<double>(static_cast<size_t>(data->nameCount));
        return ERR_OK;
    }
    if (operation == NOISE_CALC) {
        ParamValue reference {};
        ParamValue values {};
        if (mode == NOISE_DENSITY) {
            // With pointsPerSummary 5, points 1 to 4 are integrated but not sent to the plot. With
            // 0 every point is sent, holding just the two circuit densities.
            if (job->pointsPerSummary != 0 && !data->printSummary)
                return ERR_OK;
            noiseAppendValue(data, density);
            noiseAppendValue(data, density * data->gainSqInv);
            // Only a density point has a reference value; in integrated mode it stays zero, as
            // that plot was begun without a reference.
            reference.rValue = data->freq;
        } else if (mode == NOISE_INTEGRATED) {
            noiseAppendValue(data, data->outputNoiseTotal);
            noiseAppendValue(data, data->inputNoiseTotal);
        } else {
            return ERR_IMPOSSIBLE;
        }
        // The count sent is that of the values appended, and the front end reads them straight
        // from the record's buffer.
        values.v.numValue = data->outCount;
        values.v.vec.rVec = data->outValues;
        if (activeFrontEnd && activeFrontEnd->OUTpData)
            return activeFrontEnd->OUTpData(data->plot, &reference, &values);
        return ERR_OK;
    }
    if (operation == NOISE_CLOSE) {
        if (mode != NOISE_DENSITY && mode != NOISE_INTEGRATED)
            return ERR_IMPOSSIBLE;
        if (activeFrontEnd && activeFrontEnd->plotEnd && data->plot)
            activeFrontEnd->plotEnd(data->plot);
        mem_release(data->names);
        mem_release(data->outValues);
        // Null pointers let the next open operation build new arrays and keep NOISEreleaseData
        // from releasing these twice.
        data->names = nullptr;
        data->outValues = nullptr;
        return ERR_OK;
    }
    return ERR_IMPOSSIBLE;
}

} // namespace

ErrorCode CKTnoiseAccumulate(CircuitRecord* circuit, int mode, int operation)
{
    NoiseData* data = activeNoiseData;
    if (!data)
        return ERR_IMPOSSIBLE;
    // One sum is handed to every kind in turn, so after the loop it holds the output density of
    // the whole circuit at this point.
    double density = 0.0;
    for (int type = 0; type < CKTdispatchCount(circuit); type++) {
        DeviceDescriptor* kind = DeviceList[type];
        ModelHeader* head = circuit->modelHeads[type];
        // Kinds without models in this circuit or without a noise operation are passed over and
        // add no names or values. The loop order is the same for each operation, which keeps names
        // and values aligned.
        if (!head || !kind || !kind->noiseEval)
            continue;
        if (ErrorCode error = kind->noiseEval(mode, operation, head, circuit, data, &density))
            return error;
    }
    // Has to follow the devices: it needs the full density sum, and in the open operation the
    // final name count.
    return NOISEcircuitTotals(circuit, data, mode, operation, density);
}

ErrorCode NOISErun(CircuitRecord* circuit, int restart)
{
    auto* job = reinterpret_cast<NoiseJob*>(circuit->currentJob);
    // The check comes before any solve and does not touch the record, so a paused run is still
    // there if it fails.
    if (ErrorCode error = NOISEcheckInput(circuit, job))
        return error;
    ErrorCode error = NOISEsweep(circuit, job, restart);
    // A pause keeps the record for the next call to resume from; success and every other error
    // release it.
    if (error != ERR_PAUSE)
        NOISEforget();
    return error;
}

void NOISEresetPausedRun()
{
    NOISEforget();
}
