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

constexpr NumericalAcKind<NUMD2instance, TwoDimDevice, TwoComplex> NUMD2acKind = {
    &twoDeviceOps, NUMD2acAdmittance, NUMdiodePoleZero<NUMD2instance, TwoDimDevice, NUMD2poleZeroAdmittance>,
    NUMdiodeStamp<NUMD2instance>, NUMdiodeStoreSmallSignal<NUMD2instance, NUMD2_SMALL_SIGNAL_VALID>,
};

bool NUMD2smallSignalReady(const NUMD2instance* here)
{
    return here->device && here->device->solverState >= TWO_SOLVER_BIAS;
}
