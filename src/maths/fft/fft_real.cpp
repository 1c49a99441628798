/*
 * Transforms 2^exponent real samples in place as half as many complex numbers, an even sample with
 * the odd one after it. The forward way runs the complex transform and then splits its bins; the
 * inverse must undo the split first. Exponents below 5 use neither table.
 */
#include "maths/fft/fft.h"

#include "maths/fft/fft_butterflies.h"

using namespace fft_detail;

namespace {

constexpr int kSmallestLoopedExponent = 5;

} // namespace

void fft_real_forward(int exponent, double* data, const double* cosTable, const std::uint16_t* bitrevTable)
{
    if (exponent < kSmallestLoopedExponent) {
        fft_small_forward(exponent, data);
        return;
    }
    const size_t count = size_t { 1 } << (exponent - 1);
    const size_t quarter = count / 2;
    fft_complex_forward(exponent, data, cosTable, bitrevTable, 0.5);
    fft_split_ends_forward(data, quarter);
    // Exponent 5 gives count 16 and quarter 8, so bins 1 to 7 pair with 15 to 9. cosTable[quarter
    // - k] serves as the sine.
    for (size_t k = 1; k < quarter; k++)
        fft_split_pair_forward(data, k, count - k, cosTable[k], cosTable[quarter - k]);
}

void fft_real_inverse(int exponent, double* data, const double* cosTable, const std::uint16_t* bitrevTable)
{
    if (exponent < kSmallestLoopedExponent) {
        fft_small_inverse(exponent, data);
        return;
    }
    const size_t count = size_t { 1 } << (exponent - 1);
    const size_t quarter = count / 2;
    fft_split_ends_inverse(data, quarter);
    for (size_t k = 1; k < quarter; k++)
        fft_split_pair_inverse(data, k, count - k, cosTable[k], cosTable[quarter - k]);
    fft_complex_inverse(exponent, data, cosTable, bitrevTable, 1.0 / static_cast<double>(2 * count));
}
