// The BJT's noise by the noise-slot protocol (circuit/noise.h): thermal
// noise of the collector, base and emitter resistances, shot noise of the
// collector and base currents, flicker noise of the base current, and
// their total.
#include "devices/bipolar/bjt/bjt_defs.h"

#include "devices/common/dev_noise.h"

#include <algorithm>
#include <cmath>

namespace {

// The entries are indexed by the same BJT_NOISE_ constants as density and logDensity, so the names
// must stay in the order of those constants.
const char* const BJTnoiseSuffixes[BJT_NOISE_SOURCES] = { "_rc", "_rb", "_re", "_ic", "_ib", "_1overf", "" };

void BJTnoiseDensities(CircuitRecord* circuit, const BjtModel* model, const BjtInstance* here, const NoiseData* data,
    double* density, double* logDensity)
{
    const double* s0 = circuit->stateVectors[0] + here->header.stateBase;
    const int* t = here->header.terminalNodes;
    const int cp = here->colPrimeNode;
    const int bp = here->basePrimeNode;
    const int ep = here->emitPrimeNode;
    const double m = here->m;
    // The collector and emitter conductances are scaled by area and m here, while the base
    // conductance from the state vector takes only m.
    noiseSourceDensity(&density[BJT_NOISE_RC], &logDensity[BJT_NOISE_RC], circuit, NOISE_THERMAL, cp, t[0],
        here->collectorConductT * here->area * m);
    noiseSourceDensity(
        &density[BJT_NOISE_RB], &logDensity[BJT_NOISE_RB], circuit, NOISE_THERMAL, bp, t[1], s0[BJT_GX] * m);
    noiseSourceDensity(&density[BJT_NOISE_RE], &logDensity[BJT_NOISE_RE], circuit, NOISE_THERMAL, ep, t[2],
        here->emitterConductT * here->area * m);
    noiseSourceDensity(&density[BJT_NOISE_IC], &logDensity[BJT_NOISE_IC], circuit, NOISE_SHOT, cp, ep, s0[BJT_CC] * m);
    noiseSourceDensity(&density[BJT_NOISE_IB], &logDensity[BJT_NOISE_IB], circuit, NOISE_SHOT, bp, ep, s0[BJT_CB] * m);
    // The magnitude is used because the current can be negative. The floor keeps the logarithm
    // finite at zero current, where an af of 0 would otherwise multiply an infinity and give NaN.
    const double cb = std::max(std::fabs(s0[BJT_CB]), NOISE_LOG_FLOOR);
    // m stays outside the power, as each parallel device carries its own cb. With m 2 and af 2 the
    // factor is 2 * cb^2, not (2 * cb)^2 = 4 * cb^2.
    density[BJT_NOISE_FLICKER] = model->kf * m * std::exp(model->af * std::log(cb)) / data->freq
        * noiseTransferSquared(circuit, bp, ep);
    logDensity[BJT_NOISE_FLICKER] = noiseLogDensity(density[BJT_NOISE_FLICKER]);
    double total = 0.0;
    // The loop ends before BJT_NOISE_TOTAL, so that index must follow the indices of all single
    // sources, and the old total is not added in.
    for (int k = 0; k < BJT_NOISE_TOTAL; k++)
        total += density[k];
    density[BJT_NOISE_TOTAL] = total;
    logDensity[BJT_NOISE_TOTAL] = std::log(total);
}

} // namespace

ErrorCode BJTnoiseEval(int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data,
    double* outputNoise)
{
    return DEVnoiseEval<const BjtModel, BjtInstance>(mode, operation, head, circuit, data, outputNoise,
        BJTnoiseSuffixes, [&](const BjtModel* model, BjtInstance* here, double* density, double* logDensity) {
            BJTnoiseDensities(circuit, model, here, data, density, logDensity);
        });
}
