// The periodic steady state ("PSS") by shooting, on the transient
// machinery, and the harmonic transform of its last period.
//
// A run goes through three phases:
//   1. stabilisation: a transient from the operating point up to the
//      stabilisation time; its mean step may correct the guessed frequency;
//   2. shooting: cycles one estimated period long, each comparing the
//      solution with the one at the cycle's start; the time of the smallest
//      difference (or the slope of the difference at the cycle's end)
//      corrects the period, until the difference falls below a reference
//      made from every unknown's swing, or the cycle limit is reached;
//   3. output: one more period sampled at equal steps, written as the
//      plot "Time Domain Periodic Steady State", then the harmonics of every
//      unknown as the plot "Frequency Domain Periodic Steady State".
#pragma once

#include "circuit/circuit.h"

// The run operation of the PSS row of the analysis table.
ErrorCode PSSrun(CircuitRecord* circuit, int restart);

// The harmonics 0 to harmonicCount - 1 of one period of m samples of a
// signal whose fundamental is f: frequencies, magnitudes, phases (degrees)
// and both normalised to harmonic 1; *distortion is the total harmonic
// distortion in percent.
ErrorCode dftHarmonics(int sampleCount, int harmonicCount, double* distortion, const double* samples,
                       double* frequencies, double* magnitudes, double* phases, double* normalisedMagnitudes,
                       double* normalisedPhases, double fundamental);
