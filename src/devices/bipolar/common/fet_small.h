// The small-signal loads and the noise densities of the junction and
// Schottky-gate FETs, written once: the conductances the small-signal
// initialisation load left in the state slots (gm, gds, ggs, ggd) and the
// capacitances it left in the charge slots (capgs at slot 9, capgd at slot
// 11), with the series conductances; every term times m.
//
// AC, with xgs = capgs omega and xgd = capgd omega: the real parts are the
// fifteen conductance stamps of the load; the imaginary parts are
//   (g,g) xgd + xgs, (d',d') xgd, (s',s') xgs, (g,d') (d',g) -xgd, (g,s') (s',g) -xgs.
// Pole-zero: the same with each capacitance c added as c s. A kind with
// dispersion or a drain-source capacitance stamps complex gm and gds
// through FETloadAdmittances.
#pragma once

#include "circuit/circuit.h"
#include "circuit/noise.h"
#include "devices/bipolar/common/fet_common.h"
#include "devices/common/dev_noise.h"
#include "devices/common/dev_visit.h"

#include <algorithm>
#include <cmath>
#include <complex>

struct FetSmallSignal {
    double gdpr;
    double gspr;
    double gm;
    double gds;
    double ggs;
    double ggd;
    double capgs;
    double capgd;
    double m;
};

// From state vector 0 at the instance's slots.
inline FetSmallSignal FETsmallSignal(const double* state, double gdpr, double gspr, double m)
{
    return { gdpr, gspr, state[FET_STATE_GM], state[FET_STATE_GDS], state[FET_STATE_GGS], state[FET_STATE_GGD],
        state[FET_STATE_QGS], state[FET_STATE_QGD], m };
}

// The fifteen stamps with the channel's gm and gds as admittances (a kind
// with dispersion or a drain-source capacitance gives them imaginary
// parts) and the gate capacitances as the admittances ygs and ygd.
inline void FETloadAdmittances(const FetCore& fet, const FetSmallSignal& a, std::complex<double> gm,
    std::complex<double> gds, std::complex<double> ygs, std::complex<double> ygd)
{
    const double m = a.m;
    ygs *= m;
    ygd *= m;
    auto add = [](SparseElement* e, std::complex<double> g, std::complex<double> y) {
        e->Re += g.real() + y.real();
        sparse_im(e) += g.imag() + y.imag();
    };
    const std::complex<double> none {};
    add(fet.drainDrainPrime, -m * a.gdpr, none);
    add(fet.gateDrainPrime, -m * a.ggd, -ygd);
    add(fet.gateSourcePrime, -m * a.ggs, -ygs);
    add(fet.sourceSourcePrime, -m * a.gspr, none);
    add(fet.drainPrimeDrain, -m * a.gdpr, none);
    add(fet.drainPrimeGate, m * (gm - a.ggd), -ygd);
    add(fet.drainPrimeSourcePrime, m * (-gds - gm), none);
    add(fet.sourcePrimeGate, m * (-a.ggs - gm), -ygs);
    add(fet.sourcePrimeSource, -m * a.gspr, none);
    add(fet.sourcePrimeDrainPrime, -m * gds, none);
    add(fet.drainDrain, m * a.gdpr, none);
    add(fet.gateGate, m * (a.ggd + a.ggs), ygd + ygs);
    add(fet.sourceSource, m * a.gspr, none);
    add(fet.drainPrimeDrainPrime, m * (a.gdpr + gds + a.ggd), ygd);
    add(fet.sourcePrimeSourcePrime, m * (a.gspr + gds + gm + a.ggs), ygs);
}

// The conductance terms and the capacitances times s (s = j omega for AC).
inline void FETloadComplex(const FetCore& fet, const FetSmallSignal& a, std::complex<double> s)
{
    FETloadAdmittances(fet, a, a.gm, a.gds, s * a.capgs, s * a.capgd);
}

// Noise sources in the order of their name suffixes.
enum : int { FET_NOISE_RD = 0, FET_NOISE_RS = 1, FET_NOISE_ID = 2, FET_NOISE_FLICKER = 3, FET_NOISE_TOTAL = 4,
    FET_NOISE_SOURCES = 5 };

inline constexpr const char* FETnoiseSuffixes[FET_NOISE_SOURCES] = { "_rd", "_rs", "_id", "_1overf", "" };

// The densities of one instance: thermal noise of the two series
// conductances and of the channel (4kT (2/3) |gm| at the circuit
// temperature), flicker noise kf |id|^af / f, and their total.
inline void FETnoiseDensities(CircuitRecord* circuit, const InstanceHeader& header, const FetCore& fet,
    const FetSmallSignal& a, double drainCurrent, double kf, double af, double freq, double* density,
    double* logDensity)
{
    const int d = header.terminalNodes[FET_DRAIN];
    const int s = header.terminalNodes[FET_SOURCE];
    const int dp = fet.drainPrimeNode;
    const int sp = fet.sourcePrimeNode;
    noiseSourceDensity(&density[FET_NOISE_RD], &logDensity[FET_NOISE_RD], circuit, NOISE_THERMAL, dp, d,
        a.gdpr * a.m);
    noiseSourceDensity(&density[FET_NOISE_RS], &logDensity[FET_NOISE_RS], circuit, NOISE_THERMAL, sp, s,
        a.gspr * a.m);
    noiseSourceDensity(&density[FET_NOISE_ID], &logDensity[FET_NOISE_ID], circuit, NOISE_THERMAL, dp, sp,
        a.m * (2.0 / 3.0) * std::fabs(a.gm));
    const double current = std::max(std::fabs(drainCurrent), NOISE_LOG_FLOOR);
    density[FET_NOISE_FLICKER] =
        kf * a.m * std::exp(af * std::log(current)) / freq * noiseTransferSquared(circuit, dp, sp);
    logDensity[FET_NOISE_FLICKER] = noiseLogDensity(density[FET_NOISE_FLICKER]);
    density[FET_NOISE_TOTAL] =
        density[FET_NOISE_RD] + density[FET_NOISE_RS] + density[FET_NOISE_ID] + density[FET_NOISE_FLICKER];
    logDensity[FET_NOISE_TOTAL] = noiseLogDensity(density[FET_NOISE_TOTAL]);
}

// The operations of a kind whose small-signal model is the group's own
// (JFET, MES; the noise also JFET2), over its records: the series
// conductances times area, the parallel multiplier m, kf and af.
template <typename Model, typename Instance>
FetSmallSignal FETsmallSignalOf(const CircuitRecord* circuit, const Model* model, const Instance* here)
{
    return FETsmallSignal(circuit->stateVectors[0] + here->header.stateBase, model->drainConductance * here->area,
        model->sourceConductance * here->area, here->m);
}

template <typename Model, typename Instance> ErrorCode FETloadAcOf(ModelHeader* head, CircuitRecord* circuit)
{
    const std::complex<double> s { 0.0, circuit->omega };
    return DEVvisitOwned<const Model, Instance>(head, [&](const Model* model, Instance* here) {
        FETloadComplex(here->fet, FETsmallSignalOf(circuit, model, here), s);
    });
}

template <typename Model, typename Instance>
ErrorCode FETloadPzOf(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s)
{
    const std::complex<double> at { s->real, s->imag };
    return DEVvisitOwned<const Model, Instance>(head, [&](const Model* model, Instance* here) {
        FETloadComplex(here->fet, FETsmallSignalOf(circuit, model, here), at);
    });
}

template <typename Model, typename Instance>
ErrorCode FETnoiseEvalOf(int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data,
    double* outputNoise)
{
    return DEVnoiseEval<const Model, Instance>(mode, operation, head, circuit, data, outputNoise, FETnoiseSuffixes,
        [&](const Model* model, Instance* here, double* density, double* logDensity) {
            const FetSmallSignal a = FETsmallSignalOf(circuit, model, here);
            const double id = circuit->stateVectors[0][here->header.stateBase + FET_STATE_ID];
            FETnoiseDensities(
                circuit, here->header, here->fet, a, id, model->kf, model->af, data->freq, density, logDensity);
        });
}
