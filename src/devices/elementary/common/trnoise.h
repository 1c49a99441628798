// Random waveforms of the independent sources: transient noise ("trnoise")
// and random values ("trrandom").
//
// Transient noise is white Gaussian noise plus 1/f^alpha noise, sampled on
// a fixed grid of sampleStep seconds and interpolated linearly between
// samples by the source loads, plus random telegraph (RTS) noise that
// switches between 0 and rtsAmplitude at exponentially distributed times.
//
//   1. trnoiseNewState makes the state from the description values and
//      draws the first RTS switching times.
//   2. The first sample request (trnoiseSampleAt, from the first load)
//      applies "notrnoise", makes the 1/f series for the circuit's final
//      time and sets sample 0 to 0.
//   3. Later requests generate samples two at a time into a ring of four;
//      sample k (k >= 1) is whiteSigma * N(0,1) + f[k] - f[0], f being
//      the 1/f series.
//   4. The accepted-point operation of the sources renews the RTS times
//      (trnoiseRenewRts) and puts a breakpoint on every sample time.
//   5. trnoiseResetState, at the start of every transient run, brings the
//      state back to step 1 so that a new run neither fetches from the past
//      nor runs out of 1/f data.
//
// The 1/f series is the circular convolution of the fractional-integration
// filter h[i] = h[i-1] * (alpha/2 + i - 1) / i, h[0] = 1, with Q * white
// noise, computed by FFT.
//
// A random value is redrawn from one of four distributions every valueStep
// seconds after startDelay; the accepted-point operation does the redraw.
#pragma once

#include <type_traits>

struct CircuitRecord;

enum : int { TRNOISE_RING = 4 };

struct TrnoiseState {
    double ring[TRNOISE_RING]; // sample k is kept in ring[k % 4]
    unsigned count; // samples generated so far
    double whiteSigma;
    double sampleStep;
    double flickerAmplitude;
    double flickerExponent;
    double rtsAmplitude;
    double rtsCaptureMean;
    double rtsEmissionMean;
    double* flickerSeries; // null until the first sample is made
    unsigned flickerLength;
    double rtsCaptureTime; // next switching times of the RTS noise
    double rtsEmissionTime;
    // Cleared by every load outside a transient operating point; a
    // transient operating point that finds it clear resets the state.
    int freshForRun;
};

enum : int {
    TRRANDOM_UNIFORM = 1,
    TRRANDOM_GAUSSIAN = 2,
    TRRANDOM_EXPONENTIAL = 3,
    TRRANDOM_POISSON = 4,
};

struct TrrandomState {
    double value; // the present value, 0 at creation
    int kind;
    double valueStep;
    double startDelay;
    double scale;
    double offset;
};

static_assert(std::is_trivial_v<TrnoiseState> && std::is_trivial_v<TrrandomState>);

// A new zero-filled state with these values; with rtsAmplitude > 0 the
// first capture and emission times are drawn.
TrnoiseState* trnoiseNewState(double whiteSigma, double sampleStep, double flickerExponent, double flickerAmplitude,
    double rtsAmplitude, double rtsCaptureMean, double rtsEmissionMean);

// A new state from the values of a "trnoise" description (count values):
// white sigma, sample step, then optionally alpha, 1/f amplitude, RTS
// amplitude, mean capture and mean emission time.
TrnoiseState* trnoiseStateFromValues(const double* values, int count);

// Brings a state back to what trnoiseStateFromValues made from the same
// values: parameters restored, no samples, no 1/f series, new RTS times.
void trnoiseResetState(TrnoiseState* state, const double* values, int count);

// Releases a state and its 1/f series (null is allowed).
void trnoiseFreeState(TrnoiseState* state);

// Noise sample k; generates samples up to k first. A sample older than the
// ring ends the program with exit code 1.
double trnoiseSampleAt(unsigned k, CircuitRecord* circuit, TrnoiseState* state);

// Generates the next sample (the first call) or the next two.
void trnoiseNextSample(TrnoiseState* state, CircuitRecord* circuit);

// Fills out[0 .. n-1], n = 2^m, with a 1/f^alpha series of amplitude Q.
void trnoiseOneOverF(unsigned n, int m, double* out, double amplitude, double alpha);

// New RTS switching times after an emission at time t.
void trnoiseRenewRts(TrnoiseState* state, double t);

TrrandomState* trrandomNewState(int kind, double valueStep, double startDelay, double scale, double offset);

// A new state from the values of a "trrandom" description: kind (truncated
// toward zero), value step, then optionally delay, scale and offset.
TrrandomState* trrandomStateFromValues(const double* values, int count);

void trrandomFreeState(TrrandomState* state);

// A new value drawn from the state's distribution.
double trrandomValue(const TrrandomState* state);
