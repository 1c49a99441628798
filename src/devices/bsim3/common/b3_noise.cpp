// The output names of the BSIM3 kinds' noise sources and the pieces of
// their flicker densities.
#include "devices/bsim3/common/b3_noise.h"
#include "devices/bsim3/common/b3_constants.h"

#include "devices/common/dev_noise.h"

#include <algorithm>
#include <cmath>

namespace {

// Builds the noise output names through the shared dotted-name helper and evaluates the flicker
// formulas as functions of their arguments alone, keeping no state. The suffix order must match
// the density indices B3densities fills, or results appear under the wrong source.
const char* const B3noiseSuffixes[B3_NOISE_SOURCES] = { ".rd", ".rs", ".id", ".1overf", "" };

} // namespace

ErrorCode B3noiseNames(CircuitRecord* circuit, NoiseData* data, int mode, const char* instance)
{
    return DEVnoiseDottedNames(circuit, data, mode, instance, B3noiseSuffixes, B3_NOISE_SOURCES);
}

double B3kfFlicker(double kf, double af, double ef, double m, double id, double f, double leff, double cox)
{
    // exp(af ln|id|) is |id|^af; the floor keeps the logarithm finite at zero current.
    return kf * m * std::exp(af * std::log(std::max(std::fabs(id), B3_NOISE_FLOOR)))
        / (std::pow(f, ef) * leff * leff * cox);
}

double B3weakInversionFlicker(double noia, double ef, double id, double f, double temp, double weff, double leff)
{
    return noia * 8.62e-5 * temp / (weff * leff * std::pow(f, ef) * 4.0e36) * id * id;
}

double B3parallelDensity(double a, double b, double m)
{
    // The smaller density dominates: a = 1, b = 3, m = 1 gives 0.75. The test avoids 0/0 when both
    // vanish.
    return a + b > 0.0 ? a * b * m / (a + b) : 0.0;
}

double B3strongInversionFlicker(const B3FlickerInputs& in)
{
    const double t1 = 2.212770002157001e-42 * in.cd * in.temp * in.ueff; // q^2 8.62e-5
    const double t2 = 1.0e8 * in.effFreq * in.abulk * in.cox * in.leff * in.leff;
    // The 2e14 offset keeps the ratio finite at nl = 0; equal densities give ln 1 = 0.
    const double t3 = in.noia * std::log(std::max((in.n0 + 2.0e14) / (in.nl + 2.0e14), B3_NOISE_FLOOR));
    const double t4 = in.noib * (in.n0 - in.nl);
    const double t5 = in.noic * 0.5 * (in.n0 * in.n0 - in.nl * in.nl);
    const double t6 = 8.62e-5 * in.temp * in.cd * in.cd;
    const double t7 = 1.0e8 * in.effFreq * in.leff * in.leff * in.weff;
    const double t8 = in.noia + in.noib * in.nl + in.noic * in.nl * in.nl;
    const double t9 = (in.nl + 2.0e14) * (in.nl + 2.0e14);
    // With n0 equal to nl the first term vanishes, leaving the delClm part.
    return t1 / t2 * (t3 + t4 + t5) + t6 / t7 * in.delClm * t8 / t9;
}
