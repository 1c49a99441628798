// The harmonic transform of one sampled period: a direct Fourier sum per
// harmonic, the magnitudes and phases normalised to the fundamental, and
// the total harmonic distortion.
#include "circuit/pssan.h"

#include <cmath>

namespace {

constexpr double PSS_PI = 3.141592653589793;

} // namespace

// Samples are taken as evenly spaced over one period; each output array needs harmonicCount
// entries.
ErrorCode dftHarmonics(int sampleCount, int harmonicCount, double* distortion, const double* samples,
                       double* frequencies, double* magnitudes, double* phases, double* normalisedMagnitudes,
                       double* normalisedPhases, double fundamental)
{
    const double m = sampleCount;
    double squares = 0;
    *distortion = 0;
    for (int j = 0; j < harmonicCount; j++) {
        double sineSum = 0;
        double cosineSum = 0;
        for (int i = 0; i < sampleCount; i++) {
            // Multiplying from the left keeps the product in double, so j * i cannot overflow an
            // int.
            double angle = 2 * PSS_PI * j * i / m;
            sineSum += samples[i] * std::sin(angle);
            cosineSum += samples[i] * std::cos(angle);
        }
        if (j == 0) {
            frequencies[0] = 0;
            magnitudes[0] = cosineSum / m;
            phases[0] = 0;
            normalisedMagnitudes[0] = 0;
            normalisedPhases[0] = 0;
            continue;
        }
        // Samples 0, 1, 0, -1 give sineSum 2 at j = 1, hence s = 1 and magnitude 1.
        const double c = 2 * cosineSum / m;
        const double s = 2 * sineSum / m;
        frequencies[j] = j * fundamental;
        magnitudes[j] = std::sqrt(c * c + s * s);
        // Phase is relative to a sine: a pure sine gives 0 degrees, a cosine 90.
        phases[j] = std::atan2(c, s) * 180 / PSS_PI;
        // The pass for j = 1 has already set magnitudes[1]; a zero fundamental yields 0 instead of
        // a division by zero.
        normalisedMagnitudes[j] = magnitudes[1] != 0 ? magnitudes[j] / magnitudes[1] : 0;
        // Not wrapped: 170 less -170 stays 340.
        normalisedPhases[j] = phases[j] - phases[1];
        // Ratios 0.03 and 0.04 make 5 percent distortion.
        if (j > 1)
            squares += normalisedMagnitudes[j] * normalisedMagnitudes[j];
    }
    *distortion = 100 * std::sqrt(squares);
    return ERR_OK;
}
