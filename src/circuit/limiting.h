// Voltage limiting between Newton iterations and the Meyer gate
// capacitances, shared by the nonlinear device models.
//
// Newton's method on exponential and square-law characteristics diverges
// when a controlling voltage moves too far in one iteration, so each load
// limits the new value against the previous iteration's value. All four
// functions are pure; the loads decide what a limited value means (usually
// one more count in the circuit's nonConverged). They are inline: the
// loads call them for every instance and iteration, and their values take
// the same arithmetic inlined as out of line.
#pragma once

#include <algorithm>
#include <cmath>

// The drain-source voltage limited against its previous value.
inline double limitDrainSourceVoltage(double newValue, double oldValue)
{
    if (oldValue >= 3.5) {
        if (newValue > oldValue)
            return std::min(newValue, 3.0 * oldValue + 2.0);
        if (newValue < 3.5)
            return std::max(newValue, 2.0);
        return newValue;
    }
    if (newValue > oldValue)
        return std::min(newValue, 4.0);
    return std::max(newValue, -0.5);
}

// A junction voltage limited against its previous value: above the
// critical voltage vcrit a step of more than 2 vt follows the logarithm of
// the junction current; a negative value is kept from falling too far.
// *limited is 1 when the value was changed, else 0.
inline double limitJunctionVoltage(double newValue, double oldValue, double vt, double vcrit, int* limited)
{
    if (newValue > vcrit && std::fabs(newValue - oldValue) > 2.0 * vt) {
        *limited = 1;
        if (oldValue > 0.0) {
            double a = (newValue - oldValue) / vt;
            if (a > 0.0)
                return oldValue + vt * (2.0 + std::log(a - 2.0));
            return oldValue - vt * (2.0 + std::log(2.0 - a));
        }
        return vt * std::log(newValue / vt);
    }
    if (newValue < 0.0) {
        double bound = oldValue > 0.0 ? -oldValue - 1.0 : 2.0 * oldValue - 1.0;
        if (newValue < bound) {
            *limited = 1;
            return bound;
        }
    }
    *limited = 0;
    return newValue;
}

// The gate-source voltage limited against its previous value around the
// threshold vto.
inline double limitGateVoltage(double newValue, double oldValue, double vto)
{
    const double delta = newValue - oldValue;
    const double low = std::fabs(oldValue - vto) + 1.0;
    const double high = 2.0 * std::fabs(oldValue - vto) + 2.0;

    if (oldValue >= vto + 3.5) {
        // Fully on.
        if (delta <= 0.0) {
            if (newValue >= vto + 3.5)
                return -delta > low ? oldValue - low : newValue;
            return std::max(newValue, vto + 2.0);
        }
        return delta >= high ? oldValue + high : newValue;
    }
    if (oldValue >= vto) {
        // Between threshold and fully on.
        if (delta <= 0.0)
            return std::max(newValue, vto - 0.5);
        return std::min(newValue, vto + 4.0);
    }
    // Off.
    if (delta <= 0.0)
        return -delta > high ? oldValue - high : newValue;
    if (newValue <= vto + 0.5)
        return delta > low ? oldValue + low : newValue;
    return vto + 0.5;
}

// The Meyer gate-source, gate-drain and gate-bulk capacitances for oxide
// capacitance cox. vdsat is taken as at least 0.025.
inline void meyerCapacitances(double vgs, double vgd, double von, double vdsat, double phi, double cox, double* capgs,
    double* capgd, double* capgb)
{
    vdsat = std::max(vdsat, 0.025);
    const double vgst = vgs - von;
    const double vds = vgs - vgd;

    if (vgst <= -phi) {
        *capgb = cox / 2.0;
        *capgs = 0.0;
        *capgd = 0.0;
    } else if (vgst <= -phi / 2.0) {
        *capgb = -vgst * cox / (2.0 * phi);
        *capgs = 0.0;
        *capgd = 0.0;
    } else if (vgst <= 0.0) {
        *capgb = -vgst * cox / (2.0 * phi);
        const double c = vgst * cox / (1.5 * phi) + cox / 3.0;
        if (vds >= vdsat) {
            *capgs = c;
            *capgd = 0.0;
        } else {
            const double r = (2.0 * vdsat - vds) * (2.0 * vdsat - vds);
            *capgd = c * (1.0 - vdsat * vdsat / r);
            *capgs = c * (1.0 - (vdsat - vds) * (vdsat - vds) / r);
        }
    } else {
        *capgb = 0.0;
        if (vds >= vdsat) {
            *capgs = cox / 3.0;
            *capgd = 0.0;
        } else {
            const double r = (2.0 * vdsat - vds) * (2.0 * vdsat - vds);
            *capgd = cox * (1.0 - vdsat * vdsat / r) / 3.0;
            *capgs = cox * (1.0 - (vdsat - vds) * (vdsat - vds) / r) / 3.0;
        }
    }
}
