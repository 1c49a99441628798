// The resistor's noise: thermal noise of its conductance and flicker noise
// of its DC current, with their total, by the noise-slot protocol
// (circuit/noise.h).
#include "devices/elementary/res/res_noise.h"
#include "devices/elementary/res/res_defs.h"

#include "circuit/noise.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const RESnoiseSuffixes[RES_NOISE_SOURCES] = { "_thermal", "_1overf", "" };

NoiseSourceState RESnoiseState(ResistorInstance* here)
{
    return { here->noiseLastLogDensity, here->noiseOutputIntegral, here->noiseInputIntegral };
}

void RESnoiseDensities(CircuitRecord* circuit, const ResistorModel* model, const ResistorInstance* here,
                       const NoiseData* data, double* density, double* logDensity)
{
    const int pos = here->header.terminalNodes[0];
    const int neg = here->header.terminalNodes[1];
    const double gain = noiseTransferSquared(circuit, pos, neg);
    density[RES_NOISE_THERMAL] =
        4.0 * PHYS_BOLTZMANN * (circuit->temp + here->dtemp) * here->conductance * here->m * gain;
    density[RES_NOISE_FLICKER] =
        model->kf * here->m * std::exp(model->af * std::log(std::max(std::fabs(here->current), NOISE_LOG_FLOOR))) /
        data->freq * gain;
    density[RES_NOISE_TOTAL] = density[RES_NOISE_THERMAL] + density[RES_NOISE_FLICKER];
    logDensity[RES_NOISE_THERMAL] = noiseLogDensity(density[RES_NOISE_THERMAL]);
    logDensity[RES_NOISE_FLICKER] = noiseLogDensity(density[RES_NOISE_FLICKER]);
    // The total's log has no floor; the total is never integrated itself.
    logDensity[RES_NOISE_TOTAL] = std::log(density[RES_NOISE_TOTAL]);
}

} // namespace

ErrorCode RESnoiseEval(int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data,
                       double* outputNoise)
{
    for (ModelHeader* header = head; header; header = header->nextModel) {
        const auto* model = reinterpret_cast<const ResistorModel*>(header);
        for (InstanceHeader* instance = header->instances; instance; instance = instance->nextInstance) {
            auto* here = reinterpret_cast<ResistorInstance*>(instance);
            if (instance->owner != processOwnerId || !here->noisy)
                continue;
            if (operation == NOISE_OPEN) {
                if (ErrorCode error = noiseAddSourceNames(circuit, data, mode, instance->instanceName,
                                                          RESnoiseSuffixes, RES_NOISE_SOURCES))
                    return error;
            } else if (operation == NOISE_CALC && mode == NOISE_DENSITY) {
                double density[RES_NOISE_SOURCES];
                double logDensity[RES_NOISE_SOURCES];
                RESnoiseDensities(circuit, model, here, data, density, logDensity);
                *outputNoise += density[RES_NOISE_TOTAL];
                noiseUpdateSources(circuit, data, RES_NOISE_SOURCES, true, density, logDensity,
                                   RESnoiseState(here));
            } else if (operation == NOISE_CALC && mode == NOISE_INTEGRATED) {
                noiseAppendIntegrals(circuit, data, RES_NOISE_SOURCES, RESnoiseState(here));
            }
        }
    }
    return ERR_OK;
}
