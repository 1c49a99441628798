// A noise density point for a benchmark that calls a kind's noise
// evaluation directly: the frequency f after one at f / 10^0.1, so that
// the sources are integrated as at every point after a sweep's first.
#pragma once

#include "circuit/noise.h"

#include <cmath>

inline NoiseData benchNoisePoint(double f)
{
    NoiseData data {};
    data.freq = f;
    data.lastFreq = f / std::pow(10.0, 0.1);
    data.freqStep = data.freq - data.lastFreq;
    data.lnFreq = std::log(data.freq);
    data.lnLastFreq = std::log(data.lastFreq);
    data.lnFreqStep = data.lnFreq - data.lnLastFreq;
    data.gainSqInv = 1.0;
    return data;
}
