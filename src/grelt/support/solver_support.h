// Small routines the numerical devices' solvers share: the log of written
// state files, the positivity-keeping damped update, the SOR convergence
// test, the texts of failed factorisations, the maximum norm, the fetch of
// a named vector from a plot read from a raw file, and the debug printout
// of terminal voltages. Vectors are indexed from 1.
#pragma once

#include <cmath>
#include <cstdio>

// fmax of two magnitudes (each >= 0 or a NaN) by a comparison, without a
// library call per value: the larger, the other one when one is a NaN.
inline double largerMagnitude(double a, double b)
{
    return std::isnan(a) || b > a ? b : a;
}

// Appends "<00000> name: description" to grelt.log in the working
// directory. A log that cannot be opened is reported once (until an append
// succeeds again) and never stops the simulation.
void appendLogEntry(const char* name, const char* description);

// a + b/F for the Fibonacci numbers F = 2, 3, 5, 8, ...: the first that is
// positive; a when none is before F passes 1,000,000.
double dampToPositive(double a, double b);

// 1 when every |new - old| <= 0.001 max(|new|, |old|) + 1e-12, else 0
// after "hasSORconverged failed\n" on the standard output.
int hasSORconverged(const double* oldValues, const double* newValues, int n);

// The text of a failed factorisation (out of memory, panic, singular) on
// the standard output: 1, or 0 for any other code (nothing printed).
int reportLUFailure(int code);

// max |v[i]|, i = 1 .. n; 0 for n < 1.
double maxNorm(const double* v, int n);

// A new array of the `length` values of the plot's vector of that name
// (the real parts of a complex one); none, after the message, when the
// plot has no such vector or its length differs, or there is no raw-file
// reader. The array is the caller's.
double* fetchPlotVector(void* plot, const char* name, int length);

// The terminal voltages of an instance and their changes since the last
// iteration, (x1, dx1), (x2, dx2), (x3, dx3), as the device kind names them.
void printTerminalVoltages(FILE* stream, int deviceKind, int count, const char* modelName, const char* instanceName,
                           double x1, double dx1, double x2, double dx2, double x3, double dx3);
