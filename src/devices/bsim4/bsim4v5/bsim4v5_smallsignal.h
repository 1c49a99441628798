// The BSIM4v5 slots of the small-signal analyses: the AC load, the
// pole-zero load and the noise slot with its flicker density, each the
// family's algorithm (src/devices/bsim4/common) on this kind's records.
#pragma once

#include "circuit/noise.h"
#include "devices/bsim4/bsim4v5/bsim4v5_defs.h"

ErrorCode BSIM4v5loadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode BSIM4v5loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
ErrorCode BSIM4v5noiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise);
// The unified flicker density Ssi at the drain-source voltage magnitude
// vds, frequency freq and temperature temp (kelvin).
double BSIM4v5flickerNoise(const BSIM4v5instance* here, const BSIM4v5model* model, double vds, double freq, double temp);
