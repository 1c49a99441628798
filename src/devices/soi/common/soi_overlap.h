// The bias-dependent gate overlap of the SOI kinds: the overlap charge of
// the gate against one terminal and its capacitance, at the gate voltage
// vg against that terminal, for an overlap of the fixed capacitance
// `fixed` plus the lightly doped part width times cgl (ckappa its
// smoothing voltage).
#pragma once

#include <cmath>

inline void SOIoverlapCharge(double vg, double width, double cgl, double fixed, double ckappa, double* cap, double* q)
{
    const double t0 = vg + 0.02;
    const double t1 = std::sqrt(t0 * t0 + 0.08);
    const double t2 = 0.5 * (t0 - t1);
    const double t3 = width * cgl;
    const double t4 = std::sqrt(1.0 - 4.0 * t2 / ckappa);
    *cap = fixed + t3 - t3 * (1.0 - 1.0 / t4) * (0.5 - 0.5 * t0 / t1);
    *q = (fixed + t3) * vg - t3 * (t2 + 0.5 * ckappa * (t4 - 1.0));
}
