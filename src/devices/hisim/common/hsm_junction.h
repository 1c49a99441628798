// The depletion charge of a HiSIM body junction: a bottom part (the
// junction's area), a sidewall part (the perimeter away from the gate) and
// a gate-edge part (the perimeter along the gate), each with its own
// zero-bias capacitance C, potential pb and grading m. At the bias v:
//   v < 0  each part with C > 0 adds pb C (1 − a f)/(1 − m) and C f, with
//          a = 1 − v/pb and f = a^−m (1/√a when m is 0.5);
//   v = 0  charge 0, capacitance Ctot = the sum of the three C;
//   v > 0  the linear extension from zero bias:
//          charge v (Ctot + v ½ Σ C m/pb), capacitance Ctot + v Σ C m/pb.
// Inline: the evaluations call it at every bias.
#pragma once

#include "devices/common/dev_junction.h"

#include <cmath>

// One part: zero-bias capacitance (F), potential (V), grading.
struct HsmJunctionPart {
    double c;
    double pot;
    double grading;
};

// A junction's three parts.
struct HsmJunctionParts {
    HsmJunctionPart bottom;
    HsmJunctionPart sidewall;
    HsmJunctionPart gateEdge;
};

// The zero-bias capacitances of a junction at the temperature t (K): area
// times cj, and the perimeter split where the gate runs along it. Along a
// gate of width gateWidth shorter than the perimeter, the gate edge takes
// that width and the sidewall the rest; otherwise the gate edge takes the
// whole perimeter. Each is scaled by 1 + its coefficient (t − tnom).
struct HsmJunctionGeometry {
    double area;
    double perimeter;
    double gateWidth;
};
struct HsmJunctionDensities {
    double cj, cjsw, cjswg;       // per area, per length, per length
    double tcj, tcjsw, tcjswg;    // their temperature coefficients (1/K)
    double pb, pbsw, pbswg;       // potentials (V)
    double mj, mjsw, mjswg;       // gradings
};

inline HsmJunctionParts HSMjunctionParts(const HsmJunctionGeometry& g, const HsmJunctionDensities& d, double t,
    double tnom)
{
    const double dt = t - tnom;
    HsmJunctionParts parts {};
    parts.bottom = { d.cj * g.area * (1.0 + d.tcj * dt), d.pb, d.mj };
    if (g.gateWidth < g.perimeter) {
        parts.gateEdge = { d.cjswg * g.gateWidth * (1.0 + d.tcjswg * dt), d.pbswg, d.mjswg };
        parts.sidewall = { d.cjsw * (g.perimeter - g.gateWidth) * (1.0 + d.tcjsw * dt), d.pbsw, d.mjsw };
    } else {
        parts.gateEdge = { d.cjswg * g.perimeter * (1.0 + d.tcjswg * dt), d.pbswg, d.mjswg };
        parts.sidewall = { 0.0, d.pbsw, d.mjsw };
    }
    return parts;
}

// One part's reverse-bias charge added to the sums. The square root for
// grading 0.5 is exact where the power would round.
inline DevCharge HSMjunctionReverse(DevCharge sum, double v, const HsmJunctionPart& part)
{
    if (!(part.c > 0.0))
        return sum;
    if (part.grading != 0.5)
        return DEVdepletionBelowCorner(sum, v, part.c, part.pot, part.grading);
    const double a = 1.0 - v / part.pot;
    const double f = 1.0 / std::sqrt(a);
    return { sum.charge + part.pot * part.c * (1.0 - a * f) / (1.0 - part.grading), sum.capacitance + part.c * f };
}

inline DevCharge HSMjunctionCharge(double v, const HsmJunctionParts& parts)
{
    const double total = parts.bottom.c + parts.sidewall.c + parts.gateEdge.c;
    if (v == 0.0)
        return { 0.0, total };
    if (v < 0.0) {
        DevCharge sum { 0.0, 0.0 };
        sum = HSMjunctionReverse(sum, v, parts.bottom);
        sum = HSMjunctionReverse(sum, v, parts.sidewall);
        return HSMjunctionReverse(sum, v, parts.gateEdge);
    }
    const double slope = parts.bottom.c * parts.bottom.grading / parts.bottom.pot
        + parts.sidewall.c * parts.sidewall.grading / parts.sidewall.pot
        + parts.gateEdge.c * parts.gateEdge.grading / parts.gateEdge.pot;
    return { v * (total + v * 0.5 * slope), total + v * slope };
}
