// The resistor's noise operation (res_noise.cpp).
#pragma once

#include "circuit/circuit.h"

ErrorCode RESnoiseEval(int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data,
                       double* outputNoise);
