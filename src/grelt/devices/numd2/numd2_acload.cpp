// The two-dimensional numerical diode's small-signal operations: the
// admittance at the method card's frequency kept for the asks, the AC load
// at the circuit's frequency and the pole-zero load at a complex frequency.
// The stamps and the block the asks read are the diodes' shared ones
// (diode_small_signal.h).
#include "grelt/devices/numd2/numd2_defs.h"

#include "grelt/devices/common/diode_small_signal.h"
#include "grelt/devices/common/numerical_ac.h"
#include "grelt/devices/common/two_kind.h"
#include "grelt/input/global_cards.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/oned/one_small_signal.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_small_signal.h"

namespace {

void NUMD2stamp(NUMD2instance* here, const TwoComplex& y)
{
    NUMdiodeStamp(here, y);
}

void NUMD2store(NUMD2instance* here, const TwoComplex& y, double omega)
{
    NUMdiodeStoreSmallSignal(here, y, omega, NUMD2_SMALL_SIGNAL_VALID);
}

void NUMD2poleZero(const NumericalModel*, NUMD2instance* here, TwoComplex s, TwoComplex* y)
{
    NUMD2poleZeroAdmittance(here->device, s, y);
}

} // namespace

constexpr NumericalAcKind<NUMD2instance, TwoDimDevice, TwoComplex> NUMD2acKind = {
    &twoDeviceOps, NUMD2acAdmittance, NUMD2poleZero, NUMD2stamp, NUMD2store,
};

bool NUMD2smallSignalReady(const NUMD2instance* here)
{
    return here->device && here->device->solverState >= TWO_SOLVER_BIAS;
}
