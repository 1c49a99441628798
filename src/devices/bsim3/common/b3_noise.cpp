// The output names of the BSIM3 kinds' noise sources.
#include "devices/bsim3/common/b3_noise.h"

#include <string>

namespace {

const char* const B3noiseSuffixes[B3_NOISE_SOURCES] = { ".rd", ".rs", ".id", ".1overf", "" };

} // namespace

ErrorCode B3noiseNames(CircuitRecord* circuit, NoiseData* data, int mode, const char* instance)
{
    if (!noisePerDevice(circuit))
        return ERR_OK;
    for (const char* suffix : B3noiseSuffixes) {
        const std::string tail = std::string(instance) + suffix;
        if (mode == NOISE_DENSITY) {
            if (ErrorCode error = noiseAddName(circuit, data, ("onoise." + tail).c_str()))
                return error;
        } else {
            if (ErrorCode error = noiseAddName(circuit, data, ("onoise_total." + tail).c_str()))
                return error;
            if (ErrorCode error = noiseAddName(circuit, data, ("inoise_total." + tail).c_str()))
                return error;
        }
    }
    return ERR_OK;
}
