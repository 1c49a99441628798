// The BSIM4v6 noise slot and its flicker density: the family's thirteen
// sources (b4_noise.h) in their 4.6 forms on this kind's records.
#include "devices/bsim4/bsim4v6/bsim4v6_kind.h"
#include "devices/bsim4/bsim4v6/bsim4v6_smallsignal.h"

#include "devices/bsim4/common/b4_noise.h"

double BSIM4v6flickerNoise(const BSIM4v6instance* here, const BSIM4v6model* model, double vds, double freq, double temp)
{
    return B4flickerNoise<BSIM4v6kind>(here, model, vds, freq, temp);
}

ErrorCode BSIM4v6noiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise)
{
    return B4noiseEval<BSIM4v6kind>(mode, operation, head, circuit, data, outputNoise);
}
