// The BSIM4v4 slots of the small-signal analyses: the AC and pole-zero
// loads, the family's algorithms (src/devices/bsim4/common) on this kind's
// records; they do not depend on the release. The noise slot does.
#pragma once

#include "circuit/noise.h"
#include "devices/bsim4/bsim4v4/bsim4v4_defs.h"

ErrorCode BSIM4v4loadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode BSIM4v4loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);

// The noise slot (the family's thirteen sources in the 4.5 forms with the
// releases' changes) and its flicker density Ssi at the drain-source
// voltage magnitude vds, frequency freq and temperature temp (kelvin).
ErrorCode BSIM4v4noiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise);
double BSIM4v4flickerDensity(const BSIM4v4instance* here, const BSIM4v4model* model, double vds, double freq, double temp);
