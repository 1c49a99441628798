// What the BSIM3 kinds' noise operations share: the five sources of an
// instance (drain resistance, source resistance, channel, flicker, total)
// under the names "onoise.<instance>.rd", ".rs", ".id", ".1overf" and
// "onoise.<instance>" (density), "onoise_total.<instance>..." and
// "inoise_total.<instance>..." (integrated), and the steps of the noise
// slot for one instance.
//
//   B3noiseInstance(mode, operation, circuit, data, outputNoise, here,
//       [&](double* density, double* logDensity) { ... });
//
// The instance keeps the sources' state in noiseLastLogDensity,
// noiseOutputIntegral and noiseInputIntegral (five each). The 3.2 and 3.3
// kinds also share the pieces of their densities (B3densities, the
// flicker forms) and the walk of the slot (B3noiseEval).
#pragma once

#include "circuit/circuit.h"
#include "circuit/noise.h"
#include "devices/common/dev_mos.h"
#include "devices/common/dev_visit.h"

#include <cmath>

enum : int { B3_NOISE_SOURCES = 5 };

// The open step: one name per source (two in integrated mode), only when
// the job asks for per-device output.
ErrorCode B3noiseNames(CircuitRecord* circuit, NoiseData* data, int mode, const char* instance);

// The open, density and integrated steps of one instance; densities fills
// the five densities and their logarithms (the kind's physics).
template <typename Instance, typename Densities>
ErrorCode B3noiseInstance(int mode, int operation, CircuitRecord* circuit, NoiseData* data, double* outputNoise,
    Instance* here, Densities&& densities)
{
    const NoiseSourceState state { here->noiseLastLogDensity, here->noiseOutputIntegral, here->noiseInputIntegral };
    if (operation == NOISE_OPEN)
        return B3noiseNames(circuit, data, mode, here->head.header.instanceName);
    if (operation != NOISE_CALC)
        return ERR_OK;
    if (mode == NOISE_DENSITY) {
        double density[B3_NOISE_SOURCES];
        double logDensity[B3_NOISE_SOURCES];
        densities(density, logDensity);
        *outputNoise += density[B3_NOISE_SOURCES - 1];
        noiseUpdateSources(circuit, data, B3_NOISE_SOURCES, true, density, logDensity, state);
    } else if (mode == NOISE_INTEGRATED) {
        noiseAppendIntegrals(circuit, data, B3_NOISE_SOURCES, state);
    }
    return ERR_OK;
}

// The flicker density of the drain current's magnitude:
// m kf max(|id|, 1e-38)^af / (f^ef leff^2 cox).
double B3kfFlicker(double kf, double af, double ef, double m, double id, double f, double leff, double cox);

// The mobility-fluctuation density of weak inversion:
// noia 8.62e-5 T id^2 / (weff leff f^ef 4e36).
double B3weakInversionFlicker(double noia, double ef, double id, double f, double temp, double weff, double leff);

// m a b / (a + b), or 0 when the sum is not positive.
double B3parallelDensity(double a, double b, double m);

// The inputs of the strong-inversion flicker density.
struct B3FlickerInputs {
    double noia, noib, noic, cox;
    double cd; // |drain current|
    double temp;
    double ueff;
    double effFreq; // f^ef
    double abulk; // 1 where the form leaves it out
    double leff, weff;
    double n0, nl; // the carrier densities at the source and the drain end
    double delClm; // the length of the velocity-saturated region
};

// The inputs a kind's instance gives (its noise coefficients and oxide
// capacitance, |id|, ueff, f^ef), abulk 1 and no carrier densities or
// saturated length yet.
template <class Model, class Instance>
B3FlickerInputs B3flickerInputs(
    const Model* model, const Instance* here, double frequency, double temperature, double leff, double weff)
{
    B3FlickerInputs in;
    in.noia = model->noia, in.noib = model->noib, in.noic = model->noic, in.cox = model->cox;
    in.cd = std::fabs(here->cd);
    in.temp = temperature;
    in.ueff = here->ueff;
    in.effFreq = std::pow(frequency, model->ef);
    in.abulk = 1.0;
    in.leff = leff;
    in.weff = weff;
    in.n0 = in.nl = in.delClm = 0.0;
    return in;
}

// q^2 8.62e-5 cd T ueff / (1e8 f^ef abulk cox leff^2)
//     (noia ln((N0 + 2e14) / (Nl + 2e14)) + noib (N0 - Nl) + noic (N0^2 - Nl^2) / 2)
// + 8.62e-5 T cd^2 / (1e8 f^ef leff^2 weff) delClm (noia + noib Nl + noic Nl^2) / (Nl + 2e14)^2.
double B3strongInversionFlicker(const B3FlickerInputs& in);

// The five densities of one instance from its channel's thermal
// conductance (of 4kT g) and its flicker density, each source times the
// adjoint transfer of its nodes (the resistances' between the internal
// and the outer node, the channel's between the internal drain and
// source), and their logs.
template <class Instance>
void B3densities(const Instance* h, const CircuitRecord* circuit, double channelG, double flicker, double* density,
    double* logDensity)
{
    const int* t = h->head.header.terminalNodes;
    const int dp = h->head.drainPrimeNode;
    const int sp = h->head.sourcePrimeNode;
    const double kT4 = 4.0 * 1.3806226e-23 * circuit->temp;
    const double channel = noiseTransferSquared(circuit, dp, sp);
    density[0] = kT4 * h->m * h->drainConductance * noiseTransferSquared(circuit, dp, t[MOS_DRAIN_TERMINAL]);
    density[1] = kT4 * h->m * h->sourceConductance * noiseTransferSquared(circuit, sp, t[MOS_SOURCE_TERMINAL]);
    density[2] = kT4 * channelG * channel;
    density[3] = flicker * channel;
    density[4] = density[0] + density[1] + density[2] + density[3];
    for (int i = 0; i < B3_NOISE_SOURCES; i++)
        logDensity[i] = noiseLogDensity(density[i]);
}

// The noise slot over every instance of every model, whatever its owner:
// densities(model, here, density, logDensity) is the kind's physics.
template <class Model, class Instance, class Densities>
ErrorCode B3noiseEval(int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data,
    double* outputNoise, Densities&& densities)
{
    return DEVvisitAll<Model, Instance>(head, [&](Model* model, Instance* here) -> ErrorCode {
        return B3noiseInstance(mode, operation, circuit, data, outputNoise, here,
            [&](double* density, double* logDensity) { densities(model, here, density, logDensity); });
    });
}
