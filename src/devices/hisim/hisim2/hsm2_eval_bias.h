// The first stages of a HiSIM2 evaluation, each a function of the values
// it reads, in the order the evaluation runs them:
//   1. the entry check: a bias sum that is not finite stops the evaluation;
//   2. the device temperature;
//   3. the bulk-bias limiting, Vbs to Vbsc with its slope and clamp state;
//   4. the resistance mode (0, or corsrd 1 or 2 where a resistance is
//      positive) and the effective source and drain resistances;
//   5. the reuse level of the previous solution (0, 1 or 2);
//   6. the start estimate of the drain current and the internal biases of
//      resistance mode 1;
//   then, in every pass of the bias loop:
//   8. the symmetric offset Vzadd and the biases it shifts;
//   9. the saturation-bias estimate and the drain factor F;
//  10. the correction step of the internal biases (modes 1 and 2).
// The evaluation that would run between 9 and 10 (threshold, potentials,
// drain current) is not in this binary, so these stages are reached only
// from their tests.
#pragma once

// 1. True when Vds + Vgs + Vbs + vbd_jct + vbs_jct is finite.
bool HSM2biasesFinite(double vds, double vgs, double vbs, double vbdJct, double vbsJct);

// 2. The circuit temperature, plus dtemp when dtemp was given (K).
double HSM2deviceTemperature(double circuitTemp, bool dtempGiven, double dtemp);

// 3. Vbsc, dVbsc/dVbs, and the clamp state: +1 above the bound (the
// rational approach to Vbs_max), −1 at the floor −10.5, 0 untouched.
struct HSM2bulkBias {
    double vbsc;
    double dvbs;
    int clamp;
};
HSM2bulkBias HSM2bulkBiasLimit(double vbs, double pb2, double pb20, double pb2c, double vzadd0);

// 4. The mode and the effective resistances: the source side is Rs in
// normal mode (mode +1), Rd in reverse mode; the drain side the other.
struct HSM2resistance {
    int mode;
    double source;
    double drain;
};
HSM2resistance HSM2resistanceMode(double rs, double rd, int corsrd, int deviceMode);

// 5. What the reuse level reads: the completed evaluations, copprv, the
// mode of this, the last and the last-but-one evaluation, and the changes
// of Vbsc, Vds, Vgs against the last evaluation and of the last against
// the one before.
struct HSM2reuseInputs {
    int called;
    int copprv;
    int mode, modePrv, modePrv2;
    double step[3];    // this bias minus the last one (Vbsc, Vds, Vgs)
    double stepPrv[3]; // the last minus the last-but-one
};
int HSM2reuseLevel(const HSM2reuseInputs& in);

// 6. Resistance mode 1's start: the estimate Ids_i from the last
// evaluation's current and (non-negative) derivatives g_b, g_d, g_g,
// within 10 % of the last current; the reduced bias steps; and the
// internal biases. `steps` is {dVbs, dVds, dVgs}, replaced by the reduced
// ones when the estimate is formed; `slopes` {g_b, g_d, g_g} raised to 0.
struct HSM2internalBiases {
    double vds, vgs, vbsc; // internal
    double idsEstimate;
};
HSM2internalBiases HSM2internalStart(double vds, double vgs, double vbsc, double rsEff, double rdEff,
    bool estimate, double idsPrv, double slopes[3], double steps[3]);

// 8. Vzadd = vzadd0 / S(x), x = Vdsi dVbsc/dVbs / vzadd0, with its
// derivative by Vdsi; floored at 5e-13 with zero derivative.
struct HSM2offset {
    double vzadd;
    double dvds;
};
HSM2offset HSM2symmetricOffset(double vdsInternal, double dvbscDvbs, double vzadd0);

// 9 a-b. The saturation-bias estimate w and the drain factor
// F = (1 − 1/(1 + q + q² + q³ + q⁴))², q = Vdsi / w, with F's partials by
// the internal Vds, Vgs and Vbsc.
struct HSM2drainFactor {
    double w;
    double f, dvds, dvgs, dvbs;
};
HSM2drainFactor HSM2drainBiasFactor(double vdsI, double vgsI, double vbscI, double qnsubEsi, double cox0, double vfb,
    double betaInv, double pb2);

// 10. One Newton step on the residuals of the internal biases against
// the resistive drops, with the current ids and its derivatives g_d, g_b,
// g_g by the internal Vds, Vbsc, Vgs: the corrections {dVds, dVbs, dVgs}
// and D = 1/(1 + (Rs + Rd) g_d + Rs g_b + Rs g_g).
struct HSM2correction {
    double dvds, dvbs, dvgs;
    double d;
};
HSM2correction HSM2biasCorrection(const HSM2internalBiases& internal, double vds, double vbsc, double vgs, double ids,
    double gd, double gb, double gg, double rsEff, double rdEff);

// 10.4. The bias loop ends, with no update, when the current moved by at
// most 1e-10 of the previous one (the start estimate in the first pass),
// or by at most 1e-15 A, or when the corrections sum below 5e-13 V.
bool HSM2biasLoopSettled(double idsPrev, double ids, const HSM2correction& c);
