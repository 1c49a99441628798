// The output names of the BSIM4 kinds' noise sources.
#include "devices/bsim4/common/b4_noise.h"

#include "devices/common/dev_noise.h"

#include <iterator>

namespace {

// By source index; the total's suffix is empty.
const char* const B4noiseSuffixes[] = { ".rd", ".rs", ".rg", ".rbps", ".rbpd", ".rbpb", ".rbsb", ".rbdb", ".id",
    ".1overf", ".igs", ".igd", ".igb", "" };
static_assert(std::size(B4noiseSuffixes) == B4_NOISE_COUNT);
// The 4.7 kind's, with the correlated pair of tnoimod 2.
const char* const B4noiseSuffixes47[] = { ".rd", ".rs", ".rg", ".rbps", ".rbpd", ".rbpb", ".rbsb", ".rbdb", ".id",
    ".1overf", ".igs", ".igd", ".igb", ".corl", "" };
static_assert(std::size(B4noiseSuffixes47) == B4_NOISE_MAX);

} // namespace

ErrorCode B4noiseNames(CircuitRecord* circuit, NoiseData* data, int mode, const char* instance, bool correlated)
{
    if (correlated)
        return DEVnoiseDottedNames(circuit, data, mode, instance, B4noiseSuffixes47, B4_NOISE_MAX);
    return DEVnoiseDottedNames(circuit, data, mode, instance, B4noiseSuffixes, B4_NOISE_COUNT);
}
