// The noise of the B3SOI kinds: five sources per instance and their total
// (".rd", ".rs", ".id", ".1overf", ".fb", ""), named "onoise.<instance>
// <suffix>" (density), "onoise_total..." and "inoise_total..."
// (integrated) when the job asks for per-device output. The kinds share
// the bookkeeping and the source set; each passes its ".id" form of
// noimod 2 and 4, its strong-inversion flicker routine and its ".fb"
// body current (a Kind with):
//   double channel(model, here)                        the 4kT factor of noimod 2, 4
//   double flicker(model, here, vgs, vds, f, T)        strong-inversion density
//   double bodyCurrent(here)                           the source junction current (0: no .fb)
// The instance keeps noiseLastLn, noiseOut, noiseIn (six each) and the
// fields of the load the densities read: the drain and source
// conductances, m, cd, gm, gds, gmbs, vth, its stateBase (vgs and vds in
// slots 2 and 3), the nodes.
//
//   B3SOIPDflickerNoise   B3SOIPD's strong-inversion density (cd, ueff,
//                         vgsteff, vdseff, abovVgst2Vtm of the load)
//   B3SOIFDflickerNoise   B3SOIFD's and B3SOIDD's (cd, ueff, vth, vdsat)
#pragma once

#include "circuit/circuit.h"
#include "circuit/noise.h"
#include "circuit/util/constants.h"
#include "devices/common/dev_noise.h"
#include "devices/common/dev_visit.h"

#include <algorithm>
#include <cmath>

enum : int { B3SOI_NOISE_SOURCES = 6 };

extern const char* const B3SOInoiseSuffixes[B3SOI_NOISE_SOURCES];

// The strong-inversion flicker density from the carrier densities at the
// source and the drain end (N0, Nl), the velocity-saturated length and D
// = |cd| m:
//   D q^2 8.62e-5 T ueff / (leff^2 cox 1e8 f^ef)
//       (noia ln((N0 + 2e14) / (Nl + 2e14)) + noib (N0 - Nl) + noic (N0^2 - Nl^2) / 2)
//   + D^2 8.62e-5 T delClm (noia + noib Nl + noic Nl^2) / (leff^2 1e8 f^ef weff m (Nl + 2e14)^2).
struct B3SOIflickerInputs {
    double noia, noib, noic, cox, ef;
    double drive; // |cd| m
    double m, temp, ueff, frequency, leff, weff;
    double n0, nl, delClm;
};
double B3SOIstrongInversion(const B3SOIflickerInputs& in);

// The length of the velocity-saturated region, litl ln(((vds - vdsat) / litl
// + em) / esat) floored inside the logarithm at 1e-38.
double B3SOIsaturatedLength(double vds, double vdsat, double litl, double em, double esat);

template <class Model, class Instance>
B3SOIflickerInputs B3SOIflickerBase(const Model* m, const Instance* h, double frequency, double temperature)
{
    const auto* s = h->sizeParams;
    B3SOIflickerInputs in {};
    in.noia = m->noia, in.noib = m->noib, in.noic = m->noic, in.cox = m->cox, in.ef = m->ef;
    in.drive = std::fabs(h->cd) * h->m;
    in.m = h->m;
    in.temp = temperature;
    in.ueff = h->ueff;
    in.frequency = frequency;
    in.leff = s->leff;
    in.weff = s->weff;
    return in;
}

template <class Model, class Instance>
double B3SOIPDflickerNoise(const Model* m, const Instance* h, double vds, double frequency, double temperature)
{
    const auto* s = h->sizeParams;
    B3SOIflickerInputs in = B3SOIflickerBase(m, h, frequency, temperature);
    const double esat = 2.0 * s->vsattemp / h->ueff;
    in.delClm = m->em > 0.0 ? B3SOIsaturatedLength(vds, h->vdseff, s->litl, m->em, esat) : 0.0;
    in.n0 = m->cox * h->vgsteff / PHYS_CHARGE;
    in.nl = m->cox * h->vgsteff * (1.0 - h->abovVgst2Vtm * h->vdseff) / PHYS_CHARGE;
    return B3SOIstrongInversion(in);
}

template <class Model, class Instance>
double B3SOIFDflickerNoise(
    const Model* m, const Instance* h, double vgs, double vds, double frequency, double temperature)
{
    const auto* s = h->sizeParams;
    B3SOIflickerInputs in = B3SOIflickerBase(m, h, frequency, temperature);
    const double esat = 2.0 * s->vsattemp / h->ueff;
    in.delClm = vds > h->vdsat ? B3SOIsaturatedLength(vds, h->vdsat, s->litl, m->em, esat) : 0.0;
    in.n0 = std::max(0.0, (vgs - h->vth) * m->cox / PHYS_CHARGE);
    const double vdsLimited = vds >= h->vdsat ? h->vdsat : vds;
    in.nl = std::max(0.0, (vgs - h->vth - vdsLimited) * m->cox / PHYS_CHARGE);
    return B3SOIstrongInversion(in);
}

// The densities of one instance (their logs floored at 1e-38).
template <class Model, class Instance, class Kind>
void B3SOInoiseDensities(const Model* m, const Instance* h, const CircuitRecord* circuit, const NoiseData* data,
    const Kind& kind, double* density, double* logDensity)
{
    const int* t = h->head.header.terminalNodes;
    const int dp = h->head.drainPrimeNode;
    const int sp = h->head.sourcePrimeNode;
    const double temp = circuit->temp;
    const double kT4 = 4.0 * PHYS_BOLTZMANN * temp;
    const double f = data->freq;
    const double channel = noiseTransferSquared(circuit, dp, sp);
    density[0] = kT4 * h->drainConductance * h->m * noiseTransferSquared(circuit, dp, t[0]);
    density[1] = kT4 * h->sourceConductance * h->m * noiseTransferSquared(circuit, sp, t[2]);
    const int noimod = m->noimodUsed;
    double id = 0.0;
    if (noimod == 1 || noimod == 3)
        id = 2.0 / 3.0 * std::fabs(h->m * (h->gm + h->gds + h->gmbs));
    else
        id = kind.channel(m, h);
    density[2] = kT4 * id * channel;
    double flicker = 0.0;
    if (noimod == 1 || noimod == 4) {
        flicker = m->kf * std::pow(std::fabs(h->m * h->cd), m->af) / (h->sizeParams->leff * h->sizeParams->leff
            * std::pow(f, m->ef) * m->cox);
    } else {
        const double* s0 = circuit->stateVectors[0] + h->head.header.stateBase;
        double vgs = s0[2];
        double vds = s0[3];
        if (vds < 0.0) {
            vds = -vds;
            vgs += vds;
        }
        const double ssi = kind.flicker(m, h, vgs, vds, f, temp);
        if (vgs >= h->vth + 0.1) {
            flicker = ssi;
        } else {
            const auto* s = h->sizeParams;
            const double drive = h->m * h->cd;
            const double swi = m->noia * 8.62e-5 * temp * drive * drive
                / (std::pow(f, m->ef) * h->m * s->weff * s->leff * 4.0e36);
            flicker = ssi + swi > 0.0 ? ssi * swi / (ssi + swi) : 0.0;
        }
    }
    density[3] = flicker * channel;
    density[4] = 2.0 * PHYS_CHARGE * std::fabs(2.0 * m->noif * kind.bodyCurrent(h) * h->m)
        * noiseTransferSquared(circuit, sp, h->bNode);
    density[5] = density[0] + density[1] + density[2] + density[3] + density[4];
    for (int k = 0; k < B3SOI_NOISE_SOURCES; k++)
        logDensity[k] = noiseLogDensity(density[k]);
}

template <class Model, class Instance, class Kind>
ErrorCode B3SOInoiseEval(int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data,
    double* outputNoise, const Kind& kind)
{
    return DEVvisitOwned<Model, Instance>(head, [&](Model* m, Instance* h) -> ErrorCode {
        const NoiseSourceState state { h->noiseLastLn, h->noiseOut, h->noiseIn };
        if (operation == NOISE_OPEN)
            return DEVnoiseDottedNames(
                circuit, data, mode, h->head.header.instanceName, B3SOInoiseSuffixes, B3SOI_NOISE_SOURCES);
        if (operation != NOISE_CALC)
            return ERR_OK;
        if (mode == NOISE_DENSITY) {
            double density[B3SOI_NOISE_SOURCES];
            double logDensity[B3SOI_NOISE_SOURCES];
            B3SOInoiseDensities(m, h, circuit, data, kind, density, logDensity);
            *outputNoise += density[B3SOI_NOISE_SOURCES - 1];
            noiseUpdateSources(circuit, data, B3SOI_NOISE_SOURCES, true, density, logDensity, state);
        } else if (mode == NOISE_INTEGRATED) {
            noiseAppendIntegrals(circuit, data, B3SOI_NOISE_SOURCES, state);
        }
        return ERR_OK;
    });
}
