// What the MOSFET kinds of every family share: the head of their instance
// records and the removal of their internal drain and source nodes.
//
// Every MOSFET kind whose record starts with MosInstanceHead (terminal 1
// the drain, terminal 3 the source, then the equation numbers of the
// internal drain and source nodes behind the series resistances) puts
// BSIM3unprepare into its unprepare slot: for every instance of every
// model, whatever its owner, an internal node that differs from its
// terminal's node is removed from the circuit and its number becomes 0, so
// that the next preparation makes it anew.
#pragma once

#include "circuit/circuit.h"
#include "circuit/device.h"

#include <type_traits>

struct MosInstanceHead {
    InstanceHeader header; // terminals: drain, gate, source, bulk, ...
    int drainPrimeNode;    // D'; equal to the drain's node without an internal node
    int sourcePrimeNode;   // S'
};

static_assert(std::is_trivial_v<MosInstanceHead>);

enum : int { MOS_DRAIN_TERMINAL = 0, MOS_GATE_TERMINAL = 1, MOS_SOURCE_TERMINAL = 2, MOS_BULK_TERMINAL = 3 };

ErrorCode BSIM3unprepare(ModelHeader* head, CircuitRecord* circuit);
