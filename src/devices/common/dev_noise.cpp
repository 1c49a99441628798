// The dotted output names of the noise sources of a kind.
#include "devices/common/dev_noise.h"

#include <string>

// Registers names source by source and returns the first error, without taking back names already
// added.
ErrorCode DEVnoiseDottedNames(CircuitRecord* circuit, NoiseData* data, int mode, const char* instance,
    const char* const* suffixes, int count)
{
    if (!noisePerDevice(circuit))
        return ERR_OK;
    for (int i = 0; i < count; i++) {
        // Nothing is put between the two parts: "d1" with suffix "_rs" gives "d1_rs".
        const std::string tail = std::string(instance) + suffixes[i];
        if (mode == NOISE_DENSITY) {
            if (ErrorCode error = noiseAddName(circuit, data, ("onoise." + tail).c_str()))
                return error;
        } else {
            // Modes other than NOISE_DENSITY land here with two names per source, so a count of 3
            // adds six.
            if (ErrorCode error = noiseAddName(circuit, data, ("onoise_total." + tail).c_str()))
                return error;
            if (ErrorCode error = noiseAddName(circuit, data, ("inoise_total." + tail).c_str()))
                return error;
        }
    }
    return ERR_OK;
}
