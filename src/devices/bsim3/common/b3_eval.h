// What the BSIM3 kinds' evaluations share, on the voltage states every
// BSIM3 kind keeps at the same offsets of its slots (B3_STATE_*):
//
//   B3voltageSettled  the bypass test of one voltage step;
//   B3limitVoltages   the limiting of an iteration's gate, drain and
//                     junction steps against state 0;
//   B3overlap         the gate overlap charge and capacitance of one side
//                     in the constant, the square-root and the smooth form.
#pragma once

#include "circuit/circuit.h"

// The voltage states of every BSIM3 kind, by offset from its stateBase.
constexpr int B3_STATE_VBD = 0;
constexpr int B3_STATE_VBS = 1;
constexpr int B3_STATE_VGS = 2;
constexpr int B3_STATE_VDS = 3;

// |delta| < reltol max(|now|, |before|) + vntol.
bool B3voltageSettled(double delta, double now, double before, const CircuitRecord* circuit);

// The gate step limited against the threshold von, then the drain step,
// in the orientation of state 0's vds; then the junction step of the
// forward junction (thermal voltage vt, critical voltage vcrit), which
// clears *check when it leaves the voltage alone.
void B3limitVoltages(const double* s0, double von, double vcrit, double vt, double* vgs, double* vds, double* vbs,
    int* check);

// The overlap form of a side: B3_OVERLAP_CONSTANT cgxo v; B3_OVERLAP_ROOT
// the bias-dependent capacitance cgxo + weffCV cgxl / sqrt(1 - 4 v /
// ckappa) below 0 V (cgxo + weffCV cgxl above); B3_OVERLAP_SMOOTH the same
// with a smooth step through 0 V (0.02 V wide).
enum B3OverlapForm { B3_OVERLAP_CONSTANT, B3_OVERLAP_ROOT, B3_OVERLAP_SMOOTH };
void B3overlap(B3OverlapForm form, double v, double cgxo, double cgxl, double ckappa, double weffCV, double* cap,
    double* q);
