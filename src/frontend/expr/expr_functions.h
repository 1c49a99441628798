// The element routines of the built-in vector functions. Each takes the
// data of one vector (double* for EXPR_REAL, ComplexValue* for
// EXPR_COMPLEX) and returns a new array with its length and kind, or null
// after writing its message ("Error: argument out of range for %s" for a
// domain error). Angles follow the variable "units" (degrees when it
// begins with d). interpolate, deriv and group_delay also use the argument
// vector's plot, the current plot and the group size; the others ignore
// those arguments.
#pragma once

#include "frontend/expr/expr.h"

#define EXPR_ELEMENT_ROUTINE(name)                                                                 \
    void* name([[maybe_unused]] void* data, [[maybe_unused]] int kind, [[maybe_unused]] int length,    \
               int* newLength, int* newKind, [[maybe_unused]] plot_record* argumentPlot,               \
               [[maybe_unused]] plot_record* currentPlot, [[maybe_unused]] int groupSize)

EXPR_ELEMENT_ROUTINE(cx_mag);
EXPR_ELEMENT_ROUTINE(cx_ph);
EXPR_ELEMENT_ROUTINE(cx_cph);
EXPR_ELEMENT_ROUTINE(cx_j);
EXPR_ELEMENT_ROUTINE(cx_real);
EXPR_ELEMENT_ROUTINE(cx_imag);
EXPR_ELEMENT_ROUTINE(cx_pos);
EXPR_ELEMENT_ROUTINE(cx_db);
EXPR_ELEMENT_ROUTINE(cx_log);
EXPR_ELEMENT_ROUTINE(cx_ln);
EXPR_ELEMENT_ROUTINE(cx_exp);
EXPR_ELEMENT_ROUTINE(cx_sqrt);
EXPR_ELEMENT_ROUTINE(cx_sin);
EXPR_ELEMENT_ROUTINE(cx_cos);
EXPR_ELEMENT_ROUTINE(cx_tan);
EXPR_ELEMENT_ROUTINE(cx_sinh);
EXPR_ELEMENT_ROUTINE(cx_cosh);
EXPR_ELEMENT_ROUTINE(cx_tanh);
EXPR_ELEMENT_ROUTINE(cx_atan);
EXPR_ELEMENT_ROUTINE(cx_norm);
EXPR_ELEMENT_ROUTINE(cx_uminus);
EXPR_ELEMENT_ROUTINE(cx_not);
EXPR_ELEMENT_ROUTINE(cx_rnd);
EXPR_ELEMENT_ROUTINE(cx_sunif);
EXPR_ELEMENT_ROUTINE(cx_poisson);
EXPR_ELEMENT_ROUTINE(cx_exponential);
EXPR_ELEMENT_ROUTINE(cx_sgauss);
EXPR_ELEMENT_ROUTINE(cx_avg);
EXPR_ELEMENT_ROUTINE(cx_mean);
EXPR_ELEMENT_ROUTINE(cx_vecmax);
EXPR_ELEMENT_ROUTINE(cx_vecmin);
EXPR_ELEMENT_ROUTINE(cx_length);
EXPR_ELEMENT_ROUTINE(cx_vector);
EXPR_ELEMENT_ROUTINE(cx_unitvec);
EXPR_ELEMENT_ROUTINE(cx_vecd);
EXPR_ELEMENT_ROUTINE(cx_interpolate);
EXPR_ELEMENT_ROUTINE(cx_deriv);
EXPR_ELEMENT_ROUTINE(cx_group_delay);
