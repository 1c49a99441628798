// The BSIM4v4 noise slot and its flicker density: the family's thirteen
// sources (b4_noise.h) in their 4.5 forms with the releases' changes, on
// this kind's records.
#include "devices/bsim4/bsim4v4/bsim4v4_kind.h"
#include "devices/bsim4/bsim4v4/bsim4v4_smallsignal.h"

#include "devices/bsim4/common/b4_noise.h"

double BSIM4v4flickerDensity(const BSIM4v4instance* here, const BSIM4v4model* model, double vds, double freq, double temp)
{
    return B4flickerNoise<BSIM4v4kind>(here, model, vds, freq, temp);
}

ErrorCode BSIM4v4noiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise)
{
    return B4noiseEval<BSIM4v4kind>(mode, operation, head, circuit, data, outputNoise);
}
