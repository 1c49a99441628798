// The time functions of the independent voltage and current sources and
// the breakpoints they need, shared by both kinds.
//
// A source hands its waveform to these routines as a SourceWaveform view
// made on the stack from its instance fields (no allocation). Coefficients
// c0, c1, ... are the values as given; a value that is absent takes its
// default, and for some values a given 0 takes the default too ("or 0"):
//
//   1 pulse  V1 V2 TD TR TF PW PER PHASE   TR, TF: print step (or 0);
//                                          PW, PER: final time (or 0)
//   2 sin    VO VA FREQ TD THETA PHASE     FREQ: 1/final time (or 0)
//   3 exp    V1 V2 TD1 TAU1 TD2 TAU2       TD1, TAU1, TAU2: print step
//                                          (or 0); TD2: TD1 + print step
//   4 sffm   VO VA FC MDI FS PHASEC PHASES FC, FS: 1/final time (or 0)
//   5 pwl    T1 V1 T2 V2 ...               with delay td and repeat from r
//   6 am     VA VO MF FC TD - PHASE        MF: 1/final time (or 0); the
//                                          sixth value is not used
//   7 trnoise, 8 trrandom                  (trnoise.h); these two add the
//                                          DC value when one is given
//
// Phases (degrees) of sin, am and sffm are converted to radians here; the
// print step and final time are the transient analysis's outputStep and
// finalTime of the circuit.
#pragma once

#include "circuit/util/errors.h"

struct CircuitRecord;
struct TrnoiseState;
struct TrrandomState;

enum : int {
    SRC_NONE = 0,
    SRC_PULSE = 1,
    SRC_SINE = 2,
    SRC_EXP = 3,
    SRC_SFFM = 4,
    SRC_PWL = 5,
    SRC_AM = 6,
    SRC_TRNOISE = 7,
    SRC_TRRANDOM = 8,
};

struct SourceWaveform {
    int functionType;
    int functionOrder;
    const double* coeffs;
    double dcValue;
    int dcGiven;
    double pwlDelay; // 0 for the current source
    int repeatGiven; // 0 for the current source
    int pwlRepeatIndex; // even index of the repeat start time point
    // Units in the last place within which a PWL time point counts as the
    // present time in the load: 3 for the voltage source, 0 (exactly
    // equal) for the current source.
    int pwlMatchUlps;
    TrnoiseState* trnoise;
    TrrandomState* trrandom;
};

// True for the function types 1 to 8.
inline bool VSRChasTimeFunction(int functionType)
{
    return functionType >= SRC_PULSE && functionType <= SRC_TRRANDOM;
}

// The value of a time function (types 1 to 8) at time t; 0 for any other
// type. Transient-noise samples are generated as they are needed.
double VSRCwaveformValue(const SourceWaveform* wave, CircuitRecord* circuit, double t);

// The individual functions, on coefficient arrays of n values.
double VSRCpulseValue(const double* c, int n, double t, double printStep, double finalTime);
double VSRCsineValue(const double* c, int n, double t, double finalTime);
double VSRCexpValue(const double* c, int n, double t, double printStep);
double VSRCsffmValue(const double* c, int n, double t, double finalTime);
double VSRCamValue(const double* c, int n, double t, double finalTime);
double VSRCpwlValue(const SourceWaveform* wave, double t);
double VSRCtrnoiseValue(TrnoiseState* state, CircuitRecord* circuit, double t);

// Before a transient-noise source is evaluated: a transient operating
// point resets the noise state when anything else evaluated the source
// since the last reset, so every transient run starts from sample 0 with a
// 1/f series sized for its own final time.
void VSRCtrnoiseRunCheck(TrnoiseState* state, const double* coeffs, int count, int mode);

// The breakpoints of one source after an accepted time point (and the
// renewals of the random states), for the time functions that have any.
// Does nothing outside a transient run.
ErrorCode VSRCwaveformBreakpoints(const SourceWaveform* wave, CircuitRecord* circuit);

// The time of the first PWL corner strictly after t (td + o + c(2i), with
// the offsets o of the repetitions); false when there is none.
bool VSRCpwlNextCorner(const SourceWaveform* wave, double t, double* corner);
