// The level-2 MOSFET's noise by the noise-slot protocol (circuit/noise.h):
// thermal noise of the drain and source series resistances, thermal noise
// of the channel, 4kT (2/3) |gm|, flicker noise of the channel current,
// and their total.
#include "devices/mos/mos2/mos2_defs.h"

#include "devices/common/dev_noise.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const MOS2noiseSuffixes[MOS2_NOISE_SOURCES] = { "_rd", "_rs", "_id", "_1overf", "" };

// Fills one instance's entries of both arrays, indexed by the MOS2_NOISE_ constants; the total
// reads back the four densities, so it has to come last.
void MOS2noiseDensities(CircuitRecord* circuit, const Mos2Model* model, const Mos2Instance* here,
    const NoiseData* data, double* density, double* logDensity)
{
    const int* t = here->head.header.terminalNodes;
    const int dp = here->head.drainPrimeNode;
    const int sp = here->head.sourcePrimeNode;
    // Without a drain resistance the internal node is the terminal itself, so this source then
    // sits between a node and itself.
    noiseSourceDensity(&density[MOS2_NOISE_RD], &logDensity[MOS2_NOISE_RD], circuit, NOISE_THERMAL, dp,
        t[MOS_DRAIN_TERMINAL], here->drainconductance);
    noiseSourceDensity(&density[MOS2_NOISE_RS], &logDensity[MOS2_NOISE_RS], circuit, NOISE_THERMAL, sp,
        t[MOS_SOURCE_TERMINAL], here->sourceconductance);
    // The magnitude keeps the equivalent conductance non-negative when gm is negative: gm = -3e-3
    // gives 2e-3.
    noiseSourceDensity(&density[MOS2_NOISE_ID], &logDensity[MOS2_NOISE_ID], circuit, NOISE_THERMAL, dp, sp,
        (2.0 / 3.0) * std::fabs(here->gm));
    const double cox = model->oxideCap;
    const double leff = here->l - 2.0 * model->ld;
    // The floor keeps the logarithm below finite when the device carries no current.
    const double current = std::max(std::fabs(here->id), NOISE_LOG_FLOOR);
    // The exp and log pair raises the current to the power af, so af = 1 leaves it unchanged; the
    // frequency, w, m and leff divide, so none may be zero.
    density[MOS2_NOISE_FLICKER] = model->kf * std::exp(model->af * std::log(current)) /
        (here->w * data->freq * here->m * leff * cox * cox) * noiseTransferSquared(circuit, dp, sp);
    logDensity[MOS2_NOISE_FLICKER] = noiseLogDensity(density[MOS2_NOISE_FLICKER]);
    density[MOS2_NOISE_TOTAL] =
        density[MOS2_NOISE_RD] + density[MOS2_NOISE_RS] + density[MOS2_NOISE_ID] + density[MOS2_NOISE_FLICKER];
    // Taken from the summed density, because the logarithms of the parts do not add.
    logDensity[MOS2_NOISE_TOTAL] = noiseLogDensity(density[MOS2_NOISE_TOTAL]);
}

} // namespace

ErrorCode MOS2noiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise)
{
    return DEVnoiseEval<const Mos2Model, Mos2Instance>(mode, operation, head, circuit, data, outputNoise,
        MOS2noiseSuffixes, [&](const Mos2Model* model, Mos2Instance* here, double* density, double* logDensity) {
            MOS2noiseDensities(circuit, model, here, data, density, logDensity);
        });
}
