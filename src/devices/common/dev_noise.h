// The noise operation of a kind, by the noise-slot protocol of
// circuit/noise.h, written once: for every owned instance the open step
// registers one output name per source, the density step computes the
// instance's densities (the kind's own physics), adds its total to the
// output noise and updates its sources, and the integrated step appends
// their integrals. The last of the Sources is the instance's total. The
// instance record keeps the sources' state in the arrays
// noiseLastLogDensity, noiseOutputIntegral and noiseInputIntegral.
//
//   return DEVnoiseEval<const DiodeModel, DiodeInstance>(mode, operation, head, circuit, data, outputNoise,
//       DIOnoiseSuffixes, [&](const DiodeModel* model, DiodeInstance* here, double* density, double* logDensity) {
//           ...
//       });
#pragma once

#include "circuit/noise.h"
#include "devices/common/dev_visit.h"

// The open step of the kinds whose names join the instance name to the
// analysis's prefix with a dot: with per-device output, "onoise.<instance>
// <suffix>" per source in density mode, "onoise_total.<instance><suffix>"
// then "inoise_total.<instance><suffix>" in integrated mode. The names are
// made as strings: an instance name of any length keeps its full name.
ErrorCode DEVnoiseDottedNames(CircuitRecord* circuit, NoiseData* data, int mode, const char* instance,
    const char* const* suffixes, int count);

template <typename Model, typename Instance, int Sources, typename Densities, typename TakesPart>
ErrorCode DEVnoiseEval(int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data,
    double* outputNoise, const char* const (&suffixes)[Sources], Densities&& densities, TakesPart&& takesPart)
{
    return DEVvisitOwned<Model, Instance>(head, [&](Model* model, Instance* here) -> ErrorCode {
        if (!takesPart(here))
            return ERR_OK;
        const NoiseSourceState state { here->noiseLastLogDensity, here->noiseOutputIntegral, here->noiseInputIntegral };
        if (operation == NOISE_OPEN)
            return noiseAddSourceNames(circuit, data, mode, reinterpret_cast<const InstanceHeader*>(here)->instanceName,
                suffixes, Sources);
        if (operation == NOISE_CALC && mode == NOISE_DENSITY) {
            double density[Sources];
            double logDensity[Sources];
            densities(model, here, density, logDensity);
            *outputNoise += density[Sources - 1];
            noiseUpdateSources(circuit, data, Sources, true, density, logDensity, state);
        } else if (operation == NOISE_CALC && mode == NOISE_INTEGRATED) {
            noiseAppendIntegrals(circuit, data, Sources, state);
        }
        return ERR_OK;
    });
}

// Every owned instance takes part.
template <typename Model, typename Instance, int Sources, typename Densities>
ErrorCode DEVnoiseEval(int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data,
    double* outputNoise, const char* const (&suffixes)[Sources], Densities&& densities)
{
    return DEVnoiseEval<Model, Instance>(
        mode, operation, head, circuit, data, outputNoise, suffixes, densities, [](const Instance*) { return true; });
}
