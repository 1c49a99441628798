// Fast Fourier transform of real data whose length is a power of two.
//
// Sizes are given by their base-2 exponent M (N = 2^M points, 0 <= M <= 31).
// A caller:
//   1. builds the tables for the size with fft_tables_init(M);
//   2. transforms in place with fft_real_forward / fft_real_inverse, passing
//      fft_cos_tables[M] and fft_bitrev_tables[(M - 1) / 2];
//   3. may multiply two spectra with fft_complex_product;
//   4. may release every table at any time with fft_tables_free.
//
// Packed spectrum of N >= 2 doubles, X(k) = sum x(n) e^(-j 2 pi k n / N)
// unscaled:
//   [0]            X(0), the DC term (real)
//   [1]            X(N/2), the Nyquist term (real)
//   [2k], [2k+1]   real and imaginary part of X(k), 1 <= k < N/2
// For N = 1 the single value is its own transform.
//
// The tables are global and unguarded: the package is used from the
// simulation thread only. The transforms never allocate.
#pragma once

#include <cstdint>

// Slot M: null, or N/4 + 1 doubles with entry i = cos(2 pi i / N); entry 0
// is exactly 1 and entry N/4 exactly 0. Sines are read backwards:
// sin(2 pi i / N) = entry N/4 - i.
extern double* fft_cos_tables[32];

// Slot m: null, or 2^(m-1) entries; entry i is i with its m-1 low bits
// reversed. A transform of size M uses slot (M - 1) / 2.
extern std::uint16_t* fft_bitrev_tables[16];

enum : int {
    FFT_OK = 0,
    FFT_BAD_SIZE = 1, // exponent outside 0 ... 31
    FFT_NO_MEMORY = 2, // a table could not be allocated
};

// Makes sure the tables for size 2^exponent exist. Returns at once when the
// cosine table of that size exists; otherwise builds it, then the
// bit-reversal table of slot exponent/2 (when exponent > 1) and of slot
// (exponent - 1)/2 (when exponent > 2), each only if its slot is empty.
int fft_tables_init(int exponent);

// Releases every table of both arrays; harmless when none was built.
void fft_tables_free();

// Replaces the 2^exponent doubles of data by their packed spectrum.
void fft_real_forward(int exponent, double* data, const double* cosTable, const std::uint16_t* bitrevTable);

// Replaces a packed spectrum by the 2^exponent real values whose forward
// transform it is, multiplied by 1/N: inverse after forward gives the input.
void fft_real_inverse(int exponent, double* data, const double* cosTable, const std::uint16_t* bitrevTable);

// out(k) = a(k) * b(k) for k = 0 ... n-1, each array holding n complex
// numbers as (real, imaginary) pairs; out may be a or b. To multiply two
// packed spectra of N points, multiply elements 0 and 1 as real numbers and
// call this with n = N/2 - 1 on the arrays from index 2 on. Nothing happens
// for n <= 0.
void fft_complex_product(long n, double* out, const double* a, const double* b);
