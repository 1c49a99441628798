#include "maths/fft/fft.h"

#include <gtest/gtest.h>

#include <complex>
#include <cstddef>
#include <random>
#include <vector>

// Five pairs: one group of four and one pair alone. Worked by hand:
//   (1+2j)(3+4j)   = 3 - 8 + (4 + 6)j    = -5 + 10j
//   (2-1j)(0+1j)   = 0 + 1 + (2 - 0)j    =  1 +  2j
//   (-3+0j)(2-5j)  = -6 - 0 + (15 + 0)j  = -6 + 15j
//   (0.5+0.5j)(2+2j) = 1 - 1 + (1 + 1)j  =  0 +  2j
//   (4+3j)(4-3j)   = 16 + 9 + (-12 + 12)j = 25 + 0j
TEST(FftProductTest, FivePairs)
{
    const double a[] = { 1, 2, 2, -1, -3, 0, 0.5, 0.5, 4, 3 };
    const double b[] = { 3, 4, 0, 1, 2, -5, 2, 2, 4, -3 };
    double out[12];
    out[10] = 99.0; // past the fifth pair: untouched
    out[11] = 99.0;
    fft_complex_product(5, out, a, b);
    const double expected[] = { -5, 10, 1, 2, -6, 15, 0, 2, 25, 0, 99, 99 };
    for (size_t i = 0; i < 12; i++)
        EXPECT_EQ(out[i], expected[i]) << i;
}

// Counts across the group-of-four boundary, including none and a negative
// count, with the result written over the first factor.
TEST(FftProductTest, CountsAndInPlace)
{
    std::mt19937 generator(3);
    std::uniform_real_distribution<double> uniform(-2.0, 2.0);
    for (long n : { -1L, 0L, 1L, 3L, 4L, 7L, 8L, 9L }) {
        SCOPED_TRACE(n);
        const size_t stored = 2 * 10;
        std::vector<double> a(stored), b(stored);
        for (size_t i = 0; i < stored; i++) {
            a[i] = uniform(generator);
            b[i] = uniform(generator);
        }
        std::vector<double> expected = a;
        for (long k = 0; k < n; k++) {
            const std::complex<double> p
                = std::complex<double>(a[2 * k], a[2 * k + 1]) * std::complex<double>(b[2 * k], b[2 * k + 1]);
            expected[2 * k] = p.real();
            expected[2 * k + 1] = p.imag();
        }
        fft_complex_product(n, a.data(), a.data(), b.data());
        for (size_t i = 0; i < stored; i++)
            EXPECT_NEAR(a[i], expected[i], 1e-15) << i;
    }
}

// The use the noise generator makes of it: forward transforms of h and w,
// DC and Nyquist multiplied as reals, the rest by the product, inverse:
// out is the circular convolution of h and w.
TEST(FftProductTest, SpectraProductIsCircularConvolution)
{
    constexpr int kExponent = 7;
    constexpr size_t n = 128;
    std::mt19937 generator(11);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<double> h(n), w(n);
    for (size_t i = 0; i < n; i++) {
        h[i] = uniform(generator);
        w[i] = uniform(generator);
    }
    std::vector<double> expected(n, 0.0);
    for (size_t i = 0; i < n; i++)
        for (size_t j = 0; j < n; j++)
            expected[(i + j) % n] += h[i] * w[j];

    ASSERT_EQ(fft_tables_init(kExponent), FFT_OK);
    const double* cosTable = fft_cos_tables[kExponent];
    const std::uint16_t* bitrevTable = fft_bitrev_tables[(kExponent - 1) / 2];
    fft_real_forward(kExponent, h.data(), cosTable, bitrevTable);
    fft_real_forward(kExponent, w.data(), cosTable, bitrevTable);
    std::vector<double> out(n);
    out[0] = h[0] * w[0];
    out[1] = h[1] * w[1];
    fft_complex_product(static_cast<long>(n / 2 - 1), out.data() + 2, h.data() + 2, w.data() + 2);
    fft_real_inverse(kExponent, out.data(), cosTable, bitrevTable);
    for (size_t i = 0; i < n; i++)
        EXPECT_NEAR(out[i], expected[i], 1e-12) << i;
    fft_tables_free();
}
