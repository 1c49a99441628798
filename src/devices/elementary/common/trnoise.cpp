// Transient-noise samples, the 1/f series and random values.
#include "devices/elementary/common/trnoise.h"

#include "circuit/circuit.h"
#include "circuit/util/memory.h"
#include "circuit/util/random.h"
#include "frontend/vars/variables.h"
#include "maths/fft/fft.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// A uniform value after the "rndseed" check, as every repeatable draw of
// the sources makes it.
double trnoiseSeededUniform()
{
    rnd_apply_seed_var();
    return rnd_uniform();
}

// Both waits are exponential: the logarithm of a uniform value below 1 is negative, so the minus
// sign makes each wait positive. The emission time is counted from the capture time and so has to
// be computed second. With an amplitude of zero or less nothing is drawn and both times stay 0.
void trnoiseDrawFirstRts(TrnoiseState* state)
{
    if (state->rtsAmplitude > 0) {
        state->rtsCaptureTime = -state->rtsCaptureMean * std::log(trnoiseSeededUniform());
        state->rtsEmissionTime = state->rtsCaptureTime - state->rtsEmissionMean * std::log(trnoiseSeededUniform());
    }
}

// The exponent comes before the amplitude here, the reverse of the field order in TrnoiseState.
// All seven are doubles, so a swapped pair would compile silently.
void trnoiseSetParameters(TrnoiseState* state, double whiteSigma, double sampleStep, double flickerExponent,
    double flickerAmplitude, double rtsAmplitude, double rtsCaptureMean, double rtsEmissionMean)
{
    state->whiteSigma = whiteSigma;
    state->sampleStep = sampleStep;
    state->flickerExponent = flickerExponent;
    state->flickerAmplitude = flickerAmplitude;
    state->rtsAmplitude = rtsAmplitude;
    state->rtsCaptureMean = rtsCaptureMean;
    state->rtsEmissionMean = rtsEmissionMean;
}

// The seven state values of a description, with their defaults.
struct TrnoiseValues {
    double whiteSigma, sampleStep, flickerExponent, flickerAmplitude, rtsAmplitude, rtsCaptureMean, rtsEmissionMean;
};

TrnoiseValues trnoiseDescription(const double* values, int count)
{
    // Values left out of the description read as 0, which switches their part of the noise off.
    auto at = [&](int i) { return i < count ? values[i] : 0.0; };
    TrnoiseValues v {};
    v.whiteSigma = at(0);
    v.sampleStep = at(1);
    v.flickerExponent = at(2);
    // An amplitude without an exponent is dropped: the values 1, 2, 0, 5 give a 1/f amplitude of
    // 0, not 5. The RTS means below depend on the RTS amplitude in the same way.
    v.flickerAmplitude = v.flickerExponent != 0 ? at(3) : 0.0;
    v.rtsAmplitude = at(4);
    v.rtsCaptureMean = v.rtsAmplitude != 0 ? at(5) : 0.0;
    v.rtsEmissionMean = v.rtsAmplitude != 0 ? at(6) : 0.0;
    return v;
}

[[noreturn]] void trnoiseAbort()
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(1);
}

} // namespace

TrnoiseState* trnoiseNewState(double whiteSigma, double sampleStep, double flickerExponent, double flickerAmplitude,
    double rtsAmplitude, double rtsCaptureMean, double rtsEmissionMean)
{
    auto* state = mem_alloc_array<TrnoiseState>(1);
    trnoiseSetParameters(state, whiteSigma, sampleStep, flickerExponent, flickerAmplitude, rtsAmplitude, rtsCaptureMean,
        rtsEmissionMean);
    // Must follow the parameters, since the draw reads the RTS amplitude and both means.
    trnoiseDrawFirstRts(state);
    return state;
}

TrnoiseState* trnoiseStateFromValues(const double* values, int count)
{
    TrnoiseValues v = trnoiseDescription(values, count);
    return trnoiseNewState(v.whiteSigma, v.sampleStep, v.flickerExponent, v.flickerAmplitude, v.rtsAmplitude,
        v.rtsCaptureMean, v.rtsEmissionMean);
}

void trnoiseResetState(TrnoiseState* state, const double* values, int count)
{
    // The series has to go before the assignment below clears the only pointer to it. The cleared
    // count also sends the next request through the first-sample branch, which builds a new
    // series.
    mem_release(state->flickerSeries);
    *state = TrnoiseState {};
    TrnoiseValues v = trnoiseDescription(values, count);
    trnoiseSetParameters(state, v.whiteSigma, v.sampleStep, v.flickerExponent, v.flickerAmplitude, v.rtsAmplitude,
        v.rtsCaptureMean, v.rtsEmissionMean);
    trnoiseDrawFirstRts(state);
}

void trnoiseFreeState(TrnoiseState* state)
{
    if (!state)
        return;
    mem_release(state->flickerSeries);
    mem_release(state);
}

double trnoiseSampleAt(unsigned k, CircuitRecord* circuit, TrnoiseState* state)
{
    // The count runs 1, 3, 5, 7, so a request for k = 5 on a new state takes four calls and leaves
    // samples 3 to 6 in the ring.
    while (k >= state->count)
        trnoiseNextSample(state, circuit);
    // With a count of 7, k = 3 passes (3 + 4 is not below 7) and k = 2 has already been
    // overwritten.
    if (k + TRNOISE_RING < state->count) {
        std::fprintf(
            stderr, "ouch, trying to fetch from the past %d %d\n", static_cast<int>(k), static_cast<int>(state->count));
        trnoiseAbort();
    }
    return state->ring[k % TRNOISE_RING];
}

void trnoiseNextSample(TrnoiseState* state, CircuitRecord* circuit)
{
    if (state->count == 0) {
        int32_t off = 0;
        // Zeroing the parameters silences the whole state until trnoiseResetState restores them
        // from the description.
        if (cp_getvar("notrnoise", CP_BOOL, &off) && off)
            trnoiseSetParameters(state, 0, 0, 0, 0, 0, 0, 0);
        // Without a sample step there are no samples to give a 1/f part to.
        if (state->flickerExponent > 0 && state->flickerAmplitude > 0 && state->sampleStep > 0) {
            double finalTime = circuit ? circuit->finalTime : 0.0;
            // The ten extra steps leave room for samples generated past the final time. A final
            // time of 100 steps gives 110, rounded up to n = 128 with m = 7. The limit of 31 keeps
            // the shift from overflowing a 32-bit unsigned.
            double steps = std::trunc(finalTime / state->sampleStep) + 10;
            unsigned n = 1;
            int m = 0;
            while (n < steps && m < 31) {
                n <<= 1;
                m++;
            }
            mem_release(state->flickerSeries);
            state->flickerSeries = mem_alloc_array<double>(n);
            state->flickerLength = n;
            trnoiseOneOverF(n, m, state->flickerSeries, state->flickerAmplitude, state->flickerExponent);
        }
        // A single sample here makes the count odd, and it stays odd as later calls add two.
        state->ring[0] = 0;
        state->count = 1;
        return;
    }

    unsigned k = state->count;
    double w1 = 0;
    double w2 = 0;
    if (state->whiteSigma != 0) {
        w1 = state->whiteSigma * rnd_gauss_pool_next();
        w2 = state->whiteSigma * rnd_gauss_pool_next();
    }
    if (state->flickerSeries) {
        // Both k and k + 1 are read below. For a length of 16 the last pair is 13 and 14; the call
        // with k = 15 would need element 16 and ends the program.
        if (k + 1 >= state->flickerLength) {
            std::fputs("ouch, noise data exhausted\n", stderr);
            trnoiseAbort();
        }
        // Subtracting the first element makes the 1/f part start from 0, in line with sample 0.
        w1 += state->flickerSeries[k] - state->flickerSeries[0];
        w2 += state->flickerSeries[k + 1] - state->flickerSeries[0];
    }
    state->ring[k % TRNOISE_RING] = w1;
    state->ring[(k + 1) % TRNOISE_RING] = w2;
    state->count = k + 2;
}

void trnoiseOneOverF(unsigned n, int m, double* out, double amplitude, double alpha)
{
    double* h = mem_alloc_array<double>(n);
    double* w = mem_alloc_array<double>(n);
    // An alpha of 1 gives 1, 0.5, 0.375 and so on; an alpha of 2 gives all ones, a running sum of
    // the noise; an alpha of 0 gives a single 1, which leaves the noise white.
    h[0] = 1;
    for (unsigned i = 1; i < n; i++)
        h[i] = h[i - 1] * (0.5 * alpha + (i - 1)) / i;
    for (unsigned i = 0; i < n; i++)
        w[i] = amplitude * rnd_gauss_pool_next();

    if (fft_tables_init(m) == FFT_OK) {
        const double* cosTable = fft_cos_tables[m];
        const std::uint16_t* bitrev = fft_bitrev_tables[m > 0 ? (m - 1) / 2 : 0];
        fft_real_forward(m, h, cosTable, bitrev);
        fft_real_forward(m, w, cosTable, bitrev);
        // The first two elements of the packed spectrum are separate real values, so they are
        // multiplied on their own. The rest are complex pairs: for n = 16, seven products cover
        // elements 2 to 15.
        out[0] = h[0] * w[0];
        if (n > 1)
            out[1] = h[1] * w[1];
        if (n > 2)
            fft_complex_product(static_cast<long>(n / 2 - 1), out + 2, h + 2, w + 2);
        fft_real_inverse(m, out, cosTable, bitrev);
    } else {
        // Without tables the series stays flat: no 1/f part.
        for (unsigned i = 0; i < n; i++)
            out[i] = 0;
    }

    mem_release(h);
    mem_release(w);
    std::printf("%d (2e%d) one over f values created\n", static_cast<int>(n), m);
}

// Works like the first draw but starts from t instead of 0, so capture falls after t and emission
// after capture.
void trnoiseRenewRts(TrnoiseState* state, double t)
{
    state->rtsCaptureTime = t - std::log(trnoiseSeededUniform()) * state->rtsCaptureMean;
    state->rtsEmissionTime = state->rtsCaptureTime - std::log(trnoiseSeededUniform()) * state->rtsEmissionMean;
}

TrrandomState* trrandomNewState(int kind, double valueStep, double startDelay, double scale, double offset)
{
    auto* state = mem_alloc_array<TrrandomState>(1);
    state->value = 0;
    state->kind = kind;
    state->valueStep = valueStep;
    state->startDelay = startDelay;
    state->scale = scale;
    state->offset = offset;
    return state;
}

TrrandomState* trrandomStateFromValues(const double* values, int count)
{
    // Scale alone defaults to 1. A missing kind becomes 0, which matches no distribution, so
    // trrandomValue returns 0.
    auto at = [&](int i, double fallback) { return i < count ? values[i] : fallback; };
    double kind = std::trunc(at(0, 0));
    // Converting a double outside the range of int is undefined, so large values become kind 0, as
    // does NaN, for which the comparison is false.
    int kindNumber = std::fabs(kind) < 1e9 ? static_cast<int>(kind) : 0;
    return trrandomNewState(kindNumber, at(1, 0), at(2, 0), at(3, 1), at(4, 0));
}

void trrandomFreeState(TrrandomState* state)
{
    mem_release(state);
}

double trrandomValue(const TrrandomState* state)
{
    rnd_apply_seed_var();
    // Drawn for every kind, even though the Gaussian and Poisson cases do not use it. Moving it
    // into the cases that do would change the sequence of values a given seed produces.
    double u = rnd_uniform();
    switch (state->kind) {
    // Spans offset - scale to offset + scale: u = 0.75 with scale 2 and offset 1 gives 2.
    case TRRANDOM_UNIFORM: return state->offset + state->scale * (2 * u - 1);
    case TRRANDOM_GAUSSIAN: return state->offset + state->scale * rnd_gauss_polar();
    case TRRANDOM_EXPONENTIAL: return state->offset - state->scale * std::log(u);
    case TRRANDOM_POISSON: return state->offset + rnd_poisson(state->scale);
    default: return 0;
    }
}
