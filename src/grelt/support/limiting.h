// The per-iteration limits of the numerical devices' terminal voltages
// (volts, the new value v and the previous one u, both already multiplied
// by the device's polarity). Each returns the voltage to use and sets the
// flag to 1 when it changed v, else 0:
//
//   routine                  u >= 0, rising     u >= 0, falling  u < 0, falling  u < 0, rising
//   limitTwoTerminalVoltage  u + 0.5            u - 0.5          u - 0.5         u + 0.5
//   limitDiodeVoltage        u + 0.1 (0.05*)    A                u - 0.5         B
//   limitVbeVoltage          u + 0.1 (..0.01*)  A                u - 0.1         B
//   limitVceVoltage          u + 1              u - 0.5          u - 1           B
//   limitGateBulkVoltage     u + 1              u - 0.2          u - 1           B
//
// (* smaller steps above 0.65, 0.85 and 0.9 V.) A: a fall below 0 from
// 0 < u <= 0.05 stops at 0, else at u - 0.1. B: a rise to v >= 0 gives
// u + 1, or 0 when that is positive; below 0 at most u + 1. A rise is
// limited when v reaches the limit, a fall when v passes it.
#pragma once

double limitTwoTerminalVoltage(double v, double u, int* limited);
double limitDiodeVoltage(double v, double u, int* limited);
double limitVbeVoltage(double v, double u, int* limited);
double limitVceVoltage(double v, double u, int* limited);
double limitGateBulkVoltage(double v, double u, int* limited);
