// The numerical diode's small-signal operations: the admittance at the
// method card's frequency kept for the asks, the AC load at the circuit's
// frequency and the pole-zero load at a complex frequency.
// The stamps and the block the asks read are the diodes' shared ones
// (diode_small_signal.h).
#include "grelt/devices/numd/numd_defs.h"

#include "grelt/devices/common/diode_small_signal.h"
#include "grelt/devices/common/numerical_ac.h"
#include "grelt/devices/common/one_kind.h"
#include "grelt/input/global_cards.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/oned/one_dim.h"
#include "grelt/oned/one_small_signal.h"

constexpr NumericalAcKind<NUMDinstance, OneDimDevice, OneComplex> NUMDacKind = {
    &oneDeviceOps, NUMDacAdmittance, NUMdiodePoleZero<NUMDinstance, OneDimDevice, NUMDpoleZeroAdmittance>,
    NUMdiodeStamp<NUMDinstance>, NUMdiodeStoreSmallSignal<NUMDinstance, NUMD_SMALL_SIGNAL_VALID>,
};

bool NUMDsmallSignalReady(const NUMDinstance* here)
{
    return here->device && here->device->solverState == ONE_SOLVER_FULL;
}
