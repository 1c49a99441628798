// The preparation pieces the MOSFET level kinds share: the state slots of
// an instance and its internal drain and source nodes.
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_mos.h"

// The state slots an owned instance takes: the 17 of the shared layout,
// and 10 more per sensitivity parameter when the circuit carries a
// transient sensitivity record (for the kinds that keep them).
int MOSstateSlots(const CircuitRecord* circuit);

// A series resistance exists when r is non-zero or when the sheet
// resistance and the squares both are; without one D' = D (S' = S).
inline bool MOShasResistance(double r, double rsh, double squares)
{
    return r != 0.0 || (rsh != 0.0 && squares != 0.0);
}

// The internal drain and source nodes: a node named from the instance and
// the suffix behind a series resistance (kept when it exists already), the
// terminal's node without one; the node maker's error at once.
ErrorCode MOSinternalNodes(CircuitRecord* circuit, MosInstanceHead* head, bool drainResistance, bool sourceResistance,
    const char* drainSuffix, const char* sourceSuffix);
