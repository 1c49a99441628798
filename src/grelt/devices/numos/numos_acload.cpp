// The two-dimensional numerical MOS transistor's small-signal operations:
// the admittances at the method card's frequency kept for the asks, the AC
// load at the circuit's frequency and the pole-zero load at a complex
// frequency. The stamps are the real load's pattern with each conductance
// replaced by its admittance.
#include "grelt/devices/numos/numos_defs.h"

#include "grelt/devices/common/admittance_entry.h"
#include "grelt/devices/common/numerical_ac.h"
#include "grelt/devices/common/two_kind.h"
#include "grelt/input/global_cards.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/oned/one_small_signal.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_small_signal.h"

namespace {

void NUMOSstampAc(NUMOSinstance* here, const NUMOSadmittances& y)
{
    const TwoComplex* set = y.set;
    double re[NUMOS_SS_COUNT], im[NUMOS_SS_COUNT];
    for (int k = 0; k < NUMOS_SS_COUNT; ++k) {
        re[k] = set[k].real();
        im[k] = set[k].imag();
    }
    NUMOSstampPattern(here, re, im, [](SparseElement* e, double r, double i) {
        e->Re += r;
        sparse_im(e) += i;
    });
}

// The block the asks read, in the terminal order drain, gate, source,
// from the set's order drain, source, gate; capacitances 0 at omega 0.
void NUMOSstoreSmallSignal(NUMOSinstance* here, const NUMOSadmittances& y, double omega)
{
    const TwoComplex* set = y.set;
    for (int k = 0; k < NUMOS_SS_COUNT; k++)
        NUMstoreAdmittance(here->smallSignal[k], set[NUMOSsetIndex[k / 3] * 3 + NUMOSsetIndex[k % 3]], omega);
    here->given[0] |= 1u << NUMOS_SMALL_SIGNAL_VALID;
}

int NUMOSadmittancesAt(TwoDimDevice* device, double omega, NUMOSadmittances* y)
{
    return NUMOSacAdmittance(device, omega, y->set);
}

void NUMOSpoleZero(const NumericalModel*, NUMOSinstance* here, TwoComplex s, NUMOSadmittances* y)
{
    NUMOSpoleZeroAdmittance(here->device, s, y->set);
}

} // namespace

constexpr NumericalAcKind<NUMOSinstance, TwoDimDevice, NUMOSadmittances> NUMOSacKind = {
    &twoDeviceOps, NUMOSadmittancesAt, NUMOSpoleZero, NUMOSstampAc, NUMOSstoreSmallSignal,
};

bool NUMOSsmallSignalReady(const NUMOSinstance* here)
{
    return here->device && here->device->solverState >= TWO_SOLVER_BIAS;
}
