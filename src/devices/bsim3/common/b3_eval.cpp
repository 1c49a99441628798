// The limiting and bypass pieces the BSIM3 evaluations share.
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
