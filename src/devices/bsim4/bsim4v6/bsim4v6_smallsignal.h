// The BSIM4v6 slots of the small-signal analyses: the AC load, the
// pole-zero load and the noise slot with its flicker density, each the
// family's algorithm (src/devices/bsim4/common) on this kind's records.
#pragma once

#include "circuit/noise.h"
#include "devices/bsim4/bsim4v6/bsim4v6_defs.h"

ErrorCode BSIM4v6loadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode BSIM4v6loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
ErrorCode BSIM4v6noiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise);
// The unified flicker density Ssi at the drain-source voltage magnitude
// vds, frequency freq and temperature temp (kelvin).
double BSIM4v6flickerNoise(const BSIM4v6instance* here, const BSIM4v6model* model, double vds, double freq, double temp);
