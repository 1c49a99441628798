// The limiting, bypass and overlap pieces the BSIM3 evaluations share.
#include "devices/bsim3/common/b3_eval.h"

#include "circuit/limiting.h"

#include <algorithm>
#include <cmath>

bool B3voltageSettled(double delta, double now, double before, const CircuitRecord* circuit)
{
    return std::fabs(delta) < circuit->reltol * std::max(std::fabs(now), std::fabs(before)) + circuit->vntol;
}

void B3limitVoltages(const double* s0, double von, double vcrit, double vt, double* vgs, double* vds, double* vbs,
    int* check)
{
    double vgd = *vgs - *vds;
    const double vgdo = s0[B3_STATE_VGS] - s0[B3_STATE_VDS];
    if (s0[B3_STATE_VDS] >= 0.0) {
        *vgs = limitGateVoltage(*vgs, s0[B3_STATE_VGS], von);
        *vds = *vgs - vgd;
        *vds = limitDrainSourceVoltage(*vds, s0[B3_STATE_VDS]);
    } else {
        vgd = limitGateVoltage(vgd, vgdo, von);
        *vds = *vgs - vgd;
        *vds = -limitDrainSourceVoltage(-*vds, -s0[B3_STATE_VDS]);
        *vgs = vgd + *vds;
    }
    if (*vds >= 0.0) {
        *vbs = limitJunctionVoltage(*vbs, s0[B3_STATE_VBS], vt, vcrit, check);
    } else {
        const double vbd = limitJunctionVoltage(*vbs - *vds, s0[B3_STATE_VBD], vt, vcrit, check);
        *vbs = vbd + *vds;
    }
}

void B3overlap(B3OverlapForm form, double v, double cgxo, double cgxl, double ckappa, double weffCV, double* cap,
    double* q)
{
    if (form == B3_OVERLAP_CONSTANT) {
        *cap = cgxo;
        *q = cgxo * v;
    } else if (form == B3_OVERLAP_ROOT) {
        if (v < 0.0) {
            const double t1 = std::sqrt(1.0 - 4.0 * v / ckappa);
            *cap = cgxo + weffCV * cgxl / t1;
            *q = cgxo * v - weffCV * 0.5 * cgxl * ckappa * (t1 - 1.0);
        } else {
            *cap = cgxo + weffCV * cgxl;
            *q = *cap * v;
        }
    } else {
        const double t0 = v + 0.02;
        const double t1 = std::sqrt(t0 * t0 + 0.08);
        const double t2 = 0.5 * (t0 - t1);
        const double t3 = weffCV * cgxl;
        const double t4 = std::sqrt(1.0 - 4.0 * t2 / ckappa);
        *cap = cgxo + t3 - t3 * (1.0 - 1.0 / t4) * (0.5 - 0.5 * t0 / t1);
        *q = (cgxo + t3) * v - t3 * (t2 + 0.5 * ckappa * (t4 - 1.0));
    }
}
