// The noise and distortion slots of a kind that adds no noise sources or no
// distortion terms. Rather than being left out of the analysis in silence,
// the kind says so once per analysis with its name (at the noise
// analysis's opening step, at the distortion setup), as the level-6 MOSFET
// does for each of its instances:
//   Warning: HFET1 devices add no noise sources
//   Warning: BSIM4 devices add no distortion terms
#pragma once

#include "circuit/device.h"
#include "circuit/noise.h"

// The noiseEval slot of such a kind.
ErrorCode DEVnoNoiseSources(int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data,
    double* outputNoise);
// The distortion slot of such a kind.
ErrorCode DEVnoDistortionTerms(int mode, ModelHeader* head, CircuitRecord* circuit);
