// The internal node of a kind behind a series resistance: made once from
// the instance name and a suffix ("x1#drain"), kept by later preparations
// (the pole-zero analysis prepares a prepared circuit again), and given
// the nodeset of its terminal's node when the circuit copies nodesets.
#pragma once

#include "circuit/circuit.h"

// When *internal is 0, makes the node "<instanceName>#<suffix>" and stores
// its equation number there; copies the nodeset of the node numbered
// `terminal` when the copynodesets option is on and copyNodeset is true.
// 0, or the error of the node's creation.
ErrorCode DEVinternalNode(CircuitRecord* circuit, int* internal, char* instanceName, const char* suffix,
    int terminal, bool copyNodeset = true);
