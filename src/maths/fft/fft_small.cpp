// Straight-line real transforms of 1 to 16 points. The 16-point ones go
// through the 8-point complex DFT of (even, odd) sample pairs and the split
// pass with the sixteenth roots; the others are written out in full.
#include "maths/fft/fft_butterflies.h"

using namespace fft_detail;

namespace {

// The spectrum of two real samples is real, so sum and difference fill both places. The copy x0
// keeps the first sample for the second line.
void fft_forward_2(double* x)
{
    const double x0 = x[0];
    x[0] = x0 + x[1];
    x[1] = x0 - x[1];
}

// The packing of the results: x[0] takes bin 0 and x[1] the middle bin, both purely real, then
// come the real and imaginary parts of bin 1. Bin 3 is the conjugate of bin 1 and is not stored.
// Samples 1, 2, 3, 4 give 10, -2, -2, 2.
void fft_forward_4(double* x)
{
    const double sum02 = x[0] + x[2];
    const double sum13 = x[1] + x[3];
    const double re1 = x[0] - x[2];
    const double im1 = x[3] - x[1];
    x[0] = sum02 + sum13;
    x[1] = sum02 - sum13;
    x[2] = re1;
    x[3] = im1;
}

// The even samples make a 4-point DFT E, the odd ones O; X(k) = E(k) + W^k
// O(k) with W = e^(-j pi/4).
void fft_forward_8(double* x)
{
    const double a0 = x[0] + x[4];
    const double a1 = x[0] - x[4];
    const double a2 = x[2] + x[6];
    const double a3 = x[2] - x[6];
    const double b0 = x[1] + x[5];
    const double b1 = x[1] - x[5];
    const double b2 = x[3] + x[7];
    const double b3 = x[3] - x[7];
    // W O(1) = oddRe - j oddIm, since O(1) = b1 - j b3. Bin 3 reuses both values as the conjugate
    // of bin 5, which is E(1) - W O(1).
    const double oddRe = kCosEighth * (b1 - b3);
    const double oddIm = kCosEighth * (b1 + b3);
    x[0] = (a0 + a2) + (b0 + b2);
    x[1] = (a0 + a2) - (b0 + b2);
    x[2] = a1 + oddRe;
    x[3] = -a3 - oddIm;
    x[4] = a0 - a2;
    x[5] = b2 - b0;
    x[6] = a1 - oddRe;
    x[7] = a3 - oddIm;
}

void fft_forward_16(double* x)
{
    // Halving the input here supplies the factor one half that separating the even and odd spectra
    // needs.
    Complex z[8] = {
        fft_scale(fft_load(x, 0), 0.5),
        fft_scale(fft_load(x, 1), 0.5),
        fft_scale(fft_load(x, 2), 0.5),
        fft_scale(fft_load(x, 3), 0.5),
        fft_scale(fft_load(x, 4), 0.5),
        fft_scale(fft_load(x, 5), 0.5),
        fft_scale(fft_load(x, 6), 0.5),
        fft_scale(fft_load(x, 7), 0.5),
    };
    fft_dft8<false>(z);
    fft_store(x, 0, z[0]);
    fft_store(x, 1, z[1]);
    fft_store(x, 2, z[2]);
    fft_store(x, 3, z[3]);
    fft_store(x, 4, z[4]);
    fft_store(x, 5, z[5]);
    fft_store(x, 6, z[6]);
    fft_store(x, 7, z[7]);
    fft_split_ends_forward(x, 4);
    // Pair k turns by k pi/8, and its bins add up to 8. For k = 3 the cosine is the sine of pi/8,
    // hence the swapped constants; for k = 2 the two are equal.
    fft_split_pair_forward(x, 1, 7, kCosSixteenth, kSinSixteenth);
    fft_split_pair_forward(x, 2, 6, kCosEighth, kCosEighth);
    fft_split_pair_forward(x, 3, 5, kSinSixteenth, kCosSixteenth);
}

void fft_inverse_2(double* x)
{
    const double x0 = x[0];
    x[0] = 0.5 * (x0 + x[1]);
    x[1] = 0.5 * (x0 - x[1]);
}

// Bin 1 is doubled to stand for its unstored conjugate too. 10, -2, -2, 2 gives sum 8, difference
// 12, re1 -4 and im1 4, and so 1, 2, 3, 4 again.
void fft_inverse_4(double* x)
{
    const double sum = x[0] + x[1];
    const double difference = x[0] - x[1];
    const double re1 = 2.0 * x[2];
    const double im1 = 2.0 * x[3];
    x[0] = 0.25 * (sum + re1);
    x[2] = 0.25 * (sum - re1);
    x[1] = 0.25 * (difference - im1);
    x[3] = 0.25 * (difference + im1);
}

void fft_inverse_8(double* x)
{
    // The split is undone in place before the loads, because the 4-point DFT needs the spectrum of
    // the (even, odd) pairs, not that of the real samples.
    fft_split_ends_inverse(x, 2);
    fft_split_pair_inverse(x, 1, 3, kCosEighth, kCosEighth);
    Complex z[4] = { fft_load(x, 0), fft_load(x, 1), fft_load(x, 2), fft_load(x, 3) };
    fft_dft4<true>(z);
    // The factor is one over the 8 real samples, not over the 4 complex points.
    fft_store(x, 0, fft_scale(z[0], 0.125));
    fft_store(x, 1, fft_scale(z[1], 0.125));
    fft_store(x, 2, fft_scale(z[2], 0.125));
    fft_store(x, 3, fft_scale(z[3], 0.125));
}

void fft_inverse_16(double* x)
{
    // Mirrors fft_forward_16 with the same pairs and constants, but ahead of the complex DFT; the
    // whole 1/16 is applied at the stores.
    fft_split_ends_inverse(x, 4);
    fft_split_pair_inverse(x, 1, 7, kCosSixteenth, kSinSixteenth);
    fft_split_pair_inverse(x, 2, 6, kCosEighth, kCosEighth);
    fft_split_pair_inverse(x, 3, 5, kSinSixteenth, kCosSixteenth);
    Complex z[8] = {
        fft_load(x, 0),
        fft_load(x, 1),
        fft_load(x, 2),
        fft_load(x, 3),
        fft_load(x, 4),
        fft_load(x, 5),
        fft_load(x, 6),
        fft_load(x, 7),
    };
    fft_dft8<true>(z);
    constexpr double kSixteenth = 1.0 / 16.0;
    fft_store(x, 0, fft_scale(z[0], kSixteenth));
    fft_store(x, 1, fft_scale(z[1], kSixteenth));
    fft_store(x, 2, fft_scale(z[2], kSixteenth));
    fft_store(x, 3, fft_scale(z[3], kSixteenth));
    fft_store(x, 4, fft_scale(z[4], kSixteenth));
    fft_store(x, 5, fft_scale(z[5], kSixteenth));
    fft_store(x, 6, fft_scale(z[6], kSixteenth));
    fft_store(x, 7, fft_scale(z[7], kSixteenth));
}

} // namespace

// Works in place on 2^exponent values and needs no tables. An exponent outside 1 to 4 leaves the
// data as it is, so larger sizes must be sent elsewhere by the caller, as fft_real_forward does.
void fft_detail::fft_small_forward(int exponent, double* data)
{
    switch (exponent) {
    case 1: fft_forward_2(data); break;
    case 2: fft_forward_4(data); break;
    case 3: fft_forward_8(data); break;
    case 4: fft_forward_16(data); break;
    default: break; // one point is its own transform
    }
}

// Expects the packing that fft_small_forward leaves for the same exponent, and divides by the
// number of points, so the two in turn give the samples back up to rounding.
void fft_detail::fft_small_inverse(int exponent, double* data)
{
    switch (exponent) {
    case 1: fft_inverse_2(data); break;
    case 2: fft_inverse_4(data); break;
    case 3: fft_inverse_8(data); break;
    case 4: fft_inverse_16(data); break;
    default: break;
    }
}
