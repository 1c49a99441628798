// The resistor's noise: thermal noise of its conductance and flicker noise
// of its DC current, with their total, by the noise-slot protocol
// (circuit/noise.h).
#include "devices/elementary/res/res_noise.h"
#include "devices/elementary/res/res_defs.h"

#include "devices/common/dev_noise.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const RESnoiseSuffixes[RES_NOISE_SOURCES] = { "_thermal", "_1overf", "" };

void RESnoiseDensities(CircuitRecord* circuit, const ResistorModel* model, const ResistorInstance* here,
                       const NoiseData* data, double* density, double* logDensity)
{
    const int pos = here->header.terminalNodes[0];
    const int neg = here->header.terminalNodes[1];
    const double gain = noiseTransferSquared(circuit, pos, neg);
    density[RES_NOISE_THERMAL] =
        4.0 * PHYS_BOLTZMANN * (circuit->temp + here->dtemp) * here->conductance * here->m * gain;
    density[RES_NOISE_FLICKER] =
        model->kf * here->m * std::exp(model->af * std::log(std::max(std::fabs(RESlastCurrent(here)), NOISE_LOG_FLOOR))) /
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
    // An instance whose noisy is 0 takes no part.
    return DEVnoiseEval<const ResistorModel, ResistorInstance>(
        mode, operation, head, circuit, data, outputNoise, RESnoiseSuffixes,
        [&](const ResistorModel* model, ResistorInstance* here, double* density, double* logDensity) {
            RESnoiseDensities(circuit, model, here, data, density, logDensity);
        },
        [](const ResistorInstance* here) { return here->noisy != 0; });
}
