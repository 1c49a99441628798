// The refusal that the asks of currents and powers give while an AC
// analysis runs: the node voltages then hold a complex solution. The ask
// leaves its text and its routine name as the pending error (which the
// reader's error text prefers) and returns 111 for a current, 112 for a
// power, writing no value.
#pragma once

#include "circuit/circuit.h"

// The refusal text of most kinds, and the one of the independent sources
// and the switches.
inline constexpr const char* DEV_AC_ASK_TEXT = "Current and power not available for ac analysis";
inline constexpr const char* DEV_AC_ASK_TEXT_IN = "Current and power not available in ac analysis";

// `code` (ERR_ASK_CURRENT or ERR_ASK_POWER) when the circuit runs an AC
// analysis, with the pending error set; 0 otherwise, and without a circuit.
//   if (ErrorCode refused = DEVrefuseDuringAc(circuit, ERR_ASK_POWER, "DIOask"))
//       return refused;
ErrorCode DEVrefuseDuringAc(
    const CircuitRecord* circuit, ErrorCode code, const char* routine, const char* text = DEV_AC_ASK_TEXT);
