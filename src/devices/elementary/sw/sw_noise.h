// The thermal noise of both switch kinds (sw_noise.cpp), the noiseEval
// operation of the voltage- and the current-controlled switch.
#pragma once

#include "circuit/circuit.h"

ErrorCode SWnoiseEval(int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data,
                      double* outputNoise);
