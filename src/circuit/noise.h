// The noise analysis and what the device noise operations share with it.
//
// At every frequency of a decade, octave or linear sweep NOISErun
//   1. solves the small-signal circuit (CKTacSolve), which gives the gain H
//      from the input source to the output node pair;
//   2. solves the adjoint system (CKTnoiseAdjointSolve), after which rhs and
//      irhs hold, for every equation, the transfer from a unit current
//      injected there to the output voltage;
//   3. lets every kind's noiseEval evaluate its sources (CKTnoiseAccumulate):
//      each source's density is |transfer|^2 times its own current density,
//      the densities add up to the output density, and each source is
//      integrated over the step from the last frequency with a power law.
// The input-referred density is the output density divided by |H|^2. After
// the sweep a second plot holds the integrals over the band.
//
// The noiseEval protocol (modes NOISE_DENSITY and NOISE_INTEGRATED, each
// with the operations NOISE_OPEN, NOISE_CALC and NOISE_CLOSE):
//   - open: only when the job asks for per-device output (pointsPerSummary
//     not 0), register one output name per source of every instance:
//     "onoise_<instance><suffix>" in density mode, "onoise_total_..." and
//     "inoise_total_..." in integrated mode (noiseAddSourceNames);
//   - calc in density mode: compute each source's density and its log (floor
//     1e-38), add the total to the point's output density, then integrate
//     (noiseUpdateSources) and, on a summary point, append the densities;
//   - calc in integrated mode: with per-device output, append each source's
//     integrated output and input-referred noise;
//   - close: nothing.
#pragma once

#include "circuit/circuit.h"
#include "circuit/util/constants.h"

#include <cmath>
#include <type_traits>

enum : int { NOISE_DENSITY = 1, NOISE_INTEGRATED = 2 };
enum : int { NOISE_OPEN = 1, NOISE_CALC = 2, NOISE_CLOSE = 3 };
enum : int { NOISE_SHOT = 1, NOISE_THERMAL = 2, NOISE_GAIN = 3 };

// The physical constants of the noise sources are those of
// circuit/util/constants.h; 4k as the noise analysis writes it.
constexpr double NOISE_FOUR_K = 5.5224904e-23;     // 4k
constexpr double NOISE_LOG_FLOOR = 1e-38;

// The record that the analysis and the device operations share while a
// noise run is in progress or paused.
struct NoiseData {
    double freq;
    double lastFreq;
    double freqStep;          // exactly 0 at the first point and after a resumption
    double outputNoiseTotal;  // V^2 or A^2
    double inputNoiseTotal;
    double gainSqInv;         // 1 / max(|H|^2, 1e-20)
    double lnGainInv;
    double lnFreq;
    double lnLastFreq;
    double lnFreqStep;
    int outCount;
    int nameCount;
    int printSummary;
    double* outValues;  // nameCount entries
    void* plot;
    char** names;       // nameCount entries (the texts are the front end's)
};

static_assert(std::is_trivial_v<NoiseData>);

// The record of the run in progress or paused; null otherwise.
extern NoiseData* activeNoiseData;

// The run operation of "NOISE".
ErrorCode NOISErun(CircuitRecord* circuit, int restart);

// Forgets a paused run (tests that run several noise jobs in one process).
void NOISEresetPausedRun();

// One noise operation over all device kinds and the circuit totals.
ErrorCode CKTnoiseAccumulate(CircuitRecord* circuit, int mode, int operation);


// Two correlated thermal sources: 4kT |sqrt(w1) T12 + sqrt(w2) e^(j phase) T34|^2.
void noiseCorrelatedPair(double* density, double* logDensity, CircuitRecord* circuit, int node1, int node2,
                         double weight1, int node3, int node4, double weight2, double phase);

// The integral of one source over the step from lastFreq to freq, taking
// its density to follow a power law between the two points.
double noiseIntegrateStep(double density, double logDensity, double lastLogDensity, const NoiseData* data);

// --- Helpers of the device noise operations ---

// The squared magnitude of the adjoint transfer between two equations.
// Inline, as the two below: the kinds call them for every source of every
// instance at every frequency.
inline double noiseTransferSquared(const CircuitRecord* circuit, int node1, int node2)
{
    const double re = circuit->rhs[node1] - circuit->rhs[node2];
    const double im = circuit->irhs[node1] - circuit->irhs[node2];
    return re * re + im * im;
}

// ln(1e-38), the log every source that is off takes; computed once, at
// run time, so that it is the library's log as for every other density
// (not one folded when compiling).
inline double noiseLogOfFloorAtRunTime()
{
    volatile double floor = NOISE_LOG_FLOOR;
    return std::log(floor);
}
inline const double noiseLogOfFloor = noiseLogOfFloorAtRunTime();

// ln(max(density, 1e-38)): below the floor the floor's log without a call.
inline double noiseLogDensity(double density)
{
    return density < NOISE_LOG_FLOOR ? noiseLogOfFloor : std::log(density);
}

// One source between two equations, from the adjoint solution in rhs and
// irhs: shot (value a DC current), thermal (value a conductance) or the
// bare squared transfer (NOISE_GAIN, which leaves *logDensity alone).
inline void noiseSourceDensity(
    double* density, double* logDensity, CircuitRecord* circuit, int kind, int node1, int node2, double value)
{
    const double gain = noiseTransferSquared(circuit, node1, node2);
    switch (kind) {
    case NOISE_SHOT:
        *density = 2.0 * PHYS_CHARGE * std::fabs(value) * gain;
        *logDensity = noiseLogDensity(*density);
        return;
    case NOISE_THERMAL:
        *density = 4.0 * PHYS_BOLTZMANN * circuit->temp * value * gain;
        *logDensity = noiseLogDensity(*density);
        return;
    case NOISE_GAIN:
        *density = gain;
        return;
    default:
        return;
    }
}

// Registers one output name and grows `names`; the name's text is made by
// the front end. 8 when the front end cannot make it.
ErrorCode noiseAddName(CircuitRecord* circuit, NoiseData* data, const char* text);

// The open step of one instance: with per-device output on, one name per
// source ("onoise_%s%s" in density mode; "onoise_total_%s%s" then
// "inoise_total_%s%s" in integrated mode) with the instance name and each
// suffix. Nothing when the job has no per-device output.
ErrorCode noiseAddSourceNames(CircuitRecord* circuit, NoiseData* data, int mode, const char* instanceName,
                              const char* const* suffixes, int count);

// 1 when the running noise job asks for per-device output.
int noisePerDevice(const CircuitRecord* circuit);

// The per-source state an instance keeps: the log density at the previous
// point and the integrated output and input-referred noise.
struct NoiseSourceState {
    double* lastLogDensity;
    double* outputIntegral;
    double* inputIntegral;
};

// Steps 3 to 5 of the density calculation for one instance with `count`
// sources. With hasTotal the last source is the instance's total: it is
// not integrated itself but receives the integrals of the others. At the
// first point of a run the last logs are initialised (and the integrals
// zeroed when the frequency is the job's start); afterwards each source's
// step integral is added to its own state and to the circuit totals. On a
// summary point the densities are appended to the output values.
void noiseUpdateSources(CircuitRecord* circuit, NoiseData* data, int count, bool hasTotal, const double* density,
                        const double* logDensity, NoiseSourceState state);

// The integrated-mode calculation of one instance: with per-device output,
// each source's integrated output and input-referred noise are appended.
void noiseAppendIntegrals(CircuitRecord* circuit, NoiseData* data, int count, NoiseSourceState state);

// Appends one value to the output point (values beyond nameCount are
// dropped, which only a device that registered too few names can cause).
void noiseAppendValue(NoiseData* data, double value);
