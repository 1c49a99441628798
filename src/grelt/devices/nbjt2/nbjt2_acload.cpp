// The two-dimensional numerical bipolar transistor's small-signal
// operations: the admittances at the method card's frequency kept for the
// asks, the AC load at the circuit's frequency and the pole-zero load at a
// complex frequency.
//
// With A and B the collector current's admittances to vce and vbe, C and
// D those of the current into the emitter:
//     CC += A, CB += B, CE -= A + B, BC -= A + C, BB -= B + D,
//     BE += A + B + C + D, EC += C, EB += D, EE -= C + D.
#include "grelt/devices/nbjt2/nbjt2_defs.h"

#include "grelt/devices/common/admittance_entry.h"
#include "grelt/devices/common/numerical_ac.h"
#include "grelt/devices/common/two_kind.h"
#include "grelt/input/global_cards.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/oned/one_small_signal.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_small_signal.h"

namespace {

void NBJT2add(SparseElement* element, TwoComplex y)
{
    element->Re += y.real();
    sparse_im(element) += y.imag();
}

void NBJT2stampAc(NBJT2instance* here, const NBJTadmittances& y)
{
    NBJT2add(here->colCol, y.a);
    NBJT2add(here->colBase, y.b);
    NBJT2add(here->colEmit, -(y.a + y.b));
    NBJT2add(here->baseCol, -(y.a + y.c));
    NBJT2add(here->baseBase, -(y.b + y.d));
    NBJT2add(here->baseEmit, y.a + y.b + y.c + y.d);
    NBJT2add(here->emitCol, y.c);
    NBJT2add(here->emitBase, y.d);
    NBJT2add(here->emitEmit, -(y.c + y.d));
}

// The block the asks read (collector and base rows and columns; the base
// current is minus the collector's and the emitter's); capacitances 0 at
// omega 0.
void NBJT2storeSmallSignal(NBJT2instance* here, const NBJTadmittances& y, double omega)
{
    const TwoComplex block[NBJT_SS_COUNT] = { y.a, y.b, -(y.a + y.c), -(y.b + y.d) };
    for (int k = 0; k < NBJT_SS_COUNT; k++)
        NUMstoreAdmittance(here->smallSignal[k], block[k], omega);
    here->given[0] |= 1u << NBJT2_SMALL_SIGNAL_VALID;
}

int NBJT2admittancesAt(TwoDimDevice* device, double omega, NBJTadmittances* y)
{
    return NBJT2acAdmittance(device, omega, &y->c, &y->a, &y->d, &y->b);
}

void NBJT2poleZero(const NumericalModel*, NBJT2instance* here, TwoComplex s, NBJTadmittances* y)
{
    NBJT2poleZeroAdmittance(here->device, s, &y->c, &y->a, &y->d, &y->b);
}

} // namespace

constexpr NumericalAcKind<NBJT2instance, TwoDimDevice, NBJTadmittances> NBJT2acKind = {
    &twoDeviceOps, NBJT2admittancesAt, NBJT2poleZero, NBJT2stampAc, NBJT2storeSmallSignal,
};

bool NBJT2smallSignalReady(const NBJT2instance* here)
{
    return here->device && here->device->solverState >= TWO_SOLVER_BIAS;
}
