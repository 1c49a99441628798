// BSIM2's noise by the noise-slot protocol (bsim_small.h).
#include "devices/mos/bsim2/bsim2_defs.h"

#include "devices/mos/common/bsim_small.h"

ErrorCode B2noiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise)
{
    return BSIMnoiseEval<Bsim2Model, Bsim2Instance>(mode, operation, head, circuit, data, outputNoise);
}
