// The pn-junction physics that several kinds give with the same formula:
// the thermal voltage and the energy gap at a temperature, the scaling of
// a saturation current, of a junction potential and of its zero-bias
// capacitance with temperature, the critical voltage of the junction
// limiting, and the depletion charge and capacitance with the forward-bias
// (fc) linearisation.
//
// With vt(T) = kT/q and egfet(T) = 1.16 - 7.02e-4 T^2 / (T + 1108):
//   pbfact(T) = -2 vt(T) (1.5 ln(T / 300.15) + q arg(T)),
//   arg(T)    = -egfet(T) / (2 k T) + egfet(300.15) / (2 k 300.15);
// a potential pot measured at tnom becomes
//   pot(T) = pbfact(T) + (T / 300.15) pbo,  pbo = (pot - pbfact(tnom)) / (tnom / 300.15),
// and its capacitance cap(T) = cap (1 + m (4e-4 (T - 300.15) - (pot(T) - pbo) / pbo))
//                                  / (1 + m (4e-4 (tnom - 300.15) - (pot - pbo) / pbo)).
//
// The depletion charge of a junction with zero-bias capacitance cz,
// potential pot and grading m is, below the corner voltage vc (fc pot),
//   q = pot cz (1 - (1 - v/pot)^(1 - m)) / (1 - m),  C = cz (1 - v/pot)^-m,
// and above it the continuation whose capacitance is linear in v,
//   q = qc + (cz / power) (slope (v - vc) + m / (2 pot) (v^2 - vc^2)),
//   C = (cz / power) (slope + m v / pot),
// with the corner constants qc (the charge at the corner), power and slope
// as inputs: the standard ones are DEVdepletionCorner's, but kinds compute
// them differently. DEVdepletionAdd adds to the caller's sums, in the order
// the kinds' charge formulas add their terms. Everything here is inline:
// the loads call it.
#pragma once

#include "circuit/util/constants.h"

#include <cmath>

// egfet(300.15) / (2 k 300.15), with egfet(300.15) rounded to 1.1150877.
constexpr double DEV_GAP_ARG_REFERENCE = 1.3454442398941469e20;

inline double DEVthermalVoltage(double temp)
{
    return PHYS_K_OVER_Q * temp;
}

// eV.
inline double DEVenergyGap(double temp)
{
    return 1.16 - (7.02e-4 * temp * temp) / (temp + 1108.0);
}

// pbfact(T) above.
inline double DEVpotentialFactor(double temp)
{
    const double arg = -DEVenergyGap(temp) / (2.0 * PHYS_BOLTZMANN * temp) + DEV_GAP_ARG_REFERENCE;
    return -2.0 * DEVthermalVoltage(temp) * (1.5 * std::log(temp / PHYS_REFERENCE_TEMP) + PHYS_CHARGE * arg);
}

// The potential at temp of a junction with potential pot and zero-bias
// capacitance cap at tnom, and its capacitance there, for the grading
// coefficient grading.
inline void DEVjunctionAtTemperature(
    double pot, double cap, double grading, double temp, double tnom, double* potAtT, double* capAtT)
{
    const double pbo = (pot - DEVpotentialFactor(tnom)) / (tnom / PHYS_REFERENCE_TEMP);
    *potAtT = DEVpotentialFactor(temp) + (temp / PHYS_REFERENCE_TEMP) * pbo;
    const double atT = 1.0 + grading * (4e-4 * (temp - PHYS_REFERENCE_TEMP) - (*potAtT - pbo) / pbo);
    const double atNominal = 1.0 + grading * (4e-4 * (tnom - PHYS_REFERENCE_TEMP) - (pot - pbo) / pbo);
    *capAtT = cap * atT / atNominal;
}

// is(T) / is for the activation energy eg, the exponent xti and the
// emission coefficient n: exp((T/tnom - 1) eg / (n vt(T)) + (xti / n) ln(T/tnom)).
inline double DEVsaturationScale(double temp, double tnom, double eg, double xti, double n)
{
    const double vte = n * DEVthermalVoltage(temp);
    return std::exp((temp / tnom - 1.0) * eg / vte + (xti / n) * std::log(temp / tnom));
}

// The voltage above which the junction limiting steps logarithmically:
// vte ln(vte / (sqrt(2) isat area)).
inline double DEVcriticalVoltage(double vte, double satCurrent, double area)
{
    return vte * std::log(vte / (PHYS_SQRT2 * satCurrent * area));
}

// The standard corner constants for the coefficient fc, with
// logOneMinusFc = ln(1 - fc): the charge at the corner per unit of cz,
// pot (1 - (1 - fc)^(1 - m)) / (1 - m); power (1 - fc)^(1 + m); slope
// 1 - fc (1 + m).
struct DevDepletionCorner {
    double chargeFactor;
    double power;
    double slope;
};

inline DevDepletionCorner DEVdepletionCorner(double pot, double grading, double fc, double logOneMinusFc)
{
    return { pot * (1.0 - std::exp((1.0 - grading) * logOneMinusFc)) / (1.0 - grading),
        std::exp((1.0 + grading) * logOneMinusFc), 1.0 - fc * (1.0 + grading) };
}

// A charge and its capacitance, summed over the parts of a junction.
struct DevCharge {
    double charge;
    double capacitance;
};

// The sums with the depletion charge and capacitance at v added (see the
// header), below the corner voltage: the abrupt law.
inline DevCharge DEVdepletionBelowCorner(DevCharge sum, double v, double czero, double pot, double grading)
{
    const double a = 1.0 - v / pot;
    const double sa = std::exp(-grading * std::log(a));
    return { sum.charge + pot * czero * (1.0 - a * sa) / (1.0 - grading), sum.capacitance + czero * sa };
}

// The same from the corner voltage on: cornerCharge, then the
// continuation whose capacitance is linear in v.
inline DevCharge DEVdepletionAboveCorner(DevCharge sum, double v, double czero, double pot, double grading,
    double corner, double cornerCharge, double power, double slope)
{
    const double c2 = czero / power;
    const double charge = sum.charge + cornerCharge;
    return { charge + c2 * (slope * (v - corner) + grading / (2.0 * pot) * (v * v - corner * corner)),
        sum.capacitance + c2 * (slope + grading * v / pot) };
}

// Either, by the side of the corner that v is on.
inline DevCharge DEVdepletionAdd(DevCharge sum, double v, double czero, double pot, double grading, double corner,
    double cornerCharge, double power, double slope)
{
    if (v < corner)
        return DEVdepletionBelowCorner(sum, v, czero, pot, grading);
    return DEVdepletionAboveCorner(sum, v, czero, pot, grading, corner, cornerCharge, power, slope);
}
