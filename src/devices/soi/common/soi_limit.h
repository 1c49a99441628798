// The step limiter of every SOI load: a Newton iteration may move a node
// voltage, a body voltage or a temperature rise by at most a fixed step
// (3.0 for the node voltages, 0.2 for the body voltages, 5.0 for the
// temperature rise), and this is where those loads notice a NaN in their
// terminal voltages.
//
//   1. a NaN vnew or vold: the two lines of SOI_LIMIT_NAN_TEXT on standard
//      error (whole, under one lock: the B4SOI load calls this from its
//      parallel loop), the flag set, vnew taken as 0;
//   2. |vnew - vold| > maxStep (strictly): the flag set, vold moved by
//      maxStep towards vnew;
//   3. otherwise vnew, the flag left as it was.
// The limiter only ever sets the flag; the caller clears it once per
// instance.
#pragma once

inline constexpr const char* SOI_LIMIT_NAN_TEXT
    = "Quimsel says:  YOU TURKEY!  The limiting function received NaN.\nNew prediction returns to 0.0!\n";

double SOIstepLimit(double vnew, double vold, double maxStep, int* limited);
