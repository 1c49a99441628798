// Numerical integration of device charges and the truncation-error step
// control.
//
// State-vector convention, binding for every device: an instance reserves
// consecutive slots from its stateBase; a charge (or flux) kept at slot q
// has its current at slot q + 1. stateVectors[0] is the point being
// computed, [1] the last accepted point, [2] to [7] older points.
//
// Per time step:
//   1. the transient analysis sets pastSteps[0] = stepSize and calls
//      CKTintegrationCoeffs for integMethod and integOrder;
//   2. each reactive load stores its charge in state 0 and turns it into a
//      companion conductance and current with CKTintegrateCharge;
//   3. after a converged step, CKTdevicesTruncate lets every kind's trunc
//      lower a proposed step (through CKTchargeTruncation) and takes the
//      smaller of that proposal and twice the step.
#pragma once

#include "circuit/circuit.h"

// The integration coefficients integCoeffs[0..integOrder] for the step
// stepSize: 0, 104 for an order the method does not have, 105 for an
// unknown method.
ErrorCode CKTintegrationCoeffs(CircuitRecord* circuit);

// The current of the charge at state slot `chargeSlot` into state slot
// chargeSlot + 1, and the companion model of capacitance `capacitance`:
// conductance integCoeffs[0] * C and current state0[q + 1] - c0 * state0[q].
// 104 with "Illegal integration order" (trapezoidal) or 104 (Gear) for a
// bad order, 105 with "Unknown integration method".
ErrorCode CKTintegrateCharge(
    CircuitRecord* circuit, int chargeSlot, double* conductance, double* current, double capacitance);

// Lowers *proposedStep to the step that keeps the local truncation error of
// the charge at state slot `chargeSlot` within tolerance.
void CKTchargeTruncation(int chargeSlot, CircuitRecord* circuit, double* proposedStep);

// Every kind's trunc in type order; *timeStep becomes the smaller of twice
// itself and the lowest proposal. A device failure is returned at once and
// leaves the step unchanged.
ErrorCode CKTdevicesTruncate(CircuitRecord* circuit, double* timeStep);
