// The BSIM3 noise: thermal noise of the drain and source resistances, the
// channel's thermal noise by noiMod (1, 3: 8kT/3 |gm + gds + gmbs|; 2, 4:
// the charge form 4kT ueff |qinv| / (leff^2 + ueff |qinv| rds); 5, 6: the
// first form scaled by (3 - min(vdsat, vds) / vdsat) / 3) and the flicker
// noise (1, 4, 5: kf |id|^af / (f^ef leff^2 cox); 2, 3, 6: the unified
// model, BSIM3flickerNoiseDensity, in parallel with the mobility-fluctuation
// term), under the names "onoise.<instance>.rd", ".rs", ".id", ".1overf"
// and the total "onoise.<instance>".
#include "devices/bsim3/bsim3/bsim3_defs.h"

#include "devices/bsim3/common/b3_constants.h"

#include "devices/bsim3/common/b3_noise.h"

#include <algorithm>
#include <cmath>

namespace {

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
        const double swi = B3weakInversionFlicker(model->noia, model->ef, h->cd, f, temp, s->weff, s->leff);
        return B3parallelDensity(ssi, swi, h->m);
    }
    default: return B3kfFlicker(model->kf, model->af, model->ef, h->m, h->cd, f, s->leff, model->cox);
    }
}

void BSIM3noiseDensities(const BSIM3model* model, const BSIM3instance* h, const CircuitRecord* circuit,
    const NoiseData* data, double* density, double* logDensity)
{
    const double vds = circuit->stateVectors[0][h->head.header.stateBase + BSIM3_STATE_VDS];
    B3densities(h, circuit, BSIM3channelThermal(model, h, vds), BSIM3flicker(model, h, vds, data->freq, circuit->temp),
        density, logDensity);
}

} // namespace

double BSIM3flickerNoiseDensity(
    const BSIM3model* model, const BSIM3instance* here, double vds, double frequency, double temperature)
{
    const BSIM3sizeParams* s = here->sizeParams;
    const double esat = 2.0 * s->vsattemp / here->ueff;
    double delClm = 0.0;
    if (model->em > 0.0) {
        const double t0 = ((vds - here->Vdseff) / s->litl + model->em) / esat;
        delClm = std::max(s->litl * std::log(std::max(t0, B3_NOISE_FLOOR)), 0.0);
    }
    B3FlickerInputs in = B3flickerInputs(model, here, frequency, temperature, s->leff - 2.0 * model->lintnoi, s->weff);
    in.abulk = here->Abulk;
    in.n0 = model->cox * here->Vgsteff / B3_Q;
    in.nl = model->cox * here->Vgsteff * (1.0 - here->AbovVgst2Vtm * here->Vdseff) / B3_Q;
    in.delClm = delClm;
    return B3strongInversionFlicker(in);
}

ErrorCode BSIM3noiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise)
{
    return B3noiseEval<BSIM3model, BSIM3instance>(mode, operation, head, circuit, data, outputNoise,
        [circuit, data](const BSIM3model* model, const BSIM3instance* here, double* density, double* logDensity) {
            BSIM3noiseDensities(model, here, circuit, data, density, logDensity);
        });
}
