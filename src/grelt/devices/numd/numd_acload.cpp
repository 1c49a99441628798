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

namespace {

void NUMDstamp(NUMDinstance* here, const OneComplex& y)
{
    NUMdiodeStamp(here, y);
}

void NUMDstore(NUMDinstance* here, const OneComplex& y, double omega)
{
    NUMdiodeStoreSmallSignal(here, y, omega, NUMD_SMALL_SIGNAL_VALID);
}

void NUMDpoleZero(const NumericalModel*, NUMDinstance* here, OneComplex s, OneComplex* y)
{
    NUMDpoleZeroAdmittance(here->device, s, y);
}

} // namespace

constexpr NumericalAcKind<NUMDinstance, OneDimDevice, OneComplex> NUMDacKind = {
    &oneDeviceOps, NUMDacAdmittance, NUMDpoleZero, NUMDstamp, NUMDstore,
};

bool NUMDsmallSignalReady(const NUMDinstance* here)
{
    return here->device && here->device->solverState == ONE_SOLVER_FULL;
}
