// The values of one model that the BSIM4 temperature pass computes before
// the model's instances, and the helpers its steps share.
#pragma once

#include "circuit/analysis_jobs.h"
#include "circuit/circuit.h"
#include "circuit/frontend_interface.h"
#include "devices/bsim4/common/b4_kind.h"

#include <cmath>

struct B4PassTemps {
    double temp, tnom; // T and Tnom, kelvin
    double tRatio, delTemp, tempRatio; // T / Tnom, T - Tnom, T / Tnom - 1
    double vtm0; // k Tnom / q
    double eg0, ni; // band gap and intrinsic density at Tnom
    // The material of the oxide and the substrate: for mtrlmod 0 the card's
    // epsrox and toxe and silicon's permittivity; for mtrlmod 1 the
    // equivalent oxide (3.9, eot) and epsrsub.
    double epsrox, toxe, epssub, epsox;
};

// The short-channel factor of the threshold and output-resistance terms:
// e^x / ((e^x - 1)^2 + 2 e^x MIN_EXP), held at its value for x = 34 above.
inline double B4shortChannelFactor(double x)
{
    if (x < B4_EXP_THRESHOLD) {
        const double e = std::exp(x);
        return e / ((e - 1.0) * (e - 1.0) + 2.0 * e * B4_MIN_EXP);
    }
    return 1.7139084316226671e-15;
}

// exp(x) limited to MIN_EXP below -34 and continued linearly above 34.
inline double B4limitedExp(double x)
{
    if (x > B4_EXP_THRESHOLD)
        return B4_MAX_EXP * (1.0 + x - B4_EXP_THRESHOLD);
    if (x < -B4_EXP_THRESHOLD)
        return B4_MIN_EXP;
    return std::exp(x);
}

// A fatal finding of the pass: the text with the instance's and the
// model's names, severity 2; the pass then fails with 7.
inline ErrorCode B4fatal(const char* format, const char* instanceName, const char* modelName)
{
    if (activeFrontEnd && activeFrontEnd->reportError) {
        const char* names[] = { instanceName, modelName };
        activeFrontEnd->reportError(ERR_FATAL, format, names);
    }
    return ERR_NO_PARAM;
}

// The body-effect warnings are silent during the analyses numbered from 9
// on (sensitivity and periodic steady state).
inline bool B4warningsQuiet(const CircuitRecord* circuit)
{
    return circuit->currentJob && circuit->currentJob->type >= 9;
}
