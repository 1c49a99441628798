// Small numeric routines: number formatting with the user's digit count,
// comparison of doubles in units in the last place, the complementary error
// function, scaling by a power of two and the correctly rounded value of a
// decimal number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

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

// The double nearest to digits x 10^exponent (x 25.4 when mil is set),
// rounded once, as strtod rounds a decimal text: `digits` holds the decimal
// digits of the mantissa run together (integer and fraction digits, no
// point), the caller folding the fraction digits' count into the exponent.
// No digits, or only zeros, give 0; past the double range, infinity or 0.
double num_decimal_value(std::string_view digits, long exponent, bool mil = false);

// The same for a decimal text in C form (digits, an optional point and
// fraction digits, an optional e or E with a signed exponent; no sign) of
// `length` characters, times 10^power. A text of another form (hexadecimal,
// a name) gives the strtod value of the text times 10^power.
double num_decimal_text(const char* text, size_t length, long power);
