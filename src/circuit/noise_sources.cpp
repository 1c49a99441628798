// The noise-source routines and the protocol helpers that the device
// noise operations call.
#include "circuit/noise.h"

#include "circuit/analysis_jobs.h"
#include "circuit/frontend_interface.h"
#include "circuit/util/memory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Below this slope magnitude a density counts as flat (or as 1/f).
constexpr double NOISE_FLAT_SLOPE = 1e-10;
// Past this exponent the power-law coefficient grows linearly.
constexpr double NOISE_EXP_LIMIT = 700.0;

// Null unless the circuit's current job is a noise job, so helpers reached under another analysis
// see no per-device output. The type is tested before the cast because only then does the header
// belong to a NoiseJob.
const NoiseJob* noiseRunningJob(const CircuitRecord* circuit)
{
    const JobHeader* job = circuit->currentJob;
    if (!job || job->type != ANALYSIS_NOISE)
        return nullptr;
    return reinterpret_cast<const NoiseJob*>(job);
}

} // namespace

// Both weights must be at least 0, since their square roots are taken. The temperature is read
// from the circuit at each call, and rhs and irhs must already hold the adjoint solution.
void noiseCorrelatedPair(double* density, double* logDensity, CircuitRecord* circuit, int node1, int node2,
                         double weight1, int node3, int node4, double weight2, double phase)
{
    const double t12Re = circuit->rhs[node1] - circuit->rhs[node2];
    const double t12Im = circuit->irhs[node1] - circuit->irhs[node2];
    const double t34Re = circuit->rhs[node3] - circuit->rhs[node4];
    const double t34Im = circuit->irhs[node3] - circuit->irhs[node4];
    const double a = std::sqrt(weight1);
    const double b = std::sqrt(weight2);
    const double c = std::cos(phase);
    const double s = std::sin(phase);
    // sqrt(w2) (cos + j sin) T34
    const double rotatedRe = b * (c * t34Re - s * t34Im);
    const double rotatedIm = b * (c * t34Im + s * t34Re);
    // The amplitudes are added before squaring, which is what keeps the correlation. With both
    // weights 1 and both transfers 1, phase 0 gives |2|^2 = 4 and phase pi gives 0, where two
    // independent sources would give 2.
    const double zRe = a * t12Re + rotatedRe;
    const double zIm = a * t12Im + rotatedIm;
    *density = NOISE_FOUR_K * circuit->temp * (zRe * zRe + zIm * zIm);
    *logDensity = noiseLogDensity(*density);
}

double noiseIntegrateStep(double density, double logDensity, double lastLogDensity, const NoiseData* data)
{
    // The law is density = a * f^exponent, fitted through the two points in logs. A density of 1
    // at 1 Hz and 4 at 2 Hz gives exponent ln 4 / ln 2 = 2. lnFreqStep must not be 0;
    // noiseUpdateSources takes its other branch when freqStep is 0.
    const double exponent = (logDensity - lastLogDensity) / data->lnFreqStep;
    if (std::fabs(exponent) < NOISE_FLAT_SLOPE)
        return density * data->freqStep;
    // x is ln a, found by taking the law back from the current point. Past the limit exp is
    // replaced by its tangent there, which keeps the coefficient continuous and finite where exp
    // itself would soon overflow a double.
    const double x = logDensity - exponent * data->lnFreq;
    const double a = x <= NOISE_EXP_LIMIT ? std::exp(x) : std::exp(NOISE_EXP_LIMIT) * (1.0 + x - NOISE_EXP_LIMIT);
    const double e1 = exponent + 1.0;
    // For a 1/f density the antiderivative is a logarithm, and the general formula would divide by
    // almost 0. A density of 1 at 1 Hz and 0.01 at 100 Hz has a = 1 and integrates to ln 100,
    // about 4.605.
    if (std::fabs(e1) < NOISE_FLAT_SLOPE)
        return a * (data->lnFreq - data->lnLastFreq);
    // With a = 1 and exponent 2 from 1 Hz to 2 Hz this is (8 - 1) / 3, about 2.333.
    return a * (std::exp(e1 * data->lnFreq) - std::exp(e1 * data->lnLastFreq)) / e1;
}

namespace {

// The power law's coefficient at the log x (linear past the exponent limit).
double noisePowerCoefficient(double x)
{
    return x <= NOISE_EXP_LIMIT ? std::exp(x) : std::exp(NOISE_EXP_LIMIT) * (1.0 + x - NOISE_EXP_LIMIT);
}

// The output and the input-referred integrals of one source over the step,
// each what noiseIntegrateStep gives it. The input-referred law is the
// output's moved by ln(1/|H|^2); when its slope comes out the same number
// as the output's (nearly always) the two share the span
// f^(e+1) - f_last^(e+1), which is then computed once.
void noiseIntegrateBoth(
    double density, double logDensity, double lastLogDensity, const NoiseData* data, double* out, double* in)
{
    // The current point's gain refers both ends of the step to the input, so no gain of the
    // previous point has to be kept.
    const double inDensity = density * data->gainSqInv;
    const double inLog = logDensity + data->lnGainInv;
    const double inLastLog = lastLogDensity + data->lnGainInv;
    const double exponent = (logDensity - lastLogDensity) / data->lnFreqStep;
    const double inExponent = (inLog - inLastLog) / data->lnFreqStep;
    // The comparison is exact on purpose of matching results: adding lnGainInv can change the last
    // bits of a slope, and then each integral goes through noiseIntegrateStep with its own.
    if (exponent != inExponent) {
        *out = noiseIntegrateStep(density, logDensity, lastLogDensity, data);
        *in = noiseIntegrateStep(inDensity, inLog, inLastLog, data);
        return;
    }
    if (std::fabs(exponent) < NOISE_FLAT_SLOPE) {
        *out = density * data->freqStep;
        *in = inDensity * data->freqStep;
        return;
    }
    const double a = noisePowerCoefficient(logDensity - exponent * data->lnFreq);
    const double inA = noisePowerCoefficient(inLog - exponent * data->lnFreq);
    const double e1 = exponent + 1.0;
    if (std::fabs(e1) < NOISE_FLAT_SLOPE) {
        *out = a * (data->lnFreq - data->lnLastFreq);
        *in = inA * (data->lnFreq - data->lnLastFreq);
        return;
    }
    // The products below are evaluated in the same order as in noiseIntegrateStep, so sharing the
    // span does not change the rounding.
    const double span = std::exp(e1 * data->lnFreq) - std::exp(e1 * data->lnLastFreq);
    *out = a * span / e1;
    *in = inA * span / e1;
}

} // namespace

int noisePerDevice(const CircuitRecord* circuit)
{
    const NoiseJob* job = noiseRunningJob(circuit);
    return job && job->pointsPerSummary != 0;
}

ErrorCode noiseAddName(CircuitRecord* circuit, NoiseData* data, const char* text)
{
    if (!activeFrontEnd || !activeFrontEnd->newUid)
        return ERR_NO_MEMORY;
    // The array grows by one pointer per name and may move, so no caller may keep a copy of
    // data->names across this call.
    data->names = static_cast<char**>(
        mem_realloc(data->names, static_cast<size_t>(data->nameCount + 1) * sizeof(char*)));
    if (!data->names)
        return ERR_NO_MEMORY;
    char* uid = nullptr;
    ErrorCode error = activeFrontEnd->newUid(circuit, &uid, nullptr, text, UID_OTHER, nullptr);
    if (error)
        return error;
    // The count goes up only once the name exists, so a failed call leaves no unset entry within
    // nameCount.
    data->names[data->nameCount++] = uid;
    return ERR_OK;
}

ErrorCode noiseAddSourceNames(CircuitRecord* circuit, NoiseData* data, int mode, const char* instanceName,
                              const char* const* suffixes, int count)
{
    if (!noisePerDevice(circuit))
        return ERR_OK;
    // snprintf cuts a name longer than 511 characters and still terminates it.
    char text[512];
    for (int i = 0; i < count; i++) {
        if (mode == NOISE_DENSITY) {
            std::snprintf(text, sizeof text, "onoise_%s%s", instanceName, suffixes[i]);
            if (ErrorCode error = noiseAddName(circuit, data, text))
                return error;
        } else {
            // The output name comes before the input name for each source, the order in which
            // noiseAppendIntegrals appends the values. Values are matched to names by position
            // alone.
            std::snprintf(text, sizeof text, "onoise_total_%s%s", instanceName, suffixes[i]);
            if (ErrorCode error = noiseAddName(circuit, data, text))
                return error;
            std::snprintf(text, sizeof text, "inoise_total_%s%s", instanceName, suffixes[i]);
            if (ErrorCode error = noiseAddName(circuit, data, text))
                return error;
        }
    }
    return ERR_OK;
}

void noiseAppendValue(NoiseData* data, double value)
{
    // outValues is allocated when the circuit totals are opened, after the last name is
    // registered, so its size is nameCount.
    if (data->outValues && data->outCount < data->nameCount)
        data->outValues[data->outCount++] = value;
}

void noiseUpdateSources(CircuitRecord* circuit, NoiseData* data, int count, bool hasTotal, const double* density,
                        const double* logDensity, NoiseSourceState state)
{
    // With hasTotal and a count of 3, sources 0 and 1 are integrated and entry 2 collects their
    // sum. Integrating the total as well would count the noise twice in the circuit totals.
    const int integrated = hasTotal ? count - 1 : count;
    // A step of 0 has no previous point to integrate from, and lnFreqStep would be a zero divisor,
    // so this point only stores the logs for the next step.
    if (data->freqStep == 0.0) {
        const NoiseJob* job = noiseRunningJob(circuit);
        // The exact comparison works because a fresh run copies fstart into freq. A run resumed at
        // a later frequency fails it and so keeps the integrals gathered before the pause.
        const bool atStart = job && data->freq == job->fstart;
        for (int i = 0; i < count; i++) {
            state.lastLogDensity[i] = logDensity[i];
            if (atStart) {
                state.outputIntegral[i] = 0.0;
                state.inputIntegral[i] = 0.0;
            }
        }
    } else {
        for (int i = 0; i < integrated; i++) {
            double out, in;
            noiseIntegrateBoth(density[i], logDensity[i], state.lastLogDensity[i], data, &out, &in);
            // The log is replaced only after the integration has used the old one. The total's
            // entry is not updated here, as nothing in this function integrates it.
            state.lastLogDensity[i] = logDensity[i];
            data->outputNoiseTotal += out;
            data->inputNoiseTotal += in;
            state.outputIntegral[i] += out;
            state.inputIntegral[i] += in;
            if (hasTotal) {
                state.outputIntegral[count - 1] += out;
                state.inputIntegral[count - 1] += in;
            }
        }
    }
    // printSummary is set only when the job asks for per-device output, so these values have
    // matching names. The total, if there is one, is appended too.
    if (data->printSummary) {
        for (int i = 0; i < count; i++)
            noiseAppendValue(data, density[i]);
    }
}

void noiseAppendIntegrals(CircuitRecord* circuit, NoiseData* data, int count, NoiseSourceState state)
{
    if (!noisePerDevice(circuit))
        return;
    for (int i = 0; i < count; i++) {
        noiseAppendValue(data, state.outputIntegral[i]);
        noiseAppendValue(data, state.inputIntegral[i]);
    }
}
