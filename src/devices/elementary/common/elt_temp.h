// The temperature rules the resistor, the capacitor and the inductor share:
// an instance's operating temperature from its temp and dtemp, and the
// quadratic temperature factor of their coefficients.
#pragma once

#include "circuit/circuit.h"

// The operating temperature of an instance: a given temp wins over dtemp
// (which is then 0, and a line on the standard output says that a given
// dtemp is ignored); otherwise the circuit temperature, with dtemp as given
// or 0.
void ELTinstanceTemperature(const CircuitRecord* circuit, const char* name, int tempGiven, int dtempGiven,
                            double* temp, double* dtemp);

// 1 + tc1*dT + tc2*dT^2.
inline double ELTpolynomialFactor(double tc1, double tc2, double dT)
{
    return 1.0 + tc1 * dT + tc2 * dT * dT;
}
