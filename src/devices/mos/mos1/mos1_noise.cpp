// The level-1 MOSFET's noise by the noise-slot protocol (circuit/noise.h):
// thermal noise of the drain and source series resistances, thermal noise
// of the channel, 4kT (2/3) |gm|, flicker noise of the channel current,
// and their total.
#include "devices/mos/mos1/mos1_defs.h"

#include "devices/common/dev_noise.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const MOS1noiseSuffixes[MOS1_NOISE_SOURCES] = { "_rd", "_rs", "_id", "_1overf", "" };

// The oxide capacitance per area of a model without tox in the flicker law.
constexpr double MOS1_FLICKER_DEFAULT_COX = 3.45314379969e-4;

void MOS1noiseDensities(CircuitRecord* circuit, const Mos1Model* model, const Mos1Instance* here,
    const NoiseData* data, double* density, double* logDensity)
{
    const int* t = here->head.header.terminalNodes;
    const int dp = here->head.drainPrimeNode;
    const int sp = here->head.sourcePrimeNode;
    noiseSourceDensity(&density[MOS1_NOISE_RD], &logDensity[MOS1_NOISE_RD], circuit, NOISE_THERMAL, dp,
        t[MOS_DRAIN_TERMINAL], here->drainconductance);
    noiseSourceDensity(&density[MOS1_NOISE_RS], &logDensity[MOS1_NOISE_RS], circuit, NOISE_THERMAL, sp,
        t[MOS_SOURCE_TERMINAL], here->sourceconductance);
    noiseSourceDensity(&density[MOS1_NOISE_ID], &logDensity[MOS1_NOISE_ID], circuit, NOISE_THERMAL, dp, sp,
        (2.0 / 3.0) * std::fabs(here->gm));
    const double cox = model->oxideCap != 0.0 ? model->oxideCap : MOS1_FLICKER_DEFAULT_COX;
    const double leff = here->l - 2.0 * model->ld;
    const double current = std::max(std::fabs(here->id), NOISE_LOG_FLOOR);
    density[MOS1_NOISE_FLICKER] = model->kf * std::exp(model->af * std::log(current)) /
        (here->w * data->freq * here->m * leff * cox * cox) * noiseTransferSquared(circuit, dp, sp);
    logDensity[MOS1_NOISE_FLICKER] = noiseLogDensity(density[MOS1_NOISE_FLICKER]);
    density[MOS1_NOISE_TOTAL] =
        density[MOS1_NOISE_RD] + density[MOS1_NOISE_RS] + density[MOS1_NOISE_ID] + density[MOS1_NOISE_FLICKER];
    logDensity[MOS1_NOISE_TOTAL] = noiseLogDensity(density[MOS1_NOISE_TOTAL]);
}

} // namespace

ErrorCode MOS1noiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise)
{
    return DEVnoiseEval<const Mos1Model, Mos1Instance>(mode, operation, head, circuit, data, outputNoise,
        MOS1noiseSuffixes, [&](const Mos1Model* model, Mos1Instance* here, double* density, double* logDensity) {
            MOS1noiseDensities(circuit, model, here, data, density, logDensity);
        });
}
