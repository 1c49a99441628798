// The currents the last HiSIM2 evaluation predicts at a new bias, to
// first order: each stored current plus its derivatives times the change
// of the controlling bias against the biases the load stored. The load's
// bypass and the convergence test compare them with the stored currents.
// The biases and changes are those of the device computed as n-channel;
// the orientation is the last evaluation's (HSM2_mode).
#pragma once

#include "devices/hisim/hisim2/hsm2_defs.h"

// The changes against state vector 0; the junction changes are those of
// the body nodes with the substrate network (CORBNET 1), else vbs's and
// vbd's.
struct HSM2deltas {
    double vbs, vbd, vgs, vds, vgd;
    double vbsJunction, vbdJunction;
};

struct HSM2prediction {
    double cd, cdhat; // drain
    double cb, cbhat; // bulk
    double igb, igbhat, igs, igshat, igd, igdhat;
};

// Which of the two reverse-mode drain currents: the load's bypass
// (ibd + ids - igidl) or the convergence test's (ids - ibd - igidl).
enum HSM2predictionUse { HSM2_PREDICT_BYPASS, HSM2_PREDICT_CONVERGENCE };

HSM2prediction HSM2predict(const HSM2outputs& o, int mode, const HSM2deltas& d, HSM2predictionUse use);

// The changes of the biases against the stored ones (slots 0 to 3).
HSM2deltas HSM2deltasAgainst(const double* state0, double vbs, double vgs, double vds);

// |hat - value| < reltol max(|hat|, |value|) + abstol; a value that is not
// a number never passes.
bool HSM2within(double hat, double value, double reltol, double abstol);

// The convergence and truncation operations (hsm2_conv.cpp).
ErrorCode HSM2convCheck(ModelHeader* head, CircuitRecord* circuit);
ErrorCode HSM2trunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep);
