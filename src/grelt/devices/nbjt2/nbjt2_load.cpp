// The two-dimensional numerical bipolar transistor's part of the load
// (numerical_load.h does the rest): vce on the collector contact and vbe
// on the base contact, the limiters (a JFET's by the base-collector
// junction) and starting values, the terminal values and the companion
// stamps.
#include "grelt/devices/nbjt2/nbjt2_defs.h"

#include "grelt/devices/common/numerical_ac.h"
#include "grelt/devices/common/numerical_load.h"
#include "grelt/devices/common/two_kind.h"
#include "grelt/input/global_cards.h"
#include "grelt/support/limiting.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_setup.h"
#include "grelt/twod/twod_small_signal.h"

namespace {

// The voltages in slot order.
enum : int { VBE = 0, VCE = 1 };

void NBJT2setBias(NBJT2instance* here, const double* v)
{
    TwoDimContact* collector = here->device->contacts;
    TWOsetContactVoltage(collector, v[VCE]);
    TWOsetContactVoltage(collector->next, v[VBE]);
}

// The limited voltages (type-scaled inside): vbe by the junction limiter;
// vce by the collector limiter, or for device kind 9 the base-collector
// voltage by the junction limiter. The limited flag is the OR of the two
// limiters' own flags.
void NBJT2limit(const NBJT2instance* here, int deviceKind, double* v, const double* old, int* limited)
{
    const int type = here->type;
    int vbeLimited = 0, vceLimited = 0;
    const double vbe = limitDiodeVoltage(type * v[VBE], type * old[VBE], &vbeLimited);
    double vce;
    if (deviceKind == DEVICE_KIND_JFET) {
        const double vbc = limitDiodeVoltage(type * (v[VBE] - v[VCE]), type * (old[VBE] - old[VCE]), &vceLimited);
        vce = vbe - vbc;
    } else {
        vce = limitVceVoltage(type * v[VCE], type * old[VCE], &vceLimited);
    }
    v[VBE] = type * vbe;
    v[VCE] = type * vce;
    *limited = vbeLimited || vceLimited;
}

void NBJT2stamp(NBJT2instance* here, CircuitRecord* circuit, const double* s0)
{
    const double vbe = s0[NBJT_STATE_VBE], vce = s0[NBJT_STATE_VCE];
    const double g4 = s0[NBJT_STATE_DIE_DVCE], g5 = s0[NBJT_STATE_DIE_DVBE];
    const double g6 = s0[NBJT_STATE_DIC_DVCE], g7 = s0[NBJT_STATE_DIC_DVBE];
    const double ceqC = s0[NBJT_STATE_IC] - g6 * vce - g7 * vbe;
    const double ceqE = s0[NBJT_STATE_IE] - g4 * vce - g5 * vbe;
    circuit->rhs[here->colNode] -= ceqC;
    circuit->rhs[here->baseNode] += ceqC + ceqE;
    circuit->rhs[here->emitNode] -= ceqE;
    here->colCol->Re += g6;
    here->colBase->Re += g7;
    here->colEmit->Re -= g6 + g7;
    here->baseCol->Re -= g6 + g4;
    here->baseBase->Re -= g7 + g5;
    here->baseEmit->Re += g4 + g5 + g6 + g7;
    here->emitCol->Re += g4;
    here->emitBase->Re += g5;
    here->emitEmit->Re -= g4 + g5;
}

void NBJT2move(TwoDimDevice* device, const double*, const double* del, bool linear)
{
    if (linear)
        NBJT2linearUpdate(device, del[VCE], del[VBE]);
    else
        NBJT2projectVoltages(device, del[VCE], del[VBE]);
}

// The junction initialisation's voltages, a JFET's below its pinch-off.
void NBJT2junctionStart(int deviceKind, double* start)
{
    const bool jfet = deviceKind == DEVICE_KIND_JFET;
    start[VBE] = jfet ? 0.0 : 0.6;
    start[VCE] = jfet ? 0.5 : 1.0;
}

// The terminal currents and conductances in slot order (ic, ie, g4 ..
// g7): g4 dIe/dVce, g5 dIe/dVbe, g6 dIc/dVce, g7 dIc/dVbe.
void NBJT2terminalValues(TwoDimDevice* device, const CircuitRecord*, bool transient, double a0, const double*,
                         double* values)
{
    TWObjtCurrents(device, transient, &values[1], &values[0], a0);
    TWObjtConductances(device, a0, transient, &values[2], &values[4], &values[3], &values[5]);
}

constexpr NumericalLoadKind<NBJT2instance, TwoDimDevice, 2> NBJT2loadKind = {
    &twoDeviceOps, "NBJT2", NBJT2_SMALL_SIGNAL_VALID, { VCE, VBE },
    { { NBJT_STATE_DIC_DVBE, NBJT_STATE_DIC_DVCE }, { NBJT_STATE_DIE_DVBE, NBJT_STATE_DIE_DVCE } }, NUM_LOAD_TRANSISTOR,
    NBJT2junctionStart, NBJTnodeVoltages<NBJT2instance>, NBJT2limit, NBJT2setBias, NBJT2move,
    numericalClearBlock<NBJT2instance>, NBJT2terminalValues, numericalInitSmallSignal<NBJT2acKind>, NBJT2stamp,
};

} // namespace

ErrorCode NBJT2load(ModelHeader* head, CircuitRecord* circuit)
{
    return numericalLoad(NBJT2loadKind, head, circuit);
}
