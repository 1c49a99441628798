// Complex arithmetic for the AC gains of code models.
#include "mavric/cm_services.h"

#include <cstdio>

// Adds, subtracts, multiplies and divides complex numbers passed by value, keeping no state
// between calls; only the division checks its input.
ComplexValue cm_complex_make(double real, double imag)
{
    return { real, imag };
}

ComplexValue cm_complex_sum(ComplexValue a, ComplexValue b)
{
    return { a.real + b.real, a.imag + b.imag };
}

ComplexValue cm_complex_difference(ComplexValue a, ComplexValue b)
{
    return { a.real - b.real, a.imag - b.imag };
}

ComplexValue cm_complex_product(ComplexValue a, ComplexValue b)
{
    return { a.real * b.real - a.imag * b.imag, a.real * b.imag + a.imag * b.real };
}

ComplexValue cm_complex_divide(ComplexValue a, ComplexValue b)
{
    double g = b.real * b.real + b.imag * b.imag;
    // The squared magnitude of b is floored, so b = 0 gives 0 rather than NaN: both numerators are
    // then zero as well.
    if (g < 1e-100) {
        std::printf("\nWARNING: cm_complex_divide() - divide by zero\n");
        g = 1e-100;
    }
    return { (a.real * b.real + a.imag * b.imag) / g, (a.imag * b.real - a.real * b.imag) / g };
}
