// The BSIM3v0 noise: thermal noise of the drain and source resistances, the
// channel's thermal noise and the flicker noise by noiMod: 1 gives
// 4kT (2/3) |gm + gds| and kf |id|^af / (f^ef leff^2 cox); 2 the charge
// form 4kT ueff |qinv| / leff^2 and the unified flicker model
// (BSIM3v0flickerNoiseDensity), blended with the weak-inversion term below
// von + 0.1; any other noiMod has no channel or flicker noise. Every
// density is times the instance's m.
#include "devices/bsim3/bsim3v0/bsim3v0_defs.h"

#include "devices/bsim3/common/b3_constants.h"

#include "devices/bsim3/common/b3_noise.h"
#include "devices/common/dev_visit.h"

#include <algorithm>
#include <cmath>

namespace {

// The channel's thermal current density over 4kT.
double BSIM3v0channelThermal(const BSIM3v0model* model, const BSIM3v0instance* h)
{
    const double leff = h->sizeParams->leff;
    switch (model->noiMod) {
    case 1: return 2.0 / 3.0 * std::fabs(h->gm + h->gds) * h->m;
    // BSIM3v0drainCurrent stores qinv as a negative charge, so the magnitude is taken here. Both
    // qinv and ueff are left over from the last evaluation of the drain current.
    case 2: return h->ueff * std::fabs(h->qinv * h->m / (leff * leff));
    default: return 0.0;
    }
}

// The flicker current density at the stored operating point (reversed:
// the drain and source exchanged).
double BSIM3v0flicker(const BSIM3v0model* model, const BSIM3v0instance* h, const double* s0, double f, double temp)
{
    const BSIM3v0sizeParams* s = h->sizeParams;
    double vgs = s0[BSIM3V0_STATE_VGS];
    double vds = s0[BSIM3V0_STATE_VDS];
    // The stored voltages keep their sign, while the formulas below need vds at or above zero. Vgs
    // is then measured from the other end of the channel: vgs = 1, vds = -2 becomes vds = 2, vgs =
    // 3.
    if (vds < 0.0) {
        vds = -vds;
        vgs = vgs + vds;
    }
    const double m = h->m;
    const double cdm = h->cd * m;
    // The exp of af times the log is |cdm|^af. At zero current the log is minus infinity, so a
    // positive af gives 0.
    if (model->noiMod == 1)
        return model->kf * std::exp(model->af * std::log(std::fabs(cdm)))
            / (std::pow(f, model->ef) * s->leff * s->leff * model->cox);
    if (model->noiMod != 2)
        return 0.0;
    if (vgs >= h->von + 0.1)
        return BSIM3v0flickerNoiseDensity(model, h, vgs, vds, f, temp);
    // One m in the divisor cancels one of the two in cdm squared, so this term grows linearly with
    // m.
    const double swi
        = temp * model->noia * 8.62e-5 / (s->weff * m * s->leff * std::pow(f, model->ef) * 4.0e36) * cdm * cdm;
    // The strong-inversion density is taken at the edge von + 0.1, not at the actual vgs, which
    // lies below it here.
    const double ssi = BSIM3v0flickerNoiseDensity(model, h, h->von + 0.1, vds, f, temp);
    // The smaller of the two dominates: ssi = 4 and swi = 1 give 0.8. The test avoids 0/0 when
    // both vanish, as at zero current.
    return ssi + swi > 0.0 ? ssi * swi / (ssi + swi) : 0.0;
}

void BSIM3v0noiseDensities(const BSIM3v0model* model, const BSIM3v0instance* h, const CircuitRecord* circuit,
    const NoiseData* data, double* density, double* logDensity)
{
    const int* t = h->head.header.terminalNodes;
    const int dp = h->head.drainPrimeNode;
    const int sp = h->head.sourcePrimeNode;
    const double temp = circuit->temp;
    const double kT4 = 4.0 * B3_BOLTZMANN * temp;
    const double* s0 = circuit->stateVectors[0] + h->head.header.stateBase;
    // The channel's thermal and flicker noise act between the same two internal nodes, so they
    // share one transfer factor.
    const double channel = noiseTransferSquared(circuit, dp, sp);
    density[0] = kT4 * h->drainConductance * h->m * noiseTransferSquared(circuit, dp, t[MOS_DRAIN_TERMINAL]);
    density[1] = kT4 * h->sourceConductance * h->m * noiseTransferSquared(circuit, sp, t[MOS_SOURCE_TERMINAL]);
    density[2] = kT4 * BSIM3v0channelThermal(model, h) * channel;
    density[3] = BSIM3v0flicker(model, h, s0, data->freq, temp) * channel;
    density[4] = density[0] + density[1] + density[2] + density[3];
    for (int i = 0; i < B3_NOISE_SOURCES; i++)
        logDensity[i] = noiseLogDensity(density[i]);
}

} // namespace

// Sums a part for the channel between its two end carrier densities and a part for the saturated
// length delClm. The caller must pass vgs and vds already oriented, with vds not negative. Both
// parts are linear in m.
double BSIM3v0flickerNoiseDensity(const BSIM3v0model* model, const BSIM3v0instance* here, double vgs, double vds,
    double frequency, double temperature)
{
    const BSIM3v0sizeParams* s = here->sizeParams;
    const double cox = model->cox;
    const double cd = std::fabs(here->cd);
    const double m = here->m;
    const double leff = s->leff;
    double delClm = 0.0;
    // Up to vdsat delClm stays 0 and the second part of the result drops out. The floor keeps the
    // log's argument positive.
    if (vds > here->vdsat) {
        const double esat = 2.0 * s->vsattemp / here->ueff;
        const double t0 = ((vds - here->vdsat) / s->litl + model->em) / esat;
        delClm = s->litl * std::log(std::max(t0, B3_NOISE_FLOOR));
    }
    const double effFreq = std::pow(frequency, model->ef);
    const double n0 = std::max(cox * (vgs - here->von) / B3_Q, 0.0);
    // The drop along the channel stops growing at vdsat: with vgs - von = 1, vdsat = 0.6 and vds =
    // 2, nl is built from 0.4 and n0 from 1. Below von both clamp to 0, and t3, t4 and t5 vanish.
    const double nl = std::max(cox * (vgs - here->von - std::min(vds, here->vdsat)) / B3_Q, 0.0);
    const double t1 = 2.212770002157001e-42 * temperature * cd * m * here->ueff; // q^2 8.62e-5
    const double t2 = 1.0e8 * effFreq * cox * leff * leff;
    const double t3 = model->noia * std::log(std::max((n0 + 2.0e14) / (nl + 2.0e14), B3_NOISE_FLOOR));
    const double t4 = model->noib * (n0 - nl);
    const double t5 = model->noic * 0.5 * (n0 * n0 - nl * nl);
    const double t6 = 8.62e-5 * temperature * (cd * m) * (cd * m);
    const double t7 = 1.0e8 * effFreq * leff * leff * s->weff * m;
    const double t8 = model->noia + model->noib * nl + model->noic * nl * nl;
    const double t9 = (nl + 2.0e14) * (nl + 2.0e14);
    return t1 / t2 * (t3 + t4 + t5) + t6 / t7 * delClm * t8 / t9;
}

ErrorCode BSIM3v0noiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise)
{
    return DEVvisitOwned<BSIM3v0model, BSIM3v0instance>(head, [&](BSIM3v0model* model, BSIM3v0instance* here) {
        return B3noiseInstance(
            mode, operation, circuit, data, outputNoise, here, [&](double* density, double* logDensity) {
                BSIM3v0noiseDensities(model, here, circuit, data, density, logDensity);
            });
    });
}
