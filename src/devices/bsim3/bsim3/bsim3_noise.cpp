// The BSIM3 noise: thermal noise of the drain and source resistances, the
// channel's thermal noise by noiMod (1, 3: 8kT/3 |gm + gds + gmbs|; 2, 4:
// the charge form 4kT ueff |qinv| / (leff^2 + ueff |qinv| rds); 5, 6: the
// first form scaled by (3 - min(vdsat, vds) / vdsat) / 3) and the flicker
// noise (1, 4, 5: kf |id|^af / (f^ef leff^2 cox); 2, 3, 6: the unified
// model, BSIM3flickerNoiseDensity, in parallel with the mobility-fluctuation
// term), under the names "onoise.<instance>.rd", ".rs", ".id", ".1overf"
// and the total "onoise.<instance>".
#include "devices/bsim3/bsim3/bsim3_defs.h"

#include "devices/bsim3/common/b3_noise.h"
#include "devices/common/dev_visit.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double BSIM3_BOLTZMANN = 1.3806226e-23;
constexpr double BSIM3_Q = 1.6021918e-19;
constexpr double BSIM3_NOISE_FLOOR = 1.0e-38;

// The channel's thermal current density over 4kT.
double BSIM3channelThermal(const BSIM3model* model, const BSIM3instance* h, double vds)
{
    const double g = std::fabs(h->gm + h->gds + h->gmbs);
    switch (model->noiModUsed) {
    case 2:
    case 4: {
        const double leff = h->sizeParams->leff;
        const double q = h->ueff * std::fabs(h->qinv);
        return h->m * q / (leff * leff + q * h->rds);
    }
    case 5:
    case 6: return g * (3.0 - std::min(h->vdsat, vds) / h->vdsat) / 3.0 * h->m;
    default: return 2.0 / 3.0 * g * h->m;
    }
}

// The flicker current density.
double BSIM3flicker(const BSIM3model* model, const BSIM3instance* h, double vds, double f, double temp)
{
    const BSIM3sizeParams* s = h->sizeParams;
    switch (model->noiModUsed) {
    case 2:
    case 3:
    case 6: {
        const double ssi = BSIM3flickerNoiseDensity(model, h, std::fabs(vds), f, temp);
        const double swi = model->noia * 8.62e-5 * temp / (s->weff * s->leff * std::pow(f, model->ef) * 4.0e36)
            * h->cd * h->cd;
        return ssi + swi > 0.0 ? ssi * swi * h->m / (ssi + swi) : 0.0;
    }
    default:
        return model->kf * h->m * std::exp(model->af * std::log(std::max(std::fabs(h->cd), BSIM3_NOISE_FLOOR)))
            / (std::pow(f, model->ef) * s->leff * s->leff * model->cox);
    }
}

void BSIM3noiseDensities(const BSIM3model* model, const BSIM3instance* h, CircuitRecord* circuit, const NoiseData* data,
    double* density, double* logDensity)
{
    const int* t = h->head.header.terminalNodes;
    const int dp = h->head.drainPrimeNode;
    const int sp = h->head.sourcePrimeNode;
    const double kT4 = 4.0 * BSIM3_BOLTZMANN * circuit->temp;
    const double vds = circuit->stateVectors[0][h->head.header.stateBase + BSIM3_STATE_VDS];
    const double channel = noiseTransferSquared(circuit, dp, sp);
    density[0] = kT4 * h->m * h->drainConductance * noiseTransferSquared(circuit, dp, t[MOS_DRAIN_TERMINAL]);
    density[1] = kT4 * h->m * h->sourceConductance * noiseTransferSquared(circuit, sp, t[MOS_SOURCE_TERMINAL]);
    density[2] = kT4 * BSIM3channelThermal(model, h, vds) * channel;
    density[3] = BSIM3flicker(model, h, vds, data->freq, circuit->temp) * channel;
    density[4] = density[0] + density[1] + density[2] + density[3];
    for (int i = 0; i < B3_NOISE_SOURCES; i++)
        logDensity[i] = noiseLogDensity(density[i]);
}

} // namespace

double BSIM3flickerNoiseDensity(
    const BSIM3model* model, const BSIM3instance* here, double vds, double frequency, double temperature)
{
    const BSIM3sizeParams* s = here->sizeParams;
    const double cd = std::fabs(here->cd);
    const double leff = s->leff - 2.0 * model->lintnoi;
    const double esat = 2.0 * s->vsattemp / here->ueff;
    double delClm = 0.0;
    if (model->em > 0.0) {
        const double t0 = ((vds - here->Vdseff) / s->litl + model->em) / esat;
        delClm = std::max(s->litl * std::log(std::max(t0, BSIM3_NOISE_FLOOR)), 0.0);
    }
    const double effFreq = std::pow(frequency, model->ef);
    const double t1 = 2.212770002157001e-42 * cd * temperature * here->ueff; // q^2 8.62e-5
    const double t2 = 1.0e8 * effFreq * here->Abulk * model->cox * leff * leff;
    const double n0 = model->cox * here->Vgsteff / BSIM3_Q;
    const double nl = model->cox * here->Vgsteff * (1.0 - here->AbovVgst2Vtm * here->Vdseff) / BSIM3_Q;
    const double t3 = model->noia * std::log(std::max((n0 + 2.0e14) / (nl + 2.0e14), BSIM3_NOISE_FLOOR));
    const double t4 = model->noib * (n0 - nl);
    const double t5 = model->noic * 0.5 * (n0 * n0 - nl * nl);
    const double t6 = 8.62e-5 * temperature * cd * cd;
    const double t7 = 1.0e8 * effFreq * leff * leff * s->weff;
    const double t8 = model->noia + model->noib * nl + model->noic * nl * nl;
    const double t9 = (nl + 2.0e14) * (nl + 2.0e14);
    return t1 / t2 * (t3 + t4 + t5) + t6 / t7 * delClm * t8 / t9;
}

// Every instance of every model takes part, whatever its owner.
ErrorCode BSIM3noiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise)
{
    return DEVvisitAll<BSIM3model, BSIM3instance>(head, [&](BSIM3model* model, BSIM3instance* here) {
        return B3noiseInstance(mode, operation, circuit, data, outputNoise, here,
            [&](double* density, double* logDensity) {
                BSIM3noiseDensities(model, here, circuit, data, density, logDensity);
            });
    });
}
