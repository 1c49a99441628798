// What the BSIM3 kinds' noise operations share: the five sources of an
// instance (drain resistance, source resistance, channel, flicker, total)
// under the names "onoise.<instance>.rd", ".rs", ".id", ".1overf" and
// "onoise.<instance>" (density), "onoise_total.<instance>..." and
// "inoise_total.<instance>..." (integrated), and the steps of the noise
// slot for one instance.
//
//   B3noiseInstance(mode, operation, circuit, data, outputNoise, here,
//       [&](double* density, double* logDensity) { ... });
//
// The instance keeps the sources' state in noiseLastLogDensity,
// noiseOutputIntegral and noiseInputIntegral (five each).
#pragma once

#include "circuit/noise.h"

enum : int { B3_NOISE_SOURCES = 5 };

// The open step: one name per source (two in integrated mode), only when
// the job asks for per-device output.
ErrorCode B3noiseNames(CircuitRecord* circuit, NoiseData* data, int mode, const char* instance);

// The open, density and integrated steps of one instance; densities fills
// the five densities and their logarithms (the kind's physics).
template <typename Instance, typename Densities>
ErrorCode B3noiseInstance(int mode, int operation, CircuitRecord* circuit, NoiseData* data, double* outputNoise,
    Instance* here, Densities&& densities)
{
    const NoiseSourceState state { here->noiseLastLogDensity, here->noiseOutputIntegral, here->noiseInputIntegral };
    if (operation == NOISE_OPEN)
        return B3noiseNames(circuit, data, mode, here->head.header.instanceName);
    if (operation != NOISE_CALC)
        return ERR_OK;
    if (mode == NOISE_DENSITY) {
        double density[B3_NOISE_SOURCES];
        double logDensity[B3_NOISE_SOURCES];
        densities(density, logDensity);
        *outputNoise += density[B3_NOISE_SOURCES - 1];
        noiseUpdateSources(circuit, data, B3_NOISE_SOURCES, true, density, logDensity, state);
    } else if (mode == NOISE_INTEGRATED) {
        noiseAppendIntegrals(circuit, data, B3_NOISE_SOURCES, state);
    }
    return ERR_OK;
}
