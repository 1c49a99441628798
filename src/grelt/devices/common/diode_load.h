// The load pieces the one- and two-dimensional numerical diodes share
// (state slots vd, id, g = d id / d vd): the terminal voltage, its
// limiter by device kind, and the companion stamps
//     ceq = id - g vd, rhs[D-] += ceq, rhs[D+] -= ceq,
//     (D+, D+) += g, (D-, D-) += g, (D-, D+) -= g, (D+, D-) -= g.
#pragma once

#include "grelt/devices/common/admittance_entry.h"
#include "grelt/input/global_cards.h"
#include "grelt/support/limiting.h"

#include "circuit/circuit.h"
#include "maths/sparse/sparse.h"

template <typename I> void NUMdiodeNodeVoltage(const I* here, const double* rhs, double* v)
{
    v[0] = rhs[here->posNode] - rhs[here->negNode];
}

// The junction limiter for a diode, the gate limiter for a MOS capacitor,
// else the two-terminal one; on the polarity-scaled voltage.
template <typename I> void NUMdiodeLimit(const I* here, int deviceKind, double* v, const double* old, int* limited)
{
    const double scaled = here->type * v[0], scaledOld = here->type * old[0];
    double limitedValue;
    if (deviceKind == DEVICE_KIND_DIODE)
        limitedValue = limitDiodeVoltage(scaled, scaledOld, limited);
    else if (deviceKind == DEVICE_KIND_MOSCAP)
        limitedValue = limitGateBulkVoltage(scaled, scaledOld, limited);
    else
        limitedValue = limitTwoTerminalVoltage(scaled, scaledOld, limited);
    v[0] = here->type * limitedValue;
}

// The junction initialisation's voltage: a diode's forward bias (given in
// millivolts: the quotient is the nearest double to the volts, as the
// literal is), a MOS capacitor's 0.8 V, nothing for the other kinds.
template <int diodeStartMillivolts> void NUMdiodeJunctionStart(int deviceKind, double* start)
{
    constexpr double diodeStart = diodeStartMillivolts / 1000.0;
    start[0] = deviceKind == DEVICE_KIND_DIODE ? diodeStart : deviceKind == DEVICE_KIND_MOSCAP ? 0.8 : 0.0;
}

template <typename I> void NUMdiodeClearSmallSignal(I* here)
{
    NUMclearAdmittance(*here);
}

template <typename I> void NUMdiodeLoadStamp(I* here, CircuitRecord* circuit, const double* s0)
{
    const double vd = s0[0], id = s0[1], g = s0[2];
    const double ceq = id - g * vd;
    circuit->rhs[here->negNode] += ceq;
    circuit->rhs[here->posNode] -= ceq;
    here->posPos->Re += g;
    here->negNeg->Re += g;
    here->negPos->Re -= g;
    here->posNeg->Re -= g;
}
