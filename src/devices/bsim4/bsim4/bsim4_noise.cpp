// The BSIM4 (4.7) noise slot and its flicker density: the family's
// sources (b4_noise.h) in their 4.6 forms on this kind's records, with the
// fourteenth, ".corl", the correlated channel and induced gate noise of
// tnoimod 2.
#include "devices/bsim4/bsim4/bsim4_kind.h"

#include "devices/bsim4/common/b4_noise.h"

double BSIM4flickerDensity(const BSIM4instance* here, const BSIM4model* model, double vds, double freq, double temp)
{
    return B4flickerNoise<BSIM4kind>(here, model, vds, freq, temp);
}

ErrorCode BSIM4noiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise)
{
    return B4noiseEval<BSIM4kind>(mode, operation, head, circuit, data, outputNoise);
}
