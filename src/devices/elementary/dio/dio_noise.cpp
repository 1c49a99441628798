// The diode's noise by the noise-slot protocol (circuit/noise.h): thermal
// noise of the series resistance, shot and flicker noise of the junction
// current, and their total.
#include "devices/elementary/dio/dio_defs.h"

#include "devices/common/dev_noise.h"

#include <algorithm>
#include <cmath>

namespace {

// The order must follow the DIO_NOISE_ indexes that DIOnoiseDensities writes to, or a result gets
// another source's name.
const char* const DIOnoiseSuffixes[DIO_NOISE_SOURCES] = { "_rs", "_id", "_1overf", "" };

void DIOnoiseDensities(CircuitRecord* circuit, const DiodeModel* model, DiodeInstance* here, const NoiseData* data,
                       double* density, double* logDensity)
{
    const int pos = here->header.terminalNodes[0];
    const int neg = here->header.terminalNodes[1];
    const int prime = here->posPrimeNode;
    // The state of the last load is the current of all m parallel devices together.
    const double current = circuit->stateVectors[0][here->header.stateBase + DIO_STATE_CURRENT];
    noiseSourceDensity(&density[DIO_NOISE_RS], &logDensity[DIO_NOISE_RS], circuit, NOISE_THERMAL, pos, prime,
                       DIOscaled(model, here).gspr);
    noiseSourceDensity(&density[DIO_NOISE_ID], &logDensity[DIO_NOISE_ID], circuit, NOISE_SHOT, prime, neg,
                       current);
    // Flicker noise need not be linear in the current, so it is worked out for one device and then
    // multiplied by m: 4 mA with m = 4 and exponent 2 gives 4 * (1 mA)^2, not (4 mA)^2. The floor
    // keeps the logarithm finite at zero current.
    const double perDevice = std::max(std::fabs(current / here->m), NOISE_LOG_FLOOR);
    density[DIO_NOISE_FLICKER] = model->flickerCoeff * std::exp(model->flickerExponent * std::log(perDevice)) /
                                 data->freq * here->m * noiseTransferSquared(circuit, prime, neg);
    logDensity[DIO_NOISE_FLICKER] = noiseLogDensity(density[DIO_NOISE_FLICKER]);
    // Must come after the three sources. Densities add but logarithms do not, so the total's
    // logarithm is taken anew.
    density[DIO_NOISE_TOTAL] = density[DIO_NOISE_RS] + density[DIO_NOISE_ID] + density[DIO_NOISE_FLICKER];
    logDensity[DIO_NOISE_TOTAL] = noiseLogDensity(density[DIO_NOISE_TOTAL]);
}

} // namespace

ErrorCode DIOnoiseEval(int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data,
                       double* outputNoise)
{
    return DEVnoiseEval<const DiodeModel, DiodeInstance>(
        mode, operation, head, circuit, data, outputNoise, DIOnoiseSuffixes,
        [&](const DiodeModel* model, DiodeInstance* here, double* density, double* logDensity) {
            DIOnoiseDensities(circuit, model, here, data, density, logDensity);
        });
}
