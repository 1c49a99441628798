// The time-step control shared by the MOSFET level kinds (levels 1, 2, 3,
// 6 and 9): only the three gate charges bound the step; the bulk junction
// charges take no part.
#pragma once

#include "circuit/circuit.h"
#include "circuit/device.h"

// The gate-source, gate-drain and gate-bulk charges, as offsets from an
// instance's stateBase; the kinds that use MOS2trunc keep them there.
inline constexpr int MOS_GATE_CHARGE_SLOTS[3] = { 5, 8, 11 };

// For every instance this process owns, lets each gate charge lower the
// proposed step (CKTchargeTruncation); 0.
ErrorCode MOS2trunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep);
