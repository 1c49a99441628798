// The complex decimation-in-time FFT behind the real transforms of 32 points
// and more. For n = 2^(M-1) complex points:
//   1. bit-reversed reordering fused with the first radix-2 stage, every
//      result multiplied by the caller's scale;
//   2. one radix-2 or radix-4 stage, so that the M-2 stages left after the
//      first come in groups of three;
//   3. one radix-8 pass per group of three stages. Above 2^10 points the
//      passes recurse: each eighth of the array gets all of its passes
//      first, then one radix-8 pass joins the eight parts, so the inner
//      passes run on data that stays in cache.
// The inverse runs the same stages with conjugated roots.
#include "maths/fft/fft_butterflies.h"

using namespace fft_detail;

namespace {

constexpr size_t kRecursionLimit = size_t { 1 } << 10;

// Output position (t, m, s) of the first stage (t the top bit, s the bottom
// bit, m the bits between) is x(0, rev m, t) + x(1, rev m, t) for s = 0 and
// the difference for s = 1. So the four positions with middle bits m and the
// four with rev m exchange their data among themselves, and each such group
// of eight (four when m is its own reverse) is done in registers.
//
// The middle bits number M-3. The table reverses (M-1)/2 - 1 of them, so m
// is split into a high and a low half of that width, with one bit between
// them when M is even. The stage has no twiddles, so it serves both
// directions.
void fft_bitrev_first_stage(int exponent, double* data, const std::uint16_t* bitrevTable, double scale)
{
    const size_t half = size_t { 1 } << (exponent - 2);
    const int halfBits = (exponent - 1) / 2 - 1;
    const size_t halfCount = size_t { 1 } << halfBits;
    const size_t middleCount = (exponent - 3 > 2 * halfBits) ? 2 : 1;
    const int highShift = halfBits + (middleCount == 2 ? 1 : 0);

    for (size_t high = 0; high < halfCount; high++) {
        const size_t highReversed = bitrevTable[high];
        for (size_t middle = 0; middle < middleCount; middle++) {
            for (size_t low = 0; low < halfCount; low++) {
                const size_t m = (high << highShift) | (middle << halfBits) | low;
                const size_t mr = (size_t { bitrevTable[low] } << highShift) | (middle << halfBits) | highReversed;
                if (mr < m)
                    continue;
                const size_t pm = 2 * m;
                const size_t pr = 2 * mr;
                const Complex m00 = fft_load(data, pm);
                const Complex m01 = fft_load(data, pm + 1);
                const Complex m10 = fft_load(data, half + pm);
                const Complex m11 = fft_load(data, half + pm + 1);
                if (mr == m) {
                    fft_store(data, pm, fft_scale(m00 + m10, scale));
                    fft_store(data, pm + 1, fft_scale(m00 - m10, scale));
                    fft_store(data, half + pm, fft_scale(m01 + m11, scale));
                    fft_store(data, half + pm + 1, fft_scale(m01 - m11, scale));
                    continue;
                }
                const Complex r00 = fft_load(data, pr);
                const Complex r01 = fft_load(data, pr + 1);
                const Complex r10 = fft_load(data, half + pr);
                const Complex r11 = fft_load(data, half + pr + 1);
                fft_store(data, pm, fft_scale(r00 + r10, scale));
                fft_store(data, pm + 1, fft_scale(r00 - r10, scale));
                fft_store(data, half + pm, fft_scale(r01 + r11, scale));
                fft_store(data, half + pm + 1, fft_scale(r01 - r11, scale));
                fft_store(data, pr, fft_scale(m00 + m10, scale));
                fft_store(data, pr + 1, fft_scale(m00 - m10, scale));
                fft_store(data, half + pr, fft_scale(m01 + m11, scale));
                fft_store(data, half + pr + 1, fft_scale(m01 - m11, scale));
            }
        }
    }
}

// Joins pairs of 2-point transforms into 4-point ones.
template <bool Inverse> void fft_radix2_stage(double* data, size_t count)
{
    for (size_t base = 0; base < count; base += 4) {
        const Complex a0 = fft_load(data, base);
        const Complex a1 = fft_load(data, base + 1);
        const Complex b0 = fft_load(data, base + 2);
        const Complex b1 = fft_quarter_turn<Inverse>(fft_load(data, base + 3));
        fft_store(data, base, a0 + b0);
        fft_store(data, base + 2, a0 - b0);
        fft_store(data, base + 1, a1 + b1);
        fft_store(data, base + 3, a1 - b1);
    }
}

// Joins groups of four 2-point transforms into 8-point ones. Sub-transform
// q holds the samples of residue rev2(q), so the inputs of the 4-point DFT
// are taken in the order 0, 2, 1, 3; the twiddles are eighth roots.
template <bool Inverse> void fft_radix4_stage(double* data, size_t count)
{
    for (size_t base = 0; base < count; base += 8) {
        Complex v[4]
            = { fft_load(data, base), fft_load(data, base + 4), fft_load(data, base + 2), fft_load(data, base + 6) };
        fft_dft4<Inverse>(v);
        Complex w[4] = { fft_load(data, base + 1), fft_eighth_turn<Inverse>(fft_load(data, base + 5)),
            fft_quarter_turn<Inverse>(fft_load(data, base + 3)),
            fft_three_eighths_turn<Inverse>(fft_load(data, base + 7)) };
        fft_dft4<Inverse>(w);
        for (size_t r = 0; r < 4; r++) {
            fft_store(data, base + 2 * r, v[r]);
            fft_store(data, base + 2 * r + 1, w[r]);
        }
    }
}

// One radix-8 pass over count points: every block of 8 * span points holds
// eight transforms of span points, sub-transform q of residue rev3(q), and
// becomes one transform of 8 * span points. The twiddle of exponent p k in a
// block of 8 * span points is the table entry p k quarter / (2 span).
template <bool Inverse>
void fft_radix8_pass(double* data, size_t count, size_t span, const double* cosTable, size_t quarter)
{
    constexpr size_t kResidueSlot[8] = { 0, 4, 2, 6, 1, 5, 3, 7 };
    const size_t block = 8 * span;
    const size_t stride = quarter / (2 * span);

    for (size_t base = 0; base < count; base += block) {
        Complex v[8];
        for (size_t p = 0; p < 8; p++)
            v[p] = fft_load(data, base + kResidueSlot[p] * span);
        fft_dft8<Inverse>(v);
        for (size_t r = 0; r < 8; r++)
            fft_store(data, base + r * span, v[r]);
    }

    for (size_t k = 1; k < span; k++) {
        double c[8], s[8];
        for (size_t p = 1; p < 8; p++)
            fft_twiddle(cosTable, quarter, p * k * stride, &c[p], &s[p]);
        for (size_t base = k; base < count; base += block) {
            Complex v[8];
            v[0] = fft_load(data, base);
            for (size_t p = 1; p < 8; p++)
                v[p] = fft_rotate<Inverse>(fft_load(data, base + kResidueSlot[p] * span), c[p], s[p]);
            fft_dft8<Inverse>(v);
            for (size_t r = 0; r < 8; r++)
                fft_store(data, base + r * span, v[r]);
        }
    }
}

// All radix-8 passes over count points, starting from transforms of span
// points.
template <bool Inverse>
void fft_radix8_passes(double* data, size_t count, size_t span, const double* cosTable, size_t quarter)
{
    if (count > kRecursionLimit) {
        const size_t part = count / 8;
        for (size_t q = 0; q < 8; q++)
            fft_radix8_passes<Inverse>(data + 2 * q * part, part, span, cosTable, quarter);
        fft_radix8_pass<Inverse>(data, count, part, cosTable, quarter);
        return;
    }
    for (; span < count; span *= 8)
        fft_radix8_pass<Inverse>(data, count, span, cosTable, quarter);
}

template <bool Inverse>
void fft_complex_transform(
    int exponent, double* data, const double* cosTable, const std::uint16_t* bitrevTable, double scale)
{
    const size_t count = size_t { 1 } << (exponent - 1);
    const size_t quarter = count / 2;
    fft_bitrev_first_stage(exponent, data, bitrevTable, scale);
    size_t span = 2;
    switch ((exponent - 2) % 3) {
    case 1:
        fft_radix2_stage<Inverse>(data, count);
        span = 4;
        break;
    case 2:
        fft_radix4_stage<Inverse>(data, count);
        span = 8;
        break;
    default: break;
    }
    fft_radix8_passes<Inverse>(data, count, span, cosTable, quarter);
}

} // namespace

void fft_detail::fft_complex_forward(
    int exponent, double* data, const double* cosTable, const std::uint16_t* bitrevTable, double scale)
{
    fft_complex_transform<false>(exponent, data, cosTable, bitrevTable, scale);
}

void fft_detail::fft_complex_inverse(
    int exponent, double* data, const double* cosTable, const std::uint16_t* bitrevTable, double scale)
{
    fft_complex_transform<true>(exponent, data, cosTable, bitrevTable, scale);
}
