// The numerical pieces of the coupled-line characterisation: symmetric
// eigendecomposition, inversion, interpolating-polynomial coefficients,
// power series, cubic roots and the three-pole Pade fit (the last three
// through the routines shared with the simple lossy line). Matrices are
// row-major n x n arrays of doubles, n <= CPL_MAX_LINES.
#pragma once

#include "devices/elementary/common/line_shared.h"

#include <complex>

// The largest matrix order the routines take.
constexpr int CPL_MATRIX_ORDER = 8;
// Coefficients kept of every fitted polynomial and series (x^0 .. x^7).
constexpr int CPL_SERIES_LENGTH = LINE_SERIES_LENGTH;

// Jacobi eigendecomposition of a symmetric matrix: a = V diag(lambda) V^T,
// the eigenvectors in the columns of `vectors`.
void CPLjacobi(int n, const double* a, double* eigenvalues, double* vectors);

// Gauss-Jordan inversion with row pivoting on the largest magnitude; false
// when a pivot magnitude falls below `limit`.
bool CPLinvert(int n, const double* m, double* inverse, double limit);

// The coefficients c[0 .. n-1] of the polynomial of degree n - 1 through
// the points (x[i], y[i]); false when two abscissae are equal.
bool CPLpolynomialCoefficients(int n, const double* x, const double* y, double* c);

// Series of sqrt(1 + g1 x + g2 x^2 + ...) from g[1 .. count-1] (g[0] is
// ignored): out[0 .. count-1].
void CPLsqrtSeries(int count, const double* g, double* out);
// Series of exp(f1 x + f2 x^2 + ...) from f[1 .. count-1]: out[0 .. count-1].
void CPLexpSeries(int count, const double* f, double* out);
// a * b truncated to `count` coefficients.
void CPLseriesProduct(int count, const double* a, const double* b, double* out);

// The roots of s^3 + c s^2 + d s + r: one real root first, then either two
// real roots (complexPair false) or the pair roots[1] +- i roots[2].
void CPLcubicRoots(double c, double d, double r, double* roots, bool* complexPair);

// A fit F(s)/b = 1 + sum residue_i / (s - pole_i) matching the value d at
// s = 0 and the coefficients p[1 .. 5] of the expansion in 1/s. For a
// complex pair, slot 1 holds the real and slot 2 the imaginary part of the
// pole (with positive imaginary part) and of its residue.
using CplFit = LineFit;
// False when the elimination meets a pivot below 1e-28.
bool CPLpadeFit(const double* p, double d, CplFit* fit);
