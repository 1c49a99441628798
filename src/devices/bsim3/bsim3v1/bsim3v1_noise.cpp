// The BSIM3v1 noise: thermal noise of the drain and source resistances, the
// channel's thermal noise by noiMod (1, 3: 8kT/3 |gm + gds + gmbs|; 2, 4:
// the charge form 4kT ueff |m qinv| / leff^2) and the flicker noise (1, 4:
// kf |m id|^af / (f^ef leff^2 cox); 2, 3: the unified model,
// BSIM3v1flickerNoiseDensity, above von + 0.1, and below it in parallel
// with the mobility-fluctuation term), under the names
// "onoise.<instance>.rd", ".rs", ".id", ".1overf" and the total
// "onoise.<instance>". A noiMod outside 1 to 4 has no channel or flicker
// density (0).
#include "devices/bsim3/bsim3v1/bsim3v1_defs.h"

#include "devices/bsim3/common/b3_constants.h"

#include "devices/bsim3/common/b3_noise.h"
#include "devices/common/dev_visit.h"

#include <algorithm>
#include <cmath>

namespace {

// The channel's thermal current density over 4kT.
double BSIM3v1channelThermal(const BSIM3v1model* model, const BSIM3v1instance* here)
{
    const BSIM3v0instance& h = here->v0;
    const double leff = here->sizeParams->leff;
    switch (model->noiMod) {
    case 1:
    // The caller multiplies by 4kT, so 2/3 here gives 8kT/3. The magnitude is taken because a
    // density cannot be negative, while the sum of conductances can be.
    case 3: return 2.0 / 3.0 * std::fabs(h.gm + h.gds + h.gmbs) * h.m;
    case 2:
    case 4: return h.ueff * std::fabs(h.m * h.qinv / (leff * leff));
    default: return 0.0;
    }
}

// The flicker current density.
double BSIM3v1flicker(
    const BSIM3v1model* model, const BSIM3v1instance* here, const double* state, double f, double temp)
{
    const BSIM3v0instance& h = here->v0;
    const BSIM3v1sizeParams* s = here->sizeParams;
    switch (model->noiMod) {
    case 1:
    case 4:
        // The power is formed as exp(af ln x), so the current is floored first: at zero current
        // the logarithm would have no finite value.
        return model->kf * std::exp(model->af * std::log(std::max(std::fabs(h.cd * h.m), B3_NOISE_FLOOR)))
            / (std::pow(f, model->ef) * s->leff * s->leff * model->cox);
    case 2:
    case 3: {
        double vgs = state[BSIM3V0_STATE_VGS];
        double vds = state[BSIM3V0_STATE_VDS];
        // With drain and source exchanged, the voltages are restated from the end that acts as
        // source: vgs = 1 and vds = -0.5 become vds = 0.5 and vgs = 1.5, the old gate-drain
        // voltage. The density function's saturation test relies on a non-negative vds.
        if (vds < 0.0) {
            vds = -vds;
            vgs = vgs + vds;
        }
        if (vgs >= h.von + 0.1)
            return BSIM3v1flickerNoiseDensity(model, here, vgs, vds, f, temp);
        const double cdm = h.cd * h.m;
        // The current enters squared, so its sign drops out; with m once in the divisor the term
        // grows in proportion to m.
        const double swi
            = model->noia * 8.62e-5 * temp / (std::pow(f, model->ef) * s->weff * h.m * s->leff * 4.0e36) * cdm * cdm;
        // Taken at the limit voltage von + 0.1, not at the actual vgs, so below the limit the bias
        // dependence on vgs comes from swi through the current.
        const double ssi = BSIM3v1flickerNoiseDensity(model, here, h.von + 0.1, vds, f, temp);
        // The smaller term dominates: 3 and 1 combine to 0.75. At zero current both are 0, and the
        // test avoids 0/0.
        return ssi + swi > 0.0 ? ssi * swi / (ssi + swi) : 0.0;
    }
    default: return 0.0;
    }
}

// Fills both arrays in the order rd, rs, id, 1overf, total. Each current density is multiplied by
// the squared transfer from its own node pair to the output.
void BSIM3v1noiseDensities(const BSIM3v1model* model, const BSIM3v1instance* here, CircuitRecord* circuit,
    const NoiseData* data, double* density, double* logDensity)
{
    const BSIM3v0instance& h = here->v0;
    const int* t = h.head.header.terminalNodes;
    const int dp = h.head.drainPrimeNode;
    const int sp = h.head.sourcePrimeNode;
    const double kT4 = 4.0 * B3_BOLTZMANN * circuit->temp;
    const double* state = circuit->stateVectors[0] + h.head.header.stateBase;
    // Thermal and flicker currents both flow between the internal drain and source, so one
    // transfer serves both.
    const double channel = noiseTransferSquared(circuit, dp, sp);
    density[0] = kT4 * h.drainConductance * h.m * noiseTransferSquared(circuit, dp, t[MOS_DRAIN_TERMINAL]);
    density[1] = kT4 * h.sourceConductance * h.m * noiseTransferSquared(circuit, sp, t[MOS_SOURCE_TERMINAL]);
    density[2] = kT4 * BSIM3v1channelThermal(model, here) * channel;
    density[3] = BSIM3v1flicker(model, here, state, data->freq, circuit->temp) * channel;
    // The total must stay last: BSIM3v1noiseEval reads it as the final element.
    density[4] = density[0] + density[1] + density[2] + density[3];
    for (int i = 0; i < B3_NOISE_SOURCES; i++)
        logDensity[i] = noiseLogDensity(density[i]);
}

} // namespace

// Sums a carrier-density term over the channel and a term for the saturated region near the drain.
// Both end up proportional to m: the first is linear in cd, the second has cd squared over m.
double BSIM3v1flickerNoiseDensity(const BSIM3v1model* model, const BSIM3v1instance* here, double vgs, double vds,
    double frequency, double temperature)
{
    const BSIM3v0instance& h = here->v0;
    const BSIM3v1sizeParams* s = here->sizeParams;
    const double cd = std::fabs(h.cd) * h.m;
    double delClm = 0.0;
    // Up to vdsat delClm stays 0, which removes the second term of the result.
    if (vds > h.vdsat) {
        const double esat = 2.0 * s->vsattemp / h.ueff;
        const double t0 = ((vds - h.vdsat) / s->litl + model->em) / esat;
        delClm = s->litl * std::log(std::max(t0, B3_NOISE_FLOOR));
    }
    const double effFreq = std::pow(frequency, model->ef);
    const double t1 = 2.212770002157001e-42 * cd * temperature * h.ueff; // q^2 8.62e-5
    const double t2 = 1.0e8 * effFreq * model->cox * s->leff * s->leff;
    const double n0 = std::max(model->cox * (vgs - h.von) / B3_Q, 0.0);
    // The drain-end density stops falling at vdsat: with vgs - von = 0.5, vds = 1 and vdsat = 0.3
    // it is that of 0.2 V. The clamp at 0 covers a drain end without inversion charge.
    const double nl = std::max(model->cox * (vgs - h.von - std::min(vds, h.vdsat)) / B3_Q, 0.0);
    // The 2.0e14 on both sides keeps the ratio finite when nl is 0. At vds = 0 the two densities
    // are equal, so t3, t4 and t5 all vanish.
    const double t3 = model->noia * std::log(std::max((n0 + 2.0e14) / (nl + 2.0e14), B3_NOISE_FLOOR));
    const double t4 = model->noib * (n0 - nl);
    const double t5 = model->noic * 0.5 * (n0 * n0 - nl * nl);
    const double t6 = 8.62e-5 * temperature * cd * cd;
    const double t7 = 1.0e8 * effFreq * s->leff * s->leff * s->weff * h.m;
    const double t8 = model->noia + model->noib * nl + model->noic * nl * nl;
    const double t9 = (nl + 2.0e14) * (nl + 2.0e14);
    return t1 / t2 * (t3 + t4 + t5) + t6 / t7 * delClm * t8 / t9;
}

ErrorCode BSIM3v1noiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise)
{
    return DEVvisitOwned<BSIM3v1model,
        BSIM3v1instance>(head, [&](BSIM3v1model* model, BSIM3v1instance* here) -> ErrorCode {
        // These arrays belong to the instance, so they carry over from one frequency point to the
        // next.
        const NoiseSourceState state { here->noiseLastLogDensity, here->noiseOutputIntegral, here->noiseInputIntegral };
        // An error while naming is returned from the visitor and ends the walk over the instances.
        if (operation == NOISE_OPEN)
            return B3noiseNames(circuit, data, mode, here->v0.head.header.instanceName);
        if (operation != NOISE_CALC)
            return ERR_OK;
        if (mode == NOISE_DENSITY) {
            double density[B3_NOISE_SOURCES];
            double logDensity[B3_NOISE_SOURCES];
            BSIM3v1noiseDensities(model, here, circuit, data, density, logDensity);
            *outputNoise += density[B3_NOISE_SOURCES - 1];
            noiseUpdateSources(circuit, data, B3_NOISE_SOURCES, true, density, logDensity, state);
        } else if (mode == NOISE_INTEGRATED) {
            noiseAppendIntegrals(circuit, data, B3_NOISE_SOURCES, state);
        }
        return ERR_OK;
    });
}
