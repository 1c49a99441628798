// The HiSIM2 noise: per instance, the densities of its eight sources and
// their total, each the source's spectral density times the squared
// transfer from its node pair to the output (the adjoint solution in rhs
// and irhs):
//   .rd, .rs   thermal noise of the external series conductances (corsrd < 0)
//   .id        channel thermal noise of the evaluation's conductance, with
//              the internal resistances in series (corsrd 1)
//   .1ovf      flicker noise, the evaluation's value over f^falph
//   .igs .igd .igb  shot noise 2q|I| of the gate currents
//   .ign       induced gate noise
// The names and the integration follow the noise analysis's protocol
// (circuit/noise.h).
#include "circuit/noise.h"
#include "devices/common/dev_noise.h"
#include "devices/hisim/common/hsm_const.h"
#include "devices/hisim/hisim2/hsm2_defs.h"
#include "devices/hisim/hisim2/hsm2_visit.h"

#include <cmath>

namespace {

constexpr int HSM2_NOISE_SOURCES = 9;
const char* const HSM2noiseSuffixes[HSM2_NOISE_SOURCES]
    = { ".rd", ".rs", ".id", ".1ovf", ".igs", ".igd", ".igb", ".ign", "" };

double HSM2transfer(const CircuitRecord* c, int a, int b)
{
    const double re = c->rhs[a] - c->rhs[b];
    const double im = c->irhs[a] - c->irhs[b];
    return re * re + im * im;
}

// The channel's thermal-noise conductance: the evaluation's, or with
// corsrd 1 that in series with the positive internal conductances.
double HSM2channelConductance(const HSM2model* model, const HSM2instance* here)
{
    const double g = here->HSM2_noithrml;
    if (model->HSM2_corsrd < 1 || here->HSM2_internalGd <= 0.0)
        return g;
    double s = 0.0;
    for (double term : { g, here->HSM2_internalGd, here->HSM2_internalGs }) {
        if (term > 0.0)
            s += 1.0 / term;
    }
    return s > 0.0 ? 1.0 / s : 0.0;
}

// What the densities of one call share: f^falph of the instance's model,
// and the log of the floor, which every source that is off (density 0)
// takes.
struct HSM2noiseCall {
    double fAlpha;
    double floorLog;
};

// log(max(d, floor)) without a call for a density below the floor.
inline double HSM2logDensity(double d, const HSM2noiseCall& call)
{
    return d < NOISE_LOG_FLOOR ? call.floorLog : std::log(d);
}

void HSM2densities(const HSM2model* model, const HSM2instance* here, const CircuitRecord* c, double f,
    const HSM2noiseCall& call, double* d, double* logs)
{
    const HSM2outputs& o = here->out;
    const double fourKT = NOISE_FOUR_K * here->work.temperature;
    const double channel = HSM2transfer(c, here->dNodePrime, here->sNodePrime);
    for (int k = 0; k < HSM2_NOISE_SOURCES; k++)
        d[k] = 0.0;
    const bool external = model->HSM2_corsrd < 0;
    if (external) {
        d[0] = fourKT * here->HSM2_drainConductance * HSM2transfer(c, here->dNodePrime, here->header.terminalNodes[0]);
        d[1] = fourKT * here->HSM2_sourceConductance * HSM2transfer(c, here->sNodePrime, here->header.terminalNodes[2]);
    }
    d[2] = fourKT * HSM2channelConductance(model, here) * channel;
    d[3] = here->HSM2_noiflick / call.fAlpha * channel;
    d[4] = 2.0 * HSM_Q * std::fabs(o.HSM2_igs) * HSM2transfer(c, here->gNodePrime, here->sNodePrime);
    d[5] = 2.0 * HSM_Q * std::fabs(o.HSM2_igd) * HSM2transfer(c, here->gNodePrime, here->dNodePrime);
    d[6] = 2.0 * HSM_Q * std::fabs(o.HSM2_igb) * HSM2transfer(c, here->gNodePrime, here->bNodePrime);
    d[7] = here->HSM2_noiigate * here->HSM2_noicross * here->HSM2_noicross * f * f * channel;
    double total = 0.0;
    for (int k = 0; k < HSM2_NOISE_SOURCES - 1; k++) {
        total += d[k];
        logs[k] = HSM2logDensity(d[k], call);
    }
    d[8] = total;
    logs[8] = HSM2logDensity(total, call);
    // Without external resistances their logs are the floor itself.
    if (!external)
        logs[0] = logs[1] = NOISE_LOG_FLOOR;
}

} // namespace

ErrorCode HSM2noiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise)
{
    // The flicker law's f^falph, once per model and frequency. The floor is
    // read at run time, so that its log is the library's, as for the
    // densities above it, not one folded when compiling.
    const HSM2model* powerOf = nullptr;
    volatile double floor = NOISE_LOG_FLOOR;
    HSM2noiseCall call { 1.0, std::log(floor) };
    return HSM2visitInstances<HSM2_WALK_NOISE>(head, [&](HSM2model* model, HSM2instance* here) -> ErrorCode {
        const NoiseSourceState state { here->noiseLastLogDensity, here->noiseOutputIntegral, here->noiseInputIntegral };
        if (operation == NOISE_OPEN)
            return DEVnoiseDottedNames(
                circuit, data, mode, here->header.instanceName, HSM2noiseSuffixes, HSM2_NOISE_SOURCES);
        if (operation == NOISE_CALC && mode == NOISE_DENSITY) {
            double density[HSM2_NOISE_SOURCES];
            double logDensity[HSM2_NOISE_SOURCES];
            if (model != powerOf) {
                powerOf = model;
                call.fAlpha = std::pow(data->freq, model->HSM2_falph);
            }
            HSM2densities(model, here, circuit, data->freq, call, density, logDensity);
            *outputNoise += density[HSM2_NOISE_SOURCES - 1];
            noiseUpdateSources(circuit, data, HSM2_NOISE_SOURCES, true, density, logDensity, state);
        } else if (operation == NOISE_CALC && mode == NOISE_INTEGRATED) {
            noiseAppendIntegrals(circuit, data, HSM2_NOISE_SOURCES, state);
        }
        return ERR_OK;
    });
}
