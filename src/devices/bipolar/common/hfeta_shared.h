// What the GaAs MESFET (MESA) and the heterostructure FETs share:
//
//   HFETAtrunc         the truncation estimate of the gate-source charge
//                      (slot 10, its current at 11) and the gate-drain
//                      charge (slot 12, current at 13) of every owned
//                      instance; it reads only the instance header;
//   HFETAgateLeak      the reverse leakage of a Schottky gate,
//                      i = ggrwl v e^arg with arg = -v del / vt, and its
//                      conductance di/dv = ggrwl e^arg (1 + arg);
//   HFETAdispersionWeight  the weight (1 + tanh((f - fc) / df)) / 2 that
//                      moves an output-conductance parameter from its low-
//                      to its high-frequency value around fc.
#pragma once

#include "circuit/circuit.h"

#include <cmath>

ErrorCode HFETAtrunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep);

inline void HFETAgateLeak(double ggrwl, double v, double del, double vt, double* current, double* conductance)
{
    const double arg = -v * del / vt;
    const double e = ggrwl * std::exp(arg);
    *current = e * v;
    *conductance = e * (1.0 + arg);
}

inline double HFETAdispersionWeight(double f, double fc, double df)
{
    return (1.0 + std::tanh((f - fc) / df)) / 2.0;
}
