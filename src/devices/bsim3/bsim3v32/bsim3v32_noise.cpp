// The BSIM3v32 noise: thermal noise of the drain and source resistances,
// the channel's thermal noise by noiMod (1, 3: 8kT/3 |gm + gds + gmbs|;
// 2, 4: the charge form, 4kT ueff |qinv| / (leff^2 + ueff |qinv| rds) for
// version 3.2.4 and 4kT ueff |qinv / leff^2| for the older versions) and
// the flicker noise (1, 4: kf |id|^af / (f^ef leff^2 cox); 2, 3: the
// strong-inversion density, 3.2.4's BSIM3v32flickerDensity or the older
// BSIM3v32flickerDensityOld, with the weak-inversion term), under the names
// "onoise.<instance>.rd", ".rs", ".id", ".1overf" and the total
// "onoise.<instance>". A noiMod out of range is taken as 1 (setup).
#include "devices/bsim3/bsim3v32/bsim3v32_defs.h"

#include "devices/bsim3/common/b3_constants.h"

#include "devices/bsim3/common/b3_noise.h"

#include <algorithm>
#include <cmath>

namespace {

// The channel's thermal current density over 4kT.
double BSIM3v32channelThermal(const BSIM3v32model* model, const BSIM3v32instance* h)
{
    switch (model->noiModUsed) {
    case 2:
    case 4: {
        const double leff = h->sizeDependParam->leff;
        switch (model->versionCode) {
        case 324: {
            const double q = h->ueff * std::fabs(h->qinv);
            return h->m * q / (leff * leff + q * h->rds);
        }
        default: return h->m * h->ueff * std::fabs(h->qinv / (leff * leff));
        }
    }
    default: return h->m * 2.0 / 3.0 * std::fabs(h->gm + h->gds + h->gmbs);
    }
}

// The flicker density of noiMod 2 and 3: the strong-inversion density in
// parallel with the weak-inversion term; below vth + 0.1 the older
// versions take the strong-inversion density at vth + 0.1.
double BSIM3v32unifiedFlicker(
    const BSIM3v32model* model, const BSIM3v32instance* h, double vgs, double vds, double f, double temp)
{
    const BSIM3v32sizeParams* s = h->sizeDependParam;
    if (vds < 0.0) {
        vds = -vds;
        vgs += vds;
    }
    const double swi = B3weakInversionFlicker(model->noia, model->ef, h->cd, f, temp, s->weff, s->leff);
    switch (model->versionCode) {
    case 324: return B3parallelDensity(BSIM3v32flickerDensity(model, h, vds, f, temp), swi, h->m);
    default:
        if (vgs >= h->von + 0.1)
            return h->m * BSIM3v32flickerDensityOld(model, h, vgs, vds, f, temp);
        return B3parallelDensity(BSIM3v32flickerDensityOld(model, h, h->von + 0.1, vds, f, temp), swi, h->m);
    }
}

// The flicker current density.
double BSIM3v32flicker(
    const BSIM3v32model* model, const BSIM3v32instance* h, const double* states, double f, double temp)
{
    switch (model->noiModUsed) {
    case 2:
    case 3: {
        const int base = h->head.header.stateBase;
        return BSIM3v32unifiedFlicker(
            model, h, states[base + BSIM3V32_STATE_VGS], states[base + BSIM3V32_STATE_VDS], f, temp);
    }
    default: return B3kfFlicker(model->kf, model->af, model->ef, h->m, h->cd, f, h->sizeDependParam->leff, model->cox);
    }
}

void BSIM3v32noiseDensities(const BSIM3v32model* model, const BSIM3v32instance* h, const CircuitRecord* circuit,
    const NoiseData* data, double* density, double* logDensity)
{
    B3densities(h, circuit, BSIM3v32channelThermal(model, h),
        BSIM3v32flicker(model, h, circuit->stateVectors[0], data->freq, circuit->temp), density, logDensity);
}

// litl ln(max(((vds - v) / litl + em) / Esat, 1e-38)), Esat = 2 vsat(T) / ueff.
double BSIM3v32saturatedLength(const BSIM3v32instance* here, double vds, double v, double em)
{
    const BSIM3v32sizeParams* s = here->sizeDependParam;
    const double esat = 2.0 * s->vsattemp / here->ueff;
    return s->litl * std::log(std::max(((vds - v) / s->litl + em) / esat, B3_NOISE_FLOOR));
}

} // namespace

double BSIM3v32flickerDensity(
    const BSIM3v32model* model, const BSIM3v32instance* here, double vds, double frequency, double temperature)
{
    const BSIM3v32sizeParams* s = here->sizeDependParam;
    B3FlickerInputs in = B3flickerInputs(model, here, frequency, temperature, s->leff, s->weff);
    in.delClm = model->em <= 0.0 ? 0.0 : BSIM3v32saturatedLength(here, vds, here->Vdseff, model->em);
    in.abulk = here->Abulk;
    in.n0 = model->cox * here->Vgsteff / B3_Q;
    in.nl = in.n0 * (1.0 - here->AbovVgst2Vtm * here->Vdseff);
    return B3strongInversionFlicker(in);
}

double BSIM3v32flickerDensityOld(const BSIM3v32model* model, const BSIM3v32instance* here, double vgs, double vds,
    double frequency, double temperature)
{
    const BSIM3v32sizeParams* s = here->sizeDependParam;
    B3FlickerInputs in = B3flickerInputs(model, here, frequency, temperature, s->leff, s->weff);
    bool clm = vds > here->vdsat;
    switch (model->versionCode) {
    case 323:
    case 324: clm = clm && model->em > 0.0; break;
    default: break;
    }
    in.delClm = clm ? BSIM3v32saturatedLength(here, vds, here->vdsat, model->em) : 0.0;
    const double vgst = vgs - here->von;
    in.n0 = std::max(model->cox * vgst / B3_Q, 0.0);
    in.nl = std::max(model->cox * (vgst - std::min(vds, here->vdsat)) / B3_Q, 0.0);
    return B3strongInversionFlicker(in);
}

ErrorCode BSIM3v32noiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise)
{
    return B3noiseEval<BSIM3v32model, BSIM3v32instance>(mode, operation, head, circuit, data, outputNoise,
        [circuit, data](const BSIM3v32model* model, const BSIM3v32instance* here, double* density, double* logDensity) {
            BSIM3v32noiseDensities(model, here, circuit, data, density, logDensity);
        });
}
