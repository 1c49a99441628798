/*
 * Multiplies two arrays of n complex numbers entry by entry, with real and imaginary parts
 * alternating; (1 + 2j)(3 + 4j) stores 3 - 8 = -5, then 4 + 6 = 10.
 */
#include "maths/fft/fft.h"

// Each pair is read whole before it is written, so out may be a or b.
void fft_complex_product(long n, double* out, const double* a, const double* b)
{
    long k = 0;
    for (; k + 4 <= n; k += 4) {
        double* o = out + 2 * k;
        const double* x = a + 2 * k;
        const double* y = b + 2 * k;
        const double re0 = x[0] * y[0] - x[1] * y[1];
        const double im0 = x[0] * y[1] + y[0] * x[1];
        const double re1 = x[2] * y[2] - x[3] * y[3];
        const double im1 = x[2] * y[3] + y[2] * x[3];
        const double re2 = x[4] * y[4] - x[5] * y[5];
        const double im2 = x[4] * y[5] + y[4] * x[5];
        const double re3 = x[6] * y[6] - x[7] * y[7];
        const double im3 = x[6] * y[7] + y[6] * x[7];
        // The stores wait for all eight results: with out equal to a, an earlier o[0] would change
        // the x[0] that im0 needs.
        o[0] = re0;
        o[1] = im0;
        o[2] = re1;
        o[3] = im1;
        o[4] = re2;
        o[5] = im2;
        o[6] = re3;
        o[7] = im3;
    }
    // Takes the up to three entries left over: for n = 6 these are 4 and 5. With n zero or
    // negative neither loop runs.
    for (; k < n; k++) {
        const double xr = a[2 * k];
        const double xi = a[2 * k + 1];
        const double yr = b[2 * k];
        const double yi = b[2 * k + 1];
        out[2 * k] = xr * yr - xi * yi;
        out[2 * k + 1] = xr * yi + yr * xi;
    }
}
