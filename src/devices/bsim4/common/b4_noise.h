// The noise slot of the BSIM4 4.5 and 4.6 kinds: thirteen uncorrelated
// current sources per instance and their total, under the names
// "onoise.<instance><suffix>" (densities) and "onoise_total.<instance>
// <suffix>", "inoise_total.<instance><suffix>" (integrated), suffixes
// ".rd" ".rs" ".rg" ".rbps" ".rbpd" ".rbpb" ".rbsb" ".rbdb" ".id"
// ".1overf" ".igs" ".igd" ".igb" and "" for the total. At a density point:
//
//   1. the series conductances of the noise and, with tnoimod 1, the
//      channel's partition (B4noiseSeries);
//   2. the thermal noise of the drain, source and gate resistances;
//   3. the body resistors by rbodymod and the body values the card gave;
//   4. the channel's thermal noise (tnoimod 0: the charge form, 1: the
//      partitioned form) and the flicker noise (fnoimod 0: kf |id|^af,
//      1: the unified density B4flickerNoise in parallel with the weak
//      inversion term);
//   5. the shot noise of the gate currents;
//   6. the total; the densities are integrated and emitted through the
//      noise analysis's helpers (noiseUpdateSources).
//
// A kind whose trait has noise45 set takes the 4.5 forms: npartTheta not
// limited, the selected series conductance divided by its partition term
// instead of multiplied, and rgatemod 2's gate noise of grgeltd alone.
// The instance keeps noiseLnLastDensity, noiseOutIntegral and
// noiseInIntegral, 14 entries each.
//
// The BSIM4 4.7 kind (v47) has a fourteenth source before the total,
// ".corl": with tnoimod 2 the channel noise splits into an uncorrelated
// part (".id") and the correlated pair of channel and induced gate noise
// (B4noiseCorrelated); with any other tnoimod it is 0. Its instance keeps
// the noise arrays with 15 entries; B4noiseCount and B4noiseTotal give
// the count and the total's index of a kind.
//
// The BSIM4v4 kind (B4isV4) takes the 4.5 forms with its releases'
// changes, by the model's versionCode: before 4.3 the partition of
// tnoimod 1 with 0.577 and 0.37 in place of rnoia and rnoib and the series
// conductance multiplied, and both gate shot sources in the forward
// orientation; lintnoi only at 4.4; the flicker terms without the finger
// count and the length-modulation term not floored at 0.
#pragma once

#include "circuit/noise.h"
#include "devices/bsim4/common/b4_constants.h"
#include "devices/bsim4/common/b4_kind.h"
#include "devices/bsim4/common/b4_states.h"
#include "devices/bsim4/common/b4_tables.h"
#include "devices/common/dev_param.h"
#include "devices/common/dev_visit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

enum : int {
    B4_NOISE_RD, B4_NOISE_RS, B4_NOISE_RG, B4_NOISE_RBPS, B4_NOISE_RBPD, B4_NOISE_RBPB, B4_NOISE_RBSB, B4_NOISE_RBDB, B4_NOISE_ID, B4_NOISE_FLICKER, B4_NOISE_IGS,
    B4_NOISE_IGD, B4_NOISE_IGB, B4_NOISE_TOTAL, B4_NOISE_COUNT,
};
// The 4.7 kind's correlated source takes the total's index; its total and
// count are one further.
enum : int { B4_NOISE_CORL = B4_NOISE_TOTAL, B4_NOISE_MAX = B4_NOISE_COUNT + 1 };
template <class K> inline constexpr int B4noiseCount = K::v47 ? int { B4_NOISE_MAX } : int { B4_NOISE_COUNT };
template <class K> inline constexpr int B4noiseTotal = B4noiseCount<K> - 1;

// The open step: with per-device output, one name per source (two in
// integrated mode); 8 when the analysis cannot take a name.
// With correlated, the 4.7 kind's fifteen names (".corl" before the total).
ErrorCode B4noiseNames(CircuitRecord* circuit, NoiseData* data, int mode, const char* instance, bool correlated = false);

// The unified flicker density of strong inversion at |vds| = vds:
//   q^2 k cd T ueff / (1e10 f^ef abulk coxe Leff^2) (noia ln((N0 + n*) / (Nl + n*))
//       + noib (N0 - Nl) + noic (N0^2 - Nl^2) / 2)
//   + k T cd^2 / (1e10 f^ef Leff^2 weff nf) DelClm (noia + noib Nl + noic Nl^2) / (Nl + n*)^2,
// Leff = leff - 2 lintnoi, DelClm the velocity-saturated length.
// The finger count of the flicker terms (1 for the BSIM4v4 kind).
template <class K> double B4noiseFingers(const typename K::Instance* h)
{
    if constexpr (B4isV4<K>)
        return 1.0;
    else
        return h->nf;
}

template <class K>
double B4flickerNoise(const typename K::Instance* h, const typename K::Model* model, double vds, double freq,
    double temp)
{
    const auto* s = h->sizeParams;
    const double cd = std::fabs(h->id);
    double leff = s->leff - 2.0 * model->lintnoi;
    if constexpr (B4isV4<K>) {
        if (model->versionCode != 440)
            leff = s->leff;
    }
    const double leffsq = leff * leff;
    double delClm = 0.0;
    if (model->em > 0.0) {
        const double esat = 2.0 * h->vsattemp / h->ueff;
        const double t0 = ((vds - h->vdseff) / s->litl + model->em) / esat;
        delClm = std::max(s->litl * std::log(std::max(t0, B4_NOISE_FLOOR)), 0.0);
        if constexpr (B4isV4<K>)
            delClm = s->litl * std::log(std::max(t0, B4_NOISE_FLOOR));
    }
    const double effFreq = std::pow(freq, model->ef);
    const double t1 = B4_NOISE_Q2K * cd * temp * h->ueff;
    const double t2 = 1.0e10 * effFreq * h->abulk * model->coxe * leffsq;
    const double n0 = model->coxe * h->vgsteff / B4_NOISE_Q;
    const double nl = model->coxe * h->vgsteff * (1.0 - h->abovVgst2Vtm * h->vdseff) / B4_NOISE_Q;
    const double t3 = model->noia * std::log(std::max((n0 + h->nstar) / (nl + h->nstar), B4_NOISE_FLOOR));
    const double t4 = model->noib * (n0 - nl);
    const double t5 = model->noic * 0.5 * (n0 * n0 - nl * nl);
    const double t6 = B4_NOISE_K * temp * cd * cd;
    const double t7 = 1.0e10 * effFreq * leffsq * s->weff * B4noiseFingers<K>(h);
    const double t8 = model->noia + model->noib * nl + model->noic * nl * nl;
    const double t9 = (nl + h->nstar) * (nl + h->nstar);
    return t1 / t2 * (t3 + t4 + t5) + t6 / t7 * delClm * t8 / t9;
}

// Step 1: the drain and source series conductances the noise sees, the
// channel partition of tnoimod 1 and the inverse channel resistance of
// tnoimod 0.
struct B4NoiseSeries {
    double gdpr, gspr, rdsInv, npartBeta, npartTheta;
};

template <class K>
B4NoiseSeries B4noiseSeries(const typename K::Model* model, const typename K::Instance* h, double vds)
{
    B4NoiseSeries n {};
    n.gspr = model->rdsmod ? h->gstot : h->sourceConductance;
    n.gdpr = model->rdsmod ? h->gdtot : h->drainConductance;
    if (!model->tnoimod) {
        n.rdsInv = !model->rdsmod && h->grdsw > 0.0 ? 1.0 / h->grdsw : 0.0;
        return n;
    }
    if constexpr (K::v47) {
        if (model->tnoimod == 2)
            return n; // the series conductances alone
    }
    const double leff = h->sizeParams->leff;
    const double r = (h->vgsteff / h->esatL) * (h->vgsteff / h->esatL);
    n.npartBeta = model->rnoia * (1.0 + r * model->tnoia * leff);
    n.npartTheta = model->rnoib * (1.0 + r * model->tnoib * leff);
    bool divided = K::noise45;
    if constexpr (B4isV4<K>) {
        if (model->versionCode < 430) {
            n.npartBeta = 0.577 * (1.0 + r * model->tnoia * leff);
            n.npartTheta = 0.37 * (1.0 + r * model->tnoib * leff);
            divided = false;
        }
    }
    if constexpr (!K::noise45) {
        n.npartTheta = std::min(n.npartTheta, 0.9);
        n.npartTheta = std::min(n.npartTheta, 0.9 * n.npartBeta);
    }
    double& g = vds >= 0.0 ? n.gspr : n.gdpr;
    const double t = 1.0 + n.npartTheta * n.npartTheta * g / h->idovVds;
    if (divided)
        g /= t;
    else
        g *= t;
    return n;
}

// The electrode conductance of the gate noise (rgatemod 1 to 3).
template <class K> double B4gateNoiseConductance(const typename K::Instance* h)
{
    if (K::noise45 || h->rgatemod != 2)
        return h->grgeltd;
    const double t = 1.0 + h->grgeltd / h->gcrg;
    return h->grgeltd / (t * t);
}

// Step 3: how many body resistors make noise (5, 3 or 1, 0 without the
// network): rbodymod 2 counts only the resistors its card gave values for.
template <class K> int B4bodyNoiseSources(const typename K::Model* model, const typename K::Instance* h)
{
    if (!h->rbodymod)
        return 0;
    if (h->rbodymod != 2)
        return 5;
    // 4.4 has no scalable body resistances: none given.
    if (!B4givenIfAny<K, &B4model::rbps0>(model) || !B4givenIfAny<K, &B4model::rbpd0>(model))
        return 1;
    if ((!B4givenIfAny<K, &B4model::rbsbx0>(model) && !B4givenIfAny<K, &B4model::rbsby0>(model))
        || (!B4givenIfAny<K, &B4model::rbdbx0>(model) && !B4givenIfAny<K, &B4model::rbdby0>(model)))
        return 3;
    return 5;
}

// tnoimod 2 (4.7): the channel noise of the conductance gamma' gch with
// the part c^2 that correlates with the induced gate noise, from the
// channel's position along the velocity-saturated length (eta = 1 -
// Vdseff Abulk / Vgst2Vtm) and the partition coefficients rnoia, rnoib,
// rnoic. ".id" takes gamma' gch (1 - c^2); ".corl" the pair of channel
// part gamma' gch c^2 between the channel's ends and gate part gamma' gch
// (w sigma)^2 / (1 + (w sigma)^2) from the gate, a quarter period behind.
template <class K>
double B4noiseCorrelated(const typename K::Model* model, const typename K::Instance* h, CircuitRecord* circuit,
    double freq, double m, double* density, double* logDensity)
{
    const auto* s = h->sizeParams;
    const double eta = 1.0 - h->vdseff * h->abovVgst2Vtm;
    const double t0 = 1.0 - eta;
    const double t1 = 1.0 + eta;
    const double t2 = t1 + 2.0 * h->abulk * model->vtm / h->vgsteff;
    const double leff = s->leff;
    const double t6 = leff / (leff * (1.0 + h->vdseff / h->esatL));
    const double t5 = t0 * t0;
    const double gamma = t6 * (0.5 * t1 + t5 / (6.0 * t2));
    const double t3 = t2 * t2;
    const double t4 = t3 * t3;
    const double delta = (t1 / t3 - (5.0 * t1 + t2) * t5 / (15.0 * t4) + t5 * t5 / (9.0 * t4 * t2)) / (6.0 * t6 * t6 * t6);
    const double t7 = t0 / t2;
    const double epsilon = (t7 - t7 * t7 * t7 / 3.0) / (6.0 * t6);
    const double t8 = (h->vgsteff / h->esatL) * (h->vgsteff / h->esatL);
    const double c = epsilon / std::sqrt(gamma * delta) * 2.5316 * model->rnoic * (1.0 + t8 * model->tnoic * leff);
    const double beta = model->rnoia * (1.0 + t8 * model->tnoia * leff);
    const double theta = model->rnoib * (1.0 + t8 * model->tnoib * leff);
    const double gammaN = gamma * 3.0 * beta * beta;
    const double deltaN = delta * 3.75 * theta * theta;
    const double gch = gammaN * h->noiseChannelConductance;
    const double sigma = h->centroidCox * s->weffCV * h->nf * s->leffCV / h->noiseChannelConductance
        * std::sqrt(deltaN / gammaN);
    const double ws = 2.0 * std::numbers::pi * freq * sigma;
    const double gate = ws * ws / (1.0 + ws * ws);
    const bool fwd = h->modeSign >= 0;
    const int channelFrom = fwd ? h->dNodePrime : h->sNodePrime;
    const int channelTo = fwd ? h->sNodePrime : h->dNodePrime;
    noiseCorrelatedPair(&density[B4_NOISE_CORL], &logDensity[B4_NOISE_CORL], circuit, channelFrom, channelTo,
        gch * c * c * m, h->gNodePrime, channelTo, gch * gate * m, 0.5 * std::numbers::pi);
    return gch * (1.0 - c * c);
}

// Steps 1 to 6 of one instance at a density point.
template <class K>
void B4noiseDensities(const typename K::Model* model, const typename K::Instance* h, CircuitRecord* circuit,
    double freq, double* density, double* logDensity)
{
    const double m = h->m;
    const double temp = circuit->temp;
    const double vds = circuit->stateVectors[0][h->header.stateBase + B4_STATE_VDS];
    const int* t = h->header.terminalNodes; // drain, gate, source, bulk
    auto thermal = [&](int k, int a, int b, double g) {
        noiseSourceDensity(&density[k], &logDensity[k], circuit, NOISE_THERMAL, a, b, m * g);
    };
    auto shot = [&](int k, int a, int b, double i) {
        noiseSourceDensity(&density[k], &logDensity[k], circuit, NOISE_SHOT, a, b, m * i);
    };
    for (int k = 0; k < B4noiseCount<K>; k++) {
        density[k] = 0.0;
        logDensity[k] = std::log(B4_NOISE_FLOOR);
    }
    const B4NoiseSeries series = B4noiseSeries<K>(model, h, vds);
    thermal(B4_NOISE_RD, h->dNodePrime, t[0], series.gdpr);
    thermal(B4_NOISE_RS, h->sNodePrime, t[2], series.gspr);
    if (h->rgatemod)
        thermal(B4_NOISE_RG, h->rgatemod == 3 ? h->gNodeMid : h->gNodePrime, t[1], B4gateNoiseConductance<K>(h));
    const int body = B4bodyNoiseSources<K>(model, h);
    if (body >= 3) {
        thermal(B4_NOISE_RBPS, h->bNodePrime, h->sbNode, h->grbps);
        thermal(B4_NOISE_RBPD, h->bNodePrime, h->dbNode, h->grbpd);
    }
    if (body >= 1)
        thermal(B4_NOISE_RBPB, h->bNodePrime, t[3], h->grbpb);
    if (body == 5) {
        thermal(B4_NOISE_RBSB, t[3], h->sbNode, h->grbsb);
        thermal(B4_NOISE_RBDB, t[3], h->dbNode, h->grbdb);
    }
    const double leff = h->sizeParams->leff;
    bool correlated = false;
    if constexpr (K::v47) {
        correlated = model->tnoimod == 2;
        if (correlated)
            thermal(B4_NOISE_ID, h->dNodePrime, h->sNodePrime,
                B4noiseCorrelated<K>(model, h, circuit, freq, m, density, logDensity));
    }
    if (!correlated && !model->tnoimod) {
        const double u = h->ueff * std::fabs(h->qinv);
        thermal(B4_NOISE_ID, h->dNodePrime, h->sNodePrime, model->ntnoi * u / (leff * leff + u * series.rdsInv));
    } else if (!correlated) {
        const double sum = h->gm + h->gmbs + h->gds;
        const double a = series.npartBeta * (h->gm + h->gmbs) + h->gds;
        const double theta = series.npartTheta;
        thermal(B4_NOISE_ID, h->dNodePrime, h->sNodePrime, (a * a - theta * theta * sum * sum) / h->idovVds);
    }
    const double p9 = noiseTransferSquared(circuit, h->dNodePrime, h->sNodePrime);
    const double effFreq = std::pow(freq, model->ef);
    if (!model->fnoimod) {
        density[B4_NOISE_FLICKER] = p9 * m * model->kf
            * std::exp(model->af * std::log(std::max(std::fabs(h->id), B4_NOISE_FLOOR)))
            / (effFreq * leff * leff * model->coxe);
    } else {
        const double ssi = B4flickerNoise<K>(h, model, std::fabs(vds), freq, temp);
        const double nstar = h->nstar;
        const double swi = model->noia * B4_NOISE_K * temp * h->id * h->id
            / (h->sizeParams->weff * B4noiseFingers<K>(h) * leff * effFreq * 1.0e10 * nstar * nstar);
        density[B4_NOISE_FLICKER] = ssi + swi > 0.0 ? p9 * m * ssi * swi / (ssi + swi) : 0.0;
    }
    logDensity[B4_NOISE_FLICKER] = noiseLogDensity(density[B4_NOISE_FLICKER]);
    bool fwd = h->modeSign >= 0;
    if constexpr (B4isV4<K>)
        fwd = fwd || model->versionCode < 430; // 4.2: forward in both orientations
    shot(B4_NOISE_IGS, h->gNodePrime, h->sNodePrime, h->igs + (fwd ? h->igcs : h->igcd));
    shot(B4_NOISE_IGD, h->gNodePrime, h->dNodePrime, h->igd + (fwd ? h->igcd : h->igcs));
    shot(B4_NOISE_IGB, h->gNodePrime, h->bNodePrime, h->igb);
    double total = 0.0;
    for (int k = 0; k < B4noiseTotal<K>; k++)
        total += density[k];
    density[B4noiseTotal<K>] = total;
    logDensity[B4noiseTotal<K>] = noiseLogDensity(total);
}

template <class K>
ErrorCode B4noiseInstance(int mode, int operation, const typename K::Model* model, typename K::Instance* h,
    CircuitRecord* circuit, NoiseData* data, double* outputNoise)
{
    constexpr int count = B4noiseCount<K>;
    static_assert(sizeof h->noiseLnLastDensity == count * sizeof(double));
    const NoiseSourceState state { h->noiseLnLastDensity, h->noiseOutIntegral, h->noiseInIntegral };
    if (operation == NOISE_OPEN)
        return mode == NOISE_DENSITY || mode == NOISE_INTEGRATED
            ? B4noiseNames(circuit, data, mode, h->header.instanceName, K::v47)
            : ERR_OK;
    if (operation != NOISE_CALC)
        return ERR_OK;
    if (mode == NOISE_DENSITY) {
        double density[count];
        double logDensity[count];
        B4noiseDensities<K>(model, h, circuit, data->freq, density, logDensity);
        *outputNoise += density[count - 1];
        noiseUpdateSources(circuit, data, count, true, density, logDensity, state);
    } else if (mode == NOISE_INTEGRATED) {
        noiseAppendIntegrals(circuit, data, count, state);
    }
    return ERR_OK;
}

// The slot: every instance of every model, whatever its owner.
template <class K>
ErrorCode B4noiseEval(int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data,
    double* outputNoise)
{
    using Model = typename K::Model;
    using Instance = typename K::Instance;
    return DEVvisitAll<Model, Instance>(head, [&](Model* model, Instance* here) {
        return B4noiseInstance<K>(mode, operation, model, here, circuit, data, outputNoise);
    });
}
