// Small numeric routines: number formatting with the user's digit count,
// comparison of doubles in units in the last place, the complementary error
// function and scaling by a power of two.
#pragma once

#include <cstdint>

// Writes x with "%.*e" (precision numdgt when above 1, else 6; one less for
// a negative x) and returns the character count. The buffer must hold at
// least 32 characters more than the precision.
int format_number(char* buffer, double x);

// True when x and y are equal or at most maxUlps units in the last place
// apart.
bool double_close_ulps(int64_t maxUlps, double x, double y);

// Complementary error function, even in x.
double num_erfc(double x);

// x times 2^n, by repeated squaring over the bits of |n|.
double scale_pow2(double x, int n);
