// The SOI3 noise by the noise-slot protocol (circuit/noise.h): thermal
// noise of the drain and source series resistances and of the channel at
// the device temperature, the flicker noise of the channel current by the
// model's nlev, and their total.
#include "devices/soi/soi3/soi3_defs.h"

#include "devices/common/dev_noise.h"

#include <algorithm>
#include <cmath>

namespace {

using I = SOI3instance;
using M = SOI3model;

enum : int { SOI3_NOISE_RD, SOI3_NOISE_RS, SOI3_NOISE_ID, SOI3_NOISE_FLICKER, SOI3_NOISE_TOTAL, SOI3_NOISE_SOURCES };

const char* const SOI3noiseSuffixes[SOI3_NOISE_SOURCES] = { "_rd", "_rs", "_id", "_1overf", "" };

// x^af as exp(af ln(max(x, 1e-38))).
double SOI3power(double x, double af)
{
    return std::exp(af * std::log(std::max(x, NOISE_LOG_FLOOR)));
}

void SOI3noiseDensities(
    CircuitRecord* circuit, const M* model, const I* here, const NoiseData* data, double* density, double* logDensity)
{
    const int* t = here->header.terminalNodes;
    const int dp = here->dNodePrime;
    const int sp = here->sNodePrime;
    const double* s0 = circuit->stateVectors[0] + here->header.stateBase;
    const double td = circuit->temp + s0[SOI3_STATE_DELTA_T];
    const double m = here->m;
    const double leff = here->l - 2.0 * model->ld;
    const double channel = noiseTransferSquared(circuit, dp, sp);
    density[SOI3_NOISE_RD] =
        NOISE_FOUR_K * td * here->drainConductance * m * noiseTransferSquared(circuit, t[SOI3_DRAIN_TERMINAL], dp);
    density[SOI3_NOISE_RS] =
        NOISE_FOUR_K * td * here->sourceConductance * m * noiseTransferSquared(circuit, t[SOI3_SOURCE_TERMINAL], sp);
    density[SOI3_NOISE_ID] = 4.0 * 1.3806226e-23 * td * std::fabs(s0[SOI3_STATE_QS] + s0[SOI3_STATE_QD]) *
        here->mobilityFactor * m * channel / (leff * leff);
    const double f = data->freq;
    double flicker;
    if (model->nlev == 1) {
        flicker = model->kf * SOI3power(std::fabs(here->id * m), model->af) * channel /
            (f * leff * here->w * m * model->cof);
    } else if (model->nlev == 2) {
        const double gm = m * here->gmf;
        flicker = model->kf * gm * gm * channel / (SOI3power(std::fabs(f), model->af) * model->cof * here->w * m * leff);
    } else {
        // One device's density times m: m devices in parallel add theirs.
        flicker = model->kf * SOI3power(std::fabs(here->id), model->af) * channel / (f * leff * leff * model->cof) * m;
    }
    density[SOI3_NOISE_FLICKER] = flicker;
    density[SOI3_NOISE_TOTAL] = density[SOI3_NOISE_RD] + density[SOI3_NOISE_RS] + density[SOI3_NOISE_ID] + flicker;
    for (int k = 0; k < SOI3_NOISE_SOURCES; k++)
        logDensity[k] = noiseLogDensity(density[k]);
}

} // namespace

ErrorCode SOI3noiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise)
{
    return DEVnoiseEval<const M, I>(mode, operation, head, circuit, data, outputNoise, SOI3noiseSuffixes,
        [&](const M* model, I* here, double* density, double* logDensity) {
            SOI3noiseDensities(circuit, model, here, data, density, logDensity);
        });
}
