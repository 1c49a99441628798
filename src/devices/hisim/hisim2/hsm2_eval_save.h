// What the last stage of a HiSIM2 evaluation writes besides the charges
// and leakage currents: the drain current and the junction values (× m),
// on success the noise values, and the solution kept for the next call;
// and that solution read back as the start of the next evaluation.
#pragma once

#include "devices/hisim/hisim2/hsm2_defs.h"
#include "devices/hisim/hisim2/hsm2_eval_currents.h"
#include "devices/hisim/hisim2/hsm2_eval_potential.h"

// The drain current with its IBPC increment and its partials, × m; Vth
// and Vdsat as they are.
void HSM2drainOutputs(HSM2outputs& o, double m, const HSM2dual& ids, double vth, double vdsat);

// One junction: current, conductance, charge and capacitance.
struct HSM2junctionValues {
    double i, g, q, cap;
};
// Writes ibs, gbs, capbs, ibd, gbd, capbd (× m) and the junction charges
// (× m) into state slots 14 and 16 of `state0` (the state vector at the
// instance's base).
void HSM2junctionOutputs(
    HSM2outputs& o, double* state0, double m, const HSM2junctionValues& source, const HSM2junctionValues& drain);

// The non-quasi-static values (conqs on): with `smallSignal` (the mode has
// initSmallSignal or modeDcOp) τ_i, τ_b, the drain ratio and m Qi_c, m
// Qb_c with their partials into the outputs; with `stored` (modeTransient
// or initFixed) the charges Qi_nqs and Qb_nqs, not × m, into state slots
// 19 and 20.
struct HSM2nqsValues {
    HSM2dual taui, taub, ratio, qi, qb, qiNqs, qbNqs;
};
void HSM2nqsOutputs(HSM2outputs& o, double* state0, double m, bool smallSignal, bool stored, const HSM2nqsValues& v);

// The noise values of a successful evaluation: flicker and thermal × m;
// the induced gate noise when `gateNoise` (coign and cothrml on, the
// prerequisites valid, the no-charge flag clear) and −cgsb/m exceeds
// 1e-6 Cox Leff Weff_nf, else 0 with its cross-correlation.
struct HSM2noiseInputs {
    double m, flicker, thermal;
    bool gateNoise;
    double cgsb; // as written, × m
    double cox, leff, weffNf, lch, betaInv, mu, muSat, muDrain, vds;
    double diff, a, b, q; // of the prerequisites, q = Qn0/Cox
    double spectral, cross;
};
void HSM2noiseValues(HSM2instance* here, const HSM2noiseInputs& in);

// This call's solution.
struct HSM2solution {
    double vbsc, vds, vgs; // Vbsc after the bulk limiting, Vds and Vgs as passed
    int mode;
    HSM2dual ps0, pds;
    double ids; // the final drain current, not × m
    double idsPass[3]; // its partials by the internal Vbs, Vds, Vgs of the last bias pass
    bool corecip;
    HSM2dual pz;
};
// The last solution moves to the one-before fields (after the first
// evaluation), then this one is kept.
void HSM2saveSolution(HSM2instance* here, const HSM2solution& s);

// The kept source-end (or, with `drop`, the drop Pds) solution as the
// extrapolation reads it, with this call's bias steps.
HSM2previousPotential HSM2previousOf(const HSM2instance* here, bool drop, const double step[3]);
