// The support functions that code models reach through the core interface
// table. They act on the instance and circuit of the model call in
// progress (mif_call_context) and never stop a run: a failure leaves its
// text, beginning "ERROR - ", as the context's error text (cm_last_error)
// and gives its failure result.
//
// Analog services: tagged state in the circuit's state vectors (alloc,
// get_ptr), integration with the circuit's method, values for the
// convergence test, breakpoints, the supply-ramp factor, the unconverged
// mark, the request for numerical partials, messages.
// Smoothing: rounded corners, blended steps, a rounded piecewise-linear
// curve and a limiter with smooth derivatives.
// The netlist around the instance's first node, complex arithmetic, and
// the event services (which need the event-driven layer).
#pragma once

#include "mavric/cm_library.h"

void cm_analog_alloc(int tag, int bytes);
void* cm_analog_get_ptr(int tag, int timePoint);
int cm_analog_integrate(double integrand, double* integral, double* partial);
int cm_analog_converge(double* value);
int cm_analog_set_temp_bkpt(double time);
int cm_analog_set_fixed_bkpt(double time);
double cm_analog_source_ramp();
void cm_analog_mark_unconverged();
void cm_analog_request_partials();
const char* cm_last_error();
int cm_report_message(const char* text);

void cm_climit(double input, double offset, double upperControl, double lowerControl, double lowerDelta,
               double upperDelta, double limitRange, double gain, int fraction, double* y, double* dyDinput,
               double* dyDlower, double* dyDupper);
void cm_round_corner(double x, double cornerX, double cornerY, double halfWidth, double lowerSlope,
                     double upperSlope, double* y, double* dyDx);
void cm_blend_step(double x, double lowerX, double lowerY, double upperX, double upperY, double* y, double* dyDx);
double cm_pwl_rounded(double x, const double* xs, const double* ys, int count, double fraction, double* dyDx);

double cm_node_capacitance();
double cm_node_inductance();

ComplexValue cm_complex_make(double real, double imag);
ComplexValue cm_complex_sum(ComplexValue a, ComplexValue b);
ComplexValue cm_complex_difference(ComplexValue a, ComplexValue b);
ComplexValue cm_complex_product(ComplexValue a, ComplexValue b);
ComplexValue cm_complex_divide(ComplexValue a, ComplexValue b);

void* cm_event_alloc(int tag, int bytes);
void* cm_event_get_ptr(int tag, int timePoint);
int cm_event_queue(double time);

// A zeroed block of count × size bytes; null when that is 0.
void* cm_alloc_count_size(size_t count, size_t size);
