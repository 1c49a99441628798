#include "maths/fft/fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

void forward(int exponent, double* data)
{
    ASSERT_EQ(fft_tables_init(exponent), FFT_OK);
    fft_real_forward(exponent, data, fft_cos_tables[exponent], fft_bitrev_tables[(exponent - 1) / 2]);
}

void inverse(int exponent, double* data)
{
    ASSERT_EQ(fft_tables_init(exponent), FFT_OK);
    fft_real_inverse(exponent, data, fft_cos_tables[exponent], fft_bitrev_tables[(exponent - 1) / 2]);
}

std::vector<double> random_values(size_t n, unsigned seed)
{
    std::mt19937_64 generator(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<double> values(n);
    for (double& v : values)
        v = uniform(generator);
    return values;
}

// cos and sin of 2 pi m / n for every m, in extended precision, so that the
// reference sums below are a good deal more accurate than the transform.
struct Roots {
    std::vector<long double> c, s;
    explicit Roots(size_t n)
        : c(n)
        , s(n)
    {
        const long double step = 2.0L * std::numbers::pi_v<long double> / static_cast<long double>(n);
        for (size_t m = 0; m < n; m++) {
            c[m] = std::cos(step * static_cast<long double>(m));
            s[m] = std::sin(step * static_cast<long double>(m));
        }
    }
};

// Packed spectrum of x by the defining sum X(k) = sum x(n) e^(-j 2 pi k n / N).
std::vector<double> direct_forward(const std::vector<double>& x)
{
    const size_t n = x.size();
    if (n == 1)
        return x;
    const Roots roots(n);
    std::vector<double> packed(n);
    long double dc = 0, nyquist = 0;
    for (size_t i = 0; i < n; i++) {
        dc += x[i];
        nyquist += (i % 2 ? -1.0L : 1.0L) * x[i];
    }
    packed[0] = static_cast<double>(dc);
    packed[1] = static_cast<double>(nyquist);
    for (size_t k = 1; k < n / 2; k++) {
        long double re = 0, im = 0;
        size_t m = 0; // k i mod n
        for (size_t i = 0; i < n; i++) {
            re += x[i] * roots.c[m];
            im -= x[i] * roots.s[m];
            m += k;
            if (m >= n)
                m -= n;
        }
        packed[2 * k] = static_cast<double>(re);
        packed[2 * k + 1] = static_cast<double>(im);
    }
    return packed;
}

// The real signal whose spectrum is the packed X, divided by N:
// x(i) = (X(0) + (-1)^i X(N/2) + 2 sum Re(X(k) e^(j 2 pi k i / N))) / N.
std::vector<double> direct_inverse(const std::vector<double>& packed)
{
    const size_t n = packed.size();
    if (n == 1)
        return packed;
    const Roots roots(n);
    std::vector<double> x(n);
    for (size_t i = 0; i < n; i++) {
        long double sum = packed[0] + (i % 2 ? -1.0L : 1.0L) * packed[1];
        size_t m = i; // k i mod n
        for (size_t k = 1; k < n / 2; k++) {
            sum += 2.0L * (packed[2 * k] * roots.c[m] - packed[2 * k + 1] * roots.s[m]);
            m += i;
            if (m >= n)
                m -= n;
        }
        x[i] = static_cast<double>(sum / static_cast<long double>(n));
    }
    return x;
}

double max_difference(const std::vector<double>& a, const std::vector<double>& b)
{
    double worst = 0.0;
    for (size_t i = 0; i < a.size(); i++)
        worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

double root_mean_square(const std::vector<double>& a)
{
    double sum = 0.0;
    for (double v : a)
        sum += v * v;
    return std::sqrt(sum / static_cast<double>(a.size()));
}

constexpr double kEpsilon = 2.220446049250313e-16;

} // namespace

TEST(FftRealTest, FourPointExample)
{
    fft_tables_free();
    // X(0) = 1+2+3+4 = 10, X(2) = 1-2+3-4 = -2, X(1) = (1-3) + j(4-2).
    std::vector<double> data = { 1, 2, 3, 4 };
    forward(2, data.data());
    EXPECT_EQ(data, (std::vector<double> { 10, -2, -2, 2 }));
    inverse(2, data.data());
    EXPECT_EQ(data, (std::vector<double> { 1, 2, 3, 4 }));
}

// A unit impulse at index 0 has X(k) = 1 for every k: DC, Nyquist and every
// real part 1, every imaginary part 0. Sizes 1 to 2^16 take every path
// (straight-line, radix-2/radix-4 lead stage, recursion).
TEST(FftRealTest, ImpulseTransformsToOnes)
{
    fft_tables_free();
    for (int exponent = 0; exponent <= 16; exponent++) {
        SCOPED_TRACE(exponent);
        const size_t n = size_t { 1 } << exponent;
        std::vector<double> data(n, 0.0);
        data[0] = 1.0;
        forward(exponent, data.data());
        for (size_t i = 0; i < n; i++) {
            const double expected = (i < 2 || i % 2 == 0) ? 1.0 : 0.0;
            ASSERT_NEAR(data[i], expected, 1e-14) << "index " << i;
        }
    }
    fft_tables_free();
}

// Every size from 1 to 2^14 against the defining sums, both directions, one
// size per test so that the large ones run side by side. The error of a
// correct FFT grows like eps * log N times the size of the data (about
// 0.5 M eps measured); a wrong twiddle, sign or permutation gives errors of
// order one.
class FftRealSizeTest : public testing::TestWithParam<int> { };

TEST_P(FftRealSizeTest, MatchesDirectSum)
{
    fft_tables_free();
    const int exponent = GetParam();
    const size_t n = size_t { 1 } << exponent;
    const double tolerance = 4.0 * kEpsilon * (exponent + 1);

    const std::vector<double> x = random_values(n, 17u + static_cast<unsigned>(exponent));
    std::vector<double> spectrum = x;
    forward(exponent, spectrum.data());
    const std::vector<double> expectedSpectrum = direct_forward(x);
    EXPECT_LE(max_difference(spectrum, expectedSpectrum), tolerance * root_mean_square(expectedSpectrum));

    const std::vector<double> packed = random_values(n, 91u + static_cast<unsigned>(exponent));
    std::vector<double> signal = packed;
    inverse(exponent, signal.data());
    const std::vector<double> expectedSignal = direct_inverse(packed);
    EXPECT_LE(max_difference(signal, expectedSignal), tolerance * root_mean_square(expectedSignal));
    fft_tables_free();
}

INSTANTIATE_TEST_SUITE_P(EverySize, FftRealSizeTest, testing::Range(0, 15),
    [](const testing::TestParamInfo<int>& sizeInfo) { return "N2e" + std::to_string(sizeInfo.param); });

TEST(FftRealTest, RoundTrip1024)
{
    fft_tables_free();
    const std::vector<double> x = random_values(1024, 5);
    std::vector<double> data = x;
    forward(10, data.data());
    inverse(10, data.data());
    EXPECT_LE(max_difference(data, x), 20 * kEpsilon);
    fft_tables_free();
}

// 2^18 points run three levels of recursion (2^17 complex points split down
// to 2^8). The round trip is checked to rounding, and a spread of bins of
// the forward result against the defining sum, so that a fault mirrored in
// both directions cannot hide.
TEST(FftRealTest, RoundTripRecursiveSize)
{
    fft_tables_free();
    constexpr int kExponent = 18;
    const size_t n = size_t { 1 } << kExponent;
    const std::vector<double> x = random_values(n, 2024);
    std::vector<double> data = x;
    forward(kExponent, data.data());

    const Roots roots(n);
    // The bins of uniform noise on (-1, 1) have an rms of sqrt(N/3).
    const double binTolerance = 4.0 * kEpsilon * (kExponent + 1) * std::sqrt(static_cast<double>(n) / 3.0);
    for (size_t k : { size_t { 1 }, size_t { 2 }, size_t { 3 }, size_t { 7 }, size_t { 1000 }, size_t { 4097 },
             size_t { 65535 }, size_t { 65536 }, size_t { 65537 }, n / 2 - 1 }) {
        long double re = 0, im = 0;
        for (size_t i = 0; i < n; i++) {
            const size_t m = (k * i) & (n - 1);
            re += x[i] * roots.c[m];
            im -= x[i] * roots.s[m];
        }
        EXPECT_NEAR(data[2 * k], static_cast<double>(re), binTolerance) << "bin " << k;
        EXPECT_NEAR(data[2 * k + 1], static_cast<double>(im), binTolerance) << "bin " << k;
    }

    inverse(kExponent, data.data());
    EXPECT_LE(max_difference(data, x), 40 * kEpsilon);
    fft_tables_free();
}

// A cosine of period N/5 puts N/2 into the real part of bin 5 and nothing
// elsewhere; a sine of period N/3 puts -N/2 into the imaginary part of bin 3.
TEST(FftRealTest, PureTonesLandInTheirBins)
{
    fft_tables_free();
    constexpr int kExponent = 9;
    constexpr size_t n = 512;
    std::vector<double> data(n);
    for (size_t i = 0; i < n; i++) {
        const double angle = 2.0 * std::numbers::pi * static_cast<double>(i) / n;
        data[i] = std::cos(5 * angle) + std::sin(3 * angle);
    }
    forward(kExponent, data.data());
    for (size_t i = 0; i < n; i++) {
        const double expected = i == 10 ? n / 2.0 : i == 7 ? -(n / 2.0) : 0.0;
        ASSERT_NEAR(data[i], expected, 1e-11) << "index " << i;
    }
    fft_tables_free();
}
