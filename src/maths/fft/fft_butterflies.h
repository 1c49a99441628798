// Building blocks shared by the transforms: a plain complex pair, the
// multiplications by the fixed roots of unity, the 4- and 8-point DFTs, the
// twiddle look-up in the quarter-period cosine table and the split pass
// between the half-size complex spectrum and the packed real one.
//
// The routines that use roots of unity are templates on the direction: the
// forward transform uses e^(-j 2 pi k / n), the inverse the conjugates. The
// overall factor (0.5 forward, 1/N inverse) is applied by the first stage of
// the complex transform, never here.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fft_detail {

struct Complex {
    double re, im;
};

// Complex number k of an array of (real, imaginary) pairs.
inline Complex fft_load(const double* data, size_t k)
{
    return { data[2 * k], data[2 * k + 1] };
}

inline void fft_store(double* data, size_t k, Complex v)
{
    data[2 * k] = v.re;
    data[2 * k + 1] = v.im;
}

inline Complex operator+(Complex a, Complex b)
{
    return { a.re + b.re, a.im + b.im };
}

inline Complex operator-(Complex a, Complex b)
{
    return { a.re - b.re, a.im - b.im };
}

inline Complex fft_conj(Complex a)
{
    return { a.re, -a.im };
}

inline Complex fft_scale(Complex a, double s)
{
    return { a.re * s, a.im * s };
}

// a * (c - j s) forward, a * (c + j s) inverse: the twiddle e^(-+j theta)
// given by its cosine c and sine s.
template <bool Inverse> inline Complex fft_rotate(Complex a, double c, double s)
{
    if constexpr (Inverse)
        return { a.re * c - a.im * s, a.im * c + a.re * s };
    else
        return { a.re * c + a.im * s, a.im * c - a.re * s };
}

// a * (-j) forward, a * (+j) inverse: the quarter-turn root.
template <bool Inverse> inline Complex fft_quarter_turn(Complex a)
{
    if constexpr (Inverse)
        return { -a.im, a.re };
    else
        return { a.im, -a.re };
}

inline constexpr double kCosEighth = 0.7071067811865475; // cos(pi/4)
inline constexpr double kCosSixteenth = 0.9238795325112867; // cos(pi/8)
inline constexpr double kSinSixteenth = 0.3826834323650898; // sin(pi/8)

// a * e^(-+j pi/4) and a * e^(-+j 3 pi/4).
template <bool Inverse> inline Complex fft_eighth_turn(Complex a)
{
    return fft_rotate<Inverse>(a, kCosEighth, kCosEighth);
}

template <bool Inverse> inline Complex fft_three_eighths_turn(Complex a)
{
    return fft_rotate<Inverse>(a, -kCosEighth, kCosEighth);
}

// In-place 4-point DFT of v[0..3] in natural order.
template <bool Inverse> inline void fft_dft4(Complex* v)
{
    const Complex t0 = v[0] + v[2];
    const Complex t1 = v[0] - v[2];
    const Complex t2 = v[1] + v[3];
    const Complex t3 = fft_quarter_turn<Inverse>(v[1] - v[3]);
    v[0] = t0 + t2;
    v[2] = t0 - t2;
    v[1] = t1 + t3;
    v[3] = t1 - t3;
}

// In-place 8-point DFT of v[0..7] in natural order: two 4-point DFTs of the
// even and odd samples joined by the eighth roots.
template <bool Inverse> inline void fft_dft8(Complex* v)
{
    Complex even[4] = { v[0], v[2], v[4], v[6] };
    Complex odd[4] = { v[1], v[3], v[5], v[7] };
    fft_dft4<Inverse>(even);
    fft_dft4<Inverse>(odd);
    const Complex o1 = fft_eighth_turn<Inverse>(odd[1]);
    const Complex o2 = fft_quarter_turn<Inverse>(odd[2]);
    const Complex o3 = fft_three_eighths_turn<Inverse>(odd[3]);
    v[0] = even[0] + odd[0];
    v[4] = even[0] - odd[0];
    v[1] = even[1] + o1;
    v[5] = even[1] - o1;
    v[2] = even[2] + o2;
    v[6] = even[2] - o2;
    v[3] = even[3] + o3;
    v[7] = even[3] - o3;
}

// cos and sin of 2 pi i / N for 0 <= i < N, folded into the first quadrant
// of the table (quarter = N/4 entries after entry 0).
inline void fft_twiddle(const double* cosTable, size_t quarter, size_t i, double* c, double* s)
{
    if (i <= quarter) {
        *c = cosTable[i];
        *s = cosTable[quarter - i];
    } else if (i <= 2 * quarter) {
        *c = -cosTable[2 * quarter - i];
        *s = cosTable[i - quarter];
    } else if (i <= 3 * quarter) {
        *c = -cosTable[i - 2 * quarter];
        *s = -cosTable[3 * quarter - i];
    } else {
        *c = cosTable[4 * quarter - i];
        *s = -cosTable[i - 3 * quarter];
    }
}

// The split pass between the complex transform z of N/2 points, taken
// from the even (real part) and odd (imaginary part) samples, and the packed
// spectrum X of the N real samples. The forward pass works on z halved (the
// first stage of the complex transform multiplies by 0.5), so only the ends
// are doubled:
//   X(0) = 2 (re + im) and X(N/2) = 2 (re - im) of z(0),
//   X(N/4) = 2 conj z(N/4),
//   and for 0 < k < N/4, with E = z(k) + conj z(N/2-k),
//   O = -j (z(k) - conj z(N/2-k)) and W = e^(-j 2 pi k / N):
//   X(k) = E + W O, X(N/2-k) = conj(E - W O).
// The inverse pass gives twice the complex spectrum behind X; the inverse
// complex transform then carries the factor 1/N.
inline void fft_split_ends_forward(double* data, size_t quarter)
{
    const Complex z0 = fft_load(data, 0);
    data[0] = 2.0 * (z0.re + z0.im);
    data[1] = 2.0 * (z0.re - z0.im);
    fft_store(data, quarter, fft_scale(fft_conj(fft_load(data, quarter)), 2.0));
}

inline void fft_split_ends_inverse(double* data, size_t quarter)
{
    const double dc = data[0];
    const double nyquist = data[1];
    fft_store(data, 0, { dc + nyquist, dc - nyquist });
    fft_store(data, quarter, fft_scale(fft_conj(fft_load(data, quarter)), 2.0));
}

// The pair k, mirror = N/2 - k, with c = cos(2 pi k / N), s = sin(2 pi k / N).
inline void fft_split_pair_forward(double* data, size_t k, size_t mirror, double c, double s)
{
    const Complex a = fft_load(data, k);
    const Complex b = fft_conj(fft_load(data, mirror));
    const Complex even = a + b;
    const Complex odd = fft_rotate<false>(fft_quarter_turn<false>(a - b), c, s);
    fft_store(data, k, even + odd);
    fft_store(data, mirror, fft_conj(even - odd));
}

inline void fft_split_pair_inverse(double* data, size_t k, size_t mirror, double c, double s)
{
    const Complex a = fft_load(data, k);
    const Complex b = fft_conj(fft_load(data, mirror));
    const Complex even = a + b;
    const Complex odd = fft_quarter_turn<true>(fft_rotate<true>(a - b, c, s));
    fft_store(data, k, even + odd);
    fft_store(data, mirror, fft_conj(even - odd));
}

// The complex transform of 2^(exponent-1) points (pairs of data) behind the
// real transform of 2^exponent points (exponent >= 5), in place. Every result
// is multiplied by scale, which the first stage applies.
void fft_complex_forward(
    int exponent, double* data, const double* cosTable, const std::uint16_t* bitrevTable, double scale);
void fft_complex_inverse(
    int exponent, double* data, const double* cosTable, const std::uint16_t* bitrevTable, double scale);

// Straight-line transforms of N = 1 ... 16 real points (exponent 0 ... 4).
void fft_small_forward(int exponent, double* data);
void fft_small_inverse(int exponent, double* data);

} // namespace fft_detail
