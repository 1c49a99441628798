// Evaluating the time functions of the independent sources.
#include "devices/elementary/common/source_functions.h"

#include "circuit/circuit.h"
#include "circuit/util/numbers.h"
#include "devices/elementary/common/trnoise.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Value i of a description, or the fallback when it is absent.
inline double SRCvalue(const double* c, int n, int i, double fallback)
{
    return i < n ? c[i] : fallback;
}

// Value i, or the fallback when it is absent or exactly 0.
inline double SRCvalueOrZero(const double* c, int n, int i, double fallback)
{
    return i < n && c[i] != 0 ? c[i] : fallback;
}

// 1 / final time, or 0 before any transient analysis set one.
inline double SRCinverse(double finalTime)
{
    return finalTime > 0 ? 1.0 / finalTime : 0.0;
}

// The value of the last pair (an odd last value is a time without a value).
inline double SRCpwlLastValue(const double* c, int n)
{
    return c[2 * (n / 2) - 1];
}

} // namespace

double VSRCpulseValue(const double* c, int n, double t, double printStep, double finalTime)
{
    double v1 = c[0];
    double v2 = c[1];
    double td = SRCvalue(c, n, 2, 0.0);
    double tr = SRCvalueOrZero(c, n, 3, printStep);
    double tf = SRCvalueOrZero(c, n, 4, printStep);
    double pw = SRCvalueOrZero(c, n, 5, finalTime);
    double per = SRCvalueOrZero(c, n, 6, finalTime);
    double phase = SRCvalue(c, n, 7, 0.0);

    double d = std::fmod(phase / 360.0, 1.0) * per;
    while (d > 0 && per > 0)
        d -= per;
    double tt = (t - td) + d;
    if (per > 0 && tt > per)
        tt -= per * std::floor(tt / per);

    if (tt <= 0 || tt >= tr + pw + tf)
        return v1;
    if (tr <= tt && tt <= tr + pw)
        return v2;
    if (tt > 0 && tt < tr)
        return v1 + (v2 - v1) * tt / tr;
    return v2 + (v1 - v2) * (tt - tr - pw) / tf;
}

double VSRCsineValue(const double* c, int n, double t, double finalTime)
{
    double vo = c[0];
    double va = c[1];
    double freq = SRCvalueOrZero(c, n, 2, SRCinverse(finalTime));
    double td = SRCvalue(c, n, 3, 0.0);
    double theta = SRCvalue(c, n, 4, 0.0);
    double phase = SRCvalue(c, n, 5, 0.0) * kPi / 180.0;
    if (t <= td)
        return vo + va * std::sin(phase);
    double tt = t - td;
    return vo + va * std::sin(2 * kPi * freq * tt + phase) * std::exp(-tt * theta);
}

double VSRCexpValue(const double* c, int n, double t, double printStep)
{
    double v1 = c[0];
    double v2 = c[1];
    double td1 = SRCvalueOrZero(c, n, 2, printStep);
    double tau1 = SRCvalueOrZero(c, n, 3, printStep);
    double td2 = SRCvalueOrZero(c, n, 4, td1 + printStep);
    double tau2 = SRCvalueOrZero(c, n, 5, printStep);
    if (t <= td1)
        return v1;
    double v = v1 + (v2 - v1) * (1 - std::exp(-(t - td1) / tau1));
    if (t <= td2)
        return v;
    return v + (v1 - v2) * (1 - std::exp(-(t - td2) / tau2));
}

double VSRCsffmValue(const double* c, int n, double t, double finalTime)
{
    double vo = c[0];
    double va = c[1];
    double fc = SRCvalueOrZero(c, n, 2, SRCinverse(finalTime));
    double mdi = SRCvalue(c, n, 3, 0.0);
    double fs = SRCvalueOrZero(c, n, 4, SRCinverse(finalTime));
    double phaseC = SRCvalue(c, n, 5, 0.0) * kPi / 180.0;
    double phaseS = SRCvalue(c, n, 6, 0.0) * kPi / 180.0;
    return vo + va * std::sin(2 * kPi * fc * t + phaseC + mdi * std::sin(2 * kPi * fs * t + phaseS));
}

double VSRCamValue(const double* c, int n, double t, double finalTime)
{
    double va = c[0];
    double vo = c[1];
    double mf = SRCvalueOrZero(c, n, 2, SRCinverse(finalTime));
    double fc = SRCvalue(c, n, 3, 0.0);
    double td = SRCvalueOrZero(c, n, 4, 0.0);
    double phase = SRCvalue(c, n, 6, 0.0) * kPi / 180.0; // value 5 is not used
    if (t <= td)
        return 0;
    double tt = t - td;
    return va * (vo + std::sin(2 * kPi * mf * tt + phase)) * std::sin(2 * kPi * fc * tt + phase);
}

namespace {

// One pass over the segments from `first` on, whose time points lie at
// `offset` + c(2i). True, with the value, when a segment holds t. Times are
// compared as times (not as t - offset), so a long delay does not cost the
// digits of a short segment.
bool VSRCpwlSearch(const double* c, int segments, int first, double offset, double t, int ulps, double* v)
{
    for (int i = first; i < segments; i++) {
        double t0 = offset + c[2 * i];
        double t1 = offset + c[2 * i + 2];
        if (double_close_ulps(ulps, t0, t)) {
            *v = c[2 * i + 1];
            return true;
        }
        if (t0 < t && t < t1) {
            *v = c[2 * i + 1] + (t - t0) / (c[2 * i + 2] - c[2 * i]) * (c[2 * i + 3] - c[2 * i + 1]);
            return true;
        }
    }
    return false;
}

} // namespace

double VSRCpwlValue(const SourceWaveform* wave, double t)
{
    const double* c = wave->coeffs;
    int n = wave->functionOrder;
    double td = wave->pwlDelay;
    if (t - td < c[0])
        return c[1];
    int segments = n / 2 - 1;
    double v = 0;
    if (VSRCpwlSearch(c, segments, 0, td, t, wave->pwlMatchUlps, &v))
        return v;
    if (!wave->repeatGiven)
        return SRCpwlLastValue(c, n);

    int repeatIndex = wave->pwlRepeatIndex;
    double lastTime = c[2 * (n / 2) - 2];
    double period = repeatIndex >= 0 && repeatIndex < 2 * segments ? lastTime - c[repeatIndex] : 0.0;
    if (!(period > 0))
        return SRCpwlLastValue(c, n);
    // Repetition k covers [lastTime + k period, lastTime + (k + 1) period]
    // after the delay: start one repetition early against rounding and
    // search a few.
    double k0 = std::floor((t - td - lastTime) / period) - 1;
    if (k0 < 0)
        k0 = 0;
    for (int extra = 0; extra < 4; extra++) {
        double o = (k0 + extra + 1) * period;
        if (VSRCpwlSearch(c, segments, repeatIndex / 2, td + o, t, wave->pwlMatchUlps, &v))
            return v;
    }
    return SRCpwlLastValue(c, n);
}

double VSRCtrnoiseValue(TrnoiseState* state, CircuitRecord* circuit, double t)
{
    if (!state)
        return 0;
    double v = 0;
    double h = state->sampleStep;
    if (t == 0 && state->count > 0) {
        // The operating points: sample 0 is 0 and sample 1 has no weight
        // at time 0. Not fetching them lets a DC operating point follow a
        // transient run without asking for samples long gone.
    } else if (h != 0) {
        double position = t / h;
        double k = std::floor(position);
        if (k < 0)
            k = 0;
        if (k > 4.0e9)
            k = 4.0e9; // far beyond any series; keeps the index in range
        unsigned index = static_cast<unsigned>(k);
        double s0 = trnoiseSampleAt(index, circuit, state);
        double s1 = trnoiseSampleAt(index + 1, circuit, state);
        v = s0 + (s1 - s0) * (position - k);
    } else if (state->count == 0) {
        // A source with only RTS noise still takes "notrnoise" into
        // account when it is first evaluated.
        trnoiseNextSample(state, circuit);
    }
    if (state->rtsAmplitude > 0 && t >= state->rtsCaptureTime)
        v += state->rtsAmplitude;
    return v;
}

void VSRCtrnoiseRunCheck(TrnoiseState* state, const double* coeffs, int count, int mode)
{
    if (!state)
        return;
    if (mode & modeTransientOp) {
        if (!state->freshForRun) {
            trnoiseResetState(state, coeffs, count);
            state->freshForRun = 1;
        }
    } else {
        state->freshForRun = 0;
    }
}

double VSRCwaveformValue(const SourceWaveform* wave, CircuitRecord* circuit, double t)
{
    const double* c = wave->coeffs;
    int n = wave->functionOrder;
    switch (wave->functionType) {
    case SRC_PULSE: return VSRCpulseValue(c, n, t, circuit->outputStep, circuit->finalTime);
    case SRC_SINE: return VSRCsineValue(c, n, t, circuit->finalTime);
    case SRC_EXP: return VSRCexpValue(c, n, t, circuit->outputStep);
    case SRC_SFFM: return VSRCsffmValue(c, n, t, circuit->finalTime);
    case SRC_PWL: return VSRCpwlValue(wave, t);
    case SRC_AM: return VSRCamValue(c, n, t, circuit->finalTime);
    case SRC_TRNOISE: {
        double v = VSRCtrnoiseValue(wave->trnoise, circuit, t);
        return wave->dcGiven ? v + wave->dcValue : v;
    }
    case SRC_TRRANDOM: {
        double v = wave->trrandom ? wave->trrandom->value : 0.0;
        return wave->dcGiven ? v + wave->dcValue : v;
    }
    default: return 0;
    }
}
