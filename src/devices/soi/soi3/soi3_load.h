// What the SOI3 load shares with its convergence test and its
// small-signal load: the bias read from a solution, the predictions of the
// bypass and convergence tests, the overlap capacitances, the capacitance
// matrix of the stamps, and the stamps of the conductances.
#pragma once

#include "devices/soi/soi3/soi3_defs.h"

// The biases of one instance (type-signed, against the source prime), the
// temperature rise and the drops of the thermal network's stages.
struct SOI3bias {
    double vbs, vgfs, vgbs, vds, dT;
    double drops[SOI3_MAX_STAGES];
};

// The biases from the solution x; the temperature rise is max(V(T), 0).
void SOI3readBias(const SOI3model* model, const SOI3instance* here, const double* x, SOI3bias* bias);
// The drops of the network from the solution x for the temperature rise
// dT (the first stage takes what the others leave).
void SOI3stageDrops(const SOI3instance* here, const double* x, double dT, double* drops);

// The predictor: the biases extrapolated from the last two steps (state
// vectors 1 and 2), the slots the load does not write this iteration
// copied into state vector 0.
void SOI3predictBias(const SOI3instance* here, CircuitRecord* circuit, SOI3bias* bias);
// Whether the last evaluation holds at the new biases (the bypass test).
bool SOI3bypassed(const SOI3instance* here, const CircuitRecord* circuit, const SOI3bias& bias);
// The biases limited against the stored ones; *limited from the junction
// limiter and the temperature step.
void SOI3limit(const SOI3model* model, const SOI3instance* here, const CircuitRecord* circuit, double vt, SOI3bias* bias,
    int* limited);

// The currents the last evaluation predicts at the new bias, and the
// stored body current.
struct SOI3prediction {
    double cdhat, cbhat, phat, cb;
};
void SOI3predict(const SOI3instance* here, const double* state0, const SOI3bias& bias, SOI3prediction* out);

// The six overlap capacitances of one device.
struct SOI3overlaps {
    double gfs, gfd, gfb, gbs, gbd, gbb;
};
void SOI3overlapCapacitances(const SOI3model* model, const SOI3instance* here, SOI3overlaps* out);

// The capacitive conductances factor (C + overlap) of the stored matrix
// (slots 16-35): rows front gate, drain prime, source prime, back gate,
// body; columns front gate, drain prime, source prime, temperature rise,
// back gate, body.
enum : int { SOI3_ROW_GF, SOI3_ROW_DP, SOI3_ROW_SP, SOI3_ROW_GB, SOI3_ROW_B };
enum : int { SOI3_COL_GF, SOI3_COL_DP, SOI3_COL_SP, SOI3_COL_T, SOI3_COL_GB, SOI3_COL_B };
struct SOI3capMatrix {
    double gc[5][6];
};
void SOI3capacitanceStamps(const double* caps, const SOI3overlaps& overlaps, double factor, SOI3capMatrix* out);

// The conductance stamps of the matrix (real parts) times m, with the
// capacitive terms of gc (null: none) and the bipolar capacitive
// conductances gcS, gcD, gcST, gcDT; the thermal network's capacitive
// conductances gcth (null: none); each kept in store too (null: none).
struct SOI3bipolarCaps {
    double gcS, gcD, gcST, gcDT;
};
void SOI3stampMatrix(const SOI3model* model, SOI3instance* here, const SOI3capMatrix* gc, const SOI3bipolarCaps& bjt,
    const double* gcth, SOI3stampStore* store);
// Adds value to rhs[node] and keeps it in store (null: not kept).
void SOI3addRhs(double* rhs, SOI3stampStore* store, int node, double value);
// Adds the kept stamps of the last evaluation again (the bypass).
void SOI3replayStamps(SOI3instance* here, double* rhs);

// The charge and capacitance of a body junction of zero-bias capacitance
// c0 at v: the depletion law below the knee tDepCap, its quadratic
// continuation (coefficients f2, f3, f4) above.
void SOI3junctionCharge(const SOI3model* model, const SOI3instance* here, double v, double c0, double f2, double f3,
    double f4, double* charge, double* cap);

// The junction voltage limited against its previous value; *limited 1
// when changed.
double SOI3limitJunctionVoltage(double newValue, double oldValue, double vt, double vcrit, int* limited);
