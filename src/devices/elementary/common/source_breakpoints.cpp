// Breakpoints of the source time functions after an accepted time point,
// and the renewals of the random waveforms.
//
// The transient analysis lands exactly on every breakpoint and restarts its
// integration there, so a corner of a waveform must be a breakpoint before
// the step that would pass it is taken. Each function adds the next corner
// at (or after) the breakpoint just reached, which keeps one pending corner
// per source in the list.
#include "devices/elementary/common/source_functions.h"

#include "circuit/breakpoints.h"
#include "circuit/circuit.h"
#include "circuit/util/numbers.h"
#include "devices/elementary/common/trnoise.h"
#include "frontend/vars/variables.h"
#include "maths/fft/fft.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int kTimeUlps = 3;

inline double SRCvalue(const double* c, int n, int i, double fallback)
{
    return i < n ? c[i] : fallback;
}

inline double SRCvalueOrZero(const double* c, int n, int i, double fallback)
{
    return i < n && c[i] != 0 ? c[i] : fallback;
}

// A later time that is not the present one.
inline bool SRCisAhead(double time, double t)
{
    return time > t && !double_close_ulps(kTimeUlps, time, t);
}

ErrorCode VSRCpulseBreakpoints(const SourceWaveform* wave, CircuitRecord* circuit)
{
    const double* c = wave->coeffs;
    int n = wave->functionOrder;
    double td = SRCvalue(c, n, 2, 0.0);
    double tr = SRCvalueOrZero(c, n, 3, circuit->outputStep);
    double tf = SRCvalueOrZero(c, n, 4, circuit->outputStep);
    double pw = SRCvalueOrZero(c, n, 5, circuit->finalTime);
    double per = SRCvalueOrZero(c, n, 6, circuit->finalTime);
    double phase = SRCvalue(c, n, 7, 0.0);

    double d = std::fmod(phase / 360.0, 1.0) * per;
    while (d > 0 && per > 0)
        d -= per;
    double t = circuit->currentTime;
    double tt = (t - td) + d;
    double tshift = td - d;
    double base = 0;
    if (per > 0 && tt >= per) {
        base = per * std::floor(tt / per);
        tt -= base;
    }
    if (!circuit->breakFlag)
        return ERR_OK;

    const double tolerance = 1e-7 * pw;
    auto same = [tolerance](double a, double b) { return std::fabs(a - b) <= tolerance; };
    auto add = [&](double offset) { return CKTaddBreakpoint(circuit, base + tshift + offset); };

    if (tt <= 0 || tt >= tr + pw + tf) {
        if (same(tt, 0))
            return add(tr);
        if (same(tr + pw + tf, tt))
            return add(per);
        if (tt == -tshift)
            return add(0);
        if (same(per, tt))
            return add(tr + per);
    } else if (tr <= tt && tt <= tr + pw) {
        if (same(tt, tr))
            return add(tr + pw);
        if (same(tr + pw, tt))
            return add(tr + pw + tf);
    } else if (tt > 0 && tt < tr) {
        if (same(tt, 0))
            return add(tr);
        if (same(tt, tr))
            return add(tr + pw);
    } else {
        if (same(tt, tr + pw))
            return add(tr + pw + tf);
        if (same(tt, tr + pw + tf))
            return add(per);
    }
    return ERR_OK;
}

ErrorCode VSRCpwlBreakpoints(const SourceWaveform* wave, CircuitRecord* circuit)
{
    if (!circuit->breakFlag)
        return ERR_OK;
    double t = circuit->currentTime;
    double corner = 0;
    if (!VSRCpwlNextCorner(wave, t, &corner))
        return ERR_OK;
    ErrorCode error = CKTaddBreakpoint(circuit, corner);
    // The first time point is asked for before the waveform starts; its
    // result does not matter.
    if (t < wave->pwlDelay + wave->coeffs[0])
        return ERR_OK;
    return error;
}

ErrorCode VSRCtrnoiseBreakpoints(const SourceWaveform* wave, CircuitRecord* circuit)
{
    TrnoiseState* state = wave->trnoise;
    if (!state || (state->sampleStep == 0 && state->rtsAmplitude == 0))
        return ERR_OK;
    double t = circuit->currentTime;
    if (t == 0) {
        if (zndebug_flag)
            std::fputs("VSRC: free fft tables\n", stdout);
        fft_tables_free();
    }
    const bool atBreakpoint = circuit->breakFlag != 0;
    double h = state->sampleStep;
    if (atBreakpoint && h > 0) {
        // The next sample time after t: every sample is a breakpoint, so
        // the interpolation between two samples is never stepped over.
        double k = std::floor(t / h + 0.5);
        double next = k * h;
        if (!SRCisAhead(next, t))
            next = (k + 1) * h;
        if (ErrorCode error = CKTaddBreakpoint(circuit, next))
            return error;
    }
    if (state->rtsAmplitude > 0) {
        if (t == 0 && atBreakpoint) {
            if (ErrorCode error = CKTaddBreakpoint(circuit, state->rtsCaptureTime))
                return error;
        }
        if (double_close_ulps(kTimeUlps, state->rtsCaptureTime, t) && atBreakpoint) {
            if (ErrorCode error = CKTaddBreakpoint(circuit, state->rtsEmissionTime))
                return error;
        }
        if (double_close_ulps(kTimeUlps, state->rtsEmissionTime, t)) {
            trnoiseRenewRts(state, t);
            if (atBreakpoint) {
                if (ErrorCode error = CKTaddBreakpoint(circuit, state->rtsCaptureTime))
                    return error;
            }
        }
    }
    return ERR_OK;
}

ErrorCode VSRCtrrandomBreakpoints(const SourceWaveform* wave, CircuitRecord* circuit)
{
    TrrandomState* state = wave->trrandom;
    if (!state || !circuit->breakFlag)
        return ERR_OK;
    double t = circuit->currentTime;
    double delay = state->startDelay;
    double h = state->valueStep;
    if (SRCisAhead(delay, t))
        // Before the first renewal: make it a breakpoint, so that it is met.
        return CKTaddBreakpoint(circuit, delay);
    if (!(h > 0))
        return ERR_OK;
    // Renewal times are compared as times (delay + k h against t), not as
    // offsets from the delay, which would lose the digits of a small step
    // after a long delay.
    double k = std::floor((t - delay) / h + 0.5);
    if (k < 0)
        k = 0;
    double renewal = delay + k * h;
    if (double_close_ulps(kTimeUlps, renewal, t)) {
        ErrorCode error = CKTaddBreakpoint(circuit, delay + (k + 1) * h);
        if (error == ERR_OK)
            state->value = trrandomValue(state);
        return error;
    }
    // Reached by another breakpoint: keep the next renewal in the list.
    return CKTaddBreakpoint(circuit, SRCisAhead(renewal, t) ? renewal : delay + (k + 1) * h);
}

} // namespace

bool VSRCpwlNextCorner(const SourceWaveform* wave, double t, double* corner)
{
    const double* c = wave->coeffs;
    int points = wave->functionOrder / 2;
    double td = wave->pwlDelay;
    for (int i = 0; i < points; i++) {
        if (SRCisAhead(td + c[2 * i], t)) {
            *corner = td + c[2 * i];
            return true;
        }
    }
    if (!wave->repeatGiven)
        return false;
    int repeatIndex = wave->pwlRepeatIndex;
    double lastTime = c[2 * points - 2];
    if (repeatIndex < 0 || repeatIndex >= 2 * points - 2)
        return false;
    double period = lastTime - c[repeatIndex];
    if (!(period > 0))
        return false;
    // Repetition k runs from td + lastTime + k period; its corners are the
    // time points after the repeat start, offset by (k + 1) period.
    double k0 = std::floor((t - td - lastTime) / period) - 1;
    if (k0 < 0)
        k0 = 0;
    for (int extra = 0; extra < 4; extra++) {
        double o = (k0 + extra + 1) * period;
        for (int i = repeatIndex / 2 + 1; i < points; i++) {
            if (SRCisAhead(td + o + c[2 * i], t)) {
                *corner = td + o + c[2 * i];
                return true;
            }
        }
    }
    return false;
}

ErrorCode VSRCwaveformBreakpoints(const SourceWaveform* wave, CircuitRecord* circuit)
{
    if (!(circuit->mode & (modeTransient | modeTransientOp)))
        return ERR_OK;
    switch (wave->functionType) {
    case SRC_PULSE: return VSRCpulseBreakpoints(wave, circuit);
    case SRC_PWL: return VSRCpwlBreakpoints(wave, circuit);
    case SRC_TRNOISE: return VSRCtrnoiseBreakpoints(wave, circuit);
    case SRC_TRRANDOM: return VSRCtrrandomBreakpoints(wave, circuit);
    default: return ERR_OK;
    }
}
