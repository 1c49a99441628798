// The breakpoint table: times at which the transient analysis must land
// exactly and restart its integration at order 1 (waveform corners, line
// reflections, stop conditions, the supply ramp).
//
// circuit->breakpoints is a sorted array of breakpointCount times; during a
// run it holds at least two entries, the last being finalTime. Two
// breakpoints closer than minbreak are merged into the earlier time.
#pragma once

#include "circuit/circuit.h"

// Adds a time. A time before currentTime is refused with the panic report
// "breakpoint in the past - HELP!" and result 1; a time within minbreak of
// a later breakpoint moves that breakpoint to it; a time within minbreak
// after an earlier one changes nothing; otherwise the time is inserted.
// 8 when the longer array cannot be made.
ErrorCode CKTaddBreakpoint(CircuitRecord* circuit, double time);

// Removes the first breakpoint (the one just reached). A table of two or
// fewer keeps two entries: the second moves first and finalTime follows.
ErrorCode CKTdropBreakpoint(CircuitRecord* circuit);
