// The B4SOI noise, over every instance of every model (no owner test):
// the drain, source, gate, channel, flicker, junction shot, gate current
// shot and body-resistance sources and their total, named
// "onoise.<instance><suffix>" (and the integrated pair) with per-device
// output. Every source is times m, the flicker one too (so m parallel
// devices show the noise of m).
#include "devices/soi/b4soi/b4soi_defs.h"

#include "circuit/util/constants.h"
#include "devices/common/dev_noise.h"
#include "devices/common/dev_visit.h"
#include "devices/soi/common/soi_constants.h"

#include <algorithm>
#include <cmath>

namespace {

using I = B4SOIinstance;
using M = B4SOImodel;

// The total sits one past the last source, so one array of B4SOI_NOISE_ENTRIES carries the sources
// and their sum through the naming, the densities and the integrals.
enum : int { B4SOI_NOISE_TOTAL = B4SOI_NOISE_SOURCES, B4SOI_NOISE_ENTRIES = B4SOI_NOISE_SOURCES + 1 };

// The order is that of the indices B4SOIdensities fills. The empty last suffix leaves the total
// with the bare instance name.
const char* const B4SOInoiseSuffixes[B4SOI_NOISE_ENTRIES] = {
    B4SOInoiseNames[0], B4SOInoiseNames[1], B4SOInoiseNames[2], B4SOInoiseNames[3], B4SOInoiseNames[4],
    B4SOInoiseNames[5], B4SOInoiseNames[6], B4SOInoiseNames[7], B4SOInoiseNames[8], B4SOInoiseNames[9],
    B4SOInoiseNames[10], B4SOInoiseNames[11], B4SOInoiseNames[12], "",
};

// Callers read deviceTemp only when this holds and fall back to the circuit temperature otherwise.
// B4SOIthermalNode decides selfHeat by the same test, so the two must change together.
bool B4SOIselfHeating(const M* m, const I* h)
{
    return m->shmod == 1 && h->rth0 != 0.0;
}

// |I|^af as exp(af ln(max(|I|, 1e-38))).
double B4SOIpower(double x, double af)
{
    // The floor keeps the logarithm finite at zero current: with af = 1 a current of 0 gives
    // 1e-38.
    return std::exp(af * std::log(std::max(x, 1e-38)));
}

// With fnoimod 0 this is a power law in current, frequency and length; otherwise it joins the
// result of B4SOIflickerNoise with a second limit, swi, that grows with the square of the current.
double B4SOIflickerDensity(const M* m, const I* h, const CircuitRecord* c, double f)
{
    const B4SOIsizeParams* s = h->sizeParams;
    const double current = std::fabs(h->ids);
    if (m->fnoimod == 0) {
        const double lf = std::pow(s->leff, m->bf);
        const double ff = std::pow(f, m->ef);
        const double width = s->weff * h->nf;
        // The power is taken of the current scaled to the width w0flk, then scaled back by width /
        // w0flk. With af = 1 the two factors cancel; with af = 2 the result is proportional to I^2
        // w0flk / width.
        if (m->w0flk > 0.0)
            return m->kf * (width / m->w0flk) * B4SOIpower(current * m->w0flk / width, m->af) / (ff * lf * m->cox);
        return m->kf * B4SOIpower(current, m->af) / (ff * lf * m->cox);
    }
    const double ts = B4SOIselfHeating(m, h) ? h->deviceTemp : c->temp;
    const double* s0 = c->stateVectors[0] + h->head.header.stateBase;
    const double ssi = B4SOIflickerNoise(h, m, std::fabs(s0[B4SOI_STATE_VDS]), f, ts);
    const double swi = m->noia * SOI_NOISE_K * ts
        / (s->weff * h->nf * s->leff * std::pow(f, m->ef) * 1e10 * h->nstar * h->nstar) * current * current;
    // The smaller of the two dominates: 2 and 2 give 1, 1 and 100 give about 0.99. The test avoids
    // 0 / 0 when no current flows.
    return ssi + swi > 0.0 ? ssi * swi / (ssi + swi) : 0.0;
}

// The ".id" conductance of the channel, by tnoimod.
double B4SOIchannelNoise(const M* m, const I* h, double tempRatio)
{
    const B4SOIsizeParams* s = h->sizeParams;
    // Based on the inversion charge; with Rds = 0 the expression reduces to ueff |q| / leff^2.
    if (m->tnoimod == 0) {
        const double q = h->qinv;
        return m->ntnoi * tempRatio * h->ueff
            * std::fabs(q / (s->leff * s->leff + h->ueff * std::fabs(q) * h->Rds));
    }
    const double sum = h->gm + h->gmbs + h->gds;
    if (m->tnoimod == 1) {
        const double esat = 2.0 * h->vsattemp / h->ueff;
        const double t5 = std::pow(h->vgsteff / (esat * s->leff), 2);
        const double beta = m->rnoia * (1.0 + m->tnoia * s->leff * t5);
        const double theta = m->rnoib * (1.0 + m->tnoib * s->leff * t5);
        // The channel resistance is capped at 1e9, which also stands in at zero current, where the
        // quotient has no value.
        const double r = h->ids != 0.0 ? std::min(h->vdseff / h->ids, 1e9) : 1e9;
        const double t1 = beta * (h->gm + h->gmbs) + h->gds;
        return (t1 * t1 * r - sum * sum * theta * theta * r) * tempRatio;
    }
    // Reached for tnoimod 2: two thirds of the summed conductances, so a sum of 3e-3 with ntnoi 1
    // and no heating gives 2e-3.
    return m->ntnoi * tempRatio * (2.0 / 3.0) * std::fabs(sum);
}

// Fills d with the densities and ln with their logarithms; both must hold B4SOI_NOISE_ENTRIES
// values, the total last.
void B4SOIdensities(const M* m, const I* h, CircuitRecord* c, const NoiseData* data, double* d, double* ln)
{
    const B4SOIsizeParams* s = h->sizeParams;
    const double mult = h->m;
    // The device's own temperature enters the thermal sources as a factor on the conductance: 330
    // K in a circuit at 300 K multiplies it by 1.1.
    const double tempRatio = B4SOIselfHeating(m, h) ? h->deviceTemp / c->temp : 1.0;
    const int dp = h->head.drainPrimeNode, sp = h->head.sourcePrimeNode;
    const int g = h->gateInternalNode, ge = h->gateNode, b = h->bodyNode;
    // The series resistances, with tnoimod 1 the channel's correction.
    double gdpr = m->rdsmod ? h->gdtot : h->drainConductance;
    double gspr = m->rdsmod ? h->gstot : h->sourceConductance;
    if (m->tnoimod == 1) {
        const double esat = 2.0 * h->vsattemp / h->ueff;
        const double t5 = std::pow(h->vgsteff / (esat * s->leff), 2);
        const double beta = m->rnoia * (1.0 + m->tnoia * s->leff * t5);
        double theta = m->rnoib * (1.0 + m->tnoib * s->leff * t5);
        theta = std::min(theta, 0.9);
        // Theta ends at most 0.9 and at most 0.9 beta: a beta of 0.5 limits it to 0.45.
        theta = std::min(theta, 0.9 * beta);
        const double* s0 = c->stateVectors[0] + h->head.header.stateBase;
        // The correction belongs to the terminal that acts as the source, so the sign of vds picks
        // the side; at vds = 0 it is the source side.
        if (s0[B4SOI_STATE_VDS] >= 0.0)
            gspr *= 1.0 + theta * theta * gspr / h->idovvds;
        else
            gdpr *= 1.0 + theta * theta * gdpr / h->idovvds;
    }
    // Every entry is preset because some sources below are conditional. A skipped one then adds
    // nothing to the total and still has a valid logarithm.
    for (int k = 0; k < B4SOI_NOISE_ENTRIES; k++) {
        d[k] = 0.0;
        ln[k] = noiseLogDensity(0.0);
    }
    auto thermal = [&](int k, int n1, int n2, double conductance) {
        noiseSourceDensity(&d[k], &ln[k], c, NOISE_THERMAL, n1, n2, conductance);
    };
    auto shot = [&](int k, int n1, int n2, double current) {
        noiseSourceDensity(&d[k], &ln[k], c, NOISE_SHOT, n1, n2, current);
    };
    thermal(0, dp, h->drainNode, tempRatio * gdpr * mult);
    thermal(1, sp, h->sourceNode, tempRatio * gspr * mult);
    // Topology 1 places the electrode resistance between internal and outer gate, 3 between middle
    // and outer gate. In 2 the electrode conductance is divided by (1 + ge0 / gcrg)^2, so ge0
    // equal to gcrg leaves a quarter. Topology 0 has no source.
    const double ge0 = h->gateElectrodeConductance;
    if (h->rgatemod == 1 || h->rgatemod == 3)
        thermal(2, h->rgatemod == 3 ? h->gateMidNode : g, ge, ge0 * tempRatio * mult);
    else if (h->rgatemod == 2)
        thermal(2, g, ge, ge0 / std::pow(1.0 + ge0 / h->gcrg, 2) * tempRatio * mult);
    thermal(3, dp, sp, B4SOIchannelNoise(m, h, tempRatio) * mult);
    double gain = 0.0;
    // Flicker noise has its own density formula, so only the transfer gain from drain to source is
    // asked for here and multiplied in; the logarithm is then taken from the product.
    noiseSourceDensity(&gain, nullptr, c, NOISE_GAIN, dp, sp, 0.0);
    d[4] = mult * B4SOIflickerDensity(m, h, c, data->freq) * gain;
    ln[4] = noiseLogDensity(d[4]);
    shot(5, sp, b, h->ibs * m->noif * mult);
    shot(6, dp, b, h->ibd * m->noif * mult);
    shot(7, g, sp, (h->igs + h->igcs) * mult);
    shot(8, g, dp, (h->igd + h->igcd) * mult);
    shot(9, g, b, h->ig * mult);
    if (h->rbodymod) {
        thermal(10, b, h->sourceBodyNode, h->bodySourceConductance * mult);
        thermal(11, b, h->drainBodyNode, h->bodyDrainConductance * tempRatio * mult);
    }
    // The external and the internal body resistance are in series, so they add before the
    // inversion. The other body modes have no resistor to a contact.
    if (h->bodyMod == B4SOI_BODY_RESISTOR)
        thermal(12, b, h->bodyContactNode, tempRatio * mult / (h->rbodyExt + s->rbody));
    double total = 0.0;
    for (int k = 0; k < B4SOI_NOISE_TOTAL; k++)
        total += d[k];
    d[B4SOI_NOISE_TOTAL] = total;
    ln[B4SOI_NOISE_TOTAL] = noiseLogDensity(total);
}

} // namespace

double B4SOIflickerNoise(const I* h, const M* m, double vds, double f, double ts)
{
    const B4SOIsizeParams* s = h->sizeParams;
    const double current = std::fabs(h->ids);
    const double esat = 2.0 * h->vsattemp / h->ueff;
    // A model without a positive em gets no channel-length modulation term. The floor inside the
    // logarithm protects it from an argument of zero or below.
    const double delClm = m->em <= 0.0
        ? 0.0
        : s->litl * std::log(std::max(((vds - h->vdseff) / s->litl + m->em) / esat, 1e-38));
    // n0 and nl are the carrier densities at the source and drain ends. At vdseff = 0 they are
    // equal, so t3, t4 and t5 vanish and only the delClm term is left.
    const double n0 = m->cox * h->vgsteff / SOI_NOISE_Q;
    const double nl = m->cox * h->vgsteff * (1.0 - h->abovVgst2Vtm * h->vdseff) / SOI_NOISE_Q;
    const double nstar = h->nstar;
    const double leff = s->leff;
    const double ff = std::pow(f, m->ef);
    const double t1 = 3.5440838440603305e-61 * current * ts * h->ueff;
    const double t2 = 1e10 * ff * h->Abulk * m->cox * leff * leff;
    const double t3 = m->noia * std::log(std::max((n0 + nstar) / (nl + nstar), 1e-38));
    const double t4 = m->noib * (n0 - nl);
    const double t5 = 0.5 * m->noic * (n0 * n0 - nl * nl);
    const double t6 = SOI_NOISE_K * ts * current * current;
    const double t7 = 1e10 * ff * leff * leff * s->weff * h->nf;
    const double t8 = m->noia + m->noib * nl + m->noic * nl * nl;
    return t1 / t2 * (t3 + t4 + t5) + t6 / t7 * delClm * t8 / ((nl + nstar) * (nl + nstar));
}

ErrorCode B4SOInoiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise)
{
    return DEVvisitAll<M, I>(head, [&](M* m, I* h) -> ErrorCode {
        // Kept on the instance, so the last logarithms and the running integrals last from one
        // frequency point to the next.
        const NoiseSourceState state { h->noiseLastLogDensity, h->noiseOutputIntegral, h->noiseInputIntegral };
        if (operation == NOISE_OPEN)
            return DEVnoiseDottedNames(
                circuit, data, mode, h->head.header.instanceName, B4SOInoiseSuffixes, B4SOI_NOISE_ENTRIES);
        // Opening only registers names, and requests other than a calculation need no work here.
        if (operation != NOISE_CALC)
            return ERR_OK;
        if (mode == NOISE_DENSITY) {
            double density[B4SOI_NOISE_ENTRIES];
            double logDensity[B4SOI_NOISE_ENTRIES];
            // Only the total goes to the output, since it already contains each source. It is
            // added, not assigned, because the output gathers all instances.
            B4SOIdensities(m, h, circuit, data, density, logDensity);
            *outputNoise += density[B4SOI_NOISE_TOTAL];
            noiseUpdateSources(circuit, data, B4SOI_NOISE_ENTRIES, true, density, logDensity, state);
        } else if (mode == NOISE_INTEGRATED) {
            noiseAppendIntegrals(circuit, data, B4SOI_NOISE_ENTRIES, state);
        }
        return ERR_OK;
    });
}
