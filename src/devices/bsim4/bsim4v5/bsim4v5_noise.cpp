// The BSIM4v5 noise slot and its flicker density: the family's thirteen
// sources (b4_noise.h) in their 4.5 forms on this kind's records.
#include "devices/bsim4/bsim4v5/bsim4v5_kind.h"
#include "devices/bsim4/bsim4v5/bsim4v5_smallsignal.h"

#include "devices/bsim4/common/b4_noise.h"

double BSIM4v5flickerNoise(const BSIM4v5instance* here, const BSIM4v5model* model, double vds, double freq, double temp)
{
    return B4flickerNoise<BSIM4v5kind>(here, model, vds, freq, temp);
}

ErrorCode BSIM4v5noiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise)
{
    return B4noiseEval<BSIM4v5kind>(mode, operation, head, circuit, data, outputNoise);
}
