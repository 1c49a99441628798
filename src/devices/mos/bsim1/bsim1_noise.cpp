// BSIM1's noise by the noise-slot protocol (bsim_small.h).
#include "devices/mos/bsim1/bsim1_defs.h"

#include "devices/mos/common/bsim_small.h"

ErrorCode B1noiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise)
{
    return BSIMnoiseEval<Bsim1Model, Bsim1Instance>(mode, operation, head, circuit, data, outputNoise);
}
