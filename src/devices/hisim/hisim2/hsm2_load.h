// The HiSIM2 load, per instance:
//   1. the biases, by the first case of the mode that applies (initial
//      small-signal and transient from the state vectors, initJunction from
//      the initial conditions, off instances at 0, else the predictor or
//      the solution);
//   2. for the solution or the predictor only: the changes and current
//      predictions, the bypass, the limiting;
//   3. unless bypassed: the orientation, the evaluation, the bulk charge,
//      the count of evaluations, the non-convergence count, the state,
//      the table line of a model with "show" at a converged DC point;
//   4. the charges, their integration and the stamps (hsm2_stamp.cpp).
// An evaluation that fails ends the load with 1 at once.
#pragma once

#include "devices/hisim/hisim2/hsm2_defs.h"

// The biases of one instance at one load, as the stamps read them (the
// device computed as n-channel).
struct HSM2loadBiases {
    double vbs, vgs, vds, vbd, vgd, vgb;
    double vbsJunction, vbdJunction;
    bool bypass;       // the stored state was reused with its charges
    bool chargeTerms;  // the charge terms are stamped
};

ErrorCode HSM2load(ModelHeader* head, CircuitRecord* circuit);

// One line of the model's I-V or C-V table (hsm2_show.cpp), with the
// header before the first line of the process; the load marks the header
// printed after its first call.
void HSM2printTables(const HSM2instance* here, const HSM2model* model, double vds, double vgs, double vbs, double vgb);
void HSM2showHeaderDone();

// The traces of the model's info around the evaluation (hsm2_trace.cpp).
void HSM2traceGiven(const HSM2model* model, const HSM2instance* here, double ivds, double ivgs, double ivbs);
void HSM2traceReturned(const HSM2model* model, const HSM2instance* here, const CircuitRecord* c, double ivds,
    double ivgs, double ivbs, double vbs, double vds, double vgs);

// The charges, their integration and the stamps of one instance
// (hsm2_stamp.cpp): 0, or the integration's error.
ErrorCode HSM2stamp(const HSM2model* model, HSM2instance* here, CircuitRecord* circuit, const HSM2loadBiases& b);
