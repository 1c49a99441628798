// The numerical bipolar transistor's part of the load (numerical_load.h
// does the rest): vbe and vce to the collector and base contact, their
// limiters and starting values, the terminal values with the gmin shunts
// collector-emitter, collector-base and base-emitter, and the companion
// stamps.
#include "grelt/devices/nbjt/nbjt_defs.h"

#include "grelt/devices/common/numerical_ac.h"
#include "grelt/devices/common/numerical_load.h"
#include "grelt/oned/one_dim.h"
#include "grelt/oned/one_equations.h"
#include "grelt/oned/one_projection.h"
#include "grelt/oned/one_small_signal.h"
#include "grelt/support/limiting.h"
#include "grelt/support/material.h"

namespace {

// The voltages in slot order.
enum : int { VBE = 0, VCE = 1 };

// The collector's potential and the base contact's for the voltages.
void NBJTsetBias(NBJTinstance* here, const double* v)
{
    OneDimDevice* device = here->device;
    OneDimNode* collector = device->elements[device->nodeCount - 1]->rightNode;
    collector->psi = collector->psiEquil + v[VCE] / here->globals.VNorm;
    OneDimNode* base = oneBaseNode(device);
    base->baseContactPotential = v[VBE] / here->globals.VNorm + base->leftElement->material->refPsi;
}

void NBJTlimit(const NBJTinstance* here, int, double* v, const double* old, int* limited)
{
    int vbeLimited = 0, vceLimited = 0;
    v[VBE] = here->type * limitVbeVoltage(here->type * v[VBE], here->type * old[VBE], &vbeLimited);
    v[VCE] = here->type * limitVceVoltage(here->type * v[VCE], here->type * old[VCE], &vceLimited);
    *limited = vbeLimited || vceLimited;
}

// The terminal currents and conductances in slot order (ic, ie, g4 .. g7)
// with the gmin shunts collector-emitter, collector-base and base-emitter.
void NBJTterminalValues(OneDimDevice* device, const CircuitRecord* circuit, bool transient, double a0,
                        const double* v, double* values)
{
    double& ic = values[0];
    double& ie = values[1];
    double* g = values + 2;  // g4 .. g7
    NBJTterminalCurrents(device, transient, a0, &ie, &ic);
    NBJTconductance(device, transient, a0, &g[0], &g[2], &g[1], &g[3]);
    const double gmin = circuit->gmin;
    ic += gmin * (2.0 * v[VCE] - v[VBE]);
    ie += gmin * (v[VCE] + v[VBE]);
    g[2] += 2.0 * gmin;
    g[3] -= gmin;
    g[0] += gmin;
    g[1] += gmin;
}

void NBJTstamp(NBJTinstance* here, CircuitRecord* circuit, const double* s0)
{
    const double vbe = s0[NBJT_STATE_VBE], vce = s0[NBJT_STATE_VCE];
    const double g4 = s0[NBJT_STATE_DIE_DVCE], g5 = s0[NBJT_STATE_DIE_DVBE];
    const double g6 = s0[NBJT_STATE_DIC_DVCE], g7 = s0[NBJT_STATE_DIC_DVBE];
    const double ceqC = s0[NBJT_STATE_IC] - g6 * vce - g7 * vbe;
    const double ceqE = s0[NBJT_STATE_IE] - g4 * vce - g5 * vbe;
    circuit->rhs[here->colNode] -= ceqC;
    circuit->rhs[here->baseNode] -= ceqE - ceqC;
    circuit->rhs[here->emitNode] += ceqE;
    here->colCol->Re += g6;
    here->colBase->Re += g7;
    here->colEmit->Re -= g6 + g7;
    here->baseCol->Re -= g6 - g4;
    here->baseBase->Re -= g7 - g5;
    here->baseEmit->Re += g6 + g7 - g4 - g5;
    here->emitCol->Re -= g4;
    here->emitBase->Re -= g5;
    here->emitEmit->Re += g4 + g5;
}

void NBJTmove(OneDimDevice* device, const double* v, const double* del, bool linear)
{
    if (linear)
        NBJTlinearUpdate(device, del[VCE], del[VBE], v[VBE]);
    else
        NBJTprojectVoltages(device, del[VCE], del[VBE], v[VBE]);
}

void NBJTjunctionStart(int, double* start)
{
    start[VBE] = 0.6;
    start[VCE] = 1.0;
}

constexpr NumericalLoadKind<NBJTinstance, OneDimDevice, 2> NBJTloadKind = {
    &oneDeviceOps, "NBJT", NBJT_SMALL_SIGNAL_VALID, { VCE, VBE },
    { { NBJT_STATE_DIC_DVBE, NBJT_STATE_DIC_DVCE }, { NBJT_STATE_DIE_DVBE, NBJT_STATE_DIE_DVCE } }, NUM_LOAD_TRANSISTOR,
    NBJTjunctionStart, NBJTnodeVoltages<NBJTinstance>, NBJTlimit, NBJTsetBias, NBJTmove,
    numericalClearBlock<NBJTinstance>, NBJTterminalValues, numericalInitSmallSignal<NBJTacKind>, NBJTstamp,
};

} // namespace

ErrorCode NBJTload(ModelHeader* head, CircuitRecord* circuit)
{
    return numericalLoad(NBJTloadKind, head, circuit);
}
