// The noise of the level-3 and level-9 MOSFETs by the noise-slot protocol
// (circuit/noise.h): thermal noise of the drain and source series
// resistances, thermal noise of the channel, 4kT (2/3) |gm|, flicker noise
// of the channel current, and their total. The level-9 flicker density
// divides by the multiplier m as well.
#include "devices/mos/common/mos3_defs.h"

#include "devices/common/dev_noise.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const MOS3noiseSuffixes[MOS3_NOISE_SOURCES] = { "_rd", "_rs", "_id", "_1overf", "" };

void MOS3noiseDensities(Mos3Kind kind, CircuitRecord* circuit, const Mos3Model* model, const Mos3Instance* here,
    const NoiseData* data, double* density, double* logDensity)
{
    const int* t = here->head.header.terminalNodes;
    const int dp = here->head.drainPrimeNode;
    const int sp = here->head.sourcePrimeNode;
    noiseSourceDensity(&density[MOS3_NOISE_RD], &logDensity[MOS3_NOISE_RD], circuit, NOISE_THERMAL, dp,
        t[MOS_DRAIN_TERMINAL], here->drainconductance);
    noiseSourceDensity(&density[MOS3_NOISE_RS], &logDensity[MOS3_NOISE_RS], circuit, NOISE_THERMAL, sp,
        t[MOS_SOURCE_TERMINAL], here->sourceconductance);
    noiseSourceDensity(&density[MOS3_NOISE_ID], &logDensity[MOS3_NOISE_ID], circuit, NOISE_THERMAL, dp, sp,
        (2.0 / 3.0) * std::fabs(here->gm));
    // The drawn width and length less the diffusions (no mask adjustments).
    const double cox = model->oxideCapFactor;
    double area = (here->w - 2.0 * model->wd) * (here->l - 2.0 * model->ld);
    if (kind == Mos3Kind::Level9)
        area *= here->m;
    const double current = std::max(std::fabs(here->id), NOISE_LOG_FLOOR);
    density[MOS3_NOISE_FLICKER] = model->kf * std::exp(model->af * std::log(current)) / (data->freq * area * cox * cox)
        * noiseTransferSquared(circuit, dp, sp);
    logDensity[MOS3_NOISE_FLICKER] = noiseLogDensity(density[MOS3_NOISE_FLICKER]);
    density[MOS3_NOISE_TOTAL]
        = density[MOS3_NOISE_RD] + density[MOS3_NOISE_RS] + density[MOS3_NOISE_ID] + density[MOS3_NOISE_FLICKER];
    logDensity[MOS3_NOISE_TOTAL] = noiseLogDensity(density[MOS3_NOISE_TOTAL]);
}

} // namespace

ErrorCode MOS3noiseEvalAs(Mos3Kind kind, int mode, int operation, ModelHeader* head, CircuitRecord* circuit,
    NoiseData* data, double* outputNoise)
{
    return DEVnoiseEval<const Mos3Model, Mos3Instance>(mode, operation, head, circuit, data, outputNoise,
        MOS3noiseSuffixes, [&](const Mos3Model* model, Mos3Instance* here, double* density, double* logDensity) {
            MOS3noiseDensities(kind, circuit, model, here, data, density, logDensity);
        });
}

ErrorCode MOS3noiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise)
{
    return MOS3noiseEvalAs(Mos3Kind::Level3, mode, operation, head, circuit, data, outputNoise);
}
